// What flies for the rules' flight cues: an attack's bullets to its enemies, a flight's
// projectiles (or bullets) from its source to its targets, a created piece's picture thrown to its
// cell. Every flight of a cue starts at once; the cue is over when all have landed.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/math.hpp"
#include "engine/task.hpp"
#include "rules/core/stage.hpp"
#include "view/enemies/projectiles.hpp"
#include "view/run/run_layout.hpp"

namespace tierfall::view::run {

// Where a subject stands on the screen, or none when the screen does not draw it.
using Locate = std::function<std::optional<engine::Vec2>(const Subject&)>;

// The flights of a cue (none for a cue that shows no flight, or whose ends are not drawn);
// `next_persistent_place` is where the persistents row's next newcomer will stand.
std::vector<engine::Task<>> flights_of(const CueBody& body, Animator& animator, const RunLayout& layout,
                                       const Locate& locate, engine::Vec2 next_persistent_place);

}  // namespace tierfall::view::run
