/*
 * Tells whether a folder accepts a new file by creating and then removing a probe file there, and
 * builds settings-file paths beside the program. EnsureWritableFolder first creates any missing
 * folders and then asks FolderIsWritable, so its answer comes from the probe alone.
 */
#include "core/folders.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace veltor {

bool FolderIsWritable(const std::filesystem::path& folder) {
    // Created exclusively, so that a file of that name the user keeps there is never truncated or
    // deleted by the probe.
    const std::filesystem::path probe = folder / "temp.tp";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    std::filesystem::path created = probe;
    // The name is already taken, so a second name with the process id appended is tried, still
    // exclusively.
    if (fd < 0 && errno == EEXIST) {
        created = folder / ("temp.tp." + std::to_string(::getpid()));
        fd = ::open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd < 0) return false;
    ::close(fd);
    // A probe that cannot be removed does not change the answer: the file was created, so the
    // folder is writable.
    std::error_code ignored;
    std::filesystem::remove(created, ignored);
    return true;
}

bool EnsureWritableFolder(const std::filesystem::path& folder) {
    // Errors are ignored here; a folder that could not be created makes the probe fail instead.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return FolderIsWritable(folder);
}

std::filesystem::path SettingsFileFor(const std::filesystem::path& program_file, std::string_view suffix) {
    std::filesystem::path file = program_file;
    file.replace_filename(program_file.stem().string() + std::string(suffix));
    return file;
}

}  // namespace veltor
