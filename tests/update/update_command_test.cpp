// veltor-calc update and veltor-release: the release steps end to end.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <vector>

#include "cli/commands.h"
#include "core/build_version.h"
#include "update/update_info.h"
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

// Runs the update command in the test's own process; the string_views point into `args`, which
// lives until RunUpdate returns.
Result Update(std::vector<std::string> args) {
    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    Result r;
    r.status = RunUpdate(views, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Runs veltor-release with an argument vector; its stdout, stderr and exit status.
Result Release(std::vector<std::string> args) {
    Result r;
    // The temporary folder holds the child's stderr file and lasts until ReadAll has read it at
    // the end of this function.
    const test::TempFolder scratch;
    const std::string err_file = (scratch.path() / "stderr").string();
    // posix_spawn does not search PATH, so argv[0] must be the full path of the release program.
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
    // Sending stderr to a file means only the stdout pipe has to be drained, so the child cannot
    // block on a second full pipe.
    posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::array<char, 512> buffer;
    ssize_t n = 0;
    // Reads until end of file, which comes when the child closes its stdout, normally when it
    // exits.
    while (spawned == 0 && (n = ::read(out[0], buffer.data(), buffer.size())) > 0)
        r.out.append(buffer.data(), static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    // status stays -1 when the spawn or the wait failed, or when the child was ended by a signal.
    if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    r.err = ReadAll(err_file);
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
    // keygen prints the public key in hex on its first line; 64 hex digits are 32 bytes.
    const std::string public_key = keygen.out.substr(0, keygen.out.find('\n'));
    ASSERT_EQ(public_key.size(), 64u);
    struct stat st {};
    ASSERT_EQ(::stat(secret.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string secret_text = ReadAll(secret);
    // A second keygen on the same path must fail and leave the secret file byte for byte as
    // before.
    EXPECT_NE(Release({"keygen", secret.string()}).status, 0) << "an existing key is never overwritten";
    EXPECT_EQ(ReadAll(secret), secret_text);

    // The new program is a script that leaves a marker when it runs: the command starts it.
    const auto marker = folder_.path() / "started";
    const std::string script = "#!/bin/sh\necho started > '" + marker.string() + "'\n";
    test::WriteAll(www() / "veltor", script);
    std::filesystem::permissions(program(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                                std::filesystem::perms::others_exec);
    // One above the running build, so the check treats this release as newer.
    const std::string version = Neighbour(+1);
    // sign prints the whole update.inf text on stdout; it is served as written, with no change by
    // hand.
    const Result signed_info = Release({"sign", "--key", secret.string(), "--version", version, "--url",
                                     server().Url("veltor"), "--changes", "Новые приборы", "--arch",
                                     std::string(update::ProgramArchitecture()), (www() / "veltor").string()});
    ASSERT_EQ(signed_info.status, 0);
    for (const char* k : {"[Info]\n", "\nUpdate Version=", "\nUpdate File=", "\nUpdate DLL=", "\nUpdate Changes=Новые приборы\n",
                          "\nUpdate Signature="})
        EXPECT_NE(signed_info.out.find(k), std::string::npos) << k;
    test::WriteAll(www() / "update.inf", signed_info.out);

    // The public key comes from keygen's output, so this run checks that the release tool and the
    // command agree on key and signature format.
    const Result checked = Update({"--url", server().Url("update.inf"), "--check-only", "--public-key", public_key,
                                "--program", program().string()});
    EXPECT_EQ(checked.status, 1) << "a newer version not installed";
    EXPECT_EQ(checked.out, "Проверка обновления: Обнаружена новая версия программы: " + version +
                               "\nИзменения в версии: Новые приборы\n")
        << "--check-only asks nothing";
    EXPECT_EQ(ReadAll(program()), kOldProgram);

    // --yes installs without asking; the old program must stay beside the new one as
    // veltor.previous.
    const Result installed = Update({"--url", server().Url("update.inf"), "--yes", "--public-key", public_key,
                                  "--program", program().string()});
    EXPECT_EQ(installed.status, 0) << installed.out << installed.err;
    EXPECT_EQ(ReadAll(program()), script);
    EXPECT_EQ(ReadAll(app() / "veltor.previous"), kOldProgram);
    EXPECT_NE(installed.out.find("Новая версия запущена."), std::string::npos) << installed.out;
    // The new program is started without being waited for, so the marker is polled for up to 100
    // times 50 ms, about 5 seconds.
    for (int i = 0; i < 100 && !std::filesystem::exists(marker); ++i) ::usleep(50000);
    EXPECT_TRUE(std::filesystem::exists(marker)) << "the new program ran";
}

TEST_F(UpdateCommand, SettingsBesideTheProgramGiveAddressAndKey) {
    // The offered version equals the running build, so the check finds nothing newer and exits 0.
    OfferUnsigned(Neighbour(0));
    test::WriteAll(app() / "veltor_update.ini",
                   "[update]\nurl=" + server().Url("update.inf") + "\npublic_key=" + key.PublicHex() + "\n");
    // No --url or --public-key is given, so both must come from veltor_update.ini in the program's
    // folder.
    const Result r = Update({"--program", program().string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Проверка обновления: У Вас на данный момент самая последняя версия!\n");
}

TEST_F(UpdateCommand, RefusedOrFailedUpdatesExitWithOne) {
    // The release is signed with a key other than the one passed to the command, so verification
    // must fail and leave the program unchanged.
    const test::ReleaseKey stranger;
    const test::Release release = test::Release::Of(kNewProgram, Neighbour(+1));
    Offer(release, "veltor", stranger.SignBase64(test::SignedText(release)));
    const Result refused = Update({"--url", server().Url("update.inf"), "--yes", "--public-key", key.PublicHex(),
                                "--program", program().string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("Ошибка: Обновление отклонено: подпись не прошла проверку."), std::string::npos)
        << refused.out;
    EXPECT_EQ(ReadAll(program()), kOldProgram);

    // The server's error status must reach the output with exit status 1; no public key is needed
    // because nothing gets far enough to be verified.
    const Result failed = Update({"--url", server().Url("status/500/update.inf"), "--program", program().string()});
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.out.find("Ошибка 500"), std::string::npos) << failed.out;
}

// The release tool refuses what no user could install or should see, before it signs anything: a
// file that is not a regular file (a pipe would hang it), a key whose public half is not the secret
// one's, an address that is not http(s), a program that is not ours, control characters in the
// changes, an ELF program of another architecture than named.
TEST_F(UpdateCommand, ReleaseToolRefusesWhatNoUserCouldInstall) {
    const auto secret = folder_.path() / "release.key";
    ASSERT_EQ(Release({"keygen", secret.string()}).status, 0);
    // Changing a single hex digit keeps the file well formed while its two halves no longer belong
    // together.
    std::string mixed = ReadAll(secret);
    mixed[127] = mixed[127] == '0' ? '1' : '0';   // the last hex digit of the public half
    const auto mixed_key = folder_.path() / "mixed.key";
    test::WriteAll(mixed_key, mixed);
    ::chmod(mixed_key.c_str(), 0600);
    const auto pipe_folder = folder_.path() / "pipe";
    std::filesystem::create_directories(pipe_folder);
    const auto fifo = pipe_folder / "veltor";
    // The pipe is named veltor, so it passes the name check and is stopped only by the
    // regular-file rule.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A name other than veltor or veltor-calc, with ordinary content.
    test::WriteAll(app() / "evil", kNewProgram);
    const auto calc_copy = app() / "veltor-calc";
    std::filesystem::copy_file(VELTOR_CALC_PROGRAM, calc_copy);
    // Any architecture other than this machine's, so the ELF case must be refused.
    const std::string other_arch = update::ProgramArchitecture() == "arm64" ? "amd64" : "arm64";

    const std::string url = "https://updates.example/veltor";
    const std::string program_file = program().string();
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string said;
    };
    const Case cases[] = {
        {"a pipe", {"--key", secret.string(), "--url", url, "--arch", "amd64", fifo.string()}, "not a regular file"},
        {"a folder", {"--key", secret.string(), "--url", url, "--arch", "amd64", (folder_.path() / "veltor").string()}, "cannot read"},
        {"mismatched key halves", {"--key", mixed_key.string(), "--url", url, "--arch", "amd64", program_file}, "public half"},
        {"ftp address", {"--key", secret.string(), "--url", "ftp://updates.example/veltor", "--arch", "amd64", program_file}, "http"},
        {"file address", {"--key", secret.string(), "--url", "file:///tmp/veltor", "--arch", "amd64", program_file}, "http"},
        {"not our program", {"--key", secret.string(), "--url", url, "--arch", "amd64", (app() / "evil").string()}, "veltor or veltor-calc"},
        {"escape in the changes", {"--key", secret.string(), "--url", url, "--arch", "amd64", "--changes", "a\x1b[2Jb", program_file}, "control characters"},
        {"line break in the changes", {"--key", secret.string(), "--url", url, "--arch", "amd64", "--changes", "a\nUpdate File=x", program_file}, "control characters"},
        {"expiry that is no date", {"--key", secret.string(), "--url", url, "--arch", "amd64", "--expires", "2027-02-30", program_file}, "YYYY-MM-DD"},
        {"no architecture for a script", {"--key", secret.string(), "--url", url, program_file}, "--arch"},
        {"ELF of another architecture", {"--key", secret.string(), "--url", url, "--arch", other_arch, calc_copy.string()}, "built for"},
        // The built program carries the build's version; 999.0.0.0 would be offered again after its update.
        {"version other than the program's", {"--key", secret.string(), "--url", url, calc_copy.string()}, "carries version"},
    };
    // A folder named veltor passes the name check and must fail when it is read.
    std::filesystem::create_directories(folder_.path() / "veltor");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args{"sign", "--version", "999.0.0.0"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = Release(args);
        EXPECT_NE(r.status, 0);
        // A refused release prints nothing on stdout, so no partial update.inf can be published.
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }

    // An ELF program names its own architecture; a key others can read is signed with but warned about.
    ::chmod(secret.c_str(), 0644);
    // Signing with the build's own version and no --arch, so the architecture must be read from
    // the ELF header itself.
    const Result elf = Release({"sign", "--key", secret.string(), "--version", ThisBuildVersion().file_version, "--url",
                                url, calc_copy.string()});
    EXPECT_EQ(elf.status, 0) << elf.err;
    EXPECT_NE(elf.out.find("\nUpdate Arch=" + std::string(update::ProgramArchitecture()) + "\n"), std::string::npos) << elf.out;
    EXPECT_NE(elf.out.find("\nUpdate Size=" + std::to_string(std::filesystem::file_size(calc_copy)) + "\n"), std::string::npos);
    // With mode 0644, signing must still succeed but warn on stderr.
    EXPECT_NE(elf.err.find("other users can read"), std::string::npos) << elf.err;
}

// Usage errors exit with 2 and write only to stderr, unlike a refused or failed update, which
// exits with 1.
TEST(UpdateCommandArguments, BadArgumentsExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"--url"}, {"--frobnicate"}, {"--url", "http://x/u.inf", "--check-only", "--yes"},
        {"--program", "/nonexistent/folder/veltor"},   // no address given nor set
    };
    for (const auto& args : cases) {
        const Result r = Update(args);
        // The first argument names the failing case in the message.
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_FALSE(r.err.empty());
        EXPECT_TRUE(r.out.empty());
    }
}

}  // namespace
}  // namespace veltor::cli
