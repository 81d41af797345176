// Attackers that grow: the whole kind after each appearance (Key, Saxophone) or each loss
// (Piranha), one piece (OldKey), for the rest of a chain of kills (Basketball), or with every
// Skeleton destroyed in the run. Kind-wide growth lives on the shared ability, so every piece of
// the kind and its card have it at once, and it is saved with the kind.
#include <cstdint>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

void log_growth(Token& piece, Stat amount, bool whole_kind) {
    if (RunContext* run = piece.run())
        run->records().value_log("improve", amount, piece.as_subject(), piece.as_subject(), whole_kind);
}

// Attacks, then grows by its power for good: the whole kind (every piece and the card), or this
// one piece. The attack is built before the growth, so it carries the damage it had.
class GrowsAfterAttack : public KindAbility {
public:
    enum class Growth : std::uint8_t { whole_kind, one_piece };
    GrowsAfterAttack(const KindDef& def, Growth growth) : KindAbility(def), growth_(growth) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            TokenAbility::appear(piece, std::move(events));
            return;
        }
        EventPtr attack = get_standard_attack_event(piece);
        const Stat power = get_power(piece);
        Stat& grown = growth_ == Growth::whole_kind ? _extra_damage : piece._extra_base_damage;
        grown = sat_add(grown, power);
        add_event(piece, {std::move(attack)});
        log_growth(piece, power, growth_ == Growth::whole_kind);
    }

private:
    Growth growth_;
};

// Every Key and the Key card grow.
class Key : public GrowsAfterAttack {
public:
    static constexpr KindDef kDef{"Key",
                                  {.tags = {T::appear, T::attack}, .damage = 3, .power = 1},
                                  {.tags = {T::appear, T::attack}, .damage = 6, .power = 2}};
    Key() : GrowsAfterAttack(kDef, Growth::whole_kind) {}
};

// Only this Old Key grows.
class OldKey : public GrowsAfterAttack {
public:
    static constexpr KindDef kDef{"OldKey",
                                  {.tags = {T::appear, T::attack}, .damage = 10, .power = 10},
                                  {.tags = {T::appear, T::attack}, .damage = 20, .power = 20}};
    OldKey() : GrowsAfterAttack(kDef, Growth::one_piece) {}
};

// Attacks the two front enemies; while the tier-1 card has no attack, each appearance makes every
// Saxophone stronger by its power from the next attack on.
class Saxophone : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Saxophone",
        {.tags = {T::appear, T::attack}, .power = 1, .targets = {0, 1}},
        {.tags = {T::appear, T::attack}, .damage = 2, .power = 2, .targets = {0, 1}}};
    Saxophone() : KindAbility(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            TokenAbility::appear(piece, std::move(events));
            return;
        }
        queue_standard_attack(piece);
        RunContext* run = piece.run();
        if (!run) return;
        const std::shared_ptr<Token> first_card = run->get_token_reference(1);
        if (first_card && first_card->has_tag(T::attack)) return;
        const Stat power = get_power(piece);
        _extra_damage = sat_add(_extra_damage, power);
        log_growth(piece, power, true);
    }
};

// Appears, attacks; destroyed, every Piranha grows by its power, the power itself grows, and the
// player loses a heart to it.
class Piranha : public KindAbility {
public:
    static constexpr KindDef kDef{"Piranha",
                                  {.tags = {T::appear, T::destroy, T::attack}, .power = 1},
                                  {.tags = {T::appear, T::destroy, T::attack}, .damage = 2, .power = 2}};
    Piranha() : KindAbility(kDef) {}

    void destroy(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            TokenAbility::destroy(piece, std::move(events));
            return;
        }
        _extra_damage = sat_add(_extra_damage, _power);
        _power = sat_add(_power, _upgraded ? 2 : 1);
        RunContext* run = piece.run();
        if (!run) return;
        piece.attack_animation();
        run->enemy_row().set_last_enemy("Your Piranha");
        run->records().change_hearts(run->records().hearts() - 1);
    }
};

// Keeps attacking while it kills: each attack that leaves an enemy at 0 health or less is
// followed by another, its power harder. The growth is spent once an attack kills nothing.
class Basketball : public KindAbility {
public:
    static constexpr KindDef kDef{"Basketball",
                                  {.tags = {T::appear, T::attack}, .damage = 4, .power = 4},
                                  {.tags = {T::appear, T::attack}, .damage = 8, .power = 8}};
    Basketball() : KindAbility(kDef) {}

    void post_attack(Token& piece, bool did_attack, int enemies_killed, bool keep_buffs, int) override {
        if (did_attack && enemies_killed > 0) {
            piece.set_temporary_damage(sat_add(piece.temporary_damage(), get_power(piece)));
            EventPtr again = get_standard_attack_event(piece);
            again->_secondary = keep_buffs;
            add_event(piece, {std::move(again)});
            return;
        }
        if (!keep_buffs) piece.reset_temporary_buffs();
    }
};

// Attacks, then destroys itself; hits harder by its power for every Skeleton destroyed in the
// run.
class Skeleton : public KindAbility {
public:
    static constexpr KindDef kDef{"Skeleton",
                                  {.tags = {T::appear, T::attack}, .power = 1},
                                  {.tags = {T::appear, T::attack}, .damage = 2, .power = 2}};
    Skeleton() : KindAbility(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            TokenAbility::appear(piece, std::move(events));
            return;
        }
        EventPtr crumble = make_event(SOURCE_TYPES::appear, TYPES::destroy);
        crumble->_primary = piece.as_subject();
        add_event(piece, {get_standard_attack_event(piece), std::move(crumble)});
    }
    Stat get_damage(Token& piece, Stat amount) override {
        if (const RunContext* run = piece.run())
            _extra_damage = sat_mul(static_cast<Stat>(run->records().death_count(piece._token_name)), get_power(piece));
        return KindAbility::get_damage(piece, amount);
    }
};

}  // namespace

REGISTER_TOKEN("Key", Key)
REGISTER_TOKEN("OldKey", OldKey)
REGISTER_TOKEN("Saxophone", Saxophone)
REGISTER_TOKEN("Piranha", Piranha)
REGISTER_TOKEN("Basketball", Basketball)
REGISTER_TOKEN("Skeleton", Skeleton)

}  // namespace tierfall
