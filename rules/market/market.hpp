// The market between waves: the three cards it offers (tokens for the player's set, or powers),
// their draws, upgrades and rerolls, and its flow from the opening to the first turn of the next
// wave. Every choice is a pending prompt (prompt.hpp).
//
// Draws are seeded by name so that a seed repeats them: a token or power roll by "market", the
// wave and the rolls made in this market so far; its upgrade draw by "upgrade" and the same.
//
// Flow: `open` (a heart back, the next wave set up, rerolls earned, the emotion roulette before
// wave 3), then a power market at waves 5 and 10 followed by the token market of the same wave,
// otherwise the token market. Choosing or skipping the token market closes it into the wave.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/main_seams.hpp"
#include "rules/core/tags.hpp"
#include "rules/core/manifest.hpp"
#include "rules/market/emotions.hpp"
#include "rules/market/market_run_seam.hpp"
#include "rules/market/prompt.hpp"

namespace tierfall {

class PersistentsHolder;
class Token;

enum class MarketModifiers : std::uint8_t {
    NO_POWERS,
    NO_UPGRADED_POWERS,
    ALL_POWERS,
    ALL_UPGRADED_POWERS,
    SWAPPED_POWERS,
    NO_REROLLS,
    DOUBLE_UPGRADE_CHANCE,
    FREE_REROLL,
};

// One market card: a token for the set (with its tier) or a power. Empty while it holds nothing.
struct MarketOffer {
    std::string name;
    int tier = 0;
    bool upgraded = false;
    bool is_power = false;
    // Set by a replacement that changed the offered token's tier: the tier it was offered at.
    int old_tier = 0;
    // The set card of its tier will be replaced by something else than a plain swap.
    bool replacement = false;
    // The next market's damage bonus on an attacker.
    std::int64_t temporary_damage = 0;
    // What a rule made of the offered kind, which the bought card keeps: its base damage, and
    // its countdown (the maximum as well). None: the kind's own.
    std::optional<std::int64_t> base_damage = std::nullopt;
    std::optional<std::int64_t> countdown = std::nullopt;

    bool empty() const { return name.empty(); }
    bool operator==(const MarketOffer&) const = default;
};
using MarketCards = std::array<MarketOffer, 3>;

// Whether a token kind carries a tag, read from a fresh ability of the kind (an offer is a name).
bool kind_has_tag(std::string_view name, TAG_TYPES tag);
// The offered kind as a rule made it: the base damage and the countdown on the piece that shows
// or fills the card.
void apply_offer_changes(const MarketOffer& offer, Token& piece);

enum class MarketPhase : std::uint8_t { closed, emotion, powers, tokens };

// The upgrade chance in percent before the bad-luck counter: 8 plus the wave (10 past wave 15),
// halved on "OrangeBoard", doubled by `DOUBLE_UPGRADE_CHANCE`; 0 in waves 1 and 2.
double base_upgrade_chance(std::int64_t wave, bool orange_board, bool doubled);
// The rerolls earned when the market before a wave opens.
int rerolls_earned(std::int64_t wave);

// What the reroll button shows.
struct RerollButton {
    enum class Marker : std::uint8_t { count, free, heart };
    bool visible = false;
    bool enabled = false;
    Marker marker = Marker::count;
    int count = 0;
    bool operator==(const RerollButton&) const = default;
};

// What survives a save made in the market, so that a continued run shows the cards the player
// saw, with the rolls already spent.
struct MarketSave {
    MarketPhase phase = MarketPhase::closed;
    MarketCards cards;
    int rerolled = 0;
    int unlucky_timer = 0;
    bool all_upgraded_next_market = false;
    bool operator==(const MarketSave&) const = default;
};

class Market final : public RunMarketSeam {
public:
    // All three outlive the market.
    Market(MarketRunSeam& seam, PersistentsHolder& holder);
    Market(const Market&) = delete;
    Market& operator=(const Market&) = delete;

    // ---- Set-up and offers --------------------------------------------------------------------

    // At the start of a run and after loading one: the offer pools of the played packs, and the
    // powers (the locked ones too with 11 or more packs unlocked).
    void setup() override;

