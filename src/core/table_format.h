// The cell texts of the result grids and the error-table reports.
#pragma once

#include <string>

namespace veltor {

// Cell texts of the result grids and the error-table reports. A negative value is a quantity that
// is not defined at that point and prints "X"; a set mark (wet steam) appends "*".
// n > 0: at most n decimals without trailing zeros; n = 0: sig_digits significant digits.
std::string FormatTableValue(double v, int n, bool mark, int sig_digits);

// As FormatTableValue, but exactly n decimals when n > 0.
std::string FormatTableValueFixed(double v, int n, bool mark, int sig_digits);

// As FormatTableValue without the "X" rule: temperatures below zero are ordinary numbers.
std::string FormatTableTemperature(double v, int n, int sig_digits);

}  // namespace veltor
