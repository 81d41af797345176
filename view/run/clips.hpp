// Building animation clips in code, and the named clips of the run screen's pieces and widgets.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation.hpp"

namespace tierfall::view::run {

// A track of keys (time, value) sharing one easing.
engine::PropertyTrack track(std::string path, std::initializer_list<std::pair<double, engine::Value>> keys,
                            engine::Transition trans = engine::Transition::Quad,
                            engine::Ease ease = engine::Ease::Out);
engine::AnimationClip clip(double length, std::vector<engine::PropertyTrack> tracks, bool loop = false);

// The main player of a piece: "Spawn", "Morph", "Idle", "RESET", "Die", "Die_noflash", "Attack",
// "Attack_noflash". Tracks name "Body" (scale, position, modulate) and "Flash".
void add_piece_clips(engine::AnimationPlayer& player);
// The extra player of a piece: "Flash", "Ready" (a looping light), "Idle" (the light off).
void add_piece_extra_clips(engine::AnimationPlayer& player);
// The countdown label ("Countdown"): "ShowCountdown", "CompleteCountdown", "ShowPersistent",
// "Persistent", "HideCountdown".
void add_countdown_clips(engine::AnimationPlayer& player);
// The floating text ("Text"): "Show", "ShowModified".
void add_text_clips(engine::AnimationPlayer& player);

}  // namespace tierfall::view::run
