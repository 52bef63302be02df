#include "update/self_update.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "core/build_version.h"
#include "core/safe_file.h"
#include "core/folders.h"
#include "core/text.h"
#include "update/signature.h"
#include "update/update_info.h"

namespace veltor::update {
namespace {

namespace fs = std::filesystem;
using Outcome = TransferResult::Outcome;

}  // namespace

namespace {

// A stamp is no longer than this, prefix and closing ";" included.
constexpr std::size_t kStampLength = 64;

}  // namespace

std::optional<std::string> VersionStampIn(std::string_view bytes) {
    const std::string_view prefix = kVersionStampPrefix;
    std::optional<std::string> found;
    for (std::size_t at = bytes.find(prefix); at != std::string_view::npos; at = bytes.find(prefix, at + 1)) {
        const std::size_t end = bytes.find(';', at + prefix.size());
        if (end == std::string_view::npos || end - at > kStampLength) continue;
        const std::string version(bytes.substr(at + prefix.size(), end - at - prefix.size()));
        // The updater's own search text stands in the program too, followed by no version.
        if (IsVersionText(version)) found = version;
    }
    return found;
}

std::optional<std::string> ProgramFileVersion(const fs::path& program) {
    const int fd = ::open(program.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Read in blocks with an overlap as long as a stamp, so that no stamp is cut at a block's edge.
    constexpr std::size_t kBlock = 1 << 16;
    std::string window;
    std::optional<std::string> found;
    char block[kBlock];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n <= 0) break;
        window.append(block, static_cast<std::size_t>(n));
        if ((found = VersionStampIn(window))) break;
        if (window.size() > kStampLength) window.erase(0, window.size() - kStampLength);
    }
    ::close(fd);
    return found;
}

