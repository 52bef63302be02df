// Ed25519 signatures of releases and SHA-256 of their files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltor::update {

using PublicKey = std::array<unsigned char, 32>;    // Ed25519
using SecretKey = std::array<unsigned char, 64>;    // Ed25519, libsodium's form (seed and public key)

// SHA-256 of data given piece by piece, as it arrives.
class Sha256 {
public:
    Sha256();
    void Update(const char* data, std::size_t size);
    std::string HexDigest();   // once, at the end

private:
    alignas(16) unsigned char state_[128];   // crypto_hash_sha256_state (104 bytes)
};

// SHA-256 in lowercase hex.
std::string Sha256Hex(std::string_view data);

std::string ToHex(const unsigned char* data, std::size_t size);
// Exactly 2*N hex digits (either case, surrounding blanks ignored); nullopt otherwise.
std::optional<PublicKey> PublicKeyFromHex(std::string_view hex);
std::optional<SecretKey> SecretKeyFromHex(std::string_view hex);

// True only when `signature_base64` is a valid Ed25519 signature of `message` by `key`.
bool VerifySignature(std::string_view message, std::string_view signature_base64, const PublicKey& key);

// The public half of a secret key as its seed derives it: a key file whose stored public half differs
// was damaged or put together wrongly, and every signature made with it would fail.
PublicKey PublicKeyFromSeed(const SecretKey& key);

// Release side: a new key pair, and a detached signature in base64.
void GenerateKeyPair(PublicKey& public_key, SecretKey& secret_key);
std::string Sign(std::string_view message, const SecretKey& key);

}  // namespace veltor::update
