// The boards beside the green one. Each brings its pack (see BoardAbility) and changes one rule:
//
//   "PinkBoard"   the first two consumes of each turn cost no action;
//   "PurpleBoard" a bought token researches its pack;
//   "RedBoard"    once a turn a board piece may be destroyed by dropping it on the spawner;
//   "TanBoard"    the converted enemies are on offer (the run adds the Enemies pack after the
//                 mulligan), and two powers never are;
//   "TealBoard"   a Potato at the start, and at each wave's end one piece changes into another
//                 spawnable;
//   "YellowBoard" two more 3s in the spawner's cycle;
//   "BlackBoard"  with no rerolls left, a reroll may be paid with a heart;
//   "BlueBoard"   at the end of wave 8 the lowest piece turns into a tier-9 token;
//   "BrownBoard"  the basic set cards start as random tokens of their tier, two upgraded, and
//                 two more rerolls;
//   "OrangeBoard" upgraded tokens act twice and apply their damage and power checks once more
//                 (the market's halved upgrade chance is the market's own rule);
//   "MagentaBoard" a random emotion at the start, shown in the info panel.
#include <algorithm>
#include <any>
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/manifest.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/persistents/board_ability.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// A board is never upgraded: both editions are the same.
constexpr BoardDef board_def(std::string_view name, FixedList<TAG_TYPES, 16> tags, std::string_view pack) {
    return {{name, {.tags = tags, .damage = 1}, {.tags = tags, .damage = 1}}, pack};
}

bool is_turn_start(const EventPtr& event) { return event && event->_type == TYPES::turn_start; }
bool is_turn_end(const EventPtr& event) { return event && event->_type == TYPES::turn_end; }

// ---- PinkBoard ---------------------------------------------------------------------------------

// The shown value is the free consumes left this turn (2, 1, 0); `_power` counts those used.
class PinkBoard final : public BoardAbility {
public:
    static constexpr BoardDef kDef = board_def("PinkBoard", {T::start_game, T::board, T::end_passive}, "Fruit");
    PinkBoard() : BoardAbility(kDef) {}

    void start_game(Token& persistent) override { resetup(persistent); }
    void resetup(Token& persistent) override { show_free(persistent, 2); }

    bool acts_on_consumption(const Token&) const override { return true; }

    // Called after a consume was queued: while free consumes are left, the action comes back
    // before the run takes it.
    std::any take_action(Token& persistent, const std::any&) override {
        RunContext* run = persistent.run();
        if (!run || !persistent._active) return {};
        if (_power == 1) {
            _power = 0;
            persistent.activate(false);
            persistent._countdown = 0;
            persistent.hide_countdown();
        } else {
            _power = 1;
            show_free(persistent, 1);
        }
        run->records().set_actions_left(run->records().actions_left() + 1);
        return {};
    }

    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        if (!is_turn_start(event)) return;
        persistent.activate(true);
        _power = 0;
        show_free(persistent, 2);
    }

private:
    static void show_free(Token& persistent, Stat left) {
        persistent._countdown = left;
        persistent.show_persistent_value(left);
    }
};

// ---- PurpleBoard -------------------------------------------------------------------------------

class PurpleBoard final : public BoardAbility {
public:
    static constexpr BoardDef kDef = board_def("PurpleBoard", {T::start_game, T::board, T::card_selected}, "Science");
    PurpleBoard() : BoardAbility(kDef) {}

    // `misc` holds the set card of the tier just filled by a purchase.
    std::any take_action(Token& persistent, const std::any& misc) override {
        const auto* cards = std::any_cast<std::vector<std::shared_ptr<Token>>>(&misc);
        if (!cards || cards->empty() || !cards->front()) return {};
        const std::shared_ptr<Token>& card = cards->front();
        EventPtr research = make_event(SOURCE_TYPES::appear, TYPES::research);
        research->_primary = card->as_subject();
        research->_damage = card->_upgraded ? 2 : 1;
        persistent.add_events({std::move(research)}, InsertAt::front());
        return {};
    }
};

// ---- RedBoard ----------------------------------------------------------------------------------

// The drop on the spawner is the run's own rule; the board says it holds and spends its use (the
// run makes it inactive), and every turn start gives the use back.
class RedBoard final : public BoardAbility {
public:
    static constexpr BoardDef kDef = board_def("RedBoard", {T::board, T::end_passive}, "Halloween");
    RedBoard() : BoardAbility(kDef) {}

    bool destroys_at_spawner(const Token&) const override { return true; }

    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        if (is_turn_start(event)) persistent.activate(true);
    }
};

// ---- TanBoard ----------------------------------------------------------------------------------

class TanBoard final : public BoardAbility {
public:
    static constexpr BoardDef kDef = board_def("TanBoard", {T::start_game, T::board}, "");
    TanBoard() : BoardAbility(kDef) {}

