// The desktop program's update check: the menu item, the start-up check, the restart and "Отмена".
#include <gtest/gtest.h>
#include <sodium.h>

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "core/build_version.h"
#include "forms/scripted_prompter.h"
#include "gui/main_window.h"
#include "gui/self_update_window.h"
#include "update_fixture.h"

namespace veltor::test {
namespace {

std::string NewerVersion() {
    std::string v = ThisBuildVersion().file_version;
    const auto dot = v.find('.');
    return std::to_string(std::stoll(v.substr(0, dot)) + 1) + v.substr(dot);
}

class SelfUpdateWindowTest : public UpdateFixture {
protected:
    // Only one QApplication may exist per process, so it is created once and reused by later
    // suites; argc and argv are static because QApplication keeps referring to them, and the
    // object is never deleted, so it outlives every test.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "update_gui_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
    // The fixture's server, program and key come first; the window then gets the scripted prompter
    // before Create, so its message boxes land in the prompter's transcript instead of waiting for
    // a user.
    void SetUp() override {
        UpdateFixture::SetUp();
        window = std::make_unique<MainWindow>();
        window->SetPrompter(&prompter);
        window->Create(1920, 1080);
    }
    // The window is destroyed before the fixture, the reverse of SetUp, while the fixture's server
    // and files still exist.
    void TearDown() override {
        window.reset();
        UpdateFixture::TearDown();
    }
    // Settings pointing at the test server; the outcome is recorded and quitting only noted.
    void Configure(bool check_at_start, std::string url = "") {
        // An empty url means the fixture server's update.inf. Calling Configure again replaces the
        // settings and both callbacks, which the loop tests rely on for each case.
        update::UpdateSettings s;
        s.url = url.empty() ? server().Url("update.inf") : url;
        s.public_key_hex = key.PublicHex();
        s.check_at_start = check_at_start;
        window->SetUpdateSettings(s, program());
        window->Updates()->finished = [this](update::CheckOutcome o) { outcome = o; };
        // Replacing quit keeps the test process alive after an install that would restart the
        // program; the test only records the request.
        window->Updates()->quit = [this] { quit = true; };
    }
    // Found by object name; null when the menu item is absent, so tests assert it before calling
    // through it.
    QAction* CheckAction() { return window->findChild<QAction*>(QStringLiteral("ActionCheckUpdates")); }
    // Runs the Qt event loop until the finished callback stores an outcome, giving up after 15 s;
    // callers reset outcome before a second check so the old result does not end the wait at once.
    bool WaitForOutcome() {
        return QTest::qWaitFor([this] { return outcome.has_value(); }, 15000);
    }

    ScriptedPrompter prompter;
    std::unique_ptr<MainWindow> window;
    std::optional<update::CheckOutcome> outcome;
    bool quit = false;
};

TEST_F(SelfUpdateWindowTest, MenuItemChecksAtOnceAndReportsUpToDate) {
    // The offer carries this build's own version, so the manual check finds nothing newer.
    OfferUnsigned(ThisBuildVersion().file_version);
    Configure(false);
    window->show();
    ASSERT_TRUE(CheckAction());
    EXPECT_EQ(CheckAction()->text(), QStringLiteral("&Проверить обновления"));
    // Gives a start-up check time to reach the server, had one been started, before the request
    // log is inspected.
    QTest::qWait(800);
    EXPECT_TRUE(server().Requests().empty()) << "no check at start when switched off";

    CheckAction()->trigger();
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(*outcome, update::CheckOutcome::kUpToDate);
    // A manual up-to-date check shows exactly one box, the information message.
    ASSERT_EQ(prompter.Transcript().size(), 1u);
    EXPECT_EQ(prompter.Transcript()[0], (PromptRecord{PromptRecord::Kind::kMessage, "Проверка обновления",
                                                      "У Вас на данный момент самая последняя версия!",
                                                      Icon::kInformation}));
}

// The check's own icons become the window's message-box icons.
TEST_F(SelfUpdateWindowTest, FailuresAreShownWithWarningOrErrorIcon) {
    struct Case {
        const char* what;
        std::string url;
        update::CheckOutcome outcome;
        PromptRecord last;
    };
    const std::string version = NewerVersion();
    // Signed by another key than the release key.
    const ReleaseKey stranger;
    // The offer is signed with a key other than the one in the settings, so the second case fails
    // verification; the first case never reads this offer because its URL names a file that is
    // absent.
    Offer(Release::Of(kNewProgram, version), "veltor", stranger.SignBase64(SignedText(Release::Of(kNewProgram, version))));
    const Case cases[] = {
        {"information file missing", server().Url("missing.inf"), update::CheckOutcome::kFailed,
         {PromptRecord::Kind::kMessage, "Проверка обновления",
          "Произошла ошибка во время проверки обновления.\r\n\r\nИнформация об обновлении отсутствует на сервере.",
          Icon::kWarning}},
        {"signature does not hold", server().Url("update.inf"), update::CheckOutcome::kRefused,
         {PromptRecord::Kind::kMessage, "Ошибка", "Обновление отклонено: подпись не прошла проверку.", Icon::kError}},
    };
    window->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.ClearTranscript();
        // Each case queues a yes and resets the outcome and transcript, so neither case sees what
        // the previous one left; only the last prompt is compared.
        prompter.QueueAnswer(Answer::kYes);
        outcome.reset();
        Configure(false, c.url);
        CheckAction()->trigger();
        ASSERT_TRUE(WaitForOutcome());
        EXPECT_EQ(*outcome, c.outcome);
        ASSERT_FALSE(prompter.Transcript().empty());
        EXPECT_EQ(prompter.Transcript().back(), c.last);
    }
    // After both failures the program file is still the old one and no restart was asked for.
    EXPECT_EQ(ReadAll(program()), kOldProgram);
    EXPECT_FALSE(quit);
}

TEST_F(SelfUpdateWindowTest, NoAddressNoCheck) {
    window->show();
    EXPECT_FALSE(CheckAction()->isEnabled());
    update::UpdateSettings none;
    // Default settings carry no url, so the action stays disabled and its tooltip names the
    // missing url.
    window->SetUpdateSettings(none, program());
    EXPECT_FALSE(CheckAction()->isEnabled());
    EXPECT_TRUE(CheckAction()->toolTip().contains(QStringLiteral("url"))) << "says why it is unavailable";
}

// An offline computer is not told at every start that the server cannot be reached; the user who
// asks is.
TEST_F(SelfUpdateWindowTest, TheStartUpCheckIsSilentWhenTheServerCannotBeReached) {
    // A URL on a local port with no listener, so the connection is refused at once.
    const std::string closed = "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/update.inf";
    Configure(true, closed);
    window->show();
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(*outcome, update::CheckOutcome::kFailed);
    // The start-up check fails without any box; the same failure from the menu below shows one.
    EXPECT_TRUE(prompter.Transcript().empty());

    outcome.reset();
    CheckAction()->trigger();
    ASSERT_TRUE(WaitForOutcome());
    ASSERT_EQ(prompter.Transcript().size(), 1u);
    EXPECT_EQ(prompter.Transcript()[0].text,
              "Произошла ошибка во время проверки обновления.\r\n\r\nПроверьте интернет-соединение.");
}

// A check the user asked for shows that it is waiting for the server and stops at "Отмена", with
// nothing to say.
TEST_F(SelfUpdateWindowTest, TheAskedCheckIsBusyUntilTheServerAnswersAndStopsAtCancel) {
    // The hang path keeps the server from answering, so the check is still waiting when "Отмена"
    // is pressed.
    Configure(false, server().Url("hang/update.inf"));
    window->show();
    SelfUpdateWindow* busy = window->Updates()->ProgressWindow();
    CheckAction()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([busy] { return busy->isVisible(); }, 2000));
    EXPECT_EQ(busy->windowTitle(), QStringLiteral("Проверка обновлений…"));
    auto* cancel = busy->findChild<QPushButton*>(QStringLiteral("ButtonCancel"));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The 3 s limit is far shorter than the 15 s WaitForOutcome allows, so the cancel ends the
    // check without waiting for the server.
    ASSERT_TRUE(QTest::qWaitFor([this] { return outcome.has_value(); }, 3000)) << "stops without waiting for the server";
    EXPECT_EQ(*outcome, update::CheckOutcome::kCancelled);
    EXPECT_FALSE(busy->isVisible());
    EXPECT_TRUE(prompter.Transcript().empty());
}

