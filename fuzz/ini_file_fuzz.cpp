// Settings files beside the program may be damaged or edited by hand: writing one key must keep
// every other line of the file as it was, and the key must read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini_file.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The lines of a written file, after its byte-order mark.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// `after` is `before` with one line replaced by the written key, or the key (with its section
// header and a blank line before it) inserted in one place.
bool KeepsOtherLines(const std::vector<std::string>& before, const std::vector<std::string>& after,
                     std::string_view section, std::string_view written) {
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const std::size_t removed = before.size() - head - tail;
    const std::size_t added = after.size() - head - tail;
    if (removed > 1 || added > 3) return false;
    const std::string header = "[" + std::string(section) + "]";
    for (std::size_t i = head; i < head + added; ++i)
        if (after[i] != written && after[i] != header && !after[i].empty()) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto ini = veltor::IniFile::Parse(text);
    (void)ini.ReadFloat("prir_gaz", "p", 0.6833);
    (void)ini.ReadInteger("namber", "n", 0);
    (void)ini.ReadString("gaz", "gz1", "0");

    const bool marked = ini.Text().starts_with(kByteOrderMark);
    const auto before = Lines(ini.Text());
    ini.WriteInteger("namber", "n", 7);
    if (ini.Text().starts_with(kByteOrderMark) != marked) __builtin_trap();   // the mark stays as it was
    const auto after = Lines(ini.Text());
    if (!KeepsOtherLines(before, after, "namber", "n=7")) __builtin_trap();
    ini.WriteString("gaz", "gz18", "1,5");
    if (!KeepsOtherLines(after, Lines(ini.Text()), "gaz", "gz18=1,5")) __builtin_trap();

    // What was written reads back, whatever the file held before.
    const auto again = veltor::IniFile::Parse(ini.Text());
    if (again.ReadInteger("namber", "n", -1) != 7) __builtin_trap();
    if (again.ReadString("gaz", "gz18", "") != "1,5") __builtin_trap();
    return 0;
}
