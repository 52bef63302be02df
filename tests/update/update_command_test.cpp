// veltor-calc update and veltor-release: the release steps end to end.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <vector>

#include "cli/commands.h"
#include "core/build_version.h"
#include "update_fixture.h"

namespace veltor::cli {
namespace {

using test::kNewProgram;
using test::kOldProgram;
using test::ReadAll;

struct Result {
    int status = -1;
    std::string out, err;
};

Result Update(std::vector<std::string> args) {
    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    Result r;
    r.status = RunUpdate(views, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Runs veltor-release with an argument vector; its stdout and exit status.
Result Release(std::vector<std::string> args) {
    Result r;
    args.insert(args.begin(), VELTOR_RELEASE_PROGRAM);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::array<char, 512> buffer;
    ssize_t n = 0;
    while (spawned == 0 && (n = ::read(out[0], buffer.data(), buffer.size())) > 0)
        r.out.append(buffer.data(), static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    return r;
}

// The running build's version with its last number raised by `step`.
std::string Neighbour(int step) {
    std::string v = ThisBuildVersion().file_version;
    const auto dot = v.rfind('.');
    return v.substr(0, dot + 1) + std::to_string(std::stoll(v.substr(dot + 1)) + step);
}

class UpdateCommand : public test::UpdateFixture {};

TEST_F(UpdateCommand, ReleaseToolSignsWhatTheCommandInstalls) {
    const auto secret = folder_.path() / "release.key";
    const Result keygen = Release({"keygen", secret.string()});
    ASSERT_EQ(keygen.status, 0);
    const std::string public_key = keygen.out.substr(0, keygen.out.find('\n'));
    ASSERT_EQ(public_key.size(), 64u);
    struct stat st {};
    ASSERT_EQ(::stat(secret.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string secret_text = ReadAll(secret);
    EXPECT_NE(Release({"keygen", secret.string()}).status, 0) << "an existing key is never overwritten";
    EXPECT_EQ(ReadAll(secret), secret_text);

    // The new program is a script that leaves a marker when it runs: the command starts it.
    const auto marker = folder_.path() / "started";
    const std::string script = "#!/bin/sh\necho started > '" + marker.string() + "'\n";
    test::WriteAll(www() / "veltor", script);
    std::filesystem::permissions(program(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                                std::filesystem::perms::others_exec);
    const std::string version = Neighbour(+1);
    const Result signed_info = Release({"sign", "--key", secret.string(), "--version", version, "--url",
                                     server().Url("veltor"), "--changes", "Новые приборы", (www() / "veltor").string()});
    ASSERT_EQ(signed_info.status, 0);
    for (const char* k : {"[Info]\n", "\nUpdate Version=", "\nUpdate File=", "\nUpdate DLL=", "\nUpdate Changes=Новые приборы\n",
                          "\nUpdate Signature="})
        EXPECT_NE(signed_info.out.find(k), std::string::npos) << k;
    test::WriteAll(www() / "update.inf", signed_info.out);

    const Result checked = Update({"--url", server().Url("update.inf"), "--check-only", "--public-key", public_key,
                                "--program", program().string()});
    EXPECT_EQ(checked.status, 1) << "a newer version not installed";
    EXPECT_NE(checked.out.find("Обнаружена новая версия программы: " + version), std::string::npos) << checked.out;
    EXPECT_EQ(ReadAll(program()), kOldProgram);

    const Result installed = Update({"--url", server().Url("update.inf"), "--yes", "--public-key", public_key,
                                  "--program", program().string()});
    EXPECT_EQ(installed.status, 0) << installed.out << installed.err;
    EXPECT_EQ(ReadAll(program()), script);
    EXPECT_EQ(ReadAll(app() / "veltor.previous"), kOldProgram);
    EXPECT_NE(installed.out.find("Новая версия запущена."), std::string::npos) << installed.out;
    for (int i = 0; i < 100 && !std::filesystem::exists(marker); ++i) ::usleep(50000);
    EXPECT_TRUE(std::filesystem::exists(marker)) << "the new program ran";
}

TEST_F(UpdateCommand, SettingsBesideTheProgramGiveAddressAndKey) {
    Offer(Neighbour(0), "veltor", "");
    test::WriteAll(app() / "veltor_update.ini",
                   "[update]\nurl=" + server().Url("update.inf") + "\npublic_key=" + key.PublicHex() + "\n");
    const Result r = Update({"--program", program().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Проверка обновления: У Вас на данный момент самая последняя версия!\n");
}

TEST_F(UpdateCommand, RefusedOrFailedUpdatesExitWithOne) {
    Offer(Neighbour(+1), "veltor", key.SignBase64(test::SignedText(Neighbour(+1), "veltor", "00")));
    const Result refused = Update({"--url", server().Url("update.inf"), "--yes", "--public-key", key.PublicHex(),
                                "--program", program().string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("Ошибка: Обновление отклонено: подпись не прошла проверку."), std::string::npos)
        << refused.out;
    EXPECT_EQ(ReadAll(program()), kOldProgram);

    const Result failed = Update({"--url", server().Url("status/500/update.inf"), "--program", program().string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.out.find("Ошибка 500"), std::string::npos) << failed.out;
}

TEST(UpdateCommandArguments, BadArgumentsExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--url"}, {"--frobnicate"}, {"--url", "http://x/u.inf", "--check-only", "--yes"},
        {"--program", "/nonexistent/folder/veltor"},   // no address given nor set
    };
    for (const auto& args : cases) {
        const Result r = Update(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_FALSE(r.err.empty());
        EXPECT_TRUE(r.out.empty());
    }
}

}  // namespace
}  // namespace veltor::cli
