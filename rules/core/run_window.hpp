// What content (token kinds, enemy abilities, persistents, daily modifiers, challenges) reaches
// of the run beyond queueing events: four cohesive parts of the run's window, each reached from
// `RunContext` (run_context.hpp).
//
//   RunPieces   the board's effects, the spawner's piece and its draw pile, and the token
//               factory's immediate acts (silent buffs, transformations, destructions, ...)
//   RunCards    the player's set of tier cards, the spawnable and tier-9 references, and the
//               content catalogue of the packs played
//   RunEnemies  the enemy row: enemies by place, targets, hits, arrivals and removals
//   RunRecords  the run's numbers and records: hearts, difficulty, wave, actions, history,
//               seeding by name, rerolls and the market's draw of a card
//
// Every call has an inert default (nothing there, nothing done), so a test double of the run
// supplies only what it needs; the run object implements them all. Computations that follow
// from these reads (corners, the tier group, empty neighbours ...) are shared helpers in
// rules/tokens/kind_helpers.hpp, written once over the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/board_effect.hpp"
#include "rules/core/board_index.hpp"
#include "rules/core/event.hpp"
#include "rules/core/game_history.hpp"

namespace tierfall {

class Enemy;
class Manifest;
enum class MarketModifiers : std::uint8_t;
class Token;
struct SpawnOptions;

class RunPieces {
public:
    virtual ~RunPieces() = default;

    // The piece waiting in the spawner, or null.
    virtual std::shared_ptr<Token> spawner_piece() const { return nullptr; }
    // The spawner's draw pile of tiers (next first) and its discard pile; null without a
    // spawner. Drawn tiers go to the discard, which is shuffled back when the pile runs out.
    virtual std::vector<int>* draw_pile() { return nullptr; }
    virtual std::vector<int>* discard_pile() { return nullptr; }

    // The effect on a cell, or none (an empty cell, or off the board).
    virtual std::optional<Effect::TYPES> effect_at(BoardIndex cell) const {
        (void)cell;
        return std::nullopt;
    }
    // Places an effect; false off the board or where an effect stands already.
    virtual bool add_effect(Effect::TYPES type, BoardIndex cell) {
        (void)type, (void)cell;
        return false;
    }
    // The effect on the cell, if any, ends with its end animation.
    virtual void remove_effect(BoardIndex cell) { (void)cell; }
    // The cells without an effect, in reading order; with `only_empty`, without a piece too.
    virtual std::vector<BoardIndex> cells_without_effect(bool only_empty = false) const {
        (void)only_empty;
        return {};
    }
    // One empty cell drawn with the run's generator, or none when the board is full.
    virtual std::optional<BoardIndex> random_empty_cell() { return std::nullopt; }

    // A piece of the kind placed at once with its own ability object (its appearance queued).
    virtual void create_token_manual(std::string_view name, BoardIndex cell, int tier = 0) {
        (void)name, (void)cell, (void)tier;
    }
    // One buff applied at once, as the buff event applies it; `silent` without its animation.
    virtual void buff_token(Token& piece, std::int64_t amount, BUFF_TYPES buff_type,
                            const Subject& source = {}, bool silent = false) {
        (void)piece, (void)amount, (void)buff_type, (void)source, (void)silent;
    }
    // The piece (or the spawner's, for the spawner) turns at once into a copy of the kind a
    // subject names (a reference token, a kind's name, or a tier), without an event.
    virtual void transform_token(const Subject& piece, const Subject& new_kind, const Subject& source = {}) {
        (void)piece, (void)new_kind, (void)source;
    }
    // Queues the piece's kill and destroy trigger in front and marks it dead.
    virtual void destroy_token(Token& piece) { (void)piece; }
    // One of five helpful acts drawn at random, for a piece, persistent or enemy.
    virtual void do_something_helpful(const Subject& source) { (void)source; }
    // The player's queued actions are dropped; their pieces go home.
    virtual void clear_queue() {}
    // A new piece made from `what` (see Tokens::create_token) on the cell at once; with
    // `no_events` it is placed straight away and none is returned.
    virtual std::shared_ptr<Token> create_token(const Subject& what, BoardIndex cell, bool no_events = false,
                                                bool silent = false, const Subject& source = {}) {
        (void)what, (void)cell, (void)no_events, (void)silent, (void)source;
        return nullptr;
    }
};

class RunCards {
public:
    virtual ~RunCards() = default;

