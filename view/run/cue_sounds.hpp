// The sounds the run screen's cues carry: a factory sound at a pitch drawn in its range, a
// piece's animation sound (its pop at the factory's pop pitches), the hearts' heal or damage,
// the deck's press as it opens, and a screen text's sound. The enemy row plays the enemies'.
#pragma once

#include "rules/core/stage.hpp"
#include "view/sound_sink.hpp"

namespace tierfall::view::run {

void play_cue_sound(const CueBody& body, SoundSink& sounds);

}  // namespace tierfall::view::run
