// What a piece and its kind's ability need of the run they belong to: the content's one window
// onto the run. Token kinds and persistents reach it through their piece (`Token::run`), enemy
// abilities through their enemy (`Enemy::content_window`). Besides the board's cells, the
// persistents, the references and the event list below, it hands out four parts of the run
// (run_window.hpp): the pieces, the tier cards with the catalogue, the enemy row and the records.
//
// The run object implements this; tests use a small double. A piece with no run (a display
// piece in the collection book) reads its stats without check hooks, queues nothing and shows
// its translation keys as they are. A menu that wants translated text without a board may hand
// its pieces a context whose board and persistents are empty: the stat reads come out the same.
//
// The run outlives every piece and ability that links to it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/event.hpp"
#include "rules/core/events_runner.hpp"
#include "base/random.hpp"
#include "rules/core/extra_data.hpp"
#include "rules/core/run_window.hpp"
#include "rules/core/stage.hpp"
#include "rules/core/tags.hpp"

namespace tierfall {

class Token;
class TokenAbility;

class RunContext {
public:
    virtual ~RunContext() = default;

    // The board's sixteen cells in reading order (rows from the top, each row from column 0 to
    // 3); an empty cell is null. The storage stays valid while the run lives.
    virtual std::span<const std::shared_ptr<Token>> board_cells() const = 0;
    // The held persistents in the holder's order, followed by the daily modifiers (good, then
    // bad) while the daily mode is active; with a tag, only those whose ability carries it.
    virtual std::vector<std::shared_ptr<Token>> get_persistents(
        std::optional<TAG_TYPES> tag = std::nullopt) const = 0;
    // The first held persistent of that name (daily modifiers are not searched), or null.
    virtual std::shared_ptr<Token> find_persistent(std::string_view name) const = 0;
    // A new persistent of that name in the next place of the row, set up (null for a run that
    // holds none); and a persistent's points, cut to 0..`max`, told to its ability and shown.
    virtual std::shared_ptr<Token> add_persistent(std::string_view name, bool upgraded = false) {
        (void)name, (void)upgraded;
        return nullptr;
    }
    virtual void change_persistent_value(Token& persistent, std::int64_t value, std::int64_t max = 10) {
        (void)persistent, (void)value, (void)max;
    }
    // The held persistents in the holder's order, without the daily modifiers.
    virtual std::vector<std::shared_ptr<Token>> held_persistents() const { return get_persistents(); }
    // The first held persistent whose ability answers the question with true, or null.
    std::shared_ptr<Token> held_persistent_where(bool (TokenAbility::*question)(const Token&) const) const;

    // The reference tokens whose ability the pieces of a kind share: the token of the tier card
    // of a tier (1 to 8; above 8 counts as 8), and the spawnable and tier-9 references of a
    // name, each made on the spot when missing.
    virtual std::shared_ptr<Token> get_token_reference(int tier) = 0;
    virtual std::shared_ptr<Token> get_spawnable_reference(std::string_view name) = 0;
    virtual std::shared_ptr<Token> get_tier_9_reference(std::string_view name) = 0;

    // The run's insertion rule (the end; the front, behind the leading events that must not be
    // overtaken; or right behind a given event). A list keeps its order.
    virtual void add_event(std::vector<EventPtr> events, const InsertAt& at) = 0;

    // The translation entry of a key (its fields separated by "|"); the key itself when the
    // table has no entry for it.
    virtual std::string translate(std::string_view key) const = 0;
    // Unlocks an emotion unless it is unlocked already.
    virtual void unlock_emotion(std::string_view name) = 0;

    // Where the pieces send what the player should see.
    virtual Stage& stage() = 0;

    // ---- What some kinds read of the run ------------------------------------------------------
    // Each has a default for runs and doubles that keep no such thing; the run object overrides
    // them all.

    // The number of enemies standing in the enemy row.
    virtual int enemy_count() const { return 0; }
    // The run's one generator, which the run seeds again by name at fixed points.
    virtual RandomGenerator& random() { return fallback_random_; }
    // The piece or persistent a subject names while it lives, else null. The run object, which
    // knows its persistents, also resolves a subject held under the persistent alternative.
    virtual std::shared_ptr<Token> subject_piece(const Subject& subject) const { return subject.token().lock(); }

    // ---- The rest of the run's window (run_window.hpp) ------------------------------------------
    // A run that keeps no such part answers with an inert one.

    virtual RunPieces& pieces() { return fallback_pieces_; }
    virtual RunCards& card_set() { return fallback_cards_; }
    virtual RunEnemies& enemy_row() { return fallback_enemies_; }
    virtual RunRecords& records() { return fallback_records_; }
    const RunPieces& pieces() const { return const_cast<RunContext*>(this)->pieces(); }
    const RunCards& card_set() const { return const_cast<RunContext*>(this)->card_set(); }
    const RunEnemies& enemy_row() const { return const_cast<RunContext*>(this)->enemy_row(); }
    const RunRecords& records() const { return const_cast<RunContext*>(this)->records(); }

    // A random emotion of the run's pool (held ones not excluded) created beside the board; null
    // for a run without emotions or with an empty pool.
    virtual std::shared_ptr<Token> add_random_emotion() { return nullptr; }
    // One nightmare not held yet, drawn as at the start of a hard run and created beside the
    // board; null for a run without persistents or when every nightmare is held.
    virtual std::shared_ptr<Token> add_random_nightmare() { return nullptr; }
    // Called from a start-of-game hook: once those hooks are over, the persistent is shown in the
    // info panel and the run waits until the panel is closed.
    virtual void introduce(const std::shared_ptr<Token>& persistent) { (void)persistent; }

private:
    RandomGenerator fallback_random_;
    RunPieces fallback_pieces_;
    RunCards fallback_cards_;
    RunEnemies fallback_enemies_;
    RunRecords fallback_records_;
};

}  // namespace tierfall
