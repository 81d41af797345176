// What the token factory, the spawner, the graveyard and the event performers need of the run
// object beyond RunContext: its generator, its history, its event list, the progression, the run
// log, the pointer's dragged item, the best hit, the persistents' creation and the swap question.
//
// The run object implements this; tests use a double. Every call is synchronous.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "rules/core/event.hpp"
#include "rules/core/game_history.hpp"
#include "base/random.hpp"

namespace tierfall {

class Token;

// The run's best single hit: the attacking kind's name, its upgraded flag and the damage.
struct BestHit {
    std::string name;
    bool upgraded = false;
    std::int64_t damage = 0;
    bool operator==(const BestHit&) const = default;
};

// A kind offered to a tier card.
struct SwapOffer {
    std::string name;
    bool upgraded = false;
    bool operator==(const SwapOffer&) const = default;
};

class TokensRunSeam {
  public:
    virtual ~TokensRunSeam() = default;

    // ---- The run ------------------------------------------------------------------------------

    // The run's one generator.
    virtual RandomGenerator& random() = 0;
    virtual GameHistory& game_history() = 0;
    // The queued events, head first.
    virtual const std::deque<EventPtr>& queued_events() const = 0;
    // The source (a piece, a persistent or an enemy) shows a text over itself.
    virtual void show_text(const Subject& source, const std::string& text) = 0;
    // The pointer lets go of the piece if it is dragging it (a parked piece being freed).
    virtual void let_go_if_dragged(const Token& piece) = 0;

    // ---- Progression --------------------------------------------------------------------------

    // Adds to a statistic of the progression record ("Total Destroys", "Total Merges"); written
    // with its next save.
    virtual void add_statistic(std::string_view name, std::int64_t amount) = 0;
    // Adds the name to the progression's discovered tokens and saves the progression.
    virtual void discover_token(std::string_view name) = 0;

    // ---- The run log --------------------------------------------------------------------------
    // Sources and targets are pieces, persistents, enemies or texts, shown by their display name.

    // A finished, translated line.
    virtual void add_log(std::string line) = 0;
    // "LOG_FORMAT_GENERAL": the source, the translated "LOG_VERB_" + verb in capitals, the
    // target (the source again when there is none).
    virtual void general_log(std::string_view verb, const Subject& source,
                             const Subject& target) = 0;
    // "LOG_FORMAT_FUTURE" when `future`, else "LOG_FORMAT_EVERYWHERE" when `everywhere`, else
    // "LOG_FORMAT_VALUE", with the amount as {PWR}.
    virtual void value_log(std::string_view verb, std::int64_t amount, const Subject& source,
                           const Subject& target, bool everywhere, bool future) = 0;
    // The translated key with {SRC}, {X} = `x`, {DST} and {PWR} = the amount.
    virtual void x_log(std::string_view key, std::string_view x, const Subject& source,
                       const Subject& target, std::int64_t amount) = 0;
    // "LOG_FORMAT_ATTACKED": the source, the translated "LOG_VERB_" + verb in capitals ("attack"
    // or "infect"), the damage and the target text (empty for a plain target).
    virtual void attack_log(std::string_view verb, std::int64_t damage, const Subject& source,
                            const std::string& target_text) {
        (void)verb, (void)damage, (void)source, (void)target_text;
    }

    // ---- What the event performers need -------------------------------------------------------
    // Each has a default for doubles that keep no such thing; the run object overrides them all.

    // The run's best single hit (`mvp`).
    virtual BestHit best_hit() const { return {}; }
    virtual void set_best_hit(const BestHit& hit) { (void)hit; }

    // A new persistent of that name beside the board (null when the run holds none).
    virtual std::shared_ptr<Token> create_persistent(std::string_view name) {
        (void)name;
        return nullptr;
    }
    // A persistent's value (its points), cut to 0..`max`, told to its ability and shown.
    virtual void set_persistent_value(Token& persistent, std::int64_t value, std::int64_t max);

    // The swap question of a card change that asks first: keep `current` (the tier's card token)
    // or change it to the offered kind; `changer` names what offers it. Returns the player's
    // answer for this event once it is given (true: change); until then none, the question is
    // open and the runner stands still (RunSeam::awaiting_answer). A run that cannot ask changes.
    virtual std::optional<bool> ask_swap(const EventPtr& event, const Token& current,
                                         const SwapOffer& offered, const std::string& changer) {
        (void)event, (void)current, (void)offered, (void)changer;
        return true;
    }
};

}  // namespace tierfall
