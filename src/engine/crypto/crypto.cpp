#include "engine/crypto/crypto.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

namespace engine {

namespace {

[[noreturn]] void ThrowLibraryError(const char* what) {
    std::string message = what;
    if (unsigned long code = ERR_get_error(); code != 0) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof(buffer));
        message += ": ";
        message += buffer;
    }
    ERR_clear_error();
    throw CryptoError(message);
}

void CheckAesParameters(std::span<const uint8_t> key, std::span<const uint8_t> iv) {
    if (key.size() != Crypto::AES128_KEY_SIZE)
        throw CryptoError("AES key must be 16 bytes, got " + std::to_string(key.size()));
    if (iv.size() != Crypto::AES_BLOCK_SIZE)
        throw CryptoError("AES initialization vector must be 16 bytes, got " +
                          std::to_string(iv.size()));
}

int CheckedInt(size_t size) {
    if (size > static_cast<size_t>(INT_MAX - Crypto::AES_BLOCK_SIZE))
        throw CryptoError("input too large");
    return static_cast<int>(size);
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// One CBC pass with the library's own padding off; the caller has already made
// the input whole blocks.
Crypto::Bytes RunCbc(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                     std::span<const uint8_t> input) {
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) ThrowLibraryError("AES context allocation failed");
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(),
                          encrypt ? 1 : 0) != 1)
        ThrowLibraryError("AES initialisation failed");
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    Crypto::Bytes out(input.size() + Crypto::AES_BLOCK_SIZE);
    int written = 0;
    if (!input.empty() && EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(),
                                           CheckedInt(input.size())) != 1)
        ThrowLibraryError(encrypt ? "AES encryption failed" : "AES decryption failed");
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
        ThrowLibraryError(encrypt ? "AES encryption failed" : "AES decryption failed");
    out.resize(static_cast<size_t>(written + tail));
    return out;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace

std::array<uint8_t, 32> Crypto::HmacSha256(std::span<const uint8_t> key,
                                           std::span<const uint8_t> data) {
    std::array<uint8_t, 32> digest{};
    unsigned int length = 0;
    // The one-shot call reads a null key as "no key given"; an empty key is a
    // valid (if weak) key, so always hand it a real pointer.
    static const uint8_t EMPTY = 0;
    const uint8_t* keyData = key.empty() ? &EMPTY : key.data();
    const uint8_t* input = data.empty() ? &EMPTY : data.data();
    if (HMAC(EVP_sha256(), keyData, CheckedInt(key.size()), input, data.size(), digest.data(),
             &length) == nullptr ||
        length != digest.size())
        ThrowLibraryError("HMAC-SHA256 failed");
    return digest;
}

std::array<uint8_t, 32> Crypto::HmacSha256(std::string_view key, std::string_view data) {
    return HmacSha256(AsBytes(key), AsBytes(data));
}

std::array<uint8_t, 16> Crypto::Md5(std::span<const uint8_t> data) {
    std::array<uint8_t, 16> digest{};
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != digest.size())
        ThrowLibraryError("MD5 failed");
    return digest;
}

std::array<uint8_t, 16> Crypto::Md5(std::string_view data) {
    return Md5(AsBytes(data));
}

Crypto::Bytes Crypto::Aes128CbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                       std::span<const uint8_t> plain) {
    CheckAesParameters(key, iv);
    const size_t remainder = plain.size() % AES_BLOCK_SIZE;
    if (remainder == 0) return RunCbc(true, key, iv, plain);
    Bytes padded(plain.begin(), plain.end());
    padded.resize(plain.size() + (AES_BLOCK_SIZE - remainder), 0);
    return RunCbc(true, key, iv, padded);
}

Crypto::Bytes Crypto::Aes128CbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                       std::span<const uint8_t> cipher) {
    CheckAesParameters(key, iv);
    if (cipher.size() % AES_BLOCK_SIZE != 0)
        throw CryptoError("AES cipher text is not a whole number of blocks (" +
                          std::to_string(cipher.size()) + " bytes)");
    return RunCbc(false, key, iv, cipher);
}

std::string Crypto::Base64Encode(std::span<const uint8_t> data) {
    if (data.empty()) return {};
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                        CheckedInt(data.size()));
    out.resize(static_cast<size_t>(written));
    return out;
}

Crypto::Bytes Crypto::Base64Decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') compact.push_back(c);
    if (compact.size() % 4 != 0) throw CryptoError("Base64 text length is not a multiple of 4");
    size_t padding = 0;
    for (size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        if (c == '=') {
            // Padding only in the last two places, and nothing but padding after it.
            if (i + 2 < compact.size()) throw CryptoError("Base64 padding in the middle");
            ++padding;
        } else if (!IsBase64Char(c) || padding > 0) {
            throw CryptoError("invalid character in Base64 text");
        }
    }
    if (compact.empty()) return {};
    Bytes out(compact.size() / 4 * 3);
    const int written =
        EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(compact.data()),
                        CheckedInt(compact.size()));
    if (written < 0 || static_cast<size_t>(written) != out.size())
        throw CryptoError("invalid Base64 text");
    // The block decoder counts the padding as zero bytes.
    out.resize(out.size() - padding);
    return out;
}

Crypto::Bytes Crypto::RandomBytes(size_t count) {
    Bytes out(count);
    if (count > 0 && RAND_bytes(out.data(), CheckedInt(count)) != 1)
        ThrowLibraryError("random generator failed");
    return out;
}

std::string Crypto::RandomUuid() {
    Bytes b = RandomBytes(16);
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    const std::string hex = ToHex(b);
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' +
           hex.substr(16, 4) + '-' + hex.substr(20, 12);
}

std::string Crypto::ToHex(std::span<const uint8_t> data) {
    return fmt::format("{:02x}", fmt::join(data, ""));
}

}  // namespace engine
