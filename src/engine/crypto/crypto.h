#pragma once
// Thin wrappers over the system's crypto library for the few primitives the game
// needs: keyed hashes for record names, MD5 and AES for web-API helpers, Base64
// and random ids. Everything works on plain bytes; text callers pass UTF-8.
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Thrown for bad input (wrong key length, broken Base64, partial block) or a
// failure inside the crypto library.
class CryptoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Crypto {
  public:
    Crypto() = delete;

    using Bytes = std::vector<uint8_t>;
    static constexpr size_t AES_BLOCK_SIZE = 16;
    static constexpr size_t AES128_KEY_SIZE = 16;

    static std::array<uint8_t, 32> HmacSha256(std::span<const uint8_t> key,
                                              std::span<const uint8_t> data);
    static std::array<uint8_t, 32> HmacSha256(std::string_view key, std::string_view data);
    static std::array<uint8_t, 16> Md5(std::span<const uint8_t> data);
    static std::array<uint8_t, 16> Md5(std::string_view data);

    // AES-128-CBC with zero padding: the plain text is filled with zero bytes up
    // to a whole block (nothing is added when it already ends on a block
    // boundary, so an empty input gives an empty output). Key and IV must be
    // exactly 16 bytes each.
    static Bytes Aes128CbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                  std::span<const uint8_t> plain);
    // The inverse; the zero padding cannot be told from data and stays in the
    // result. The cipher text must be whole blocks.
    static Bytes Aes128CbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                  std::span<const uint8_t> cipher);

    // Standard Base64 alphabet with '=' padding, no line breaks.
    static std::string Base64Encode(std::span<const uint8_t> data);
    // Accepts padded standard Base64; ASCII white space is skipped. Anything
    // else that is not Base64 throws CryptoError.
    static Bytes Base64Decode(std::string_view text);

    // Bytes from the system's cryptographically secure generator.
    static Bytes RandomBytes(size_t count);
    // A random (version 4) UUID: 32 lower-case hex digits grouped 8-4-4-4-12.
    static std::string RandomUuid();

    // Lower-case hex, two digits per byte in byte order.
    static std::string ToHex(std::span<const uint8_t> data);

    static std::span<const uint8_t> AsBytes(std::string_view text) {
        return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }
};

}  // namespace engine
