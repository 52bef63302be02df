#include "reports/numbering.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "core/ini_file.h"

namespace veltor {

std::int32_t ReadCalculationNumber(const std::filesystem::path& counter_file) {
    const long long n = IniFile::Load(counter_file).ReadInteger("namber", "n", 1);
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) return 1;
    return static_cast<std::int32_t>(n);
}

bool WriteCalculationNumber(const std::filesystem::path& counter_file, std::int32_t n,
                            const std::function<bool()>& folder_check) {
    return StoreCalculationNumber(counter_file, n, folder_check).ok();
}

FileStatus StoreCalculationNumber(const std::filesystem::path& counter_file, std::int32_t n,
                                  const std::function<bool()>& folder_check, bool* unreadable) {
    if (unreadable) *unreadable = false;
    if (folder_check && !folder_check())
        return {FileError::kPermissionDenied, counter_file.string() + ": the folder takes no file"};
    FileStatus read;
    IniFile ini = IniFile::Load(counter_file, &read);
    // A counter that is there but cannot be read would lose its other keys if written anew.
    if (!read.ok() && read.error != FileError::kMissing) {
        if (unreadable) *unreadable = true;
        return read;
    }
    ini.WriteInteger("namber", "n", n);
    FileStatus written;
    ini.Save(counter_file, &written);
    return written;
}

std::string CalculationReportName(std::int32_t n) { return "calculation_" + std::to_string(n) + ".docx"; }

namespace {

// N of "calculation_<N>.docx", digits only.
std::optional<std::int32_t> ReportNumberOf(std::string_view name) {
    constexpr std::string_view kHead = "calculation_", kTail = ".docx";
    if (name.size() <= kHead.size() + kTail.size() || !name.starts_with(kHead) || !name.ends_with(kTail))
        return std::nullopt;
    const std::string_view digits = name.substr(kHead.size(), name.size() - kHead.size() - kTail.size());
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return n;
}

bool NameTaken(const std::filesystem::path& path) {
    std::error_code ec;
    // A dangling link holds the name too: writing through it would create a file elsewhere.
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

std::optional<std::int32_t> FreeReportNumber(const std::filesystem::path& folder, std::int32_t wanted) {
    if (!NameTaken(folder / CalculationReportName(wanted))) return wanted;
    std::int32_t highest = wanted;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (const auto n = ReportNumberOf(it->path().filename().string()); n && *n > highest) highest = *n;
    if (highest == std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    // The listing may have failed part way: the name is looked at once more before it is given out.
    constexpr int kAttempts = 10000;
    for (std::int32_t n = highest + 1; n < std::numeric_limits<std::int32_t>::max() && n - highest <= kAttempts; ++n)
        if (!NameTaken(folder / CalculationReportName(n))) return n;
    return std::nullopt;
}

}  // namespace veltor
