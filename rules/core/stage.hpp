// How the rules report what the player should see.
//
// The rules never wait for an animation. Where the game would wait, the rules hand a cue to the
// Stage and go on; the view plays the cues of one runner step, in order, before it asks for the
// next step. Each cue carries the values it shows (so the view never reads rules state that has
// already moved on) and says whether the runner would wait for it to finish: waiting cues are
// played one after another, the others alongside the cues that follow them.
//
// Adding a cue kind: declare a plain struct below (or in the header of its family, such as
// board_cues.hpp) and add it to `CueBody`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "rules/core/board_cues.hpp"
#include "rules/core/enemy_cues.hpp"
#include "rules/core/factory_cues.hpp"
#include "base/handle.hpp"
#include "rules/core/main_cues.hpp"
#include "rules/core/performer_cues.hpp"

namespace tierfall {

class Token;

// The event counter label shows this number of handled events.
struct EventCounterCue {
    int count = 0;
    bool operator==(const EventCounterCue&) const = default;
};

// The button that drops the rest of a long chain is shown or hidden.
struct EndEventsButtonCue {
    bool visible = false;
    bool operator==(const EndEventsButtonCue&) const = default;
};

// The shared animation speed: every animation divides its durations by it.
struct AnimationSpeedCue {
    double speed = 1.0;
    bool operator==(const AnimationSpeedCue&) const = default;
};

// The action counter spins (red panel, narrowed vignette) while a turn ends, or stops spinning.
struct ActionCounterSpinCue {
    bool spinning = false;
    bool operator==(const ActionCounterSpinCue&) const = default;
};

// A batch of performances that start together: after BatchStartCue, each BatchLaneCue opens the
// cues of one performance; the lanes play side by side and BatchEndCue waits for all of them.
struct BatchStartCue {
    int performances = 0;
    bool operator==(const BatchStartCue&) const = default;
};
struct BatchLaneCue {
    int lane = 0;
    bool operator==(const BatchLaneCue&) const = default;
};
struct BatchEndCue {
    bool operator==(const BatchEndCue&) const = default;
};

// A piece's animation player plays a named animation ("Spawn", "Morph", "Idle", "RESET", "Die",
// "Attack", "Flash", "Ready" ...). When the player has turned screen flash off, the view plays the
// calm variant of a flashing animation ("Die_noflash", "Attack_noflash") and leaves "Flash" out.
struct PieceAnimationCue {
    enum class Player : std::uint8_t { main, extra };
    Handle<Token> piece;
    Player player = Player::main;
    std::string name;
    // Not played while this animation is playing on the same player (empty: always played).
    std::string unless_playing;
    // A sound played with it ("pop", "buff", "die"; empty: none).
    std::string sound;
    bool operator==(const PieceAnimationCue&) const = default;
};

// A piece's countdown label shows a value with a named animation ("ShowCountdown",
// "CompleteCountdown", "ShowPersistent", "Persistent") or hides ("HideCountdown", no value).
// "ShowCountdown" is not played while "CompleteCountdown" is still playing.
struct CountdownLabelCue {
    Handle<Token> piece;
    std::string animation;
    std::optional<std::int64_t> value;
    bool operator==(const CountdownLabelCue&) const = default;
};

// A piece shows a text over itself, in capitals ("Show", or "ShowModified" from its start when
// its text is already showing). A tier card's token shows it over its card's icon instead.
struct PieceTextCue {
    Handle<Token> piece;
    std::string text;
    bool operator==(const PieceTextCue&) const = default;
};

// The whole look of a piece after a change: its picture, its shadings and lights.
struct PieceLookCue {
    Handle<Token> piece;
    // The picture's name: the kind's name without blanks.
    std::string icon;
    bool upgraded = false;
    // The "exhausted" shading.
    bool exhausted = false;
    // Shown while an attacker holds temporary buffs.
    bool glow = false;
    // The extra player shows "Ready" (it returns to "Idle" when this goes off).
    bool ready = false;
    // Drawn at 30 % opacity while it waits in the action queue.
    bool queued = false;
    // Not drawn at all (a carried sub-token).
    bool hidden = false;
    bool operator==(const PieceLookCue&) const = default;
};

// What a persistent is, as its panel tells: a power, a trinket, a challenge, a nightmare, a
// research without a medal or with its bronze, silver or gold one, an emotion, or an emotion that
// is spent.
enum class PersistentPanel : std::uint8_t {
    power, trinket, challenge, nightmare, research, bronze_medal, silver_medal, gold_medal, emotion, spent_emotion,
};

// A persistent's panel shows what the persistent is.
struct PersistentPanelCue {
    Handle<Token> persistent;
    PersistentPanel panel = PersistentPanel::power;
    bool operator==(const PersistentPanelCue&) const = default;
};

// The row of persistents beside the board after one was added or removed: the persistents in
// the holder's order (dead ones left out), after the daily marker while that shows. The view
// lays them out; an item that keeps its place (an emotion paying out) stays where it stands but
// still takes its place in the row. `in_all` counts the dead ones too (a long phone row is
// squeezed by it).
struct PersistentsRowCue {
    struct Item {
        Handle<Token> persistent;
        bool keep_place = false;
        bool operator==(const Item&) const = default;
    };
    std::vector<Item> items;
    std::size_t in_all = 0;
    bool operator==(const PersistentsRowCue&) const = default;
};

// An emotion pays out over the emotions' screen, step by step: it `arrive`s over the screen's
// viewer at 1.5 times its size with its panel hidden (its spawn follows), the screen `hold`s
// once the running texts have finished, for `seconds`, and then until the texts that started
// meanwhile have finished; and it `leave`s for its place in the row, its panel shown again, and
// the screen hides.
struct EmotionPayoutCue {
    enum class Step : std::uint8_t { arrive, hold, leave };
    Handle<Token> emotion;
    Step step = Step::arrive;
    double seconds = 0;
    bool operator==(const EmotionPayoutCue&) const = default;
};

// A screen over the board (the emotions, the market) shows a text over itself with its text
// animation, with a sound ("whiff"; empty: none).
struct ScreenTextCue {
    std::string screen;
    std::string text;
    std::string sound;
    bool operator==(const ScreenTextCue&) const = default;
};

// Every cue the rules can send. The run screen gives each one its place (played, handed to the
// enemy row or the persistents, or knowingly not shown): a cue added here that it does not place
// fails to compile.
using CueBody = std::variant<EventCounterCue, EndEventsButtonCue, AnimationSpeedCue,
                             ActionCounterSpinCue, BatchStartCue, BatchLaneCue, BatchEndCue,
                             PieceAnimationCue, CountdownLabelCue, PieceTextCue, PieceLookCue,
                             PersistentPanelCue, PersistentsRowCue, ScreenTextCue,
                             EnemyKindCue, EnemyArriveCue, EnemyMoveCue, EnemyRunAwayCue, EnemyFreedCue,
                             EnemyAnimationCue, EnemySoundCue, EnemyHealthCue, EnemyAbilitiesCue,
                             HitNumberCue, HeartBulletCue, CameraShakeCue, CameraFlashCue,
                             HeartsCue, WaveMusicCue, PieceHomeCue, BoardEffectCue,
                             BoardHighlightCue, PlacePreviewCue, TierIconCue, CardAnimationCue,
                             DeckCue, FactorySoundCue, CreateFlightCue, HolderHomeCue,
                             SpawnerHighlightCue, PieceFreedCue, FlightCue, AttackCue,
                             TierIconPulseCue, ActionCounterCue, TurnLabelCue, VignetteCue,
                             WaveDisplayCue, WaveColourCue, WaveProgressCue, EnemiesLeftCue,
                             BoardTintCue, MenuButtonsCue, CloseModalsCue, HideCursorCue,
                             RunPauseCue,
                             EmotionPayoutCue>;

struct Cue {
    CueBody body;
    // The runner would wait until this cue has finished before going on.
    bool wait = false;
    bool operator==(const Cue&) const = default;
};

class Stage {
public:
    virtual ~Stage() = default;
    virtual void play(const Cue& cue) = 0;
    // False for a stage that drops every cue unread: the rules may then leave the costlier cues
    // unbuilt. No game result may depend on it.
    virtual bool reads_cues() const { return true; }
    // Plays the cue unless the stage drops it unread.
    void show(CueBody&& body, bool wait) {
        if (reads_cues()) play(Cue{std::move(body), wait});
    }
};

// Drops every cue (headless runs, benchmarks).
class NullStage final : public Stage {
public:
    void play(const Cue&) override {}
    bool reads_cues() const override { return false; }
};

// Keeps every cue in order (tests, the scenario driver).
class RecordingStage final : public Stage {
public:
    void play(const Cue& cue) override { cues_.push_back(cue); }

    const std::vector<Cue>& cues() const { return cues_; }
    void clear() { cues_.clear(); }

    // The recorded cues of one kind, in order.
    template <typename Kind>
    std::vector<Kind> of_kind() const {
        std::vector<Kind> found;
        for (const Cue& cue : cues_)
            if (const Kind* kind = std::get_if<Kind>(&cue.body)) found.push_back(*kind);
        return found;
    }

private:
    std::vector<Cue> cues_;
};

}  // namespace tierfall
