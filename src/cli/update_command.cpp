// veltor-calc update: the program's update check without a window.
#include <spawn.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/output_text.h"
#include "core/build_version.h"
#include "update/self_update.h"
#include "update/update_settings.h"

namespace veltor::cli {

namespace {

namespace fs = std::filesystem;

// Line breaks of the message boxes become the terminal's.
std::string Plain(std::string_view text) {
    // A "\r\n" pair becomes a single '\n' by skipping the '\r', and a lone '\r' also becomes '\n';
    // for example, "a\r\nb\rc" gives "a\nb\nc".
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') continue;
            out += '\n';
        } else {
            out += text[i];
        }
    }
    return out;
}

// Messages on stdout; the question is answered by --yes, otherwise with No.
class ConsoleDialog final : public update::UpdateDialog {
public:
    ConsoleDialog(std::ostream& out, bool yes) : out_(out), yes_(yes) {}
    void Message(std::string_view caption, std::string_view text, update::UpdateIcon) override {
        out_ << caption << ": " << Plain(text) << '\n';
    }
    // The question is printed together with the answer taken, so the output shows the decision
    // that --yes or its absence made.
    bool AskYesNo(std::string_view caption, std::string_view text) override {
        out_ << caption << ": " << Plain(text) << '\n' << (yes_ ? "-> yes" : "-> no") << '\n';
        return yes_;
    }

private:
    std::ostream& out_;
    bool yes_;
};

// The desktop program beside this one.
fs::path DefaultProgram() {
    std::error_code ec;
    // On Linux, /proc/self/exe names this executable. If it cannot be read, the current folder is
    // used instead; if that fails too, current_path returns an empty path and the result is just
    // "veltor".
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return (ec ? fs::current_path(ec) : self.parent_path()) / "veltor";
}

}  // namespace

int RunUpdate(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const auto app = CommandLine(kUpdateCommand);
    std::optional<std::string> url, key;
    std::optional<fs::path> program;
    bool check_only = false, yes = false, no_start = false;
    // An empty value would silently fall back to the saved setting or the default program.
    const CLI::Validator not_empty =
        ValueCheck([](const std::string& value) { return std::string(value.empty() ? "needs a value" : ""); });
    app->add_option("--url", url, "Address of update.inf (default: \"url\" of the update settings)")
        ->type_name("URL")
        ->check(not_empty);
    app->add_flag("--check-only", check_only, "Only say whether a verified newer version exists; ask nothing");
    app->add_flag("--yes", yes, "Install the newer version without asking (not with --check-only)");
    app->add_flag("--no-start", no_start, "Do not start the installed version");
    app->add_option("--public-key", key, "Public key of the releases, hex (default: that of the update settings)")
        ->type_name("HEX")
        ->check(not_empty);
    app->add_option("--program", program, "Program to update (default: veltor beside this program)")
        ->type_name("PATH")
        ->check(not_empty);
    if (const auto status = ParseArguments(*app, args, out, err)) return *status;
    // --check-only asks nothing, so an answer given in advance with --yes contradicts it.
    if (check_only && yes) return RefuseArguments(*app, "--check-only and --yes exclude each other", err);
    const bool start = !no_start;

    update::CheckSettings s;
    s.program = program ? *program : DefaultProgram();
    const update::UpdateSettings saved = update::LoadUpdateSettings(s.program);
    // The saved settings' warning is printed only when at least one of the address and the key
    // falls back to those settings.
    if (!saved.warning.empty() && (!url || !key)) err << "veltor-calc update: " << EscapeControls(saved.warning) << '\n';
    s.url = url ? *url : saved.url;
    s.public_key_hex = key ? *key : saved.public_key_hex;
    // With no address from either the option or the settings, the command exits with 2 before any
    // check.
    if (s.url.empty()) {
        err << "veltor-calc update: no update address; give --url or set \"url\" in "
            << update::UpdateSettingsFile(s.program).string() << '\n';
        return 2;
    }
    // veltor and veltor-calc are built and released together.
    s.current_version = ThisBuildVersion().file_version;
    s.report_errors = true;
    s.report_up_to_date = true;
    s.check_only = check_only;

    ConsoleDialog dialog(out, yes);
    const update::CheckOutcome outcome = update::CheckForUpdate(s, dialog);
    if (outcome == update::CheckOutcome::kInstalled) {
        out << "Обновление установлено: " << s.program.string() << " (прежняя версия: "
            << update::PreviousProgramFile(s.program).string() << ")\n";
        if (start) {
            // The new program on its own, in a session of its own: its file and no arguments, no shell.
            const std::string file = s.program.string();
            // The argument list holds only the program file and must end with nullptr.
            char* const argv_new[] = {const_cast<char*>(file.c_str()), nullptr};
            posix_spawnattr_t attr;
            posix_spawnattr_init(&attr);
            posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
            pid_t pid = 0;
            // posix_spawn returns its error number rather than setting errno, which is why spawned
            // itself is passed to strerror.
            const int spawned = posix_spawn(&pid, file.c_str(), nullptr, &attr, argv_new, environ);
            posix_spawnattr_destroy(&attr);
            if (spawned == 0)
                out << "Новая версия запущена.\n";
            else
                out << "Не удалось запустить новую версию программы: " << std::strerror(spawned) << ".\n";
        }
        return 0;
    }
    // The exit code is 0 when an update was installed (returned above) or the program is up to
    // date, and 1 for any other outcome of the check.
    return outcome == update::CheckOutcome::kUpToDate ? 0 : 1;
}

}  // namespace veltor::cli
