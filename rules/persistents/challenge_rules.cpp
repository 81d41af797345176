// The challenges' rule persistents that change the hearts, the actions and how often the pieces'
// effects happen: each stands first beside the board for the whole run of its challenge.
#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/random.hpp"
#include "rules/core/board.hpp"
#include "rules/core/event.hpp"
#include "rules/core/kind_def.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/stage.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/persistents/again.hpp"
#include "rules/persistents/challenge.hpp"
#include "rules/market/market.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

bool is_type(const EventPtr& event, TYPES type) { return event && event->_type == type; }

// The piece a trigger fires, when it is a board piece or card (not a persistent, not a piece of
// an enemy kind).
std::shared_ptr<Token> triggered_piece(RunContext& run, const EventPtr& event) {
    if (!is_type(event, TYPES::trigger)) return nullptr;
    std::shared_ptr<Token> piece = run.subject_piece(event->_primary);
    if (!piece || piece->ability_family() != AbilityFamily::token || piece->has_tag(T::enemy)) return nullptr;
    return piece;
}

bool is_trigger_of(const EventPtr& event, TRIGGER_TYPES type) { return event->_payload.trigger_type() == type; }

// The rule hits the hearts: its hit flies to the health bar (the run waits for it to land with
// `wait`), and the heart is lost to the rule.
void cost_a_heart(RunContext& run, Token& persistent, bool wait) {
    FlightCue hit;
    hit.kind = FlightCue::Kind::attack;
    hit.source = persistent.as_subject();
    FlightTarget hearts;
    hearts.hearts = true;
    hit.targets.push_back(hearts);
    run.stage().play(Cue{std::move(hit), wait});
    run.enemy_row().set_last_enemy(persistent.get_local_name());
    run.records().change_hearts(run.records().hearts() - 1);
}

// ---- Rules of no rule of their own --------------------------------------------------------------

// GeneticSplicing's challenge adds the nightmares; TougherUpgrades plays at its difficulty. The
// rule persistents themselves do nothing.
constexpr KindDef kPlainRules[] = {
    challenge_rule_def("GeneticSplicing", {T::start_game, T::challenge}),
    challenge_rule_def("TougherUpgrades", {T::challenge}),
};

template <std::size_t Row>
class PlainRule final : public KindAbility {
public:
    PlainRule() : KindAbility(kPlainRules[Row]) {}
};
using GeneticSplicing = PlainRule<0>;
using TougherUpgrades = PlainRule<1>;

// ---- CocoCabana ---------------------------------------------------------------------------------

// A turn has three actions.
class CocoCabana final : public KindAbility {
public:
    static constexpr KindDef kDef = challenge_rule_def("CocoCabana", {T::start_game, T::challenge});
    static constexpr int kActions = 3;
    CocoCabana() : KindAbility(kDef) {}

    bool forbids_endless(const Token&) const override { return true; }
    void start_game(Token& persistent) override { resetup(persistent); }
    void resetup(Token& persistent) override {
        RunContext* run = persistent.run();
        if (!run) return;
        run->records().set_actions_per_turn(kActions);
        run->records().set_actions_left(kActions);
    }
};

// ---- Bullseye -----------------------------------------------------------------------------------

// Every wave starts at full hearts; an exact kill heals one, an overkill costs one.
class Bullseye final : public KindAbility {
public:
    static constexpr KindDef kDef =
        challenge_rule_def("Bullseye", {T::spawn_enemy, T::challenge, T::die_enemy, T::end_passive});
    Bullseye() : KindAbility(kDef) {}

    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        RunContext* run = persistent.run();
        if (!run || !is_type(event, TYPES::wave_end)) return;
        if (run->records().hearts() < 4) persistent.show_text(run->translate("TEXT_HEAL"));
        run->records().change_hearts(4);
    }

    std::any take_action(Token& persistent, const std::any& misc) override {
        RunContext* run = persistent.run();
        const auto* dead = std::any_cast<std::shared_ptr<Enemy>>(&misc);
        if (!run || !dead || !*dead) return {};
        RunRecords& records = run->records();
        if ((*dead)->_health == 0) {
            persistent.show_text(run->translate("TEXT_HEAL"));
            records.change_hearts(records.hearts() + 1);
        } else if ((*dead)->_health < 0) {
            persistent.show_text(run->translate("TEXT_DAMAGE"));
            cost_a_heart(*run, persistent, true);
        }
        return {};
    }
};

