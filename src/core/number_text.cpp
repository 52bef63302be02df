/*
 * Converts between numbers and text using one decimal separator: a per-thread override if set,
 * otherwise a process-wide atomic value. FormatFixed takes 18 significant digits of the binary
 * value through Digits and rounds them once with RoundDigits. It then lays them out in fixed-point
 * form, or passes them to ExponentText when more than 8 digits stand before the point. ParseNumber
 * checks the typed shape by hand and rebuilds it with a '.' for from_chars. RoundToSignificant,
 * ParseFloatNumber and NormalizeDecimal are built on these two.
 */
#include "core/number_text.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <system_error>

#include "core/decimals.h"

namespace veltor {
namespace {

// Read only when the calling thread has no separator of its own (t_separator is 0); atomic because
// SetDecimalSeparator may store it while worker threads read it.
std::atomic<char> g_separator{','};

constexpr int kPrecision = 8;       // significant digits of every printed number
constexpr int kSourceDigits = 18;   // digits taken from the binary value before rounding

// Decimal digits of |x| (without leading zeros) and the position of the point: value = 0.d1d2... * 10^exp10.
struct DecimalDigits {
    std::string digits;
    int exp10 = 0;
    bool negative = false;
};

// The sign is kept apart from the digits, and exp10 is one above the scientific exponent because
// the digits are read as 0.d1d2...: 0.5 prints as 5.00000000000000000e-01, giving digits
// "500000000000000000" and exp10 = 0.
DecimalDigits Digits(double x) {
    DecimalDigits r;
    r.negative = std::signbit(x);
    char buf[64];
    // Shortest-path conversion of the exact binary value, correctly rounded to kSourceDigits digits.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, kSourceDigits - 1);
    *res.ptr = '\0';
    // buf: d.ddddde±XX
    const char* e = std::strchr(buf, 'e');
    r.digits.push_back(buf[0]);
    r.digits.append(buf + 2, static_cast<std::size_t>(e - (buf + 2)));
    r.exp10 = std::atoi(e + 1) + 1;
    return r;
}

// Rounds the digit string to `keep` digits, half away from zero; a carry adds a leading digit.
void RoundDigits(DecimalDigits& d, int keep) {
    // A negative keep means the value lies wholly below the last decimal asked for: 0.000123 with
    // 2 decimals has exp10 = -3, so FormatFixed asks for keep = -1 and gets zero.
    if (keep < 0) {
        d.digits = "0";
        d.exp10 = 1;
        return;
    }
    if (keep >= static_cast<int>(d.digits.size())) return;
    // Only the first dropped digit decides, and the sign is kept apart, so the magnitude rounds
    // half away from zero.
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (d.digits[static_cast<std::size_t>(i)] == '9') {
                d.digits[static_cast<std::size_t>(i)] = '0';
            } else {
                ++d.digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        // Every kept digit was a nine: "9996" kept to 3 turns into "000", then "1000" with exp10
        // raised from 3 to 4, so 999.6 becomes 1000; with keep 0 the loop is skipped and 0.6
        // becomes "1" the same way.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp10;
        }
    }
    // Reached when keep is 0 and the first digit is below 5: nothing is kept and the value is
    // zero.
    if (d.digits.empty()) {
        d.digits = "0";
        d.exp10 = 1;
    }
}

bool AllZero(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == '0'; });
}

// Example: 123456789012 with 2 decimals rounds to "12345679" with exponent 11 and prints
// "1,2345679E+11"; the exponent is zero-padded to `decimals` digits, at most 4.
std::string ExponentText(DecimalDigits d, int decimals) {
    RoundDigits(d, kPrecision);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    std::string out = d.negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1) {
        out += DecimalSeparator();
        out.append(d.digits, 1);
    }
    const int exp = d.exp10 - 1;
    char buf[16];
    std::snprintf(buf, sizeof buf, "E%c%0*d", exp < 0 ? '-' : '+', std::clamp(decimals, 0, 4), std::abs(exp));
    return out + buf;
}

}  // namespace

// A calculation on a worker thread carries its own separator, whatever the process's is.
thread_local char t_separator = 0;

std::string FormatUpTo(double x, int max_decimals) { return FormatFixed(x, DecimalsFor(x, max_decimals)); }

char DecimalSeparator() { return t_separator ? t_separator : g_separator.load(std::memory_order_relaxed); }

// Saving the previous value lets scopes nest; the outermost one restores 0, handing the thread
// back to the process separator.
ScopedDecimalSeparator::ScopedDecimalSeparator(char separator) : previous_(t_separator) { t_separator = separator; }
ScopedDecimalSeparator::~ScopedDecimalSeparator() { t_separator = previous_; }

void SetDecimalSeparator(char separator) { g_separator.store(separator, std::memory_order_relaxed); }

