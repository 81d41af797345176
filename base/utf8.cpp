/*
 * Converts between code points and UTF-8 bytes. Decoding and validation both rely on decode_at to
 * judge a sequence, so they agree on what is malformed. Both loops step by the length it returns,
 * which is at least 1, so they end on any input.
 */
#include "base/utf8.hpp"

namespace tierfall {

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

// The code point that starts at byte `at` (< text.size()): a malformed byte is U+FFFD on its own.
CodePoint decode_at(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t value = 0;
    if (byte < 0x80) {
        length = 1;
        value = byte;
    } else if ((byte & 0xE0) == 0xC0) {
        length = 2;
        value = byte & 0x1F;
    } else if ((byte & 0xF0) == 0xE0) {
        length = 3;
        value = byte & 0x0F;
    } else if ((byte & 0xF8) == 0xF0) {
        length = 4;
        value = byte & 0x07;
    }
    // Length is still 0 for a stray continuation byte or F8 to FF. The size test keeps the loop
    // from reading past a text cut short.
    bool valid = length > 0 && at + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) {
            valid = false;
        } else {
            value = (value << 6) | (next & 0x3F);
        }
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the two-byte minimum of 0x80, so it is rejected as overlong.
    if (valid && (value < kMinimum[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))) {
        valid = false;
    }
    return valid ? CodePoint{value, at, length} : CodePoint{0xFFFD, at, 1};
}

}  // namespace

std::vector<CodePoint> decode_utf8(std::string_view text) {
    std::vector<CodePoint> out;
    out.reserve(text.size());
    // The step runs after the push, so back() is the entry just added.
    for (std::size_t i = 0; i < text.size(); i += out.back().length) out.push_back(decode_at(text, i));
    return out;
}

bool valid_utf8(std::string_view text) {
    // Read in place: a check of a long text makes no list of its code points.
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const CodePoint point = decode_at(text, i);
        // A U+FFFD really written in the text takes three bytes, so it is not mistaken for the
        // one-byte malformed mark.
        if (point.malformed()) return false;
        i += point.length;
    }
    return true;
}

}  // namespace tierfall
