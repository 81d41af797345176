// The sounds the run screen's cues carry, cue by cue.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "view/run/cue_sounds.hpp"

namespace tierfall::view::run {
namespace {

struct Played {
    std::string name;
    double pitch = 1.0;
};

TEST(CueSounds, EachSoundCuePlaysItsEffectInItsPitchRange) {
    struct Case {
        const char* what;
        CueBody cue;
        // None: the cue plays nothing.
        std::optional<std::string> effect;
        // A case that gives no range keeps 1.0 for both ends, so its pitch must be exactly 1.0.
        double low = 1.0;
        double high = 1.0;
    };
    // For hearts the sign of the second value decides: -1 expects "damage", 1 expects "heal" and 0
    // expects silence.
    const std::vector<Case> cases = {
        {"factory pop", FactorySoundCue{"pop", 0.9, 1.3}, "pop", 0.9, 1.3},
        {"factory buff", FactorySoundCue{"buff", 1.0, 1.0}, "buff"},
        {"a morph's pop", PieceAnimationCue{{}, PieceAnimationCue::Player::main, "Morph", "Spawn", "pop"}, "pop",
         kPopPitchLow, kPopPitchHigh},
        {"a death", PieceAnimationCue{{}, PieceAnimationCue::Player::main, "Die", "", "die"}, "die"},
        {"a silent animation", PieceAnimationCue{{}, PieceAnimationCue::Player::main, "Idle", "", ""}, std::nullopt},
        {"a heart lost", HeartsCue{2, -1, 2}, "damage"},
        {"a heart back", HeartsCue{3, 1, 2}, "heal"},
        {"hearts unchanged", HeartsCue{4, 0, -1}, std::nullopt},
        {"the deck opens", DeckCue{true}, "press"},
        {"the deck closes", DeckCue{false}, std::nullopt},
        {"a whiff", ScreenTextCue{"Emotions", "Whif", "whiff"}, "whiff"},
        {"a plain text", ScreenTextCue{"Emotions", "Buff", ""}, std::nullopt},
        {"no sound cue", EventCounterCue{3}, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new list and sink for each case keep its count apart from the others. The list is
        // declared before the sink, whose callback holds a reference to it.
        std::vector<Played> played;
        SoundSink sounds;
        sounds.connect([&](std::string_view name, double pitch, double) { played.push_back({std::string(name), pitch}); });
        // Drawn pitches stay in the range, whatever the generator gives.
        for (int i = 0; i < 20; ++i) play_cue_sound(c.cue, sounds);
        if (!c.effect) {
            EXPECT_TRUE(played.empty()) << c.what;
            continue;
        }
        // Twenty calls must give exactly twenty sounds, one per cue. A wrong count ends the whole
        // test, so the later cases do not run.
        ASSERT_EQ(played.size(), 20u) << c.what;
        // Both start outside the expected pitches, so the first sound replaces them.
        double lowest = 10, highest = 0;
        for (const Played& p : played) {
            EXPECT_EQ(p.name, *c.effect) << c.what;
            lowest = std::min(lowest, p.pitch);
            highest = std::max(highest, p.pitch);
        }
        EXPECT_GE(lowest, c.low) << c.what;
        EXPECT_LE(highest, c.high) << c.what;
        // A range is drawn from, not pinned to one end.
        if (c.high > c.low) {
            // For the factory pop, 0.9 to 1.3, the twenty pitches must spread over more than 0.1.
            // A fixed pitch has no spread and would fail this, hence the condition.
            EXPECT_GT(highest - lowest, (c.high - c.low) / 4) << c.what;
        }
    }
}

}  // namespace
}  // namespace tierfall::view::run
