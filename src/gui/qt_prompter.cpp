/*
 * Implements the desktop prompter on Qt: message boxes, questions, a scrolling text window, file
 * and folder pickers, the report notice and the two form dialogs. Each entry point that opens a
 * box or dialog first runs the before-modal hook, then opens it with parent_ as owner, so it is
 * modal to that window. Text from the model is UTF-8 and goes through Q, and message text is also
 * normalised by MessageText and shown as plain text. Both form dialogs go through RunModal, which
 * creates the form when needed and runs its FormClose after the dialog ends.
 */
#include "gui/qt_prompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QGuiApplication>
#include <QVBoxLayout>
#include <algorithm>
#include <QDialogButtonBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QFontMetrics>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QSpacerItem>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include "gui/comparison_dialog.h"
#include "gui/screen_area.h"
#include "gui/composition_dialog.h"
#include "gui/gas_density_dialog.h"

namespace veltor {

namespace {

// Converts from data and size, so a string_view without a terminating null converts exactly.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// kNone gives no icon.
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

// A lone "\r" is a line break in the system's messages, and a pair of different break characters
// ("\r\n" or "\n\r") is one break, not an empty line.
QString MessageText(std::string_view text) {
    const QString in = Q(text);
    QString s;
    s.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in[i];
        // Example: "a\r\nb" gives "a\nb", a lone "\r" becomes "\n", but "a\r\rb" gives "a\n\nb"
        // because two equal break characters are two breaks.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (i + 1 < in.size() && (in[i + 1] == QLatin1Char('\r') || in[i + 1] == QLatin1Char('\n')) && in[i + 1] != c)
                ++i;
            s += QLatin1Char('\n');
        } else {
            s += c;
        }
    }
    return s;
}

// A message box is sized by its text; a longer caption would be cut in the title bar, so the box
// is widened to hold it.
void FitCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    // The spacer needs the box's grid layout; with any other layout the box keeps its own width.
    if (!grid) return;
    // The caption's width plus 120 pixels.
    const int caption = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 120;
    // An empty spacer row across all columns raises the grid's minimum width to that value.
    grid->addItem(new QSpacerItem(caption, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

}  // namespace

void QtPrompter::Message(std::string_view caption, std::string_view text, Icon icon) {
    BeforeModal();
    QMessageBox box(QtIcon(icon), Q(caption), MessageText(text), QMessageBox::Ok, parent_);
    box.setObjectName(QStringLiteral("MessageBox"));
    // Plain text, so angle brackets in a message are shown as they are.
    box.setTextFormat(Qt::PlainText);
    FitCaption(box);
    box.exec();
}

Answer QtPrompter::Ask(std::string_view caption, std::string_view text, Buttons buttons) {
    BeforeModal();
    // Any Buttons value other than kYesNo and kOkCancel gives a lone OK button.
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
        // Closing the box in another way, such as with Escape, counts as No for a yes/no question
        // and as Cancel otherwise.
        default: return buttons == Buttons::kYesNo ? Answer::kNo : Answer::kCancel;
    }
}

