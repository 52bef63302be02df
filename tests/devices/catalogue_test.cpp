/*
 * Checks the static acoustic and vortex tables through AcousticRows, FindAcousticRow,
 * FindVortexRow and OwnDiameterRow. The checks cover row order, the range variants that replace
 * the DN50 limits, the four-beam DN100 row, the large vortex-sonar rows that repeat row 10, fixed
 * spot values, and where own diameters switch rows. FindAcousticRow returns an optional row; its
 * optional arguments are a range variant, for which the tests pass 270 when they want the standard
 * limits, and a four-beam flag.
 */
#include <gtest/gtest.h>

#include "devices/catalogue.h"

namespace veltor {
namespace {

TEST(Catalogue, EveryTableListsItsRowsInIndexOrder) {
    for (auto table : {AcousticTable::SonarFullBore, AcousticTable::SonarInsert, AcousticTable::SonarMonoImmersion,
                       AcousticTable::SonarImmersion, AcousticTable::SonarM, AcousticTable::VortexSonarFullBore,
                       AcousticTable::VortexSonarImmersion}) {
        const auto rows = AcousticRows(table);
        ASSERT_FALSE(rows.empty());
        // Consecutive rows must have dn_index rising by exactly one and a larger nominal size, and
        // d_m in metres must equal dn_mm.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].dn_index, rows[i - 1].dn_index + 1);
            EXPECT_GT(rows[i].dn_mm, rows[i - 1].dn_mm);
            EXPECT_FLOAT_EQ(rows[i].d_m * 1000.0f, static_cast<float>(rows[i].dn_mm));
        }
    }
}

TEST(Catalogue, RangeVariantsChangeOnlyTheDn50Limits) {
    const auto base = *FindAcousticRow(AcousticTable::SonarFullBore, 0, 270);
    EXPECT_FLOAT_EQ(base.m_max, 0.0884f);
    const auto v100 = *FindAcousticRow(AcousticTable::SonarFullBore, 0, 100);
    const auto g25 = *FindAcousticRow(AcousticTable::SonarFullBore, 0, 25);
    EXPECT_FLOAT_EQ(v100.m_max, 0.0325f);
    // Variant 100 replaces only m_max; variant 25 also replaces m_min and dt_us. Velocity,
    // Reynolds number, pipe and beam stay those of the base row for both.
    EXPECT_EQ(v100.m_min, base.m_min);
    EXPECT_EQ(v100.dt_us, base.dt_us);
    EXPECT_FLOAT_EQ(g25.m_min, 0.000048f);
    EXPECT_FLOAT_EQ(g25.m_max, 0.01279f);
    EXPECT_FLOAT_EQ(g25.dt_us, 0.0045f);
    for (const auto& v : {v100, g25}) {
        EXPECT_EQ(v.velocity, base.velocity);
        EXPECT_EQ(v.reynolds, base.reynolds);
        EXPECT_EQ(v.d_m, base.d_m);
        EXPECT_EQ(v.beam, base.beam);
    }
    // Other sizes ignore the variant.
    EXPECT_EQ(FindAcousticRow(AcousticTable::SonarFullBore, 1, 25)->m_max, FindAcousticRow(AcousticTable::SonarFullBore, 1)->m_max);

    EXPECT_FLOAT_EQ(FindAcousticRow(AcousticTable::SonarM, 0, 200)->m_max, 0.0644f);
    EXPECT_FLOAT_EQ(FindAcousticRow(AcousticTable::SonarM, 0, 100)->m_max, 0.0323f);
    EXPECT_FLOAT_EQ(FindAcousticRow(AcousticTable::VortexSonarFullBore, 0, 270)->m_max, 0.0884f);
    EXPECT_FLOAT_EQ(FindAcousticRow(AcousticTable::VortexSonarFullBore, 0, 100)->m_max, 0.0325f);
}

TEST(Catalogue, FourBeamsChangeOnlyTheDn100FullBoreRow) {
    const auto two = *FindAcousticRow(AcousticTable::SonarFullBore, 2);
    // With four beams the DN100 row gets its own minimum, velocity, Reynolds number, maximum and
    // dt; row 3 with four beams keeps its two-beam minimum.
    const auto four = *FindAcousticRow(AcousticTable::SonarFullBore, 2, 270, true);
    EXPECT_FLOAT_EQ(two.m_min, 0.000161f);
    EXPECT_FLOAT_EQ(four.m_min, 0.000773f);
    EXPECT_FLOAT_EQ(four.velocity, 0.5f);
    EXPECT_FLOAT_EQ(four.reynolds, 8000.0f);
    EXPECT_FLOAT_EQ(four.m_max, 0.1165f);
    EXPECT_FLOAT_EQ(four.dt_us, 0.02f);
    EXPECT_EQ(FindAcousticRow(AcousticTable::SonarFullBore, 3, 270, true)->m_min,
              FindAcousticRow(AcousticTable::SonarFullBore, 3)->m_min);
}

TEST(Catalogue, VortexSonarImmersionRows11To14DifferFromRow10OnlyInThePipe) {
    const auto row10 = *FindAcousticRow(AcousticTable::VortexSonarImmersion, 10);
    const float pipes[] = {1.2f, 1.4f, 1.6f, 1.8f};
    // Rows 11 to 14 have pipes of 1.2 to 1.8 m, and every flow limit and the beam are compared
    // field by field with row 10's.
    for (int i = 11; i <= 14; ++i) {
        auto row = *FindAcousticRow(AcousticTable::VortexSonarImmersion, i);
        EXPECT_EQ(row.d_m, pipes[i - 11]);
        row.d_m = row10.d_m;
        row.dn_index = row10.dn_index;
        row.dn_mm = row10.dn_mm;
        EXPECT_EQ(row.m_min, row10.m_min);
        EXPECT_EQ(row.velocity, row10.velocity);
        EXPECT_EQ(row.reynolds, row10.reynolds);
        EXPECT_EQ(row.m_max, row10.m_max);
        EXPECT_EQ(row.dt_us, row10.dt_us);
        EXPECT_EQ(row.beam, row10.beam);
    }
    EXPECT_FLOAT_EQ(FindAcousticRow(AcousticTable::VortexSonarImmersion, 15)->m_max, 0.089337f);
    // Row 15 is the last vortex-sonar immersion row; 16 gives no row.
    EXPECT_FALSE(FindAcousticRow(AcousticTable::VortexSonarImmersion, 16));
}

TEST(Catalogue, SpotChecksAgainstThePublishedRows) {
    const auto insert8 = *FindAcousticRow(AcousticTable::SonarInsert, 8);
    EXPECT_FLOAT_EQ(insert8.d_m, 0.6f);
    EXPECT_FLOAT_EQ(insert8.m_min, 0.0001432f);
    const auto mono4 = *FindAcousticRow(AcousticTable::SonarMonoImmersion, 4);
    EXPECT_FLOAT_EQ(mono4.m_max, 0.089483f);
    EXPECT_FLOAT_EQ(mono4.beam.L_usl, 0.105f);
    EXPECT_FLOAT_EQ(mono4.beam.cos_fi, 0.238f);
    const auto immersion4 = *FindAcousticRow(AcousticTable::SonarImmersion, 4);
    EXPECT_FLOAT_EQ(immersion4.m_max, 0.13635f);
    EXPECT_FALSE(FindAcousticRow(AcousticTable::SonarImmersion, 3));  // rows 0..3 come from the mono table
    const auto vs1 = *FindAcousticRow(AcousticTable::VortexSonarFullBore, 1);
    EXPECT_FLOAT_EQ(vs1.beam.L_usl, 0.144f);
    EXPECT_FLOAT_EQ(vs1.beam.cos_fi, 0.4244f);
    EXPECT_FLOAT_EQ(vs1.dt_us, 0.0183f);
    EXPECT_FLOAT_EQ(kInsertionProbe.d20, 0.036f);
    EXPECT_FLOAT_EQ(kInsertionProbe.b20, 0.0352f);

    const auto vortex5 = *FindVortexRow(5);
    EXPECT_FLOAT_EQ(vortex5.d20_m, 0.3f);
    EXPECT_FLOAT_EQ(vortex5.kontr_zn[5], 4.74f);
    EXPECT_FLOAT_EQ(vortex5.kontr_zn[6], 62500.0f);
    EXPECT_FLOAT_EQ(vortex5.kontr_zn[9], 47.156f);
    // Vortex row 5 has equal values in slots 9 and 10, and row 5 is the last vortex row.
    EXPECT_EQ(vortex5.kontr_zn[9], vortex5.kontr_zn[10]);
    EXPECT_FLOAT_EQ(FindVortexRow(0)->kontr_zn[7], 0.258f);
    EXPECT_FALSE(FindVortexRow(6));
}

TEST(Catalogue, OwnDiameterPicksTheRowOfItsSizeRange) {
    struct Case { AcousticTable table; double mm; std::optional<int> row; };
    // A row starts at its own size, inclusive: 49.9 mm gives no insert row, 50 and 79.9 give row
    // 0, and 80 gives row 1. A diameter past the last row stays on that row (650 gives 8, 2500
    // gives 11). Full bore has no own-diameter rows at all.
    const Case cases[] = {
        {AcousticTable::SonarInsert, 49.9, std::nullopt}, {AcousticTable::SonarInsert, 50, 0},
        {AcousticTable::SonarInsert, 79.9, 0}, {AcousticTable::SonarInsert, 80, 1},
        {AcousticTable::SonarInsert, 599.9, 7}, {AcousticTable::SonarInsert, 600, 8},
        {AcousticTable::SonarInsert, 650, 8},
        {AcousticTable::SonarImmersion, 99, std::nullopt}, {AcousticTable::SonarImmersion, 100, 0},
        {AcousticTable::SonarImmersion, 1999, 10}, {AcousticTable::SonarImmersion, 2000, 11},
        {AcousticTable::SonarImmersion, 2500, 11},
        {AcousticTable::SonarFullBore, 100, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(OwnDiameterRow(c.table, c.mm), c.row) << c.mm;
}

}  // namespace
}  // namespace veltor
