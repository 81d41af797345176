// The run's colours that follow what the rules tell: the board grid's and the spawner panel's
// tint by the run's board, the wave bar's fill by the wave, each with its dark-mode colour.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/math.hpp"

namespace tierfall::view::run {

// The board's own tint, one grey for every board in dark mode; none for a name that is no board
// (the tint stays as it is).
std::optional<engine::Color> board_tint(std::string_view board, bool dark_mode);
// A colour per wave 1 to 15, black beyond and at wave 0; one dark grey for every wave in dark mode.
engine::Color wave_colour(std::int64_t wave, bool dark_mode);

}  // namespace tierfall::view::run
