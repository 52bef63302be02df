// One transition-flow sweep of ВЕЛТОР-ВХ7 for natural gas by ГОСТ 30319.2: ten model runs.
#include <benchmark/benchmark.h>

#include "core/number_text.h"
#include "forms/calculate.h"
#include "forms/scripted_prompter.h"
#include "forms/startup.h"
#include "calc/sweeps.h"

namespace {

using namespace veltor;

// Configures a metrological calculation over a pressure and temperature range and presses once,
// untimed; the loop then times only SweepErrors.
void BM_SweepErrorsVortexGost2(benchmark::State& state) {
    SetDecimalSeparator(',');
    MainForm form;
    ScriptedPrompter prompter;
    FormCreate(form, prompter, {"1.0.0.0", "01.02.26"}, 1920, 1080);
    SelectItem(form, prompter, "ComboBox_CalculationType", MetrologicalCalc);
    SelectItem(form, prompter, "ComboBox_DeviceType", kVortex);
    SelectItem(form, prompter, "ComboBox_DeviceModification", kVortexPps);
    const auto& items = form.ComboBox_Environment.items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[static_cast<std::size_t>(i)] == "Газ природный, Метод расчета ГОСТ30319.2-2015")
            SelectItem(form, prompter, "ComboBox_Environment", i);
    SelectItem(form, prompter, "ComboBox_Dy", 2);
    TypeText(form, prompter, "Edit_Pabs", "0,3");
    TypeText(form, prompter, "Edit_Pabs_do", "0,6");
    TypeText(form, prompter, "Edit_T", "10");
    TypeText(form, prompter, "Edit_T_do", "30");
    TypeText(form, prompter, "Edit_Setting", "1,5");
    Button_CalculateClick(form, prompter);   // builds the record the sweep reads
    // A nonpositive cell [2][2] means the press did not reach the sweep, so nothing is timed.
    if (form.Device.sweep[2][2].value <= 0.0f) {
        state.SkipWithError("the calculation did not reach the sweep");
        return;
    }
    // The request is read back from the form, and the result starts from the form's device record,
    // so the sweep sees the inputs the press used.
    const CalculationRequest req = ReadRequest(form);
    PrompterMessageSink sink(prompter);
    CalculationResult out;
    out.Device = form.Device;
    // SweepErrors writes into out.Device.sweep, overwriting it on each iteration; messages go
    // through the sink to the prompter, whose transcript is cleared on each pass.
    CalcRun run{req, form.ctx, sink, out};
    for (auto _ : state) {
        SweepErrors(run);
        benchmark::DoNotOptimize(out.Device.sweep);
        prompter.ClearTranscript();
    }
}

BENCHMARK(BM_SweepErrorsVortexGost2)->Unit(benchmark::kMicrosecond);

}  // namespace