// ---- FeastOrFamine ------------------------------------------------------------------------------

// Turns alternate: in a feast every effect of the pieces happens twice, in a famine not at all
// (a piece still falls asleep).
class FeastOrFamine final : public KindAbility {
public:
    static constexpr KindDef kDef = challenge_rule_def("FeastOrFamine", {T::end_passive, T::challenge});
    FeastOrFamine() : KindAbility(kDef) {}

    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        RunContext* run = persistent.run();
        if (!run || !event) return;
        if (is_type(event, TYPES::turn_start)) {
            persistent.activate(!persistent._active);
            return;
        }
        if (!event->_active || !triggered_piece(*run, event) || is_trigger_of(event, TRIGGER_TYPES::exhaust)) return;
        if (!persistent._active) {
            event->_active = false;
        } else if (event->_source_type != SOURCE_TYPES::duplicate &&
                   !is_trigger_of(event, TRIGGER_TYPES::complete_countdown)) {
            repeat_again(persistent, event, false);
        }
    }
};

// ---- NearDeath ----------------------------------------------------------------------------------

// One heart, no healing; while the enemy row is full every effect of a piece that does not
// attack happens twice.
class NearDeath final : public KindAbility {
public:
    static constexpr KindDef kDef = challenge_rule_def("NearDeath", {T::start_game, T::end_passive, T::challenge, T::market});
    static constexpr int kFullRow = 4;
    NearDeath() : KindAbility(kDef) {}

    void start_game(Token& persistent) override { resetup(persistent); }
    void resetup(Token& persistent) override {
        if (RunContext* run = persistent.run()) run->records().set_healing(false);
    }

    std::any take_action(Token& persistent, const std::any&) override {
        if (RunContext* run = persistent.run()) run->records().set_hearts(1);
        return {};
    }

    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        RunContext* run = persistent.run();
        if (!run || !event || !event->_active || run->enemy_count() < kFullRow) return;
        if (!is_type(event, TYPES::trigger) || event->_source_type == SOURCE_TYPES::duplicate) return;
        const std::shared_ptr<Token> piece = run->subject_piece(event->_primary);
        if (!piece || piece->has_tag(T::attack)) return;
        repeat_again(persistent, event);
    }
};


// ---- RushHour -----------------------------------------------------------------------------------

// Every effect of the pieces happens twice, but only pieces on a corner stay awake; the pieces'
// damage and power checks count twice.
class RushHour final : public KindAbility {
public:
    static constexpr KindDef kDef =
        challenge_rule_def("RushHour", {T::end_passive, T::challenge, T::damage_check, T::power_check});
    RushHour() : KindAbility(kDef) {}

    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        RunContext* run = persistent.run();
        if (!run || !event || !event->_active) return;
        if (is_type(event, TYPES::appear)) {
            exhaust_off_corner(persistent, *run, event);
            return;
        }
        if (!triggered_piece(*run, event) || event->_source_type == SOURCE_TYPES::duplicate ||
            is_trigger_of(event, TRIGGER_TYPES::exhaust) || is_trigger_of(event, TRIGGER_TYPES::complete_countdown))
            return;
        repeat_again(persistent, event, false);
    }

    void damage_check(Token& persistent, StatCheck& check) override {
        RunContext* run = persistent.run();
        if (!run || !persistent._active) return;
        const std::optional<TAG_TYPES> tag = check.stat == StatKind::damage  ? std::optional(T::damage_check)
                                             : check.stat == StatKind::power ? std::optional(T::power_check)
                                                                             : std::nullopt;
        if (!tag) return;
        for (const std::shared_ptr<Token>& cell : run->board_cells()) {
            if (!cell || !cell->has_tag(*tag)) continue;
            const std::shared_ptr<Token> checker = cell;
            checker->damage_check(check);
        }
    }

private:
    static void exhaust_off_corner(Token& persistent, RunContext& run, const EventPtr& event) {
        const std::shared_ptr<Token> piece = run.subject_piece(event->_primary);
        if (!piece || piece->ability_family() != AbilityFamily::token || Board::is_on_corner(piece->_index) ||
            piece->has_tag(T::consumeable) || piece->has_tag(T::combineable))
            return;
        EventPtr exhaust = make_event(SOURCE_TYPES::appear, TYPES::trigger);
        exhaust->_payload = TRIGGER_TYPES::exhaust;
        exhaust->_primary = piece->as_subject();
        exhaust->_animate = false;
        persistent.add_events({std::move(exhaust)}, InsertAt::front());
    }
};

