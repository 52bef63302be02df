// The update check against a real HTTP server, real libcurl and real libsodium.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/build_version.h"
#include <sys/stat.h>

#include <cstdio>

#include "update/self_update.h"
#include "update/update_info.h"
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
    test::Release release;
    release.changes = "Новые приборы";
    OfferSigned(release);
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
    // Named as the program the release is signed for.
    const fs::path link = folder_.path() / "elsewhere" / "veltor";
    fs::create_directories(link.parent_path());
    fs::create_symlink(program(), link);
    struct Case {
        const char* what;
        fs::path program;
        std::string message;
    };
    const Case cases[] = {
        {"installed from a package", "/usr/lib/veltor-from-a-package/veltor",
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
    const std::string sizes = "Update Size=20\nUpdate SHA256=" + std::string(test::kNewProgramSha256) + "\n";
    const std::string complete = "[Info]\nUpdate Version=2.0.0.0\nUpdate File=http://x/veltor\n";
    const std::string texts[] = {
        "[Info]\nUpdate File=http://x/veltor\n" + sizes,
        "[Info]\nUpdate Version=2.0.0.0\n" + sizes,
        "[Info]\nUpdate Version=2.0\nUpdate File=http://x/veltor\n" + sizes,
        "[Other]\nUpdate Version=2.0.0.0\nUpdate File=http://x/veltor\n" + sizes,
        "<html>Not an INI file</html>",
        // The program file's size and digest are part of every offer.
        complete,
        complete + "Update Size=20\n",
        complete + "Update Size=-20\nUpdate SHA256=" + std::string(test::kNewProgramSha256) + "\n",
        complete + "Update Size=0\nUpdate SHA256=" + std::string(test::kNewProgramSha256) + "\n",
        complete + "Update Size=20\nUpdate SHA256=" + std::string(64, 'G') + "\n",
        complete + sizes + "Update Expires=2027-02-30\n",
        complete + sizes + "Update Expires=31.12.2027\n",
    };
    for (const std::string& text : texts) {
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
        OfferSigned({}, c.file);
        dialog.ClearTranscript();
        EXPECT_EQ(Check(Settings()), CheckOutcome::kFailed);
        ASSERT_EQ(dialog.Transcript().size(), 2u);
        EXPECT_EQ(LastMessage(), (DialogRecord{DialogRecord::Kind::kMessage, "Ошибка", c.text, UpdateIcon::kWarning}));
        ExpectProgramUntouched();
    }
}

// The signature covers every field of the offer but the address: anything changed after signing,
// and anything not signed by the release key, is refused before the question and before the download.
TEST_F(SelfUpdate, OffersThatDoNotVerifyAreRefusedBeforeTheQuestion) {
    const test::ReleaseKey stranger;
    const test::Release genuine;
    const auto with = [&](auto change) {
        test::Release r = genuine;
        change(r);
        return r;
    };
    struct Case {
        const char* what;
        test::Release offered;
        std::string signature;
        std::string public_key;
    };
    const Case cases[] = {
        {"signed by another key", genuine, stranger.SignBase64(test::SignedText(genuine)), key.PublicHex()},
        // An old release's genuine signature passed off as a new version.
        {"old release relabelled", genuine, key.SignBase64(test::SignedText(with([](auto& r) { r.version = "1.0.0.0"; }))), key.PublicHex()},
        {"signed for another program", genuine, key.SignBase64(test::SignedText(with([](auto& r) { r.file = "veltor-calc"; }))), key.PublicHex()},
        {"changes text added", with([](auto& r) { r.changes = "Обязательно обновите"; }), key.SignBase64(test::SignedText(genuine)), key.PublicHex()},
        {"expiry taken away", genuine, key.SignBase64(test::SignedText(with([](auto& r) { r.expires = "2020-01-01"; }))), key.PublicHex()},
        {"size raised", with([](auto& r) { r.size = "536870912"; }), key.SignBase64(test::SignedText(genuine)), key.PublicHex()},
        {"signed in the first form, without architecture and size", genuine,
         key.SignBase64("veltor-update 1\nversion=2.0.0.0\nfile=veltor\nsha256=" + std::string(test::kNewProgramSha256) + "\n"),
         key.PublicHex()},
        {"damaged signature", genuine, "AAAA" + key.SignBase64(test::SignedText(genuine)).substr(4), key.PublicHex()},
        {"no signature", genuine, "", key.PublicHex()},
        {"no public key", genuine, key.SignBase64(test::SignedText(genuine)), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Offer(c.offered, "veltor", c.signature);
        CheckSettings s = Settings();
        s.public_key_hex = c.public_key;
        dialog.ClearTranscript();
        EXPECT_EQ(Check(s), CheckOutcome::kRefused);
        ASSERT_EQ(dialog.Transcript().size(), 1u) << "no question";
        EXPECT_EQ(LastMessage(), (DialogRecord{DialogRecord::Kind::kMessage, "Ошибка",
                                               "Обновление отклонено: подпись не прошла проверку.", UpdateIcon::kError}));
        ExpectProgramUntouched();
    }
    EXPECT_FALSE(Requested("veltor"));
}

// The running program's architecture by the system's own package tool.
std::string DpkgArchitecture() {
    std::string arch;
    if (FILE* p = ::popen("dpkg --print-architecture 2>/dev/null", "r")) {
        char line[64] = {};
        if (std::fgets(line, sizeof line, p)) arch = line;
        ::pclose(p);
    }
    while (!arch.empty() && (arch.back() == '\n' || arch.back() == ' ')) arch.pop_back();
    return arch;
}

TEST(ProgramArchitecture, IsTheSystemsArchitecture) {
    const std::string dpkg = DpkgArchitecture();
    if (dpkg.empty()) GTEST_SKIP() << "no dpkg";
    EXPECT_EQ(ProgramArchitecture(), dpkg);
}

// A genuinely signed release that does not fit this program: built for another architecture, past
// its last day, or not naming an architecture at all. Each is refused, says why, and fetches nothing.
TEST_F(SelfUpdate, SignedReleasesForAnotherMachineOrPastTheirLastDayAreRefused) {
    const std::string ours(ProgramArchitecture());
    const std::string other = ours == "arm64" ? "amd64" : "arm64";
    struct Case {
        const char* what;
        test::Release release;
        std::string message;
    };
    test::Release foreign, expired, no_arch;
    foreign.arch = other;
    expired.expires = "2020-01-01";
    no_arch.arch = "";
    const Case cases[] = {
        {"another architecture", foreign,
         "Обновление отклонено: выпуск собран для " + other + ", а программа - для " + ours + "."},
        {"expired", expired, "Обновление отклонено: срок выпуска истек 2020-01-01."},
        {"no architecture", no_arch, "Обновление отклонено: в информации об обновлении не указана архитектура."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OfferSigned(c.release);
        dialog.ClearTranscript();
        EXPECT_EQ(Check(Settings()), CheckOutcome::kRefused);
        ASSERT_EQ(dialog.Transcript().size(), 1u) << "no question";
        EXPECT_EQ(LastMessage(), (DialogRecord{DialogRecord::Kind::kMessage, "Ошибка", c.message, UpdateIcon::kError}));
        ExpectProgramUntouched();
    }
    EXPECT_FALSE(Requested("veltor"));

    test::Release lasting;
    lasting.expires = "2999-12-31";
    OfferSigned(lasting);
    EXPECT_EQ(Check(Settings()), CheckOutcome::kInstalled) << "an expiry still to come";
}

// The program file must be exactly the signed one: the transfer stops at the signed size, so a
// bigger stream is refused for its size, whether or not it announces its length; a smaller or a
// different file is refused for not being the signed one. None is blamed on the signature.
TEST_F(SelfUpdate, AProgramFileOtherThanTheSignedOneIsRefusedForWhatItIs) {
    test::WriteAll(www() / "big", std::string(256 * 1024, 'x'));
    test::WriteAll(www() / "other", "new program 2.0.0.1\n");   // the same size, other bytes
    test::WriteAll(www() / "short", "new program");
    const std::string too_big = "Обновление отклонено: файл программы больше подписанного размера (20 байт).";
    const std::string not_signed = "Обновление отклонено: полученный файл не совпадает с подписанным.";
    struct Case {
        const char* path;
        std::string message;
    };
    const Case cases[] = {
        {"big", too_big}, {"endless/big", too_big}, {"other", not_signed}, {"short", not_signed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        OfferSigned({}, c.path);
        dialog.ClearTranscript();
        EXPECT_EQ(Check(Settings()), CheckOutcome::kRefused);
        ASSERT_EQ(dialog.Transcript().size(), 2u);
        EXPECT_EQ(LastMessage(), (DialogRecord{DialogRecord::Kind::kMessage, "Ошибка", c.message, UpdateIcon::kError}));
        ExpectProgramUntouched();
    }
}

// A program file that arrives slower than the stall rate for the stall time is given up, long
// before the overall limit; nothing of it is kept.
TEST_F(SelfUpdate, ATricklingProgramFileIsAStall) {
    OfferSigned({}, "trickle/veltor");   // 10 bytes/s
    CheckSettings s = Settings();
    s.file_limits = {2, 60, 1, 0, 1024 * 1024, 1024};
    EXPECT_EQ(Check(s), CheckOutcome::kFailed);
    EXPECT_EQ(LastMessage().text, kDownloadConnection);
    ExpectProgramUntouched();

    std::string received;
    const TransferResult r = Fetch(server().Url("trickle/veltor"), s.file_limits, [&](const char* data, std::size_t n) {
        received.append(data, n);
        return true;
    });
    EXPECT_EQ(r.outcome, TransferResult::Outcome::kConnection);
    // libcurl's own words for its speed limit, not for its overall time limit.
    EXPECT_NE(r.error.find("too slow"), std::string::npos) << r.error;
    EXPECT_LT(received.size(), std::string_view(kNewProgram).size());
}

// A redirect never leaves https for a plain protocol; from http it may go to https.
TEST(RedirectProtocols, NeverFromHttpsToAPlainProtocol) {
    EXPECT_EQ(RedirectProtocols("https://updates.example/veltor"), "https");
    EXPECT_EQ(RedirectProtocols("HTTPS://updates.example/veltor"), "https");
    EXPECT_EQ(RedirectProtocols("http://updates.example/veltor"), "http,https");
    EXPECT_EQ(RedirectProtocols("ftp://updates.example/veltor"), "ftp");
}

// The redirect limit is in force in the transfer itself: from http a redirect to a protocol the
// limit leaves out is refused by libcurl, while one to http is followed.
TEST_F(SelfUpdate, RedirectsGoOnlyWhereTheLimitAllows) {
    const TransferLimits limits{2, 5, 3, 5, 1024 * 1024};
    const auto fetch = [&](const std::string& url) {
        std::string body;
        TransferResult r = Fetch(url, limits, [&](const char* data, std::size_t n) {
            body.append(data, n);
            return true;
        });
        return std::make_pair(r, body);
    };
    const std::string host = "127.0.0.1:" + std::to_string(server().Port());
    const auto [followed, body] = fetch(server().Url("redirect/http/" + host + "/veltor"));
    EXPECT_EQ(followed.outcome, TransferResult::Outcome::kOk);
    EXPECT_EQ(body, kNewProgram);
    const auto [refused, nothing] = fetch(server().Url("redirect/ftp/" + host + "/veltor"));
    EXPECT_EQ(refused.outcome, TransferResult::Outcome::kConnection);
    EXPECT_NE(refused.error.find("ftp"), std::string::npos) << refused.error;
    EXPECT_TRUE(nothing.empty());
}

// The changes text is shown only without its control characters: a terminal or a label gets no
// commands from the server.
TEST_F(SelfUpdate, ControlCharactersOfTheChangesAreShownEscaped) {
    test::Release release;
    release.changes = "Новые приборы\x1b]0;owned\x07\x1b[2J";
    OfferSigned(release);
    EXPECT_EQ(Check(Settings(), false), CheckOutcome::kDeclined);
    ASSERT_EQ(dialog.Transcript().size(), 1u);
    EXPECT_EQ(dialog.Transcript()[0].text, "Обнаружена новая версия программы: 2.0.0.0\r\n"
                                           "Изменения в версии: Новые приборы\\x1b]0;owned\\x07\\x1b[2J\r\n"
                                           "Хотите обновить программу?");
}

// Asked only whether a newer version exists, the check says so and asks nothing.
TEST_F(SelfUpdate, CheckOnlySaysWhatIsOfferedAndAsksNothing) {
    test::Release release;
    release.changes = "Новые приборы";
    OfferSigned(release);
    CheckSettings s = Settings();
    s.check_only = true;
    EXPECT_EQ(Check(s), CheckOutcome::kAvailable);
    ASSERT_EQ(dialog.Transcript().size(), 1u);
    EXPECT_EQ(LastMessage(), (DialogRecord{DialogRecord::Kind::kMessage, "Проверка обновления",
                                           "Обнаружена новая версия программы: 2.0.0.0\r\nИзменения в версии: Новые приборы",
                                           UpdateIcon::kInformation}));
    ExpectProgramUntouched();
    EXPECT_FALSE(Requested("veltor"));
}

// What an update killed halfway left beside the program goes with the next update; temporary
// files of other names are not its own and stay. A program the update creates can be run.
TEST_F(SelfUpdate, TheNextUpdateRemovesAKilledOnesFileAndCreatesAProgramThatRuns) {
    test::WriteAll(app() / ".veltor.Ab3xY9", "half a program");
    test::WriteAll(app() / ".veltor_pg.ini.Ab3xY9", "[prir_gaz]\n");
    test::WriteAll(app() / ".veltor.notes", "kept");
    std::filesystem::remove(program());
    OfferSigned();
    EXPECT_EQ(Check(Settings()), CheckOutcome::kInstalled);
    EXPECT_EQ(AppFiles(), (std::set<std::string>{"veltor", ".veltor_pg.ini.Ab3xY9", ".veltor.notes"}));
    struct stat st {};
    ASSERT_EQ(::stat(program().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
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
    OfferSigned(test::Release::Of(std::string(64 * 1024, 'x'), "2.0.0.0"), "slow/veltor");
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
