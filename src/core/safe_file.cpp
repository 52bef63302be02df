#include "core/safe_file.h"

#include <cerrno>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veltor {
namespace {

namespace fs = std::filesystem;

}  // namespace

FileError FileErrorOf(int e) {
    switch (e) {
    case EACCES:
    case EPERM: return FileError::kPermissionDenied;
    case EROFS: return FileError::kReadOnly;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FileError::kNoSpace;
    case EISDIR: return FileError::kNotRegularFile;
    default: return FileError::kIoError;
    }
}

namespace {

FileStatus Failure(FileError error, const fs::path& path, std::string_view why) {
    return {error, path.string() + ": " + std::string(why)};
}

FileStatus SystemFailure(const fs::path& path, int e) {
    return Failure(FileErrorOf(e), path, std::generic_category().message(e));
}

// The file to be replaced, checked before anything is created beside it.
struct Target {
    fs::path file;     // a symbolic link is replaced by the file it names
    fs::path folder;   // never empty: a bare name lies in the current folder
    bool exists = false;
    struct stat st {};
};

FileStatus Examine(const fs::path& target, Target& out) {
    const auto name = target.filename();
    if (name.empty() || name == "." || name == "..") return Failure(FileError::kNotRegularFile, target, "not a file name");
    out.file = target;
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::error_code ec;
        out.file = fs::canonical(target, ec);
        if (ec) return Failure(FileError::kNotRegularFile, target, "a link to nothing");
    }
    out.folder = out.file.has_parent_path() ? out.file.parent_path() : fs::path(".");

    struct stat folder {};
    if (::stat(out.folder.c_str(), &folder) != 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) return Failure(FileError::kMissingFolder, out.folder, "no such folder");
        return SystemFailure(out.folder, e);
    }
    if (!S_ISDIR(folder.st_mode)) return Failure(FileError::kMissingFolder, out.folder, "not a folder");

    if (::stat(out.file.c_str(), &out.st) != 0) {
        const int e = errno;
        if (e == ENOENT) return {};
        return SystemFailure(out.file, e);
    }
    out.exists = true;
    if (!S_ISREG(out.st.st_mode)) return Failure(FileError::kNotRegularFile, out.file, "not a regular file");
    // Root passes every permission check, so a file without a single write bit counts as read-only
    // by its mode alone: that is how a user protects a settings file.
    if ((out.st.st_mode & 0222) == 0) return Failure(FileError::kReadOnly, out.file, "the file is read-only");
    if (::faccessat(AT_FDCWD, out.file.c_str(), W_OK, AT_EACCESS) != 0) {
        const int e = errno;
        return Failure(e == EACCES || e == EROFS || e == EPERM ? FileError::kReadOnly : FileErrorOf(e), out.file,
                       std::generic_category().message(e));
    }
    return {};
}

// The temporary files of a target: ".<name>.XXXXXX" beside it, the name cut short enough for the
// name limit of the file system (255 bytes).
constexpr char kSuffixLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kSuffixLength = 6;
std::string TemporaryPrefix(const fs::path& file) { return "." + file.filename().string().substr(0, 200) + "."; }

// Removes the temporary file unless it has been renamed onto the target.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    // A new file of ours under a name nobody else holds. O_EXCL refuses any name already taken,
    // a planted symbolic link included, so nothing outside the folder can be written through it.
    FileStatus Create(const Target& target) {
        const std::string prefix = TemporaryPrefix(target.file);
        // A new target gets 0644 less the umask from the kernel; an existing one has its mode
        // set before the rename, so its content is never open to more users than before.
        const mode_t mode = target.exists ? 0600 : 0644;
        thread_local std::mt19937_64 random{std::random_device{}()};
        std::uniform_int_distribution<std::size_t> letter(0, sizeof kSuffixLetters - 2);
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string suffix(kSuffixLength, ' ');
            for (char& c : suffix) c = kSuffixLetters[letter(random)];
            const fs::path path = target.folder / (prefix + suffix);
            fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd_ >= 0) {
                path_ = path;
                struct stat st {};
                if (::fstat(fd_, &st) != 0) return SystemFailure(path_, errno);
                mode_ = target.exists ? target.st.st_mode & 07777 : st.st_mode & 07777;
                return {};
            }
            if (errno != EEXIST) return SystemFailure(target.folder, errno);
        }
        return Failure(FileError::kIoError, target.folder, "no free name for a temporary file");
    }

    FileStatus Write(std::string_view content) {
        while (!content.empty()) {
            const ssize_t n = ::write(fd_, content.data(), content.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return SystemFailure(path_, errno);
            if (n == 0) return Failure(FileError::kIoError, path_, "nothing written");
            content.remove_prefix(static_cast<std::size_t>(n));
        }
        return {};
    }

    // Hands the name to a library: our descriptor is closed so that it may open, truncate or
    // replace the file, and reopened afterwards (without following a link) to be flushed.
    FileStatus WriteWith(const TemporaryFileWriter& write, const Target& target) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) return SystemFailure(path_, errno);
        // Named after the target: the temporary name means nothing to the reader of a message.
        if (auto why = write(path_)) return Failure(why->error, target.file, why->reason);
        fd_ = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return SystemFailure(path_, errno);
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return SystemFailure(path_, errno);
        if (!S_ISREG(st.st_mode)) return Failure(FileError::kNotRegularFile, path_, "not a regular file");
        return {};
    }

    // Gives the file the target's owner and mode, flushes it and renames it onto the target.
    FileStatus Commit(const Target& target) {
        if (target.exists && (target.st.st_uid != ::geteuid() || target.st.st_gid != ::getegid())) {
            if (::fchown(fd_, target.st.st_uid, target.st.st_gid) != 0) {
                // Only root may give a file away; the user's own copy is the best the others get.
            }
        }
        if (::fchmod(fd_, mode_) != 0) return SystemFailure(path_, errno);
        if (::fsync(fd_) != 0) return SystemFailure(path_, errno);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) return SystemFailure(path_, errno);
        if (::rename(path_.c_str(), target.file.c_str()) != 0) return SystemFailure(target.file, errno);
        path_.clear();
        // The rename itself is on the disk only once the folder is flushed; a failure here does not
        // undo the replacement, so it is not reported.
        const int folder = ::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        return {};
    }

