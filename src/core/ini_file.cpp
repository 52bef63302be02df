/*
 * Keeps a settings file as its raw lines and reads sections and keys from them on each access, so
 * that a write changes only the line it touches. Parse splits the text into lines, dropping a
 * byte-order mark and the carriage returns. Value, HasSection and the Write functions find section
 * headers and keys again on each call, with IniSectionName, SplitIniLine and SameIniName. Text
 * joins the lines for Save.
 */
#include "core/ini_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/number_text.h"

namespace veltor {
namespace {

// Only space, tab, CR and LF count as blanks.
std::string_view Trim(std::string_view s) {
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// Only ASCII letters are folded, so other bytes, such as Cyrillic in UTF-8, must match exactly.
bool SameIniName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

std::optional<std::string_view> IniSectionName(std::string_view line) {
    line = Trim(line);
    // A header needs its closing bracket, and text after it is ignored: "[a] ;x" gives "a".
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

std::optional<IniKeyValue> SplitIniLine(std::string_view line) {
    const auto t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '#') return std::nullopt;
    const auto eq = t.find('=');
    if (eq == std::string_view::npos || eq == 0) return std::nullopt;
    const auto key = Trim(t.substr(0, eq));
    if (key.empty()) return std::nullopt;
    // The value may be empty: "k=" gives key "k" and an empty value.
    return IniKeyValue{key, Trim(t.substr(eq + 1))};
}

IniFile IniFile::Load(const std::filesystem::path& path, FileStatus* status) {
    auto file = ReadRegularFile(path);
    if (status) *status = file.status;
    return file.status.ok() ? Parse(file.data) : IniFile{};
}

IniFile IniFile::Parse(std::string_view text) {
    IniFile ini;
    // A UTF-8 byte-order mark is not part of the first line.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
        ini.byte_order_mark_ = true;
    }
    std::size_t start = 0;
    // A final line end adds no empty line: "a\n" gives one line, "a\n\n" gives two.
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ini.lines_.emplace_back(line);
        start = end + 1;
    }
    return ini;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
    bool in_section = false;
    // A section that appears twice is searched in each appearance, and the first match wins. Keys
    // above the first header are never found.
    for (const auto& line : lines_) {
        if (const auto name = IniSectionName(line)) {
            in_section = SameIniName(*name, section);
            continue;
        }
        if (!in_section) continue;
        if (const auto kv = SplitIniLine(line); kv && SameIniName(kv->key, key)) return std::string(kv->value);
    }
    return std::nullopt;
}

bool IniFile::HasSection(std::string_view section) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
        const auto name = IniSectionName(line);
        return name && SameIniName(*name, section);
    });
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    auto v = Value(section, key);
    return v ? *v : std::string(def);
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
    const auto v = Value(section, key);
    if (!v) return def;
    // Written with either separator by the program in one locale or another.
    const auto number = ParseNumber(NormalizeDecimal(*v));
    // Text that is not a number gives the default.
    return number ? *number : def;
}

long long IniFile::ReadInteger(std::string_view section, std::string_view key, long long def) const {
    const auto v = Value(section, key);
    // An empty value gives the default rather than 0.
    if (!v || v->empty()) return def;
    long long out = 0;
    const char* first = v->data();
    // std::from_chars refuses a leading plus, so it is skipped. Trailing text ("12x") or a value
    // beyond long long gives the default.
    if (*first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, v->data() + v->size(), out);
    if (ec != std::errc{} || ptr != v->data() + v->size()) return def;
    return out;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    std::string new_line = std::string(key) + "=" + std::string(value);
    // Replace the key inside its section, or add it after the section's last entry.
    std::optional<std::size_t> last_in_section;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = IniSectionName(lines_[i])) {
            if (last_in_section) break;
            if (SameIniName(*name, section)) last_in_section = i;
            continue;
        }
        if (!last_in_section) continue;
        if (const auto kv = SplitIniLine(lines_[i]); kv && SameIniName(kv->key, key)) {
            lines_[i] = std::move(new_line);
            return;
        }
        if (!Trim(lines_[i]).empty()) last_in_section = i;
    }
    if (last_in_section) {
        // The key goes after the section's last non-blank line, so the blank lines that separate
        // it from the next section stay below the new key.
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*last_in_section + 1), std::move(new_line));
        return;
    }
    // A new section is appended at the end, preceded by one blank line unless the file is empty or
    // already ends with one.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    std::string header(1, '[');
    header.append(section).push_back(']');
    lines_.push_back(std::move(header));
    lines_.push_back(std::move(new_line));
}

void IniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
    // Plain decimals, never an exponent: the stored settings are floats, kept to the digits that read
    // back to the same float.
    WriteString(section, key, ShortestText(static_cast<float>(value)));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, long long value) {
    WriteString(section, key, std::to_string(value));
}

std::string IniFile::Text() const {
    // Each line, including the last, ends with CR LF.
    std::string out = byte_order_mark_ ? "\xEF\xBB\xBF" : "";
    for (const auto& line : lines_) {
        out += line;
        out += "\r\n";
    }
    return out;
}

bool IniFile::Save(const std::filesystem::path& path, FileStatus* status) const {
    auto result = WriteFileSafely(path, Text());
    const bool ok = result.ok();
    // The result is moved only after ok() has been taken.
    if (status) *status = std::move(result);
    return ok;
}

}  // namespace veltor
