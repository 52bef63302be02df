// A gas method by composition: its set-up of a gas and its state at a point.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "medium/medium_types.h"

namespace veltor {

// What a composition method derives from the composition alone (molar fractions, mixture parameters,
// composition-dependent coefficients, the state at standard conditions); each method extends it.
class GasTerms {
public:
    virtual ~GasTerms() = default;
};

// What a gas method computes once per gas and keeps for every node and state of it. It depends on
// the gas alone (the method, the code, the basis, the density at standard conditions and the
// composition), never on the grid, so the property service keeps it while these stay the same.
struct GasSetup {
    double z_st = 0.0;   // the method's compressibility factor at standard conditions
    // The message of the method's own calculation error when it stopped at set-up (empty: none);
    // nothing may be computed from this gas then.
    std::string_view calculation_error{};
    // The method's composition terms, shared read-only by the nodes and states of this gas (none for
    // the methods that have no composition set-up).
    std::shared_ptr<const GasTerms> terms{};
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

    // The nodes of one temperature column of the grid, at the pressures `p_kpa` in their order:
    // exactly the nodes Node gives, which a method may compute sharing what depends on T alone.
    virtual std::array<GasNode, kMediumGrid> NodeColumn(const MediumInputs& inputs, const GasSetup& setup,
                                                        const std::array<float, kMediumGrid>& p_kpa, float t_k) const {
        std::array<GasNode, kMediumGrid> column;
        for (std::size_t j = 0; j < column.size(); ++j) column[j] = Node(inputs, setup, p_kpa[j], t_k);
        return column;
    }

    // The method's own full state at (p kPa, T K), for the methods that have one.
    virtual std::optional<MediumState> StateAt(const MediumInputs& /*inputs*/, float /*p_kpa*/, float /*t_k*/) const {
        return std::nullopt;
    }

    // The same state from the set-up of this gas, which a composition method does not rebuild.
    virtual std::optional<MediumState> StateWith(const MediumInputs& inputs, const GasSetup& /*setup*/, float p_kpa,
                                                 float t_k) const {
        return StateAt(inputs, p_kpa, t_k);
    }

    // The state at standard conditions (101.325 kPa, 293.15 K) from the set-up of this gas.
    virtual std::optional<MediumState> StandardStateWith(const MediumInputs& inputs, const GasSetup& setup) const {
        return StateWith(inputs, setup, kStandardPressureKpa, kStandardTemperatureK);
    }
};

// The method of a gas code, or nullptr when the code names no gas method or the method is not
// available in this build.
const GasMethod* GasMethodFor(MediumCode code);

}  // namespace veltor
