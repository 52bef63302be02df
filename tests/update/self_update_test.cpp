// The update check against a real HTTP server, real libcurl and real libsodium.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/build_version.h"
#include <sys/stat.h>

#include "update/self_update.h"
#include "update_fixture.h"

namespace veltor::update {
namespace {

using test::DialogRecord;
using test::kNewProgram;
using test::kOldProgram;
using test::ReadAll;
namespace fs = std::filesystem;

constexpr const char* kCheckConnection =
    "Произошла ошибка во время проверки обновления.\r\n\r\nПроверьте интернет-соединение.";
constexpr const char* kDownloadConnection =
    "Произошла ошибка во время загрузки обновления.\r\n\r\nПроверьте интернет-соединение.";

// Records what the progress window would show, and presses "Отмена" when asked to.
class RecordingObserver final : public DownloadObserver {
public:
    void Begin() override { ++begun; }
    bool Progress(std::uint64_t received, std::uint64_t total) override {
        if (total > 0) last_total = total;
        last_received = received;
        return !(cancel_after_first_bytes && received > 0);
    }
    void End() override { ++ended; }
    bool cancel_after_first_bytes = false;
    int begun = 0, ended = 0;
    std::uint64_t last_received = 0, last_total = 0;
};

class SelfUpdate : public test::UpdateFixture {
protected:
    CheckSettings Settings(std::string_view info = "update.inf") {
        CheckSettings s;
        s.current_version = "1.9.9.9";
        s.url = server().Url(info);
        s.program = program();
        s.public_key_hex = key.PublicHex();
        // Short limits: no test waits long for a server that does not answer.
        s.info_limits = {2, 5, 3, 0, 64 * 1024};
        s.file_limits = {2, 5, 3, 0, 1024 * 1024};
        return s;
    }
    CheckOutcome Check(const CheckSettings& s, bool answer_yes = true, DownloadObserver* observer = nullptr) {
        if (answer_yes) dialog.QueueAnswer(true);
        return CheckForUpdate(s, dialog, observer);
    }
    // Only the last message, after the question when one was asked.
    DialogRecord LastMessage() const {
        return dialog.Transcript().empty() ? DialogRecord{} : dialog.Transcript().back();
    }
    void ExpectProgramUntouched() {
        EXPECT_EQ(ReadAll(program()), kOldProgram);
        EXPECT_EQ(AppFiles(), std::set<std::string>{"veltor"}) << "nothing may be left beside the program";
    }

