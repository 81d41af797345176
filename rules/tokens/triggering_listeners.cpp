// Triggering listeners: kinds that set off other tokens' effects, wake or exhaust them, spread
// enchantments, or feed the sports and the research, at the end of a turn or when a token
// appears or is exhausted.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/board_effect.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/translations.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"
#include "rules/tokens/listener_kinds.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// No kind queues more of one thing than the board has cells, however its power grew.
Stat at_most_cells(Stat count) {
    return std::min<Stat>(count, static_cast<Stat>(Board::kCells));
}

// At every turn's end it sets off the spawner's token: twice, and twice more quietly when
// upgraded.
class Alienoid : public TurnEndKind {
public:
    static constexpr KindDef kDef{"Alienoid",
                                  {.tags = {T::passive}, .damage = 0, .power = 2},
                                  {.tags = {T::passive}, .damage = 0, .power = 4}};
    Alienoid() : TurnEndKind(kDef, true) {}

protected:
    std::vector<EventPtr> at_turn_end(Token& piece, RunContext& run) override {
        const std::shared_ptr<Token> waiting = run.pieces().spawner_piece();
        if (!waiting || waiting.get() == &piece) return {};
        std::vector<EventPtr> events;
        for (Stat i = 0; i < at_most_cells(_power); ++i)
            events.push_back(trigger_event(SpawnerSubject{}, TRIGGER_TYPES::all, i < 2, SOURCE_TYPES::passive));
        return events;
    }
};

// At every turn's end it sets off the appear effects of its power of active tokens, drawn at
// random.
class Cottage : public TurnEndKind {
public:
    static constexpr KindDef kDef{"Cottage",
                                  {.tags = {T::passive}, .damage = 0, .power = 1},
                                  {.tags = {T::passive}, .damage = 0, .power = 2}};
    Cottage() : TurnEndKind(kDef, true) {}

protected:
    std::vector<EventPtr> at_turn_end(Token&, RunContext& run) override {
        std::vector<std::shared_ptr<Token>> appearing = ordered_tokens(run);
        std::erase_if(appearing, [](const std::shared_ptr<Token>& other) {
            return !other->_active || !other->has_tag(T::appear);
        });
        run.random().shuffle(appearing);
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& other : appearing) {
            if (static_cast<Stat>(events.size()) >= _power) break;
            events.push_back(trigger_event(other->as_subject(), TRIGGER_TYPES::appear, true, SOURCE_TYPES::passive));
        }
        return events;
    }
};

// Whenever a token with a destroyed effect appears next to it, that effect is set off (twice
// when upgraded) while the token stays.
class Crypt : public ListenerKind {
public:
    static constexpr KindDef kDef{"Crypt",
                                  {.tags = {T::passive}, .damage = 0, .power = 1},
                                  {.tags = {T::passive}, .damage = 0, .power = 2}};
    Crypt() : ListenerKind(kDef) {}

protected:
    bool hears(Token& piece, const Event& event) override {
        if (event._type != TYPES::appear) return false;
        const std::shared_ptr<Token> arrived = piece_of(*piece.run(), event._primary);
        return arrived && arrived.get() != &piece && arrived->has_tag(T::destroy) &&
               Board::are_adjacent(arrived->_index, piece._index);
    }
    std::vector<EventPtr> react(Token& piece, RunContext& run, const EventPtr& cause) override {
        if (cause->_type != TYPES::appear) return {};
        const std::shared_ptr<Token> arrived = piece_of(run, cause->_primary);
        if (!arrived) return {};
        std::vector<EventPtr> events;
        for (Stat i = 0; i < at_most_cells(_power); ++i)
            events.push_back(trigger_event(arrived->as_subject(), TRIGGER_TYPES::destroy, true, SOURCE_TYPES::passive));
        add_event(piece, std::move(events), InsertAt::end());
        return {};
    }
};

