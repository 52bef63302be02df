// The folders the program writes into, and whether a folder takes a new file.
#pragma once

#include <filesystem>
#include <string_view>

namespace veltor {

// Whether a file can be created in the folder: "temp.tp" is created there and removed again. A file
// of that name that is already there is left untouched.
bool FolderIsWritable(const std::filesystem::path& folder);

// Creates the folder where it is missing; true when files can be written into it.
bool EnsureWritableFolder(const std::filesystem::path& folder);

// A settings file beside the program: the program's file name with its extension replaced by the
// suffix (prog.exe and "_pg.ini" give prog_pg.ini).
std::filesystem::path SettingsFileFor(const std::filesystem::path& program_file, std::string_view suffix);

}  // namespace veltor
