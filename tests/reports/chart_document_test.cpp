// The document of the data-and-chart report as written to disk and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../core/separator_guard.h"
#include "../core/temp_folder.h"
#include "package_reader.h"
#include "reports/chart_report.h"

namespace veltor {
namespace {

// A two-point chart; the writer's part of it is tested with the writer.
DocChart Chart() {
    // The ranges name a two-row data block at A3:A4 and B3:B4, one row for each of the two x and y
    // values.
    DocChart chart;
    chart.sheet_name = "Данные для рассчета";
    chart.look.x_range = "A3:A4";
    chart.look.y_range = "B3:B4";
    chart.x = {10, 20};
    chart.y = {2.5, 1};
    return chart;
}

// What a saved document holds once its package is read back; WriteAndRead fills it.
struct Written {
    std::vector<std::string> paragraphs;   // outside tables
    std::vector<std::string> cells;        // table cells, row by row
    bool chart = false;   // the chart part is there and the body places it
};

// Saves doc in a temporary folder and reads the zip parts back. The chart counts as present only
// when chart1.xml exists and document.xml refers to rIdChart1, so a chart part without its
// placement fails the check.
Written WriteAndRead(const Document& doc) {
    const test::TempFolder dir;
    const auto file = dir.path() / "calculation_1.docx";
    EXPECT_TRUE(doc.Save(file));
    const auto parts = test::ReadPackage(file);
    Written out;
    out.chart = parts.count("word/charts/chart1.xml") &&
                parts.at("word/document.xml").find("r:id=\"rIdChart1\"") != std::string::npos;
    test::DocumentBody body = test::ReadBody(parts.at("word/document.xml"));
    // An empty error means document.xml was read; EXPECT_EQ does not stop the test, so the later
    // checks still run on whatever was read.
    EXPECT_EQ(body.error, "");
    out.paragraphs = std::move(body.paragraphs);
    out.cells = std::move(body.cells);
    return out;
}

// Fixed version, release date, today's date and result text, so the heading paragraphs the tests
// expect are predictable.
ReportContext Window(CalculationType type, int device_type) {
    ReportContext w;
    w.type = type;
    w.device_type = device_type;
    // The error the results state at the flow of the records below.
    if (type == ErrorAtFlowCalc) w.stated_error_pct = 1.25f;
    w.version_text = "1.2.3.4";
    w.release_date = "01.02.26";
    w.today = "13.12.2026";
    w.result_flow_text = "Q= 120,5 м3/ч";
    return w;
}

// Sets the four flow limits of one range block through its accessors; the tests here pass blocks 0
// to 3.
void SetFlows(DeviceInfo& rec, std::size_t block, float q_por, float q_naim, float q_per, float q_naib) {
    rec.ranges[block].q_por().value = q_por;
    rec.ranges[block].q_naim().value = q_naim;
    rec.ranges[block].q_per().value = q_per;
    rec.ranges[block].q_naib().value = q_naib;
}

// Vortex meter on steam at 500 kPa and 473.15 K, which the report prints as 200 °С, with its mass
// flow in кг/ч.
DeviceInfo VortexSteam() {
    DeviceInfo rec;
    rec.device_type = kVortex;
    rec.modification = kVortexPps;
    rec.medium_code = 12;
    rec.dn_index = 2;   // DN100
    rec.flow_unit = "кг/ч";
    rec.sig_digits = 3;
    rec.p_work = 500;
    rec.p_min_allowed = 300.5f;
    rec.p_max_allowed = 1600;
    rec.t_work = 473.15f;
    rec.err_base = 1.0f;
    rec.err_required = 1.25f;
    rec.flow_given = 350;
    // Qнаим is 25 + b, i.e. 25 to 28; the table shows blocks 1 to 3 under P мин., P расч. and P
    // макс., hence 26,0, 27,0 and 28,0.
    for (std::size_t b = 0; b < 4; ++b) SetFlows(rec, b, 12.34f, 25.0f + b, 100.0f, 6178.0f);
    // Block 2 is the P расч. column, so its threshold prints as 12,3*, and the document adds the
    // '* - влажный пар.' note.
    rec.ranges[2].q_por().wet_steam = 1;
    return rec;
}

TEST(ChartDocument, VortexSteamErrorAtFlow) {
    // Numbers print with a comma separator, as in 300,5 and 1,25.
    test::SeparatorGuard comma(',');
    std::vector<ReportMessage> messages;
    // The calculation number 7 appears in the heading 'Расчет № 7'.
    const Written w = WriteAndRead(BuildChartDocument(VortexSteam(), Window(ErrorAtFlowCalc, kVortex), 7, Chart(), messages));
    EXPECT_TRUE(messages.empty());
    const std::vector<std::string> expected = {
        "Программный комплекс \"ВЕЛТОР-ПК\"",
        "модуль \"Расчет погрешности\" версия 1.2.3.4 от 01.02.26",
        "Расчет № 7 от 13.12.2026 ",
        "",
        "",
        "Параметры прибора:",
        "",
        "Тип прибора: ВЕЛТОР-ВХ7",
        "Модификация прибора: Полнопроходной-ППС.",
        "Диаметр условного прохода DN: 100 мм.",
        "Максимальная точность измерения расхода: 1,0 %",
        "",
        "Параметры измеряемой среды",
        "",
        "Абсолютное давление измеряемой среды: 500 кПа",
        "Температура измеряемой среды: 200 °С.",
        "Расход при рабочих условиях: 350 кг/ч",
        "Тип измеряемой среды: Водяной пар",
        "",
        "Результаты расчета",
        "",
        "Пределы допускаемой относительной погрешности расходомера-счетчика по показаниям счетчика объема "
        "рабочего газа (пара), приведенного к рабочим условиям, равны: 1,25 %",
        "",
        "",
        "Диапазон расходов при температуре измеряемой среды 200 °С.",
        "* - влажный пар.",
        "",
    };
    // Only the leading paragraphs are compared; the document may hold more after them.
    ASSERT_GE(w.paragraphs.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(w.paragraphs.begin(), w.paragraphs.begin() + static_cast<long>(expected.size())),
              expected);
    // Four cells per row: a blank corner and three pressure headings, then one row per flow limit.
    // With three significant digits 12.34 prints as 12,3, while 100 and 6178 keep all their
    // integer digits.
    const std::vector<std::string> cells = {
        "",               "P мин.: 300,5 кПа", "P расч.: 500 кПа", "P макс.: 1600 кПа",
        "Q пор., кг/ч",   "12,3",              "12,3*",            "12,3",
        "Q наим., кг/ч",  "26,0",              "27,0",             "28,0",
        "Q перех., кг/ч", "100",               "100",              "100",
        "Q наиб., кг/ч",  "6178",              "6178",             "6178"};
    EXPECT_EQ(w.cells, cells);
    EXPECT_TRUE(w.chart);
}

// An acoustic meter on natural gas by NX19 at standard conditions, computing flow at a given
// error; the same record then becomes a Т20 meter on medium 8.
TEST(ChartDocument, AcousticNaturalGasFlowAtErrorAndTheT20Table) {
    test::SeparatorGuard comma(',');
    DeviceInfo rec;
    rec.device_type = kSonar;
    rec.modification = kSonarFullBore;
    rec.medium_code = 1;
    rec.dn_index = 0;
    rec.standard_conditions = 1;
    rec.flow_unit = "м3/ч";
    rec.sig_digits = 3;
    rec.p_work = 101.325f;
    rec.t_work = 293.15f;
    rec.rho_st = 0.6799f;
    rec.composition[0] = 1.5f;
    rec.composition[1] = 0.25f;
    rec.err_required = 1.5f;
    ReportContext window = Window(FlowAtErrorCalc, kSonar);
    window.beams = 2;
    window.higher_accuracy = true;
    window.range_variant = 100;
    std::vector<ReportMessage> messages;
    const Document doc = BuildChartDocument(rec, window, 1, Chart(), messages);
    const Written w = WriteAndRead(doc);
    auto has = [&](const std::string& p) {
        return std::find(w.paragraphs.begin(), w.paragraphs.end(), p) != w.paragraphs.end();
    };
    for (const char* p : {"Тип прибора: ВЕЛТОР-Сонар", "Модификация прибора: полнопроходной, повышенной точности, два луча.",
                          "Модификация в зависимости от диапазона расходов: 100.", "Диаметр условного прохода DN: 50 мм.",
                          "Тип измеряемой среды: Газ природный, метод расчета NX19",
                          "Плотность газа при НУ: 0,6799 кг/м3", "Количество азота в газе (N2): 1,50 %",
                          "Количество СО2 в газе: 0,25 %",
                          "Для относительной погрешности расходомера-счетчика по показаниям счетчика объема рабочего "
                          "газа (пара) 1,5 % расход при стандартных условиях, составляет: Q= 120,5 м3/ч"})
        EXPECT_TRUE(has(p)) << p;
    // No range block marks wet steam here, so the footnote is absent.
    EXPECT_FALSE(has("* - влажный пар."));
    // The raised and lowered characters: "3" of "м3", "2" of "N2"; the degree sign is a character.
    int marked = 0;
    // Paragraphs are numbered from 1; Paragraph returns null past the last one, which ends the
    // scan, and 60 bounds it.
    for (int n = 1; n <= 60; ++n) {
        const DocParagraph* p = doc.Paragraph(n);
        if (!p) break;
        for (const DocChar& c : p->chars) {
            if (c.position == VerticalPosition::kBaseline) continue;
            ++marked;
            EXPECT_TRUE((c.text == "3" && c.position == VerticalPosition::kSuperscript) ||
                        (c.text == "2" && c.position == VerticalPosition::kSubscript))
                << p->Text();
        }
    }
    EXPECT_EQ(marked, 3);   // density, N2, СО2

    // Т20: four rows, the third empty.
    rec.device_type = kT20;
    rec.medium_code = 8;
    // The messages vector from the first document is reused.
    const Written t20 = WriteAndRead(BuildChartDocument(rec, Window(ErrorAtFlowCalc, kT20), 1, Chart(), messages));
    ASSERT_EQ(t20.cells.size(), 16u);
    // Cell index = 4 × (row − 1) + column − 1: cell 4 opens the second row, cells 8 to 11 make up
    // the third, and cell 12 opens the fourth.
    EXPECT_EQ(t20.cells[4], "Q наим., м3/ч");
    EXPECT_EQ(t20.cells[8] + t20.cells[9] + t20.cells[10] + t20.cells[11], "");
    EXPECT_EQ(t20.cells[12], "Q наиб., м3/ч");
}

// Ethane (13) on the vortex record with modification 7: the range table is left out, the chart
// stays, and a single error message is reported.
TEST(ChartDocument, EthaneHasNoRangeTableButTheChartAndAMissingModificationIsSaid) {
    DeviceInfo rec = VortexSteam();
    rec.medium_code = 13;
    rec.modification = 7;
    std::vector<ReportMessage> messages;
    const Written w = WriteAndRead(BuildChartDocument(rec, Window(ErrorAtFlowCalc, kVortex), 1, Chart(), messages));
    EXPECT_TRUE(w.cells.empty());
    EXPECT_TRUE(w.chart);
    EXPECT_EQ(messages, (std::vector<ReportMessage>{{"Ошибка", "Не выбрана модификация прибора.", false}}));
    // Only this exact paragraph text is checked for absence.
    EXPECT_EQ(std::find(w.paragraphs.begin(), w.paragraphs.end(), "Тип измеряемой среды: этан"), w.paragraphs.end());
}

}  // namespace
}  // namespace veltor