// ---- Berserk ------------------------------------------------------------------------------------

// Each wave's end costs a heart (the market gives it back); the fewer hearts, the stronger one
// attacking kind of the set grows.
class Berserk final : public KindAbility {
public:
    static constexpr KindDef kDef = challenge_rule_def("Berserk", {T::end_passive, T::challenge});
    static constexpr int kFull = 4;
    Berserk() : KindAbility(kDef) {}

    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        RunContext* run = persistent.run();
        if (!run || !is_type(event, TYPES::wave_end)) return;
        RunRecords& records = run->records();
        const int hearts = records.hearts();
        if (hearts < kFull) {
            std::vector<int> attackers;
            for (int tier = 1; tier <= 8; ++tier)
                if (const std::shared_ptr<Token> card = run->get_token_reference(tier); card && card->has_tag(T::attack))
                    attackers.push_back(tier);
            if (!attackers.empty()) {
                const int tier = attackers[run->random().pick_index(attackers.size())];
                const std::shared_ptr<Token> card = run->get_token_reference(tier);
                if (card->_token_ability) card->_token_ability->_damage += kFull - hearts;
                persistent.show_text(replace_all(run->translate("TEXT_LEVEL_PLUS"), "{X}", std::to_string(tier)));
                run->card_set().refresh_descriptions();
            }
        }
        records.set_hearts(hearts - 1);
    }
};

// ---- TrashOrTreasure ----------------------------------------------------------------------------

// The spawner sometimes hands out a spawnable instead of a number: one of the packs', or now and
// then a "Microbe" or "Fire" from a bag that is refilled at each wave's end.
class TrashOrTreasure final : public KindAbility {
public:
    static constexpr KindDef kDef = challenge_rule_def("TrashOrTreasure", {T::start_game, T::challenge, T::end_passive});
    TrashOrTreasure() : KindAbility(kDef) {}

    bool supplies_spawner(const Token&) const override { return true; }

    std::any take_action(Token& persistent, const std::any&) override {
        RunContext* run = persistent.run();
        if (!run) return {};
        RandomGenerator& random = run->random();
        std::string name;
        if (random.randi_range(1, 5) == 5 && !bag_.empty()) {
            random.shuffle(bag_);
            name = bag_.front();
            bag_.erase(bag_.begin());
        } else {
            std::vector<std::string> spawnables = run->card_set().pack_spawnables();
            if (spawnables.empty()) return {};
            random.shuffle(spawnables);
            name = spawnables.front();
        }
        const std::shared_ptr<Token> reference = run->get_spawnable_reference(name);
        if (!reference) return {};
        return reference->clone();
    }

    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        RunContext* run = persistent.run();
        if (!run || !is_type(event, TYPES::turn_end)) return;
        if (run->records().enemies_to_send() == 0 && !run->records().is_endgame()) bag_ = full_bag();
    }

    std::size_t bag_size() const { return bag_.size(); }

private:
    static std::vector<std::string> full_bag() { return {"Microbe", "Microbe", "Microbe", "Microbe", "Fire"}; }
    std::vector<std::string> bag_ = full_bag();
};

// ---- TickingTime and its bomb -------------------------------------------------------------------

// Every countdown is 1 and every passive effect happens twice; the run starts with a
// "MobilePhone", and the bomb beside the board ticks with each attacker that appears.
class TickingTime final : public KindAbility {
public:
    static constexpr KindDef kDef =
        challenge_rule_def("TickingTime", {T::start_game, T::challenge, T::market, T::card_selected, T::start_passive});
    static constexpr int kPhoneTier = 2;
    TickingTime() : KindAbility(kDef) {}

    void start_game(Token& persistent) override {
        RunContext* run = persistent.run();
        if (!run) return;
        run->add_persistent("TickingTimeBomb");
        run->card_set().set_card(kPhoneTier, "MobilePhone");
        run->pieces().create_token_manual("MobilePhone", {0, 0}, kPhoneTier);
    }

