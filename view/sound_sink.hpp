// The screens' sound effects: the name of every effect a screen may ask for, each made from its
// recipe assets/sound/<name>.sfx, and the sink the screens ask. The app connects the sink to the
// SFX bus; a test connects a recorder. Pitches drawn at random come from the sink's own
// generator, which the rules never see.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "base/random.hpp"

namespace tierfall::view {

namespace sfx {
// The rules' cues name these four: a piece changes, is buffed or dies; an emotion whiffs.
inline constexpr std::string_view kPop = "pop";
inline constexpr std::string_view kBuff = "buff";
inline constexpr std::string_view kDie = "die";
inline constexpr std::string_view kWhiff = "whiff";
// A button, a market card or the deck is pressed.
inline constexpr std::string_view kPress = "press";
// The player's hearts.
inline constexpr std::string_view kHeal = "heal";
inline constexpr std::string_view kDamage = "damage";
// A projectile is thrown; a bullet is shot.
inline constexpr std::string_view kThrow = "throw";
inline constexpr std::string_view kShoot = "shoot";
inline constexpr std::string_view kEnemyHit = "enemy_hit";
inline constexpr std::string_view kEnemyAct = "enemy_act";
inline constexpr std::string_view kEnemyMove = "enemy_move";
// The market opens; its cards are rerolled.
inline constexpr std::string_view kMarket = "market";
inline constexpr std::string_view kReroll = "reroll";
// A step of the emotion roulette, and its landing.
inline constexpr std::string_view kRoll = "roll";
inline constexpr std::string_view kRollEnd = "roll_end";
// The screen changes under the transition's fade.
inline constexpr std::string_view kSwoosh = "swoosh";
// A letter of the start-up logo pops in.
inline constexpr std::string_view kSplash = "splash";
// The run is won or lost.
inline constexpr std::string_view kWin = "win";
inline constexpr std::string_view kLose = "lose";

// Every effect above: each must have a recipe.
inline constexpr std::array kAll = {kPop,   kBuff,     kDie,      kWhiff,    kPress,      kHeal,
                                    kDamage, kThrow,   kShoot,    kEnemyHit, kEnemyAct,   kEnemyMove,
                                    kMarket, kReroll,  kRoll,     kRollEnd,  kSwoosh,
                                    kSplash, kWin,     kLose};
}  // namespace sfx

class SoundSink {
public:
    using Play = std::function<void(std::string_view effect, double pitch, double volume_db)>;
    static constexpr std::uint64_t kSeed = 0x736f756e6473ULL;

    explicit SoundSink(std::uint64_t seed = kSeed) : random_(seed) {}

    // Where the effects go from now on; nothing plays before.
    void connect(Play play) { play_ = std::move(play); }

    // Plays an effect `pitch` times higher at `volume_db`; an empty name plays nothing.
    void play(std::string_view effect, double pitch = 1.0, double volume_db = 0.0) const {
        if (play_ && !effect.empty()) play_(effect, pitch, volume_db);
    }
    // Plays an effect at a pitch drawn uniformly from [low, high].
    void play_between(std::string_view effect, double low, double high, double volume_db = 0.0) {
        play(effect, pitch_between(low, high), volume_db);
    }
    double pitch_between(double low, double high) { return low + (high - low) * random_.randf(); }

private:
    Play play_;
    RandomGenerator random_;
};

}  // namespace tierfall::view
