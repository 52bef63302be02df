// The program's version and release date as the build states them.
#pragma once

#include <string>
#include <string_view>

namespace veltor {

// The program's version and release date as the build states them.
struct BuildVersion {
    std::string file_version;   // four numbers separated by points
    std::string release_date;   // DD.MM.YY
};
BuildVersion ThisBuildVersion();

// Every program carries its version in its file as "<kVersionStampPrefix><version>;", so that an
// update can tell the version of the file it replaces without running it.
inline constexpr std::string_view kVersionStampPrefix = "veltor-file-version:";

// The file version as the caption and the reports show it: at most 10 characters.
std::string VersionTextFrom(std::string_view file_version);

}  // namespace veltor
