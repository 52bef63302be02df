#pragma once

#include <optional>
#include <string_view>

#include "medium/medium_types.h"

namespace veltor {

// What a gas method computes once per calculation at the first grid node and keeps for the others.
struct GasSetup {
    double z_st = 0.0;   // the method's compressibility factor at standard conditions
    // The message of the method's own calculation error when it stopped at set-up (empty: none);
    // nothing may be computed from this gas then.
    std::string_view calculation_error{};
};

// K = Z/Zst and the dynamic viscosity (Pa s) at one node of the 6 x 6 grid.
struct GasNode {
    float k_ratio = 0.0f;
    float mu = 0.0f;
    // The message of the method's own calculation error when it stopped at this node (empty: none).
    // Unlike a node it merely cannot compute (K = 0), such a node is not repaired: the calculation ends.
    std::string_view calculation_error{};
};

// A calculation method for a gas (medium codes 1 to 7). The property service tabulates a method on a
// grid around the working point and asks some methods for their full state at the point itself.
// Methods keep no state of their own, so two calculations may use one method at once.
class GasMethod {
public:
    virtual ~GasMethod() = default;

    // Writes name, rho_st, r_gas and k_adiabatic of the record and, for the composition methods,
    // inputs.composition_sum; returns what the nodes need.
    virtual GasSetup Setup(MediumInputs& inputs, MediumRecord& record) const = 0;

    // K and viscosity at (p kPa, T K). A node the method cannot compute has K = 0 (or below 1e-19);
    // a method whose iteration raises an error there says so with calculation_error.
    virtual GasNode Node(const MediumInputs& inputs, const GasSetup& setup, float p_kpa, float t_k) const = 0;

    // The method's own full state at (p kPa, T K), for the methods that have one.
    virtual std::optional<MediumState> StateAt(const MediumInputs& /*inputs*/, float /*p_kpa*/, float /*t_k*/) const {
        return std::nullopt;
    }
};

// The method of a gas code, or nullptr when the code names no gas method or the method is not
// available in this build.
const GasMethod* GasMethodFor(MediumCode code);

}  // namespace veltor
