// Attackers that act on a neighbour as they appear: destroy it, exhaust it, or strike more for
// the ingredients beside them. A kind that needs a neighbour and finds none does nothing at all,
// not even its attack. Foods and ingredients are no neighbours to them unless a kind says so.
#include <algorithm>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

EventPtr destroy_of(Token& victim) {
    EventPtr destroy = make_event(SOURCE_TYPES::appear, TYPES::destroy);
    destroy->_primary = victim.as_subject();
    return destroy;
}

std::vector<std::shared_ptr<Token>> neighbours_of(const Token& piece) {
    const RunContext* run = piece.run();
    return run ? adjacent_tokens(*run, piece._index, false) : std::vector<std::shared_ptr<Token>>{};
}

// Destroys a random neighbour, then attacks.
class Hole : public KindAbility {
public:
    static constexpr KindDef kDef{"Hole",
                                  {.tags = {T::appear, T::attack, T::destroyer}, .damage = 5},
                                  {.tags = {T::appear, T::attack, T::destroyer}, .damage = 10}};
    Hole() : KindAbility(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            TokenAbility::appear(piece, std::move(events));
            return;
        }
        std::vector<std::shared_ptr<Token>> neighbours = neighbours_of(piece);
        if (neighbours.empty()) return;
        piece.run()->random().shuffle(neighbours);
        add_event(piece, {destroy_of(*neighbours.front()), get_standard_attack_event(piece)});
    }
};

// Destroys its weakest neighbour (the first in the order right, left, below, above among equals),
// then attacks every enemy.
class Demon : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Demon",
        {.tags = {T::appear, T::attack, T::destroyer}, .targets = {0, 1, 2, 3}},
        {.tags = {T::appear, T::attack, T::destroyer}, .multistrike = 1, .targets = {0, 1, 2, 3}}};
    Demon() : KindAbility(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            TokenAbility::appear(piece, std::move(events));
            return;
        }
        const std::vector<std::shared_ptr<Token>> neighbours = neighbours_of(piece);
        if (neighbours.empty()) return;
        const auto weakest = std::min_element(
            neighbours.begin(), neighbours.end(),
            [](const std::shared_ptr<Token>& a, const std::shared_ptr<Token>& b) { return a->_tier < b->_tier; });
        add_event(piece, {destroy_of(**weakest), get_standard_attack_event(piece)});
    }
};

// Knocks out a random active neighbour (exhausts it) and hits harder by that neighbour's tier
// times its power.
class BoxingGlove : public KindAbility {
public:
    static constexpr KindDef kDef{"BoxingGlove",
                                  {.tags = {T::appear, T::attack}, .damage = 0, .power = 1},
                                  {.tags = {T::appear, T::attack}, .damage = 0, .power = 2}};
    BoxingGlove() : KindAbility(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            TokenAbility::appear(piece, std::move(events));
            return;
        }
        std::vector<std::shared_ptr<Token>> awake = neighbours_of(piece);
        std::erase_if(awake, [](const std::shared_ptr<Token>& next) { return !next->_active; });
        if (awake.empty()) return;
        piece.run()->random().shuffle(awake);
        Token& target = *awake.front();
        EventPtr knock_out = make_trigger(target, TRIGGER_TYPES::exhaust, SOURCE_TYPES::appear);
        knock_out->_animate = true;
        EventPtr attack = get_standard_attack_event(piece);
        attack->_damage = sat_add(attack->_damage.value_or(0), sat_mul(target._tier, get_power(piece)));
        add_event(piece, {std::move(knock_out), std::move(attack)});
    }
};

// Strikes more, and reaches further, for every ingredient next to it: its power in extra strikes
// and in extra enemies for each.
class Skunk : public KindAbility {
public:
    static constexpr KindDef kDef{"Skunk",
                                  {.tags = {T::appear, T::attack}, .damage = 2, .power = 1},
                                  {.tags = {T::appear, T::attack}, .damage = 2, .power = 2}};
    Skunk() : KindAbility(kDef) {}

    Stat get_multistrike(Token& piece) override {
        Stat strikes = std::max<Stat>(
            sat_add(sat_add(_multistrike, piece._extra_multistrike), piece._extra_base_multistrike), 0);
        return sat_add(strikes, sat_mul(ingredients_beside(piece), _power));
    }
    std::vector<int> get_targets(Token& piece) override {
        std::vector<int> targets;
        const auto take = [&targets](int place) {
            if (std::find(targets.begin(), targets.end(), place) == targets.end()) targets.push_back(place);
        };
        for (int place : _targets) take(place);
        for (int place : piece._extra_targets) take(place);
        const Stat more = sat_mul(ingredients_beside(piece), _power);
        for (Stat i = 0; i < more && targets.size() < 4; ++i) take(static_cast<int>(targets.size()));
        return targets;
    }

private:
    static Stat ingredients_beside(const Token& piece) {
        Stat count = 0;
        if (const RunContext* run = piece.run())
            for (const std::shared_ptr<Token>& next : adjacent_tokens(*run, piece._index, true))
                if (next->has_tag(T::combineable)) ++count;
        return count;
    }
};

}  // namespace

REGISTER_TOKEN("Hole", Hole)
REGISTER_TOKEN("Demon", Demon)
REGISTER_TOKEN("BoxingGlove", BoxingGlove)
REGISTER_TOKEN("Skunk", Skunk)

}  // namespace tierfall
