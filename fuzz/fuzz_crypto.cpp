// The network helpers on hostile text: Base64, AES-128-CBC, URL escaping.
#include <cstddef>
#include <cstdint>

#include "app_system/net_util.h"
#include "engine/crypto/crypto.h"
#include "engine/log/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::LockFilter(engine::LogType::Exception);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::span<const uint8_t> bytes(data, size);
    constexpr std::string_view KEY = "0123456789abcdef", IV = "fedcba9876543210";
    try {
        engine::Crypto::Base64Decode(text);
    } catch (const std::exception&) {
    }
    engine::Crypto::Base64Encode(bytes);
    app_system::NetUtil::EscapeUrl(text);
    try {
        app_system::NetUtil::DecryptString(KEY, IV, text);
    } catch (const std::exception&) {
    }
    app_system::NetUtil::DecryptBytes(KEY, IV, app_system::NetUtil::Bytes(data, data + size));
    app_system::NetUtil::EncryptString(KEY, IV, text);
    return 0;
}
