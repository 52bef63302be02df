#include "gui/qt_prompter.h"

#include <QFileDialog>
#include <QMessageBox>

namespace veltor {

namespace {

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QMessageBox::Icon QtIcon(Icon icon) {
    switch (icon) {
        case Icon::kInformation: return QMessageBox::Information;
        case Icon::kWarning: return QMessageBox::Warning;
        case Icon::kError: return QMessageBox::Critical;
        case Icon::kQuestion: return QMessageBox::Question;
        case Icon::kNone: break;
    }
    return QMessageBox::NoIcon;
}

// A lone "\r" is a line break in the system's messages.
QString MessageText(std::string_view text) {
    QString s = Q(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QChar('\r'), QChar('\n'));
    return s;
}

}  // namespace

void QtPrompter::Message(std::string_view caption, std::string_view text, Icon icon) {
    QMessageBox box(QtIcon(icon), Q(caption), MessageText(text), QMessageBox::Ok, parent_);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

Answer QtPrompter::Ask(std::string_view caption, std::string_view text, Buttons buttons) {
    const QMessageBox::StandardButtons choice = buttons == Buttons::kYesNo      ? QMessageBox::Yes | QMessageBox::No
                                                : buttons == Buttons::kOkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                                                : QMessageBox::Ok;
    QMessageBox box(QMessageBox::Question, Q(caption), MessageText(text), choice, parent_);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setTextFormat(Qt::PlainText);
    switch (box.exec()) {
        case QMessageBox::Yes: return Answer::kYes;
        case QMessageBox::No: return Answer::kNo;
        case QMessageBox::Ok: return Answer::kOk;
        default: return buttons == Buttons::kYesNo ? Answer::kNo : Answer::kCancel;
    }
}

std::optional<std::string> QtPrompter::ChooseSaveFile(std::string_view title, std::string_view filter) {
    const QString file = QFileDialog::getSaveFileName(parent_, Q(title), QString(), Q(filter));
    if (file.isEmpty()) return std::nullopt;
    return file.toStdString();
}

// The gas dialog windows are not part of the desktop program yet: the calculation that needs one
// ends as if the user had cancelled it.
bool QtPrompter::ShowGasDensityDialog(GasDensityForm&) { return false; }

bool QtPrompter::ShowCompositionDialog(CompositionForm&) { return false; }

}  // namespace veltor
