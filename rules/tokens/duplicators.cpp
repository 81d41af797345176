// Duplicators: passive kinds that never attack and make a chosen event happen once more (twice
// when upgraded): another token's trigger, another listener's activation, a meal, a creation.
// Each hears the event through its filter and queues its activation in front of it; the
// activation queues the copies right behind the event, so the event and its copies are
// performed one after the other. A copy is never copied again, by the same or another kind.
//
// Two duplicators whose filters take each other's activations would copy each other without
// end (a Ninja beside a Bus, an Angel beside a Ninja on an odd tier). So a duplicator does not
// hear an activation that answers another duplicator's activation: each event gets at most two
// rounds of duplicators' activations, however many duplicators face each other.
#include <string>
#include <vector>

#include "rules/core/board.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

bool is_trigger_of(const Event& event, TRIGGER_TYPES kind) {
    return event._type == TYPES::trigger && event._payload.trigger_type() == kind;
}

class Duplicator;

// A listener's activation: the passive trigger its filter queued for the event it heard.
bool is_activation(const Event& event) {
    return is_trigger_of(event, TRIGGER_TYPES::passive) && event._secondary_event != nullptr;
}

// A kind that repeats the events its filter picks.
class Duplicator : public KindAbility {
public:
    using KindAbility::KindAbility;

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        RunContext* run = piece.run();
        if (!run || !event || is_copy(*event) || answers_a_duplicator(*run, *event)) return;
        if (hears(piece, *event, *run)) KindAbility::event_check(piece, event, InsertAt::front());
    }
    // An empty event (the piece triggered without one) has nothing to repeat.
    void passive(Token& piece, const EventPtr& cause) override {
        if (!cause || cause->_type == TYPES::nil) return;
        std::vector<EventPtr> copies;
        for (int copy = 0; copy < copy_count(); ++copy) copies.push_back(copy_of(piece, *cause, tr(piece, copy_text())));
        add_event(piece, std::move(copies), InsertAt::behind(cause));
    }

protected:
    virtual bool hears(Token& piece, const Event& event, RunContext& run) = 0;
    virtual int copy_count() const { return _upgraded ? 2 : 1; }
    virtual std::string_view copy_text() const { return "TEXT_AGAIN"; }

private:
    // An activation whose event is itself a duplicator's activation.
    static bool answers_a_duplicator(const RunContext& run, const Event& event) {
        if (!is_activation(event) || !is_activation(*event._secondary_event)) return false;
        const std::shared_ptr<Token> first = run.subject_piece(event._secondary_event->_primary);
        return first && dynamic_cast<const Duplicator*>(first->_token_ability.get()) != nullptr;
    }
};

// The token a trigger fires, when it stands on the board and is no enemy. A trigger of a piece
// off the board (the spawner's, a card's, a persistent's) is not heard.
std::shared_ptr<Token> triggered_token(const RunContext& run, const Event& event) {
    if (event._type != TYPES::trigger) return nullptr;
    std::shared_ptr<Token> target = run.subject_piece(event._primary);
    if (!target || !target->held_by(HolderKind::board) || target->has_tag(T::enemy)) return nullptr;
    return target;
}

// Every trigger of another token happens twice. As it arrives, every Devil on the board is
// removed.
class Angel : public Duplicator {
public:
    static constexpr KindDef kDef{"Angel",
                                  {.tags = {T::passive, T::appear}, .damage = 0},
                                  {.tags = {T::passive, T::appear}, .damage = 0}};
    Angel() : Duplicator(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (events.empty() && piece.run())
            for (const std::shared_ptr<Token>& other : ordered_tokens(*piece.run()))
                if (other->_token_name == "Devil") {
                    EventPtr remove = make_event(SOURCE_TYPES::appear, TYPES::remove);
                    remove->_primary = other->as_subject();
                    events.push_back(std::move(remove));
                }
        add_event(piece, std::move(events));
    }

protected:
    bool hears(Token&, const Event& event, RunContext& run) override {
        const std::shared_ptr<Token> target = triggered_token(run, event);
        return target && target->_token_name != "Angel" && target->_token_name != "Bus";
    }
    int copy_count() const override { return 1; }
};