// Appearing, it exhausts its active neighbours. Whenever any token is exhausted, Cricket is
// practised by its power.
class Dartboard : public ListenerKind {
public:
    static constexpr KindDef kDef{"Dartboard",
                                  {.tags = {T::passive, T::appear}, .power = 1},
                                  {.tags = {T::passive, T::appear}, .power = 2}};
    Dartboard() : ListenerKind(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (RunContext* run = piece.run(); events.empty() && run) {
            std::vector<std::shared_ptr<Token>> awake = adjacent_tokens(*run, piece._index, false);
            std::erase_if(awake, [](const std::shared_ptr<Token>& other) { return !other->_active; });
            events.push_back(throw_event("Exhaust", subjects_of(awake)));
            for (const std::shared_ptr<Token>& other : awake)
                events.push_back(make_trigger(*other, TRIGGER_TYPES::exhaust, SOURCE_TYPES::appear));
        }
        TokenAbility::appear(piece, std::move(events));
    }

protected:
    bool hears(Token&, const Event& event) override { return is_trigger_of(event, TRIGGER_TYPES::exhaust); }
    std::vector<EventPtr> react(Token&, RunContext&, const EventPtr&) override {
        return {practice_event("Cricket", _power, SOURCE_TYPES::passive)};
    }
};

// At every turn's end it does something helpful.
class Djinn : public TurnEndKind {
public:
    static constexpr KindDef kDef{"Djinn", {.tags = {T::passive}, .power = 1}, {.tags = {T::passive}, .power = 1}};
    Djinn() : TurnEndKind(kDef) {}

protected:
    std::vector<EventPtr> at_turn_end(Token& piece, RunContext& run) override {
        run.pieces().do_something_helpful(piece.as_subject());
        return {};
    }
};

// At every turn's end it enchants its power of cells that hold no effect, drawn at random.
class OgreMask : public TurnEndKind {
public:
    static constexpr KindDef kDef{"OgreMask", {.tags = {T::passive}, .power = 1}, {.tags = {T::passive}, .power = 2}};
    OgreMask() : TurnEndKind(kDef) {}

protected:
    std::vector<EventPtr> at_turn_end(Token&, RunContext& run) override {
        std::vector<BoardIndex> cells = run.pieces().cells_without_effect();
        run.random().shuffle(cells);
        std::vector<EventPtr> events;
        for (const BoardIndex cell : cells) {
            if (static_cast<Stat>(events.size()) >= _power) break;
            EventPtr enchant = make_event(SOURCE_TYPES::passive, TYPES::place_effect);
            enchant->_payload = std::string(to_string(Effect::TYPES::Enchantment));
            enchant->_index = cell;
            events.push_back(std::move(enchant));
        }
        return events;
    }
};

// Whenever a token that neither attacks nor is a food appears, the first attackers of the board
// (two when upgraded) are set off.
class Fairy : public ListenerKind {
public:
    static constexpr KindDef kDef{"Fairy",
                                  {.tags = {T::passive}, .damage = 0, .power = 1},
                                  {.tags = {T::passive}, .damage = 0, .power = 2}};
    Fairy() : ListenerKind(kDef) {}

protected:
    bool hears(Token& piece, const Event& event) override {
        if (event._type != TYPES::appear) return false;
        const std::shared_ptr<Token> arrived = piece_of(*piece.run(), event._primary);
        return arrived && !arrived->has_tag(T::attack) && !is_food(*arrived);
    }
    std::vector<EventPtr> react(Token&, RunContext& run, const EventPtr&) override {
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& other : ordered_tokens(run)) {
            if (static_cast<Stat>(events.size()) >= _power) break;
            if (other->has_tag(T::attack))
                events.push_back(trigger_event(other->as_subject(), TRIGGER_TYPES::all, true, SOURCE_TYPES::appear));
        }
        return events;
    }
};

// Works only on a corner. At every turn's end, when the four centre cells hold tokens of one
// kind, it sets them all off (twice when upgraded).
class BulletTrain : public TurnEndKind {
public:
    static constexpr KindDef kDef{"BulletTrain",
                                  {.tags = {T::passive, T::damage_check, T::power_check}, .damage = 0},
                                  {.tags = {T::passive, T::damage_check, T::power_check}, .damage = 0}};
    BulletTrain() : TurnEndKind(kDef, true) {}

