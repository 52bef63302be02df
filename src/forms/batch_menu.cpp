/*
 * Carries out the batch menu command. The table is read and its header checked, an output path is
 * chosen and checked, the injected runner processes the rows, and each outcome ends in one
 * message. Every failure returns false before the summary is built, and only a saved result opens
 * the output document.
 */
#include "forms/batch_menu.h"

#include <chrono>
#include <string>

#include "batch/batch_output.h"
#include "core/text.h"
#include "core/captions.h"
#include "core/number_text.h"
#include "forms/calculation_file.h"

namespace veltor {

bool BatchMenuCommand(MainForm& f, Prompter& prompter, const BatchRunner& run) {
    const auto input = prompter.ChooseOpenFile(kBatchCaption, kBatchInputFilter);
    if (!input) return false;
    std::string error;
    const auto table = OpenTable(*input, error);
    if (!table) {
        prompter.Message(kCaptionError, "Не удалось прочитать таблицу " + *input + ": " + error + ".", Icon::kError);
        return false;
    }
    if (const auto unknown = UnknownColumns(table->Header()); !unknown.empty()) {
        std::string names;
        // Each name is quoted and joined with commas; for example, a and b give "a", "b".
        for (const std::string& n : unknown) names += (names.empty() ? "\"" : ", \"") + Excerpt(n) + "\"";
        prompter.Message(kCaptionError,
                         "В таблице " + *input + " есть столбцы, которые не называют поля расчета: " + names +
                             ". Расчет не выполнен.",
                         Icon::kError);
        return false;
    }
    const auto chosen = prompter.ChooseSaveFile("Сохранить результаты пакетного расчета", kBatchOutputFilter);
    if (!chosen) return false;
    // The extension comes from the save dialog's filter. The path is checked before any row runs,
    // so a bad target fails at once.
    const std::string output = WithFilterExtension(*chosen, kBatchOutputFilter);
    if (const std::string problem = OutputProblem(output); !problem.empty()) {
        prompter.Message(kCaptionError, "Не удалось записать файл " + output + ": " + problem + ".", Icon::kError);
        return false;
    }
    // The timer starts after the dialogs, so the seconds count only the run.
    const auto started = std::chrono::steady_clock::now();
    BatchProgress progress;
    const OutputFormat format = FormatFor(*table, std::nullopt, DecimalSeparator());
    const BatchFileRun done = run(*table, RequestToSave(f), output, format, progress);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A damaged table is reported first, ahead of a cancellation and a failed save.
    if (!done.input_error.empty()) {
        prompter.Message(kCaptionError,
                         "Таблица " + *input + " повреждена: " + done.input_error + ". Результаты не сохранены.",
                         Icon::kError);
        return false;
    }
    if (done.cancelled) {
        prompter.Message(kBatchCaption,
                         "Пакетный расчет прерван: рассчитано " + std::to_string(done.rows) +
                             " строк. Результаты не сохранены.",
                         Icon::kWarning);
        return false;
    }
    if (!done.saved.ok()) {
        prompter.Message(kCaptionError, "Не удалось записать файл " + output + ": " + SaveFailureText(done.saved) + ".",
                         Icon::kError);
        return false;
    }
    // The summary uses the decimal separator of the run's format. Columns ignored for lacking a
    // header are listed after it.
    std::string summary = BatchSummary(done.rows, done.refused, seconds, format.decimal) + ".\nРезультаты: " + output;
    if (!table->IgnoredColumns().empty())
        summary += "\nЗначения в столбцах без заголовка не учтены: " + IgnoredColumnsText(*table) + ".";
    prompter.Message(kBatchCaption, summary, Icon::kInformation);
    prompter.OpenDocument(output);
    return true;
}

}  // namespace veltor
