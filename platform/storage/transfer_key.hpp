// The transfer key and the keyed digest of the transfer string (HMAC-SHA256 through OpenSSL).
//
// The key is a setting: the environment variable TIERFALL_TRANSFER_KEY when it is set, else the
// game's own default, which every installation shares so that their strings are taken by each
// other. Either way it is 13 ASCII letters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "rules/progression/transfer.hpp"

namespace tierfall::platform {

inline constexpr const char* kTransferKeyVariable = "TIERFALL_TRANSFER_KEY";

// The key, or why the setting is refused.
struct TransferKey {
    std::optional<std::string> key;
    std::string error;
};
// `setting` is the variable's value, none when it is not set.
TransferKey transfer_key(const char* setting);
// From the environment.
TransferKey transfer_key_from_environment();

class HmacSigner final : public TransferSigner {
public:
    explicit HmacSigner(std::string key) : key_(std::move(key)) {}
    TransferDigest sign(std::string_view message) const override;

private:
    std::string key_;
};

}  // namespace tierfall::platform
