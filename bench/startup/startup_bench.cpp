// The desktop program from exec until its window is shown and painted, as a whole process on Qt's
// offscreen platform: what a user waits for after a double click, less the display server.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

void StartUntilShown(benchmark::State& state) {
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) env_text.emplace_back(*e);
    env_text.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> env;
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    std::string program = VELTOR_GUI_PROGRAM;
    std::string option = "--quit-when-shown";
    char* argv[] = {program.data(), option.data(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, env.data()) != 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not end cleanly");
            return;
        }
    }
}

BENCHMARK(StartUntilShown)->Name("BM_StartUntilWindowShown")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
