#include "reports/numbering.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <vector>
#include <system_error>

#include "core/ini_file.h"
#include "core/text.h"

namespace veltor {
namespace {

constexpr std::string_view kSection = "namber";
constexpr std::string_view kKey = "n";

// A line a settings file can hold: blank, a comment, a section header or key=value, in valid UTF-8
// without control characters.
bool SettingsLine(std::string_view line) {
    if (FirstLineNotUtf8(line) != 0) return false;
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
    const std::string_view t = TrimBlanks(line);
    return t.empty() || t.front() == ';' || t.front() == '#' || IniSectionName(t) || SplitIniLine(t);
}

}  // namespace

std::string CounterFileText(std::string_view old_text, std::int32_t n) {
    const std::string counter = "n=" + std::to_string(n) + "\n";
    const std::string clean = "[" + std::string(kSection) + "]\n" + counter;
    const IniFile old_file = IniFile::Parse(old_text);
    const bool bom = old_file.HasByteOrderMark();
    const std::vector<std::string>& lines = old_file.Lines();
    // A file that is not a settings file any more (binary junk, a broken encoding) has nothing
    // worth keeping: it becomes the counter alone.
    for (const std::string& line : lines)
        if (!SettingsLine(line)) return clean;

    // One counter section, where the first one was, holding the number once and whatever else the
    // counter sections held; every other line stays as it was.
    std::string out = bom ? "\xEF\xBB\xBF" : "";
    std::string kept_in_section;
    std::size_t section_at = std::string::npos;
    bool in_counter = false;
    for (const std::string& line : lines) {
        if (const auto name = IniSectionName(line)) {
            in_counter = SameIniName(*name, kSection);
            if (in_counter && section_at == std::string::npos) section_at = out.size();
            if (!in_counter) out.append(line).push_back('\n');
            continue;
        }
        if (!in_counter) {
            out.append(line).push_back('\n');
        } else if (const auto kv = SplitIniLine(line); !(kv && SameIniName(kv->key, kKey)) && !TrimBlanks(line).empty()) {
            kept_in_section.append(line).push_back('\n');
        }
    }
    if (section_at == std::string::npos) {
        if (!out.empty() && out != "\xEF\xBB\xBF" && !out.ends_with("\n\n")) out += "\n";
        section_at = out.size();
    }
    out.insert(section_at, clean + kept_in_section);
    return out;
}

std::int32_t ReadCalculationNumber(const std::filesystem::path& counter_file) {
    const long long n = IniFile::Load(counter_file).ReadInteger(kSection, kKey, 1);
    if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) return 1;
    return static_cast<std::int32_t>(n);
}

FileStatus StoreCalculationNumber(const std::filesystem::path& counter_file, std::int32_t n,
                                  const std::function<bool()>& folder_check, bool* unreadable) {
    if (unreadable) *unreadable = false;
    if (folder_check && !folder_check())
        return {FileError::kPermissionDenied, counter_file.string() + ": the folder takes no file"};
    const FileContent old = ReadRegularFile(counter_file);
    // A counter that is there but cannot be read would lose its other keys if written anew.
    if (!old.status.ok() && old.status.error != FileError::kMissing) {
        if (unreadable) *unreadable = true;
        return old.status;
    }
    return WriteFileSafely(counter_file, CounterFileText(old.data, n));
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
