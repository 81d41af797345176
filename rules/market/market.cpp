/*
 * Runs the shop between waves as a small state machine over phase_: open leads to the roulette,
 * the powers or the tokens, answer applies the player's choice, and closing the token market
 * begins the wave. Everything about the run is read and changed through seam_, and held
 * persistents are reached through holder_. cards_ holds the current offers, tapped_ the selected
 * one, and rerolled_ feeds the seeds. answer admits only what prompt lists, and the private steps
 * rely on that.
 */
#include "rules/market/market.hpp"

#include <algorithm>

#include "base/console.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/market/persistent.hpp"
#include "rules/market/persistents_holder.hpp"

namespace tierfall {

namespace {

using T = TAG_TYPES;

// Up to and including wave 4 the offers come from tiers 1 to 4, from wave 5 on from all eight.
constexpr int kLowTiers = 4;
constexpr int kSetTiers = 8;
constexpr std::int64_t kLastLowWave = 4;
constexpr std::string_view kFirstRunBlacklist[] = {"Coffee", "Teapot", "TeaCeremony"};

bool contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// The tags are read after initialize has run on the ability found. A name the registry does not
// know counts as having no tag.
bool kind_has_tag(std::string_view name, TAG_TYPES tag) {
    std::shared_ptr<TokenAbility> ability = Registry<TokenKinds>::instance().find(name);
    if (!ability) return false;
    ability->initialize();
    return ability->has_tag(tag);
}

// Only the values the offer carries are written, the others stay as the piece has them. A
// countdown sets both the maximum and the current value, so the piece starts with a full one.
void apply_offer_changes(const MarketOffer& offer, Token& piece) {
    if (offer.base_damage && piece._token_ability) piece._token_ability->_damage = *offer.base_damage;
    if (offer.countdown) {
        piece._max_countdown = *offer.countdown;
        piece._countdown = *offer.countdown;
    }
}

// In percent. Wave 3 gives 11, wave 15 gives 23, and from wave 16 on it is a flat 10. The orange
// board halves this and doubling restores it: wave 3 gives 5.5, 22, or 11 with both.
double base_upgrade_chance(std::int64_t wave, bool orange_board, bool doubled) {
    if (wave <= 2) return 0;
    double chance = wave > 15 ? 10 : 8 + static_cast<double>(wave);
    if (orange_board) chance /= 2;
    if (doubled) chance *= 2;
    return chance;
}

// Waves 1, 3 and 5 earn one and waves 2 and 4 none; waves 6 to 10 earn one, 11 to 15 two, and
// later waves one.
int rerolls_earned(std::int64_t wave) {
    if (wave <= 5) return wave % 2 == 1 ? 1 : 0;
    if (wave <= 10) return 1;
    if (wave <= 15) return 2;
    return 1;
}

// The Emotions constructor only stores the reference, so it can be given this market while it is
// still being built.
Market::Market(MarketRunSeam& seam, PersistentsHolder& holder)
    : seam_(seam), holder_(holder), emotions_(*this) {}

// ---- Set-up and offers -----------------------------------------------------------------------

void Market::setup() {
    // Fills the two tables that every later draw reads, so it has to run before the first offer is
    // made.
    const std::vector<std::string>& packs = seam_.played_packs();
    manifest_ = seam_.manifest().get_manifest(packs);
    trinkets_ = seam_.manifest().get_trinkets(packs, seam_.unlocked_pack_count() >= 11);
}

// Removing first keeps a modifier from being listed twice and makes switching it off the same step
// without the insertion.
void Market::set_market_modifier(MarketModifiers modifier, bool on) {
    std::erase(market_modifiers, modifier);
    if (on) market_modifiers.push_back(modifier);
}

bool Market::has_modifier(MarketModifiers modifier) const {
    return std::find(market_modifiers.begin(), market_modifiers.end(), modifier) !=
           market_modifiers.end();
}

bool Market::holds(std::string_view persistent) const {
    return holder_.find_persistent(persistent) != nullptr;
}

// Built afresh on each call from the set and from cards_ as they stand. Callers that fill cards_
// one by one depend on this to keep a name from being offered twice.
std::vector<std::string> Market::get_blacklist() const {
    std::vector<std::string> blacklist = market_blacklist;
    if (seam_.finished_runs() == 0)
        blacklist.insert(blacklist.end(), std::begin(kFirstRunBlacklist),
                         std::end(kFirstRunBlacklist));
    for (int tier = 1; tier <= kSetTiers; ++tier)
        if (const auto set = holder_.run().get_token_reference(tier))
            blacklist.push_back(set->_token_name);
    for (const MarketOffer& card : cards_)
        if (!card.empty()) blacklist.push_back(card.name);
    return blacklist;
}

MarketOffer Market::get_random_card(std::optional<int> force_tier,
                                    const std::vector<std::string>& added_blacklist,
                                    bool always) {
    // A forced tier that is blacklisted is used only when `always` is set. Otherwise the draw
    // falls back to all tiers open at this wave.
    const auto tier_blacklisted = [&](int tier) {
        return std::find(blacklisted_tiers.begin(), blacklisted_tiers.end(), tier) !=
               blacklisted_tiers.end();
    };
    // The entries stay in the market's table: the pool shuffles their places only.
    std::vector<const TokenEntry*> pool;
    const auto add = [&pool](const std::vector<TokenEntry>& entries) {
        for (const TokenEntry& entry : entries) pool.push_back(&entry);
    };
    if (force_tier && (always || !tier_blacklisted(*force_tier))) {
        add(manifest_.tier(*force_tier));
    } else {
        const int highest = seam_.wave() <= kLastLowWave ? kLowTiers : kSetTiers;
        for (int tier = TierGroups::kLowestTier; tier <= highest; ++tier)
            if (!tier_blacklisted(tier)) add(manifest_.tier(tier));
    }
    if (pool.empty()) {
        console_line("The market has no token to offer");
        return {};
    }
    std::vector<std::string> blacklist = get_blacklist();
    blacklist.insert(blacklist.end(), added_blacklist.begin(), added_blacklist.end());
    // Taking the first permitted entry of a shuffled pool gives each permitted entry the same
    // chance.
    seam_.random().shuffle(pool);
    const auto found = std::find_if(pool.begin(), pool.end(), [&](const TokenEntry* entry) {
        return !contains(blacklist, entry->name);
    });
    // When every entry is blacklisted, the last of the shuffled pool is offered anyway, so a slot
    // stays empty only if the pool itself is empty.
    const TokenEntry& entry = found != pool.end() ? **found : *pool.back();
    return MarketOffer{.name = entry.name, .tier = entry.tier};
}

std::string Market::get_random_trinket() {
    std::vector<std::string> pool = trinkets_;
    seam_.random().shuffle(pool);
    // There is no fallback here as there is for tokens: when all powers are blacklisted the name
    // is "", and the slot counts as having nothing to offer.
    const std::vector<std::string> blacklist = get_blacklist();
    for (const std::string& name : pool)
        if (!contains(blacklist, name)) return name;
    console_line("The market has no power to offer");
    return "";
}

// The roll goes from 1 to 100, so 200 upgrades every card. The margin above 100 is needed because
// check_upgrades takes the timer off the chance after its first success.
double Market::upgrade_chance() const {
    if (all_upgraded_next_market || seam_.upgraded_next_market() || holds("GoldenTicket"))
        return 200;
    const std::int64_t wave = seam_.wave();
    if (wave <= 2) return 0;
    return base_upgrade_chance(wave, holds("OrangeBoard"),
                               has_modifier(MarketModifiers::DOUBLE_UPGRADE_CHANCE)) +
           unlucky_timer_;
}

void Market::check_upgrades(MarketCards& cards) {
    seam_.generate_seed("upgrade" + std::to_string(seam_.wave()) + std::to_string(rerolled_));
    // Cleared on each roll of waves 1 and 2, so at most the misses of the last such roll carry
    // over into wave 3.
    if (seam_.wave() <= 2) unlucky_timer_ = 0;
    double chance = upgrade_chance();
    for (MarketOffer& card : cards) {
        // Each miss adds one to the timer, which raises the chance of the next market or reroll,
        // not of this one. At wave 3 with a timer of 4 the chance is 11 + 4 = 15; a roll of 12
        // upgrades the card, the timer's 4 is taken back, and the remaining cards roll against 11.
        const auto roll = static_cast<double>(seam_.random().randi_range(1, 100));
        if (roll <= chance && !card.upgraded) {
            card.upgraded = true;
            chance -= unlucky_timer_;
            unlucky_timer_ = 0;
        } else {
            ++unlucky_timer_;
        }
    }
}

// The first roll at wave 7 is seeded "market70" and the next "market71". The count goes up after
// seeding, so it stands at 1 once a market has opened, which reroll_is_free relies on.
void Market::seed_roll(std::string_view name) {
    seam_.generate_seed(std::string(name) + std::to_string(seam_.wave()) +
                        std::to_string(rerolled_));
    ++rerolled_;
}

void Market::reroll() {
    seed_roll("market");
    // Noted before the cards are replaced. Each replacement removes an old name from what
    // get_blacklist sees, so without this list a reroll could bring back the offers just rejected.
    std::vector<std::string> old_offers;
    for (const MarketOffer& card : cards_)
        if (!card.empty()) old_offers.push_back(card.name);

    // A held SelectiveOrdering takes precedence over the market's own forced tier and names the
    // tier through its ability's power.
    std::optional<int> forced = current_forced_tier;
    if (const auto ordering = holder_.find_persistent("SelectiveOrdering"))
        forced = static_cast<int>(ordering->_token_ability->_power);

    // The blacklist reads the cards as they change, so the three offers differ.
    for (MarketOffer& card : cards_) card = get_random_card(forced, old_offers);

    // While the set still has basic cards in the open tiers, at least one offer should be for such
    // a tier. With tiers 2 and 3 basic and offers of tiers 1, 1 and 4, the middle card is drawn
    // again from tier 2 or 3. A forced tier switches this off.
    if (!forced) {
        const int highest = seam_.wave() <= kLastLowWave ? kLowTiers : kSetTiers;
        std::vector<int> basic_tiers;
        for (int tier = 1; tier <= highest; ++tier) {
            const auto set = holder_.run().get_token_reference(tier);
            if (set && set->_token_name == Manifest::basics[static_cast<std::size_t>(tier - 1)])
                basic_tiers.push_back(tier);
        }
        const bool offered = std::any_of(cards_.begin(), cards_.end(), [&](const auto& card) {
            return std::find(basic_tiers.begin(), basic_tiers.end(), card.tier) !=
                   basic_tiers.end();
        });
        if (!basic_tiers.empty() && !offered) {
            const int tier = basic_tiers[seam_.random().pick_index(basic_tiers.size())];
            cards_[1] = get_random_card(tier, old_offers);
        }
    }

    // Rolled only after the middle card is settled, since a card drawn again would lose its
    // upgrade.
    check_upgrades(cards_);

    const std::int64_t bonus = seam_.future_market();
    for (MarketOffer& card : cards_) {
        if (card.empty()) continue;
        // Comes before the tags are read, so the bonus goes by the card's name as it stands after
        // this call.
        seam_.check_replacement(card);
        if (bonus > 0 && (kind_has_tag(card.name, T::attack) || kind_has_tag(card.name, T::infect)))
            card.temporary_damage += bonus;
    }
    // Last, so that the persistents act on finished offers.
    holder_.persistent_check(&cards_, T::market);
}

void Market::setup_trinkets(bool upgraded) {
    seed_roll("market");
    tapped_.reset();
    // All slots are emptied first because get_blacklist reads them. The previous powers can then
    // come up again, while each one filled in below still bars the next from repeating it.
    for (MarketOffer& card : cards_) card = {};
    for (MarketOffer& card : cards_)
        card = MarketOffer{.name = get_random_trinket(), .upgraded = upgraded, .is_power = true};
    holder_.persistent_check(&cards_, T::trinket_market);
}

// ---- Flow ------------------------------------------------------------------------------------

void Market::open(bool first) {
    // Heals one heart per market, and only below 4.
    if (seam_.healing_allowed() && seam_.health() < 4) seam_.change_health(seam_.health() + 1);
    // Comes before the reroll grant and the wave 3 test, which both read the wave.
    seam_.setup_next_wave(!first);
    if (!has_modifier(MarketModifiers::NO_REROLLS))
        change_rerolls(seam_.rerolls() + rerolls_earned(seam_.wave()));
    // The token market is not set up and the run not saved here; answer does both once the
    // roulette has closed.
    if (seam_.wave() == 3 && emotions_.active() && !emotions_.pool().empty()) {
        phase_ = MarketPhase::emotion;
        emotions_.open();
        return;
    }
    setup_market();
    seam_.save_run();
}

void Market::setup_market(bool force_cards) {
    rerolled_ = 0;
    tapped_.reset();
    is_hiding_ = false;
    for (MarketOffer& card : cards_) card = {};
    const std::int64_t wave = seam_.wave();
    // choose and skip pass force_cards after a power market. Without it the same wave would open
    // the powers again instead of going on to the tokens.
    const bool powers_allowed = !holds("ShootingStar") && !force_cards;
    const bool swapped = has_modifier(MarketModifiers::SWAPPED_POWERS);
    // Wave 5 offers plain powers and wave 10 upgraded ones; SWAPPED_POWERS exchanges the two.
    if (wave == 5 && powers_allowed && !has_modifier(MarketModifiers::NO_POWERS)) {
        phase_ = MarketPhase::powers;
        setup_trinkets(swapped);
        return;
    }
    if (wave == 10 && powers_allowed && !has_modifier(MarketModifiers::NO_UPGRADED_POWERS)) {
        phase_ = MarketPhase::powers;
        setup_trinkets(!swapped);
        return;
    }
    phase_ = MarketPhase::tokens;
    holder_.persistent_check(&cards_, T::market_opened);
    reroll();
    // Only after the roll, because upgrade_chance reads this flag while the cards are drawn.
    seam_.clear_upgraded_next_market();
}

bool Market::all_powers_at_once() const {
    const std::int64_t wave = seam_.wave();
    return (wave == 5 && has_modifier(MarketModifiers::ALL_POWERS)) ||
           (wave == 10 && has_modifier(MarketModifiers::ALL_UPGRADED_POWERS));
}

bool Market::reroll_is_free() const {
    // The opening roll has already raised the count to 1, so this covers the first reroll of a
    // market and no later one.
    if (rerolled_ <= 1 && has_modifier(MarketModifiers::FREE_REROLL)) return true;
    return phase_ == MarketPhase::powers && holds("GreenBoard");
}

void Market::change_rerolls(int amount) {
    seam_.set_rerolls(std::max(amount, 0));
}

std::optional<DrawnCard> Market::draw_card(std::optional<int> force_tier,
                                           const std::vector<std::string>& added_blacklist, bool always) {
    const MarketOffer offer = get_random_card(force_tier, added_blacklist, always);
    if (offer.name.empty()) return std::nullopt;
    return DrawnCard{offer.name, offer.tier};
}

RerollButton Market::reroll_button() const {
    RerollButton button;
    button.visible = (phase_ == MarketPhase::tokens && !reroll_hidden) ||
                     (phase_ == MarketPhase::powers && holds("GreenBoard"));
    button.count = seam_.rerolls();
    // The order of these cases is the order of payment in pay_and_reroll: free first, then a heart
    // when no rerolls are left, then a reroll. A heart is accepted only above 1 health, so paying
    // cannot take the last one.
    if (reroll_is_free()) {
        button.enabled = true;
        button.marker = RerollButton::Marker::free;
    } else if (button.count == 0 && health_card && seam_.health() > 1) {
        button.enabled = true;
        button.marker = RerollButton::Marker::heart;
    } else {
        button.enabled = button.count > 0;
    }
    return button;
}

std::optional<Prompt> Market::prompt() const {
    if (phase_ == MarketPhase::closed) return std::nullopt;
    if (phase_ == MarketPhase::emotion) return emotions_.prompt();
    Prompt prompt{phase_ == MarketPhase::powers ? Decision::power_market : Decision::token_market,
                  {}};
    // While the market is hidden, showing it again is the only answer.
    if (is_hiding_) {
        prompt.choices.push_back({Choice::show});
        return prompt;
    }
    for (int index = 0; index < static_cast<int>(cards_.size()); ++index)
        if (!cards_[static_cast<std::size_t>(index)].empty())
            prompt.choices.push_back({Choice::tap, index});
    // Index -1 lets go of the tapped card and is allowed even when none is tapped.
    prompt.choices.push_back({Choice::tap, -1});
    if (tapped_) prompt.choices.push_back({Choice::choose});
    if (!skip_hidden) prompt.choices.push_back({Choice::skip});
    const RerollButton button = reroll_button();
    if (button.visible && button.enabled) prompt.choices.push_back({Choice::reroll});
    prompt.choices.push_back({Choice::hide});
    return prompt;
}

bool Market::answer(const PromptChoice& choice) {
    // phase_ stays at emotion through the rerolls. Once the roulette has closed, setup_market
    // moves it on, and the run is saved with the new offers.
    if (phase_ == MarketPhase::emotion) {
        if (!emotions_.answer(choice)) return false;
        if (!emotions_.is_open()) {
            setup_market();
            seam_.save_run();
        }
        return true;
    }
    const std::optional<Prompt> pending = prompt();
    if (!pending || !pending->allows(choice)) return false;
    switch (choice.choice) {
        case Choice::tap:
            tap(choice.index);
            break;
        case Choice::choose:
            choose();
            break;
        case Choice::skip:
            skip();
            break;
        case Choice::reroll:
            pay_and_reroll();
            break;
        case Choice::hide:
            // Hiding to look at the board lets go of the tapped card.
            is_hiding_ = true;
            tap(-1);
            break;
        case Choice::show:
            is_hiding_ = false;
            break;
        default:
            return false;
    }
    return true;
}

void Market::tap(int index) {
    if (index < 0)
        tapped_.reset();
    else
        tapped_ = index;
}

void Market::choose() {
    // tapped_ has a value here because prompt lists choose only while a card is tapped.
    const MarketOffer chosen = cards_[static_cast<std::size_t>(*tapped_)];
    if (chosen.is_power) {
        std::vector<MarketOffer> powers{chosen};
        // The tapped card then no longer matters: all offers are taken, in card order.
        if (all_powers_at_once()) powers.assign(cards_.begin(), cards_.end());
        for (std::size_t i = 0; i < powers.size(); ++i) {
            // Taken one after another: each power's events are performed before the next exists.
            if (i > 0 && !seam_.run_event_list_out()) {
                // When the events report false, the market closes, the remaining powers are not
                // created and no token market follows.
                close();
                return;
            }
            const MarketOffer& power = powers[i];
            const auto persistent = holder_.create_persistent(power.name, power.upgraded);
            holder_.attain(*persistent);
            holder_.persistent_check(persistent, T::ability_selected);
        }
        close();
        if (!seam_.run_event_list_out()) return;
        setup_market(true);
        return;
    }
    // An old_tier of 0 means the offer moves nothing. Otherwise the set card changes its tier
    // before the chosen card is put in place.
    if (chosen.old_tier != 0 && chosen.old_tier != chosen.tier)
        seam_.move_set_card(chosen.tier, chosen.old_tier);
    seam_.replace_card(chosen);
    // The reference is fetched after replace_card, so the check receives the card now in the set.
    holder_.persistent_check(
        std::vector<std::shared_ptr<Token>>{holder_.run().get_token_reference(chosen.tier)},
        T::card_selected);
    close();
    if (!seam_.run_event_list_out()) return;
    close_into_wave();
}

void Market::skip() {
    // Read before close, which overwrites the phase.
    const bool powers = phase_ == MarketPhase::powers;
    close();
    holder_.persistent_check(&cards_, T::skipped);
    if (powers) {
        setup_market(true);
        return;
    }
    close_into_wave();
}

void Market::pay_and_reroll() {
    // Persistents react before the price is worked out, so what they change already counts in the
    // tests below.
    holder_.persistent_check(std::string("Reroll"), T::reroll);
    tapped_.reset();
    if (reroll_is_free()) {
        // Nothing to pay.
    } else if (seam_.rerolls() == 0 && health_card) {
        seam_.change_health(seam_.health() - 1);
    } else {
        change_rerolls(seam_.rerolls() - 1);
    }
    if (phase_ == MarketPhase::powers)
        setup_trinkets(seam_.wave() == 10);
    else
        reroll();
}

void Market::close() {
    phase_ = MarketPhase::closed;
    tapped_.reset();
    is_hiding_ = false;
    // The flag lasts for one market. cards_ is left alone, because skip still passes the offers on
    // after closing.
    all_upgraded_next_market = false;
}

void Market::close_into_wave() {
    // The emotions pay out before the wave begins, and only on the way out of the token market, so
    // a wave cannot pay twice by passing through a power market.
    if (seam_.wave() == 8) emotions_.trigger_emotions();
    seam_.begin_wave();
}

// ---- Saving ----------------------------------------------------------------------------------

MarketSave Market::save() const {
    // The values follow the field order of MarketSave. The tapped card and the hidden state are
    // not kept; restore clears both.
    return {phase_, cards_, rerolled_, unlucky_timer_, all_upgraded_next_market};
}

void Market::restore(const MarketSave& save) {
    phase_ = save.phase;
    cards_ = save.cards;
    rerolled_ = save.rerolled;
    unlucky_timer_ = save.unlucky_timer;
    all_upgraded_next_market = save.all_upgraded_next_market;
    tapped_.reset();
    is_hiding_ = false;
    // Saved while the roulette was open: it opens again.
    if (phase_ == MarketPhase::emotion) emotions_.open();
}

}  // namespace tierfall
