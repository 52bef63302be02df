// INI settings files, read and rewritten keeping every other line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/safe_file.h"

namespace veltor {

// The lines of a settings file: "[name]" gives the section's name (anything else is no header);
// "key=value" its key and value, blanks around them trimmed (a comment, a blank line or a line
// without a key gives none). Names compare without regard to ASCII case.
std::optional<std::string_view> IniSectionName(std::string_view line);
struct IniKeyValue {
    std::string_view key, value;
};
std::optional<IniKeyValue> SplitIniLine(std::string_view line);
bool SameIniName(std::string_view a, std::string_view b);

// A small settings file of "[section]" headers and "key=value" lines, kept beside the program.
// Reading is forgiving: a missing file is an empty one, a damaged line is kept but ignored, and a
// value that is not what the caller asks for gives the caller's default. Section and key names
// compare without regard to ASCII case. Writing keeps every other line as it was.
class IniFile {
public:
    IniFile() = default;

    // Reads the file; a missing or unreadable file, or a name that is not a regular file, gives an
    // empty document. `status`, when given, tells which.
    static IniFile Load(const std::filesystem::path& path, FileStatus* status = nullptr);
    static IniFile Parse(std::string_view text);

    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    bool HasSection(std::string_view section) const;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // Numbers are read with the process's decimal separator.
    double ReadFloat(std::string_view section, std::string_view key, double def) const;
    long long ReadInteger(std::string_view section, std::string_view key, long long def) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // Written as the shortest text that reads back the same float, with the process's separator.
    void WriteFloat(std::string_view section, std::string_view key, double value);
    void WriteInteger(std::string_view section, std::string_view key, long long value);

    std::string Text() const;
    // The lines as read (without their line ends) and whether a byte-order mark stood before them.
    const std::vector<std::string>& Lines() const { return lines_; }
    bool HasByteOrderMark() const { return byte_order_mark_; }

    // Writes the document through a temporary file in the same folder and a rename, so that a crash
    // leaves either the old or the new file, never a half-written one. A read-only file is left
    // alone. False when it cannot write; `status`, when given, tells why.
    bool Save(const std::filesystem::path& path, FileStatus* status = nullptr) const;

private:
    std::vector<std::string> lines_;
    bool byte_order_mark_ = false;   // written back as it was found
};

}  // namespace veltor
