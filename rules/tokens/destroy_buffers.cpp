// Tokens that strengthen or change other tokens and cards when destroyed: buffs for attackers
// of a tier, a level-up of the board, upgrades of the set's cards, a rotation of the whole set,
// neighbours' appear effects set off, and an upgraded next market.
//
// The neighbours of a destroyed piece are the tokens next to the cell it has just left.
#include <string>
#include <utility>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/destroy_effect.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

bool attacks(const Token& piece) {
    return piece.has_tag(T::attack) || piece.has_tag(T::infect);
}

// Destroyed: up to its power of the set's pack cards that are not upgraded yet (drawn at
// random) become upgraded.
class Alembic : public DestroyEffect {
public:
    static constexpr KindDef kDef{"Alembic",
                                  {.tags = {T::destroy}, .damage = 0, .power = 2},
                                  {.tags = {T::destroy}, .damage = 0, .power = 4}};
    Alembic() : DestroyEffect(kDef) {}

protected:
    std::vector<EventPtr> destroyed(Token&, RunContext& run) override {
        std::vector<std::shared_ptr<Token>> cards = run.card_set().set_tokens(false);
        run.random().shuffle(cards);
        std::vector<EventPtr> events;
        Stat chosen = 0;
        for (const std::shared_ptr<Token>& card : cards) {
            if (chosen >= _power) break;
            if (!card || !card->_token_ability || card->_token_ability->_upgraded) continue;
            ++chosen;
            EventPtr flight = make_event(SOURCE_TYPES::destroyed, TYPES::animate);
            flight->_primary = Subject::List{card->as_subject()};
            flight->_payload = "Upgrade";
            events.push_back(std::move(flight));
            EventPtr upgrade = make_event(SOURCE_TYPES::destroyed, TYPES::upgrade);
            upgrade->_primary = card->as_subject();
            events.push_back(std::move(upgrade));
        }
        return events;
    }
};

// Destroyed: every token of the board (tier 1 and up, foods left out) levels up by its power,
// in a random order.
class BadRobot : public DestroyEffect {
public:
    static constexpr KindDef kDef{"BadRobot",
                                  {.tags = {T::destroy}, .damage = 1, .power = 2},
                                  {.tags = {T::destroy}, .damage = 1, .power = 4}};
    BadRobot() : DestroyEffect(kDef) {}

protected:
    std::vector<EventPtr> destroyed(Token&, RunContext& run) override {
        std::vector<std::shared_ptr<Token>> board = ordered_tokens(run);
        std::erase_if(board, [](const std::shared_ptr<Token>& other) {
            return other->has_tag(T::consumeable) || other->has_tag(T::combineable) || other->_tier < 1;
        });
        run.random().shuffle(board);
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& other : board)
            events.push_back(buff_of(BUFF_TYPES::level_up, other->as_subject(), _power, SOURCE_TYPES::appear));
        return events;
    }
};

// Destroyed: the attackers of one tier drawn at random (its card, the waiting token of that
// tier, the board's tokens of it) gain its power in damage until they attack. Its power grows by
// its base power for every different food eaten in the run.
class Butterfly : public DestroyEffect {
public:
    static constexpr KindDef kDef{"Butterfly",
                                  {.tags = {T::destroy, T::buff}, .power = 1},
                                  {.tags = {T::destroy, T::buff}, .power = 2}};
    Butterfly() : DestroyEffect(kDef) {}

    Stat get_power(Token& piece) override {
        const RunContext* run = piece.run();
        if (!run) return _power;
        const Stat foods = static_cast<Stat>(run->records().history().consumed.size());
        return sat_add(sat_mul(_power, foods), DestroyEffect::get_power(piece));
    }

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext& run) override {
        std::vector<int> tiers;
        for (int tier = 1; tier <= 8; ++tier)
            if (const std::shared_ptr<Token> card = run.get_token_reference(tier); card && attacks(*card))
                tiers.push_back(tier);
        if (tiers.empty()) return {};
        run.random().shuffle(tiers);
        const Stat power = get_power(piece);
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& member : tier_group(run, tiers.front()))
            events.push_back(buff_of(BUFF_TYPES::damage, member->as_subject(), power, SOURCE_TYPES::appear));
        return events;
    }
};

