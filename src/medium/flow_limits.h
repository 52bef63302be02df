// The medium at the point where control values become flows.
#pragma once

#include <array>

#include "core/device_block.h"

namespace veltor {

// The medium at the point where the control values are turned into flows.
struct FlowPoint {
    float p_kpa = 0.0f;
    float t_k = 0.0f;
    double k_ratio = 0.0;     // K = Z/Zst
    float rho = 0.0f;         // working density, kg/m3
    float mu = 0.0f;          // Pa s
    float sound_speed = 0.0f; // m/s
    bool gas = true;
};

// Ordinate of a curve at x: mode 1 logarithmic in x, mode 2 power law, otherwise linear. Only the
// leading run of at most n points with strictly increasing abscissas is used; below the first
// point the first ordinate and beyond the last usable point its ordinate is returned.
float InterpolateCurve(int mode, int n, const float* xs, const float* ys, float x);

// Turns each of the 32 control values of the block into the flow it allows at working conditions
// (kontr_q_ru) and at standard conditions (kontr_q_su), m3/h, with the velocity-profile correction
// of the insertion executions. A slot whose kind needs a diameter, density, viscosity, sound speed
// or beam cosine that is zero gets the flow 0.
void ConvertControlValues(const DeviceBlock& e_uzv, const FlowPoint& point,
                          std::array<float, kControlSlots>& kontr_q_ru,
                          std::array<float, kControlSlots>& kontr_q_su);

}  // namespace veltor
