// The powers that make token effects happen more often: the "again" powers copy a matched
// event right behind itself, the others queue fresh triggers at set moments.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/manifest.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/persistents/power.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// The trigger an event is, or none.
std::optional<TRIGGER_TYPES> trigger_kind(const Event& event) {
    return event._type == TYPES::trigger ? event._payload.trigger_type() : std::nullopt;
}

// The piece a trigger fires, when it is a board or set piece (no persistent).
std::shared_ptr<Token> triggered_token(RunContext& run, const Event& event) {
    const std::shared_ptr<Token> piece = event._primary.is_spawner() ? run.pieces().spawner_piece()
                                                                     : run.subject_piece(event._primary);
    if (!piece || piece->held_by(HolderKind::persistents) || event._primary.holds<Handle<Persistent>>()) return nullptr;
    return piece;
}

// ---- The "again" powers ------------------------------------------------------------------------

// Which triggers an "again" power copies, and how many times.
struct AgainRow {
    PowerDef def;
    bool (*matches)(RunContext& run, const Token& piece, TRIGGER_TYPES kind, bool upgraded);
    CopyStyle style = {};
};

constexpr AgainRow kAgain[] = {
    // While the wave number is even, appear triggers of appear tokens happen again.
    {{power_kind("BathTub", {T::end_passive, T::trinket})},
     [](RunContext& run, const Token& piece, TRIGGER_TYPES kind, bool) {
         return run.records().wave() % 2 == 0 && kind == TRIGGER_TYPES::appear && piece.has_tag(T::appear);
     }},
    // Low appear tokens' triggers happen again.
    {{power_kind("Duplicity", {T::end_passive, T::trinket}), 0, {}, 1, 1},
     [](RunContext&, const Token& piece, TRIGGER_TYPES, bool upgraded) {
         return piece._tier <= (upgraded ? 4 : 2) && piece.has_tag(T::appear);
     },
     {.source = CopyStyle::Source::kept_or_power}},
    // Appear and destroyed triggers of high tokens happen again.
    {{power_kind("Mailbox", {T::end_passive, T::trinket})},
     [](RunContext&, const Token& piece, TRIGGER_TYPES kind, bool) {
         return piece._tier >= 6 && (kind == TRIGGER_TYPES::appear || kind == TRIGGER_TYPES::destroy);
     }},
    // Tier-3 tokens' triggers happen again, but for exhausts and finished countdowns.
    {{power_kind("Triplet", {T::end_passive, T::trinket})},
     [](RunContext&, const Token& piece, TRIGGER_TYPES kind, bool) {
         return piece._tier == 3 && kind != TRIGGER_TYPES::exhaust && kind != TRIGGER_TYPES::complete_countdown;
     }},
};

template <std::size_t Row>
class AgainPower final : public PowerAbility {
public:
    AgainPower() : PowerAbility(kAgain[Row].def) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        const std::optional<TRIGGER_TYPES> kind = trigger_kind(*event);
        if (!run || !kind || is_copy(*event)) return;
        const std::shared_ptr<Token> piece = triggered_token(*run, *event);
        if (!piece || !kAgain[Row].matches(*run, *piece, *kind, _upgraded)) return;
        repeat(power, event, count(), kAgain[Row].style);
    }
};

// Tier-1 tokens' triggers happen twice more (upgraded: four times more); at the end of every
// wave but the last, the tier-1 card becomes a new kind.
class LongDrum final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {
        power_kind("LongDrum", {T::end_passive, T::trinket}), 0, {}, 2, 4};
    LongDrum() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run) return;
        if (event->_type == TYPES::turn_end) {
            if (run->records().enemies_to_send() != 0 || run->records().is_endgame()) return;
            std::vector<std::string> set;
            for (const std::shared_ptr<Token>& card : run->card_set().set_tokens(true))
                if (card) set.push_back(card->_token_name);
            const std::optional<DrawnCard> drawn = run->records().draw_market_card(1, set);
            if (drawn) add_event(power, {card_change(1, drawn->name)}, InsertAt::front());
            return;
        }
        const std::optional<TRIGGER_TYPES> kind = trigger_kind(*event);
        if (!kind || is_copy(*event)) return;
        const std::shared_ptr<Token> piece = triggered_token(*run, *event);
        if (!piece || piece->_tier != 1 || piece->has_tag(T::enemy)) return;
        repeat(power, event, count());
    }
};