// Destroyed (and, upgraded, on appearing too): every offer of the next token market is
// upgraded.
class Compass : public DestroyEffect {
public:
    static constexpr KindDef kDef{"Compass",
                                  {.tags = {T::destroy}, .damage = 0, .power = 2},
                                  {.tags = {T::destroy, T::appear}, .damage = 0, .power = 4}};
    Compass() : DestroyEffect(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        RunContext* run = piece.run();
        if (events.empty() && has_tag(T::appear) && run)
            upgrade_next_market(piece, *run);
        else
            DestroyEffect::appear(piece, std::move(events));
    }

protected:
    // It acts at once and queues nothing of its own.
    std::vector<EventPtr> destroyed(Token& piece, RunContext& run) override {
        upgrade_next_market(piece, run);
        return {};
    }

private:
    void upgrade_next_market(Token& piece, RunContext& run) {
        run.records().history().upgraded_next_market = true;
        piece.show_text(run.translate("KEYWORD_UPGRADE"));
    }
};

// Destroyed: the set's destroy attackers (their cards, the board's destroy tokens, the waiting
// token) gain its power in damage until they attack. Its power grows by its base power for
// every CrystalBall destroyed before it in the run.
class CrystalBall : public DestroyEffect {
public:
    static constexpr KindDef kDef{"CrystalBall",
                                  {.tags = {T::destroy, T::buff}, .power = 3},
                                  {.tags = {T::destroy, T::buff}, .power = 6}};
    CrystalBall() : DestroyEffect(kDef) {}

    Stat get_power(Token& piece) override {
        const Stat power = DestroyEffect::get_power(piece);
        const RunContext* run = piece.run();
        if (!run) return power;
        return sat_add(power, sat_mul(_power, static_cast<Stat>(run->records().death_count(piece._token_name))));
    }

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext& run) override {
        const Stat power = get_power(piece);
        const auto destroy_attacker = [](const Token& other) {
            return other.has_tag(T::destroy) && other.has_tag(T::attack);
        };
        std::vector<EventPtr> events;
        for (int tier = 1; tier <= 8; ++tier)
            if (const std::shared_ptr<Token> card = run.get_token_reference(tier); card && destroy_attacker(*card))
                events.push_back(buff_of(BUFF_TYPES::damage, card->as_subject(), power, SOURCE_TYPES::appear));
        for (const std::shared_ptr<Token>& other : ordered_tokens(run))
            if (other->has_tag(T::destroy))
                events.push_back(buff_of(BUFF_TYPES::damage, other->as_subject(), power, SOURCE_TYPES::appear));
        if (const std::shared_ptr<Token> waiting = run.pieces().spawner_piece(); waiting && destroy_attacker(*waiting))
            events.push_back(buff_of(BUFF_TYPES::damage, SpawnerSubject{}, power, SOURCE_TYPES::appear));
        return events;
    }
};

// Destroyed: the attackers of tiers 5 to 8 (each tier whose card attacks: the card, the
// waiting token of that tier, the board's tokens of it) gain its power in lasting damage.
class Investment : public DestroyEffect {
public:
    static constexpr KindDef kDef{"Investment",
                                  {.tags = {T::destroy}, .damage = 0, .power = 3},
                                  {.tags = {T::destroy}, .damage = 0, .power = 6}};
    Investment() : DestroyEffect(kDef) {}

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext& run) override {
        const Stat power = get_power(piece);
        std::vector<EventPtr> events;
        for (int tier = 5; tier <= 8; ++tier) {
            const std::shared_ptr<Token> card = run.get_token_reference(tier);
            if (!card || !card->has_tag(T::attack)) continue;
            for (const std::shared_ptr<Token>& member : tier_group(run, tier))
                events.push_back(
                    buff_of(BUFF_TYPES::permanent_damage, member->as_subject(), power, SOURCE_TYPES::appear));
        }
        return events;
    }
};

