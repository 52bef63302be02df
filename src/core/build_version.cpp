#include "core/build_version.h"

#include "core/build_version_data.h"

namespace veltor {

// The stamp in the program file, kept whole (an update reads it there without running the program).
extern const char kVersionStamp[];
[[gnu::used]] const char kVersionStamp[] = "veltor-file-version:" VELTOR_FILE_VERSION ";";

BuildVersion ThisBuildVersion() {
    std::string_view stamp(kVersionStamp);
    stamp.remove_prefix(kVersionStampPrefix.size());
    stamp.remove_suffix(1);
    return {std::string(stamp), kBuildReleaseDate};
}

std::string VersionTextFrom(std::string_view file_version) {
    return std::string(file_version.substr(0, 10));
}

}  // namespace veltor
