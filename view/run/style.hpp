// What the run screen's parts draw with: the engine's drawing names and the two inks of their
// texts (dark on panels and cards, light on the screen's background).
#pragma once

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

}  // namespace tierfall::view::run
