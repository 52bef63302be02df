#pragma once

#include "medium/gas_method.h"

namespace veltor::test {

// A gas whose K = Z/Zst rises by 0.1 per kelvin: K = (T - 300 K) / 10, viscosity 1.8e-5 Pa s.
// Tabulated around a working point above 300 K it is a usable gas there, but its tables extrapolated
// down to 293.15 K give K < 0 (at 320 K: 2 - 0.1 * 26.85 = -0.685), and at 20 °C itself no node has
// a K at all.
class SteepGas final : public GasMethod {
public:
    GasSetup Setup(MediumInputs&, MediumRecord& record) const override {
        record.name = "steep";
        record.rho_st = 1.2f;
        record.r_gas = static_cast<float>(101325.0 / (293.15 * 1.2));
        record.k_adiabatic = 1.3f;
        return GasSetup{1.0};
    }
    GasNode Node(const MediumInputs&, const GasSetup&, float, float t_k) const override {
        return {static_cast<float>((t_k - 300.0) / 10.0), 1.8e-5f};
    }
};

}  // namespace veltor::test
