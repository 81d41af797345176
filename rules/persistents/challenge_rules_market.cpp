// The challenges' rule persistents that change the market: what it offers, whether its offers can
// be rerolled or skipped, and what a purchase brings besides the token.
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/kind_def.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/market/market.hpp"
#include "rules/persistents/challenge.hpp"
#include "rules/persistents/emotion_ability.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// ---- PocketEight --------------------------------------------------------------------------------

// The run starts with a tier-8 token on the board; the market never offers tier 8 again, nor
// the powers that would bring one.
class PocketEight final : public KindAbility {
public:
    static constexpr KindDef kDef = challenge_rule_def("PocketEight", {T::start_game, T::challenge});
    static constexpr int kTier = 8;
    static constexpr std::string_view kKeptOut[] = {"MeteorShower", "DiamondThief", "Paleontology", "OnlineOrder"};
    PocketEight() : KindAbility(kDef) {}

    void start_game(Token& persistent) override {
        RunContext* run = persistent.run();
        if (!run) return;
        // A pool of blacklisted names only still gives a card, so the card always changes.
        if (const std::optional<DrawnCard> card = run->records().draw_market_card(kTier, {}, true)) {
            run->card_set().set_card(kTier, card->name);
            run->pieces().create_token_manual(card->name, {0, 0}, kTier);
        }
        resetup(persistent);
    }
    void resetup(Token& persistent) override {
        RunContext* run = persistent.run();
        if (!run) return;
        for (const std::string_view name : kKeptOut) run->records().add_to_market_blacklist(name);
        run->records().add_blacklisted_tier(kTier);
    }
};

// ---- SelectiveOrdering --------------------------------------------------------------------------

// Each market offers one tier, in order from 1 to 8 and round again (the market reads the tier
// from the rule's power); it cannot be skipped.
class SelectiveOrdering final : public KindAbility {
public:
    static constexpr KindDef kDef =
        challenge_rule_def("SelectiveOrdering", {T::start_game, T::skipped, T::card_selected, T::challenge}, 1);
    SelectiveOrdering() : KindAbility(kDef) {}

    void start_game(Token& persistent) override { resetup(persistent); }
    void resetup(Token& persistent) override {
        if (RunContext* run = persistent.run()) run->records().set_skip_hidden(true);
    }
    std::any take_action(Token&, const std::any&) override {
        _power = _power >= 8 ? 1 : _power + 1;
        return {};
    }
    std::string get_description(Token& persistent) override {
        RunContext* run = persistent.run();
        const std::string next = run ? replace_all(run->translate("INFO_NEXT_TIER"), "{X}", std::to_string(_power)) : "";
        return TokenAbility::get_description(persistent) + " " + next;
    }
};

// ---- GoldenTicket -------------------------------------------------------------------------------

// Every token offer is upgraded (the market reads the rule), and token offers cannot be
// rerolled; power offers can, as before.
class GoldenTicket final : public KindAbility {
public:
    static constexpr KindDef kDef =
        challenge_rule_def("GoldenTicket", {T::start_game, T::challenge, T::trinket_market, T::market});
    GoldenTicket() : KindAbility(kDef) {}

    void start_game(Token& persistent) override { resetup(persistent); }
    void resetup(Token& persistent) override {
        if (RunContext* run = persistent.run()) run->records().set_reroll_hidden(true);
    }
    std::any take_action(Token& persistent, const std::any& misc) override {
        RunContext* run = persistent.run();
        const auto* cards = std::any_cast<MarketCards*>(&misc);
        if (!run || !cards || !*cards) return {};
        const MarketOffer& first = (**cards)[0];
        run->records().set_reroll_hidden(!first.is_power);
        return {};
    }
};

// ---- ShootingStar -------------------------------------------------------------------------------

// The first token bought of each tier brings a random power of its pack; the markets of waves 5
// and 10 offer tokens (the market reads the rule). The paid tiers are kept as the persistent's
// keys, which a saved run keeps.
class ShootingStar final : public KindAbility {
public:
    static constexpr KindDef kDef = challenge_rule_def("ShootingStar", {T::challenge, T::card_selected}, 2);
    ShootingStar() : KindAbility(kDef) {}