// Destroyed: the eight cards of the set move one step along a random cycle of the tiers, each
// kind to the next tier of the cycle. Every Joker destroyed draws the cycle from a seed of its
// own ("Joker0", "Joker1" ...), so a seeded run rotates the same way each time.
class Joker : public DestroyEffect {
public:
    static constexpr KindDef kDef{"Joker", {.tags = {T::destroy}}, {.tags = {T::destroy}}};
    Joker() : DestroyEffect(kDef) {}

protected:
    // It acts at once and queues nothing of its own.
    std::vector<EventPtr> destroyed(Token&, RunContext& run) override {
        run.records().generate_seed("Joker" + std::to_string(_power));
        _power = sat_add(_power, 1);
        run.unlock_emotion("Drunk");

        std::vector<int> cycle;
        for (int tier = 1; tier <= 8; ++tier)
            if (run.get_token_reference(tier)) cycle.push_back(tier);
        if (cycle.size() < 2) return {};
        run.random().shuffle(cycle);
        rotate_cards(run, cycle);
        return {};
    }
};

// Destroyed: every appear token next to it (foods left out) appears again; upgraded, twice.
class Luggage : public DestroyEffect {
public:
    static constexpr KindDef kDef{"Luggage", {.tags = {T::destroy}, .damage = 0}, {.tags = {T::destroy}, .damage = 0}};
    Luggage() : DestroyEffect(kDef) {}

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext& run) override {
        std::vector<std::shared_ptr<Token>> neighbours = adjacent_tokens(run, piece._index, false);
        std::erase_if(neighbours, [](const std::shared_ptr<Token>& other) { return !other->has_tag(T::appear); });
        if (neighbours.empty()) return {};
        EventPtr flight = make_event(SOURCE_TYPES::appear, TYPES::animate);
        Subject::List targets;
        for (const std::shared_ptr<Token>& other : neighbours) targets.push_back(other->as_subject());
        flight->_primary = std::move(targets);
        flight->_payload = "Trigger";
        std::vector<EventPtr> events{std::move(flight)};
        const int times = _upgraded ? 2 : 1;
        for (const std::shared_ptr<Token>& other : neighbours)
            for (int i = 0; i < times; ++i)
                events.push_back(make_trigger(*other, TRIGGER_TYPES::appear, SOURCE_TYPES::destroyed));
        return events;
    }
};

// Destroyed: every token next to it (foods left out) levels up by its power.
class Roadworks : public DestroyEffect {
public:
    static constexpr KindDef kDef{"Roadworks", {.tags = {T::destroy}, .power = 1}, {.tags = {T::destroy}, .power = 2}};
    Roadworks() : DestroyEffect(kDef) {}

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext& run) override {
        const Stat power = get_power(piece);
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& other : adjacent_tokens(run, piece._index, false))
            events.push_back(buff_of(BUFF_TYPES::level_up, other->as_subject(), power, SOURCE_TYPES::destroyed));
        return events;
    }
};

// Destroyed: every attacker next to it (foods left out) gains its power in lasting damage.
class Scorpion : public DestroyEffect {
public:
    static constexpr KindDef kDef{"Scorpion", {.tags = {T::destroy}, .power = 5}, {.tags = {T::destroy}, .power = 10}};
    Scorpion() : DestroyEffect(kDef) {}

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext& run) override {
        const Stat power = get_power(piece);
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& other : adjacent_tokens(run, piece._index, false))
            if (other->has_tag(T::attack))
                events.push_back(
                    buff_of(BUFF_TYPES::permanent_damage, other->as_subject(), power, SOURCE_TYPES::destroyed));
        return events;
    }
};

}  // namespace

REGISTER_TOKEN("Alembic", Alembic)
REGISTER_TOKEN("BadRobot", BadRobot)
REGISTER_TOKEN("Butterfly", Butterfly)
REGISTER_TOKEN("Compass", Compass)
REGISTER_TOKEN("CrystalBall", CrystalBall)
REGISTER_TOKEN("Investment", Investment)
REGISTER_TOKEN("Joker", Joker)
REGISTER_TOKEN("Luggage", Luggage)
REGISTER_TOKEN("Roadworks", Roadworks)
REGISTER_TOKEN("Scorpion", Scorpion)

}  // namespace tierfall
