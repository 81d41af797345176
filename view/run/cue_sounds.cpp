/*
 * Matches a cue against the kinds that carry a sound and asks the sink for at most one; a cue of
 * another kind falls through in silence.
 */
#include "view/run/cue_sounds.hpp"

namespace tierfall::view::run {

void play_cue_sound(const CueBody& body, SoundSink& sounds) {
    if (const auto* factory = std::get_if<FactorySoundCue>(&body)) {
        sounds.play_between(factory->name, factory->pitch_low, factory->pitch_high);
    } else if (const auto* animation = std::get_if<PieceAnimationCue>(&body)) {
        // The sound plays also when the animation itself is left out.
        if (animation->sound == sfx::kPop) sounds.play_between(sfx::kPop, kPopPitchLow, kPopPitchHigh);
        else sounds.play(animation->sound);
    } else if (const auto* hearts = std::get_if<HeartsCue>(&body)) {
        // A difference of 0 is silent: -1 plays the damage sound, 2 the heal sound.
        if (hearts->difference < 0) sounds.play(sfx::kDamage);
        else if (hearts->difference > 0) sounds.play(sfx::kHeal);
    } else if (const auto* deck = std::get_if<DeckCue>(&body)) {
        // A closing deck makes no sound.
        if (deck->open) sounds.play(sfx::kPress);
    } else if (const auto* text = std::get_if<ScreenTextCue>(&body)) {
        sounds.play(text->sound);
    }
}

}  // namespace tierfall::view::run
