#include "reports/numbering.h"

#include <limits>

#include "core/ini_file.h"

namespace veltor {

std::int32_t ReadCalculationNumber(const std::filesystem::path& counter_file) {
    const long long n = IniFile::Load(counter_file).ReadInteger("namber", "n", 1);
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) return 1;
    return static_cast<std::int32_t>(n);
}

bool WriteCalculationNumber(const std::filesystem::path& counter_file, std::int32_t n,
                            const std::function<bool()>& folder_check) {
    if (folder_check && !folder_check()) return false;
    FileStatus read;
    IniFile ini = IniFile::Load(counter_file, &read);
    // A counter that is there but cannot be read would lose its other keys if written anew.
    if (!read.ok() && read.error != FileError::kMissing) return false;
    ini.WriteInteger("namber", "n", n);
    return ini.Save(counter_file);
}

}  // namespace veltor
