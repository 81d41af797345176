// A persistent: a token that sits beside the board and carries one persistent ability (a board,
// a nightmare, a pack research level, a sport, an emotion, a challenge rule or a power), and a
// daily modifier: a persistent that carries one of the day's two modifiers.
//
// Persistents are created only by the persistents holder (daily modifiers by the daily mode);
// their abilities come from the persistent registry (daily modifiers from the daily registry) by
// the persistent's name with its blanks removed, and react to the run through the hooks their
// tags enable (see persistent_hooks.hpp).
//
// A persistent's value (research points, sport points or a countdown) is its `_countdown`.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/core/token.hpp"

namespace tierfall {

class PersistentsHolder;

class Persistent : public Token {
public:
    // The highest value a sport reaches, and a research.
    static constexpr Stat kMaxValue = 10;
    static constexpr Stat kMaxResearchValue = 30;

    explicit Persistent(RunContext* run = nullptr) : Token(run) {}
    static std::shared_ptr<Persistent> create(RunContext* run = nullptr) {
        return std::make_shared<Persistent>(run);
    }

    // A value was clamped at its maximum by `set_persistent_value`.
    bool capped = false;
    // While set, the row leaves this persistent where it stands (an emotion paying out).
    bool move_override = false;

    // Null while no shared owner holds it.
    std::shared_ptr<Persistent> self();
    Subject as_subject() override;
    AbilityFamily ability_family() const override { return AbilityFamily::persistent; }
    // The persistents holder that holds it, or null (a persistent shown on a market card).
    PersistentsHolder* holder() const;

    // Creation: a new ability of the name from the family's registry (inert for an unknown
    // name), initialised and set up with the upgraded flag; the value and the extra data start
    // empty; then the panel. The tier is ignored.
    void setup(const Handle<TokenHolder>& holder, std::string_view name, int tier = 0,
               bool upgraded = false) override;

    // ---- Hooks -------------------------------------------------------------------------------

    void presetup();
    void start_game();
    std::any take_action(const std::any& misc = {});

    // ---- Value and countdown ------------------------------------------------------------------

    // Clamps the value to 0..`max` (a value above `max` marks the persistent capped), lets the
    // ability see it, stores it and shows it on the badge.
    void set_persistent_value(Stat value, const EventPtr& cause = nullptr, Stat max = kMaxValue);
    // Nothing while the persistent has no countdown (maximum 0). A negative value counts as 0.
    // At 0, for an ability tagged countdown: its completion trigger is queued at the end of the
    // list, the ability's `complete_countdown` runs at once and the countdown restarts from its
    // maximum. Without the tag the 0 just shows.
    void set_countdown(Stat value, const EventPtr& cause = nullptr) override;

    // ---- Look --------------------------------------------------------------------------------

    // Plays "Morph".
    void act_animation(bool force = false) override;
    // Morphs, then shows the text.
    void show_text(const std::string& text) override;
    // An emotion dies without the flash.
    void die() override;
    // An emotion's payout on the emotions' screen. Before it acts: it keeps its place, moves over
    // the screen at 1.5 times its size without its panel and spawns there (waited for), and the
    // screen holds for 0.2 s. After it and its events are done: the screen holds until its texts
    // are over and 0.1 s more, it plays "Die" (waited for), takes its panel style again and goes
    // back to its place in the row.
    void begin_payout();
    void end_payout();
    // What the panel tells by the first of these tags the ability carries: challenge, nightmare,
    // researched (its medal by its power), trinket, emotion (spent after wave 7); else a power.
    PersistentPanel panel() const;
    // Shows the panel.
    void set_background();

    // ---- Text --------------------------------------------------------------------------------

    // "BOARD_", "CHALLENGE_", "RESEARCH_", "SPORT_", "EVOLUTION_", "EMOTION_", "DAILY_" by the
    // first tag of that order the ability carries, else "POWER_"; then the name in capitals.
    std::string translation_key() const override;
    // Empty without an ability.
    std::string get_local_name() override;
    // The description field of the entry: its key checks the tags in the order board,
    // researched, practiced, challenge, nightmare, emotion, daily; {PWR} shows the power.
    std::string get_local_description(
        bool format = true,
        const std::vector<std::pair<std::string, std::string>>& overrides = {}) override;

    // ---- Saving ------------------------------------------------------------------------------

    // Restores a saved persistent over one just created under the saved name: the token fields,
    // then a fresh ability of the name, its `resetup`, then its saved values. A name that no
    // longer names an ability stays inert (its saved tags are dropped). A sport or research has
    // its value set again (maximum 30); the panel is shown again.
    void load_persistent(const TokenSave& save, bool is_parent = true);

protected:
    // The translation key of the description.
    virtual std::string description_key() const;
    std::string translated(std::string_view key) const;
};

class DailyModifier : public Persistent {
public:
    explicit DailyModifier(RunContext* run = nullptr) : Persistent(run) {}
    static std::shared_ptr<DailyModifier> create(RunContext* run = nullptr) {
        return std::make_shared<DailyModifier>(run);
    }

    // The daily marker beside the board, on which the modifier shows its texts and animations;
    // set by the daily mode. While it is gone the modifier shows them itself.
    Handle<Persistent> marker;

    AbilityFamily ability_family() const override { return AbilityFamily::daily; }

    // The daily mode sets the modifier up for the run.
    void setup_game(RunContext& run);

    void show_text(const std::string& text) override;
    void act_animation(bool force = false) override;
    void morph() override;

    // The log and the info panel name a modifier as the daily.
    std::string get_local_name() override;

    // The description's entry is "DAILY_" and the name in capitals; its first field is the description; {PWR} shows the damage for a modifier tagged
    // consumeable.
    std::string get_local_description(
        bool format = true,
        const std::vector<std::pair<std::string, std::string>>& overrides = {}) override;

protected:
    std::string description_key() const override;
};

}  // namespace tierfall