    // The countdown offers show 1 of 1, which the bought card keeps; a card is wound to 1 as it
    // fills its tier.
    std::any take_action(Token& persistent, const std::any& misc) override {
        if (const auto* offers = std::any_cast<MarketCards*>(&misc); offers && *offers)
            for (MarketOffer& offer : **offers)
                if (!offer.empty() && !offer.is_power && kind_has_tag(offer.name, T::countdown)) offer.countdown = 1;
        if (const auto* bought = std::any_cast<std::vector<std::shared_ptr<Token>>>(&misc)) {
            for (const std::shared_ptr<Token>& card : *bought)
                if (card && card->has_tag(T::countdown)) wind_to_one(*card);
            if (RunContext* run = persistent.run()) run->card_set().refresh_descriptions();
        }
        return {};
    }

    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        RunContext* run = persistent.run();
        if (!run || !event || !event->_active) return;
        if (is_type(event, TYPES::appear) || is_type(event, TYPES::select)) {
            if (const std::shared_ptr<Token> piece = run->subject_piece(event->_primary);
                piece && piece->has_tag(T::countdown))
                wind_to_one(*piece);
            return;
        }
        if (!is_type(event, TYPES::trigger) || !is_trigger_of(event, TRIGGER_TYPES::passive) ||
            event->_source_type == SOURCE_TYPES::duplicate)
            return;
        const std::shared_ptr<Token> piece = run->subject_piece(event->_primary);
        if (piece && piece->has_tag(T::enemy)) return;
        repeat_again(persistent, event);
    }

private:
    static void wind_to_one(Token& piece) {
        piece._max_countdown = 1;
        piece._countdown = 1;
    }
};

// Each attacker that appears during a turn winds the bomb one down; at 0 it costs a heart and
// starts again from 8. Each turn's end winds it one back up.
class TickingTimeBomb final : public KindAbility {
public:
    static constexpr KindDef kDef = challenge_rule_def("TickingTimeBomb", {T::start_game, T::end_passive, T::challenge}, 1);
    static constexpr Stat kFull = 8;
    static constexpr int kTurnStartActions = 4;
    TickingTimeBomb() : KindAbility(kDef) {}

    void setup(Token& persistent) override {
        KindAbility::setup(persistent);
        show(persistent, kFull);
    }

    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        RunContext* run = persistent.run();
        if (!run || !event || !event->_active) return;
        if (is_type(event, TYPES::turn_end)) {
            show(persistent, std::min(persistent._countdown + 1, kFull));
            return;
        }
        if (!is_type(event, TYPES::appear) || run->records().actions_left() == kTurnStartActions) return;
        const std::shared_ptr<Token> piece = run->subject_piece(event->_primary);
        if (!piece || !piece->has_tag(T::attack)) return;
        const Stat left = std::max<Stat>(persistent._countdown - 1, 0);
        if (left > 0) {
            show(persistent, left);
            return;
        }
        show(persistent, kFull);
        persistent.show_text(run->translate("TEXT_DAMAGE"));
        // The chain goes on while the hit flies.
        cost_a_heart(*run, persistent, false);
    }

private:
    static void show(Token& persistent, Stat value) {
        if (RunContext* run = persistent.run()) run->change_persistent_value(persistent, value, kFull);
        else persistent._countdown = value;
    }
};

// ---- EvenSteven ---------------------------------------------------------------------------------

// Waves alternate between the even and the odd tiers: the pieces of the wave's parity act twice
// and their auras double; the others do nothing.
class EvenSteven final : public KindAbility {
public:
    static constexpr KindDef kDef = challenge_rule_def("EvenSteven", {T::end_passive, T::challenge});
    static constexpr Stat kDoubled = 2;
    EvenSteven() : KindAbility(kDef) {}

    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        RunContext* run = persistent.run();
        if (!run || !event || !event->_active) return;
        if (is_type(event, TYPES::wave_end)) {
            const std::optional<std::int64_t> number = event->_payload.number();
            set_parity(*run, number ? *number : run->records().wave() + 1);
            return;
        }
        if (!is_type(event, TYPES::trigger) || event->_source_type == SOURCE_TYPES::duplicate ||
            is_trigger_of(event, TRIGGER_TYPES::exhaust) || is_trigger_of(event, TRIGGER_TYPES::complete_countdown))
            return;
        const std::shared_ptr<Token> piece = run->subject_piece(event->_primary);
        if (!piece || piece->_tier < 1 || piece->_tier > 8 || piece->has_tag(T::enemy)) return;
        if (piece->_tier % 2 == run->records().wave() % 2) repeat_again(persistent, event, false);
        else event->_active = false;
    }

