// A run for the market tests: the persistents' test run, with the content catalogue, the eight
// set cards (the basic tokens at first), hearts, rerolls, the run's history marks, and a record
// of what the market asked of the run.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "rules/core/manifest.hpp"
#include "rules/market/market.hpp"
#include "rules/market/market_run_seam.hpp"
#include "tests/rules/market/persistents_fixture.hpp"

namespace tierfall::market_testing {

// Answers the market's questions about the run from plain public fields. Tests set them before
// opening and read them, with `journal`, afterwards.
class MarketRun : public PersistentsRunOf<MarketRunSeam> {
public:
    MarketRun() {
        packs = {"Home", "City", "Halloween", "Creativity", "Fruit"};
        // `basics` counts from 0 and tiers from 1. This fills the set before the market is set up.
        for (int tier = 1; tier <= 8; ++tier)
            set_card(tier, std::string(Manifest::basics[static_cast<std::size_t>(tier - 1)]));
        market.setup();
    }

    Manifest catalogue;
    // Declared after `catalogue`, so the market is built later and destroyed earlier than the
    // manifest it reads through this run.
    Market market{*this, *holder};
    // Indexed by tier, 1 to 8; place 0 stays null.
    std::array<std::shared_ptr<Token>, 9> set_cards;
    int hearts = 4;
    bool healing = true;
    int reroll_count = 0;
    bool emotions = false;
    std::int64_t future_bonus = 0;
    bool upgraded_mark = false;
    int unlocked_packs = 5;
    std::int64_t finished = 1;
    int waves_begun = 0;
    int saves = 0;
    std::vector<MarketOffer> replaced;

    void set_card(int tier, std::string name) {
        auto card = std::make_shared<Token>(this);
        card->_token_name = std::move(name);
        card->_tier = tier;
        set_cards[static_cast<std::size_t>(tier)] = card;
    }
    std::vector<std::string> offer_names() const {
        std::vector<std::string> found;
        for (const MarketOffer& card : market.cards()) found.push_back(card.name);
        return found;
    }
    // The market at a wave's end, leading into `next`.
    void open_before(std::int64_t next) {
        // Opening the market moves the wave on through `setup_next_wave`, so the count starts one
        // lower: `open_before(6)` sets 5 and ends at 6. The flag marks the first market, before
        // wave 1.
        wave_number = next - 1;
        market.open(next == 1);
    }

    // ---- RunContext ------------------------------------------------------------------------

    std::shared_ptr<Token> get_token_reference(int tier) override {
        // Clamped so that 0 gives tier 1 and 9 gives tier 8, which keeps callers off the null
        // place 0.
        return set_cards[static_cast<std::size_t>(std::clamp(tier, 1, 8))];
    }

    // ---- MarketRunSeam ---------------------------------------------------------------------

    const Manifest& manifest() const override { return catalogue; }
    int unlocked_pack_count() const override { return unlocked_packs; }
    std::int64_t finished_runs() const override { return finished; }
    int health() const override { return hearts; }
    void change_health(int value) override {
        journal.push_back("hearts " + std::to_string(value));
        // Hearts stay within 0 to 4, so healing at 4 changes nothing though it is still written to
        // the journal.
        hearts = std::clamp(value, 0, 4);
    }
    bool healing_allowed() const override { return healing; }
    int rerolls() const override { return reroll_count; }
    void set_rerolls(int count) override { reroll_count = count; }
    bool emotions_active() const override { return emotions; }
    std::int64_t future_market() const override { return future_bonus; }
    bool upgraded_next_market() const override { return upgraded_mark; }
    void clear_upgraded_next_market() override { upgraded_mark = false; }
    void setup_next_wave(bool) override { ++wave_number; }
    void save_run() override { ++saves; }
    void begin_wave() override {
        ++waves_begun;
        journal.push_back("wave " + std::to_string(wave_number) + " begins");
    }
    // Leaves offers as rolled; a test that needs a changed tier sets `old_tier` itself.
    void check_replacement(MarketOffer&) override {}
    void replace_card(const MarketOffer& offer) override {
        // The whole offer is kept for comparison, then the card of its tier is replaced.
        replaced.push_back(offer);
        set_card(offer.tier, offer.name);
    }
    void move_set_card(int from_tier, int to_tier) override {
        // Noted in the journal without touching `set_cards`.
        journal.push_back("moves " + std::to_string(from_tier) + " to " + std::to_string(to_tier));
    }
};

}  // namespace tierfall::market_testing
