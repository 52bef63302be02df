// The signed self-update: checking, downloading, verifying and replacing the program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "update/transfer.h"

namespace veltor::update {

// Captions and messages of the check.
inline constexpr std::string_view kCaptionCheck = "Проверка обновления";
inline constexpr std::string_view kCaptionDownload = "Загрузка обновления";
inline constexpr std::string_view kCaptionError = "Ошибка";
inline constexpr std::string_view kCaptionProgress = "Обновление программы";
inline constexpr std::string_view kTextFileAccess = "Произошла ошибка во время доступа к файлу:\r\n";
inline constexpr std::string_view kTextCheckFailed = "Произошла ошибка во время проверки обновления.\r\n\r\n";
inline constexpr std::string_view kTextInfoMissing = "Информация об обновлении отсутствует на сервере.";
inline constexpr std::string_view kTextCheckConnection = "Проверьте интернет-соединение.";
inline constexpr std::string_view kTextInfoInvalid = "Информация об обновлении на сервере - некорректна.";
inline constexpr std::string_view kTextUpToDate = "У Вас на данный момент самая последняя версия!";
inline constexpr std::string_view kTextDownloadFailed = "Произошла ошибка во время загрузки обновления.\r\n\r\n";
// The "\r" alone after the first line break is how the message has always read.
inline constexpr std::string_view kTextUpdateMissing =
    "Произошла ошибка во время загрузки обновления.\r\n\rОбновление отсутствует на сервере.";
inline constexpr std::string_view kTextRejected = "Обновление отклонено: подпись не прошла проверку.";
inline constexpr std::string_view kTextNoArchitecture =
    "Обновление отклонено: в информации об обновлении не указана архитектура.";
inline constexpr std::string_view kTextNotTheSignedFile = "Обновление отклонено: полученный файл не совпадает с подписанным.";
inline constexpr std::string_view kTextUnsupported =
    "Библиотека libcurl не поддерживает защищенную загрузку (нужна версия 7.85 или новее).";
inline constexpr std::string_view kTextNoFolderAccess = "Не удалось установить обновление: нет доступа к папке программы.";
inline constexpr std::string_view kTextAnotherUpdate =
    "Не удалось установить обновление: программа уже обновляется другим процессом.";
inline constexpr std::string_view kTextInstalledFromPackage =
    "Программа установлена из пакета; обновите ее через менеджер пакетов.";

struct CheckSettings {
    std::string current_version;          // the running program's four-part version
    std::string url;                      // of the update-information file
    bool report_errors = true;
    bool report_up_to_date = false;
    std::filesystem::path program;        // the program file an update replaces
    std::string public_key_hex;           // the release key the update must be signed with
    bool check_only = false;              // say whether a verified newer version exists, ask nothing
    // The information file: small and quick; a server that never answers ends the check within 15 s.
    TransferLimits info_limits{10, 15, 15, 5, 64 * 1024};
    // The program file: slower than 1 KiB/s for 30 s is a stall; its length is bounded by the size
    // the offer signs, which replaces max_bytes.
    TransferLimits file_limits{10, 1800, 30, 5, 0, 1024};
};

// What the window does around the download of the program file: show the progress window, move its
// bar, and hide it. Progress returns false when the user pressed "Отмена".
class DownloadObserver {
public:
    virtual ~DownloadObserver() = default;
    virtual void Begin() {}
    virtual bool Progress(std::uint64_t /*received*/, std::uint64_t /*total*/) { return true; }
    virtual void End() {}
};

// How the check talks to the user: its messages and its one question, whether to install the
// newer version. The desktop program shows message boxes, the command line prints.
enum class UpdateIcon { kInformation, kWarning, kError };

class UpdateDialog {
public:
    virtual ~UpdateDialog() = default;
    virtual void Message(std::string_view caption, std::string_view text, UpdateIcon icon) = 0;
    // A question with "Да" and "Нет"; true for "Да".
    virtual bool AskYesNo(std::string_view caption, std::string_view text) = 0;
};

enum class CheckOutcome {
    kUpToDate,    // the offered version is not newer
    kAvailable,   // a verified newer version exists; only that was asked
    kDeclined,    // the user did not want the update
    kFailed,      // a transfer or the information file failed
    kRefused,     // the offer or the received file is not what the release key signed for this program,
                  // or the program may not be replaced
    kCancelled,   // the user stopped the download
    kInstalled,   // the program file was replaced; the caller starts it
};

// The whole check: fetch the information file, compare versions, verify its signature, ask, fetch
// the program file into a temporary file beside the program, check it is the signed one, keep the
// old program as "<program>.previous" and rename the new one onto the program. Messages and the
// question go to `dialog`; no text from the server reaches it with its control characters.
// `abort`, when given, is polled by every transfer: a program that closes stops the check with it.
CheckOutcome CheckForUpdate(const CheckSettings& settings, UpdateDialog& dialog, DownloadObserver* observer = nullptr,
                            const std::function<bool()>& abort = {});

// The version a program file carries in its stamp (read without running it); nothing when it has none.
std::optional<std::string> ProgramFileVersion(const std::filesystem::path& program);
// The same of the program's bytes at hand.
std::optional<std::string> VersionStampIn(std::string_view bytes);

// "<program>.previous": the program as it was before the last update.
std::filesystem::path PreviousProgramFile(const std::filesystem::path& program);

}  // namespace veltor::update