private:
    static void set_parity(RunContext& run, std::int64_t wave) {
        for (int tier = 1; tier <= 8; ++tier) {
            const std::shared_ptr<Token> card = run.get_token_reference(tier);
            if (!card) continue;
            const bool matches = tier % 2 == wave % 2;
            card->activate(matches);
            if (card->_token_ability) card->_token_ability->_doubled = matches ? kDoubled : 1;
        }
    }
};

// ---- Monolith -----------------------------------------------------------------------------------

// Every piece's damage is its tier: base damage, buffs, auras and powers all vanish.
class Monolith final : public KindAbility {
public:
    static constexpr KindDef kDef = challenge_rule_def("Monolith", {T::damage_check, T::challenge});
    Monolith() : KindAbility(kDef) {}

    void damage_check(Token& persistent, StatCheck& check) override {
        RunContext* run = persistent.run();
        Token* piece = check.subject;
        if (!run || !piece || !check.is_damage() || piece->ability_family() != AbilityFamily::token ||
            piece->has_tag(T::consumeable))
            return;
        // What the other persistents' checks, which follow this one, will add.
        StatCheck probe{check.stat, 0, piece};
        const double aura = piece->_aura_damage;
        for (const std::shared_ptr<Token>& other : run->get_persistents(T::damage_check))
            if (other && other.get() != &persistent) other->damage_check(probe);
        piece->_aura_damage = aura;
        check.add(static_cast<double>(piece->_tier) - probe.amount - check.amount);
    }
};

// ---- DoubleTrouble ------------------------------------------------------------------------------

// Once a turn the player's first placed or merged piece comes with a copy, and the first enemy to
// arrive in a turn brings a second of its kind.
class DoubleTrouble final : public KindAbility {
public:
    static constexpr KindDef kDef =
        challenge_rule_def("DoubleTrouble", {T::start_game, T::end_passive, T::challenge, T::spawn_enemy});
    static constexpr int kCrowded = 3;
    DoubleTrouble() : KindAbility(kDef) {}

    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        RunContext* run = persistent.run();
        if (!run || !event || !event->_active) return;
        if (is_type(event, TYPES::turn_end)) {
            persistent.activate(true);
            arrived_ = false;
            return;
        }
        if (!persistent._active || event->_source_type != SOURCE_TYPES::user ||
            !(is_type(event, TYPES::place) || is_type(event, TYPES::merge)))
            return;
        const std::shared_ptr<Token> piece = run->subject_piece(event->_primary);
        if (!piece) return;
        EventPtr create = make_event(SOURCE_TYPES::persistent, TYPES::create);
        create->_payload = piece->as_subject();
        create->_source_token = piece->as_subject();
        persistent.add_events({std::move(create)}, InsertAt::behind(event));
        persistent.activate(false);
    }

    std::any take_action(Token& persistent, const std::any& misc) override {
        RunContext* run = persistent.run();
        const auto* arrival = std::any_cast<std::pair<std::shared_ptr<Enemy>, SPAWN_INDICATOR>>(&misc);
        if (!run || !arrival || !arrival->first || arrived_ || arrival->second == SPAWN_INDICATOR::special) return {};
        if (run->enemy_count() >= kCrowded) return {};
        arrived_ = true;
        SpawnOptions options;
        options.always = false;
        options.spawn_indicator = SPAWN_INDICATOR::special;
        run->enemy_row().spawn_enemy(arrival->first->_name, options);
        return {};
    }

private:
    // An enemy has brought its double this turn (not saved: a continued turn may bring another).
    bool arrived_ = false;
};

// ---- FullMoon -----------------------------------------------------------------------------------

// Appear and destroyed effects change places: destroyed effects fire as a piece comes onto the
// board, appear effects twice as it is destroyed.
class FullMoon final : public KindAbility {
public:
    static constexpr KindDef kDef = challenge_rule_def("FullMoon", {T::start_game, T::start_passive, T::challenge});
    static constexpr int kClownTier = 3;
    FullMoon() : KindAbility(kDef) {}

