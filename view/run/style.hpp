// What the run screen's parts draw with: the engine's drawing names and the two inks of their
// texts (dark on panels and cards, light on the screen's background).
#pragma once

#include <string_view>

#include "engine/math.hpp"
#include "engine/text.hpp"

namespace tierfall::view::run {

using engine::Color;
using engine::FontRole;
using engine::Rect;
using engine::TextAlign;
using engine::TextStyle;
using engine::Vec2;

inline constexpr Color kInk = Color::rgb8(40, 36, 32);
inline constexpr Color kLight = Color::rgb8(245, 240, 225);

// A "#rrggbb" colour the rules name (board tints, wave colours); black when it is none.
inline Color hex_colour(std::string_view hex) { return Color::from_hex(hex).value_or(Color::rgb8(0, 0, 0)); }

}  // namespace tierfall::view::run