std::string FormatFixed(double x, int decimals) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
    decimals = std::clamp(decimals, 0, kSourceDigits);
    DecimalDigits d = Digits(x);
    if (x == 0.0) {
        d.digits = "0";
        d.exp10 = 1;
    }
    // A value with more than 8 integer digits goes to exponent form before any rounding.
    if (d.exp10 > kPrecision) return ExponentText(d, decimals);
    // One rounding at whichever comes first: the 8th significant digit or the last decimal.
    RoundDigits(d, std::min(kPrecision, d.exp10 + decimals));
    if (d.exp10 > kPrecision) return ExponentText(d, decimals);  // 99999999.9 rounds up to 9 digits

    std::string int_part, frac_part;
    // Example: 123456.789 with 3 decimals has exp10 = 6 and keep = 8, giving "12345679"; position
    // -3 reads index 8, past the end, so it prints "123456,790". Starting at max(exp10 - 1, 0)
    // always writes a units digit.
    for (int pos = std::max(d.exp10 - 1, 0); pos >= -decimals; --pos) {
        // The digit of decimal position `pos` (0 = units) is digits[exp10 - 1 - pos].
        const int idx = d.exp10 - 1 - pos;
        const char c = (idx >= 0 && idx < static_cast<int>(d.digits.size())) ? d.digits[static_cast<std::size_t>(idx)] : '0';
        (pos >= 0 ? int_part : frac_part) += c;
    }
    if (int_part.empty()) int_part = "0";
    std::string out;
    // -0.001 with 2 decimals rounds to zero and prints "0,00", not "-0,00".
    if (d.negative && !(AllZero(int_part) && AllZero(frac_part))) out += '-';
    out += int_part;
    if (decimals > 0) {
        out += DecimalSeparator();
        out += frac_part;
    }
    return out;
}

std::optional<double> ParseNumber(std::string_view text) {
    const char sep = DecimalSeparator();
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    if (b == e) return std::nullopt;

    // Validate the shape ourselves, then hand a canonical text to strtod (which follows the C locale).
    std::string canonical;
    std::size_t i = b;
    if (text[i] == '+' || text[i] == '-') canonical += text[i++];
    int mantissa_digits = 0;
    bool seen_separator = false;
    for (; i < e; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            canonical += c;
            ++mantissa_digits;
        } else if (c == sep && !seen_separator) {
            canonical += '.';
            seen_separator = true;
        } else {
            break;
        }
    }
    // A sign or separator alone has no digit and is refused.
    if (mantissa_digits == 0) return std::nullopt;
    if (i < e && (text[i] == 'e' || text[i] == 'E')) {
        canonical += 'e';
        ++i;
        if (i < e && (text[i] == '+' || text[i] == '-')) canonical += text[i++];
        int exp_digits = 0;
        for (; i < e && text[i] >= '0' && text[i] <= '9'; ++i, ++exp_digits) canonical += text[i];
        if (exp_digits == 0) return std::nullopt;
    }
    if (i != e) return std::nullopt;

    double v = 0.0;
    const char* first = canonical.c_str();
    if (*first == '+') ++first;   // from_chars takes no plus sign
    const char* last = canonical.c_str() + canonical.size();
    const auto [ptr, ec] = std::from_chars(first, last, v);
    // 1e400 makes from_chars report result_out_of_range, so it is no number.
    if (ec != std::errc{} || ptr != last || !std::isfinite(v)) return std::nullopt;
    return v;
}

// When the printed text does not read back ("NAN", "INF"), q is returned unchanged.
double RoundToSignificant(double q, int s) {
    const auto back = ParseNumber(FormatFixed(q, DecimalsForSignificant(q, s)));
    return back ? *back : q;
}

std::string NormalizeDecimal(std::string_view text) {
    // 50 characters, not bytes: a UTF-8 sequence is never cut in two.
    std::string out;
    int chars = 0;
    for (char c : text) {
        // Bytes 10xxxxxx continue a UTF-8 character; the 51st character start ends the copy.
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (!continuation && ++chars > 50) break;
        out += (c == '.' || c == ',') ? DecimalSeparator() : c;
    }
    return out;
}

std::optional<float> ParseFloatNumber(std::string_view text) {
    const auto v = ParseNumber(text);
    // Compared as a double before the cast, since converting a double beyond the float range to
    // float is undefined.
    if (!v || !std::isfinite(*v) || std::fabs(*v) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(*v);
}

std::string ShortestText(float v) {
    char buf[64];
    // Fixed format without precision never gives an exponent, and 64 bytes hold even the float
    // maximum written out in full.
    const auto r = std::to_chars(std::begin(buf), std::end(buf), v, std::chars_format::fixed);
    std::string out(buf, r.ptr);
    for (char& c : out)
        if (c == '.') c = DecimalSeparator();
    return out;
}

double ShortestDecimal(float v) {
    char text[32];
    const auto end = std::to_chars(std::begin(text), std::end(text), v).ptr;
    double d = 0.0;
    std::from_chars(text, end, d);
    return d;
}


}  // namespace veltor
