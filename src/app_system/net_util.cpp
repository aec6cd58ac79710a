#include "app_system/net_util.h"

#include <utf8proc.h>

#include <boost/url/encode.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>
#include <stdexcept>

#include "app_system/timestamp_util.h"
#include "engine/crypto/crypto.h"
#include "engine/log/log.h"

namespace app_system {

namespace {

using engine::Crypto;

struct NetState {
    std::string url;
    std::string sessionKey;
    std::string requestorId;
    std::string domain;
    std::string serverSecretKey;
};

NetState& State() {
    static NetState state;
    return state;
}

// Decoded bytes as text: zero padding dropped, invalid UTF-8 replaced by U+FFFD
// so the result is always well-formed text.
std::string BytesToText(const NetUtil::Bytes& bytes) {
    size_t size = bytes.size();
    while (size > 0 && bytes[size - 1] == 0) --size;
    std::string text;
    text.reserve(size);
    const auto* data = bytes.data();
    size_t pos = 0;
    while (pos < size) {
        utf8proc_int32_t cp = 0;
        const utf8proc_ssize_t len =
            utf8proc_iterate(data + pos, static_cast<utf8proc_ssize_t>(size - pos), &cp);
        if (len <= 0) {
            text += "\xEF\xBF\xBD";
            ++pos;
        } else {
            text.append(reinterpret_cast<const char*>(data + pos), static_cast<size_t>(len));
            pos += static_cast<size_t>(len);
        }
    }
    return text;
}

std::span<const uint8_t> Utf8(std::string_view text) {
    return Crypto::AsBytes(text);
}

}  // namespace

void NetUtil::SetDomain(const std::string& value) {
    NetState& s = State();
    s.domain = value;
    const bool localHost = value == "192.168.99.100" || value == "127.0.0.1";
    s.url = (localHost ? "http://" : "https://") + value + "/api/v1";
}

const std::string& NetUtil::GetDomain() {
    return State().domain;
}
void NetUtil::SetApiRequestUrl(const std::string& url) {
    State().url = url;
}
std::string NetUtil::GetApiRequestUrl(std::string_view url) {
    return State().url + std::string(url);
}

void NetUtil::SetServerSecretKey(const std::string& value) {
    State().serverSecretKey = value;
}
const std::string& NetUtil::ServerSecretKey() {
    return State().serverSecretKey;
}
void NetUtil::SetSessionKey(const std::string& lsessionKey) {
    State().sessionKey = lsessionKey;
}
const std::string& NetUtil::GetSessionKey() {
    return State().sessionKey;
}
const std::string& NetUtil::GetAuthToken() {
    return State().sessionKey;
}
void NetUtil::SetAuthRequestorId(const std::string& lrequestorId) {
    State().requestorId = lrequestorId;
}
const std::string& NetUtil::GetAuthRequestorId() {
    return State().requestorId;
}

std::string NetUtil::GetUniqueId() {
    return Crypto::RandomUuid();
}

std::string NetUtil::GetNonce() {
    // One clock reading for both the digits and the padding, so the nonce is
    // always 16 characters.
    std::string digits = std::to_string(TimestampUtil::Timestamp());
    if (digits.size() < 16) digits.insert(0, 16 - digits.size(), '0');
    return digits;
}

std::string NetUtil::EscapeUrl(std::string_view url) {
    // RFC 3986: the unreserved characters stay, every other byte is %XX in
    // upper case.
    return boost::urls::encode(url, boost::urls::unreserved_chars);
}

std::string NetUtil::ConvertMd5(std::string_view text) {
    return Crypto::ToHex(Crypto::Md5(Utf8(text)));
}

std::string NetUtil::EncryptString(std::string_view aesKey, std::string_view aesIV,
                                   std::string_view encryptStringValue) {
    return Crypto::Base64Encode(
        Crypto::Aes128CbcEncrypt(Utf8(aesKey), Utf8(aesIV), Utf8(encryptStringValue)));
}

NetUtil::Bytes NetUtil::EncryptBytes(std::string_view aesKey, std::string_view aesIV,
                                     const Bytes& encryptBytes) {
    return Crypto::Aes128CbcEncrypt(Utf8(aesKey), Utf8(aesIV), encryptBytes);
}

std::string NetUtil::DecryptString(std::string_view aesKey, std::string_view aesIV,
                                   std::string_view decryptStringValue) {
    return BytesToText(DecryptStringToBytes(aesKey, aesIV, decryptStringValue));
}

NetUtil::Bytes NetUtil::DecryptStringToBytes(std::string_view aesKey, std::string_view aesIV,
                                             std::string_view decryptStringValue) {
    return Crypto::Aes128CbcDecrypt(Utf8(aesKey), Utf8(aesIV),
                                    Crypto::Base64Decode(decryptStringValue));
}

std::optional<NetUtil::Bytes> NetUtil::DecryptBytes(std::string_view aesKey, std::string_view aesIV,
                                                    const Bytes& decryptBytes) {
    try {
        return Crypto::Aes128CbcDecrypt(Utf8(aesKey), Utf8(aesIV), decryptBytes);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("DecryptBytes Failed : ") + e.what());
        return std::nullopt;
    }
}

std::string NetUtil::DecryptBytesToString(std::string_view aesKey, std::string_view aesIV,
                                          const Bytes& decryptBytes) {
    const std::optional<Bytes> plain = DecryptBytes(aesKey, aesIV, decryptBytes);
    if (!plain) throw std::runtime_error("DecryptBytesToString: decryption failed");
    return BytesToText(*plain);
}

int64_t NetUtil::FromDateTime(std::string_view dateTimeString) {
    return TimestampUtil::FromDateTime(dateTimeString);
}

std::chrono::local_seconds NetUtil::FromUnixTime(int64_t unixTimeLong) {
    return TimestampUtil::FromUnixTime(unixTimeLong);
}

}  // namespace app_system
