// What a device model run takes besides its record: the working blocks, options and observer.
#pragma once

#include <cstdint>

#include "core/device_info.h"
#include "medium/calc_context.h"
#include "medium/medium_types.h"

namespace veltor {

// What the device models take of the calculation besides the record they are given.
struct ModelOptions {
    bool shows_working_compressibility = false;   // the calculation shows K at its working point
    float record_p_work = 0.0f;           // p_work of the calculation's record, kPa
    std::uint8_t record_medium_code = 0;  // medium_code of the calculation's record (the wet-steam test)
    bool mass_flow = false;               // the flows are mass flows of steam, kg/h
    int beams = 0;                        // the beam count, 1, 2 or 4; 0 where none is given
};

// What the models show while they run, to whoever shows a calculation.
class ModelObserver {
public:
    virtual ~ModelObserver() = default;
    // The compressibility at the working point, shown with 7 decimals in the second value box.
    virtual void ShowWorkingCompressibility(double value) = 0;
    // The medium at the working point (transit-time models only).
    virtual void ShowMediumSummary(const MediumState& state) = 0;
};

// One model run: the calculation state it overwrites, the options it reads and the observer of its
// display side effects (none when null).
struct ModelEnv {
    CalcContext& ctx;
    ModelOptions options;
    ModelObserver* observer = nullptr;
};

// The calculation types whose model runs leave the second value box alone (range tables).
// Copies the record's gas data into the medium inputs of the context by medium code.
// `all_codes` (transit-time set-ups) clears the composition before each copy and knows codes 6 and
// 7; the vortex set-up clears it only for code 4 and keeps the defaults for the codes it does not know.
void CopyGasData(const DeviceInfo& rec, MediumInputs& inputs, bool all_codes);

// The grid of the gas methods around the point: T - 2 ... T + 3 K and p - 2 ... p + 3 kPa.
void SetMediumGrid(MediumInputs& inputs, float t_k, float p_kpa);

}  // namespace veltor