    void start_game(Token& persistent) override {
        RunContext* run = persistent.run();
        if (!run) return;
        run->card_set().set_card(kClownTier, "Clown");
        run->pieces().create_token_manual("Clown", {0, 0}, kClownTier);
    }

    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        RunContext* run = persistent.run();
        if (!run || !event || !event->_active) return;
        const std::shared_ptr<Token> piece = run->subject_piece(event->_primary);
        if (!piece || piece->has_tag(T::enemy)) return;
        if (is_type(event, TYPES::trigger)) {
            const bool own = event->_source_type != SOURCE_TYPES::persistent && event->_source_type != SOURCE_TYPES::duplicate;
            const bool swapped = is_trigger_of(event, TRIGGER_TYPES::destroy) ||
                                 (is_trigger_of(event, TRIGGER_TYPES::appear) && piece->_token_name != "Microbe" &&
                                  piece->_token_name != "Fire");
            if (own && swapped) {
                event->_active = false;
                event->_animate = false;
            }
            return;
        }
        if (is_type(event, TYPES::appear) && piece->has_tag(T::destroy)) {
            persistent.add_events({trigger(persistent, *piece, TRIGGER_TYPES::destroy, false)}, InsertAt::behind(event));
        } else if (is_type(event, TYPES::kill) && piece->has_tag(T::appear)) {
            persistent.add_events({trigger(persistent, *piece, TRIGGER_TYPES::appear, true),
                                   trigger(persistent, *piece, TRIGGER_TYPES::appear, true)},
                                  InsertAt::behind(event));
        }
    }

private:
    static EventPtr trigger(Token& persistent, Token& piece, TRIGGER_TYPES type, bool forced) {
        EventPtr event = make_event(SOURCE_TYPES::persistent, TYPES::trigger);
        event->_payload = type;
        event->_primary = piece.as_subject();
        event->_source_token = persistent.as_subject();
        event->_animate = false;
        event->_force = forced;
        return event;
    }
};

// ---- Jokers -------------------------------------------------------------------------------------

// The run starts at wave 3 with two Jokers on opposite corners. The Joker's reference is made at
// the start; a continued run brings it back with its saved spawnables, in their order.
class Jokers final : public KindAbility {
public:
    static constexpr KindDef kDef = challenge_rule_def("Jokers", {T::start_game, T::challenge});
    static constexpr std::int64_t kWaveBeforeFirst = 2;
    Jokers() : KindAbility(kDef) {}

    void start_game(Token& persistent) override {
        RunContext* run = persistent.run();
        if (!run) return;
        for (const BoardIndex cell : {BoardIndex{0, 0}, BoardIndex{3, 3}})
            run->pieces().create_token_manual("Joker", cell);
        run->records().set_wave(kWaveBeforeFirst);
        run->card_set().create_spawnable("Joker");
    }
};

}  // namespace
}  // namespace tierfall

REGISTER_CHALLENGE_RULE("GeneticSplicing", tierfall::GeneticSplicing)
REGISTER_CHALLENGE_RULE("TougherUpgrades", tierfall::TougherUpgrades)
REGISTER_CHALLENGE_RULE("CocoCabana", tierfall::CocoCabana)
REGISTER_CHALLENGE_RULE("Bullseye", tierfall::Bullseye)
REGISTER_CHALLENGE_RULE("FeastOrFamine", tierfall::FeastOrFamine)
REGISTER_CHALLENGE_RULE("NearDeath", tierfall::NearDeath)
REGISTER_CHALLENGE_RULE("RushHour", tierfall::RushHour)
REGISTER_CHALLENGE_RULE("Berserk", tierfall::Berserk)
REGISTER_CHALLENGE_RULE("TrashOrTreasure", tierfall::TrashOrTreasure)
REGISTER_CHALLENGE_RULE("TickingTime", tierfall::TickingTime)
REGISTER_PERSISTENT("TickingTimeBomb", tierfall::TickingTimeBomb)
REGISTER_CHALLENGE_RULE("EvenSteven", tierfall::EvenSteven)
REGISTER_CHALLENGE_RULE("Monolith", tierfall::Monolith)
REGISTER_CHALLENGE_RULE("DoubleTrouble", tierfall::DoubleTrouble)
REGISTER_CHALLENGE_RULE("FullMoon", tierfall::FullMoon)
REGISTER_CHALLENGE_RULE("Jokers", tierfall::Jokers)
