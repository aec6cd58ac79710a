#pragma once
// Helpers kept for talking to a web API: base address, session values, nonces,
// unique ids, URL escaping, MD5 and AES-128-CBC (zero padding) with Base64.
// The game itself talks to no server; nothing here stores a secret anywhere
// but in memory, and nothing logs one. Main thread only.
//
// Failures of the crypto and date-time libraries (a key or IV that is not 16
// bytes, broken Base64, an unparsable date) throw std::runtime_error or
// std::invalid_argument to the caller; DecryptBytes alone catches and logs.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app_system {

class NetUtil {
  public:
    NetUtil() = delete;

    using Bytes = std::vector<uint8_t>;

    // 1970-01-01 00:00:00 UTC.
    static constexpr std::chrono::sys_seconds unixTime{};

    // domain := value; the base address becomes scheme + value + "/api/v1", plain
    // http only for the local development hosts.
    static void SetDomain(const std::string& value);
    static const std::string& GetDomain();
    static void SetApiRequestUrl(const std::string& url);
    // The base address followed by url.
    static std::string GetApiRequestUrl(std::string_view url);

    // Handed in at run time only; never written anywhere.
    static void SetServerSecretKey(const std::string& value);
    static const std::string& ServerSecretKey();
    static void SetSessionKey(const std::string& lsessionKey);
    static const std::string& GetSessionKey();
    static const std::string& GetAuthToken();
    static void SetAuthRequestorId(const std::string& lrequestorId);
    static const std::string& GetAuthRequestorId();

    // A new random UUID, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx", lower case.
    static std::string GetUniqueId();
    // The millisecond time stamp in decimal, left-padded with zeros to 16 digits.
    static std::string GetNonce();
    // Percent-encodes every byte of the UTF-8 text except ASCII letters, digits
    // and - . _ ~ (so ! * ' ( ) are encoded too), with upper-case hex.
    static std::string EscapeUrl(std::string_view url);
    // MD5 of the UTF-8 bytes as 32 lower-case hex digits.
    static std::string ConvertMd5(std::string_view text);

    // AES-128-CBC with zero padding; aesKey and aesIV are used as their UTF-8
    // bytes and must be exactly 16 bytes each.
    static std::string EncryptString(std::string_view aesKey, std::string_view aesIV,
                                     std::string_view encryptStringValue);
    static Bytes EncryptBytes(std::string_view aesKey, std::string_view aesIV,
                              const Bytes& encryptBytes);
    // The text forms drop the trailing zero padding, which no text carries, and
    // replace invalid UTF-8 with U+FFFD.
    static std::string DecryptString(std::string_view aesKey, std::string_view aesIV,
                                     std::string_view decryptStringValue);
    static Bytes DecryptStringToBytes(std::string_view aesKey, std::string_view aesIV,
                                      std::string_view decryptStringValue);
    // Logs "DecryptBytes Failed : <reason>" and returns nothing on any failure.
    static std::optional<Bytes> DecryptBytes(std::string_view aesKey, std::string_view aesIV,
                                             const Bytes& decryptBytes);
    // Throws std::runtime_error when DecryptBytes returned nothing.
    static std::string DecryptBytesToString(std::string_view aesKey, std::string_view aesIV,
                                            const Bytes& decryptBytes);

    // Whole seconds since the epoch, truncated. Accepts ISO 8601 dates and times
    // ("2024-05-01", "2024-05-01T09:30:00", with ".fff", "Z" or "+09:00") and the
    // same with '/' between the date parts or a space before the time; a time
    // without a zone is local time. Throws std::invalid_argument otherwise.
    static int64_t FromDateTime(std::string_view dateTimeString);
    // The epoch plus unixTimeLong seconds, as local wall-clock time.
    static std::chrono::local_seconds FromUnixTime(int64_t unixTimeLong);
};

}  // namespace app_system
