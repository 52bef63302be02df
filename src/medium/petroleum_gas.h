// Associated petroleum gas by composition after ВНИЦ СМВ.
#pragma once

// Associated petroleum gas (also coke-oven and similar gases) described by its composition.
//
// The composition preparation shared by both petroleum-gas methods groups the entered percentages
// into twelve substances, closes the sum to 100 % on the largest group and converts volume or mass
// percentages into molar fractions. On top of it, the ВНИЦ СМВ method: an eight-component
// corresponding-states equation z = 1 + sum brs d^(r+1) tau^s with pseudo-critical mixing rules and
// a residual-viscosity correlation.
//
// Units: pressure MPa absolute, temperature K, molar density mol/dm3, viscosity µPa s.
// Component order of `gas_composition` (percent): 0 N2, 1 CO2, 2 H2S, 3 CH4, 4 C2H6, 5 C3H8,
// 6 n-C4H10, 7 i-C4H10, 8 n-C5H12, 9 i-C5H12, 10 n-C6H14, 11 n-C7H16, 12 n-C8H18 (ВНИЦ СМВ only),
// 13 water vapour (counted as methane), 14 oxygen (counted as nitrogen).

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "medium/gas_method.h"
#include "medium/medium_types.h"

namespace veltor {

// The twelve composition groups: 0 nitrogen, 1 carbon dioxide, 2 hydrogen sulphide, 3 methane,
// 4 ethane, 5 propane, 6 n-butane, 7 i-butane, 8 n-pentane, 9 i-pentane, 10 hexane, 11 heptane.
inline constexpr int kPetroleumGroups = 12;

struct PetroleumGroup {
    double m_g_mol;      // molar mass
    double rho_st_kg_m3; // density at 293.15 K and 101.325 kPa
};
inline constexpr std::array<PetroleumGroup, kPetroleumGroups> kPetroleumGroupData{{
    {28.0135, 1.1649},  // nitrogen (the 28.135 printed in the method's table is a slip: its own
                        // density 1.1649 kg/m3 and every reference give 28.0135)
    {44.01, 1.8393},    // carbon dioxide
    {34.082, 1.4311},   // hydrogen sulphide
    {16.043, 0.6682},   // methane
    {30.07, 1.2601},    // ethane
    {44.097, 1.8641},   // propane
    {58.123, 2.4956},   // n-butane
    {58.123, 2.488},    // i-butane
    {72.15, 3.174},     // n-pentane
    {72.15, 3.147},     // i-pentane
    {86.177, 3.898},    // hexane
    {100.204, 4.755},   // heptane
}};

// The grouping of the entries: ВНИЦ СМВ counts everything heavier than butane as n-butane.
enum class PetroleumGrouping : std::uint8_t { kVnic = 0, kGsssd = 1 };

struct PetroleumComposition {
    double sum_pct = 0.0;        // sum of the entries used, %
    std::array<double, kPetroleumGroups> x{};  // molar fractions by group, summing to 1
    double m_g_mol = 0.0;        // mixture molar mass
    double r_j_kg_k = 0.0;       // specific gas constant 8314.441 / M
    double rho_ideal_st = 0.0;   // ideal-gas density at 293.15 K and 101.325 kPa, kg/m3
    // False when nothing was entered: no composition to close the sum on, so no gas to compute.
    bool usable = false;
};

// Groups and normalises the percentages of `gas_composition` entered on the basis `basis`
// (0 volume, 1 mass, 2 molar; any other value is read as molar) and converts them to molar fractions.
PetroleumComposition PreparePetroleumComposition(const std::array<float, 24>& gas_composition,
                                                 PetroleumGrouping grouping, std::uint16_t basis);

// ВНИЦ СМВ components: 0 methane, 1 ethane, 2 propane, 3 n-butane, 4 i-butane, 5 nitrogen,
// 6 carbon dioxide, 7 hydrogen sulphide.
inline constexpr int kVnicComponents = 8;
inline constexpr int kVnicRows = 10;     // powers of the reduced density, d^1 .. d^10
inline constexpr int kVnicColumns = 8;   // powers of the inverse reduced temperature, tau^0 .. tau^7

// Mixture parameters of ВНИЦ СМВ.
struct VnicMixture {
    std::array<double, kVnicComponents> x{};  // molar fractions of the components
    double m_g_mol = 0.0;      // mixture molar mass
    double rho_pc = 0.0;       // pseudo-critical molar density, mol/dm3
    double t_pc = 0.0;         // pseudo-critical temperature, K
    double w = 0.0;            // acentric factor
    std::array<std::array<double, kVnicColumns>, kVnicRows> b{};  // brs = b0rs + w b1rs
};

VnicMixture VnicSetup(const PetroleumComposition& composition);

struct VnicSolution {
    double z = 0.0;   // 0 when the density iteration failed or did not converge
    double d = 0.0;   // reduced density rho / rho_pc of the solution, for the viscosity
};

// Compressibility factor at (p MPa, T K) by the secant iteration in ln p - ln rho.
VnicSolution VnicZ(const VnicMixture& mixture, double p_mpa, double t_k);

// Dynamic viscosity at T and the reduced density d of a VnicZ solution, µPa s.
double VnicViscosity(const VnicMixture& mixture, double t_k, double d);

// The method of medium code 3 for the property service (tabulated only).
const GasMethod& PetroleumVnicMethod();

// A petroleum-gas method as the property service sees it: the composition prepared with the
// method's grouping, z at standard conditions at set-up, K = z / z_st and the viscosity at the nodes
// (0 where K is not above 1e-9); a gas that cannot be computed gives K 0, which the service repairs
// or reports. `Method` supplies kGrouping, kName, Prepare, GasConstant, Solve (z 0 when there is no
// state), Failed (the iteration raised the method's calculation error kCalculationError, which ends
// the calculation instead of leaving a node to repair) and Viscosity.
template <class Method>
class TabulatedPetroleumMethod final : public GasMethod {
public:
    using Mixture = decltype(Method::Prepare(std::declval<const PetroleumComposition&>()));

