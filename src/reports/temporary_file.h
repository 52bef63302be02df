#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace veltor {

// A document is written beside its target under this name and moved onto the target only when
// complete, so that a failed write never leaves half a document under the user's file name.
inline std::filesystem::path TemporaryFor(const std::filesystem::path& target) {
    std::filesystem::path temp = target;
    temp += ".part";
    return temp;
}

// Moves the finished temporary file onto the target; on failure the temporary file is removed and
// the reason is given back.
inline std::optional<std::string> ReplaceWithTemporary(const std::filesystem::path& temp,
                                                       const std::filesystem::path& target) {
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (!ec) return std::nullopt;
    std::filesystem::remove(temp, ec);
    return "cannot replace " + target.string();
}

// Removes a temporary file that will not be completed.
inline void DiscardTemporary(const std::filesystem::path& temp) {
    std::error_code ec;
    std::filesystem::remove(temp, ec);
}

}  // namespace veltor