    // Its pack comes after the mulligan, so it is never one of the packs chosen around it.
    void presetup(Token&) override {}
    void packs_chosen(Token&, std::vector<std::string>& played_packs) override {
        if (std::find(played_packs.begin(), played_packs.end(), "Enemies") == played_packs.end())
            played_packs.emplace_back("Enemies");
    }

    void start_game(Token& persistent) override { resetup(persistent); }
    void resetup(Token& persistent) override {
        RunContext* run = persistent.run();
        if (!run) return;
        run->records().add_to_market_blacklist("Paleontology");
        run->records().add_to_market_blacklist("OnlineOrder");
    }
};

// ---- TealBoard ---------------------------------------------------------------------------------

class TealBoard final : public BoardAbility {
public:
    static constexpr BoardDef kDef =
        board_def("TealBoard", {T::end_passive, T::market, T::board, T::start_game}, "Food");
    TealBoard() : BoardAbility(kDef) {}

    void start_game(Token& persistent) override {
        if (RunContext* run = persistent.run()) run->pieces().create_token_manual("Potato", {1, 0});
    }

    // The market hands it the offers: nothing to do.
    std::any take_action(Token&, const std::any&) override { return {}; }

    // The last turn of each wave (outside the endgame): one spawnable on the board changes into
    // another.
    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        RunContext* run = persistent.run();
        if (!run || !is_turn_end(event)) return;
        if (run->records().enemies_to_send() != 0 || run->records().is_endgame()) return;
        persistent.act_animation();

        std::vector<std::shared_ptr<Token>> spawnables;
        for (const std::shared_ptr<Token>& piece : run->board_cells())
            if (piece && piece->_tier == 0) spawnables.push_back(piece);
        run->random().shuffle(spawnables);

        std::vector<std::string> candidates = run->card_set().pack_spawnables();
        candidates.insert(candidates.end(), {"Cocktail", "Whiskey", "Grapes", "Kiwifruit"});
        run->random().shuffle(candidates);

        constexpr std::array<std::string_view, 4> kNeverInto = {"Wine", "Champagne", "Sake", "Prosecco"};
        for (const std::shared_ptr<Token>& piece : spawnables) {
            if (std::find(candidates.begin(), candidates.end(), piece->_token_name) == candidates.end()) continue;
            const auto into = std::find_if(candidates.begin(), candidates.end(), [&](const std::string& name) {
                return name != piece->_token_name &&
                       std::find(kNeverInto.begin(), kNeverInto.end(), name) == kNeverInto.end();
            });
            if (into == candidates.end()) return;
            EventPtr transform = make_event(SOURCE_TYPES::countdown, TYPES::transform);
            transform->_primary = piece->as_subject();
            transform->_secondary = *into;
            persistent.add_events({std::move(transform)}, InsertAt::front());
            return;
        }
    }
};

// ---- YellowBoard -------------------------------------------------------------------------------

class YellowBoard final : public BoardAbility {
public:
    static constexpr BoardDef kDef = board_def("YellowBoard", {T::start_game, T::board}, "Home");
    YellowBoard() : BoardAbility(kDef) {}

    void start_game(Token& persistent) override {
        RunContext* run = persistent.run();
        std::vector<int>* pile = run ? run->pieces().draw_pile() : nullptr;
        if (!pile) return;
        pile->insert(pile->end(), {3, 3});
        run->random().shuffle(*pile);
    }
};

// ---- BlackBoard --------------------------------------------------------------------------------

class BlackBoard final : public BoardAbility {
public:
    static constexpr BoardDef kDef = board_def("BlackBoard", {T::start_game, T::board}, "City");
    BlackBoard() : BoardAbility(kDef) {}

    void start_game(Token& persistent) override { resetup(persistent); }
    void resetup(Token& persistent) override {
        if (RunContext* run = persistent.run()) run->records().set_health_card(true);
    }
};

// ---- BlueBoard ---------------------------------------------------------------------------------

class BlueBoard final : public BoardAbility {
public:
    static constexpr BoardDef kDef = board_def("BlueBoard", {T::end_passive, T::market, T::board}, "Nature");
    BlueBoard() : BoardAbility(kDef) {}

    std::any take_action(Token&, const std::any&) override { return {}; }

    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        RunContext* run = persistent.run();
        if (!run || !is_turn_end(event)) return;
        RunRecords& records = run->records();
        const bool all_sent = records.enemies_to_send() == 0 && !records.is_endgame();
        const bool ready = records.wave() == 8 || (records.wave() == 7 && all_sent);
        if (records.wave() == 8 && all_sent) {
            turn_lowest_into_tier_9(persistent, *run);
            glow(persistent, false);
            return;
        }
        glow(persistent, ready);
    }

private:
    static void glow(Token& persistent, bool ready) {
        if (persistent._is_ready == ready) return;
        persistent._is_ready = ready;
        persistent.status_check();
    }

    static void turn_lowest_into_tier_9(Token& persistent, RunContext& run) {
        if (EventPtr transform = lowest_into_tier_9(run, std::numeric_limits<int>::max()))
            persistent.add_events({std::move(transform)}, InsertAt::front());
    }
};

