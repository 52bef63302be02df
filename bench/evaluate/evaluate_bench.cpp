// One calculation of a request as every caller makes it, from the checks to the result, with no
// window: a point on air, a point on natural gas by ГОСТ 30319.2, and a device selection over air.
#include <benchmark/benchmark.h>

#include <string_view>

#include "../../tests/calc/air_requests.h"
#include "calc/request.h"
#include "core/device_info.h"
#include "medium/calc_context.h"
#include "medium/medium_types.h"
#include "medium/message_sink.h"
#include "selection/evaluate.h"

namespace {

using namespace veltor;

// Nobody reads the messages.
class IgnoringSink final : public MessageSink {
public:
    void Message(std::string_view, std::string_view, MessageIcon) override {}
};

// "Расчет погрешности" on ВЕЛТОР-ВХ7 "Полнопроходной - ППС" DN100 at 0,5 MPa, 20 °C and 500 m3/h.
CalculationRequest PointRequest(std::uint8_t medium) {
    CalculationRequest r = test::ErrorAtFlowOnAir(kVortex, kVortexPps, 100, 0.5f, 500.0f);
    r.medium = medium;
    return r;
}

// Device selection over air: 0,2 ... 0,4 MPa, 10 ... 20 °C, 1,5 %, 10 ... 100 m3/h at the lower
// pressure and 20 ... 200 m3/h at the upper one, measurement kind 2.
CalculationRequest SelectionRequest() {
    CalculationRequest r;
    r.type = SelectDevice;
    r.modification = kSonarFullBore;
    r.medium = kMediumAir;   // the key of "воздух" in the selection list
    r.p_mpa = 0.2f;
    r.p_to_mpa = 0.4f;
    r.t_c = 10.0f;
    r.t_to_c = 20.0f;
    r.setting = 1.5f;
    r.bound_flows = {10.0, 100.0, 20.0, 200.0};
    r.measurement_kind = MeasurementKind::kNaturalGas;
    return r;
}

void Run(benchmark::State& state, const CalculationRequest& request) {
    CalcContext context;
    IgnoringSink messages;
    Interaction nobody;   // every question answered "Нет", no gas data asked for
    if (Evaluate(request, context, messages, nobody).outcome != Outcome::kCompleted) {
        state.SkipWithError("the request was not computed to its end");
        return;
    }
    for (auto _ : state) {
        Evaluation e = Evaluate(request, context, messages, nobody);
        benchmark::DoNotOptimize(e);
    }
}

void BM_EvaluatePointAir(benchmark::State& state) { Run(state, PointRequest(kMediumAir)); }

void BM_EvaluatePointGost2(benchmark::State& state) {
    CalculationRequest r = PointRequest(kMediumGerg91);
    r.gas_density = GasDensityData{0.68f, 1.5f, 0.8f};   // kg/m3, N2 %, CO2 %
    Run(state, r);
}

void BM_EvaluateSelectionAir(benchmark::State& state) { Run(state, SelectionRequest()); }

}  // namespace

BENCHMARK(BM_EvaluatePointAir);
BENCHMARK(BM_EvaluatePointGost2);
BENCHMARK(BM_EvaluateSelectionAir);
