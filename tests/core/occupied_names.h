#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace veltor::test {

// A file's name taken by something that is no regular file. Opened as a file, a pipe would wait for
// a writer for ever.
struct OccupiedName {
    const char* what;
    bool (*make)(const std::filesystem::path&);
};

inline const OccupiedName kOccupiedNames[] = {
    {"a pipe", [](const std::filesystem::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
    {"a folder", [](const std::filesystem::path& p) { return std::filesystem::create_directory(p); }},
};

}  // namespace veltor::test
