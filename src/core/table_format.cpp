/*
 * Formats table cells through FormatFixed: negative values print "X", marked ones get '*', and the
 * decimals come from DecimalsFor if n is positive, else from DecimalsForSignificant.
 */
#include "core/table_format.h"

#include "core/decimals.h"
#include "core/number_text.h"

namespace veltor {
namespace {

std::string Number(double v, int n, int sig_digits) {
    return FormatFixed(v, n > 0 ? DecimalsFor(v, n) : DecimalsForSignificant(v, sig_digits));
}

std::string Marked(std::string text, bool mark) {
    if (mark) text += '*';
    return text;
}

}  // namespace

std::string FormatTableValue(double v, int n, bool mark, int sig_digits) {
    if (v < 0) return Marked("X", mark);
    return Marked(Number(v, n, sig_digits), mark);
}

// Unlike FormatTableValue, a positive n prints exactly n decimals.
std::string FormatTableValueFixed(double v, int n, bool mark, int sig_digits) {
    if (v < 0) return Marked("X", mark);
    if (n <= 0) return Marked(Number(v, n, sig_digits), mark);
    return Marked(FormatFixed(v, n), mark);
}

std::string FormatTableTemperature(double v, int n, int sig_digits) { return Number(v, n, sig_digits); }

}  // namespace veltor
