// The daily run's good modifiers "Good_17" to "Good_30" (the market rules of "Good_16" and
// "Good_25" stand with the others in the first file): stronger late offers, bounties and free
// powers, strikes and level-ups at the turn's end, enchanted cells, better cards at the start,
// more tier-4 pieces, repeated tier-5 triggers and a board of dishes.
#include <any>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/saturating.hpp"
#include "rules/core/board_effect.hpp"
#include "rules/core/dishes.hpp"
#include "rules/core/event.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/enemies/enemy_run_seam.hpp"
#include "rules/market/market.hpp"
#include "rules/persistents/daily_modifier.hpp"
#include "rules/persistents/emotion_ability.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

constexpr int kSetTiers = 8;

// A card change announced on the set: animated, logged with the modifier (the daily) as its source.
void announce_card(TokenAbility& ability, Token& modifier, int tier, std::string kind, bool upgraded) {
    EventPtr change = card_change_event(tier, std::move(kind), upgraded, true, SOURCE_TYPES::persistent);
    ability.add_event(modifier, {std::move(change)}, InsertAt::end());
}

// ---- Good_17 -----------------------------------------------------------------------------------

// From wave 10 on, every offered token's kind deals 2 more base damage for each of its tiers.
class StrongerLateOffers final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_17", {T::market});
    static constexpr std::int64_t kFirstWave = 10;
    static constexpr Stat kDamagePerTier = 2;
    StrongerLateOffers() : DailyAbility(kDef) {}

    std::any take_action(Token& modifier, const std::any& misc) override {
        RunContext* run = modifier.run();
        const auto* cards = std::any_cast<MarketCards*>(&misc);
        if (!run || !cards || !*cards || run->records().wave() < kFirstWave) return {};
        for (MarketOffer& offer : **cards) {
            if (offer.empty() || offer.is_power) continue;
            // A rule that acted before this one may have set it already.
            const Stat base = offer.base_damage ? *offer.base_damage : kind_base_damage(offer);
            offer.base_damage = sat_add(base, sat_mul(kDamagePerTier, static_cast<Stat>(offer.tier)));
        }
        return {};
    }

private:
    // The kind's own base damage in the offered edition.
    static Stat kind_base_damage(const MarketOffer& offer) {
        const std::shared_ptr<TokenAbility> kind = TokenRegistry::instance().find(offer.name);
        if (!kind) return 0;
        kind->_upgraded = offer.upgraded;
        kind->initialize();
        return kind->_damage;
    }
};

// ---- Good_18 -----------------------------------------------------------------------------------

// The last enemy of every wave but the bosses' carries a bounty.
class LastArrivalBounty final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_18", {T::spawn_enemy});
    LastArrivalBounty() : DailyAbility(kDef) {}

    std::any take_action(Token&, const std::any& misc) override {
        if (Enemy* last = arrival_as(misc, SPAWN_INDICATOR::wave_last)) last->add_ability("Bounty");
        return {};
    }
};

// ---- Good_19 -----------------------------------------------------------------------------------

// Skipping the powers on offer brings a MagicMirror, upgraded when the skipped ones were.
class MirrorForSkipping final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_19", {T::skipped});
    static constexpr std::string_view kMirror = "MagicMirror";
    MirrorForSkipping() : DailyAbility(kDef) {}

    std::any take_action(Token& modifier, const std::any& misc) override {
        RunContext* run = modifier.run();
        const auto* cards = std::any_cast<MarketCards*>(&misc);
        if (!run || !cards || !*cards) return {};
        const MarketOffer& first = (**cards)[0];
        if (!first.is_power) return {};
        gain_power(*run, kMirror, first.upgraded, true);
        return {};
    }
};

// ---- Good_20 -----------------------------------------------------------------------------------

// At every turn's end with a full enemy row, every enemy takes as much damage as the wave's
// number.
class FullRowStrike final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_20", {T::end_passive, T::attack}, 0, 0, {0, 1, 2, 3});
    static constexpr int kFullRow = 4;
    FullRowStrike() : DailyAbility(kDef) {}

    void event_check(Token& modifier, const EventPtr& event, const InsertAt&) override {
        RunContext* run = modifier.run();
        if (!run || event->_type != TYPES::turn_end || run->enemy_count() != kFullRow) return;
        EventPtr strike = get_standard_attack_event(modifier, SOURCE_TYPES::passive);
        strike->_damage = run->records().wave();
        add_event(modifier, {std::move(strike)}, InsertAt::behind(event));
    }
};

