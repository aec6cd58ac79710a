#include "engine/crypto/crypto.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using engine::Crypto;
using engine::CryptoError;

Crypto::Bytes FromHex(std::string_view hex) {
    Crypto::Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

TEST(CryptoTest, HmacSha256MatchesKnownVectors) {
    // RFC 4231, test case 2.
    EXPECT_EQ(Crypto::ToHex(Crypto::HmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // Computed with openssl dgst -sha256 -hmac.
    EXPECT_EQ(
        Crypto::ToHex(Crypto::HmacSha256("key", "The quick brown fox jumps over the lazy dog")),
        "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
    // An empty key is still a key (RFC 4231 has none; value from python's hmac).
    EXPECT_EQ(Crypto::ToHex(Crypto::HmacSha256("", "")),
              "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

TEST(CryptoTest, Md5MatchesKnownVectors) {
    EXPECT_EQ(Crypto::ToHex(Crypto::Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Crypto::ToHex(Crypto::Md5("The quick brown fox jumps over the lazy dog")),
              "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(CryptoTest, AesCbcMatchesNistVector) {
    // NIST SP 800-38A, F.2.1 (CBC-AES128.Encrypt), first two blocks.
    const auto key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const auto iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const auto plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    const auto cipher = FromHex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
    EXPECT_EQ(Crypto::Aes128CbcEncrypt(key, iv, plain), cipher);
    EXPECT_EQ(Crypto::Aes128CbcDecrypt(key, iv, cipher), plain);
}

TEST(CryptoTest, AesZeroPaddingFillsOnlyThePartialBlock) {
    const auto key = Crypto::AsBytes("0123456789abcdef");
    const auto iv = Crypto::AsBytes("fedcba9876543210");
    // Reference cipher texts from openssl enc -aes-128-cbc -nopad over the
    // zero-filled input.
    struct Case {
        std::string_view plain;
        std::string_view base64;
    };
    const Case cases[] = {
        {"hello world", "/K3iSpCH7oTCK0GJ5b1Fpw=="},
        {"0123456789ABCDEF", "cWNtN9G7OrdfnapNuoEaXw=="},  // whole block: nothing added
        {"Wash Day: 16+ chars of laundry text!",
         "cxacwuLHlyOrduPj4jW5y+P9RmL8Zec/Ounc+/IjwRauqaXGYQ2EgENy935rLxZm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plain));
        const auto cipher = Crypto::Aes128CbcEncrypt(key, iv, Crypto::AsBytes(c.plain));
        EXPECT_EQ(Crypto::Base64Encode(cipher), c.base64);
        Crypto::Bytes expected(c.plain.begin(), c.plain.end());
        expected.resize((expected.size() + 15) / 16 * 16, 0);
        EXPECT_EQ(Crypto::Aes128CbcDecrypt(key, iv, cipher), expected);
    }
    EXPECT_TRUE(Crypto::Aes128CbcEncrypt(key, iv, {}).empty());
}

TEST(CryptoTest, AesRejectsBadParameters) {
    const auto key = Crypto::AsBytes("0123456789abcdef");
    const auto iv = Crypto::AsBytes("fedcba9876543210");
    const Crypto::Bytes block(16, 1);
    EXPECT_THROW(Crypto::Aes128CbcEncrypt(Crypto::AsBytes("short key"), iv, block), CryptoError);
    EXPECT_THROW(Crypto::Aes128CbcEncrypt(key, Crypto::AsBytes("0123456789abcdefX"), block),
                 CryptoError);
    EXPECT_THROW(Crypto::Aes128CbcDecrypt(key, iv, Crypto::Bytes(17, 1)), CryptoError);
}

TEST(CryptoTest, Base64RoundTripsRfcVectors) {
    // RFC 4648, section 10.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Crypto::Base64Encode(Crypto::AsBytes(plain)), encoded);
        EXPECT_EQ(Crypto::Base64Decode(encoded), Crypto::Bytes(plain.begin(), plain.end()));
    }
    EXPECT_EQ(Crypto::Base64Decode("Zm9v\r\nYmFy"), (Crypto::Bytes{'f', 'o', 'o', 'b', 'a', 'r'}));
}

TEST(CryptoTest, Base64RejectsBrokenText) {
    for (std::string_view bad : {"Zm9", "Zm=v", "Zg==Zg==", "Zm9!", "Z===", "===="}) {
        SCOPED_TRACE(std::string(bad));
        EXPECT_THROW(Crypto::Base64Decode(bad), CryptoError);
    }
}

TEST(CryptoTest, RandomUuidIsVersion4AndFresh) {
    const std::regex shape("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    const std::string a = Crypto::RandomUuid();
    const std::string b = Crypto::RandomUuid();
    EXPECT_TRUE(std::regex_match(a, shape)) << a;
    EXPECT_TRUE(std::regex_match(b, shape)) << b;
    EXPECT_NE(a, b);
    EXPECT_EQ(Crypto::RandomBytes(33).size(), 33u);
}

}  // namespace
