/*
 * Times the property service's medium work without a form or device model: selecting and
 * evaluating a pure substance, converting an acoustic block's control values at one flow point
 * (with and without three altered block fields), and tabulating two gas methods around 5 MPa. Each
 * benchmark sets up its context or block before the loop, so the loop measures only the calls.
 */
#include <benchmark/benchmark.h>

#include "medium/flow_limits.h"
#include "medium/medium_service.h"
#include "reference_gases.h"

namespace veltor {
namespace {

// An acoustic full-bore DN100 block: the slot codes and control values the set-up writes.
DeviceBlock AcousticBlock() {
    DeviceBlock b;
    b.d20 = 0.1f;
    const std::int8_t codes[] = {-1, 1, -2, 2, -13, 0, 13, -12, -11, 13, -14};
    const float values[] = {233, 333, 70, 10000, 0.000161f, 0, 0.1013f, 0.182f, 4100, 0.1013f, 0.0077f};
    // Slot i takes codes[i] and values[i]; the loop counts codes only, so the two arrays must stay
    // the same length.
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
        // Selection sits inside the loop, so each iteration times it together with one evaluation
        // at the same code 9.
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
    // Only d20, dtr_pogr and y_pogr differ from the previous benchmark's block.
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

// The 6 x 6 tabulation of a gas method around 5 MPa and 283.15 K, as every model run does it.
void SelectGasMethod(benchmark::State& state, MediumCode code) {
    CalcContext ctx;
    ctx.inputs.medium_code = code;
    ctx.inputs.composition_basis = 2;
    ctx.inputs.gas_density_st = 0.6997857f;
    if (code == kMediumGost30319_3) {
        ctx.inputs.gas_composition = test::GasA();
    } else {
        ctx.inputs.gas_composition[0] = 0.2595f;   // N2 and CO2 of gas A
        ctx.inputs.gas_composition[1] = 0.5956f;
    }
    // Steps of 1 K and 1 kPa; with six nodes the grid runs 281.15 ... 286.15 K and 4998 ... 5003
    // kPa.
    for (std::size_t i = 0; i < kMediumGrid; ++i) {
        ctx.inputs.grid_t[i] = 281.15f + static_cast<float>(i);
        ctx.inputs.grid_p[i] = 4998.0f + static_cast<float>(i);
    }
    for (auto _ : state) {
        SelectMedium(ctx);
        benchmark::DoNotOptimize(ctx.CurrentMedium.k_ratio[0][0]);
    }
}
BENCHMARK_CAPTURE(SelectGasMethod, Gerg91_36Nodes, kMediumGerg91);
BENCHMARK_CAPTURE(SelectGasMethod, Gost30319_3_37Calls, kMediumGost30319_3);

}  // namespace
}  // namespace veltor