TEST_F(SelfUpdateWindowTest, StartUpCheckInstallsAndStartsTheNewProgram) {
    // The new program is a script that leaves a marker when it runs.
    const auto marker = folder_.path() / "started";
    // The script writes the marker file, which proves the restarted program is the newly installed
    // one.
    const std::string script = "#!/bin/sh\necho started > '" + marker.string() + "'\n";
    WriteAll(www() / "veltor", script);
    const std::string version = NewerVersion();
    OfferSigned(Release::Of(script, version));
    prompter.QueueAnswer(Answer::kYes);
    Configure(true);
    window->show();

    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(*outcome, update::CheckOutcome::kInstalled);
    EXPECT_EQ(ReadAll(program()), script);
    // The replaced program is kept beside the new one as veltor.previous.
    EXPECT_EQ(ReadAll(app() / "veltor.previous"), kOldProgram);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(marker); }, 10000)) << "the new program ran";
    EXPECT_TRUE(quit);
    auto* bar = window->findChild<QProgressBar*>(QStringLiteral("ProgressBarUpdate"));
    ASSERT_TRUE(bar);
    // A finished download leaves the progress bar at its maximum.
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(SelfUpdateWindowTest, CancelButtonStopsTheDownloadAndLeavesNothingBehind) {
    WriteAll(www() / "veltor", std::string(64 * 1024, 'x'));
    const std::string version = NewerVersion();
    // 64 KiB served from the slow path, so the download is still running when "Отмена" is clicked.
    OfferSigned(Release::Of(std::string(64 * 1024, 'x'), version), "slow/veltor");
    prompter.QueueAnswer(Answer::kYes);
    Configure(false);
    window->show();
    CheckAction()->trigger();

    SelfUpdateWindow* progress = window->Updates()->ProgressWindow();
    // Busy with the check first, then the download's own window.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return progress->isVisible() && progress->windowTitle() == QStringLiteral("Обновление программы"); },
        10000));
    auto* cancel = progress->findChild<QPushButton*>(QStringLiteral("ButtonCancel"));
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), QStringLiteral("Отмена"));
    cancel->click();

    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(*outcome, update::CheckOutcome::kCancelled);
    EXPECT_FALSE(progress->isVisible());
    // Only the update question was shown; a cancel adds no message.
    EXPECT_EQ(prompter.Transcript().size(), 1u) << "the question only";
    EXPECT_EQ(ReadAll(program()), kOldProgram);
    // No temporary or previous file is left beside the program.
    EXPECT_EQ(AppFiles(), std::set<std::string>{"veltor"});
    EXPECT_FALSE(quit);
}

}  // namespace
}  // namespace veltor::test
