#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "medium/medium_service.h"
#include "medium/pure_substances.h"
#include "reference_data.h"

namespace veltor {
namespace {

using test::ReadTable;
using test::ReferenceNode;
using test::ReferenceNodes;
using test::Number;

// Liquid water at 0.1 MPa by IAPWS 2008 (rounded), µPa·s, at the temperature columns of its table
// (273 K taken as 273.15 K); pressure changes it by less than 0.1 % up to 1.7 MPa.
const std::map<float, double> kWaterViscosity = {
    {273.0f, 1791.8}, {293.0f, 1001.6}, {313.0f, 652.7}, {323.0f, 546.5}, {353.0f, 354.4}};

TEST(ReferenceMedia, EveryNodeInTheTablesOwnPhaseAgreesWithTheReference) {
    const auto nodes = ReferenceNodes();
    ASSERT_EQ(nodes.size(), 468u);
    int compared = 0;
    for (const ReferenceNode& n : nodes) {
        const bool own_phase = n.code == kMediumWater ? !n.vapour : n.vapour;
        if (!own_phase) continue;
        SCOPED_TRACE("code " + std::to_string(n.code) + " at " + std::to_string(n.p_kpa) + " kPa, " +
                     std::to_string(n.t_k) + " K");
        const MediumRecord& record = PureSubstance(n.code);
        const TableSample v = InterpolateMediumTables(record, n.p_kpa, n.t_k);
        // Acetylene's reference is a virial estimate good to about 1 %.
        const double k_tolerance = n.code == kMediumAcetylene ? 0.012 : 0.005;
        ASSERT_TRUE(n.k_ratio);
        EXPECT_NEAR(v.k_ratio / *n.k_ratio, 1.0, k_tolerance) << "K " << v.k_ratio << ", reference " << *n.k_ratio;
        std::optional<double> mu = n.mu_upa_s;
        if (n.code == kMediumWater && kWaterViscosity.contains(n.t_k)) mu = kWaterViscosity.at(n.t_k);
        if (mu) {
            EXPECT_NEAR(v.mu * 1e6 / *mu, 1.0, 0.03) << "mu " << v.mu * 1e6 << ", reference " << *mu;
        }
        ++compared;
    }
    EXPECT_EQ(compared, 468 - 42 - 1);  // 42 nodes of the gases and steam are liquid, one of water is vapour
}

TEST(ReferenceMedia, StandardDensitiesAreTheRealOnes) {
    for (const auto& row : ReadTable("reference_standard_density.csv")) {
        const auto code = static_cast<MediumCode>(*Number(row, "code"));
        SCOPED_TRACE("code " + std::to_string(code));
        // Steam's K is Z itself, so its standard density is the ideal-gas one.
        const auto reference = Number(row, "rho_st_real_kg_m3").value_or(*Number(row, "rho_st_ideal_kg_m3"));
        EXPECT_NEAR(PureSubstance(code).rho_st / reference, 1.0, 0.001);
    }
}

// The working densities the flow conversion takes, against the reference formulations: argon by
// GERG-2008 (45.61 kg/m3 at 2 MPa, 220 K), carbon dioxide by GERG-2008 (19.35 kg/m3 at 1 MPa,
// 290 K: the ideal-gas standard density would give 0.5 % less), water by IAPWS-IF97 (998.21 kg/m3
// at 20 °C and 0.101325 MPa, compressed by 0.459 1/GPa to 998.39 kg/m3 at 0.5 MPa).
TEST(ReferenceMedia, WorkingDensitiesMatchTheFormulations) {
    struct Case {
        MediumCode code;
        float p_kpa, t_k;
        double rho;
    };
    for (const Case& c : {Case{kMediumArgon, 2000.0f, 220.0f, 45.61}, Case{kMediumWater, 500.0f, 293.15f, 998.39},
                          Case{kMediumCarbonDioxide, 1000.0f, 290.0f, 19.35}}) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        CalcContext ctx;
        ctx.inputs.medium_code = c.code;
        ASSERT_TRUE(SelectMedium(ctx));
        FlowPoint working;
        ASSERT_GT(EvaluateMediumAt(ctx, c.p_kpa, c.t_k, static_cast<std::uint8_t>(c.code), &working).k_ratio, 0.0);
        EXPECT_NEAR(working.rho / c.rho, 1.0, 0.002);
    }
}

}  // namespace
}  // namespace veltor
