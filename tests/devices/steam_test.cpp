/*
 * Checks the steam helpers: SteamZ interpolates a compressibility table linearly in temperature
 * and pressure and keeps its edge values outside it. SaturationPressureMpa is compared with
 * reference values at 100, 150 and 250 °C. IsWetSteam sets a pressure against that saturation
 * pressure, and FindSteamRow gives rows 0 to 5 and nothing beyond them.
 */
#include <gtest/gtest.h>

#include "devices/steam.h"

namespace veltor {
namespace {

TEST(SteamZ, InterpolatesInTheTableAndHoldsItsEdgesOutside) {
    struct Case { double t_k, p_mpa, z; };
    const Case cases[] = {
        {433.15, 1.0, 0.9045},                                    // a node
        {373.15, 0.2, 0.9666},
        {388.15, 0.2, (0.9666 + 0.9786) / 2},                     // halfway in temperature
        {388.15, 0.15, ((0.9847 + 0.9666) / 2 + (0.9896 + 0.9786) / 2) / 2},
        {600.0, 20.0, 0.9014},                                    // beyond the hottest column and highest row
        {300.0, 0.01, 0.9847},                                    // below the coldest column and lowest row
        {573.15, 2.0, 0.9236},
    };
    // The 1e-12 tolerance means each result must equal the plain linear interpolation of the
    // listed nodes, with no smoothing on top.
    for (const auto& c : cases) EXPECT_NEAR(SteamZ(c.t_k, c.p_mpa), c.z, 1e-12) << c.t_k << " K, " << c.p_mpa << " MPa";
}

TEST(SaturationPressure, MatchesPublishedValues) {
    EXPECT_NEAR(SaturationPressureMpa(373.15), 0.101418, 2e-6);   // 100 °C
    EXPECT_NEAR(SaturationPressureMpa(423.15), 0.476159, 2e-5);   // 150 °C
    EXPECT_NEAR(SaturationPressureMpa(523.15), 3.97665, 5e-4);    // 250 °C
}

TEST(WetSteam, AtOrAboveTheSaturationPressure) {
    EXPECT_FALSE(IsWetSteam(423.15, 300.0));
    EXPECT_TRUE(IsWetSteam(423.15, 600.0));
    // This pressure is in kPa, a thousand times the MPa of SaturationPressureMpa: 101.419 kPa lies
    // just above the about 0.101418 MPa at 373.15 K, so it counts as wet, and 101.0 kPa below it
    // does not.
    EXPECT_TRUE(IsWetSteam(373.15, 101.418 + 0.001));
    EXPECT_FALSE(IsWetSteam(373.15, 101.0));
}

TEST(SteamRows, SizesOfTheVortexBody) {
    EXPECT_EQ(FindSteamRow(0)->q_naib, 250.0f);
    EXPECT_EQ(FindSteamRow(0)->v_min, 2.99f);
    EXPECT_EQ(FindSteamRow(5)->q_naib, 12000.0f);
    EXPECT_FALSE(FindSteamRow(6));
    EXPECT_FALSE(FindSteamRow(-1));
}

}  // namespace
}  // namespace veltor
