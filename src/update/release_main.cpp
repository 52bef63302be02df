// veltor-release: the publisher's side of the updates.
//   veltor-release keygen SECRET_KEY_FILE
//   veltor-release sign --key SECRET_KEY_FILE --version V --url URL [--changes TEXT] [--arch ARCH]
//                       [--expires YYYY-MM-DD] FILE
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/safe_file.h"
#include "core/text.h"
#include "update/self_update.h"
#include "update/signature.h"
#include "update/update_info.h"

namespace {

using namespace veltor::update;
using veltor::EscapeControls;

// Printed after a usage error to standard error, and on its own to standard output for --help or
// -h.
constexpr const char* kUsage =
    "usage: veltor-release keygen SECRET_KEY_FILE\n"
    "       veltor-release sign --key SECRET_KEY_FILE --version V --url URL [--changes TEXT]\n"
    "                           [--arch ARCH] [--expires YYYY-MM-DD] FILE\n"
    "keygen writes a new secret key (never over an existing file) and prints the public key in hex;\n"
    "sign prints the update-information file for FILE (veltor or veltor-calc, carrying version V),\n"
    "the program file published at URL (http:// or https://). The architecture is read from FILE's\n"
    "ELF header (--arch, a Debian name such as amd64, for a file without one); after the --expires\n"
    "day (UTC) the release is no longer installed.\n";

// Exit status 2 marks a malformed command line; Refuse returns 1 for well-formed input whose
// content is refused, so scripts can tell the two apart.
int Usage(std::string_view why) {
    std::cerr << "veltor-release: " << why << '\n' << kUsage;
    return 2;
}

// The public key is printed only after the secret key has been written, synced and closed, so any
// printed key has its secret half stored on disk.
int Keygen(const std::string& file) {
    PublicKey public_key{};
    SecretKey secret_key{};
    GenerateKeyPair(public_key, secret_key);
    // SignFile later compares bytes 32 and onward of this secret key with the public key derived
    // from its seed, so the hex text holds the whole SecretKey, public half included.
    const std::string text = ToHex(secret_key.data(), secret_key.size()) + "\n";
    // O_EXCL: an existing key is never overwritten, a planted link never followed.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // An existing file fails here with EEXIST, and a symbolic link fails because of O_NOFOLLOW;
    // nothing is written in either case.
    if (fd < 0) {
        std::cerr << "veltor-release: cannot create " << file << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    // fchmod restores 0600 even when the umask has stripped bits from the open mode. The && chain
    // skips later steps after a failure, and a short write counts as a failure because nothing
    // retries it.
    const bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                    ::fsync(fd) == 0;
    // Close is called on its own line so the descriptor is released even when a step above failed;
    // a close error also fails the key.
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed) {
        std::cerr << "veltor-release: cannot write " << file << '\n';
        ::unlink(file.c_str());
        return 1;
    }
    std::cout << ToHex(public_key.data(), public_key.size()) << '\n';
    return 0;
}

// The Debian architecture an ELF program is built for, from its header; empty for anything else.
std::string ElfArchitecture(const unsigned char* h, std::size_t n) {
    // The ELF identification needs 20 bytes, because e_machine sits at offsets 18 and 19. Byte 4
    // is the class (2 means 64-bit) and byte 5 the data encoding (1 means little-endian). Shorter
    // or non-ELF input gives an empty string, and the caller then requires --arch.
    if (n < 20 || h[0] != 0x7F || h[1] != 'E' || h[2] != 'L' || h[3] != 'F') return {};
    const bool is64 = h[4] == 2, little = h[5] == 1;
    // Example: a little-endian file with bytes 0x3E, 0x00 at offsets 18 and 19 gives 0x3E | 0 << 8
    // = 62, which maps to amd64 for a 64-bit class.
    const unsigned machine = little ? h[18] | h[19] << 8 : h[18] << 8 | h[19];
    switch (machine) {
        case 62: return is64 ? "amd64" : "x32";
        case 183: return "arm64";
        case 3: return "i386";
        case 40: return little ? "armhf" : "armeb";
        case 21: return little ? "ppc64el" : "ppc64";
        case 22: return is64 ? "s390x" : "s390";
        case 243: return is64 ? "riscv64" : "riscv32";
        case 8: return is64 ? (little ? "mips64el" : "mips64") : (little ? "mipsel" : "mips");
        // An unknown machine still gives a non-empty name. It contains '-', which
        // IsArchitectureName rejects, so no valid --arch can match it, and SignFile refuses such a
        // file whenever --arch is given.
        default: return "elf-machine-" + std::to_string(machine);
    }
}

bool IsHttpAddress(std::string_view url) {
    const auto starts = [&](std::string_view scheme) {
        return url.size() > scheme.size() && std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return starts("http://") || starts("https://");
}

bool IsArchitectureName(std::string_view arch) {
    // This accepts names such as amd64 or riscv64 but rejects '-', '_', uppercase letters and the
    // empty string.
    return !arch.empty() && arch.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") == std::string_view::npos;
}

int Refuse(std::string_view why) {
    std::cerr << "veltor-release: " << why << '\n';
    return 1;
}

int SignFile(const std::vector<std::string_view>& args) {
    std::string key_file, url, file, arch;
    UpdateInfo info;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // The lambda consumes the next argument by advancing i. A value that starts with '-' is
        // taken as a value, and a repeated option keeps its last value.
        const auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        if (a == "--key") {
            if (!value(key_file)) return Usage("--key needs a file");
        } else if (a == "--version") {
            if (!value(info.version)) return Usage("--version needs a value");
        } else if (a == "--url") {
            if (!value(url)) return Usage("--url needs a value");
        } else if (a == "--changes") {
            if (!value(info.changes)) return Usage("--changes needs a value");
        } else if (a == "--arch") {
            if (!value(arch)) return Usage("--arch needs a value");
        } else if (a == "--expires") {
            if (!value(info.expires)) return Usage("--expires needs a value");
        } else if (!a.empty() && a[0] == '-') {
            return Usage("unknown option " + EscapeControls(a));
        } else if (file.empty()) {
            file = a;
        } else {
            return Usage("one FILE only");
        }
    }
    if (key_file.empty() || info.version.empty() || url.empty() || file.empty())
        return Usage("sign needs --key, --version, --url and FILE");
    if (!IsVersionText(info.version)) return Usage("the version must be four numbers separated by points");
    // The values go into one line each of an INI file and are shown to users: a line break would
    // end a value early, any other control character could command their terminals.
    if (EscapeControls(url) != url || !IsHttpAddress(url)) return Usage("--url must be an http:// or https:// address");
    if (EscapeControls(info.changes) != info.changes)
        return Usage("--changes must be one line of UTF-8 text without control characters");
    if (!info.expires.empty() && !IsDateText(info.expires)) return Usage("--expires must be a date YYYY-MM-DD");
    if (!arch.empty() && !IsArchitectureName(arch)) return Usage("--arch must be a Debian architecture name such as amd64");
    // The name goes into the signed canonical text. CheckForUpdate rebuilds that text with the
    // installed program's file name, so a release signed for veltor does not verify for
    // veltor-calc.
    const std::string name = std::filesystem::path(file).filename().string();
    if (name != "veltor" && name != "veltor-calc")
        return Refuse("the signed file must be named as the program it replaces (veltor or veltor-calc), not " +
                      EscapeControls(name));

    struct stat key_stat {};
    // A warning only, not a refusal. Mask 0044 is group or other read permission: mode 0644 warns
    // and 0600 stays silent.
    if (::stat(key_file.c_str(), &key_stat) == 0 && S_ISREG(key_stat.st_mode) && (key_stat.st_mode & 0044) != 0)
        std::cerr << "veltor-release: warning: other users can read the secret key " << EscapeControls(key_file)
                  << "; chmod 600 it\n";
    const veltor::FileContent key_text = veltor::ReadRegularFile(key_file);
    if (!key_text.status.ok())
        return Refuse("cannot read " + EscapeControls(key_file) + ": " + key_text.status.message);
    const auto key = SecretKeyFromHex(key_text.data);
    if (!key) return Refuse(EscapeControls(key_file) + " holds no secret key");
    // A key file whose public half is not the one derived from its seed would produce signatures
    // that fail against the published public key. It is refused before anything is signed.
    if (!std::equal(key->begin() + 32, key->end(), PublicKeyFromSeed(*key).begin()))
        return Refuse(EscapeControls(key_file) + ": the public half does not belong to the secret one; no update signed with it would verify");

    // The program as it is signed, read once through a descriptor that is a regular file (a pipe or
    // a device would hang the tool or sign nothing that can be published).
    const veltor::FileContent program = veltor::ReadRegularFile(file);
    if (!program.status.ok()) return Refuse("cannot read " + EscapeControls(file) + ": " + program.status.message);
    // A zero-byte program is refused because the updater requires the received byte count to equal
    // the signed size.
    if (program.data.empty()) return Refuse("cannot read " + EscapeControls(file) + ": the file is empty");
    const std::string built_for =
        ElfArchitecture(reinterpret_cast<const unsigned char*>(program.data.data()), program.data.size());
    // Refusal happens only when both the header and --arch name an architecture and they differ. A
    // non-ELF file falls through, and --arch names it.
    if (!built_for.empty() && !arch.empty() && built_for != arch)
        return Refuse(EscapeControls(file) + " is built for " + built_for + ", not " + arch);
    // An update compares the offer with the version stamped in the program it replaces: a program
    // signed under a higher version than it carries would be offered again after every update.
    if (const auto carried = VersionStampIn(program.data); carried && *carried != info.version)
        return Refuse(EscapeControls(file) + " carries version " + *carried + ", not " + info.version);
    // The header's architecture wins. --arch is used only when the file is not ELF, and in that
    // case it is required.
    info.arch = built_for.empty() ? arch : built_for;
    if (info.arch.empty()) return Refuse(EscapeControls(file) + " is not an ELF program: name its architecture with --arch");
    // The updater uses this decimal size as the download's byte limit and as the exact length the
    // received file must reach.
    info.size = std::to_string(program.data.size());
    info.sha256 = Sha256Hex(program.data);
    info.signature = Sign(CanonicalUpdateText(info, name), *key);
    // Every refusal above returns before this point and writes only to standard error. Standard
    // output therefore holds either the whole information file or nothing, which makes redirecting
    // it straight to the published file workable.
    std::cout << "[Info]\n"
              << "Update Version=" << info.version << '\n'
              << "Update File=" << url << '\n'
              << "Update DLL=\n"
              << "Update Changes=" << info.changes << '\n'
              << "Update Size=" << info.size << '\n'
              << "Update SHA256=" << info.sha256 << '\n'
              << "Update Arch=" << info.arch << '\n'
              << "Update Expires=" << info.expires << '\n'
              << "Update Signature=" << info.signature << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name is dropped, so args[0] is the command.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("a command is needed");
    if (args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return 0;
    }
    if (args[0] == "keygen") {
        // Exactly one argument, the key file name, must follow keygen.
        if (args.size() != 2) return Usage("keygen takes one file name");
        return Keygen(std::string(args[1]));
    }
    // The command word is dropped, and SignFile parses only the options and FILE.
    if (args[0] == "sign") return SignFile({args.begin() + 1, args.end()});
    return Usage("unknown command " + std::string(args[0]));
}
