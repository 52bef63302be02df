#include "forms/composition_form.h"

namespace veltor {

CompositionForm::CompositionForm() {
    static const char* const kDesignNames[kCompositionRows] = {
        "Метан (CH4)", "Этан (C2H6)", "Пропан (C3H8)", "Азот (N2)", "Диоксид углерода (CO2)",
        "Сероводород (H2S)", " н-Октан (н-C8H18)", "Газ", "Газ", " и-Бутан (и-C4H10)", " н-Бутан (н-C4H10)",
        "и-Пентан (и-C5H12)", " н-Пентан (н-C5H12)", "н-Гексан (н-C6H14)", "н-Гептан (н-C7H16)", "Газ", "Газ", "Газ"};
    for (int n = 1; n <= kCompositionRows; ++n) {
        NameG(n).text = kDesignNames[n - 1];
        EditG(n).text = "0";
    }
#define VELTOR_PERCENT_LABEL(n) LabelG##n.text = "%";
    VELTOR_COMPOSITION_ROWS(VELTOR_PERCENT_LABEL)
#undef VELTOR_PERCENT_LABEL
    Label27.text = "Введите состав газа в процентах.";
    Label28.text = "Тип процентного состава газа";
    RadioButton1.caption = " Объемный";
    RadioButton1.checked = true;
    RadioButton2.caption = " Массовый";
    RadioButton3.caption = " Молярный";
    GroupBox1.caption = "Параметры газа : ";
    RadioButton7.caption = "Сохранить введенные значения";
    RadioButton8.caption = "Загрузить сохраненные  значения";
    Button1.caption = "Сохранить";
    BitBtn1.caption = "Применить значения";
}

Edit& CompositionForm::EditG(int n) {
    switch (n) {
#define VELTOR_ROW_CASE(k) case k: return EditG##k;
        VELTOR_COMPOSITION_ROWS(VELTOR_ROW_CASE)
#undef VELTOR_ROW_CASE
        default: return EditG1;
    }
}

const Edit& CompositionForm::EditG(int n) const { return const_cast<CompositionForm*>(this)->EditG(n); }

Label& CompositionForm::NameG(int n) {
    switch (n) {
#define VELTOR_ROW_CASE(k) case k: return NameG##k;
        VELTOR_COMPOSITION_ROWS(VELTOR_ROW_CASE)
#undef VELTOR_ROW_CASE
        default: return NameG1;
    }
}

}  // namespace veltor
