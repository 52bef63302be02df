// The state of a gas by composition at one point: from the composition at every call, and with the gas
// set up once (its virial and viscosity sums over the pairs and triples present), as the property
// service keeps it; the state call then solves the dense system of the mixture viscosity.
#include <benchmark/benchmark.h>

#include <array>

#include "medium/gsssd_mr.h"
#include "reference_gases.h"

namespace {

// A natural gas with ten components.
using veltor::test::GasA;

// Every entry the method reads, so that all pairs and triples are summed.
std::array<float, 24> Full(int entries) {
    std::array<float, 24> c{};
    for (int k = 0; k < entries; ++k) c[k] = 100.0f / static_cast<float>(entries);
    return c;
}

void BM_Mr135StateGasA(benchmark::State& state) {
    const std::array<float, 24> gas = GasA();
    for (auto _ : state) benchmark::DoNotOptimize(veltor::Mr135State(gas, 5000.0f, 283.15f, 2));
}
BENCHMARK(BM_Mr135StateGasA);

void BM_Mr118StateGasA(benchmark::State& state) {
    const std::array<float, 24> gas = GasA();
    for (auto _ : state) benchmark::DoNotOptimize(veltor::Mr118State(gas, 5000.0f, 283.15f, 2));
}
BENCHMARK(BM_Mr118StateGasA);

// The state call of the property service for gas A at 5 MPa and 283.15 K, the gas set up once.
void StateCached(benchmark::State& state, const veltor::GasMethod& method) {
    veltor::MediumInputs inputs;
    inputs.composition_basis = 2;
    inputs.gas_composition = GasA();
    veltor::MediumRecord record;
    const veltor::GasSetup setup = method.Setup(inputs, record);
    for (auto _ : state) benchmark::DoNotOptimize(method.StateWith(inputs, setup, 5000.0f, 283.15f));
}

void BM_Mr135StateCached(benchmark::State& state) { StateCached(state, veltor::Mr135Method()); }
BENCHMARK(BM_Mr135StateCached);

void BM_Mr118StateCached(benchmark::State& state) { StateCached(state, veltor::Mr118Method()); }
BENCHMARK(BM_Mr118StateCached);

void BM_Mr135StateAllComponents(benchmark::State& state) {
    const std::array<float, 24> gas = Full(16);
    for (auto _ : state) benchmark::DoNotOptimize(veltor::Mr135State(gas, 500.0f, 400.0f, 0));
}
BENCHMARK(BM_Mr135StateAllComponents);

void BM_Mr118StateAllComponents(benchmark::State& state) {
    const std::array<float, 24> gas = Full(18);
    for (auto _ : state) benchmark::DoNotOptimize(veltor::Mr118State(gas, 500.0f, 400.0f, 0));
}
BENCHMARK(BM_Mr118StateAllComponents);

}  // namespace
