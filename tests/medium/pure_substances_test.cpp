/*
 * Checks the pure-substance records that SelectMedium loads against a separate copy of their
 * tables kept in this file. For each record it compares the name, standard density, gas constant,
 * adiabatic exponent, both grid axes, and three K and viscosity nodes read back through
 * InterpolateMediumTables. Other tests check that every record has strictly rising axes and table
 * values within broad bounds. The last test checks that PureSubstanceName and Capitalised return
 * the listed names.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

#include "medium/medium_service.h"
#include "medium/pure_substances.h"

namespace veltor {
namespace {

// One expected table point: pressure in kPa, temperature in K, and the compressibility ratio and
// viscosity (in Pa s) that interpolation must return there.
struct Node {
    float p_kpa, t_k, k_ratio, mu;
};

// Expected contents of one record, keyed by medium code. The water entry expects exactly 0 for
// both r_gas and k_adiabatic.
struct SubstanceCase {
    MediumCode code;
    const char* name;
    float rho_st, r_gas, k_adiabatic;
    std::array<float, 6> p_grid, t_grid;
    std::array<Node, 3> nodes;  // two opposite corners and one inner node
};

// The tables as mended, copied independently of the data file: every axis and three nodes each.
const SubstanceCase kSubstances[] = {
    {8, "воздух", 1.204f, 287.1f, 1.4f, {100, 200, 400, 600, 800, 1200}, {233, 263, 293, 323, 353, 373},
     {{{100, 233, 0.9986f, 1.516e-05f}, {1200, 373, 1.002f, 2.201e-05f}, {800, 293, 0.9971f, 1.833e-05f}}}},
    {9, "азот", 1.16455f, 295.51f, 1.401f, {100, 500, 800, 1000, 1300, 1700}, {230, 250, 270, 290, 310, 330},
     {{{100, 230, 0.99871f, 1.4463e-05f}, {1700, 330, 1.00064f, 1.9444e-05f}, {800, 230, 0.990129f, 1.4586e-05f}}}},
    {10, "углекислый газ", 1.83936f, 188.53f, 1.31f, {100, 250, 500, 1000, 1500, 2000}, {230, 250, 270, 290, 310, 330},
     {{{100, 230, 0.9935f, 1.157e-05f}, {2000, 330, 0.9303f, 1.674e-05f}, {1500, 270, 0.8894f, 1.369e-05f}}}},
    {11, "аргон", 1.66068f, 208.13f, 1.67f, {100, 300, 500, 1000, 1500, 2000}, {220, 240, 260, 280, 300, 350},
     {{{100, 220, 0.99858f, 1.742e-05f}, {2000, 350, 0.99641f, 2.61e-05f}, {300, 240, 0.996f, 1.885e-05f}}}},
    {12, "водяной пар", 0.74891f, 461.51f, 1.33f, {100, 200, 500, 800, 1200, 1700},
     {413.15f, 433.15f, 453.15f, 473.15f, 493.15f, 523.15f},
     {{{100, 413.15f, 0.99069f, 1.374e-05f}, {1700, 523.15f, 0.93586f, 1.823e-05f}, {800, 453.15f, 0.94531f, 1.538e-05f}}}},
    {13, "этан", 1.2601f, 276.5f, 1.31f, {100, 200, 500, 800, 1200, 1700},
     {223.15f, 253.15f, 273.15f, 293.15f, 313.15f, 343.15f},
     {{{100, 223.15f, 0.9861f, 7.138e-06f}, {1700, 343.15f, 0.9218f, 1.064e-05f}, {1200, 253.15f, 0.83294f, 8.054e-06f}}}},
    {14, "аммиак", 0.716f, 488.2f, 1.31f, {100, 200, 500, 800, 1200, 1700},
     {223.15f, 253.15f, 273.15f, 293.15f, 313.15f, 343.15f},
     {{{100, 223.15f, 0.9094f, 7.649e-06f}, {1700, 343.15f, 0.8978f, 1.157e-05f}, {500, 273.15f, 0.9405f, 9.35e-06f}}}},
    {15, "ацетилен", 1.09f, 319.31f, 1.31f, {100, 200, 500, 800, 1200, 1700},
     {223.15f, 253.15f, 273.15f, 293.15f, 313.15f, 343.15f},
     {{{100, 223.15f, 0.989f, 7.841e-06f}, {1700, 343.15f, 0.9269f, 1.168e-05f}, {1700, 253.15f, 0.7961f, 8.801e-06f}}}},
    {16, "этилен", 1.1733f, 296.36f, 1.31f, {100, 200, 500, 800, 1200, 1700},
     {223.15f, 253.15f, 273.15f, 293.15f, 313.15f, 343.15f},
     {{{100, 223.15f, 0.9895f, 7.887e-06f}, {1700, 343.15f, 0.9452f, 1.174e-05f}, {800, 293.15f, 0.9523f, 1.018e-05f}}}},
    {17, "кислород", 1.33116f, 259.83f, 1.4f, {100, 200, 500, 800, 1200, 1700},
     {223.15f, 253.15f, 273.15f, 293.15f, 313.15f, 343.15f},
     {{{100, 223.15f, 0.9987f, 1.608e-05f}, {1700, 343.15f, 0.9966f, 2.294e-05f}, {800, 273.15f, 0.9924f, 1.914e-05f}}}},
    {18, "водород", 0.08375f, 4124.36f, 1.4f, {100, 200, 500, 800, 1200, 1700},
     {223.15f, 253.15f, 273.15f, 293.15f, 313.15f, 343.15f},
     {{{100, 223.15f, 1.00006f, 7.299e-06f}, {1700, 343.15f, 1.00842f, 9.786e-06f}, {500, 293.15f, 1.00233f, 8.798e-06f}}}},
    {19, "гелий", 0.16631f, 2077.22f, 1.67f, {100, 200, 500, 800, 1200, 1700},
     {223.15f, 253.15f, 273.15f, 293.15f, 313.15f, 343.15f},
     {{{100, 223.15f, 1.00016f, 1.616e-05f}, {1700, 343.15f, 1.00647f, 2.186e-05f}, {800, 313.15f, 1.00315f, 2.048e-05f}}}},
    {20, "вода", 998.2f, 0.0f, 0.0f, {100, 200, 500, 800, 1200, 1700}, {273, 293, 313, 323, 353, 373},
     {{{100, 273, 0.998373f, 0.0017918f}, {1700, 373, 1.040655f, 0.000281f}, {800, 323, 1.009902f, 0.0005465f}}}},
};

TEST(PureSubstances, EveryRecordReproducesItsTableAtTheNodes) {
    // The counts must match, so a record added to PureSubstances() without a case here makes this
    // test fail before any comparison.
    ASSERT_EQ(PureSubstances().size(), std::size(kSubstances));
    for (const SubstanceCase& s : kSubstances) {
        SCOPED_TRACE("code " + std::to_string(s.code));
        // A fresh context for each substance keeps one selection from carrying over into the next.
        // SelectMedium reads inputs.medium_code and fills CurrentMedium.
        CalcContext ctx;
        ctx.inputs.medium_code = s.code;
        ASSERT_TRUE(SelectMedium(ctx));
        const MediumRecord& r = ctx.CurrentMedium;
        EXPECT_EQ(r.name, s.name);
        // Exact float equality holds because the expected values are written as the same float
        // literals as the record.
        EXPECT_EQ(r.rho_st, s.rho_st);
        EXPECT_EQ(r.r_gas, s.r_gas);
        EXPECT_EQ(r.k_adiabatic, s.k_adiabatic);
        EXPECT_EQ(r.p_grid, s.p_grid);
        EXPECT_EQ(r.t_grid, s.t_grid);
        for (const Node& n : s.nodes) {
            // Every node sits on a grid point of both axes, so the stored value must come back
            // exactly, with no room for interpolation error.
            const TableSample v = InterpolateMediumTables(r, n.p_kpa, n.t_k);
            EXPECT_EQ(v.k_ratio, n.k_ratio) << "K at " << n.p_kpa << " kPa, " << n.t_k << " K";
            EXPECT_EQ(v.mu, n.mu) << "mu at " << n.p_kpa << " kPa, " << n.t_k << " K";
        }
    }
}

// These are loose sanity limits for all records, not the values of one substance.
TEST(PureSubstances, TablesAreMonotonicGridsWithPositiveValues) {
    for (const MediumRecord& r : PureSubstances()) {
        SCOPED_TRACE(r.name);
        // Each entry is compared with the one before it, so equal neighbouring grid points also
        // fail.
        for (std::size_t i = 1; i < 6; ++i) {
            EXPECT_LT(r.p_grid[i - 1], r.p_grid[i]);
            EXPECT_LT(r.t_grid[i - 1], r.t_grid[i]);
        }
        // The bounds are set to hold the extremes of the data. The lowest K is acetylene's 0.7961
        // and the highest is water's 1.040655, both inside 0.7 to 1.05. Viscosity runs from
        // ethane's 7.138e-06 to water's 0.0017918 Pa s, inside 1e-6 to 2e-3.
        for (std::size_t j = 0; j < 6; ++j) {
            for (std::size_t i = 0; i < 6; ++i) {
                EXPECT_GT(r.k_ratio[j][i], 0.7f);
                EXPECT_LT(r.k_ratio[j][i], 1.05f);
                EXPECT_GT(r.mu[j][i], 1e-6f);
                EXPECT_LT(r.mu[j][i], 2e-3f);
            }
        }
    }
}

// The lists of ВЕЛТОР-ВХ7 and the reports name a substance with a capital; Cyrillic capitals lie in
// another block of UTF-8 for р..я than for а..п.
TEST(PureSubstances, NamesAndTheirCapitals) {
    // Codes that are not pure substances give an empty name. This covers kMediumMr118 and 21,
    // which is one past water's code 20.
    EXPECT_EQ(PureSubstanceName(kMediumSteam), "водяной пар");
    EXPECT_EQ(PureSubstanceName(kMediumWater), "вода");
    EXPECT_EQ(PureSubstanceName(kMediumMr118), "");
    EXPECT_EQ(PureSubstanceName(21), "");
    // A name that already starts with a capital, and the empty string, must come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"воздух", "Воздух"}, {"азот", "Азот"}, {"этан", "Этан"}, {"углекислый газ", "Углекислый газ"},
        {"водяной пар", "Водяной пар"}, {"Воздух", "Воздух"}, {"", ""},
    };
    for (const auto& [name, capital] : cases) EXPECT_EQ(Capitalised(name), capital) << name;
}

}  // namespace
}  // namespace veltor
