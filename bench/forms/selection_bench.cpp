// One press of "Рассчитать" in device selection: validation and every candidate of both families
// swept over the pressure and temperature range.
#include <benchmark/benchmark.h>

#include "core/number_text.h"
#include "forms/calculate.h"
#include "forms/scripted_prompter.h"
#include "forms/startup.h"

namespace {

using namespace veltor;

void Select(benchmark::State& state, int medium_item) {
    SetDecimalSeparator(',');
    MainForm form;
    ScriptedPrompter prompter;
    FormCreate(form, prompter, {"1.0.0.0", "01.02.26"}, 1920, 1080);
    SelectItem(form, prompter, "ComboBox_Environment", medium_item);
    form.ApplicationType.item_index = 2;
    for (const auto& [edit, text] : {std::pair{"Edit_Pabs", "0,3"}, {"Edit_Pabs_do", "0,6"}, {"Edit_T", "10"},
                                     {"Edit_T_do", "30"}, {"Edit_Setting", "2,5"}, {"EditPminOt", "100"},
                                     {"EditPminDo", "1000"}, {"EditPmaxOt", "150"}, {"EditPmaxDo", "2000"}})
        TypeText(form, prompter, edit, text);
    for (auto _ : state) {
        Button_CalculateClick(form, prompter);   // the gas dialog, when the medium has one, closes with OK
        benchmark::DoNotOptimize(form.Candidates);
        prompter.ClearTranscript();
    }
    state.counters["candidates"] = static_cast<double>(form.Candidates.size());
}

void BM_SelectAir(benchmark::State& state) { Select(state, 3); }
void BM_SelectNaturalGasGost2(benchmark::State& state) { Select(state, 0); }

BENCHMARK(BM_SelectAir)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectNaturalGasGost2)->Unit(benchmark::kMillisecond);

}  // namespace