    void first_appear(Token& piece, std::vector<EventPtr> events) override {
        TurnEndKind::first_appear(piece, std::move(events));
        apply_corner_rule(*this, piece, CornerRule::wake);
    }

protected:
    std::vector<EventPtr> at_turn_end(Token&, RunContext& run) override {
        static constexpr BoardIndex kCentre[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
        std::vector<std::shared_ptr<Token>> centre;
        for (const BoardIndex cell : kCentre) {
            std::shared_ptr<Token> there = token_at(run, cell);
            if (!there || (!centre.empty() && there->_token_name != centre.front()->_token_name)) return {};
            centre.push_back(std::move(there));
        }
        std::vector<EventPtr> events{throw_event("Trigger", subjects_of(centre))};
        for (const std::shared_ptr<Token>& there : centre)
            for (int i = 0; i < (_upgraded ? 2 : 1); ++i)
                events.push_back(make_trigger(*there, TRIGGER_TYPES::all, SOURCE_TYPES::appear));
        return events;
    }
};

// At every turn's end it sets off an active neighbour twice (four times when upgraded), then
// exhausts it.
class Snowman : public TurnEndKind {
public:
    static constexpr KindDef kDef{"Snowman", {.tags = {T::passive}, .damage = 5}, {.tags = {T::passive}, .damage = 10}};
    Snowman() : TurnEndKind(kDef) {}

protected:
    std::vector<EventPtr> at_turn_end(Token& piece, RunContext& run) override {
        std::vector<std::shared_ptr<Token>> around = adjacent_tokens(run, piece._index, false);
        std::erase_if(around, [&piece](const std::shared_ptr<Token>& other) {
            return !other->_active || other->_token_name == piece._token_name;
        });
        if (around.empty()) return {};
        Token& chosen = *around[run.random().pick_index(around.size())];
        std::vector<EventPtr> events;
        for (int i = 0; i < (_upgraded ? 4 : 2); ++i)
            events.push_back(trigger_event(chosen.as_subject(), TRIGGER_TYPES::all, true, SOURCE_TYPES::passive));
        events.push_back(make_trigger(chosen, TRIGGER_TYPES::exhaust, SOURCE_TYPES::passive));
        return events;
    }
};

// Turn by turn, it counts down every countdown token by its power, then sets off every merge
// effect on the board. The phase is the kind's: every Tidal Wave turns it.
class TidalWave : public TurnEndKind {
public:
    static constexpr KindDef kDef{"TidalWave",
                                  {.tags = {T::passive}, .damage = 0, .power = 1},
                                  {.tags = {T::passive}, .damage = 0, .power = 2}};
    TidalWave() : TurnEndKind(kDef, true) {}

