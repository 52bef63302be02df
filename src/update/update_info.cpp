/*
 * Checks and compares the fields of the update-information file. ParseUpdateInfo copies the
 * section's values as text without judging them. The Is*Text checks, CompareVersions, TodayUtc and
 * ProgramArchitecture let a caller accept or refuse those values. CanonicalUpdateText rebuilds the
 * exact bytes the signature covers.
 */
#include "update/update_info.h"

#include <array>
#include <cstdint>
#include <ctime>

#include "core/ini_file.h"

namespace veltor::update {
namespace {

// Reads up to four components the way "%d.%d.%d.%d" does; components beyond the last one read are 0.
// A component too large for 64 bits is cut at its limit, so absurd texts still compare consistently.
std::array<std::uint64_t, 4> Components(std::string_view text) {
    std::array<std::uint64_t, 4> parts{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            // A component after the first must follow a point, so "1.2b" stops after the 2 and
            // reads as {1, 2, 0, 0}.
            if (pos >= text.size() || text[pos] != '.') break;
            ++pos;
        }
        if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') break;
        std::uint64_t value = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            const auto digit = static_cast<std::uint64_t>(text[pos] - '0');
            // Saturates: once value·10 + digit would pass UINT64_MAX, the component stays at
            // UINT64_MAX, so twenty nines read as UINT64_MAX.
            value = value > (UINT64_MAX - digit) / 10 ? UINT64_MAX : value * 10 + digit;
            ++pos;
        }
        parts[i] = value;
    }
    return parts;
}

}  // namespace

int CompareVersions(std::string_view a, std::string_view b) {
    if (a == b) return 0;
    const auto x = Components(a);
    const auto y = Components(b);
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] < y[i]) return -1;
        if (x[i] > y[i]) return 1;
    }
    return 0;
}

bool IsVersionText(std::string_view text) {
    int components = 0;
    std::size_t digits = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // The nine-digit cap keeps each accepted component below 10^9, so a text that passes
            // here never saturates in Components.
            if (++digits > 9) return false;   // a build number, not a serial number
        } else if (c == '.' && digits > 0 && components < 3) {
            ++components;
            digits = 0;
        } else {
            return false;
        }
    }
    return components == 3 && digits > 0;
}

UpdateInfo ParseUpdateInfo(std::string_view text) {
    const IniFile ini = IniFile::Parse(text);
    UpdateInfo info;
    info.version = ini.ReadString("Info", "Update Version", "");
    info.file_url = ini.ReadString("Info", "Update File", "");
    info.dll_url = ini.ReadString("Info", "Update DLL", "");
    info.changes = ini.ReadString("Info", "Update Changes", "");
    info.size = ini.ReadString("Info", "Update Size", "");
    info.sha256 = ini.ReadString("Info", "Update SHA256", "");
    info.arch = ini.ReadString("Info", "Update Arch", "");
    info.expires = ini.ReadString("Info", "Update Expires", "");
    info.signature = ini.ReadString("Info", "Update Signature", "");
    return info;
}

std::string CanonicalUpdateText(const UpdateInfo& info, std::string_view file_name) {
    // Keys come in a fixed order, one line each ending in '\n', with values copied as they stand.
    // The URLs and the signature stay out, and the file name comes from the caller rather than
    // from file_url.
    std::string text = "veltor-update 2\n";
    const auto line = [&](std::string_view key, std::string_view value) {
        text += key;
        text += '=';
        text += value;
        text += '\n';
    };
    line("version", info.version);
    line("file", file_name);
    line("arch", info.arch);
    line("size", info.size);
    line("sha256", info.sha256);
    line("expires", info.expires);
    line("changes", info.changes);
    return text;
}

bool IsSizeText(std::string_view text) {
    // At most 19 digits keeps the number below 10^19, which fits 64 bits. The last test refuses
    // "0" and "000".
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    return text.find_first_not_of('0') != std::string_view::npos;
}

bool IsSha256Text(std::string_view text) {
    // Lowercase only, which matches what Sha256 and Sha256Hex produce.
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

bool IsDateText(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    const auto number = [&](std::size_t from, std::size_t length) {
        int value = 0;
        for (std::size_t i = from; i < from + length; ++i) {
            // A non-digit gives -1, which the range test below refuses.
            if (text[i] < '0' || text[i] > '9') return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024-02-29 passes, while 2023-02-29 and 2100-02-29 fail.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string TodayUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

std::string_view ProgramArchitecture() {
#if defined(__x86_64__)
    return "amd64";
#elif defined(__aarch64__)
    return "arm64";
#elif defined(__i386__)
    return "i386";
#elif defined(__arm__)
    return "armhf";
#elif defined(__powerpc64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    return "ppc64el";
#elif defined(__s390x__)
    return "s390x";
#elif defined(__riscv) && __riscv_xlen == 64
    return "riscv64";
#elif defined(__mips__) && defined(__LP64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    return "mips64el";
#else
    return "unknown";
#endif
}

}  // namespace veltor::update
