#include "core/records/crypto_util.h"

#include "engine/crypto/crypto.h"

std::string CryptoUtil::SHA256Hash(std::string_view value, std::string_view secretKey) {
    return engine::Crypto::ToHex(engine::Crypto::HmacSha256(secretKey, value));
}