private:
    int fd_ = -1;
    fs::path path_;
    mode_t mode_ = 0644;
};

}  // namespace

std::string_view FileErrorText(FileError error, bool reading) {
    switch (error) {
        case FileError::kMissing: return "нет такого файла";
        case FileError::kMissingFolder: return "нет такой папки";
        case FileError::kNotRegularFile: return "это имя занято папкой или устройством";
        case FileError::kReadOnly: return "файл только для чтения";
        case FileError::kPermissionDenied: return "нет доступа";
        case FileError::kNoSpace: return "нет места на диске";
        case FileError::kNone:
        case FileError::kIoError:
        case FileError::kWriterFailed: break;
    }
    return reading ? "ошибка чтения" : "ошибка записи";
}

FileStatus WriteFileSafely(const fs::path& target, std::string_view content) {
    Target t;
    if (auto status = Examine(target, t); !status.ok()) return status;
    TemporaryFile temp;
    if (auto status = temp.Create(t); !status.ok()) return status;
    if (auto status = temp.Write(content); !status.ok()) return status;
    return temp.Commit(t);
}

FileStatus WriteFileSafelyWith(const fs::path& target, const TemporaryFileWriter& write) {
    Target t;
    if (auto status = Examine(target, t); !status.ok()) return status;
    TemporaryFile temp;
    if (auto status = temp.Create(t); !status.ok()) return status;
    if (auto status = temp.WriteWith(write, t); !status.ok()) return status;
    return temp.Commit(t);
}

void RemoveLeftoverTemporaries(const fs::path& target, std::chrono::seconds idle) {
    Target t;
    Examine(target, t);   // where the writes of the target put their files, even if it cannot be written now
    if (t.file.empty()) return;
    const std::string prefix = TemporaryPrefix(t.file);
    const auto now = fs::file_time_type::clock::now();
    std::error_code ec;
    for (fs::directory_iterator it(t.folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + kSuffixLength || !name.starts_with(prefix) ||
            name.find_first_not_of(kSuffixLetters, prefix.size()) != std::string::npos)
            continue;
        std::error_code e;
        // A link is never followed; a file still being written is younger than `idle`.
        if (!fs::is_regular_file(it->symlink_status(e)) || e) continue;
        const auto written = it->last_write_time(e);
        if (!e && now - written >= idle) fs::remove(it->path(), e);
    }
}

FileContent ReadRegularFile(const fs::path& path) {
    FileContent out;
    const auto fail = [&](FileStatus status) {
        out.data.clear();
        out.status = std::move(status);
        return out;
    };
    const auto system_fail = [&](int e) {
        if (e == ENOENT || e == ENOTDIR) return fail(Failure(FileError::kMissing, path, "no such file"));
        return fail(SystemFailure(path, e));
    };
    // Looked at before opening: opening a device may act on it, and a pipe would wait for a writer.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return system_fail(errno);
    if (!S_ISREG(st.st_mode)) return fail(Failure(FileError::kNotRegularFile, path, "not a regular file"));
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return system_fail(errno);
    // The name may have been given to something else between the look and the opening.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(Failure(FileError::kNotRegularFile, path, "not a regular file"));
    }
    out.data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            return system_fail(e);
        }
        if (n == 0) break;
        out.data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

}  // namespace veltor
