// veltor-release: the publisher's side of the updates.
//   veltor-release keygen SECRET_KEY_FILE
//   veltor-release sign --key SECRET_KEY_FILE --version V --url URL [--changes TEXT] FILE
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/safe_file.h"
#include "update/signature.h"
#include "update/update_info.h"

namespace {

using namespace veltor::update;

constexpr const char* kUsage =
    "usage: veltor-release keygen SECRET_KEY_FILE\n"
    "       veltor-release sign --key SECRET_KEY_FILE --version V --url URL [--changes TEXT] FILE\n"
    "keygen writes a new secret key (never over an existing file) and prints the public key in hex;\n"
    "sign prints the update-information file for FILE, the program file published at URL.\n";

int Usage(std::string_view why) {
    std::cerr << "veltor-release: " << why << '\n' << kUsage;
    return 2;
}

int Keygen(const std::string& file) {
    PublicKey public_key{};
    SecretKey secret_key{};
    GenerateKeyPair(public_key, secret_key);
    const std::string text = ToHex(secret_key.data(), secret_key.size()) + "\n";
    // O_EXCL: an existing key is never overwritten, a planted link never followed.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::cerr << "veltor-release: cannot create " << file << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    const bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                    ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
        std::cerr << "veltor-release: cannot write " << file << '\n';
        ::unlink(file.c_str());
        return 1;
    }
    std::cout << ToHex(public_key.data(), public_key.size()) << '\n';
    return 0;
}

// The values go into one line each of an INI file: a line break would end the value early and let
// the rest be read as a key of its own.
bool SingleLine(std::string_view value) { return value.find_first_of("\r\n") == std::string_view::npos; }

int SignFile(const std::vector<std::string_view>& args) {
    std::string key_file, version, url, changes, file;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        if (a == "--key") {
            if (!value(key_file)) return Usage("--key needs a file");
        } else if (a == "--version") {
            if (!value(version)) return Usage("--version needs a value");
        } else if (a == "--url") {
            if (!value(url)) return Usage("--url needs a value");
        } else if (a == "--changes") {
            if (!value(changes)) return Usage("--changes needs a value");
        } else if (!a.empty() && a[0] == '-') {
            return Usage("unknown option " + std::string(a));
        } else if (file.empty()) {
            file = a;
        } else {
            return Usage("one FILE only");
        }
    }
    if (key_file.empty() || version.empty() || url.empty() || file.empty()) return Usage("sign needs --key, --version, --url and FILE");
    if (!IsVersionText(version)) return Usage("the version must be four numbers separated by points");
    if (!SingleLine(url) || !SingleLine(changes)) return Usage("--url and --changes must be single lines");
    const veltor::FileContent key_text = veltor::ReadRegularFile(key_file);
    if (!key_text.status.ok()) {
        std::cerr << "veltor-release: cannot read " << key_file << ": " << key_text.status.message << '\n';
        return 1;
    }
    const auto key = SecretKeyFromHex(key_text.data);
    if (!key) {
        std::cerr << "veltor-release: " << key_file << " holds no secret key\n";
        return 1;
    }
    const auto digest = Sha256HexOfFile(file);
    if (!digest) {
        std::cerr << "veltor-release: cannot read " << file << '\n';
        return 1;
    }
    const std::string name = std::filesystem::path(file).filename().string();
    const std::string signature = Sign(CanonicalUpdateText(version, name, *digest), *key);
    std::cout << "[Info]\n"
              << "Update Version=" << version << '\n'
              << "Update File=" << url << '\n'
              << "Update DLL=\n"
              << "Update Changes=" << changes << '\n'
              << "Update Signature=" << signature << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("a command is needed");
    if (args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return 0;
    }
    if (args[0] == "keygen") {
        if (args.size() != 2) return Usage("keygen takes one file name");
        return Keygen(std::string(args[1]));
    }
    if (args[0] == "sign") return SignFile({args.begin() + 1, args.end()});
    return Usage("unknown command " + std::string(args[0]));
}
