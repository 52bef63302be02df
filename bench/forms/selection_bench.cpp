// One press of "Рассчитать" in device selection: validation and every candidate of both families
// swept over the pressure and temperature range, for each medium method the selection offers.
#include <benchmark/benchmark.h>

#include "core/number_text.h"
#include "forms/calculate.h"
#include "forms/scripted_prompter.h"
#include "forms/startup.h"

namespace {

using namespace veltor;

// Items of the selection's medium list.
constexpr int kItemGost2 = 0, kItemGost3 = 1, kItemPetroleumGsssd = 2, kItemAir = 3, kItemMr135 = 15,
              kItemMr118 = 16;

// Natural gas "gas A" of the AGA8 reference set in the rows of the composition dialog, mol %.
DialogScript GasAComposition() {
    return {{{"EditG1", "96,5222"}, {"EditG2", "1,8186"}, {"EditG3", "0,4596"}, {"EditG4", "0,2595"},
             {"EditG5", "0,5956"}, {"EditG10", "0,0977"}, {"EditG11", "0,1007"}, {"EditG12", "0,0473"},
             {"EditG13", "0,0324"}, {"EditG14", "0,0664"}, {"RadioButton3", "1"}},
            true};
}

void Select(benchmark::State& state, int medium_item, bool composition) {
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
    // The composition dialog opens empty at every press; the user types the gas in.
    const auto press = [&] {
        if (composition) prompter.QueueCompositionDialog(GasAComposition());
        Button_CalculateClick(form, prompter);   // the gas dialog closes with OK
    };
    press();
    if (form.Candidates.empty()) {
        state.SkipWithError("the selection offered no device");
        return;
    }
    for (auto _ : state) {
        press();
        benchmark::DoNotOptimize(form.Candidates);
        prompter.ClearTranscript();
    }
    state.counters["candidates"] = static_cast<double>(form.Candidates.size());
}

void BM_SelectAir(benchmark::State& state) { Select(state, kItemAir, false); }
void BM_SelectNaturalGasGost2(benchmark::State& state) { Select(state, kItemGost2, false); }
void BM_SelectNaturalGasGost3(benchmark::State& state) { Select(state, kItemGost3, true); }
void BM_SelectPetroleumGsssd(benchmark::State& state) { Select(state, kItemPetroleumGsssd, true); }
void BM_SelectGasMr135(benchmark::State& state) { Select(state, kItemMr135, true); }
void BM_SelectGasMr118(benchmark::State& state) { Select(state, kItemMr118, true); }

BENCHMARK(BM_SelectAir)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectNaturalGasGost2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectNaturalGasGost3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectPetroleumGsssd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectGasMr135)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectGasMr118)->Unit(benchmark::kMillisecond);

}  // namespace
