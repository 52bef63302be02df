// Reading regular files and writing files whole, through a temporary file and a rename.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace veltor {

// Why a file could not be read or written. The callers word the message for the user; `message`
// of FileStatus is the system's own explanation, for a log.
enum class FileError {
    kNone,
    kMissing,            // reading: there is no such file
    kMissingFolder,      // writing: the folder of the target does not exist or is not a folder
    kNotRegularFile,     // the name is taken by a folder, a pipe, a socket or a device
    kReadOnly,           // the target or its file system may not be written
    kPermissionDenied,   // the folder or the file is closed to this user
    kNoSpace,            // the disk or the user's quota is full
    kIoError,            // any other failure of the system
    kWriterFailed,       // the caller's writer gave up; `message` holds its reason
};

// The reason in the words of the program's messages ("нет доступа", "нет места на диске"...), for
// a message that names the file itself. `reading` words a failure of the system as a read error.
std::string_view FileErrorText(FileError error, bool reading = false);

struct FileStatus {
    FileError error = FileError::kNone;
    std::string message;

    bool ok() const { return error == FileError::kNone; }
};

// Writes `content` as the whole new text of `target`: a fresh temporary file beside the target,
// flushed to the disk, then renamed onto it, so that a crash or a failure leaves either the old
// file or the new one, never half of one. An existing target keeps its permission bits (and its
// owner where the system allows); a new one gets 0644 less the umask. A target that is not a
// regular file, or that may not be written (no write bit, or closed to the user), is refused and
// left as it is. A symbolic link as the target is followed: the file it names is replaced and the
// link stays. A name without a folder lies in the current folder.
[[nodiscard]] FileStatus WriteFileSafely(const std::filesystem::path& target, std::string_view content);

// The same for writers that want a file name (the spreadsheet and the document libraries): `write`
// gets the path of an empty temporary file of ours beside the target, which it may truncate or
// replace, and gives back nullopt when done or why it gave up: its reason, and the kind of failure
// where it knows one (a full disk), else kWriterFailed.
struct WriterFailure {
    FileError error = FileError::kWriterFailed;
    std::string reason;
    WriterFailure(std::string why) : reason(std::move(why)) {}   // implicit: a reason alone is a writer failure
    WriterFailure(FileError kind, std::string why) : error(kind), reason(std::move(why)) {}
};
using TemporaryFileWriter = std::function<std::optional<WriterFailure>(const std::filesystem::path& temporary)>;
// The kind of failure a system error number stands for.
FileError FileErrorOf(int system_error);
[[nodiscard]] FileStatus WriteFileSafelyWith(const std::filesystem::path& target, const TemporaryFileWriter& write);

// Removes the temporary files that writes of `target` left when their process was killed halfway,
// each untouched for at least `idle` (a write still running keeps writing to its own). Only regular
// files are removed; a link is never followed.
void RemoveLeftoverTemporaries(const std::filesystem::path& target, std::chrono::seconds idle);

struct FileContent {
    std::string data;
    FileStatus status;   // kMissing when there is no such file
};

// Reads a whole regular file. Pipes, sockets, devices and folders are refused without being
// opened for reading, so that a pipe in place of a settings file cannot hang the program.
FileContent ReadRegularFile(const std::filesystem::path& path);

}  // namespace veltor