    // Names never offered: the market's own list, the three tea kinds while the player has
    // finished no run, the eight set tokens and the cards as they stand.
    std::vector<std::string> get_blacklist() const;
    // One token offer (never upgraded): of the forced tier (unless that tier is blacklisted and
    // `always` is not set), else of every tier but 9 and the blacklisted ones (only tiers 1 to 4
    // up to wave 4); the first of the shuffled pool that is not blacklisted, else the pool's
    // last. Empty, with a console line, when the pool is.
    MarketOffer get_random_card(std::optional<int> force_tier = std::nullopt,
                                const std::vector<std::string>& added_blacklist = {},
                                bool always = false);
    // One power name not blacklisted; empty, with a console line, when there is none.
    std::string get_random_trinket();
    // The upgrade draw over the three cards (seeded "upgrade", the wave and the rolls).
    void check_upgrades(MarketCards& cards);
    // The chance the draw starts from: the base chance and the bad-luck counter, or 200 while
    // the next market is marked upgraded (or "GoldenTicket" is held).
    double upgrade_chance() const;

    // ---- Flow ---------------------------------------------------------------------------------

    // The market opens at a wave's end (and before wave 1 with `first`).
    void open(bool first = false) override;
    // The pending decision (the emotion roulette's while it is open), or none while closed.
    std::optional<Prompt> prompt() const;
    // Takes the player's choice; false (nothing changes) when it is not one of the prompt's.
    bool answer(const PromptChoice& choice);

    // The rerolls become the amount, never below 0.
    void change_rerolls(int amount) override;
    std::optional<DrawnCard> draw_card(std::optional<int> force_tier,
                                       const std::vector<std::string>& added_blacklist,
                                       bool always) override;
    void add_to_market_blacklist(std::string_view name) override { market_blacklist.emplace_back(name); }
    void set_health_card(bool flag) override { health_card = flag; }
    void add_blacklisted_tier(int tier) override { blacklisted_tiers.push_back(tier); }
    // On: the modifier is held (once); off: it is held no more.
    void set_market_modifier(MarketModifiers modifier, bool on) override;
    void set_skip_hidden(bool hidden) override { skip_hidden = hidden; }
    void set_reroll_hidden(bool hidden) override { reroll_hidden = hidden; }
    std::vector<std::string>* offerable_powers() override { return &trinkets_; }
    RerollButton reroll_button() const;

    // ---- State --------------------------------------------------------------------------------

    MarketPhase phase() const { return phase_; }
    const MarketCards& cards() const { return cards_; }
    MarketCards& cards() { return cards_; }
    std::optional<int> tapped_card() const { return tapped_; }
    bool is_hiding() const override { return is_hiding_; }
    int rerolled() const { return rerolled_; }
    int unlucky_timer() const { return unlucky_timer_; }
    bool has_modifier(MarketModifiers modifier) const;
    // Choosing one power takes all three (wave 5 with `ALL_POWERS`, wave 10 with
    // `ALL_UPGRADED_POWERS`).
    bool all_powers_at_once() const;
    Emotions& emotions() { return emotions_; }
    const Emotions& emotions() const { return emotions_; }

    MarketSave save() const;
    // Reopens a market saved while open with the cards that were shown (after `setup`).
    void restore(const MarketSave& save) override;

    // Persistents change these.
    std::vector<std::string> market_blacklist;
    std::vector<int> blacklisted_tiers;
    std::optional<int> current_forced_tier;
    std::vector<MarketModifiers> market_modifiers;
    bool all_upgraded_next_market = false;
    // Rerolls may be paid with a heart ("BlackBoard").
    bool health_card = false;
    // Out of the market: the skip button ("SelectiveOrdering"), the token offers' reroll button
    // ("GoldenTicket").
    bool skip_hidden = false;
    bool reroll_hidden = false;

    MarketRunSeam& seam() const { return seam_; }
    PersistentsHolder& holder() const { return holder_; }

private:
    friend class Emotions;

    // A new market screen: a power market at waves 5 and 10 (unless `force_cards` or the
    // modifiers say otherwise), else a token market.
    void setup_market(bool force_cards = false);
    void setup_trinkets(bool upgraded);
    // One roll of the token market.
    void reroll();
    void seed_roll(std::string_view name);
    bool holds(std::string_view persistent) const;
    bool reroll_is_free() const;

    void tap(int index);
    void choose();
    void skip();
    void pay_and_reroll();
    // Closes the screen; the emotion payout at wave 8, then the wave begins.
    void close();
    void close_into_wave();

    MarketRunSeam& seam_;
    PersistentsHolder& holder_;
    Emotions emotions_;
    TierGroups manifest_;
    std::vector<std::string> trinkets_;
    MarketCards cards_;
    MarketPhase phase_ = MarketPhase::closed;
    std::optional<int> tapped_;
    bool is_hiding_ = false;
    int unlucky_timer_ = 0;
    int rerolled_ = 0;
};

}  // namespace tierfall
