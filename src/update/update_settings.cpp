#include "update/update_settings.h"

#include "core/ini_file.h"
#include "core/folders.h"
#include "update/update_key.h"

namespace veltor::update {

std::string BuildPublicKeyHex() { return kBuildUpdatePublicKey; }

std::filesystem::path UpdateSettingsFile(const std::filesystem::path& program) {
    return SettingsFileFor(program, "_update.ini");
}

UpdateSettings LoadUpdateSettings(const std::filesystem::path& program) {
    const IniFile ini = IniFile::Load(UpdateSettingsFile(program));
    UpdateSettings s;
    s.url = ini.ReadString("update", "url", "");
    s.public_key_hex = ini.ReadString("update", "public_key", "");
    if (s.public_key_hex.empty()) s.public_key_hex = BuildPublicKeyHex();
    s.check_at_start = ini.ReadInteger("update", "check_at_start", 1) != 0;
    return s;
}

}  // namespace veltor::update
