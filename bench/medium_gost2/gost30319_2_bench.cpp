// A calculation tabulates NX19 mod. or GERG-91 mod. on 36 nodes and evaluates GERG-91 mod. again at
// every point a device model looks at; device selection repeats that for every candidate.
#include <benchmark/benchmark.h>

#include "medium/gost30319_2.h"

namespace {

void BM_Gerg91State(benchmark::State& state) {
    float p_mpa = 0.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(veltor::Gerg91State(p_mpa, 283.15f, 0.68f, 0.5f, 1.0f));
        p_mpa = p_mpa < 7.5f ? p_mpa + 0.01f : 0.5f;
    }
}
BENCHMARK(BM_Gerg91State);

void BM_Nx19Z(benchmark::State& state) {
    float p_mpa = 0.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(veltor::Nx19Z(p_mpa, 283.15f, 0.68f, 0.5f, 1.0f));
        p_mpa = p_mpa < 7.5f ? p_mpa + 0.01f : 0.5f;
    }
}
BENCHMARK(BM_Nx19Z);

}  // namespace
