// One press of "Рассчитать" from validation to the flow ranges at three pressures.
#include <benchmark/benchmark.h>

#include "core/number_text.h"
#include "forms/calculate.h"
#include "forms/scripted_prompter.h"
#include "forms/startup.h"

namespace {

using namespace veltor;

void Configure(MainForm& form, Prompter& prompter, const char* medium) {
    FormCreate(form, prompter, {"1.0.0.0", "01.02.26"}, 1920, 1080);
    SelectItem(form, prompter, "ComboBox_CalculationType", ErrorAtFlowCalc);
    SelectItem(form, prompter, "ComboBox_DeviceType", kVortex);
    SelectItem(form, prompter, "ComboBox_DeviceModification", kVortexPps);
    const auto& items = form.ComboBox_Environment.items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[static_cast<std::size_t>(i)] == medium) SelectItem(form, prompter, "ComboBox_Environment", i);
    SelectItem(form, prompter, "ComboBox_Dy", 2);
    TypeText(form, prompter, "Edit_Pabs", "0,5");
    TypeText(form, prompter, "Edit_T", "20");
    TypeText(form, prompter, "Edit_Setting", "500");
}

void Calculate(benchmark::State& state, const char* medium) {
    SetDecimalSeparator(',');
    MainForm form;
    ScriptedPrompter prompter;
    Configure(form, prompter, medium);
    for (auto _ : state) {
        Button_CalculateClick(form, prompter);
        benchmark::DoNotOptimize(form.Device.ranges);
        prompter.ClearTranscript();
    }
}

void BM_CalculateVortexAir(benchmark::State& state) { Calculate(state, "Воздух"); }
void BM_CalculateVortexGost2(benchmark::State& state) { Calculate(state, "Газ природный, Метод расчета ГОСТ30319.2-2015"); }

BENCHMARK(BM_CalculateVortexAir);
BENCHMARK(BM_CalculateVortexGost2);

}  // namespace