    test::RecordingDialog dialog;
};

TEST_F(SelfUpdate, NewerSignedVersionIsAskedForAndInstalledKeepingThePrevious) {
    OfferSigned("veltor", "Новые приборы");
    RecordingObserver observer;
    EXPECT_EQ(Check(Settings(), true, &observer), CheckOutcome::kInstalled);

    ASSERT_EQ(dialog.Transcript().size(), 1u);
    const DialogRecord& ask = dialog.Transcript()[0];
    EXPECT_EQ(ask.kind, DialogRecord::Kind::kAsk);
    EXPECT_EQ(ask.caption, "Обновление программы до 2.0.0.0");
    EXPECT_EQ(ask.text, "Обнаружена новая версия программы: 2.0.0.0\r\nИзменения в версии: Новые приборы\r\n"
                        "Хотите обновить программу?");

    EXPECT_EQ(ReadAll(program()), kNewProgram);
    struct stat st {};
    ASSERT_EQ(::stat(program().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u) << "the new program keeps the program's permissions";
    EXPECT_EQ(ReadAll(PreviousProgramFile(program())), kOldProgram);
    EXPECT_EQ(AppFiles(), (std::set<std::string>{"veltor", "veltor.previous"}));
    EXPECT_FALSE(Requested("veltor.so")) << "the companion library is never fetched";

    EXPECT_EQ(observer.begun, 1);
    EXPECT_EQ(observer.ended, 1);
    EXPECT_EQ(observer.last_total, std::string_view(kNewProgram).size());
}

TEST_F(SelfUpdate, QuestionWithoutChangesAndAnswerNoChangesNothing) {
    OfferSigned();
    EXPECT_EQ(Check(Settings(), false), CheckOutcome::kDeclined);
    ASSERT_EQ(dialog.Transcript().size(), 1u);
    EXPECT_EQ(dialog.Transcript()[0].text, "Обнаружена новая версия программы: 2.0.0.0\r\nХотите обновить программу?");
    ExpectProgramUntouched();
    EXPECT_FALSE(Requested("veltor"));
}

// A signed release is installed only over an older program: the version the replaced file carries
// counts, whatever the program that runs the update is, so neither an older release (a downgrade)
// nor the same one again (a replay, which would overwrite the kept previous program) is installed.
TEST_F(SelfUpdate, NoReleaseReplacesANewerOrTheSameProgram) {
    for (const char* installed : {"3.0.0.0", "2.0.0.0"}) {
        SCOPED_TRACE(installed);
        const std::string stamped = std::string("program\0") + std::string(kVersionStampPrefix) + installed + ";\n";
        test::WriteAll(program(), stamped);
        test::WriteAll(PreviousProgramFile(program()), "the program before");
        EXPECT_EQ(ProgramFileVersion(program()), installed);
        OfferSigned();   // 2.0.0.0, newer than the running 1.9.9.9
        dialog.ClearTranscript();
        EXPECT_EQ(Check(Settings()), CheckOutcome::kUpToDate);
        EXPECT_EQ(ReadAll(program()), stamped);
        EXPECT_EQ(ReadAll(PreviousProgramFile(program())), "the program before");
        EXPECT_FALSE(Requested("veltor"));
    }
}

// What an update must never replace is refused with its reason before the question and before any
// download: a program the package manager keeps, a link, a kept previous program that is a folder.
TEST_F(SelfUpdate, NeverReplacesAPackagedProgramALinkOrAFolderInPlaceOfThePrevious) {
    const fs::path link = program().parent_path() / "veltor-link";
    fs::create_symlink(program(), link);
    struct Case {
        const char* what;
        fs::path program;
        std::string message;
    };
    const Case cases[] = {
        {"installed from a package", "/usr/bin/veltor-from-a-package",
         "Программа установлена из пакета; обновите ее через менеджер пакетов."},
        {"a symbolic link", link,
         "Не удалось установить обновление: " + link.string() + " - символическая ссылка на " + program().string() + "."},
    };
    OfferSigned();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckSettings s = Settings();
        s.program = c.program;
        dialog.ClearTranscript();
        EXPECT_EQ(CheckForUpdate(s, dialog), CheckOutcome::kRefused);
        ASSERT_EQ(dialog.Transcript().size(), 1u) << "no question";
        EXPECT_EQ(dialog.Transcript()[0].text, c.message);
    }
    fs::remove(link);
    const fs::path previous = PreviousProgramFile(program());
    fs::create_directory(previous);
    dialog.ClearTranscript();
    EXPECT_EQ(CheckForUpdate(Settings(), dialog), CheckOutcome::kRefused);
    ASSERT_EQ(dialog.Transcript().size(), 1u);
    EXPECT_EQ(dialog.Transcript()[0].text,
              "Не удалось установить обновление: на месте " + previous.string() + " ссылка или папка.");
    EXPECT_TRUE(fs::is_directory(previous));
    EXPECT_EQ(ReadAll(program()), kOldProgram);
    EXPECT_FALSE(Requested("veltor"));
    fs::remove(previous);
}

// Two updaters of one program never run at once: the second is refused while the first holds the
// program's folder, and the program stays as it was.
TEST_F(SelfUpdate, ASecondUpdaterOfTheSameProgramIsRefused) {
    OfferSigned();
    const int folder = ::open(program().parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Check(Settings()), CheckOutcome::kRefused);
    EXPECT_EQ(LastMessage().text, "Не удалось установить обновление: программа уже обновляется другим процессом.");
    EXPECT_FALSE(Requested("veltor"));
    ExpectProgramUntouched();
    ::close(folder);
    EXPECT_EQ(Check(Settings()), CheckOutcome::kInstalled) << "once the first has ended";
}

// The programs carry their own version where an update finds it.
TEST(ProgramFileVersion, TheBuiltProgramsCarryTheirVersion) {
    EXPECT_EQ(ProgramFileVersion(VELTOR_CALC_PROGRAM), ThisBuildVersion().file_version);
    EXPECT_EQ(ProgramFileVersion("/nonexistent/veltor"), std::nullopt);
}

TEST_F(SelfUpdate, VersionNotNewerEndsSilentlyOrReportsWhenAsked) {
    for (const char* running : {"2.0.0.0", "2.0.0.1", "10.0.0.0"}) {
        SCOPED_TRACE(running);
        OfferSigned();
        CheckSettings s = Settings();
        s.current_version = running;
        dialog.ClearTranscript();
        EXPECT_EQ(CheckForUpdate(s, dialog), CheckOutcome::kUpToDate);
        EXPECT_TRUE(dialog.Transcript().empty());

        s.report_up_to_date = true;
        EXPECT_EQ(CheckForUpdate(s, dialog), CheckOutcome::kUpToDate);
        EXPECT_EQ(LastMessage(), (DialogRecord{DialogRecord::Kind::kMessage, "Проверка обновления",
                                               "У Вас на данный момент самая последняя версия!", UpdateIcon::kInformation}));
    }
    ExpectProgramUntouched();
    EXPECT_FALSE(Requested("veltor"));
}

TEST_F(SelfUpdate, InformationFileFailuresGiveTheirMessages) {
    struct Case {
        std::string url;
        std::string text;
    };
    const std::string failed = "Произошла ошибка во время проверки обновления.\r\n\r\n";
    const std::string closed = "127.0.0.1:" + std::to_string(test::ClosedPort()) + "/update.inf";
    const Case cases[] = {
        {server().Url("missing.inf"), failed + "Информация об обновлении отсутствует на сервере."},
        {server().Url("status/500/update.inf"), failed + "Ошибка 500"},
        {server().Url("status/403/update.inf"), failed + "Ошибка 403"},
        {"http://" + closed, kCheckConnection},
        {"ftp://" + closed, kCheckConnection},
        // TLS against a server that speaks plain HTTP: the handshake fails.
        {"https://127.0.0.1:" + std::to_string(server().Port()) + "/update.inf", kCheckConnection},
        {server().Url("hang/update.inf"), kCheckConnection},
        {server().Url("truncated/update.inf"), kCheckConnection},
    };
    OfferSigned();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        CheckSettings s = Settings();
        s.url = c.url;
        dialog.ClearTranscript();
        EXPECT_EQ(CheckForUpdate(s, dialog), CheckOutcome::kFailed);
        ASSERT_EQ(dialog.Transcript().size(), 1u);
        EXPECT_EQ(LastMessage(), (DialogRecord{DialogRecord::Kind::kMessage, "Проверка обновления", c.text, UpdateIcon::kWarning}));

        s.report_errors = false;
        dialog.ClearTranscript();
        EXPECT_EQ(CheckForUpdate(s, dialog), CheckOutcome::kFailed);
        EXPECT_TRUE(dialog.Transcript().empty());
    }
    ExpectProgramUntouched();
}

TEST_F(SelfUpdate, InformationWithoutVersionOrFileIsIncorrect) {
    const char* texts[] = {
        "[Info]\nUpdate File=http://x/veltor\n",
        "[Info]\nUpdate Version=2.0.0.0\n",
        "[Info]\nUpdate Version=2.0\nUpdate File=http://x/veltor\n",
        "[Other]\nUpdate Version=2.0.0.0\nUpdate File=http://x/veltor\n",
        "<html>Not an INI file</html>",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        test::WriteAll(www() / "update.inf", text);
        dialog.ClearTranscript();
        EXPECT_EQ(CheckForUpdate(Settings(), dialog), CheckOutcome::kFailed);
        EXPECT_EQ(LastMessage(), (DialogRecord{DialogRecord::Kind::kMessage, "Проверка обновления",
                                               "Произошла ошибка во время проверки обновления.\r\n\r\n"
                                               "Информация об обновлении на сервере - некорректна.",
                                               UpdateIcon::kWarning}));
    }
}

TEST_F(SelfUpdate, ProgramFileFailuresGiveTheirMessagesAndLeaveTheProgram) {
    struct Case {
        std::string file;
        std::string text;
    };
    const Case cases[] = {
        {"gone/veltor", "Произошла ошибка во время загрузки обновления.\r\n\rОбновление отсутствует на сервере."},
        {"status/500/veltor", "Произошла ошибка во время загрузки обновления.\r\n\r\nОшибка 500"},
        {"truncated/veltor", kDownloadConnection},
        {"hang/veltor", kDownloadConnection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        OfferSigned(c.file);
        dialog.ClearTranscript();
        EXPECT_EQ(Check(Settings()), CheckOutcome::kFailed);
        ASSERT_EQ(dialog.Transcript().size(), 2u);
        EXPECT_EQ(LastMessage(), (DialogRecord{DialogRecord::Kind::kMessage, "Ошибка", c.text, UpdateIcon::kWarning}));
        ExpectProgramUntouched();
    }
}

TEST_F(SelfUpdate, UpdatesThatDoNotVerifyAreRefusedAndChangeNothing) {
    const test::ReleaseKey stranger;
    // The digest of other content: the first byte of the real one changed.
    const std::string other_sha = "00" + std::string(test::kNewProgramSha256).substr(2);
    struct Case {
        const char* what;
        std::string signature;
        std::string public_key;
    };
    const Case cases[] = {
        {"signed by another key", stranger.SignBase64(test::SignedText("2.0.0.0", "veltor", test::kNewProgramSha256)), key.PublicHex()},
        {"signed for other bytes", key.SignBase64(test::SignedText("2.0.0.0", "veltor", other_sha)), key.PublicHex()},
        // An old release's genuine signature passed off as a new version.
        {"old release relabelled", key.SignBase64(test::SignedText("1.0.0.0", "veltor", test::kNewProgramSha256)), key.PublicHex()},
        {"signed for another program", key.SignBase64(test::SignedText("2.0.0.0", "veltor-calc", test::kNewProgramSha256)), key.PublicHex()},
        {"damaged signature", "AAAA" + key.SignBase64(test::SignedText("2.0.0.0", "veltor", test::kNewProgramSha256)).substr(4), key.PublicHex()},
        {"no signature", "", key.PublicHex()},
        {"no public key", key.SignBase64(test::SignedText("2.0.0.0", "veltor", test::kNewProgramSha256)), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Offer("2.0.0.0", "veltor", c.signature);
        CheckSettings s = Settings();
        s.public_key_hex = c.public_key;
        dialog.ClearTranscript();
        EXPECT_EQ(Check(s), CheckOutcome::kRefused);
        EXPECT_EQ(LastMessage(), (DialogRecord{DialogRecord::Kind::kMessage, "Ошибка",
                                               "Обновление отклонено: подпись не прошла проверку.", UpdateIcon::kError}));
        ExpectProgramUntouched();
    }
}

TEST_F(SelfUpdate, UnwritableProgramFolderIsReportedBeforeTheQuestion) {
    // A folder below a regular file cannot exist, not even for root.
    test::WriteAll(app() / "file", "x");
    OfferSigned();
    CheckSettings s = Settings();
    s.program = app() / "file" / "veltor";
    dialog.ClearTranscript();
    EXPECT_EQ(CheckForUpdate(s, dialog), CheckOutcome::kRefused);
    // The only box: the user is not asked for an update that cannot be installed.
    ASSERT_EQ(dialog.Transcript().size(), 1u);
    EXPECT_EQ(LastMessage(), (DialogRecord{DialogRecord::Kind::kMessage, "Ошибка",
                                           "Не удалось установить обновление: нет доступа к папке программы.",
                                           UpdateIcon::kError}));
    EXPECT_FALSE(Requested("veltor"));
}

TEST_F(SelfUpdate, CancelStopsTheDownloadAndLeavesNothingBehind) {
    // Large enough that the first kilobyte is seen before the end.
    test::WriteAll(www() / "veltor", std::string(64 * 1024, 'x'));
    OfferSigned("slow/veltor");
    RecordingObserver observer;
    observer.cancel_after_first_bytes = true;
    EXPECT_EQ(Check(Settings(), true, &observer), CheckOutcome::kCancelled);
    EXPECT_EQ(dialog.Transcript().size(), 1u) << "only the question: a cancel is not an error";
    EXPECT_EQ(observer.ended, 1);
    EXPECT_GT(observer.last_received, 0u);
    ExpectProgramUntouched();
}

}  // namespace
}  // namespace veltor::update
