/*
 * Shows a results text in a read-only view. Render clears the document and rebuilds it from the
 * lines, one block per line, in bold where the line's index is listed. A right click calls the
 * stored action instead of opening Qt's context menu.
 */
#include "gui/result_text_view.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <algorithm>

#include "calc/result_texts.h"

namespace veltor {

ResultTextView::ResultTextView(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setAcceptRichText(false);
    // The custom policy turns a right click into the signal below; with no action set, nothing
    // happens.
    setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        if (right_click_) right_click_();
    });
}

void ResultTextView::Render(const RichText& text) {
    QTextDocument* doc = document();
    doc->clear();
    QTextCursor cursor(doc);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        if (i > 0) cursor.insertBlock();
        const bool is_bold = std::find(text.bold_lines.begin(), text.bold_lines.end(), i) != text.bold_lines.end();
        // A line that itself holds line breaks becomes several blocks, all in that line's weight.
        const QStringList parts = QString::fromStdString(VisibleLine(text.lines[i])).split(QChar('\n'));
        for (qsizetype p = 0; p < parts.size(); ++p) {
            if (p > 0) cursor.insertBlock();
            cursor.insertText(parts[p], is_bold ? bold : plain);
        }
    }
}

}  // namespace veltor
