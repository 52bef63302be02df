/*
 * Builds the natural-gas dialog from the fixed places in kPlaces. The constructor then shrinks the
 * index labels and slides each one to the right edge of the letters it belongs to. The base
 * ModelDialog owns the widgets and the form; Render draws the form into them once the layout is
 * adjusted.
 */
#include "gui/gas_density_dialog.h"

#include <QFontMetrics>

namespace veltor {

namespace {

// The three quantities in rows: caption, symbol, field, unit. The index digits are placed by the
// symbol they belong to.
constexpr DialogPlace kPlaces[] = {
    {"Label27", nullptr, 12, 10, 340, 18},
    {"Label31", nullptr, 12, 42, 170, 22},
    {"Label29", nullptr, 186, 42, 40, 22},
    {"Edit1", nullptr, 230, 40, 80, 24},
    {"Label9", nullptr, 316, 42, 30, 22},
    {"Label10", nullptr, 344, 38, 10, 14},
    {"Label5", nullptr, 12, 74, 170, 22},
    {"Label4", nullptr, 186, 74, 40, 22},
    {"Label6", nullptr, 0, 82, 10, 14},
    {"Edit3", nullptr, 230, 72, 80, 24},
    {"Label7", nullptr, 316, 74, 20, 22},
    {"Label2", nullptr, 12, 106, 170, 22},
    {"Label1", nullptr, 186, 106, 40, 22},
    {"Label33", nullptr, 0, 114, 10, 14},
    {"Edit2", nullptr, 230, 104, 80, 24},
    {"Label3", nullptr, 316, 106, 20, 22},
    {"GroupBox1", nullptr, 12, 140, 348, 104},
    {"RadioButton1", "GroupBox1", 10, 22, 250, 22},
    {"RadioButton2", "GroupBox1", 10, 48, 250, 22},
    {"RadioButton3", "GroupBox1", 10, 74, 250, 22},
    {"Button1", "GroupBox1", 262, 46, 78, 26},
    {"Label8", nullptr, 12, 250, 348, 18},
    {"BitBtn1", nullptr, 200, 280, 160, 28},
};

}  // namespace

GasDensityDialog::GasDensityDialog(GasDensityForm& form, Prompter* prompter, QWidget* parent)
    : ModelDialog(form, prompter, kPlaces, parent) {
    setObjectName(QStringLiteral("TForm2"));
    QFont small = font();
    // At 75% of the dialog font, so an index set beside a letter stays smaller than the letter.
    small.setPointSizeF(font().pointSizeF() * 0.75);
    // The unit's power and the formulas' indices: small, raised or lowered beside their letters.
    for (const char* name : {"Label10", "Label6", "Label33"}) Widget(name)->setFont(small);
    const QFontMetrics metrics(font());
    // The index label moves to the symbol label's x plus the width of the given letters in the
    // dialog's normal font. For example, a symbol at x 186 whose "CO" measures 18 px puts the
    // index at 204.
    const auto after = [&](const char* symbol_label, const char* letters, const char* index_label) {
        QWidget* symbol = Widget(symbol_label);
        QWidget* index = Widget(index_label);
        index->move(symbol->x() + metrics.horizontalAdvance(QString::fromUtf8(letters)), index->y());
    };
    after("Label4", "CO", "Label6");
    after("Label1", "N", "Label33");
    QWidget* unit = Widget("Label9");
    // The power is placed the same way, just after the "кг/м" of the unit label.
    Widget("Label10")->move(unit->x() + metrics.horizontalAdvance(QStringLiteral("кг/м")), Widget("Label10")->y());
    QFont bold = font();
    bold.setBold(true);
    Widget("Label27")->setFont(bold);
    Render();
}

}  // namespace veltor
