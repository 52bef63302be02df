#pragma once

#include <string>
#include <string_view>

namespace veltor::update {

// Compares two version texts of four decimal numbers separated by points ("1.10.0.0" is newer than
// "1.9.0.0"): -1 when a is older, 0 when the same, 1 when newer. Equal texts are the same version.
// As with the pattern "%d.%d.%d.%d", reading stops at the first component that is not a number, and
// the components not read count as 0.
int CompareVersions(std::string_view a, std::string_view b);

// Four decimal numbers separated by points, nothing else ("2.0.0.0"; not "2.0", "2.0.0.0b", "2..0.0").
bool IsVersionText(std::string_view text);

// The section "Info" of the update-information file; absent keys are empty.
struct UpdateInfo {
    std::string version;     // "Update Version"
    std::string file_url;    // "Update File"
    std::string dll_url;     // "Update DLL": read, never fetched
    std::string changes;     // "Update Changes"
    std::string signature;   // "Update Signature": base64 Ed25519 over CanonicalUpdateText
};
UpdateInfo ParseUpdateInfo(std::string_view text);

// The text the release key signs: it binds the offered version, the name of the program it replaces
// and the SHA-256 (lowercase hex) of the program file.
//   "veltor-update 1\nversion=2.0.0.0\nfile=veltor\nsha256=<64 hex digits>\n"
std::string CanonicalUpdateText(std::string_view version, std::string_view file_name, std::string_view sha256_hex);

}  // namespace veltor::update
