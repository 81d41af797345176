// What the token factory, the spawner and the graveyard need of the run object beyond
// RunContext: its generator, its history, its event list, the progression, the run log and the
// pointer's dragged item.
//
// The run object implements this; tests use a double. Every call is synchronous.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "rules/core/event.hpp"
#include "rules/core/game_history.hpp"
#include "rules/core/random.hpp"

namespace tierfall {

class Token;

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
};

}  // namespace tierfall
