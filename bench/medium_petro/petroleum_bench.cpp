// Petroleum gas is tabulated once per model run: the set-up of the gas (its mixture parameters and
// the state at standard conditions) and the 36 nodes of the 6 x 6 grid, column by column of
// temperature as the property service asks for them.
#include <benchmark/benchmark.h>

#include <array>

#include "medium/gas_method.h"
#include "medium/medium_types.h"

namespace {

// An associated gas with every group present (molar %).
std::array<float, 24> AssociatedGas() {
    std::array<float, 24> c{};
    c[0] = 1.5f;    // N2
    c[1] = 0.8f;    // CO2
    c[2] = 0.2f;    // H2S
    c[3] = 80.0f;   // methane
    c[4] = 8.0f;    // ethane
    c[5] = 5.0f;    // propane
    c[6] = 1.6f;    // n-butane
    c[7] = 1.2f;    // i-butane
    c[8] = 0.6f;    // n-pentane
    c[9] = 0.5f;    // i-pentane
    c[10] = 0.4f;   // hexane
    c[11] = 0.2f;   // heptane
    return c;
}

void Tabulate(benchmark::State& state, veltor::MediumCode code) {
    const veltor::GasMethod& method = *veltor::GasMethodFor(code);
    veltor::MediumInputs inputs;
    inputs.medium_code = code;
    inputs.composition_basis = 2;
    inputs.gas_composition = AssociatedGas();
    for (int k = 0; k < veltor::kMediumGrid; ++k) {
        inputs.grid_t[k] = 281.15f + static_cast<float>(k);
        inputs.grid_p[k] = 1998.0f + static_cast<float>(k);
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
}

void BM_PetroleumVnicTabulation(benchmark::State& state) { Tabulate(state, veltor::kMediumPetroleumVnic); }
BENCHMARK(BM_PetroleumVnicTabulation)->Unit(benchmark::kMicrosecond);

void BM_PetroleumGsssdTabulation(benchmark::State& state) { Tabulate(state, veltor::kMediumPetroleumGsssd); }
BENCHMARK(BM_PetroleumGsssdTabulation)->Unit(benchmark::kMicrosecond);

}  // namespace