    // The first description in the countdown phase, the second in the merge phase.
    std::string get_description(Token& piece) override {
        const std::vector<std::string> fields = split_fields(tr(piece, piece.translation_key()));
        const std::size_t field = counting_phase() ? 1 : 2;
        if (fields.size() <= field) return {};
        return replace_all(fields[field], "{CNT}", std::to_string(_power));
    }

protected:
    std::vector<EventPtr> at_turn_end(Token&, RunContext& run) override {
        const bool counting = counting_phase();
        _damage = counting ? 1 : 0;
        std::vector<std::shared_ptr<Token>> reached = ordered_tokens(run);
        std::erase_if(reached, [counting](const std::shared_ptr<Token>& other) {
            return !other->_active || !other->has_tag(counting ? T::countdown : T::support);
        });
        std::vector<EventPtr> events{throw_event(counting ? "Clock" : "Trigger", subjects_of(reached))};
        for (const std::shared_ptr<Token>& other : reached) {
            EventPtr set_off = trigger_event(other->as_subject(), counting ? TRIGGER_TYPES::countdown : TRIGGER_TYPES::support,
                                             false, SOURCE_TYPES::passive);
            if (counting) set_off->_damage = _power;
            events.push_back(std::move(set_off));
        }
        return events;
    }

private:
    bool counting_phase() const { return _damage == 0; }
};

// ---- Sports and research ---------------------------------------------------------------------

// At every turn's end it wakes every exhausted token, and each one woken practises a sport drawn
// at random.
class YogaTeacher : public TurnEndKind {
public:
    static constexpr KindDef kDef{"YogaTeacher", {.tags = {T::passive}}, {.tags = {T::passive}}};
    YogaTeacher() : TurnEndKind(kDef) {}

protected:
    std::vector<EventPtr> at_turn_end(Token& piece, RunContext& run) override {
        static constexpr std::array<std::string_view, 3> kSports = {"Tennis", "Cricket", "Hockey"};
        std::vector<EventPtr> events;
        std::array<Stat, 3> points{};
        for (const std::shared_ptr<Token>& other : ordered_tokens(run)) {
            if (other.get() == &piece || other->_active || is_food(*other)) continue;
            events.push_back(trigger_event(other->as_subject(), TRIGGER_TYPES::awake, true, SOURCE_TYPES::passive));
            ++points[run.random().pick_index(points.size())];
        }
        for (std::size_t sport = 0; sport < kSports.size(); ++sport)
            if (points[sport] > 0)
                events.push_back(practice_event(std::string(kSports[sport]), points[sport], SOURCE_TYPES::passive));
        return events;
    }
};

// At every turn's end it practises a sport drawn at random (upgraded: two sports).
class Stadium : public TurnEndKind {
public:
    static constexpr KindDef kDef{"Stadium", {.tags = {T::passive}, .power = 1}, {.tags = {T::passive}, .power = 1}};
    Stadium() : TurnEndKind(kDef) {}

protected:
    std::vector<EventPtr> at_turn_end(Token&, RunContext& run) override {
        run.random().shuffle(sports_);
        std::vector<EventPtr> events{practice_event(sports_[0], 1, SOURCE_TYPES::passive)};
        if (_upgraded) events.push_back(practice_event(sports_[1], 1, SOURCE_TYPES::passive));
        return events;
    }

private:
    // Shuffled in place, turn after turn.
    std::vector<std::string> sports_{"Cricket", "Hockey", "Tennis"};
};

// At every turn's end it researches the pack of an upgraded neighbour by its power.
class Telescope : public TurnEndKind {
public:
    static constexpr KindDef kDef{"Telescope", {.tags = {T::passive}, .power = 1}, {.tags = {T::passive}, .power = 2}};
    Telescope() : TurnEndKind(kDef) {}

protected:
    std::vector<EventPtr> at_turn_end(Token& piece, RunContext& run) override {
        for (const std::shared_ptr<Token>& other : neighbours(run, piece, true))
            if (other->_upgraded) return {research_event(*other, _power, SOURCE_TYPES::passive)};
        return {};
    }
};

// At every turn's end it researches the pack of every upgraded card of the set by its power.
class Rocket : public TurnEndKind {
public:
    static constexpr KindDef kDef{"Rocket", {.tags = {T::passive}, .power = 1}, {.tags = {T::passive}, .power = 2}};
    Rocket() : TurnEndKind(kDef) {}

protected:
    std::vector<EventPtr> at_turn_end(Token& piece, RunContext& run) override {
        std::vector<std::shared_ptr<Token>> cards = run.card_set().set_tokens(false);
        std::erase_if(cards, [&piece](const std::shared_ptr<Token>& card) {
            return !card->_upgraded || card->_token_name == piece._token_name;
        });
        run.random().shuffle(cards);
        const Stat power = get_power(piece);
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& card : cards)
            events.push_back(research_event(*card, power, SOURCE_TYPES::passive));
        return events;
    }
};

}  // namespace

REGISTER_TOKEN("Alienoid", Alienoid)
REGISTER_TOKEN("Cottage", Cottage)
REGISTER_TOKEN("Crypt", Crypt)
REGISTER_TOKEN("Dartboard", Dartboard)
REGISTER_TOKEN("Djinn", Djinn)
REGISTER_TOKEN("OgreMask", OgreMask)
REGISTER_TOKEN("Fairy", Fairy)
REGISTER_TOKEN("BulletTrain", BulletTrain)
REGISTER_TOKEN("Snowman", Snowman)
REGISTER_TOKEN("TidalWave", TidalWave)
REGISTER_TOKEN("YogaTeacher", YogaTeacher)
REGISTER_TOKEN("Stadium", Stadium)
REGISTER_TOKEN("Telescope", Telescope)
REGISTER_TOKEN("Rocket", Rocket)

}  // namespace tierfall
