#include <benchmark/benchmark.h>

#include "medium/flow_limits.h"
#include "medium/medium_service.h"

namespace veltor {
namespace {

// An acoustic full-bore DN100 block: the slot codes and control values the set-up writes.
DeviceBlock AcousticBlock() {
    DeviceBlock b;
    b.d20 = 0.1f;
    const std::int8_t codes[] = {-1, 1, -2, 2, -13, 0, 13, -12, -11, 13, -14};
    const float values[] = {233, 333, 70, 10000, 0.000161f, 0, 0.1013f, 0.182f, 4100, 0.1013f, 0.0077f};
    for (std::size_t i = 0; i < std::size(codes); ++i) {
        b.kontr_kod[i] = codes[i];
        b.kontr_zn[i] = values[i];
    }
    b.luch[0] = b.luch[1] = {0.08973f, 0.3f};
    b.curves.fill(1.0f);
    return b;
}

void BM_SelectAndEvaluatePureSubstance(benchmark::State& state) {
    CalcContext ctx;
    ctx.e_uzv = AcousticBlock();
    ctx.inputs.medium_code = 9;
    for (auto _ : state) {
        SelectMedium(ctx);
        benchmark::DoNotOptimize(EvaluateMediumAt(ctx, 650.0f, 283.15f, 9));
    }
}
BENCHMARK(BM_SelectAndEvaluatePureSubstance);

void BM_ConvertControlValues(benchmark::State& state) {
    const DeviceBlock block = AcousticBlock();
    const FlowPoint point{650.0f, 283.15f, 0.9968, 7.9f, 1.7e-5f, 343.0f, true};
    std::array<float, kControlSlots> q_ru{}, q_su{};
    for (auto _ : state) {
        ConvertControlValues(block, point, q_ru, q_su);
        benchmark::DoNotOptimize(q_ru.data());
        benchmark::DoNotOptimize(q_su.data());
    }
}
BENCHMARK(BM_ConvertControlValues);

void BM_ConvertControlValuesInsertion(benchmark::State& state) {
    DeviceBlock block = AcousticBlock();
    block.d20 = 0.036f;
    block.dtr_pogr = 0.5f;
    block.y_pogr = 0.2f;
    const FlowPoint point{650.0f, 283.15f, 0.9968, 7.9f, 1.7e-5f, 343.0f, true};
    std::array<float, kControlSlots> q_ru{}, q_su{};
    for (auto _ : state) {
        ConvertControlValues(block, point, q_ru, q_su);
        benchmark::DoNotOptimize(q_ru.data());
    }
}
BENCHMARK(BM_ConvertControlValuesInsertion);

}  // namespace
}  // namespace veltor
