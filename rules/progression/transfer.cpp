/*
 * Turns a progression record into a signed text and back. Export packs the record as JSON, signs
 * that text and joins the two encoded parts with a point. Import goes the other way and parses the
 * JSON only once the signature has matched. A failure at any step gives none, without saying which
 * step it was.
 */
#include "rules/progression/transfer.hpp"

namespace tierfall {

namespace {

// A character's position is its 6-bit value, and sextet must stay the exact inverse of this order.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    // Everything outside the alphabet ends here, including "=", "+" and "/" of ordinary Base64.
    return -1;
}

}  // namespace

std::string base64url_encode(std::string_view bytes) {
    std::string out;
    // Rounds up to the exact length without padding: 1 byte gives 2 characters, 2 give 3 and 3
    // give 4.
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Each byte becomes unsigned before the shift; a negative char would otherwise spread its
        // sign over the other bytes of the group.
        const std::uint32_t group = (static_cast<std::uint8_t>(bytes[i]) << 16) |
                                    (static_cast<std::uint8_t>(bytes[i + 1]) << 8) |
                                    static_cast<std::uint8_t>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kAlphabet[(group >> shift) & 63]);
    }
    const std::size_t rest = bytes.size() - i;
    // Eight bits fill two characters, the last four bits being zero: "M" becomes "TQ".
    if (rest == 1) {
        const std::uint32_t group = static_cast<std::uint8_t>(bytes[i]) << 16;
        out.push_back(kAlphabet[(group >> 18) & 63]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
    } else if (rest == 2) {
        // Sixteen bits fill three characters, the last two bits being zero: "Ma" becomes "TWE".
        const std::uint32_t group =
            (static_cast<std::uint8_t>(bytes[i]) << 16) | (static_cast<std::uint8_t>(bytes[i + 1]) << 8);
        out.push_back(kAlphabet[(group >> 18) & 63]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        out.push_back(kAlphabet[(group >> 6) & 63]);
    }
    return out;
}

std::optional<std::string> base64url_decode(std::string_view text) {
    // One character over a whole group carries only 6 bits: no encoding ends so.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    // Old bits are not cleared but shift out at the top; held counts those not yet written. "TQ"
    // brings 12 bits, writes "M" and leaves four zero bits. "TR" leaves 0001 and is refused at the
    // end.
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        const int value = sextet(c);
        if (value < 0) return std::nullopt;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out.push_back(static_cast<char>((bits >> held) & 0xFF));
        }
    }
    // The bits left over must be zero, so that each byte string has one encoding.
    if ((bits & ((1u << held) - 1)) != 0) return std::nullopt;
    return out;
}

bool constant_time_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Differences are gathered with OR, so the loop runs through every byte and one differing bit
    // remains set to the end.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

namespace {

std::string digest_bytes(const TransferDigest& digest) {
    // The length is passed explicitly because a digest may contain zero bytes.
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

}  // namespace

std::string make_signed_save(std::string_view json_text, const TransferSigner& signer) {
    // The signature covers the JSON text, not its encoded form, so checking has to decode first.
    return base64url_encode(json_text) + "." + base64url_encode(digest_bytes(signer.sign(json_text)));
}

std::optional<std::string> verify_and_get_json(std::string_view signed_text, const TransferSigner& signer) {
    if (signed_text.size() > kMaxTransferBytes) return std::nullopt;
    // The point is outside the alphabet, so it cannot occur within either part.
    const std::size_t point = signed_text.find('.');
    if (point == std::string_view::npos || signed_text.find('.', point + 1) != std::string_view::npos)
        return std::nullopt;
    std::optional<std::string> json_text = base64url_decode(signed_text.substr(0, point));
    // An empty part decodes to an empty string; an empty signature then fails the comparison by
    // its length, 0 against 32.
    const std::optional<std::string> signature = base64url_decode(signed_text.substr(point + 1));
    if (!json_text || !signature) return std::nullopt;
    if (!constant_time_equal(*signature, digest_bytes(signer.sign(*json_text)))) return std::nullopt;
    return json_text;
}

std::string export_progression(const Metaprogression& record, const TransferSigner& signer) {
    return make_signed_save(pack_lite_json(record), signer);
}

std::optional<Metaprogression> import_progression(std::string_view signed_text, const TransferSigner& signer) {
    const std::optional<std::string> json_text = verify_and_get_json(signed_text, signer);
    if (!json_text) return std::nullopt;
    // A matching signature is not enough: the result is still none when the JSON gives no record.
    return unpack_lite_json(*json_text).record;
}

}  // namespace tierfall