    std::any take_action(Token& persistent, const std::any& misc) override {
        RunContext* run = persistent.run();
        const auto* bought = std::any_cast<std::vector<std::shared_ptr<Token>>>(&misc);
        if (!run || !bought || bought->empty() || !bought->front()) return {};
        const Token& card = *bought->front();
        const Value::Key key = std::int64_t{card._tier};
        if (persistent._extra_data.contains(key)) return {};
        const Manifest* catalogue = run->card_set().catalogue();
        if (!catalogue) return {};
        const std::optional<std::string> pack = catalogue->get_pack_for_token(card._token_name);
        if (!pack) return {};
        std::vector<std::string> powers = catalogue->get_trinkets_by_pack({*pack});
        if (powers.empty()) return {};
        run->random().shuffle(powers);
        gain_power(*run, powers.front(), false, true);
        persistent._extra_data[key] = Value(true);
        return {};
    }
};

// ---- GoodAndEvil --------------------------------------------------------------------------------

// A Devil starts on the board and the tier-7 card is an Angel, which the market never replaces:
// it offers no tier 7.
class GoodAndEvil final : public KindAbility {
public:
    static constexpr KindDef kDef = challenge_rule_def("GoodAndEvil", {T::challenge, T::start_game});
    static constexpr int kAngelTier = 7;
    static constexpr std::string_view kAngel = "Angel";
    static constexpr std::string_view kDevil = "Devil";
    static constexpr BoardIndex kDevilCell = {1, 1};
    GoodAndEvil() : KindAbility(kDef) {}

    // The Angel card and the Devil's reference are made at the start; a continued run brings
    // them back with its saved cards and spawnables.
    void start_game(Token& persistent) override {
        RunContext* run = persistent.run();
        if (!run) return;
        run->card_set().set_card(kAngelTier, kAngel, false, true);
        run->card_set().create_spawnable(kDevil);
        run->pieces().create_token(Subject(kDevil), kDevilCell, true, true);
        resetup(persistent);
    }
    void resetup(Token& persistent) override {
        if (RunContext* run = persistent.run()) run->records().add_blacklisted_tier(kAngelTier);
    }
};

// ---- MuscleCity ---------------------------------------------------------------------------------

// No kind deals base damage, the set's nor the market's: only buffs make the tokens hit. The run
// starts with a Horse.
class MuscleCity final : public KindAbility {
public:
    static constexpr KindDef kDef = challenge_rule_def("MuscleCity", {T::challenge, T::market, T::start_game});
    static constexpr int kHorseTier = 3;
    MuscleCity() : KindAbility(kDef) {}

    void start_game(Token& persistent) override {
        RunContext* run = persistent.run();
        if (!run) return;
        run->card_set().set_card(kHorseTier, "Horse");
        // A piece of the card, sharing its kind.
        run->pieces().create_token(Subject(std::int64_t{kHorseTier}), {0, 0}, true, true);
        for (const std::shared_ptr<Token>& card : run->card_set().set_tokens())
            if (card && card->_token_ability) card->_token_ability->_damage = 0;
        run->card_set().refresh_descriptions();
    }

    std::any take_action(Token&, const std::any& misc) override {
        const auto* cards = std::any_cast<MarketCards*>(&misc);
        if (!cards || !*cards) return {};
        for (MarketOffer& offer : **cards)
            if (!offer.empty() && !offer.is_power) offer.base_damage = 0;
        return {};
    }
};

}  // namespace
}  // namespace tierfall

REGISTER_CHALLENGE_RULE("GoodAndEvil", tierfall::GoodAndEvil)
REGISTER_CHALLENGE_RULE("MuscleCity", tierfall::MuscleCity)
REGISTER_CHALLENGE_RULE("PocketEight", tierfall::PocketEight)
REGISTER_CHALLENGE_RULE("SelectiveOrdering", tierfall::SelectiveOrdering)
REGISTER_CHALLENGE_RULE("GoldenTicket", tierfall::GoldenTicket)
REGISTER_CHALLENGE_RULE("ShootingStar", tierfall::ShootingStar)
