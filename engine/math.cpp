/*
 * Reads a colour from hex digits of either case, two to a channel, and hands the channels to
 * rgb8().
 */
#include "engine/math.hpp"

namespace tierfall::engine {

std::optional<Color> Color::from_hex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour.
    int channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        int digit = 0;
        if (ch >= '0' && ch <= '9')
            digit = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            digit = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            digit = ch - 'A' + 10;
        else
            return std::nullopt;
        int& c = channels[i / 2];
        // The first digit replaces the preset and the second adds to it: "80" gives 8 * 16 + 0 =
        // 128.
        c = (i % 2 == 0) ? digit * 16 : c + digit;
    }
    return rgb8(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace tierfall::engine
