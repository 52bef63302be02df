// The composition methods are evaluated 37 times per calculation (set-up and the 6 x 6 grid) and twice
// per evaluated point; each call sums over all pairs and triples of the components present and solves
// the dense system of the mixture viscosity.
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
