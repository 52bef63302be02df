// Number text sits on every printed flow and every rounding of a flow to its significant digits.
#include <benchmark/benchmark.h>

#include "core/decimals.h"
#include "core/number_text.h"

namespace {

void BM_RoundToSignificant(benchmark::State& state) {
    double q = 1234.56789;
    for (auto _ : state) {
        benchmark::DoNotOptimize(veltor::RoundToSignificant(q, 3));
        q += 0.001;
    }
}
BENCHMARK(BM_RoundToSignificant);

void BM_FormatFixedWithDecimalsFor(benchmark::State& state) {
    double v = 0.101325;
    for (auto _ : state) {
        benchmark::DoNotOptimize(veltor::FormatFixed(v, veltor::DecimalsFor(v, 6)));
        v += 1e-7;
    }
}
BENCHMARK(BM_FormatFixedWithDecimalsFor);

void BM_ParseNumber(benchmark::State& state) {
    veltor::SetDecimalSeparator(',');
    for (auto _ : state) benchmark::DoNotOptimize(veltor::ParseNumber("12345,678"));
}
BENCHMARK(BM_ParseNumber);

}  // namespace
