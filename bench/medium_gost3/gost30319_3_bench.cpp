// Natural gas by composition: the state at one point with the gas set up at every call, as a caller
// without a set-up does, and with the gas set up once, as the property service keeps it; and the
// tabulation of one calculation.
#include <benchmark/benchmark.h>

#include <array>

#include "medium/gost30319_3.h"
#include "reference_gases.h"

namespace {

using veltor::test::GasA;

void BM_Gost30319_3State(benchmark::State& state) {
    const std::array<float, 24> gas = GasA();
    int passes = 0;
    for (auto _ : state) {
        const veltor::Gost30319_3Result r = veltor::Gost30319_3Evaluate(gas, 5000.0f, 283.15f, 2);
        passes = r.newton_passes;
        benchmark::DoNotOptimize(r);
    }
    state.counters["newton_passes"] = passes;
}
BENCHMARK(BM_Gost30319_3State);

void BM_Gost30319_3StateCached(benchmark::State& state) {
    const veltor::Gost30319_3Gas gas = veltor::Gost30319_3Prepare(GasA(), 2);
    int passes = 0;
    for (auto _ : state) {
        const veltor::Gost30319_3Result r = veltor::Gost30319_3Evaluate(gas, 5000.0f, 283.15f);
        passes = r.newton_passes;
        benchmark::DoNotOptimize(r);
    }
    state.counters["newton_passes"] = passes;
}
BENCHMARK(BM_Gost30319_3StateCached);

// Set-up of the gas and the 36 nodes of a grid around 5 MPa and 283 K, column by column of temperature
// as the property service asks for them.
void BM_Gost30319_3Tabulation(benchmark::State& state) {
    const veltor::GasMethod& method = veltor::Gost30319_3Method();
    veltor::MediumInputs inputs;
    inputs.medium_code = veltor::kMediumGost30319_3;
    inputs.composition_basis = 2;
    inputs.gas_composition = GasA();
    for (int k = 0; k < veltor::kMediumGrid; ++k) {
        inputs.grid_t[k] = 268.15f + 6.0f * static_cast<float>(k);
        inputs.grid_p[k] = 3500.0f + 600.0f * static_cast<float>(k);
    }
    int total_passes = 0;
    for (int i = 0; i < veltor::kMediumGrid; ++i) {
        for (int j = 0; j < veltor::kMediumGrid; ++j) {
            total_passes += veltor::Gost30319_3Evaluate(inputs.gas_composition, inputs.grid_p[j], inputs.grid_t[i], 2)
                                .newton_passes;
        }
    }
    for (auto _ : state) {
        veltor::MediumRecord record;
        const veltor::GasSetup setup = method.Setup(inputs, record);
        for (int i = 0; i < veltor::kMediumGrid; ++i) {
            const auto column = method.NodeColumn(inputs, setup, inputs.grid_p, inputs.grid_t[i]);
            for (int j = 0; j < veltor::kMediumGrid; ++j) {
                record.k_ratio[j][i] = column[j].k_ratio;
                record.mu[j][i] = column[j].mu;
            }
        }
        benchmark::DoNotOptimize(record);
    }
    state.counters["node_newton_passes"] = total_passes;
}
BENCHMARK(BM_Gost30319_3Tabulation);

}  // namespace
