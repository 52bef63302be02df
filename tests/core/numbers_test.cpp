/*
 * Checks the numeric helpers: float comparison, decimal counts, and text formatting and parsing.
 * The formatting and parsing tests run once per decimal separator, with expected texts written
 * with ',' and adapted by Sep. Also covered are rounding to significant digits, separator
 * normalisation, table cell formatters, and the copying of device information.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/compare.h"
#include "core/decimals.h"
#include "core/device_info.h"
#include "core/number_text.h"
#include "core/table_format.h"
#include "separator_guard.h"

namespace veltor {
namespace {

using test::SeparatorGuard;

// CompareFloat gives 0 when the difference is at most 2^-23 (about 1.192e-7), 1 when the first
// value is greater and 3 when it is smaller. Near zero, 1.19e-7 is equal and 1.2e-7 is not.
TEST(CompareFloat, EqualWithinTwoToMinus23OtherwiseOneOrThree) {
    struct Case { double a, b; int expected; };
    const Case cases[] = {
        {1.0, 1.0, 0},
        {1.0, 1.0 + 1.0e-7, 0},
        {0.0, 1.19e-7, 0},
        {0.0, 1.2e-7, 3},
        {1.0 + 1.0e-6, 1.0, 1},
        {1.0, 1.0 + 1.0e-6, 3},
        {-1.0, 0.0, 3},
        {static_cast<float>(0.1), 0.1, 0},  // a float and its double agree
    };
    for (const auto& c : cases) EXPECT_EQ(CompareFloat(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

// DecimalsFor rounds x to n decimals and counts the digits left after dropping trailing zeros. For
// example, 0.0001 at 3 becomes 0.000, giving 0, while at 6 it becomes 0.000100, giving 4.
TEST(Decimals, ForAtMostNDecimalsWithoutTrailingZeros) {
    struct Case { double x; int n, expected; };
    const Case cases[] = {
        {1.25, 3, 2}, {2.0, 3, 0}, {3.5, 0, 0}, {0.5, 1, 1},
        {9.999, 3, 3}, {9.999, 2, 0},    // .999 rounds to 100 hundredths: nothing left after the point
        {10.0, 2, 0}, {0.0001, 3, 0}, {0.0001, 6, 4},
        {-1.25, 3, 2}, {-0.05, 6, 2}, {0.101325, 6, 6}, {static_cast<float>(0.1), 6, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(DecimalsFor(c.x, c.n), c.expected) << c.x << ", " << c.n;
}

// The decimals kept are s minus the count of digits before the point, where a lone 0 counts as
// one, and never below zero. So 12.5 with 3 gives 1, 0.52 gives 2 and 1500 gives 0, not -1. The
// count uses x before rounding, so 9.999 gives 2 and 10.0 gives 1.
TEST(Decimals, ForSignificantDigits) {
    struct Case { double x; int s, expected; };
    const Case cases[] = {
        {12.5, 3, 1}, {0.52, 3, 2}, {250.0, 3, 0}, {1500.0, 3, 0},
        {9.999, 3, 2}, {10.0, 3, 1}, {0.0001, 3, 2}, {99.99, 3, 1}, {100.0, 3, 0},
        {-12.5, 3, 1}, {-0.5, 3, 2}, {12345.0, 5, 0}, {1234.5, 5, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(DecimalsForSignificant(c.x, c.s), c.expected) << c.x << ", " << c.s;
}

// Sep turns every ',' into the separator under test, so an expected text may hold no comma other
// than a decimal one.
class NumberText : public ::testing::TestWithParam<char> {
protected:
    // The expected text written with "," and adapted to the separator under test.
    static std::string Sep(std::string text) {
        for (char& ch : text) {
            if (ch == ',') ch = GetParam();
        }
        return text;
    }
};

// FormatFixed keeps at most eight significant digits and pads with zeros to the asked decimals.
// For example, 123456.789 rounds to 123456.79 and prints as 123456,7900. A whole part of more than
// eight digits switches to the exponent form, as 123456789012 does.
TEST_P(NumberText, FixedPointWithAtMostEightSignificantDigits) {
    SeparatorGuard guard(GetParam());
    struct Case { double x; int decimals; const char* expected; };
    const Case cases[] = {
        {1.25, 2, "1,25"},
        {0.125, 2, "0,13"},            // an exact tie rounds away from zero
        {2.675, 2, "2,67"},            // the binary value lies below the tie
        {-1.5, 1, "-1,5"},
        {-0.001, 2, "0,00"},           // no minus sign on a zero
        {0.05, 2, "0,05"},
        {0.000163, 6, "0,000163"},
        {0.0004, 3, "0,000"},
        {0.0006, 3, "0,001"},
        {2.0, 0, "2"},
        {0.5, 0, "1"},
        {999.96, 1, "1000,0"},
        {123456.789, 4, "123456,7900"},  // the 8th significant digit is the last one that counts
        {1.0 / 3.0, 10, "0,3333333300"},
        {12345678.4, 2, "12345678,00"},
        {123456789012.0, 2, "1,2345679E+11"},
        {static_cast<float>(0.6833), 4, "0,6833"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.x, c.decimals), Sep(c.expected)) << c.x;
}

// The whole text must be one number. Surrounding spaces, a sign, a missing whole or fraction part
// and an exponent are allowed. The other separator, hexadecimal, nan, an empty text and a value
// past double's range (1e999) give nullopt.
TEST_P(NumberText, ParsesOnlyWholeNumbersWithTheProcessSeparator) {
    SeparatorGuard guard(GetParam());
    const char other = GetParam() == ',' ? '.' : ',';
    struct Case { std::string text; std::optional<double> expected; };
    const Case cases[] = {
        {Sep("1,5"), 1.5}, {Sep("  2,5 "), 2.5}, {"-3", -3.0}, {"+4", 4.0}, {Sep(",5"), 0.5}, {Sep("5,"), 5.0},
        {"1e3", 1000.0}, {Sep("1,5E-2"), 0.015},
        {"", std::nullopt}, {"   ", std::nullopt}, {"abc", std::nullopt}, {Sep("1,2,3"), std::nullopt},
        {std::string("1") + other + "5", std::nullopt}, {Sep("1,5x"), std::nullopt}, {Sep(","), std::nullopt},
        {"+", std::nullopt}, {"1e", std::nullopt}, {"0x10", std::nullopt}, {"1 2", std::nullopt},
        {"1e999", std::nullopt}, {"nan", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseNumber(c.text), c.expected) << "'" << c.text << "'";
}

// The same digit count as DecimalsForSignificant applies: 1234.5678 with 3 keeps no decimals
// (1235), and 0.123456 with 3 keeps two (0.12). 9.996 carries into 10.0.
TEST_P(NumberText, RoundsFlowsAsTheyArePrinted) {
    SeparatorGuard guard(GetParam());
    EXPECT_DOUBLE_EQ(RoundToSignificant(1234.5678, 3), 1235.0);
    EXPECT_DOUBLE_EQ(RoundToSignificant(12.345, 3), 12.3);
    EXPECT_DOUBLE_EQ(RoundToSignificant(0.123456, 3), 0.12);
    EXPECT_DOUBLE_EQ(RoundToSignificant(9.996, 3), 10.0);
    EXPECT_DOUBLE_EQ(RoundToSignificant(123.456789, 5), 123.46);
}

// Both separators become the process one, and only the first fifty characters are kept. 49 ones
// plus '.' make exactly fifty, so "2.3" is dropped. Sixty two-byte Cyrillic letters shrink to
// fifty, that is 100 bytes.
TEST_P(NumberText, NormalizeDecimalReplacesBothSeparatorsInTheFirstFiftyCharacters) {
    SeparatorGuard guard(GetParam());
    const char sep = GetParam();
    EXPECT_EQ(NormalizeDecimal("0.1"), std::string("0") + sep + "1");
    EXPECT_EQ(NormalizeDecimal("0,1"), std::string("0") + sep + "1");
    const std::string long_text = std::string(49, '1') + "." + "2.3";
    EXPECT_EQ(NormalizeDecimal(long_text), std::string(49, '1') + sep);
    // Characters, not bytes: fifty Cyrillic letters survive whole.
    std::string cyrillic;
    for (int i = 0; i < 60; ++i) cyrillic += "д";
    EXPECT_EQ(NormalizeDecimal(cyrillic).size(), 100u);
}

// -1 prints as "X", and the bool adds '*'. Decimals 0 falls back to three significant digits (12,3
// and 1235). FormatTableValue drops trailing zeros (2,5 and 2), while the Fixed variant keeps them
// (2,0). The temperature formatter prints -40 as a number, not as "X".
TEST_P(NumberText, TableFormatters) {
    SeparatorGuard guard(GetParam());
    EXPECT_EQ(FormatTableValue(-1.0, 0, false, 3), "X");
    EXPECT_EQ(FormatTableValue(-1.0, 2, true, 3), "X*");
    EXPECT_EQ(FormatTableValue(12.345, 0, false, 3), Sep("12,3"));
    EXPECT_EQ(FormatTableValue(12.345, 0, true, 3), Sep("12,3*"));
    EXPECT_EQ(FormatTableValue(1234.5, 0, false, 3), "1235");
    EXPECT_EQ(FormatTableValue(2.5, 2, false, 3), Sep("2,5"));
    EXPECT_EQ(FormatTableValue(2.0, 2, false, 3), "2");
    EXPECT_EQ(FormatTableValue(0.101325, 6, false, 3), Sep("0,101325"));
    EXPECT_EQ(FormatTableValueFixed(2.0, 1, false, 3), Sep("2,0"));
    EXPECT_EQ(FormatTableValueFixed(123.46, 1, true, 3), Sep("123,5*"));
    EXPECT_EQ(FormatTableValueFixed(-1.0, 1, false, 3), "X");
    EXPECT_EQ(FormatTableValueFixed(12.345, 0, false, 3), Sep("12,3"));
    EXPECT_EQ(FormatTableTemperature(-20.5, 2, 3), Sep("-20,5"));
    EXPECT_EQ(FormatTableTemperature(-40.0, 2, 3), "-40");
}

// The lambda names each run Comma or Point, so a failure shows which separator broke.
INSTANTIATE_TEST_SUITE_P(BothSeparators, NumberText, ::testing::Values(',', '.'),
                         [](const auto& param_info) { return param_info.param == ',' ? "Comma" : "Point"; });

// Changing the copy's flow unit and first range leaves the original's values as they were.
TEST(DeviceInfo, CopiesOwnTheirFlowUnit) {
    DeviceInfo original;
    original.flow_unit = "м3/ч";
    original.ranges[0].q_naib().value = 100.0f;
    DeviceInfo copy = original;
    copy.flow_unit += "!";
    copy.ranges[0].q_naib().value = 1.0f;
    EXPECT_EQ(original.flow_unit, "м3/ч");
    EXPECT_EQ(original.ranges[0].q_naib().value, 100.0f);
}

}  // namespace
}  // namespace veltor
