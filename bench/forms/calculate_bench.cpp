// One press of "Рассчитать" from validation to the flow ranges at three pressures.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "core/device_info.h"
#include "core/number_text.h"
#include "forms/calculate.h"
#include "forms/scripted_prompter.h"
#include "forms/startup.h"

namespace {

using namespace veltor;

// Natural gas "gas A" of the AGA8 reference set in the rows of the composition dialog, mol %.
DialogScript GasAComposition() {
    // Each pair names a dialog field and the text typed into it, with decimal commas matching the
    // separator Calculate sets; fields not named are left as the dialog opens them.
    return {{{"EditG1", "96,5222"}, {"EditG2", "1,8186"}, {"EditG3", "0,4596"}, {"EditG4", "0,2595"},
             {"EditG5", "0,5956"}, {"EditG10", "0,0977"}, {"EditG11", "0,1007"}, {"EditG12", "0,0473"},
             {"EditG13", "0,0324"}, {"EditG14", "0,0664"}, {"RadioButton3", "1"}},
            true};
}

// The medium is matched against the list text character for character; a mismatch selects nothing,
// and the first press then finds no error and skips.
struct Setting {
    int device_type;
    int modification;
    const char* medium;
    bool composition;  // the medium is given by its composition
};

// The medium list is read only after the type, device and modification are chosen; then the
// diameter item is selected and the three inputs are typed as text.
void Configure(MainForm& form, ScriptedPrompter& prompter, const Setting& s) {
    FormCreate(form, prompter, {"1.0.0.0", "01.02.26"}, 1920, 1080);
    SelectItem(form, prompter, "ComboBox_CalculationType", ErrorAtFlowCalc);
    SelectItem(form, prompter, "ComboBox_DeviceType", s.device_type);
    SelectItem(form, prompter, "ComboBox_DeviceModification", s.modification);
    const auto& items = form.ComboBox_Environment.items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[static_cast<std::size_t>(i)] == s.medium) SelectItem(form, prompter, "ComboBox_Environment", i);
    SelectItem(form, prompter, "ComboBox_Dy", 2);
    TypeText(form, prompter, "Edit_Pabs", "0,5");
    TypeText(form, prompter, "Edit_T", "20");
    TypeText(form, prompter, "Edit_Setting", "500");
}

// The composition dialog opens empty at every press; the user types the gas in.
void Press(MainForm& form, ScriptedPrompter& prompter, bool composition) {
    // The script is queued before the click, which takes the dialog's answers from the queue; each
    // press needs its own script.
    if (composition) prompter.QueueCompositionDialog(GasAComposition());
    Button_CalculateClick(form, prompter);
}

void Calculate(benchmark::State& state, const Setting& setting) {
    SetDecimalSeparator(',');
    MainForm form;
    ScriptedPrompter prompter;
    Configure(form, prompter, setting);
    Press(form, prompter, setting.composition);
    // The first press is untimed and checks the result; the negated test means a NaN also skips.
    if (!(form.Device.err_required > 0.0f)) {
        state.SkipWithError("the calculation gave no error at the flow");
        return;
    }
    for (auto _ : state) {
        Press(form, prompter, setting.composition);
        benchmark::DoNotOptimize(form.Device.ranges);
        // Cleared on each pass so the recorded prompts do not grow over the iterations.
        prompter.ClearTranscript();
    }
}

void BM_CalculateVortexAir(benchmark::State& state) {
    Calculate(state, {kVortex, kVortexPps, "Воздух", false});
}
void BM_CalculateVortexGost2(benchmark::State& state) {
    Calculate(state, {kVortex, kVortexPps, "Газ природный, Метод расчета ГОСТ30319.2-2015", false});
}
void BM_CalculateVortexGost3(benchmark::State& state) {
    Calculate(state, {kVortex, kVortexPps, "Газ природный, Метод расчета ГОСТ30319.3-2015", true});
}
void BM_CalculateSonarMr135(benchmark::State& state) {
    Calculate(state, {kSonar, kSonarFullBore, "газ, Метод расчета ГСССД МР 135-07", true});
}
void BM_CalculateSonarMr118(benchmark::State& state) {
    Calculate(state, {kSonar, kSonarFullBore, "газ, Метод расчета ГСССД МР 118-05", true});
}

BENCHMARK(BM_CalculateVortexAir);
BENCHMARK(BM_CalculateVortexGost2);
// The three composition methods report in microseconds, the other two in the default unit.
BENCHMARK(BM_CalculateVortexGost3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalculateSonarMr135)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalculateSonarMr118)->Unit(benchmark::kMicrosecond);

}  // namespace
