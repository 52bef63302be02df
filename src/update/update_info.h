// The signed update information file and version comparison.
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

// The section "Info" of the update-information file; absent keys are empty. Everything but the
// file's address and the library is covered by the signature.
struct UpdateInfo {
    std::string version;     // "Update Version"
    std::string file_url;    // "Update File"
    std::string dll_url;     // "Update DLL": read, never fetched
    std::string changes;     // "Update Changes"
    std::string size;        // "Update Size": bytes of the program file, decimal
    std::string sha256;      // "Update SHA256": of the program file, lowercase hex
    std::string arch;        // "Update Arch": the Debian name of the architecture the program is built for
    std::string expires;     // "Update Expires": YYYY-MM-DD, the last day it may be installed; empty: no end
    std::string signature;   // "Update Signature": base64 Ed25519 over CanonicalUpdateText
};
UpdateInfo ParseUpdateInfo(std::string_view text);

// The text the release key signs, for the program file named `file_name`:
//   "veltor-update 2\nversion=2.0.0.0\nfile=veltor\narch=amd64\nsize=20\nsha256=<64 hex digits>\n"
//   "expires=2027-12-31\nchanges=<text>\n"
// (expires and changes empty when not given).
std::string CanonicalUpdateText(const UpdateInfo& info, std::string_view file_name);

// Digits only, a positive number of bytes that fits 64 bits.
bool IsSizeText(std::string_view text);
// 64 lowercase hex digits.
bool IsSha256Text(std::string_view text);
// A calendar date YYYY-MM-DD.
bool IsDateText(std::string_view text);
// Today's date in UTC as YYYY-MM-DD.
std::string TodayUtc();

// The Debian name of the architecture this program is built for ("amd64", "arm64"...).
std::string_view ProgramArchitecture();

}  // namespace veltor::update
