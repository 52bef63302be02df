#include "core/build_version.h"

#include "core/build_version_data.h"

namespace veltor {

BuildVersion ThisBuildVersion() { return {kBuildFileVersion, kBuildReleaseDate}; }

std::string VersionTextFrom(std::string_view file_version) {
    return std::string(file_version.substr(0, 10));
}

}  // namespace veltor
