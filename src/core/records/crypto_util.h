#pragma once
// Keyed hashing for the names records are stored under.
#include <string>
#include <string_view>

class CryptoUtil {
  public:
    CryptoUtil() = delete;

    // HMAC-SHA256 of the UTF-8 bytes of value with the UTF-8 bytes of secretKey
    // as key, as 64 lower-case hex digits.
    static std::string SHA256Hash(std::string_view value, std::string_view secretKey);
};
