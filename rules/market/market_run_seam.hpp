// What the market, the emotions and the pack mulligan need of the run beyond the persistents'
// seam (which gives the generator, its seeding by name, the wave, the played packs and the
// running out of the event list).
//
// The run object implements this; tests use a double. Every call is synchronous.
#pragma once

#include <cstdint>

#include "rules/core/manifest.hpp"
#include "rules/market/persistents_run_seam.hpp"

namespace tierfall {

struct MarketOffer;

class MarketRunSeam : public PersistentsRunSeam {
public:
    // ---- Content and progression ---------------------------------------------------------------

    virtual const Manifest& manifest() const = 0;
    // How many packs the player has unlocked (11 or more: the locked powers are offered too).
    virtual int unlocked_pack_count() const = 0;
    virtual std::int64_t finished_runs() const = 0;

    // ---- The run ----------------------------------------------------------------------------

    // The player's hearts, 0 to 4, and their change (with its cues; at 0 the run is lost).
    virtual int health() const = 0;
    virtual void change_health(int value) = 0;
    // A heart comes back when the market opens (a challenge may forbid it).
    virtual bool healing_allowed() const = 0;
    // The run's rerolls.
    virtual int rerolls() const = 0;
    virtual void set_rerolls(int count) = 0;
    // The emotion roulette opens before wave 3.
    virtual bool emotions_active() const = 0;
    // The run's history: the next market's damage bonus ("FutureMarket") and the mark that
    // upgrades every offer of the next market ("UpgradedNextMarket").
    virtual std::int64_t future_market() const = 0;
    virtual bool upgraded_next_market() const = 0;
    virtual void clear_upgraded_next_market() = 0;

    // The enemy row sets up the next wave (moving the wave bar when animated); `wave()` reads
    // the new number afterwards.
    virtual void setup_next_wave(bool animate) = 0;
    // The run is saved with its market flag.
    virtual void save_run() = 0;
    // Back to the game: the first turn of the wave begins (after the event runner is done).
    virtual void begin_wave() = 0;

    // ---- The set cards ----------------------------------------------------------------------

    // The set card of the offer's tier, when tagged `replace`, is asked about the offered token:
    // on yes the offer shows the replacement mark, and its tier may change (the old one kept in
    // `old_tier`).
    virtual void check_replacement(MarketOffer& offer) = 0;
    // The offered token becomes the set card of its tier (waited until shown).
    virtual void replace_card(const MarketOffer& offer) = 0;
    // The set card of one tier moves to another, which shows "TEXT_LEVEL" and its new tier.
    virtual void move_set_card(int from_tier, int to_tier) = 0;
};

}  // namespace tierfall