// Works only on a corner. Every other listener acts once more (twice more), and every other
// aura on the board counts once more (twice more).
class Bus : public Duplicator {
public:
    static constexpr KindDef kDef{"Bus",
                                  {.tags = {T::passive, T::damage_check, T::power_check}, .damage = 0},
                                  {.tags = {T::passive, T::damage_check, T::power_check}, .damage = 0}};
    Bus() : Duplicator(kDef) {}

    void first_appear(Token& piece, std::vector<EventPtr> events) override {
        Duplicator::first_appear(piece, std::move(events));
        apply_corner_rule(*this, piece, CornerRule::wake);
    }
    void damage_check(Token& piece, StatCheck& check) override {
        RunContext* run = piece.run();
        if (!run || !piece._active || check.stat == StatKind::multistrike) return;
        const T aura = check.is_damage() ? T::damage_check : T::power_check;
        for (const std::shared_ptr<Token>& cell : run->board_cells()) {
            if (!cell || cell.get() == &piece || cell->_token_name == piece._token_name || !cell->has_tag(aura)) continue;
            // Keep the aura piece alive for the length of its hooks.
            const std::shared_ptr<Token> other = cell;
            for (int pass = 0; pass < copy_count(); ++pass) other->damage_check(check);
        }
    }

protected:
    bool hears(Token& piece, const Event& event, RunContext& run) override {
        if (!is_trigger_of(event, TRIGGER_TYPES::passive)) return false;
        const std::shared_ptr<Token> listener = triggered_token(run, event);
        return listener && listener->_token_name != piece._token_name;
    }
};

// Every trigger of a tier-1 token happens once more (twice more).
class Drums : public Duplicator {
public:
    static constexpr KindDef kDef{"Drums",
                                  {.tags = {T::passive}, .targets = {0, 1, 2, 3}},
                                  {.tags = {T::passive}, .targets = {0, 1, 2, 3}}};
    Drums() : Duplicator(kDef) {}

protected:
    bool hears(Token& piece, const Event& event, RunContext& run) override {
        const std::shared_ptr<Token> target = triggered_token(run, event);
        return target && target->_tier == 1 && target->_token_name != piece._token_name;
    }
};

// Every merge effect and every absorption happens once more (twice more).
class FerrisWheel : public Duplicator {
public:
    static constexpr KindDef kDef{"FerrisWheel",
                                  {.tags = {T::passive, T::power_check}, .damage = 0},
                                  {.tags = {T::passive, T::power_check}, .damage = 0}};
    FerrisWheel() : Duplicator(kDef) {}

protected:
    bool hears(Token&, const Event& event, RunContext&) override {
        return is_trigger_of(event, TRIGGER_TYPES::support) || is_trigger_of(event, TRIGGER_TYPES::absorb);
    }
};

// Every meal is eaten once more (twice more): the eater eats the same food again.
class Giraffe : public Duplicator {
public:
    static constexpr KindDef kDef{"Giraffe", {.tags = {T::passive}, .damage = 0}, {.tags = {T::passive}, .damage = 0}};
    Giraffe() : Duplicator(kDef) {}

protected:
    bool hears(Token&, const Event& event, RunContext& run) override {
        if (event._type != TYPES::consume) return false;
        const std::shared_ptr<Token> eater = listened_piece(run, event._primary);
        if (!eater || !(eater->held_by(HolderKind::board) || eater->held_by(HolderKind::spawner))) return false;
        const std::shared_ptr<Token> source = run.subject_piece(event._source_token);
        return !source || source->_token_name != "FallingStar";
    }
};

