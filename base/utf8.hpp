// UTF-8 encoding and decoding: translations, description text, the text and emoji code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tierfall {

// Appends one code point (U+0000..U+10FFFF) as UTF-8.
void append_utf8(std::string& out, char32_t cp);

// One decoded code point and where its bytes lie in the text.
struct CodePoint {
    char32_t value = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
    // A byte that starts no well-formed sequence (decoded as U+FFFD on its own).
    bool malformed() const { return value == 0xFFFD && length == 1; }
};

// Decodes UTF-8; malformed bytes come out as U+FFFD one byte at a time, so every byte of the
// text belongs to exactly one entry.
std::vector<CodePoint> decode_utf8(std::string_view text);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, nothing cut short.
bool valid_utf8(std::string_view text);

}  // namespace tierfall