// ---- Confetti ----------------------------------------------------------------------------------

// While the set holds cards of five packs or more: every token trigger happens again, and every
// check of the board's check tokens counts once more (upgraded: twice).
class Confetti final : public PowerAbility {
public:
    static constexpr std::size_t kPacks = 5;
    static constexpr PowerDef kDef = {
        power_kind("Confetti", {T::attain, T::end_passive, T::damage_check, T::power_check, T::trinket})};
    Confetti() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run) return;
        switch (event->_type) {
            case TYPES::select:
            case TYPES::action_end:
                count_packs(power);
                return;
            case TYPES::change_card: {
                // Counted once the change is made.
                EventPtr recount = make_event(SOURCE_TYPES::persistent, TYPES::callback);
                recount->_primary = power.as_subject();
                recount->_animate = false;
                add_event(power, {std::move(recount)}, InsertAt::behind(event));
                return;
            }
            default:
                break;
        }
        const std::optional<TRIGGER_TYPES> kind = trigger_kind(*event);
        if (!power._active || !kind || is_copy(*event)) return;
        if (*kind == TRIGGER_TYPES::complete_countdown || *kind == TRIGGER_TYPES::exhaust) return;
        const std::shared_ptr<Token> piece = triggered_token(*run, *event);
        if (!piece || piece->has_tag(T::enemy)) return;
        repeat(power, event, count());
    }

    void callback(Token& power, const Subject&) override { count_packs(power); }

    void damage_check(Token& power, StatCheck& check) override {
        RunContext* run = power.run();
        if (!run || !power._active || check.stat == StatKind::multistrike) return;
        const TAG_TYPES tag = check.is_damage() ? T::damage_check : T::power_check;
        for (int i = 0; i < count(); ++i)
            for (const std::shared_ptr<Token>& cell : run->board_cells())
                if (const std::shared_ptr<Token> checker = cell; checker && checker->has_tag(tag)) checker->damage_check(check);
    }

    std::string get_description(Token& power) override {
        std::string shown;
        if (RunContext* run = power.run(); run && run->card_set().catalogue())
            shown = " (" + std::to_string(packs(*run)) + "/" + std::to_string(kPacks) + ")";
        return power.get_local_description(true, {{"{X}", shown}});
    }

protected:
    void attained(Token& power) override { count_packs(power); }

private:
    static std::size_t packs(RunContext& run) {
        const Manifest* catalogue = run.card_set().catalogue();
        std::set<std::string> found;
        if (!catalogue) return 0;
        for (const std::shared_ptr<Token>& card : run.card_set().set_tokens(false))
            if (card)
                if (const std::optional<std::string> pack = catalogue->get_pack_for_token(card->_token_name)) found.insert(*pack);
        return found.size();
    }
    static void count_packs(Token& power) {
        RunContext* run = power.run();
        if (!run) return;
        const bool on = packs(*run) >= kPacks;
        if (power._active != on) power.activate(on);
    }
};

// ---- Degree ------------------------------------------------------------------------------------

