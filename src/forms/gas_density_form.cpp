#include "forms/gas_density_form.h"

namespace veltor {

GasDensityForm::GasDensityForm() {
    Label27.text = "Укажите параметры газа:";
    Label31.text = "Плотность газа при НУ";
    Label29.text = "ρ  =";
    Label9.text = "кг/м";
    Label10.text = "3";
    Label5.text = "Количество CO2 в газе";
    Label4.text = "CO  =";
    Label6.text = "2";
    Label7.text = "%";
    Label2.text = "Количество азота в газе";
    Label1.text = "N  =";
    Label33.text = "2";
    Label3.text = "%";
    Label8.text = "* стандартные значения по ГСССД 160";
    for (Edit* e : {&Edit1, &Edit2, &Edit3}) e->text = "0";
    GroupBox1.caption = "Параметры газа : ";
    RadioButton1.caption = "Загрузить стандартные значения*";
    RadioButton2.caption = "Сохранить введенные значения";
    RadioButton3.caption = "Загрузить сохраненные  значения";
    Button1.caption = "Сохранить";
    BitBtn1.caption = "Применить значения";
}

}  // namespace veltor
