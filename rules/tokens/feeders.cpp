// Feeders: passive kinds that never attack and let further tokens eat what one token eats. A
// share of a meal is a copy of it with another eater, the food staying where it is, so the
// food's effect applies to each eater in turn and no duplicator repeats the share.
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

bool is_food(const Token& piece) {
    return piece.has_tag(T::consumeable) || piece.has_tag(T::combineable);
}

bool is_meal_of(const Event& event, const Token& eater) {
    return event._type == TYPES::consume && event._primary.token().same_as(&eater);
}

// Whatever it eats (while it can act), every token on the board that is not a food eats too,
// and so does the spawner's token, before the Mermaid gets its own meal. Other Mermaids are
// left out.
class Mermaid : public KindAbility {
public:
    static constexpr KindDef kDef{"Mermaid", {.tags = {T::passive}, .damage = 0}, {.tags = {T::passive}, .damage = 0}};
    Mermaid() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        RunContext* run = piece.run();
        if (!run || !event || !piece._active || !is_meal_of(*event, piece) || is_copy(*event)) return;
        const std::shared_ptr<Token> food = run->subject_piece(event->_secondary);
        if (!food) return;
        std::vector<std::shared_ptr<Token>> eaters;
        for (const std::shared_ptr<Token>& other : ordered_tokens(*run))
            if (!is_food(*other) && other->_token_name != piece._token_name) eaters.push_back(other);
        const std::shared_ptr<Token> waiting = run->pieces().spawner_piece();
        const bool spawner_eats = waiting && waiting->_token_name != piece._token_name && !waiting->has_tag(T::consumeable);
        std::vector<Subject> targets = subjects_of(eaters);
        if (spawner_eats) targets.emplace_back(SpawnerSubject{});
        if (targets.empty()) return;
        std::vector<EventPtr> events{throw_event(without_blanks(food->_token_name), targets, true)};
        for (const Subject& eater : targets) events.push_back(shared_meal(piece, *event, eater, tr(piece, "KEYWORD_FEED")));
        add_event(piece, std::move(events));
    }
};

// Whatever it eats, its neighbours that are not foods eat too (twice when upgraded), after it.
class Peacock : public KindAbility {
public:
    static constexpr KindDef kDef{"Peacock", {.tags = {T::passive}, .damage = 0}, {.tags = {T::passive}, .damage = 0}};
    Peacock() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (event && is_meal_of(*event, piece)) KindAbility::event_check(piece, event, InsertAt::front());
    }
    void passive(Token& piece, const EventPtr& cause) override {
        RunContext* run = piece.run();
        if (!run || !cause || !is_meal_of(*cause, piece)) return;
        const std::shared_ptr<Token> food = run->subject_piece(cause->_secondary);
        if (!food) return;
        std::vector<std::shared_ptr<Token>> eaters;
        for (const std::shared_ptr<Token>& other : adjacent_tokens(*run, piece._index, false))
            if (other->_token_name != piece._token_name) eaters.push_back(other);
        if (eaters.empty()) return;
        std::vector<EventPtr> events{throw_event(without_blanks(food->_token_name), subjects_of(eaters), true)};
        for (const std::shared_ptr<Token>& eater : eaters) {
            if (eater->_token_name == "Mermaid") continue;
            for (int share = 0; share < (_upgraded ? 2 : 1); ++share)
                events.push_back(shared_meal(piece, *cause, eater->as_subject(), tr(piece, "KEYWORD_FEED")));
        }
        add_event(piece, std::move(events), InsertAt::behind(cause));
    }
};

// Whenever a neighbour that attacks or infects eats, it also eats a Pineapple.
class FallingStar : public KindAbility {
public:
    static constexpr KindDef kDef{"FallingStar",
                                  {.tags = {T::passive}, .damage = 0},
                                  {.tags = {T::passive}, .damage = 0}};
    FallingStar() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        RunContext* run = piece.run();
        if (!run || !event || event->_type != TYPES::consume) return;
        const std::shared_ptr<Token> source = run->subject_piece(event->_source_token);
        if (source && source->_token_name == piece._token_name) return;
        const std::shared_ptr<Token> eater = run->subject_piece(event->_primary);
        if (eater && (eater->has_tag(T::attack) || eater->has_tag(T::infect)) && side_by_side(piece, *eater))
            KindAbility::event_check(piece, event, InsertAt::front());
    }
    void passive(Token& piece, const EventPtr& cause) override {
        RunContext* run = piece.run();
        if (!run || !cause || cause->_type != TYPES::consume) return;
        const std::shared_ptr<Token> eater = run->subject_piece(cause->_primary);
        const std::shared_ptr<Token> pineapple = run->get_spawnable_reference("Pineapple");
        if (!eater || !pineapple) return;
        add_event(piece,
                  {throw_event("Pineapple", {eater->as_subject()}, true),
                   feed_event(eater->as_subject(), pineapple->as_subject())},
                  InsertAt::behind(cause));
    }
};

}  // namespace

REGISTER_TOKEN("Mermaid", Mermaid)
REGISTER_TOKEN("Peacock", Peacock)
REGISTER_TOKEN("FallingStar", FallingStar)

}  // namespace tierfall