// The packs' extra tokens trigger again, research persistents' events happen again, and the
// Creativity research checks once more.
class Degree final : public PowerAbility {
public:
    static constexpr std::array<std::string_view, 13> kExtras = {
        "OldKey", "Helicopter", "Grave", "SeaOtter", "Rosette", "BronzeMedal", "Hippopotamus",
        "SilverMedal", "GoldMedal", "Pinata", "Fencer", "Carousel", "Fungus"};
    static constexpr PowerDef kDef = {
        power_kind("Degree", {T::end_passive, T::damage_check, T::power_check, T::trinket})};
    Degree() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || is_copy(*event)) return;
        if (const std::optional<TRIGGER_TYPES> kind = trigger_kind(*event)) {
            if (*kind == TRIGGER_TYPES::all || *kind == TRIGGER_TYPES::exhaust) return;
            const std::shared_ptr<Token> piece = triggered_token(*run, *event);
            if (!piece || std::find(kExtras.begin(), kExtras.end(), piece->_token_name) == kExtras.end()) return;
            EventPtr notice = make_event(SOURCE_TYPES::persistent, TYPES::nothing);
            notice->_text = text(power, "TEXT_AGAIN");
            notice->_source_token = power.as_subject();
            // The notice, then the copies, which keep the trigger's own source and text.
            std::vector<EventPtr> events = copies_of(power, event, count(), {.text_key = {}, .source = CopyStyle::Source::kept});
            events.insert(events.begin(), std::move(notice));
            power.add_events(std::move(events), InsertAt::behind(event));
            return;
        }
        if (event->_type == TYPES::change_card) return;
        const std::shared_ptr<Token> source = event->_source_token.is_none() ? nullptr : run->subject_piece(event->_source_token);
        if (!source || !source->has_tag(T::researched)) return;
        repeat(power, event, count(), {.text_key = "TEXT_COPY", .keep_animate = true});
    }

    void damage_check(Token& power, StatCheck& check) override {
        RunContext* run = power.run();
        const std::shared_ptr<Token> creativity = run ? run->find_persistent("Creativity") : nullptr;
        if (!creativity) return;
        for (int i = 0; i < count(); ++i) creativity->damage_check(check);
    }
};

// ---- Triggering powers -------------------------------------------------------------------------

// At each turn's end the lowest token's effects run 2 times (upgraded 4), then it is destroyed.
class Contractor final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {
        power_kind("Contractor", {T::end_passive, T::trinket}, 1, 3)};
    Contractor() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        if (event->_type == TYPES::turn_end) add_event(power, {own_callback(power)}, InsertAt::end());
    }

    void callback(Token& power, const Subject&) override {
        RunContext* run = power.run();
        if (!run) return;
        std::vector<std::shared_ptr<Token>> pieces;
        for (const std::shared_ptr<Token>& piece : ordered_tokens(*run))
            if (!piece->has_tag(T::consumeable) && !piece->has_tag(T::combineable)) pieces.push_back(piece);
        run->random().shuffle(pieces);
        std::shared_ptr<Token> lowest;
        for (const std::shared_ptr<Token>& piece : pieces)
            if (piece->_tier > 0 && (!lowest || piece->_tier < lowest->_tier)) lowest = piece;
        if (!lowest) return;
        std::vector<EventPtr> events;
        for (Stat i = 0; i <= _power; ++i) {
            EventPtr all = trigger(lowest->as_subject(), TRIGGER_TYPES::all, SOURCE_TYPES::duplicate, i == 0);
            if (i == 0) all->_text = text(power, "KEYWORD_TRIGGER");
            events.push_back(std::move(all));
        }
        EventPtr destroy = make_event(SOURCE_TYPES::persistent, TYPES::destroy);
        destroy->_primary = lowest->as_subject();
        events.push_back(std::move(destroy));
        add_event(power, std::move(events), InsertAt::end());
    }
};

// At each turn's end some tokens trigger all their effects, up to `_power` of them: the board's
// tokens a row gathers are shuffled and the first that it counts are taken.
struct TurnEndTriggerRow {
    PowerDef def;
    bool (*gathers)(const Token& piece);
    bool (*counts)(const Token& piece);
};