// Works only on a corner. The arrival effect of a neighbour happens once more (twice more).
class Motorcycle : public Duplicator {
public:
    static constexpr KindDef kDef{"Motorcycle",
                                  {.tags = {T::passive}, .damage = 0},
                                  {.tags = {T::passive}, .damage = 0}};
    Motorcycle() : Duplicator(kDef) {}

    void first_appear(Token& piece, std::vector<EventPtr> events) override {
        Duplicator::first_appear(piece, std::move(events));
        apply_corner_rule(*this, piece, CornerRule::wake);
    }

protected:
    bool hears(Token& piece, const Event& event, RunContext& run) override {
        if (!is_trigger_of(event, TRIGGER_TYPES::appear)) return false;
        const std::shared_ptr<Token> target = triggered_token(run, event);
        return target && target->has_tag(T::appear) && target->_token_name != piece._token_name &&
               side_by_side(piece, *target);
    }
};

// Every trigger of a token of an odd tier happens once more (twice more); at each turn's end it
// changes to the even tiers, and back. Its phase is kept by the whole kind.
class Ninja : public Duplicator {
public:
    static constexpr KindDef kDef{"Ninja", {.tags = {T::passive}, .power = 1}, {.tags = {T::passive}, .power = 1}};
    Ninja() : Duplicator(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt& at) override {
        if (event && event->_type == TYPES::turn_end) {
            _power = _power == 1 ? 0 : 1;
            return;
        }
        Duplicator::event_check(piece, event, at);
    }
    std::string get_description(Token& piece) override {
        return piece.get_local_description(true, {{"{X}", tr(piece, _power == 1 ? "WORD_ODD" : "WORD_EVEN")}});
    }

protected:
    bool hears(Token& piece, const Event& event, RunContext& run) override {
        const std::shared_ptr<Token> target = triggered_token(run, event);
        return target && target->_token_name != piece._token_name && target->_tier % 2 == _power;
    }
};

// The arrival effect of every token of another kind happens three times in all.
class Terra : public Duplicator {
public:
    static constexpr KindDef kDef{"Terra", {.tags = {T::passive}}, {.tags = {T::passive}}};
    Terra() : Duplicator(kDef) {}

protected:
    bool hears(Token& piece, const Event& event, RunContext& run) override {
        if (!is_trigger_of(event, TRIGGER_TYPES::appear)) return false;
        const std::shared_ptr<Token> target = triggered_token(run, event);
        return target && target->_token_name != piece._token_name && target->has_tag(T::appear);
    }
    int copy_count() const override { return 2; }
};

// Every creation (but of a Whiskey or a Cocktail, which a craft makes) and every craft happens
// once more (twice more).
class Whale : public Duplicator {
public:
    static constexpr KindDef kDef{"Whale", {.tags = {T::passive}}, {.tags = {T::passive}}};
    Whale() : Duplicator(kDef) {}

protected:
    bool hears(Token&, const Event& event, RunContext&) override {
        if (event._type == TYPES::craft) return true;
        if (event._type != TYPES::create) return false;
        const Subject& made = event._payload;
        if (const std::string* name = made.name()) return *name != "Whiskey" && *name != "Cocktail";
        return made.is_piece() || made.is_spawner() || made.number().has_value();
    }
    std::string_view copy_text() const override { return "KEYWORD_CREATE"; }
};

}  // namespace

REGISTER_TOKEN("Angel", Angel)
REGISTER_TOKEN("Bus", Bus)
REGISTER_TOKEN("Drums", Drums)
REGISTER_TOKEN("FerrisWheel", FerrisWheel)
REGISTER_TOKEN("Giraffe", Giraffe)
REGISTER_TOKEN("Motorcycle", Motorcycle)
REGISTER_TOKEN("Ninja", Ninja)
REGISTER_TOKEN("Terra", Terra)
REGISTER_TOKEN("Whale", Whale)

}  // namespace tierfall