namespace {

// An exclusive lock on a folder, taken at once or not at all; nothing is written into the folder.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);   // closing releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

// Why the program must not be replaced by an update at all; empty when it may be.
std::string UnreplaceableProgram(const fs::path& program) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(program, ec).lexically_normal();
    if (absolute.string().starts_with("/usr/")) return std::string(kTextInstalledFromPackage);
    struct stat st {};
    if (::lstat(program.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        const fs::path target = fs::read_symlink(program, ec);
        return "Не удалось установить обновление: " + program.string() + " - символическая ссылка на " +
               target.string() + ".";
    }
    const fs::path previous = PreviousProgramFile(program);
    if (::lstat(previous.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return "Не удалось установить обновление: на месте " + previous.string() + " ссылка или папка.";
    return {};
}

// The program can be replaced only when its folder takes a new file and the program file itself is
// not protected. Asked before the download, so that nothing is fetched in vain.
bool ProgramIsReplaceable(const fs::path& program) {
    const fs::path folder = program.has_parent_path() ? program.parent_path() : fs::path(".");
    if (!FolderIsWritable(folder)) return false;
    struct stat st {};
    if (::stat(program.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0 && ::access(program.c_str(), W_OK) == 0;
}

// Keeps the running program as "<program>.previous". A hard link costs nothing and stays valid after
// the rename; a file system without links gets a copy.
bool KeepPrevious(const fs::path& program) {
    const fs::path previous = PreviousProgramFile(program);
    std::error_code ec;
    if (!fs::exists(program, ec)) return true;
    fs::remove(previous, ec);
    if (ec) return false;
    fs::create_hard_link(program, previous, ec);
    if (!ec) return true;
    ec.clear();
    fs::copy_file(program, previous, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string StatusText(long status) { return "Ошибка " + std::to_string(status); }

// Mode 0755 for the program file, without following a link put in its place.
void MakeExecutable(const fs::path& program) {
    const int fd = ::open(program.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    ::fchmod(fd, 0755);
    ::close(fd);
}

}  // namespace

fs::path PreviousProgramFile(const fs::path& program) {
    fs::path previous = program;
    previous += ".previous";
    return previous;
}

CheckOutcome CheckForUpdate(const CheckSettings& s, UpdateDialog& dialog, DownloadObserver* observer,
                            const std::function<bool()>& abort) {
    const auto aborted = [&] { return abort && abort(); };
    const auto refuse = [&](std::string_view text) {
        dialog.Message(kCaptionError, text, UpdateIcon::kError);
        return CheckOutcome::kRefused;
    };

    // The information file is small and is kept in memory: no temporary file is needed for it.
    std::string text;
    const TransferResult info_transfer = Fetch(
        s.url, s.info_limits,
        [&](const char* data, std::size_t size) {
            text.append(data, size);
            return true;
        },
        [&](std::uint64_t, std::uint64_t) { return !aborted(); });
    if (info_transfer.outcome == Outcome::kCancelled) return CheckOutcome::kCancelled;
    if (info_transfer.outcome != Outcome::kOk) {
        if (s.report_errors) {
            std::string message(kTextCheckFailed);
            switch (info_transfer.outcome) {
                case Outcome::kNotFound: message += kTextInfoMissing; break;
                case Outcome::kStatus: message += StatusText(info_transfer.status); break;
                case Outcome::kTooLarge: message += kTextInfoInvalid; break;
                case Outcome::kUnsupported: message += kTextUnsupported; break;
                default: message += kTextCheckConnection; break;
            }
            dialog.Message(kCaptionCheck, message, UpdateIcon::kWarning);
        }
        return CheckOutcome::kFailed;
    }

    const UpdateInfo info = ParseUpdateInfo(text);
    if (info.file_url.empty() || !IsVersionText(info.version) || !IsSizeText(info.size) ||
        !IsSha256Text(info.sha256) || !(info.expires.empty() || IsDateText(info.expires))) {
        if (s.report_errors) dialog.Message(kCaptionCheck, std::string(kTextCheckFailed) + std::string(kTextInfoInvalid), UpdateIcon::kWarning);
        return CheckOutcome::kFailed;
    }
    // The offered version must be newer than the program it replaces (read from its file; the running
    // one's where the file has no stamp): an older or the same release is never installed again, so
    // a replayed release cannot take back an update nor overwrite the kept previous program.
    const auto not_newer = [&] {
        if (CompareVersions(info.version, s.current_version) <= 0) return true;
        // Read from the file only when the offer could be installed at all: the check at start runs often.
        const std::optional<std::string> installed = ProgramFileVersion(s.program);
        return installed && CompareVersions(info.version, *installed) <= 0;
    };
    if (not_newer()) {
        if (s.report_up_to_date) dialog.Message(kCaptionCheck, kTextUpToDate, UpdateIcon::kInformation);
        return CheckOutcome::kUpToDate;
    }

    // The signature covers everything shown and checked from here on (the changes text included), so
    // it is verified before the question. Without a key nothing could be verified.
    if (info.arch.empty()) return refuse(kTextNoArchitecture);
    const std::optional<PublicKey> key = PublicKeyFromHex(s.public_key_hex);
    if (!key || !VerifySignature(CanonicalUpdateText(info, s.program.filename().string()), info.signature, *key))
        return refuse(kTextRejected);
    if (info.arch != ProgramArchitecture())
        return refuse("Обновление отклонено: выпуск собран для " + EscapeControls(info.arch) + ", а программа - для " +
                      std::string(ProgramArchitecture()) + ".");
    if (!info.expires.empty() && TodayUtc() > info.expires)
        return refuse("Обновление отклонено: срок выпуска истек " + info.expires + ".");

    // Text from the server reaches a terminal or a label only without its control characters.
    std::string offer = "Обнаружена новая версия программы: " + info.version;
    if (!info.changes.empty()) offer += "\r\nИзменения в версии: " + EscapeControls(info.changes);
    if (s.check_only) {
        dialog.Message(kCaptionCheck, offer, UpdateIcon::kInformation);
        return CheckOutcome::kAvailable;
    }

    // What an update must never replace, said before the question: a program the package manager
    // keeps, a link (its target may lie anywhere), a kept previous program that is a link or a folder.
    if (const std::string why = UnreplaceableProgram(s.program); !why.empty()) return refuse(why);

    // A folder that takes no new file is said before the question, not after the user agreed.
    if (!ProgramIsReplaceable(s.program)) return refuse(kTextNoFolderAccess);

    if (!dialog.AskYesNo("Обновление программы до " + info.version, offer + "\r\nХотите обновить программу?"))
        return CheckOutcome::kDeclined;

    // One update of a program folder at a time: a second one would keep the first one's new program
    // as "previous" and could lose the old one. The lock goes with this function's end.
    const fs::path folder = s.program.has_parent_path() ? s.program.parent_path() : fs::path(".");
    const FolderLock lock(folder);
    if (!lock.held()) return refuse(kTextAnotherUpdate);
    // The temporary files of an update killed halfway: under the lock none belongs to one still running.
    RemoveLeftoverTemporaries(s.program, std::chrono::seconds(0));

    // The program file goes straight into a temporary file beside the program, never beyond its signed
    // size; it is renamed onto the program only when it is exactly the signed file. Any other ending
    // removes it.
    TransferLimits file_limits = s.file_limits;
    file_limits.max_bytes = std::stoull(info.size);
    bool not_signed = false;   // complete, but of another size or hash than the signed file
    std::optional<TransferResult> fetched;
    std::error_code ec;
    const bool program_existed = fs::exists(s.program, ec);
    if (observer) observer->Begin();
    const FileStatus written = WriteFileSafelyWith(s.program, [&](const fs::path& temporary) -> std::optional<std::string> {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return std::generic_category().message(errno);
        Sha256 hash;
        std::uint64_t received = 0;
        const TransferResult& file_transfer = fetched.emplace(Fetch(
            info.file_url, file_limits,
            [&](const char* data, std::size_t size) {
                hash.Update(data, size);
                received += size;
                return WriteAll(fd, data, size);
            },
            [&](std::uint64_t now, std::uint64_t total) {
                if (aborted()) return false;
                return observer ? observer->Progress(now, total) : true;
            }));
        const bool closed = ::close(fd) == 0;
        if (file_transfer.outcome != Outcome::kOk) return file_transfer.error;
        if (!closed) return std::string("the downloaded file could not be closed");
        if (received != file_limits.max_bytes || hash.HexDigest() != info.sha256) {
            not_signed = true;
            return std::string("not the signed file");
        }
        if (!KeepPrevious(s.program)) return std::string("the previous program could not be kept");
        return std::nullopt;
    });
    if (observer) observer->End();
    if (written.ok()) {
        // A program the update creates is a program: everybody may run it, only its owner change it.
        if (!program_existed) MakeExecutable(s.program);
        return CheckOutcome::kInstalled;
    }

    if (fetched && fetched->outcome == Outcome::kCancelled) return CheckOutcome::kCancelled;
    if (fetched && fetched->outcome == Outcome::kTooLarge)
        return refuse("Обновление отклонено: файл программы больше подписанного размера (" + info.size + " байт).");
    if (not_signed) return refuse(std::string(kTextNotTheSignedFile));
    if (!fetched || fetched->outcome == Outcome::kWriteFailed || fetched->outcome == Outcome::kOk) {
        // The temporary file, the copy of the old program or the rename failed.
        dialog.Message(kCaptionDownload, std::string(kTextFileAccess) + s.program.string(), UpdateIcon::kWarning);
    } else if (s.report_errors) {
        const TransferResult& file_transfer = *fetched;
        switch (file_transfer.outcome) {
            case Outcome::kNotFound: dialog.Message(kCaptionError, kTextUpdateMissing, UpdateIcon::kWarning); break;
            case Outcome::kStatus:
                dialog.Message(kCaptionError, std::string(kTextDownloadFailed) + StatusText(file_transfer.status),
                               UpdateIcon::kWarning);
                break;
            case Outcome::kUnsupported:
                dialog.Message(kCaptionError, std::string(kTextDownloadFailed) + std::string(kTextUnsupported),
                               UpdateIcon::kWarning);
                break;
            default:
                dialog.Message(kCaptionError, std::string(kTextDownloadFailed) + std::string(kTextCheckConnection),
                               UpdateIcon::kWarning);
                break;
        }
    }
    return CheckOutcome::kFailed;
}

}  // namespace veltor::update
