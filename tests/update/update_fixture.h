#pragma once

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../core/temp_folder.h"
#include "test_server.h"
#include "update/self_update.h"
#include "update/update_info.h"

namespace veltor::test {

inline constexpr const char* kOldProgram = "old program 1.9.9.9\n";
inline constexpr const char* kNewProgram = "new program 2.0.0.0\n";
// SHA-256 of kNewProgram, by Python's hashlib.
inline constexpr const char* kNewProgramSha256 = "ab421dbaf82bded044e00465bbedfa7144a9c7e0257e3e61cdd2e88fb9ea38b1";

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteAll(const std::filesystem::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary) << text;
}

// An Ed25519 key pair of libsodium's own, and signatures made with it directly.
struct ReleaseKey {
    unsigned char public_key[crypto_sign_PUBLICKEYBYTES];
    unsigned char secret_key[crypto_sign_SECRETKEYBYTES];
    ReleaseKey() {
        if (sodium_init() < 0) throw std::runtime_error("libsodium");
        crypto_sign_keypair(public_key, secret_key);
    }
    std::string PublicHex() const {
        char hex[2 * sizeof public_key + 1];
        sodium_bin2hex(hex, sizeof hex, public_key, sizeof public_key);
        return hex;
    }
    std::string SignBase64(std::string_view text) const {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                             secret_key);
        char base64[sodium_base64_ENCODED_LEN(crypto_sign_BYTES, sodium_base64_VARIANT_ORIGINAL)];
        sodium_bin2base64(base64, sizeof base64, signature, sizeof signature, sodium_base64_VARIANT_ORIGINAL);
        return base64;
    }
};

// SHA-256 in hex, by libsodium directly.
inline std::string Sha256Hex(std::string_view data) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    char hex[2 * sizeof digest + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

// What a release states about its program file; by default kNewProgram as 2.0.0.0 for this machine.
struct Release {
    std::string version = "2.0.0.0";
    std::string file = "veltor";   // the name of the program it replaces
    std::string arch = std::string(update::ProgramArchitecture());
    std::string size = "20";       // bytes of kNewProgram
    std::string sha256 = kNewProgramSha256;
    std::string expires;
    std::string changes;

    // The release of other content.
    static Release Of(std::string_view content, std::string version) {
        Release r;
        r.version = std::move(version);
        r.size = std::to_string(content.size());
        r.sha256 = Sha256Hex(content);
        return r;
    }
};

// The signed text written out by hand.
inline std::string SignedText(const Release& r) {
    return "veltor-update 2\nversion=" + r.version + "\nfile=" + r.file + "\narch=" + r.arch + "\nsize=" + r.size +
           "\nsha256=" + r.sha256 + "\nexpires=" + r.expires + "\nchanges=" + r.changes + "\n";
}

// One thing the check said or asked, byte for byte; a question has no icon.
struct DialogRecord {
    enum class Kind { kMessage, kAsk };
    Kind kind = Kind::kMessage;
    std::string caption;
    std::string text;
    std::optional<update::UpdateIcon> icon;
    friend bool operator==(const DialogRecord&, const DialogRecord&) = default;
    friend void PrintTo(const DialogRecord& r, std::ostream* os) {
        *os << (r.kind == Kind::kAsk ? "question" : "message") << " \"" << r.caption << "\": \"" << r.text << '"';
        if (r.icon) *os << " icon " << static_cast<int>(*r.icon);
    }
};

// Writes down every message and question; a question is answered from the queue, and with "Нет"
// when nothing is queued.
class RecordingDialog final : public update::UpdateDialog {
public:
    void QueueAnswer(bool yes) { answers_.push_back(yes); }
    void Message(std::string_view caption, std::string_view text, update::UpdateIcon icon) override {
        transcript_.push_back({DialogRecord::Kind::kMessage, std::string(caption), std::string(text), icon});
    }
    bool AskYesNo(std::string_view caption, std::string_view text) override {
        transcript_.push_back({DialogRecord::Kind::kAsk, std::string(caption), std::string(text), std::nullopt});
        if (answers_.empty()) return false;
        const bool yes = answers_.front();
        answers_.pop_front();
        return yes;
    }
    const std::vector<DialogRecord>& Transcript() const { return transcript_; }
    void ClearTranscript() { transcript_.clear(); }

private:
    std::deque<bool> answers_;
    std::vector<DialogRecord> transcript_;
};

// A program folder "app" with the old program "veltor" (0755), and a served folder "www" holding the
// new program; the server runs for the test's whole length.
class UpdateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(app());
        std::filesystem::create_directories(www());
        WriteAll(program(), kOldProgram);
        ::chmod(program().c_str(), 0755);
        WriteAll(www() / "veltor", kNewProgram);
        server_ = std::make_unique<TestServer>(www(), folder_.path() / "requests.log");
    }
    void TearDown() override { server_.reset(); }

    std::filesystem::path app() const { return folder_.path() / "app"; }
    std::filesystem::path www() const { return folder_.path() / "www"; }
    std::filesystem::path program() const { return app() / "veltor"; }
    TestServer& server() { return *server_; }

    // Publishes "update.inf" for `release`, its program file at `path` on the server.
    void Offer(const Release& release, std::string_view path, std::string_view signature) {
        std::string text = "[Info]\nUpdate Version=" + release.version + "\nUpdate File=" + server().Url(path) +
                           "\nUpdate DLL=" + server().Url("veltor.so") + "\nUpdate Size=" + release.size +
                           "\nUpdate SHA256=" + release.sha256 + "\n";
        if (!release.arch.empty()) text += "Update Arch=" + release.arch + "\n";
        if (!release.expires.empty()) text += "Update Expires=" + release.expires + "\n";
        if (!release.changes.empty()) text += "Update Changes=" + release.changes + "\n";
        if (!signature.empty()) text += "Update Signature=" + std::string(signature) + "\n";
        WriteAll(www() / "update.inf", text);
    }
    // An offer of `version` without a signature.
    void OfferUnsigned(std::string version) {
        Release r;
        r.version = std::move(version);
        Offer(r, "veltor", "");
    }
    // The release signed with the release key.
    void OfferSigned(const Release& release = {}, std::string_view path = "veltor") {
        Offer(release, path, key.SignBase64(SignedText(release)));
    }

    std::set<std::string> AppFiles() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(app())) names.insert(e.path().filename().string());
        return names;
    }
    bool Requested(std::string_view path) {
        for (const auto& r : server().Requests())
            if (r == "/" + std::string(path)) return true;
        return false;
    }

    ReleaseKey key;
    TempFolder folder_;

private:
    std::unique_ptr<TestServer> server_;
};

}  // namespace veltor::test