    // The eight card tokens in tier order; without basics only those whose kind belongs to a
    // pack.
    virtual std::vector<std::shared_ptr<Token>> set_tokens(bool include_basics = true) const {
        (void)include_basics;
        return {};
    }
    // The card of the tier takes the named kind; its pieces follow (see Cards::set_card).
    virtual void set_card(int tier, std::string_view name, bool upgraded = false, bool silent = false,
                          const std::shared_ptr<Token>& source = nullptr) {
        (void)tier, (void)name, (void)upgraded, (void)silent, (void)source;
    }
    // The card of the tier takes the given piece; its pieces on the board and in the spawner
    // turn into it.
    virtual void reset_card(int tier, Token& piece) { (void)tier, (void)piece; }
    virtual void swap_cards(int tier_a, int tier_b) { (void)tier_a, (void)tier_b; }
    // A new piece of the tier's card (tiers above 8 read as 8), or null.
    virtual std::shared_ptr<Token> new_piece(int tier) {
        (void)tier;
        return nullptr;
    }
    // The spawnable reference of the kind, made and recorded when missing.
    virtual std::shared_ptr<Token> create_spawnable(std::string_view name) {
        (void)name;
        return nullptr;
    }
    // The set's cards describe their kinds again (after a change to a kind's stats).
    virtual void refresh_descriptions() {}
    // The spawnable references in the order they were made.
    virtual std::vector<std::shared_ptr<Token>> spawnable_references() const { return {}; }
    // A random tier-9 reference of the run (drawn with the run's generator), or null.
    virtual std::shared_ptr<Token> random_tier_9_reference() { return nullptr; }

    // The content catalogue, or null for a run that keeps none.
    virtual const Manifest* catalogue() const { return nullptr; }
    // The packs played in this run, in order.
    virtual const std::vector<std::string>& played_packs() const { return kNoNames; }
    // The spawnable kinds of the packs played.
    virtual const std::vector<std::string>& pack_spawnables() const { return kNoNames; }

protected:
    static inline const std::vector<std::string> kNoNames{};
};

class RunEnemies {
public:
    virtual ~RunEnemies() = default;

    // The enemy standing at a place (0 the front, 3 the back), or null.
    virtual std::shared_ptr<Enemy> enemy_at(int place) const {
        (void)place;
        return nullptr;
    }
    // The enemies standing in the row, front to back.
    virtual std::vector<std::shared_ptr<Enemy>> living_enemies() const { return {}; }
    // The enemies an attack with these target places reaches (see EnemiesHolder::get_enemies).
    virtual std::vector<std::shared_ptr<Enemy>> targets(const std::vector<int>& places,
                                                        const Enemy* left_out = nullptr) {
        (void)places, (void)left_out;
        return {};
    }
    // A hit on the enemy, its damage abilities first; the amount taken.
    virtual std::int64_t damage_enemy(Enemy& enemy, std::int64_t amount, const EventPtr& event) {
        (void)enemy, (void)event;
        return amount;
    }
    // A new enemy of that kind arrives into the row; null when none could.
    virtual std::shared_ptr<Enemy> spawn_enemy(std::string_view name, const SpawnOptions& options) {
        (void)name, (void)options;
        return nullptr;
    }
    // The enemy leaves the row at once.
    virtual void remove_enemy(const std::shared_ptr<Enemy>& enemy) { (void)enemy; }
    // The enemies at two places (0 to 3; an empty place takes part as well) change places at
    // once; nobody moves on screen until `move_into_places`.
    virtual void swap_places(int a, int b) { (void)a, (void)b; }
    // The row closes its gaps and every enemy not standing at its place moves there on screen.
    virtual void move_into_places() {}
    // Whatever last cost the player a heart ("Mark", "Your Piranha" ...), shown when the run is
    // lost.
    virtual std::string last_enemy() const { return {}; }
    virtual void set_last_enemy(std::string_view name) { (void)name; }
    // The kinds that stand for the twelve base enemies in this run, in the mapping's order.
    virtual std::vector<std::string> mapped_kinds() const { return {}; }
    // The enemy leaves the row without dying (see EnemiesHolder::runaway).
    virtual void runaway(const std::shared_ptr<Enemy>& enemy) { (void)enemy; }
    // A copy of the pool of enemy abilities that random picks draw from.
    virtual std::vector<std::string> discovered_abilities() const { return {}; }
};

// A token card drawn from the run's catalogue the way the market draws its offers.
struct DrawnCard {
    std::string name;
    int tier = 0;
    bool operator==(const DrawnCard&) const = default;
};

class RunRecords {
public:
    virtual ~RunRecords() = default;

