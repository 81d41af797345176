// Attack modifiers: kinds that never attack and change an attack while it waits in the list.
// Their activation goes in front of the attack when it is queued, so their hook runs before the
// attack is performed and changes the attack event itself.
#include <string>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// Within one action, every token hits harder each time it attacks again from the same cell.
class Crab : public KindAbility {
public:
    static constexpr KindDef kDef{"Crab",
                                  {.tags = {T::passive}, .damage = 0, .power = 1},
                                  {.tags = {T::passive}, .damage = 0, .power = 2}};
    // Key of a list with one cell per recorded attack. A cell may occur many times, and that count
    // is its number of repeats. The list lives on the piece, so each Crab counts for itself.
    static constexpr std::string_view kHistory = "History";
    Crab() : KindAbility(kDef) {}

    void first_appear(Token& piece, std::vector<EventPtr> events) override {
        piece._extra_data[std::string(kHistory)] = Value::List{};
        KindAbility::first_appear(piece, std::move(events));
    }
    // A `post_attack` is recorded before it is passed on, and only while the attacker is still on
    // the board. `action_start` clears the list and sets nothing off. The offered insert place is
    // ignored in favour of the front, because the passive has to run before the waiting attack.
    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        RunContext* run = piece.run();
        if (!run || !event) return;
        switch (event->_type) {
            case TYPES::action_start:
                piece._extra_data[std::string(kHistory)] = Value::List{};
                return;
            case TYPES::post_attack:
                if (const std::shared_ptr<Token> attacker = run->subject_piece(event->_primary);
                    attacker && attacker->held_by(HolderKind::board))
                    remember(piece, attacker->_index);
                break;
            case TYPES::attack:
                break;
            default:
                return;
        }
        KindAbility::event_check(piece, event, InsertAt::front());
    }
    // A new attack gains the power once per earlier attack from its cell: damage 5, two entries
    // and power 2 give 5 + 2 * 2 = 9. After a strike the attack event itself is raised by one
    // power, so a further strike from the same event hits harder; the text shows only if its
    // `_quantity` is above 1.
    void passive(Token& piece, const EventPtr& cause) override {
        if (!cause) return;
        if (cause->_type == TYPES::attack) {
            const std::shared_ptr<Token> attacker = attacker_of(piece, *cause);
            if (!attacker || !attacker->held_by(HolderKind::board)) return;
            Stat repeats = 0;
            for (const Value& cell : history(piece))
                if (cell == Value(attacker->_index)) ++repeats;
            if (repeats == 0) return;
            cause->_damage = sat_add(cause->_damage.value_or(0), sat_mul(repeats, get_power(piece)));
            piece.show_text(tr(piece, "TEXT_ATTACK_PLUS"));
        } else if (cause->_type == TYPES::post_attack && cause->_secondary_event) {
            const EventPtr& attack = cause->_secondary_event;
            attack->_damage = sat_add(attack->_damage.value_or(0), get_power(piece));
            if (attack->_quantity > 1) piece.show_text(tr(piece, "TEXT_ATTACK_PLUS"));
        }
    }

private:
    // A missing key or a value that isn't a list counts as no history. The result is a copy, so
    // `remember` has to store the longer list back.
    static Value::List history(const Token& piece) {
        const auto held = piece._extra_data.find(std::string(kHistory));
        if (held == piece._extra_data.end() || !held->second.list()) return {};
        return *held->second.list();
    }
    static void remember(Token& piece, BoardIndex cell) {
        Value::List cells = history(piece);
        cells.emplace_back(cell);
        piece._extra_data[std::string(kHistory)] = std::move(cells);
    }
};

// The attacks of its neighbours infect instead, for their damage times its power.
class DNA : public KindAbility {
public:
    static constexpr KindDef kDef{"DNA",
                                  {.tags = {T::passive}, .damage = 0, .power = 2},
                                  {.tags = {T::passive}, .damage = 0, .power = 4}};
    DNA() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!event) return;
        const std::shared_ptr<Token> attacker = attacker_of(piece, *event);
        if (attacker && side_by_side(piece, *attacker)) KindAbility::event_check(piece, event, InsertAt::front());
    }
    void passive(Token& piece, const EventPtr& cause) override {
        // A true `_payload` marks an attack that already infects, which is left alone. Since the
        // next line sets it, a second DNA beside the same attacker changes nothing more.
        if (!cause || cause->_type != TYPES::attack || cause->_payload.is_true()) return;
        cause->_payload = true;
        const Stat power = get_power(piece);
        const std::optional<std::int64_t> multiplier = cause->_tertiary.number();
        // The power is added to a multiplier already present: 3 and power 2 give 5, while none
        // gives 2.
        cause->_tertiary = multiplier ? sat_add(*multiplier, power) : power;
        piece.show_text(tr(piece, "KEYWORD_INFECT"));
    }
};

// Arriving, it practises Cricket. Its neighbours that attack as they arrive keep their buffs
// when they attack.
class Weightlifter : public KindAbility {
public:
    static constexpr KindDef kDef{"Weightlifter",
                                  {.tags = {T::passive, T::appear}, .power = 1},
                                  {.tags = {T::passive, T::appear}, .power = 2}};
    Weightlifter() : KindAbility(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        // Practice is built only when no events were given; the base then receives it as a filled
        // list.
        if (events.empty()) {
            EventPtr practice = practice_event("Cricket", _power);
            practice->_animate = false;
            practice->_text = tr(piece, "KEYWORD_PRACTICE");
            events.push_back(std::move(practice));
        }
        KindAbility::appear(piece, std::move(events));
    }
    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!event) return;
        const std::shared_ptr<Token> attacker = attacker_of(piece, *event);
        // What counts is the attacker's appear tag, not what set off this particular attack.
        if (attacker && attacker->has_tag(T::appear) && side_by_side(piece, *attacker))
            KindAbility::event_check(piece, event, InsertAt::front());
    }
    void passive(Token& piece, const EventPtr& cause) override {
        if (!cause || cause->_type != TYPES::attack) return;
        // Tells the attack to keep the attacker's temporary buffs, even if there are none at this
        // moment. The attacker looked up below decides only whether the text is shown.
        cause->_secondary = true;
        const std::shared_ptr<Token> attacker = attacker_of(piece, *cause);
        if (attacker && attacker->temporary_damage() > 0) piece.show_text(tr(piece, "TEXT_KEEP"));
    }
};

}  // namespace

// The classes sit in an unnamed namespace, so other files reach them through these registrations;
// each string matches the name in the class's `kDef`.
REGISTER_TOKEN("Crab", Crab)
REGISTER_TOKEN("DNA", DNA)
REGISTER_TOKEN("Weightlifter", Weightlifter)

}  // namespace tierfall
