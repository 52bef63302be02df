// Where updates come from and the key they are signed with.
#pragma once

#include <filesystem>
#include <string>

namespace veltor::update {

// The release public key (hex) the build was given; empty when none was.
std::string BuildPublicKeyHex();

// "<program>_update.ini", section "update": "url" (the update-information address; no check without
// it), "public_key" (hex; replaces the build's key, for private deployments), "check_at_start"
// (1 by default). The address and the key decide which program gets installed, so they are taken
// from the file only when it is a regular file owned by the running user or by root and writable by
// no one else (as ssh treats its files); otherwise they are ignored and `warning` says why.
struct UpdateSettings {
    std::string url;
    std::string public_key_hex;   // the settings' key, or the build's
    bool check_at_start = true;
    std::string warning;          // one line when the file's address and key were ignored
};
UpdateSettings LoadUpdateSettings(const std::filesystem::path& program);
// Why a settings file may not decide the address and the key; empty when it may (or is missing).
std::string UntrustedSettingsReason(const std::filesystem::path& file);
std::filesystem::path UpdateSettingsFile(const std::filesystem::path& program);

}  // namespace veltor::update