void QtPrompter::OpenDocument(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void QtPrompter::ShowText(std::string_view caption, std::string_view text) {
    BeforeModal();
    QDialog dialog(parent_);
    dialog.setObjectName(QStringLiteral("TextDialog"));
    dialog.setWindowTitle(Q(caption));
    auto* layout = new QVBoxLayout(&dialog);
    auto* view = new QPlainTextEdit(Q(text), &dialog);
    view->setObjectName(QStringLiteral("TextView"));
    view->setReadOnly(true);
    // Without wrapping, long lines keep their columns and the view scrolls sideways.
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(view);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(close, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(close);
    // As large as the text, within the screen; the rest scrolls.
    const QFontMetrics metrics(view->font());
    int width = 0;
    const QStringList lines = view->toPlainText().split('\n');
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    // Falls back to 1024×600 where there is no primary screen.
    const QRect screen = AvailableScreen(QRect(0, 0, 1024, 600));
    // Width is the widest line plus 80, height one line spacing per line plus 120, both capped at
    // 90% of the available screen. Example: 40 lines at 16 pixels ask for 760, which a 768-high
    // screen cuts to about 691.
    dialog.resize(QSize(width + 80, metrics.lineSpacing() * static_cast<int>(lines.size()) + 120).boundedTo(screen.size() * 0.9));
    dialog.exec();
}

std::optional<std::size_t> QtPrompter::ShowComparison(const std::vector<CandidateFigures>& candidates,
                                                      const ComparedFlows& required) {
    // No candidates means nothing to choose: no hook runs and no dialog opens.
    if (candidates.empty()) return std::nullopt;
    BeforeModal();
    return RunComparisonDialog(parent_, candidates, required);
}

void QtPrompter::ReportFinished(const std::vector<std::string>& written, const std::vector<std::string>& documents) {
    // Nothing written means no notice, and the hook does not run.
    if (written.empty()) return;
    BeforeModal();
    const QFileInfo first(QString::fromStdString(written.front()));
    // The folder shown is that of the first written file; every file is then listed by name only.
    QString text = QStringLiteral("Отчет сформирован в папке\n%1\n\nФайлы:").arg(QDir::toNativeSeparators(first.absolutePath()));
    for (const std::string& file : written) text += QStringLiteral("\n  ") + QFileInfo(QString::fromStdString(file)).fileName();
    QMessageBox box(QMessageBox::Information, QStringLiteral("Отчет"), text, QMessageBox::Ok, parent_);
    box.setObjectName(QStringLiteral("ReportWrittenBox"));
    QPushButton* folder = box.addButton(QStringLiteral("Открыть папку"), QMessageBox::ActionRole);
    folder->setObjectName(QStringLiteral("OpenReportFolder"));
    QPushButton* report = nullptr;
    // The button for the report appears only when there are documents, and opens each of them in
    // turn.
    if (!documents.empty()) {
        report = box.addButton(QStringLiteral("Открыть отчет"), QMessageBox::ActionRole);
        report->setObjectName(QStringLiteral("OpenReport"));
    }
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    // Which action button closed the box decides what opens next; OK opens nothing.
    if (box.clickedButton() == folder) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(first.absolutePath()));
    } else if (report && box.clickedButton() == report) {
        for (const std::string& document : documents) OpenDocument(document);
    }
}

std::optional<std::string> QtPrompter::ChooseOpenFile(std::string_view title, std::string_view filter) {
    BeforeModal();
    const QString file =
        QFileDialog::getOpenFileName(parent_, Q(title), QString(), Q(filter) + QString::fromUtf8(kAllFilesFilter.data(),
                                                                                              static_cast<qsizetype>(kAllFilesFilter.size())));
    // An empty name means the dialog was cancelled.
    if (file.isEmpty()) return std::nullopt;
    return file.toStdString();
}

std::optional<std::string> QtPrompter::ChooseFolder(std::string_view title) {
    BeforeModal();
    const QString folder = QFileDialog::getExistingDirectory(parent_, Q(title));
    if (folder.isEmpty()) return std::nullopt;
    return folder.toStdString();
}

std::optional<std::string> QtPrompter::ChooseSaveFile(std::string_view title, std::string_view filter) {
    BeforeModal();
    QString chosen_filter;
    // chosen_filter receives the filter entry the user picked.
    const QString file = QFileDialog::getSaveFileName(parent_, Q(title), QString(), Q(filter), &chosen_filter);
    if (file.isEmpty()) return std::nullopt;
    // The extension of the filter the user chose, where the typed name has none.
    return WithFilterExtension(file.toStdString(), chosen_filter.toStdString());
}

namespace {

// The dialog's creation on the primary screen when it is first shown, then the modal run; closing
// it in any way runs its FormClose.
template <class Dialog, class Form>
bool RunModal(Form& form, QWidget* parent) {
    const QRect area = AvailableScreen(QRect(0, 0, Form::kClientWidth, Form::kClientHeight));
    // FormCreate runs only while the form's created flag is unset, using the available screen
    // size.
    if (!form.created) FormCreate(form, area.width(), area.height());
    Dialog dialog(form, nullptr, parent);
    // Bounds the dialog to the available area of the screen.
    dialog.FitInto(area.size());
    const bool ok = dialog.exec() == QDialog::Accepted;
    // FormClose runs however the dialog ended; only the returned flag tells an accept from a
    // close.
    FormClose(form);
    return ok;
}

}  // namespace

bool QtPrompter::ShowGasDensityDialog(GasDensityForm& form) {
    BeforeModal();
    return RunModal<GasDensityDialog>(form, parent_);
}

bool QtPrompter::ShowCompositionDialog(CompositionForm& form) {
    BeforeModal();
    return RunModal<CompositionDialog>(form, parent_);
}

}  // namespace veltor
