#include "update/update_info.h"

#include <array>
#include <cstdint>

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
            if (pos >= text.size() || text[pos] != '.') break;
            ++pos;
        }
        if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') break;
        std::uint64_t value = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            const auto digit = static_cast<std::uint64_t>(text[pos] - '0');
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
    info.signature = ini.ReadString("Info", "Update Signature", "");
    return info;
}

std::string CanonicalUpdateText(std::string_view version, std::string_view file_name, std::string_view sha256_hex) {
    std::string text = "veltor-update 1\nversion=";
    text += version;
    text += "\nfile=";
    text += file_name;
    text += "\nsha256=";
    text += sha256_hex;
    text += '\n';
    return text;
}

}  // namespace veltor::update
