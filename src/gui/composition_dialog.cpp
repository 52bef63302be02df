/*
 * Lays out and shows the gas-composition dialog on top of the generic ModelDialog. Places gives
 * the base the position of every named widget: kCompositionRows rows of name, field and unit in
 * two columns of nine, then the fixed captions, radio buttons, group and button. FormulaMarkup is
 * passed to the base for its labels, so chemical formulas show their atom counts low. Each show
 * the program triggers reloads the form through FormShow and then renders it.
 */
#include "gui/composition_dialog.h"

#include <QShowEvent>
#include <string>
#include <vector>

namespace veltor {

namespace {

// Rows 1 to 9 in the left column and 10 to 18 in the right one: every method's rows fill each
// column from the top.
std::vector<DialogPlace> Places() {
    // Static, so the strings outlive the call. The places keep only c_str pointers into them,
    // which stay valid because the vector is filled once and never changed afterwards.
    static std::vector<std::string> names;
    std::vector<DialogPlace> places;
    if (names.empty()) {
        for (int n = 1; n <= kCompositionRows; ++n)
            for (const char* kind : {"NameG", "EditG", "LabelG"}) names.push_back(kind + std::to_string(n));
    }
    std::size_t i = 0;
    for (int n = 1; n <= kCompositionRows; ++n) {
        // For example, row 5 sits at x 12, y 40 + 4 × 28 = 152, and row 10 starts the right column
        // at x 316, y 40.
        const int x = n <= 9 ? 12 : 316;
        const int y = 40 + ((n - 1) % 9) * 28;
        // Each row gets three places from the same x: the name 190 px wide, the field at +194 and
        // the unit at +274.
        places.push_back({names[i++].c_str(), nullptr, x, y + 2, 190, 22});
        places.push_back({names[i++].c_str(), nullptr, x + 194, y, 76, 24});
        places.push_back({names[i++].c_str(), nullptr, x + 274, y + 2, 16, 22});
    }
    const DialogPlace rest[] = {
        {"Label27", nullptr, 12, 10, 596, 20},
        {"Label28", nullptr, 12, 300, 596, 20},
        {"RadioButton1", nullptr, 12, 322, 150, 22},
        {"RadioButton2", nullptr, 170, 322, 150, 22},
        {"RadioButton3", nullptr, 328, 322, 150, 22},
        {"GroupBox1", nullptr, 12, 352, 596, 76},
        {"RadioButton7", "GroupBox1", 10, 22, 260, 22},
        {"RadioButton8", "GroupBox1", 10, 46, 260, 22},
        {"Button1", "GroupBox1", 300, 32, 110, 26},
        {"BitBtn1", nullptr, 448, 436, 160, 28},
    };
    places.insert(places.end(), std::begin(rest), std::end(rest));
    return places;
}

}  // namespace

// Walks the text once, copying characters but replacing each run of digits that follows a letter
// inside parentheses with a subscript. For example, "Этан (C2H6)" becomes "Этан
// (C<sub>2</sub>H<sub>6</sub>)". The first ")" ends the formula, even inside nested parentheses.
QString FormulaMarkup(const QString& text) {
    QString out;
    bool in_formula = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('(')) in_formula = true;
        if (c == QLatin1Char(')')) in_formula = false;
        // Atom counts in a formula are written low: C2H6 as C₂H₆; an isotope's number after a dash stays.
        if (in_formula && c.isDigit() && i > 0 && text[i - 1].isLetter()) {
            qsizetype end = i;
            while (end < text.size() && text[end].isDigit()) ++end;
            out += QStringLiteral("<sub>") + text.mid(i, end - i) + QStringLiteral("</sub>");
            // Skips to the run's last digit; the loop's ++i then moves past it.
            i = end - 1;
            continue;
        }
        // "<" and "&" are escaped so the text is not read as tags. Characters outside Latin-1
        // convert to 0 and are copied unchanged.
        out += c.toLatin1() == '<' ? QStringLiteral("&lt;") : c.toLatin1() == '&' ? QStringLiteral("&amp;") : QString(c);
    }
    return out;
}

CompositionDialog::CompositionDialog(CompositionForm& form, Prompter* prompter, QWidget* parent)
    : ModelDialog(form, prompter, Places(), parent) {
    setObjectName(QStringLiteral("TForm3"));
    SetLabelMarkup(FormulaMarkup);
    QFont bold = font();
    bold.setBold(true);
    Widget("Label27")->setFont(bold);
    Render();
}

void CompositionDialog::showEvent(QShowEvent* event) {
    // Only shows that the program triggers reload the form; spontaneous shows sent by the window
    // system leave the model as it is. FormShow runs before Render so the widgets show the updated
    // model.
    if (!event->spontaneous()) {
        FormShow(Model());
        Render();
    }
    ModelDialog::showEvent(event);
}

}  // namespace veltor
