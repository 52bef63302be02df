/*
 * Reads the update settings file beside the program and decides whether its address and key may be
 * used. LoadUpdateSettings asks UntrustedSettingsReason about the file first. When it gets a
 * reason, it leaves the address empty and takes the build's key.
 */
#include "update/update_settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include "core/ini_file.h"
#include "core/folders.h"
#include "update/update_key.h"

namespace veltor::update {

std::string BuildPublicKeyHex() { return kBuildUpdatePublicKey; }

std::filesystem::path UpdateSettingsFile(const std::filesystem::path& program) {
    return SettingsFileFor(program, "_update.ini");
}

std::string UntrustedSettingsReason(const std::filesystem::path& file) {
    struct stat st {};
    // A file that cannot be stat-ed, a missing one included, gives no reason.
    if (::stat(file.c_str(), &st) != 0) return {};
    if (!S_ISREG(st.st_mode)) return "это не обычный файл";
    if (st.st_uid != ::geteuid() && st.st_uid != 0) return "его владелец - другой пользователь";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "его могут изменять другие пользователи";
    return {};
}

UpdateSettings LoadUpdateSettings(const std::filesystem::path& program) {
    const std::filesystem::path file = UpdateSettingsFile(program);
    const IniFile ini = IniFile::Load(file);
    UpdateSettings s;
    s.check_at_start = ini.ReadInteger("update", "check_at_start", 1) != 0;
    // check_at_start is read before this test, so it applies even from an untrusted file. The
    // warning appears only when that file set an address or a key.
    if (const std::string why = UntrustedSettingsReason(file); !why.empty()) {
        s.public_key_hex = BuildPublicKeyHex();
        if (!ini.ReadString("update", "url", "").empty() || !ini.ReadString("update", "public_key", "").empty())
            s.warning = "Адрес и ключ обновлений из " + file.string() + " не используются: " + why + ".";
        return s;
    }
    s.url = ini.ReadString("update", "url", "");
    s.public_key_hex = ini.ReadString("update", "public_key", "");
    // An empty or absent public_key falls back to the build's key. url has no fallback and may
    // stay empty.
    if (s.public_key_hex.empty()) s.public_key_hex = BuildPublicKeyHex();
    return s;
}

}  // namespace veltor::update
