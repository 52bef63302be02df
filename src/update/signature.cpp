/*
 * Wraps libsodium for the update checks: SHA-256 digests in lowercase hex, streamed through Sha256
 * or taken in one call, hex parsing of Ed25519 keys, and detached Ed25519 signatures carried as
 * padded standard base64. Every public function that calls libsodium's crypto runs InitSodium
 * first, so callers need no setup step. Sign and VerifySignature use the same base64 variant, so a
 * text made by one is read by the other.
 */
#include "update/signature.h"

#include <sodium.h>

#include <stdexcept>

namespace veltor::update {
namespace {

void InitSodium() {
    // sodium_init is safe to call from several threads and more than once.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be initialised");
}

template <std::size_t N>
std::optional<std::array<unsigned char, N>> FromHex(std::string_view hex) {
    // Blanks around the digits are dropped, so a key pasted with its line end still reads. A blank
    // inside the digits stops decoding short, and the length check below then gives nullopt.
    while (!hex.empty() && (hex.front() == ' ' || hex.front() == '\t' || hex.front() == '\r' || hex.front() == '\n'))
        hex.remove_prefix(1);
    while (!hex.empty() && (hex.back() == ' ' || hex.back() == '\t' || hex.back() == '\r' || hex.back() == '\n'))
        hex.remove_suffix(1);
    if (hex.size() != 2 * N) return std::nullopt;
    std::array<unsigned char, N> out{};
    std::size_t length = 0;
    // Testing length as well as the return value turns any text that decodes to fewer than N bytes
    // into nullopt instead of a partly zero key. For a PublicKey (N = 32), exactly 64 digits must
    // remain after trimming.
    if (sodium_hex2bin(out.data(), out.size(), hex.data(), hex.size(), nullptr, &length, nullptr) != 0 || length != N)
        return std::nullopt;
    return out;
}

}  // namespace

std::string ToHex(const unsigned char* data, std::size_t size) {
    // The extra byte holds the zero that sodium_bin2hex writes after the digits. pop_back removes
    // it, so 32 bytes give 64 characters and size 0 gives an empty string.
    std::string hex(2 * size + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), data, size);
    hex.pop_back();
    return hex;
}

static_assert(sizeof(crypto_hash_sha256_state) <= 128);

Sha256::Sha256() {
    InitSodium();
    crypto_hash_sha256_init(reinterpret_cast<crypto_hash_sha256_state*>(state_));
}

void Sha256::Update(const char* data, std::size_t size) {
    crypto_hash_sha256_update(reinterpret_cast<crypto_hash_sha256_state*>(state_),
                              reinterpret_cast<const unsigned char*>(data), size);
}

std::string Sha256::HexDigest() {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(reinterpret_cast<crypto_hash_sha256_state*>(state_), digest);
    return ToHex(digest, sizeof digest);
}

std::string Sha256Hex(std::string_view data) {
    InitSodium();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    return ToHex(digest, sizeof digest);
}

std::optional<PublicKey> PublicKeyFromHex(std::string_view hex) { return FromHex<32>(hex); }
std::optional<SecretKey> SecretKeyFromHex(std::string_view hex) { return FromHex<64>(hex); }

bool VerifySignature(std::string_view message, std::string_view signature_base64, const PublicKey& key) {
    InitSodium();
    unsigned char signature[crypto_sign_BYTES];
    std::size_t length = 0;
    // An empty text, or one that does not decode to exactly crypto_sign_BYTES (64) bytes, gives
    // false rather than an exception. A 64-byte signature is 88 padded base64 characters.
    if (signature_base64.empty() ||
        sodium_base642bin(signature, sizeof signature, signature_base64.data(), signature_base64.size(), nullptr,
                          &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length != sizeof signature)
        return false;
    return crypto_sign_verify_detached(signature, reinterpret_cast<const unsigned char*>(message.data()),
                                       message.size(), key.data()) == 0;
}

void GenerateKeyPair(PublicKey& public_key, SecretKey& secret_key) {
    InitSodium();
    crypto_sign_keypair(public_key.data(), secret_key.data());
}

PublicKey PublicKeyFromSeed(const SecretKey& key) {
    InitSodium();
    unsigned char seed[crypto_sign_SEEDBYTES];
    // A libsodium secret key begins with its 32-byte seed, and its stored public half follows. The
    // pair is derived again from the seed so the caller can compare the result with that stored
    // half.
    crypto_sign_ed25519_sk_to_seed(seed, key.data());
    PublicKey public_key{};
    SecretKey derived{};
    crypto_sign_seed_keypair(public_key.data(), derived.data(), seed);
    sodium_memzero(seed, sizeof seed);
    sodium_memzero(derived.data(), derived.size());
    return public_key;
}

std::string Sign(std::string_view message, const SecretKey& key) {
    InitSodium();
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         key.data());
    // The length counts a terminating zero, 89 for a 64-byte signature. The resize cuts the string
    // at that zero, leaving the 88 characters VerifySignature decodes.
    std::string text(sodium_base64_ENCODED_LEN(sizeof signature, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), signature, sizeof signature, sodium_base64_VARIANT_ORIGINAL);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

}  // namespace veltor::update