    // The set-up the property service keeps: the prepared composition and the mixture parameters.
    struct Terms final : GasTerms {
        Mixture mixture;
    };

    GasSetup Setup(MediumInputs& inputs, MediumRecord& record) const override {
        const PetroleumComposition comp =
            PreparePetroleumComposition(inputs.gas_composition, Method::kGrouping, inputs.composition_basis);
        inputs.composition_sum = static_cast<float>(comp.sum_pct);
        record.name = Method::kName;
        record.k_adiabatic = 1.16f;
        GasSetup setup;
        if (!comp.usable) return setup;  // no gas: every node fails and the service reports it
        auto terms = std::make_shared<Terms>();
        terms->mixture = Method::Prepare(comp);
        const Mixture& mixture = terms->mixture;
        const auto standard = Method::Solve(mixture, 0.101325, 293.15);
        if (Method::Failed(standard)) {
            setup.calculation_error = Method::kCalculationError;
            return setup;
        }
        setup.z_st = standard.z;
        record.r_gas = static_cast<float>(Method::GasConstant(comp, mixture));
        if (setup.z_st > 0.0) record.rho_st = static_cast<float>(comp.rho_ideal_st / setup.z_st);
        setup.terms = std::move(terms);
        return setup;
    }

    GasNode Node(const MediumInputs& inputs, const GasSetup& setup, float p_kpa, float t_k) const override {
        return NodeColumnOf(inputs, setup, std::array<float, 1>{p_kpa}, t_k)[0];
    }

    std::array<GasNode, kMediumGrid> NodeColumn(const MediumInputs& inputs, const GasSetup& setup,
                                                const std::array<float, kMediumGrid>& p_kpa, float t_k) const override {
        return NodeColumnOf(inputs, setup, p_kpa, t_k);
    }

private:
    // The nodes at the pressures `p_kpa` and T, sharing what depends on T alone.
    template <std::size_t N>
    static std::array<GasNode, N> NodeColumnOf(const MediumInputs& inputs, const GasSetup& setup,
                                               const std::array<float, N>& p_kpa, float t_k) {
        std::array<GasNode, N> column{};
        if (!(setup.z_st > 0.0)) return column;
        if (const auto* terms = dynamic_cast<const Terms*>(setup.terms.get())) {
            Fill(terms->mixture, setup, p_kpa, t_k, column);
            return column;
        }
        // A set-up made elsewhere: the mixture from the composition.
        const PetroleumComposition comp =
            PreparePetroleumComposition(inputs.gas_composition, Method::kGrouping, inputs.composition_basis);
        if (comp.usable) Fill(Method::Prepare(comp), setup, p_kpa, t_k, column);
        return column;
    }

    template <std::size_t N>
    static void Fill(const Mixture& mixture, const GasSetup& setup, const std::array<float, N>& p_kpa, float t_k,
                     std::array<GasNode, N>& column) {
        const auto at = Method::At(mixture, t_k);
        for (std::size_t j = 0; j < N; ++j) {
            GasNode& node = column[j];
            const auto solution = Method::SolveAt(mixture, at, static_cast<double>(p_kpa[j]) / 1000.0);
            if (Method::Failed(solution)) {
                node.calculation_error = Method::kCalculationError;
                continue;
            }
            const double k = solution.z / setup.z_st;
            if (!std::isfinite(k)) continue;
            node.k_ratio = static_cast<float>(k);
            if (k > 1e-9) node.mu = static_cast<float>(Method::Viscosity(mixture, at, solution) * 1e-6);
        }
    }
};

}  // namespace veltor