    // The player's hearts (0 to 4), and their change, with its cues; at 0 the run is lost.
    virtual int hearts() const { return 4; }
    virtual void change_hearts(int value) { (void)value; }
    // 0 "Chill" to 7 "Existential", higher above.
    virtual int difficulty() const { return 0; }
    // The enemy row's wave (0 before the first) and the turn of the run.
    virtual std::int64_t wave() const { return 0; }
    virtual int turn() const { return 1; }
    // The actions left in the turn and the actions a turn starts with.
    virtual int actions_left() const { return 0; }
    virtual void set_actions_left(int count) { (void)count; }
    virtual int actions_per_turn() const { return 4; }
    virtual void set_actions_per_turn(int count) { (void)count; }
    // The run's selection (a difficulty's or a challenge's name) and its board's name.
    virtual std::string selection() const { return {}; }
    virtual std::string board_name() const { return {}; }
    virtual bool is_endless() const { return false; }
    // The enemies the wave has still to send, and whether the run is in its endgame (the last
    // wave sent, the row fighting it out).
    virtual int enemies_to_send() const { return 0; }
    virtual bool is_endgame() const { return false; }

    // The run's history, read and written in place.
    virtual GameHistory& history() { return fallback_history_; }
    const GameHistory& history() const { return const_cast<RunRecords*>(this)->history(); }
    // How many destroyed pieces of that name "Deaths" holds.
    std::size_t death_count(std::string_view name) const;

    // Seeds the run's generator with the master seed joined with the name.
    virtual void generate_seed(std::string_view name) { (void)name; }

    // The run's rerolls, and their change (never below 0, shown on the market's button).
    virtual int rerolls() const { return 0; }
    virtual void change_rerolls(int count) { (void)count; }
    // A token card of the forced tier (else of any tier the market offers), never one of the
    // market's blacklist nor of `blacklist`; with `always` even of a blacklisted tier. None when
    // the run has no market or its pool is empty.
    virtual std::optional<DrawnCard> draw_market_card(std::optional<int> force_tier = std::nullopt,
                                                      const std::vector<std::string>& blacklist = {},
                                                      bool always = false) {
        (void)force_tier, (void)blacklist, (void)always;
        return std::nullopt;
    }
    // The market never offers that name again in this run.
    virtual void add_to_market_blacklist(std::string_view name) { (void)name; }
    // With no rerolls left and more than 1 heart, a reroll costs a heart.
    virtual void set_health_card(bool flag) { (void)flag; }

    // The enemies that attacks brought to 0 health or below since the last turn start.
    virtual int enemies_killed_this_turn() const { return 0; }

    // A line of the run log: a value line by its verb ("improve", "multistrike" ...), in the
    // form that says the whole kind changed when `everywhere`; and a line by its format key with
    // its {X} text and amount.
    virtual void value_log(std::string_view verb, std::int64_t amount, const Subject& source,
                           const Subject& target, bool everywhere = false) {
        (void)verb, (void)amount, (void)source, (void)target, (void)everywhere;
    }
    virtual void x_log(std::string_view key, std::string_view x, const Subject& source,
                       const Subject& target, std::int64_t amount = 0) {
        (void)key, (void)x, (void)source, (void)target, (void)amount;
    }
    // A general line of the run log: the source, the verb ("create" ...) and the target (a
    // subject, or a shown name); without a target the source is named twice.
    virtual void general_log(std::string_view verb, const Subject& source, const Subject& target) {
        (void)verb, (void)source, (void)target;
    }

    // The hearts set at once (cut to 0..4) and shown on the health bar: no loss is counted and a
    // run at 0 hearts is not ended by it.
    virtual void set_hearts(int value) { (void)value; }
    // Whether entering the market gives a heart back.
    virtual void set_healing(bool allowed) { (void)allowed; }
    // The market never offers tokens of that tier again in this run.
    virtual void add_blacklisted_tier(int tier) { (void)tier; }
    // A modifier of the market (rules/market/market.hpp) switched on or off for the run.
    virtual void set_market_modifier(MarketModifiers modifier, bool on) { (void)modifier, (void)on; }
    // The market's skip button, and the reroll button of its token offers, out of the market.
    virtual void set_skip_hidden(bool hidden) { (void)hidden; }
    virtual void set_reroll_hidden(bool hidden) { (void)hidden; }
    // The enemy row's wave counter becomes that number (and the wave's colour and music follow).
    virtual void set_wave(std::int64_t wave) { (void)wave; }
    // The market's list of the powers it may offer in this run, which a power may reorder; null
    // for a run without a market.
    virtual std::vector<std::string>* offerable_powers() { return nullptr; }

private:
    GameHistory fallback_history_;
};

inline std::size_t RunRecords::death_count(std::string_view name) const {
    std::size_t count = 0;
    for (const std::string& death : history().deaths)
        if (death == name) ++count;
    return count;
}

}  // namespace tierfall