// ---- Good_21 -----------------------------------------------------------------------------------

// At every turn's end a coin is flipped: heads, the spawner's token gains a tier.
class SpawnerLevelUpCoin final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_21", {T::end_passive, T::attack}, 1);
    SpawnerLevelUpCoin() : DailyAbility(kDef) {}

    void event_check(Token& modifier, const EventPtr& event, const InsertAt&) override {
        RunContext* run = modifier.run();
        if (!run || event->_type != TYPES::turn_end) return;
        if (run->random().randi_range(0, 1) == 0) {
            modifier.show_text(run->translate("TEXT_WHIFF"));
            return;
        }
        EventPtr level_up =
            buff_event(SpawnerSubject{}, BUFF_TYPES::level_up, get_power(modifier), SOURCE_TYPES::persistent);
        add_event(modifier, {std::move(level_up)}, InsertAt::end());
    }
};

// ---- Good_22, Good_24, Good_26, Good_30 ---------------------------------------------------------
// Cards changed once, as the run starts.

// The tier-8 card becomes a random tier-8 token of the market, upgraded.
class UpgradedEight final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_22", {T::start_game});
    UpgradedEight() : DailyAbility(kDef) {}

protected:
    void started(Token& modifier) override {
        RunContext* run = modifier.run();
        if (!run) return;
        if (const std::optional<DrawnCard> card = run->records().draw_market_card(kSetTiers))
            announce_card(*this, modifier, kSetTiers, card->name, true);
    }
};

// One token of a played pack, from a short list of one per pack, takes its tier's card.
class PackFavourite final : public DailyAbility {
public:
    struct Favourite {
        std::string_view pack;
        std::string_view kind;
        int tier;
    };
    static constexpr KindDef kDef = daily_def("Good_24", {T::start_game});
    static constexpr Favourite kFavourites[] = {
        {"Home", "OldKey", 5},      {"City", "Helicopter", 7}, {"Halloween", "Grave", 4},
        {"Drinks", "SeaOtter", 4},  {"Nature", "Rosette", 2},  {"Sports", "BronzeMedal", 6},
        {"Food", "Hippopotamus", 3},
    };
    PackFavourite() : DailyAbility(kDef) {}

protected:
    void started(Token& modifier) override {
        RunContext* run = modifier.run();
        if (!run) return;
        const std::vector<std::string>& played = run->card_set().played_packs();
        std::vector<const Favourite*> playable;
        for (const Favourite& favourite : kFavourites)
            for (const std::string& pack : played)
                if (pack == favourite.pack) playable.push_back(&favourite);
        if (playable.empty()) return;
        const Favourite& drawn = *playable[run->random().pick_index(playable.size())];
        announce_card(*this, modifier, drawn.tier, std::string(drawn.kind), false);
    }
};

// The card of a random tier becomes its basic token, upgraded.
class UpgradedBasic final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_26", {T::start_game});
    UpgradedBasic() : DailyAbility(kDef) {}

protected:
    void started(Token& modifier) override {
        RunContext* run = modifier.run();
        if (!run) return;
        const auto tier = static_cast<int>(run->random().randi_range(1, kSetTiers));
        announce_card(*this, modifier, tier, std::string(Manifest::basics[static_cast<std::size_t>(tier - 1)]), true);
    }
};

// Every card becomes a converted enemy of its tier.
class EnemyCards final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_30", {T::start_game});
    EnemyCards() : DailyAbility(kDef) {}

protected:
    void started(Token& modifier) override {
        RunContext* run = modifier.run();
        const Manifest* catalogue = run ? run->card_set().catalogue() : nullptr;
        if (!catalogue) return;
        for (int tier = 1; tier <= kSetTiers; ++tier) {
            std::vector<std::string> kinds;
            for (const TokenEntry& entry : catalogue->enemies_pack())
                if (entry.tier == tier) kinds.push_back(entry.name);
            if (kinds.empty()) continue;
            announce_card(*this, modifier, tier, kinds[run->random().pick_index(kinds.size())], false);
        }
    }
};

// ---- Good_23 -----------------------------------------------------------------------------------

