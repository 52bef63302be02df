/*
 * Checks that MediumSummaryText lists six properties, joined by "\n\r", with numbers written using
 * the decimal separator that test::SeparatorGuard sets. The composition sum has three decimals and
 * every other value has seven.
 */
#include <gtest/gtest.h>

#include "medium/medium_summary.h"
#include "../core/separator_guard.h"

namespace veltor {
namespace {

TEST(MediumSummary, ListsThePropertiesLineByLineWithTheProcessSeparator) {
    test::SeparatorGuard guard(',');
    MediumState tabulated;  // a tabulated medium fills only K and the viscosity
    tabulated.k_ratio = 0.99871f;
    tabulated.mu = 1.4463e-05f;
    // Fields that were never set print as zeros, so a record holding only K and viscosity still
    // gives all six lines. The viscosity is stored in Pa s and shown in µPa s: 1.4463e-05 becomes
    // 14.4630000.
    EXPECT_EQ(MediumSummaryText(tabulated),
              "сумма компонентов газа: 0,000"
              "\n\rкоэффициент сжимаемости: 0,9987100"
              "\n\rплотность: 0,0000000 кг/м3"
              "\n\rпоказатель адиабаты: 0,0000000"
              "\n\rкоэффициент динамической вязкости: 14,4630000 мкПа*с"
              "\n\rскорость звука: 0,0000000");

    // A second guard, made while the first is still in scope, switches the separator to a point
    // for the rest of the test.
    test::SeparatorGuard point('.');
    MediumState full;
    full.composition_sum = 100.0f;
    full.k_ratio = 0.8974313805;
    full.rho = 39.1892433f;
    full.k_adiabatic = 1.3f;
    full.mu = 1.17575428e-05f;
    full.sound_speed = 416.068878f;
    // Each line is looked for separately, and the full text is printed on failure, so a mismatch
    // shows the whole summary.
    const auto text = MediumSummaryText(full);
    EXPECT_NE(text.find("сумма компонентов газа: 100.000\n\r"), std::string::npos) << text;
    EXPECT_NE(text.find("сжимаемости: 0.8974314\n\r"), std::string::npos) << text;  // 8 significant digits
    EXPECT_NE(text.find("плотность: 39.1892430 кг/м3"), std::string::npos) << text;
    EXPECT_NE(text.find("скорость звука: 416.0688800"), std::string::npos) << text;
}

}  // namespace
}  // namespace veltor
