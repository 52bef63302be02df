// Numbers as texts and texts as numbers, with the process's decimal separator.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veltor {

// The decimal separator of the process: the system locale's in the desktop program, an option of
// the command-line tool. Every number the program prints or reads uses it.
char DecimalSeparator();
void SetDecimalSeparator(char separator);

// The separator of the calculations of this thread while it lives, whatever the process's is: a
// batch runs its rows on several threads, each with the separator of the batch.
class ScopedDecimalSeparator {
public:
    explicit ScopedDecimalSeparator(char separator);
    ~ScopedDecimalSeparator();
    ScopedDecimalSeparator(const ScopedDecimalSeparator&) = delete;
    ScopedDecimalSeparator& operator=(const ScopedDecimalSeparator&) = delete;

private:
    char previous_;
};

// Fixed-point text of x with exactly `decimals` digits after the point, the value first rounded to
// at most 8 significant digits (half away from zero); digits beyond the 8th print as zeros.
// A value with more than 8 digits before the point is written in exponent form ("1.2345679E+11").
std::string FormatFixed(double x, int decimals);

// Fixed-point text with the fewest decimals, at most `max_decimals`, that show x without trailing
// zeros (DecimalsFor): 2.50 prints as "2.5", 2.00 as "2".
std::string FormatUpTo(double x, int max_decimals);

// Strict reading of a number typed with the process's decimal separator: optional blanks around,
// an optional sign, digits with at most one separator, an optional exponent. Anything else (empty
// text, junk, a second separator, the other separator, trailing characters) is no number at all.
std::optional<double> ParseNumber(std::string_view text);

// A number read as the single-precision value the calculation keeps: ParseNumber, refused as no
// number when it is not finite or lies beyond the float range (a typed "1e39").
std::optional<float> ParseFloatNumber(std::string_view text);

// The shortest fixed-point text that reads back to the same float, with the process's separator:
// a typed 6178,4 echoes as "6178,4", not as the float's neighbour 6178,3999.
std::string ShortestText(float v);
// That number as a double: 0.3f gives 0.3, not its binary neighbour 0.30000001192092896.
double ShortestDecimal(float v);

// A flow rounded to s significant digits the way it is printed: the fixed-point text with
// DecimalsForSignificant(q, s) decimals, read back.
double RoundToSignificant(double q, int s);

// Replaces "." and "," among the first 50 characters by the decimal separator and cuts the text to
// 50 characters, so that either separator can be typed.
std::string NormalizeDecimal(std::string_view text);

}  // namespace veltor
