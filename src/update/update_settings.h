#pragma once

#include <filesystem>
#include <string>

namespace veltor::update {

// The release public key (hex) the build was given; empty when none was.
std::string BuildPublicKeyHex();

// "<program>_update.ini", section "update": "url" (the update-information address; no check without
// it), "public_key" (hex; replaces the build's key, for private deployments), "check_at_start"
// (1 by default).
struct UpdateSettings {
    std::string url;
    std::string public_key_hex;   // the settings' key, or the build's
    bool check_at_start = true;
};
UpdateSettings LoadUpdateSettings(const std::filesystem::path& program);
std::filesystem::path UpdateSettingsFile(const std::filesystem::path& program);

}  // namespace veltor::update
