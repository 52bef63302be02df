#include "forms/batch_menu.h"

#include <chrono>
#include <string>

#include "batch/batch_output.h"
#include "core/captions.h"
#include "core/number_text.h"
#include "forms/calculation_file.h"

namespace veltor {

bool BatchMenuCommand(MainForm& f, Prompter& prompter, const BatchRunner& run) {
    const auto input = prompter.ChooseOpenFile(kBatchCaption, kBatchInputFilter);
    if (!input) return false;
    std::string error;
    const auto table = ReadInputTable(*input, error);
    if (!table) {
        prompter.Message(kCaptionError, "Не удалось прочитать таблицу " + *input + ": " + error + ".", Icon::kError);
        return false;
    }
    if (const auto unknown = UnknownColumns(table->header); !unknown.empty()) {
        std::string names;
        for (const std::string& n : unknown) names += (names.empty() ? "\"" : ", \"") + n + "\"";
        prompter.Message(kCaptionError,
                         "В таблице " + *input + " есть столбцы, которые не называют поля расчета: " + names +
                             ". Расчет не выполнен.",
                         Icon::kError);
        return false;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::vector<RowRequest> rows = MakeRowRequests(*table, RequestToSave(f));
    BatchProgress progress;
    const auto outcomes = run(rows, progress);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const BatchResults results = CollectResults(*table, outcomes);
    if (progress.cancel.load()) {
        prompter.Message(kBatchCaption,
                         "Пакетный расчет прерван: рассчитано " + std::to_string(results.computed) + " из " +
                             std::to_string(rows.size()) + " строк. Результаты не сохранены.",
                         Icon::kWarning);
        return false;
    }
    const auto chosen = prompter.ChooseSaveFile("Сохранить результаты пакетного расчета", kBatchOutputFilter);
    if (!chosen) return false;
    const std::optional<std::string> output = WithFilterExtension(*chosen, kBatchOutputFilter);
    const FileStatus saved = SaveResults(*output, results, DecimalSeparator());
    if (!saved.ok()) {
        prompter.Message(kCaptionError,
                         "Не удалось записать файл " + *output + ": " + std::string(FileErrorText(saved.error)) + ".",
                         Icon::kError);
        return false;
    }
    prompter.Message(kBatchCaption,
                     BatchSummary(rows.size(), results.refused, seconds, DecimalSeparator()) + ".\nРезультаты: " + *output,
                     Icon::kInformation);
    prompter.OpenDocument(*output);
    return true;
}

}  // namespace veltor