constexpr TurnEndTriggerRow kTurnEndTriggers[] = {
    // Attackers holding a temporary damage buff.
    {{power_kind("Desert", {T::end_passive, T::trinket}, 1, 16)},
     [](const Token& piece) { return piece.has_tag(T::attack); },
     [](const Token& piece) { return piece.temporary_damage() > 0; }},
    // Tier-5 tokens.
    {{power_kind("SlotMachine", {T::end_passive, T::trinket}, 3, 3)},
     [](const Token& piece) { return piece._tier == 5; },
     [](const Token&) { return true; }},
};

template <std::size_t Row>
class TurnEndTriggerPower final : public PowerAbility {
public:
    TurnEndTriggerPower() : PowerAbility(kTurnEndTriggers[Row].def) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::turn_end) return;
        std::vector<std::shared_ptr<Token>> gathered;
        for (const std::shared_ptr<Token>& piece : ordered_tokens(*run))
            if (kTurnEndTriggers[Row].gathers(*piece)) gathered.push_back(piece);
        run->random().shuffle(gathered);
        std::vector<EventPtr> triggers;
        for (const std::shared_ptr<Token>& piece : gathered) {
            if (static_cast<Stat>(triggers.size()) >= _power) break;
            if (!kTurnEndTriggers[Row].counts(*piece)) continue;
            EventPtr all = trigger(piece->as_subject(), TRIGGER_TYPES::all, SOURCE_TYPES::persistent, true);
            all->_text = text(power, "KEYWORD_TRIGGER");
            triggers.push_back(std::move(all));
        }
        add_event(power, std::move(triggers), InsertAt::behind(event));
    }
};

// Each event of a kind brings every countdown token of the board `_power` closer: a clock flies
// from the power to each, then each counts down.
struct ClockRow {
    PowerDef def;
    TYPES heard;
    // The steps are queued at the head of the list, else right behind the heard event.
    bool at_front;
};

constexpr ClockRow kClocks[] = {
    // Every feed.
    {{power_kind("FishingBoat", {T::end_passive, T::trinket}, 1, 2)}, TYPES::consume, false},
    // Every turn's end.
    {{power_kind("Rainstorm", {T::end_passive, T::trinket}, 2, 4)}, TYPES::turn_end, true},
};

template <std::size_t Row>
class ClockPower final : public PowerAbility {
public:
    ClockPower() : PowerAbility(kClocks[Row].def) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != kClocks[Row].heard) return;
        Subject::List clocks;
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& piece : ordered_tokens(*run))
            if (piece->has_tag(T::countdown)) clocks.push_back(piece->as_subject());
        EventPtr flight = make_event(SOURCE_TYPES::appear, TYPES::animate);
        flight->_primary = clocks;
        flight->_payload = "Clock";
        events.push_back(std::move(flight));
        for (const Subject& clock : clocks) {
            EventPtr step = trigger(clock, TRIGGER_TYPES::countdown, SOURCE_TYPES::appear);
            step->_damage = _power;
            events.push_back(std::move(step));
        }
        add_event(power, std::move(events), kClocks[Row].at_front ? InsertAt::front() : InsertAt::behind(event));
    }
};

}  // namespace
}  // namespace tierfall

REGISTER_PERSISTENT("BathTub", tierfall::AgainPower<0>)
REGISTER_PERSISTENT("Duplicity", tierfall::AgainPower<1>)
REGISTER_PERSISTENT("Mailbox", tierfall::AgainPower<2>)
REGISTER_PERSISTENT("Triplet", tierfall::AgainPower<3>)
REGISTER_PERSISTENT("LongDrum", tierfall::LongDrum)
REGISTER_PERSISTENT("Confetti", tierfall::Confetti)
REGISTER_PERSISTENT("Degree", tierfall::Degree)
REGISTER_PERSISTENT("Contractor", tierfall::Contractor)
REGISTER_PERSISTENT("Desert", tierfall::TurnEndTriggerPower<0>)
REGISTER_PERSISTENT("SlotMachine", tierfall::TurnEndTriggerPower<1>)
REGISTER_PERSISTENT("FishingBoat", tierfall::ClockPower<0>)
REGISTER_PERSISTENT("Rainstorm", tierfall::ClockPower<1>)
