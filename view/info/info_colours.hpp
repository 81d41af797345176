// The colours of what the rules' texts mean: each marked stretch of a description (damage, power,
// extra strikes) in its mark's colour, and each definition box in the tint of what it explains.
#pragma once

#include <string>
#include <string_view>

#include "engine/math.hpp"
#include "rules/info/info_definitions.hpp"

namespace tierfall::view::info {

// The rich text as the engine draws it: every marked stretch becomes a stretch of its colour.
std::string coloured_marks(std::string_view rich);
// Grey while a discovery is not reached, one dark tint for the rest in dark mode; else red for a
// temporary attack, pink for a temporary multistrike and cream for any other box.
engine::Color definition_tint(const tierfall::info::DefinitionBox& box, bool dark_mode);

}  // namespace tierfall::view::info