// Every wave starts with one more enchanted cell.
class WaveEnchantment final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_23", {T::end_passive, T::attack});
    WaveEnchantment() : DailyAbility(kDef) {}

    void event_check(Token& modifier, const EventPtr& event, const InsertAt&) override {
        RunContext* run = modifier.run();
        if (!run || event->_type != TYPES::wave_start) return;
        const std::vector<BoardIndex> cells = run->pieces().cells_without_effect();
        if (cells.empty()) return;
        EventPtr enchant = make_event(SOURCE_TYPES::persistent, TYPES::place_effect);
        enchant->_payload = std::string(to_string(Effect::TYPES::Enchantment));
        enchant->_index = cells[run->random().pick_index(cells.size())];
        add_event(modifier, {std::move(enchant)}, InsertAt::end());
    }
};

// ---- Good_27 -----------------------------------------------------------------------------------

// The spawner's cycle holds two more tier-4 pieces for the whole run.
class MoreFours final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_27", {T::start_game});
    static constexpr int kTier = 4;
    MoreFours() : DailyAbility(kDef) {}

protected:
    void started(Token& modifier) override {
        RunContext* run = modifier.run();
        std::vector<int>* pile = run ? run->pieces().draw_pile() : nullptr;
        if (!pile) return;
        pile->insert(pile->end(), {kTier, kTier});
        run->random().shuffle(*pile);
    }
};

// ---- Good_28 -----------------------------------------------------------------------------------

// Tier-5 tokens fire every effect twice (not their exhaustion, nor the end of a countdown).
class FifthTierAgain final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_28", {T::end_passive});
    static constexpr int kTier = 5;
    FifthTierAgain() : DailyAbility(kDef) {}

    void event_check(Token& modifier, const EventPtr& event, const InsertAt&) override {
        RunContext* run = modifier.run();
        if (!run || event->_type != TYPES::trigger || is_copy(*event)) return;
        const std::optional<TRIGGER_TYPES> hook = event->_payload.trigger_type();
        if (hook == TRIGGER_TYPES::exhaust || hook == TRIGGER_TYPES::complete_countdown) return;
        const std::shared_ptr<Token> piece = listened_piece(*run, event->_primary);
        if (!piece || piece->_tier != kTier) return;
        copy_right_after(modifier, event, true);
    }
};

// ---- Good_29 -----------------------------------------------------------------------------------

// Food is played, and the board starts with three different dishes.
class DishesToStart final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Good_29", {T::start_game});
    static constexpr std::string_view kPack = "Food";
    static constexpr std::size_t kDishes = 3;
    DishesToStart() : DailyAbility(kDef) {}

    void setup_game(DailySetup& setup) override { setup.add_pack(kPack); }

protected:
    void started(Token& modifier) override {
        RunContext* run = modifier.run();
        if (!run) return;
        std::vector<std::string_view> dishes(kDishesNames.begin(), kDishesNames.end());
        run->random().shuffle(dishes);
        std::vector<EventPtr> creations;
        for (std::size_t i = 0; i < kDishes && i < dishes.size(); ++i)
            creations.push_back(create_event(std::string(dishes[i]), SOURCE_TYPES::persistent));
        add_event(modifier, std::move(creations), InsertAt::end());
    }
};

}  // namespace
}  // namespace tierfall

REGISTER_DAILY("Good_17", tierfall::StrongerLateOffers)
REGISTER_DAILY("Good_18", tierfall::LastArrivalBounty)
REGISTER_DAILY("Good_19", tierfall::MirrorForSkipping)
REGISTER_DAILY("Good_20", tierfall::FullRowStrike)
REGISTER_DAILY("Good_21", tierfall::SpawnerLevelUpCoin)
REGISTER_DAILY("Good_22", tierfall::UpgradedEight)
REGISTER_DAILY("Good_23", tierfall::WaveEnchantment)
REGISTER_DAILY("Good_24", tierfall::PackFavourite)
REGISTER_DAILY("Good_26", tierfall::UpgradedBasic)
REGISTER_DAILY("Good_27", tierfall::MoreFours)
REGISTER_DAILY("Good_28", tierfall::FifthTierAgain)
REGISTER_DAILY("Good_29", tierfall::DishesToStart)
REGISTER_DAILY("Good_30", tierfall::EnemyCards)