// ---- BrownBoard --------------------------------------------------------------------------------

class BrownBoard final : public BoardAbility {
public:
    static constexpr BoardDef kDef = board_def("BrownBoard", {T::start_game, T::board}, "Sports");
    BrownBoard() : BoardAbility(kDef) {}

    void start_game(Token& persistent) override {
        RunContext* run = persistent.run();
        if (!run) return;
        std::vector<int> tiers;
        for (int tier = 1; tier <= 8; ++tier) {
            const std::shared_ptr<Token> card = run->get_token_reference(tier);
            if (card && is_basic(*run, *card)) tiers.push_back(tier);
        }
        std::vector<int> upgraded = tiers;
        run->random().shuffle(upgraded);
        upgraded.resize(std::min<std::size_t>(upgraded.size(), 2));
        for (const int tier : tiers) {
            const std::optional<DrawnCard> drawn = run->records().draw_market_card(tier, {}, true);
            if (!drawn) continue;
            const bool up = std::find(upgraded.begin(), upgraded.end(), tier) != upgraded.end();
            run->card_set().set_card(tier, drawn->name, up);
        }
        run->records().change_rerolls(run->records().rerolls() + 2);
    }

private:
    static bool is_basic(RunContext& run, const Token& card) {
        const Manifest* catalogue = run.card_set().catalogue();
        return catalogue && !catalogue->get_pack_for_token(card._token_name);
    }
};

// ---- OrangeBoard -------------------------------------------------------------------------------

class OrangeBoard final : public BoardAbility {
public:
    static constexpr BoardDef kDef = board_def(
        "OrangeBoard", {T::end_passive, T::market, T::board, T::damage_check, T::power_check}, "Drinks");
    OrangeBoard() : BoardAbility(kDef) {}

    std::any take_action(Token&, const std::any&) override { return {}; }

    // An upgraded piece's trigger is followed by "again" from the board and a copy of it; the
    // copy is marked a duplicate, so it is never doubled again.
    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        RunContext* run = persistent.run();
        if (!run || !event || event->_type != TYPES::trigger || event->_source_type == SOURCE_TYPES::duplicate)
            return;
        const std::optional<TRIGGER_TYPES> payload = event->_payload.trigger_type();
        if (payload == TRIGGER_TYPES::all || payload == TRIGGER_TYPES::exhaust) return;
        const std::shared_ptr<Token> primary = run->subject_piece(event->_primary);
        if (!primary || primary->ability_family() != AbilityFamily::token || !primary->_token_ability ||
            !primary->_token_ability->_upgraded)
            return;
        EventPtr again = make_event(SOURCE_TYPES::persistent, TYPES::nothing);
        again->_source_token = persistent.as_subject();
        again->_text = run->translate("TEXT_AGAIN");
        persistent.add_events({std::move(again), duplicate_of(*event)}, InsertAt::behind(event));
    }

    // While the board is active, each upgraded board piece with the check's tag applies its
    // check once more (twice more on an upgraded board).
    void damage_check(Token& persistent, StatCheck& check) override {
        RunContext* run = persistent.run();
        if (!run || !persistent._active) return;
        repeat_board_checks(*run, check, _upgraded ? 2 : 1, [](const Token& piece) {
            return piece._active && piece._token_ability && piece._token_ability->_upgraded;
        });
    }
};

// ---- MagentaBoard ------------------------------------------------------------------------------

class MagentaBoard final : public BoardAbility {
public:
    static constexpr BoardDef kDef = board_def("MagentaBoard", {T::start_game, T::board}, "Hobbies");
    MagentaBoard() : BoardAbility(kDef) {}

    void start_game(Token& persistent) override {
        RunContext* run = persistent.run();
        if (!run) return;
        if (const std::shared_ptr<Token> emotion = run->add_random_emotion()) run->introduce(emotion);
    }
};

}  // namespace
}  // namespace tierfall

REGISTER_PERSISTENT("MagentaBoard", tierfall::MagentaBoard)
REGISTER_PERSISTENT("PinkBoard", tierfall::PinkBoard)
REGISTER_PERSISTENT("PurpleBoard", tierfall::PurpleBoard)
REGISTER_PERSISTENT("RedBoard", tierfall::RedBoard)
REGISTER_PERSISTENT("TanBoard", tierfall::TanBoard)
REGISTER_PERSISTENT("TealBoard", tierfall::TealBoard)
REGISTER_PERSISTENT("YellowBoard", tierfall::YellowBoard)
REGISTER_PERSISTENT("BlackBoard", tierfall::BlackBoard)
REGISTER_PERSISTENT("BlueBoard", tierfall::BlueBoard)
REGISTER_PERSISTENT("BrownBoard", tierfall::BrownBoard)
REGISTER_PERSISTENT("OrangeBoard", tierfall::OrangeBoard)
