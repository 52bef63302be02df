/*
 * Starts the Python test server as a child process, reads the port it prints on its first line of
 * output, and kills and reaps the child when the object is destroyed. The script writes each
 * requested path to the log file, one per line, and Requests reads that file back so tests can
 * check which files were fetched. Copying is deleted so only one object owns the child's pid.
 * ClosedPort gives a loopback port that was free a moment ago, for tests that need a connection to
 * fail.
 */
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace veltor::test {

// The HTTP server of test_server.py in a process of its own, serving `folder` on a free local port.
// Killed when the object goes.
class TestServer {
public:
    TestServer(const std::filesystem::path& folder, const std::filesystem::path& log) : log_(log) {
        int out[2];
        if (::pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's stdout becomes the pipe's write end, and the read end is closed in the
        // child, so only the parent reads the port line.
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string script = VELTOR_TEST_SERVER;
        std::vector<std::string> args{"python3", "-u", script, folder.string(), log.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // posix_spawnp looks up python3 on PATH; -u makes Python unbuffered, so the port line
        // reaches the pipe at once instead of when a buffer fills.
        const int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) {
            ::close(out[0]);
            throw std::runtime_error("python3 cannot be started");
        }
        // The first line is the port; a server that says nothing in 20 s has failed.
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        // The loop ends on the first newline, on 20 seconds with nothing to read, on end of file
        // or on a read error.
        while (line.find('\n') == std::string::npos && ::poll(&p, 1, 20000) > 0) {
            char buffer[64];
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            line.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(out[0]);
        // atoi reads the leading digits: "8123\n" gives 8123, and empty or non-numeric output
        // gives 0, which counts as failure.
        port_ = std::atoi(line.c_str());
        if (port_ <= 0) {
            // The destructor does not run when a constructor throws, so the child is stopped here
            // first.
            Stop();
            throw std::runtime_error("the test server did not start");
        }
    }
    ~TestServer() { Stop(); }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/" + std::string(path);
    }
    int Port() const { return port_; }

    // The paths requested so far, in order.
    std::vector<std::string> Requests() const {
        std::vector<std::string> paths;
        std::ifstream in(log_);
        for (std::string line; std::getline(in, line);) paths.push_back(line);
        return paths;
    }

private:
    void Stop() {
        // pid_ of 0 means nothing was spawned or the child is already stopped, so a second Stop
        // does nothing.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = 0;
        }
    }

    std::filesystem::path log_;
    pid_t pid_ = 0;
    int port_ = 0;
};

// A local port nobody listens on: bound, read and released again.
inline int ClosedPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(s);
    // After close nothing listens there, so a connection to it fails unless another process takes
    // the port in the meantime.
    return ntohs(a.sin_port);
}

}  // namespace veltor::test
