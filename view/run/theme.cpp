/*
 * Turns the rules' board name and wave number into colours through two constant tables. Both
 * lookups test dark mode first, so in that mode neither the name nor the number is looked at.
 * Nothing here holds state; each call converts the chosen hex text anew.
 */
#include "view/run/theme.hpp"

#include <array>

#include "view/run/style.hpp"

namespace tierfall::view::run {

namespace {

struct BoardTint {
    std::string_view board;
    std::string_view colour;
};

constexpr BoardTint kBoardTints[] = {
    {"YellowBoard", "#ffda7f"}, {"OrangeBoard", "#ff9045"}, {"RedBoard", "#ff6d79"},
    {"TealBoard", "#72ccb4"},   {"BlackBoard", "#808080"},  {"BlueBoard", "#83cbff"},
    {"GreenBoard", "#59da76"},  {"PurpleBoard", "#ad8adf"}, {"PinkBoard", "#f99ea3"},
    {"BrownBoard", "#a37a6d"},  {"TanBoard", "#ff9e51"},    {"MagentaBoard", "#ff4381"},
};
constexpr std::string_view kDarkBoardTint = "#595959";

constexpr std::array<std::string_view, 15> kWaveFills = {
    "#78ce46", "#a3cc42", "#b9cb41", "#cac53f", "#c9ad3d", "#c8943b", "#c77b3a", "#c56239",
    "#c24a38", "#c0383d", "#bd3853", "#bb3868", "#b8377d", "#b63790", "#b337a3"};
constexpr std::string_view kDarkWaveFill = "#212121";

}  // namespace

std::optional<engine::Color> board_tint(std::string_view board, bool dark_mode) {
    if (dark_mode) return hex_colour(kDarkBoardTint);
    for (const BoardTint& entry : kBoardTints)
        if (entry.board == board) return hex_colour(entry.colour);
    return std::nullopt;
}

engine::Color wave_colour(std::int64_t wave, bool dark_mode) {
    if (dark_mode) return hex_colour(kDarkWaveFill);
    // The range test precedes the cast, so wave 0 or a negative wave cannot turn into a huge
    // index. Wave 1 takes entry 0 and wave 15 entry 14.
    if (wave >= 1 && wave <= 15) return hex_colour(kWaveFills[static_cast<std::size_t>(wave - 1)]);
    return engine::Color::rgb8(0, 0, 0);
}

}  // namespace tierfall::view::run
