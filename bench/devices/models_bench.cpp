// One model run is what the range check does three times and a pressure-temperature sweep ten times
// per device; device selection multiplies that by its candidates.
#include <benchmark/benchmark.h>

#include "devices/acoustic_models.h"
#include "devices/vortex_model.h"

namespace {

// Shared by all three benchmarks: only the device type and the medium differ, so timing
// differences come from the model and the medium method. The working pressure and temperature
// stored here are also passed to each model call.
veltor::DeviceInfo Record(std::uint8_t type, std::uint8_t medium) {
    veltor::DeviceInfo rec;
    rec.device_type = type;
    rec.modification = 0;
    rec.dn_index = 2;
    rec.medium_code = medium;
    rec.standard_conditions = 1;
    rec.sig_digits = 3;
    rec.range_variant = 270;
    rec.p_work = 500.0f;
    rec.t_work = 293.15f;
    rec.rho_st = 0.6833f;
    rec.composition[0] = 0.12f;
    rec.composition[1] = 1.01f;
    return rec;
}

void BM_ModelVortexAir(benchmark::State& state) {
    veltor::CalcContext ctx;
    veltor::ModelEnv env{ctx, {}, nullptr};
    const auto rec = Record(veltor::kVortex, veltor::kMediumAir);
    // The same record and point on each iteration, so this times one model run at a fixed state.
    for (auto _ : state) benchmark::DoNotOptimize(veltor::ModelVortex(env, rec, rec.t_work, rec.p_work));
}
BENCHMARK(BM_ModelVortexAir);

void BM_ModelVortexNaturalGasGerg91(benchmark::State& state) {
    veltor::CalcContext ctx;
    veltor::ModelEnv env{ctx, {}, nullptr};
    const auto rec = Record(veltor::kVortex, veltor::kMediumGerg91);
    for (auto _ : state) benchmark::DoNotOptimize(veltor::ModelVortex(env, rec, rec.t_work, rec.p_work));
}
BENCHMARK(BM_ModelVortexNaturalGasGerg91);

void BM_ModelSonarNaturalGasGerg91(benchmark::State& state) {
    veltor::CalcContext ctx;
    veltor::ModelEnv env{ctx, {}, nullptr};
    const auto rec = Record(veltor::kSonar, veltor::kMediumGerg91);
    // The same record as the vortex gas run except for the device type, so the two runs compare
    // the models on one medium.
    for (auto _ : state) benchmark::DoNotOptimize(veltor::ModelSonar(env, rec, rec.t_work, rec.p_work));
}
BENCHMARK(BM_ModelSonarNaturalGasGerg91);

}  // namespace
