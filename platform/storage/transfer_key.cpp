/*
 * Chooses and checks the key for transfer strings, then signs messages with it. A key comes from
 * the setting or the default, and HmacSigner holds its own copy.
 */
#include "platform/storage/transfer_key.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cstdlib>

namespace tierfall::platform {

namespace {

constexpr std::string_view kDefaultKey = "TierfallBoard";
constexpr std::size_t kKeyLength = 13;

// Tests explicit ranges because isalpha depends on the locale.
bool ascii_letters(std::string_view key) {
    return key.size() == kKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

}  // namespace

TransferKey transfer_key(const char* setting) {
    // Only an unset variable selects the default. One that is set but empty has length 0, not 13,
    // and is refused.
    if (!setting) return {std::string(kDefaultKey), {}};
    if (!ascii_letters(setting))
        return {std::nullopt, std::string(kTransferKeyVariable) + " must be 13 ASCII letters (A to Z, a to z)"};
    return {std::string(setting), {}};
}

TransferKey transfer_key_from_environment() { return transfer_key(std::getenv(kTransferKeyVariable)); }

TransferDigest HmacSigner::sign(std::string_view message) const {
    TransferDigest digest{};
    unsigned int length = 0;
    // SHA-256 yields 32 bytes, which HMAC writes straight into the digest, so TransferDigest must
    // have room for them.
    HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()), reinterpret_cast<const unsigned char*>(message.data()),
         message.size(), digest.data(), &length);
    return digest;
}

}  // namespace tierfall::platform
