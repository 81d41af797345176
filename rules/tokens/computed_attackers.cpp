// Attackers whose damage or number of strikes is worked out from the run whenever it is read:
// from their neighbours, their row, the run's history or the research held. Each reads the run
// afresh, so the value always matches the board as it is; a piece outside a run gets no bonus.
//
// A damage bonus is handed to the base pipeline as its starting amount, so the check hooks of
// the board and the persistents act on it too.
#include <algorithm>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

Stat count_of(std::size_t n) {
    return static_cast<Stat>(n);
}

// Strikes more while it holds temporary damage: its power in extra strikes. Its strikes pass no
// check hooks.
class Cactus : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Cactus",
        {.tags = {T::appear, T::attack}, .power = 1, .targets = {0, 1, 2, 3}},
        {.tags = {T::appear, T::attack}, .damage = 2, .power = 2, .targets = {0, 1, 2, 3}}};
    Cactus() : KindAbility(kDef) {}

    Stat get_multistrike(Token& piece) override {
        Stat strikes = sat_add(sat_add(_multistrike, piece._extra_multistrike),
                               piece._extra_base_multistrike);
        if (piece.temporary_damage() > 0) strikes = sat_add(strikes, _power);
        // A negative count would make its attack vanish altogether instead of striking once.
        return std::max<Stat>(strikes, 0);
    }
};

// Hits harder for every different food eaten in the run: power per kind consumed.
class Cat : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Cat",
        {.tags = {T::appear, T::attack}, .power = 1, .targets = {0, 1, 2, 3}},
        {.tags = {T::appear, T::attack}, .power = 1, .multistrike = 1, .targets = {0, 1, 2, 3}}};
    Cat() : KindAbility(kDef) {}

    Stat get_damage(Token& piece, Stat amount) override {
        if (const RunContext* run = piece.run())
            amount = sat_add(amount, sat_mul(count_of(run->records().history().consumed.size()),
                                             get_power(piece)));
        return KindAbility::get_damage(piece, amount);
    }
};

// Power more for every other LightBulb in its board row.
class LightBulb : public KindAbility {
public:
    static constexpr KindDef kDef{"LightBulb",
                                  {.tags = {T::appear, T::attack}, .damage = 4, .power = 4},
                                  {.tags = {T::appear, T::attack}, .damage = 8, .power = 8}};
    LightBulb() : KindAbility(kDef) {}

    Stat get_damage(Token& piece, Stat amount) override {
        const RunContext* run = piece.run();
        if (run && piece._index.on_board()) {
            Stat others = 0;
            for (const std::shared_ptr<Token>& other : ordered_tokens(*run))
                if (other.get() != &piece && other->_index.row == piece._index.row &&
                    other->_token_name == piece._token_name)
                    ++others;
            if (others > 0) amount = sat_add(amount, sat_mul(others, get_power(piece)));
        }
        return KindAbility::get_damage(piece, amount);
    }
};

// Hits harder for every token destroyed so far in the run: power per destruction.
class Mindblown : public KindAbility {
public:
    static constexpr KindDef kDef{"Mindblown",
                                  {.tags = {T::appear, T::attack}, .power = 1},
                                  {.tags = {T::appear, T::attack}, .damage = 2, .power = 2}};
    Mindblown() : KindAbility(kDef) {}

    Stat get_damage(Token& piece, Stat amount) override {
        if (const RunContext* run = piece.run())
            amount = sat_add(amount, sat_mul(count_of(run->records().history().deaths.size()),
                                             get_power(piece)));
        return KindAbility::get_damage(piece, amount);
    }
};

// Infects the rearmost enemy, more for every level of research held: power per level.
class PoisonPellet : public KindAbility {
public:
    static constexpr KindDef kDef{
        "PoisonPellet",
        {.tags = {T::appear, T::infect}, .power = 1, .targets = {-2}},
        {.tags = {T::appear, T::infect}, .damage = 2, .power = 2, .targets = {-2}}};
    PoisonPellet() : KindAbility(kDef) {}

    Stat get_damage(Token& piece, Stat amount) override {
        if (const RunContext* run = piece.run()) {
            const Stat levels = research_points(*run);
            if (levels != 0) amount = sat_add(amount, sat_mul(levels, get_power(piece)));
        }
        return KindAbility::get_damage(piece, amount);
    }
};

// One more strike for every food next to it. Its strikes pass no check hooks.
class Prawn : public KindAbility {
public:
    static constexpr KindDef kDef{"Prawn",
                                  {.tags = {T::appear, T::attack}},
                                  {.tags = {T::appear, T::attack}, .damage = 3}};
    Prawn() : KindAbility(kDef) {}

    Stat get_multistrike(Token& piece) override {
        Stat strikes = std::max<Stat>(
            sat_add(sat_add(_multistrike, piece._extra_multistrike), piece._extra_base_multistrike),
            0);
        if (const RunContext* run = piece.run())
            for (const std::shared_ptr<Token>& neighbour :
                 adjacent_tokens(*run, piece._index, true))
                if (neighbour->has_tag(T::consumeable)) strikes = sat_add(strikes, 1);
        return strikes;
    }
};

// One more strike for every tier-1 token next to it (foods included), after the checks.
class Trumpet : public KindAbility {
public:
    static constexpr KindDef kDef{"Trumpet",
                                  {.tags = {T::appear, T::attack}},
                                  {.tags = {T::appear, T::attack}, .damage = 3}};
    Trumpet() : KindAbility(kDef) {}

    Stat get_multistrike(Token& piece) override {
        Stat strikes = KindAbility::get_multistrike(piece);
        if (const RunContext* run = piece.run())
            for (const std::shared_ptr<Token>& neighbour :
                 adjacent_tokens(*run, piece._index, true))
                if (neighbour->_tier == 1) strikes = sat_add(strikes, 1);
        return strikes;
    }
};

// Borrows the strongest neighbouring attacker of another kind: its damage times power (foods
// are no neighbours here).
class WaterGun : public KindAbility {
public:
    static constexpr KindDef kDef{"WaterGun",
                                  {.tags = {T::appear, T::attack}, .damage = 0, .power = 1},
                                  {.tags = {T::appear, T::attack}, .damage = 0, .power = 2}};
    WaterGun() : KindAbility(kDef) {}

    Stat get_damage(Token& piece, Stat amount) override {
        if (const RunContext* run = piece.run()) {
            Stat highest = 0;
            for (const std::shared_ptr<Token>& neighbour :
                 adjacent_tokens(*run, piece._index, false))
                if (neighbour->has_tag(T::attack) && neighbour->_token_name != piece._token_name)
                    highest = std::max(highest, neighbour->get_damage());
            amount = sat_add(amount, sat_mul(highest, _power));
        }
        return KindAbility::get_damage(piece, amount);
    }
};

}  // namespace

REGISTER_TOKEN("Cactus", Cactus)
REGISTER_TOKEN("Cat", Cat)
REGISTER_TOKEN("LightBulb", LightBulb)
REGISTER_TOKEN("Mindblown", Mindblown)
REGISTER_TOKEN("PoisonPellet", PoisonPellet)
REGISTER_TOKEN("Prawn", Prawn)
REGISTER_TOKEN("Trumpet", Trumpet)
REGISTER_TOKEN("WaterGun", WaterGun)

}  // namespace tierfall
