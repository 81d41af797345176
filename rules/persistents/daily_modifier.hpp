// The daily modifiers' shared frame. A modifier is a `DailyAbility` (a persistent ability carried
// by a `DailyModifier` that the daily mode holds) registered by its name, "Good_7" or "Bad_12":
//
//     class SeventhGood final : public DailyAbility { ... };
//     REGISTER_DAILY("Good_7", SeventhGood)
//
// It answers the run through the hooks its tags enable, as any persistent; the daily's two come
// last in every list of persistents, the good one before the bad one. Besides those it has:
//
//   setup_game   once, when a daily run is set up, before the challenge, board and enemy set-up
//                (packs, forced enemy variants, enemies kept off the variants); never for a
//                restored run
//   restore      what lives outside the modifier (market modifiers, the market's blacklist):
//                run by the start-of-game hook and again whenever a saved run is restored
//   started      the rest of the start-of-game hook, after `restore`
//   check_change what a damage, power or extra-hit check of a piece gains (or loses)
//
// Every modifier carries the tag `daily`, which keeps it out of the one-by-one introduction of
// new persistents at the run start (the daily marker stands for both).
#pragma once

#include <any>
#include <optional>
#include <string>
#include <string_view>

#include "base/random.hpp"
#include "rules/enemies/enemy_run_seam.hpp"
#include "rules/core/event.hpp"
#include "rules/core/kind_def.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/token_ability.hpp"

namespace tierfall {

class RunContext;
class Token;

// What a modifier may change while a daily run is set up.
class DailySetup {
public:
    virtual ~DailySetup() = default;
    // Appends the pack to the played packs unless it is there already.
    virtual void add_pack(std::string_view pack) = 0;
    // Every arrival of the base kind becomes that variant.
    virtual void force_variant(std::string_view base, std::string_view kind) = 0;
    // The kind is never chosen as an enemy variant in this run.
    virtual void blacklist_enemy(std::string_view name) = 0;
    // The generator the day seeded, past the day's two draws: set-up draws follow the day.
    virtual RandomGenerator& random() = 0;
};

// A modifier's row: the same tags and numbers plain and upgraded (a modifier is never upgraded).
constexpr KindDef daily_def(std::string_view name, FixedList<TAG_TYPES, 16> tags, Stat power = 0, Stat damage = 0,
                            FixedList<int, 8> targets = {0}) {
    const KindStats stats{.tags = tags, .damage = damage, .power = power, .targets = targets};
    return {name, stats, stats};
}

class DailyAbility : public KindAbility {
public:
    explicit DailyAbility(const KindDef& def) : KindAbility(def) {}

    // The row, with the tag `daily` whether the row names it or not.
    void initialize() override;

    using TokenAbility::setup_game;
    virtual void setup_game(DailySetup& setup) { (void)setup; }
    // `restore`, then `started`.
    void start_game(Token& modifier) final;
    void resetup(Token& modifier) override;

    void damage_check(Token& modifier, StatCheck& check) override;

    // The log's names: the daily as the source, the player as the target.
    static Subject log_source(const RunContext& run);
    static Subject log_player(const RunContext& run);

    // The modifier makes the event once more: a clone marked a duplicate, not animated, queued
    // right behind it; nothing copies a copy, so nothing happens for one. With `say_again` the
    // copy shows "again" as it is performed, with the modifier as its source.
    static void copy_right_after(Token& modifier, const EventPtr& event, bool say_again = false);

    // The enemy an arrival hook's `misc` brings when it arrives as `how` and is no boss; null
    // otherwise.
    static Enemy* arrival_as(const std::any& misc, SPAWN_INDICATOR how);

protected:
    virtual void restore(Token& modifier) { (void)modifier; }
    virtual void started(Token& modifier) { (void)modifier; }
    // What a check of that stat on that piece changes by, or nothing.
    virtual std::optional<double> check_change(Token& modifier, const Token& piece, StatKind stat) {
        (void)modifier, (void)piece, (void)stat;
        return std::nullopt;
    }
};

}  // namespace tierfall
