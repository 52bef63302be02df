// The error-table report of the range calculations as a scenario asks for it: the workbook and the
// document under one number, holding the window's table; a failed write leaves nothing; device
// selection says that it writes no report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../core/separator_guard.h"
#include "../core/temp_folder.h"
#include "../reports/package_reader.h"
#include "../reports/sheet_reader.h"
#include "cli/scenario.h"
#include "session_helpers.h"
#include "reports/numbering.h"

namespace veltor::cli {
namespace {

using test::Messages;
using test::Opened;

namespace fs = std::filesystem;

// Scenario script of "name = value" lines with comma decimals to match the ',' separator: a
// metrological calculation, DN 100 in air, pressure 0,3 to 0,6, temperature 10 to 30, setting 1,5,
// report box checked, then the calculate click.
const std::string kMetrological =
    "ComboBox_CalculationType = Метрологический расчет\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
    "ComboBox_DeviceModification = Полнопроходной - ППС\nComboBox_Environment = Воздух\nComboBox_Dy = 100\n"
    "Edit_Pabs = 0,3\nEdit_Pabs_do = 0,6\nEdit_T = 10\nEdit_T_do = 30\nEdit_Setting = 1,5\n"
    "CheckBox_Report = 1\nclick Button_Calculate\n";

TEST(ErrorTableScenario, MetrologicalCalculationWritesTheWindowsTableUnderOneNumber) {
    test::SeparatorGuard comma(',');
    const test::TempFolder folder;
    ScenarioSession session;
    // The reports and the number file veltor_nr_uzv.ini are expected beside this program file, so
    // pointing it into the temporary folder keeps every output there.
    session.form.program_file = folder.path() / "veltor";
    std::string error;
    ASSERT_TRUE(session.ExecuteAll(kMetrological, error)) << error;
    // Both files carry number 1, the first number when the folder holds no earlier reports.
    const fs::path xlsx = folder.path() / "calculation_1.xlsx", docx = folder.path() / "calculation_1.docx";
    // Opened lists the files handed to the reader, the workbook first, then the document.
    EXPECT_EQ(Opened(session), (std::vector<std::string>{xlsx.string(), docx.string()}));
    // A message titled "Ошибка" would report a failure; none may appear.
    EXPECT_TRUE(Messages(session, "Ошибка").empty());
    // After number 1 is used, the number file holds 2, the next one to hand out.
    EXPECT_EQ(ReadCalculationNumber(folder.path() / "veltor_nr_uzv.ini"), 2);
    // The size only shows that the document got real content; the text of documents is checked in
    // the selection tests.
    EXPECT_GT(fs::file_size(docx), 1000u);

    // Every value cell holds what the window's table shows: the number and its decimals, or "X".
    const test::Sheet sheet = test::ReadSheet(xlsx);
    // The window's error table; rows 0 to 7 and columns 2 to 5 are its value cells.
    const Grid& g = session.form.ZTableQ;
    int compared = 0;
    for (int row = 0; row < 8; ++row)
        for (int col = 2; col < 6; ++col) {
            const std::string shown = g.Cell(col, row).text;
            // Grid column 2 maps to sheet column E and row 0 to sheet row 3: Cell(3, 1) is F4,
            // Cell(5, 7) is H10.
            const std::string address = std::string(1, static_cast<char>('E' + col - 2)) + std::to_string(row + 3);
            const test::SheetCell& cell = sheet.At(address);
            SCOPED_TRACE(address + " " + shown);
            ASSERT_FALSE(shown.empty());
            // "X" and values marked with '*' go to the sheet as the same text, not as numbers.
            if (shown == "X" || shown.back() == '*') {
                EXPECT_EQ(cell.value, shown);
                continue;
            }
            // std::stod reads '.' as the decimal point in the default C locale, so the window's
            // comma is swapped before parsing.
            std::string plain = shown;
            const auto comma_at = plain.find(',');
            if (comma_at != std::string::npos) plain[comma_at] = '.';
            ASSERT_TRUE(cell.number);
            // The tolerance is relative to the shown value, so a shown 0 must match exactly.
            EXPECT_NEAR(std::stod(cell.value), std::stod(plain), 1e-9 * std::abs(std::stod(plain)));
            // Decimals are counted after the comma: "12,345" has size 6 and the comma at 2, giving
            // 3 and the format "0.000"; "150" gives 0 and "0".
            const std::size_t decimals = comma_at == std::string::npos ? 0 : shown.size() - comma_at - 1;
            EXPECT_EQ(cell.format, decimals == 0 ? "0" : "0." + std::string(decimals, '0'));
            ++compared;
        }
    // 8 rows by 4 columns is 32, so every value cell of this calculation must be a number; any "X"
    // or '*' cell skips the count and fails here.
    EXPECT_EQ(compared, 32);
    EXPECT_EQ(sheet.At("C9").value, "Q наим.");
    EXPECT_EQ(sheet.At("D9").value, "Q, м3/ч");
}

TEST(ErrorTableScenario, AnEarlierWorkbookOfTheNumberIsNotReplaced) {
    test::SeparatorGuard comma(',');
    const test::TempFolder folder;
    // A four-byte calculation_1.xlsx already in the folder makes number 1 taken.
    std::ofstream(folder.path() / "calculation_1.xlsx") << "kept";
    ScenarioSession session;
    session.form.program_file = folder.path() / "veltor";
    std::string error;
    ASSERT_TRUE(session.ExecuteAll(kMetrological, error)) << error;
    // The report moves to number 2 for both files, and the number file then holds 3.
    EXPECT_EQ(Opened(session), (std::vector<std::string>{(folder.path() / "calculation_2.xlsx").string(),
                                                         (folder.path() / "calculation_2.docx").string()}));
    // The earlier file keeps its four bytes "kept".
    EXPECT_EQ(fs::file_size(folder.path() / "calculation_1.xlsx"), 4u);
    // No document is written for number 1 beside the earlier workbook.
    EXPECT_FALSE(fs::exists(folder.path() / "calculation_1.docx"));
    EXPECT_EQ(ReadCalculationNumber(folder.path() / "veltor_nr_uzv.ini"), 3);
}

TEST(ErrorTableScenario, AFailedWriteSaysWhyLeavesNoFileAndKeepsTheNumber) {
    test::SeparatorGuard comma(',');
    // The program's folder lies under a plain file: nothing can be written there, not even by the
    // superuser.
    const test::TempFolder temp;
    std::ofstream(temp.path() / "blocker") << "not a folder";
    const fs::path folder = temp.path() / "blocker" / "sub";
    ScenarioSession session;
    session.form.program_file = folder / "veltor";
    // The queued folder answer is the same unusable folder, so a folder prompt cannot lead to a
    // writable place.
    session.prompter.QueueFolder(folder.string());
    std::string error;
    // The script itself still runs through; the write failure comes as a message, not as a script
    // error.
    ASSERT_TRUE(session.ExecuteAll(kMetrological, error)) << error;
    // Exactly one error message, naming the workbook, the first file of the report, and the cause.
    EXPECT_EQ(Messages(session, "Ошибка"),
              (std::vector<std::string>{"Не удалось записать файл отчета " + (folder / "calculation_1.xlsx").string() +
                                        ": нет такой папки."}));
    EXPECT_TRUE(Opened(session).empty());
    EXPECT_TRUE(session.prompter.Finished().empty()) << "a report that was not written is not announced";
    std::vector<fs::path> files;
    // Listing everything under the temporary folder shows that no partial report and no number
    // file were left; only blocker remains.
    for (const auto& entry : fs::recursive_directory_iterator(temp.path())) files.push_back(entry.path());
    EXPECT_EQ(files, (std::vector<fs::path>{temp.path() / "blocker"}));
}

// A written report is announced with all its files and its documents; with opening turned off the
// reader is not started, the files are written all the same.
TEST(ReportScenario, AWrittenReportIsAnnouncedAndOpensOnlyWhenTheUserWantsIt) {
    test::SeparatorGuard comma(',');
    // Each setting gets a fresh folder and session, so both runs start at number 1.
    for (const bool open : {true, false}) {
        const test::TempFolder folder;
        ScenarioSession session;
        session.form.program_file = folder.path() / "veltor";
        // open_reports decides only whether the reader is started; the files written are the same
        // for both values.
        session.form.open_reports = open;
        std::string error;
        ASSERT_TRUE(session.ExecuteAll(kMetrological, error)) << error;
        const std::string workbook = (folder.path() / "calculation_1.xlsx").string();
        const std::string document = (folder.path() / "calculation_1.docx").string();
        const std::string saved = (folder.path() / "calculation_1.veltor.json").string();
        ASSERT_EQ(session.prompter.Finished().size(), 1u);
        // Finished records one announcement per report with every written file, the saved
        // calculation last.
        EXPECT_EQ(session.prompter.Finished()[0].written, (std::vector<std::string>{workbook, document, saved}));
        // Only the workbook and the document count as documents; the saved calculation is written
        // but not among them.
        EXPECT_EQ(session.prompter.Finished()[0].documents, (std::vector<std::string>{workbook, document}));
        const std::vector<std::string> opened = open ? std::vector<std::string>{workbook, document} : std::vector<std::string>{};
        EXPECT_EQ(Opened(session), opened);
        EXPECT_TRUE(fs::exists(workbook) && fs::exists(document) && fs::exists(saved));
    }
}

// Air, 0,3 ... 0,6 MPa and 10 ... 30 °C, 1,2 % kept against the decree's 5 %; 100 ... 1000 m3/h at
// the lower pressure, 150 ... 2000 m3/h at the upper one.
const std::string kAirSelection =
    "ComboBox_Environment = воздух\nApplicationType = 0\nEdit_Pabs = 0,3\nEdit_Pabs_do = 0,6\nEdit_T = 10\n"
    "Edit_T_do = 30\nEdit_Setting = 1,2\nEditPminOt = 100\nEditPminDo = 1000\nEditPmaxOt = 150\n"
    "EditPmaxDo = 2000\nanswer = no\n";

TEST(SelectionReportScenario, ParagraphsOfTheSelectionAndASavedCalculationThatRedoesIt) {
    test::SeparatorGuard comma(',');
    const test::TempFolder folder;
    ScenarioSession session;
    session.form.program_file = folder.path() / "veltor";
    std::string error;
    ASSERT_TRUE(session.ExecuteAll(
                    kAirSelection + "CheckBox_Report = 1\nclick Button_Calculate\n",
                    error))
        << error;
    // The selection found devices, and the compare button is shown for them.
    ASSERT_FALSE(session.form.Candidates.empty());
    EXPECT_TRUE(session.form.Button_Compare.visible) << "the fitting devices can be compared";
    const fs::path document = folder.path() / "calculation_1.docx";
    const fs::path saved = folder.path() / "calculation_1.veltor.json";
    // A selection report has no workbook: only the document and the saved calculation are written,
    // and only the document is opened.
    EXPECT_EQ(session.prompter.Written(), (std::vector<std::string>{document.string(), saved.string()}));
    EXPECT_EQ(Opened(session), (std::vector<std::string>{document.string()}));
    EXPECT_EQ(ReadCalculationNumber(folder.path() / "veltor_nr_uzv.ini"), 2);

    // ReadBody splits word/document.xml into its paragraph texts and its table cell texts, in
    // document order.
    const auto body = test::ReadBody(test::ReadPackage(document).at("word/document.xml"));
    const auto& paragraphs = body.paragraphs;
    // More than 24 paragraphs are needed for the fixed block at indices 3 to 21 and the device
    // lines after it.
    ASSERT_GT(paragraphs.size(), 24u);
    // The fitting devices side by side, a pair of rows each.
    EXPECT_NE(std::find(paragraphs.begin(), paragraphs.end(), "Сравнение подходящих приборов"), paragraphs.end());
    // In the comparison table the cell after "Запас, %" names the first device.
    const auto head = std::find(body.cells.begin(), body.cells.end(), "Запас, %");
    ASSERT_NE(head, body.cells.end());
    ASSERT_LT(head + 1, body.cells.end());
    EXPECT_FALSE((head + 1)->empty()) << "the first device named";
    // Paragraph 2 starts with the calculation's number, 1, followed by its date.
    EXPECT_EQ(paragraphs[2].rfind("Расчет № 1 от ", 0), 0u) << paragraphs[2];
    const std::vector<std::string> expected = {
        "",
        "",
        "Параметры измеряемой среды",
        "",
        "Заданный диапазон абс. давлений измеряемой среды:",
        "\tот 0,3 МПа до 0,6 МПа",
        "Заданный диапазон температур измеряемой среды:",
        "\tот 10 °С до 30 °С.",
        "",
        "Тип измеряемой среды: Воздух",
        "",
        "Заданная погрешность при стандартных условиях: 1,2 %",
        "",
        "Наименование вида измерения",
        "Измерения объема попутного (нефтяного) газа, приведенного к СУ, при добыче (включая факельные установки) "
        "(за исключением операций, проводимых в целях контроля технологических процессов).",
        "",
        "",
        "Результаты подбора прибора:",
        "",
    };
    // The 19 expected paragraphs fill indices 3 to 21.
    EXPECT_EQ(std::vector<std::string>(paragraphs.begin() + 3, paragraphs.begin() + 3 + static_cast<long>(expected.size())),
              expected);
    // One paragraph per device of the window's list, then the inputs.
    std::vector<std::string> listed;
    // The window's result list, without its heading and blank lines, gives one paragraph per
    // device.
    for (const std::string& line : session.form.ResultChoice.lines)
        if (line != "Результаты расчета:" && !line.empty()) listed.push_back(line);
    ASSERT_FALSE(listed.empty());
    // The device paragraphs follow the fixed block directly, from index 22.
    const auto devices_at = paragraphs.begin() + 3 + static_cast<long>(expected.size());
    EXPECT_EQ(std::vector<std::string>(devices_at, devices_at + static_cast<long>(listed.size())), listed);
    const auto inputs = std::find(paragraphs.begin(), paragraphs.end(), "Исходные данные расчета");
    ASSERT_NE(inputs, paragraphs.end());
    EXPECT_NE(std::find(inputs, paragraphs.end(),
                        "Файл расчета: calculation_1.veltor.json (Файл → Открыть расчет… или veltor-calc calc повторяет "
                        "этот расчет)"),
              paragraphs.end());

    // The saved calculation beside the report gives the same devices again.
    ScenarioOptions options;
    // The rerun writes into the same folder, where number 1 is already taken by the report above.
    options.output_dir = folder.path();
    const ScenarioResult redone = RunSavedCalculation(saved, options);
    ASSERT_EQ(redone.status, 0) << redone.err;
    // Every device line of the window must appear in the rerun's output.
    for (const std::string& line : listed) EXPECT_NE(redone.out.find(line), std::string::npos) << line;
    // So the rerun's report takes number 2.
    EXPECT_NE(redone.out.find("written: " + (folder.path() / "calculation_2.docx").string()), std::string::npos);
}

// With the additional errors over ambient −10 ... 30 °C (A = 30·0.015 = 0.45), the selection report
// takes the required 1,2 % apart per device: ВЕЛТОР-ВХ7 must show sqrt(1.1² − 0.14² − 0.45²) =
// 0,99 %; the ВЕЛТОР-Сонар DN150 of the ordinary group also loses B = 30·0.006 = 0.18: 0,98 %.
TEST(SelectionReportScenario, TheBudgetTableTakesTheRequiredErrorApartForEachDevice) {
    test::SeparatorGuard comma(',');
    const test::TempFolder folder;
    ScenarioSession session;
    session.form.program_file = folder.path() / "veltor";
    std::string error;
    ASSERT_TRUE(session.ExecuteAll(
                    kAirSelection + "CheckBox_DopError = 1\nEdit_TsredyOt = -10\nEdit_TsredyDo = 30\n"
                    "CheckBox_Report = 1\nclick Button_Calculate\n",
                    error))
        << error;
    const auto body = test::ReadBody(test::ReadPackage(folder.path() / "calculation_1.docx").at("word/document.xml"));
    const auto& cells = body.cells;
    // The budget table's head cell; device rows are searched only after it.
    const auto head = std::find(cells.begin(), cells.end(), "Погрешность, которую должен обеспечить прибор, %");
    ASSERT_NE(head, cells.end());
    // The row of a device: its name, the basic error above Qпер, δd, A, B and what remains.
    const auto row = [&](const std::string& device) {
        const auto at = std::find(head, cells.end(), device);
        return at + 6 <= cells.end() ? std::vector<std::string>(at + 1, at + 6) : std::vector<std::string>{};
    };
    // Under the root 1.21 − 0.0196 − 0.2025 = 0.9879 remains, whose root 0.994 is shown as 0,99.
    EXPECT_EQ(row("ВЕЛТОР-ВХ7 Полнопроходной-ППС; DN100; группа точности: повышенная;"),
              (std::vector<std::string>{"0,70", "0", "0,45", "0", "0,99"}));
    // B takes a further 0.0324, leaving 0.9555 under the root, root 0.977, shown as 0,98.
    EXPECT_EQ(row("ВЕЛТОР-Сонар Полнопроходной; DN150;"), (std::vector<std::string>{"0,70", "0", "0,45", "0,18", "0,98"}));
}

TEST(ChartReportFlowText, TheFlowAtAnErrorIsWrittenAfterItsSentence) {
    test::SeparatorGuard comma(',');
    const test::TempFolder folder;
    ScenarioSession session;
    session.form.program_file = folder.path() / "veltor";
    std::string error;
    ASSERT_TRUE(session.ExecuteAll(
                    "ComboBox_CalculationType = Расчет расхода\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
                    "ComboBox_DeviceModification = Полнопроходной - ППС\nComboBox_Environment = Воздух\n"
                    "ComboBox_Dy = 100\nEdit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 1,5\nCheckBox_Report = 1\n"
                    "click Button_Calculate\n",
                    error))
        << error;
    // The window's answer: the sentence, then the flows on the line under it.
    ASSERT_EQ(session.form.RichEdit_Results.lines.size(), 2u);
    // The second result line carries the sentence and, after a carriage return, the flows shown on
    // the next line.
    const std::string& answer = session.form.RichEdit_Results.lines[1];
    const std::size_t cut = answer.find('\r');
    ASSERT_NE(cut, std::string::npos) << answer;
    const std::string flows = answer.substr(cut + 1);
    ASSERT_EQ(flows.rfind("больше равно ", 0), 0u) << flows;
    const auto parts = test::ReadPackage(folder.path() / "calculation_1.docx");
    ASSERT_TRUE(parts.count("word/document.xml"));
    const std::string& xml = parts.at("word/document.xml");
    // The document must carry those same flows right after "составляет: ", so the sentence ends
    // where the window breaks the line.
    EXPECT_NE(xml.find("составляет: " + flows), std::string::npos) << "the document ends the sentence with " << flows;
}

}  // namespace
}  // namespace veltor::cli
