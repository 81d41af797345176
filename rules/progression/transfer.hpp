// The signed transfer string that moves progression between installations by hand: the
// Base64url of the compact progression JSON, a point, and the Base64url of its HMAC-SHA256 under
// the transfer key, both without "=". Only strings made with the same key are taken.
//
// Pure: text in, text out. The keyed digest itself comes from outside (`TransferSigner`, the
// platform's cryptography); the signature is compared here in constant time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rules/progression/metaprogression.hpp"

namespace tierfall {

// The status texts of the transfer dialog (translation keys).
inline constexpr std::string_view kTransferCopied = "LABEL_COPIED";
inline constexpr std::string_view kTransferLoaded = "LABEL_LOADED";
inline constexpr std::string_view kTransferInvalid = "LABEL_INVALID_SAVE_STRING";

// Longer strings are refused unread (the compact form of a full record is a few kilobytes).
inline constexpr std::size_t kMaxTransferBytes = 1024 * 1024;

using TransferDigest = std::array<std::uint8_t, 32>;

// HMAC-SHA256 under the transfer key.
class TransferSigner {
public:
    virtual ~TransferSigner() = default;
    virtual TransferDigest sign(std::string_view message) const = 0;
};

// RFC 4648's URL-safe alphabet, without padding.
std::string base64url_encode(std::string_view bytes);
// Strict: only the URL-safe alphabet, no "=", no length that no encoding gives, no stray bits in
// the last character. None for anything else.
std::optional<std::string> base64url_decode(std::string_view text);

// Equal length and equal bytes, in a time that does not depend on where they differ.
bool constant_time_equal(std::string_view a, std::string_view b);

std::string make_signed_save(std::string_view json_text, const TransferSigner& signer);
// The JSON text of a valid string; none for anything else (no point or more than one, a part
// that is not Base64url, a signature of another length, another key or another text).
std::optional<std::string> verify_and_get_json(std::string_view signed_text, const TransferSigner& signer);

// The record's transfer string.
std::string export_progression(const Metaprogression& record, const TransferSigner& signer);
// The record a transfer string carries, or none when the string is not valid or its record
// does not read.
std::optional<Metaprogression> import_progression(std::string_view signed_text, const TransferSigner& signer);

}  // namespace tierfall
