// Support tokens that act on their own: merged into another piece of their kind, the support
// piece itself attacks, makes tokens, raises the spawner's token, strips the front enemy or does
// something helpful; the merge result is left as it is. Several do the same when they appear or
// are destroyed.
#include <memory>
#include <string>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/utils.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// Merge: the support piece attacks (from the graveyard). As a row kind it also attacks from the
// appear and destroy hooks its tags name.
class MergeAttacker : public KindAbility {
public:
    using KindAbility::KindAbility;

    void support(Token& piece, Token&) override { queue_standard_attack(piece, SOURCE_TYPES::support); }
};

constexpr KindDef kMergeAttackers[] = {
    {"Backpack", {.tags = {T::destroy, T::support, T::attack}, .damage = 35, .multistrike = 0},
     {.tags = {T::destroy, T::support, T::attack}, .damage = 70, .multistrike = 0}},
    {"Glove", {.tags = {T::appear, T::support, T::attack}, .damage = 1, .multistrike = 0},
     {.tags = {T::appear, T::support, T::attack}, .damage = 2, .multistrike = 0}},
    {"Piece", {.tags = {T::support, T::attack}, .damage = 4, .power = 1, .targets = {-2}},
     {.tags = {T::support, T::attack}, .damage = 8, .power = 1, .targets = {-2}}},
    {"Quavers", {.tags = {T::support, T::attack}, .damage = 1, .power = 1, .targets = {0, 1}},
     {.tags = {T::support, T::attack}, .damage = 1, .power = 1, .targets = {0, 1, 2, 3}}},
    {"Rollerskates", {.tags = {T::support, T::attack}, .damage = 2, .power = 1, .multistrike = 1},
     {.tags = {T::support, T::attack}, .damage = 3, .power = 1, .multistrike = 2}},
};
REGISTER_TOKEN_ROWS_AS(kMergeAttackers, MergeAttacker)

// Every meal it eats is eaten once more (twice more when upgraded); the food is used up once.
class BoardShorts : public MergeAttacker {
public:
    static constexpr KindDef kDef{
        "BoardShorts",
        {.tags = {T::support, T::attack, T::passive, T::notpassiveattack}, .damage = 2, .power = 1, .targets = {0, 1}},
        {.tags = {T::support, T::attack, T::passive, T::notpassiveattack}, .damage = 4, .power = 2, .targets = {0, 1}}};
    BoardShorts() : MergeAttacker(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (is_own_meal(event, piece)) MergeAttacker::event_check(piece, event, InsertAt::front());
    }
    void passive(Token& piece, const EventPtr& cause) override {
        if (!is_own_meal(cause, piece)) return;
        std::vector<EventPtr> repeats;
        for (int i = 0; i < (_upgraded ? 2 : 1); ++i) {
            EventPtr again = cause->clone();
            again->_source_type = SOURCE_TYPES::duplicate;
            again->_payload = true;
            again->_animate = false;
            repeats.push_back(std::move(again));
        }
        add_event(piece, std::move(repeats));
    }

private:
    static bool is_own_meal(const EventPtr& event, const Token& piece) {
        return event && event->_type == TYPES::consume && event->_source_type != SOURCE_TYPES::duplicate &&
               event->_primary.token().same_as(&piece);
    }
};

// Gains damage whenever a token without an appear effect appears.
class Coat : public MergeAttacker {
public:
    static constexpr KindDef kDef{
        "Coat", {.tags = {T::support, T::attack, T::end_passive}, .damage = 1, .power = 1, .targets = {0, 1, 2}},
        {.tags = {T::support, T::attack, T::end_passive}, .damage = 2, .power = 2, .targets = {0, 1, 2}}};
    Coat() : MergeAttacker(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!event || event->_type != TYPES::appear || event->_primary.token().same_as(&piece)) return;
        RunContext* run = piece.run();
        const std::shared_ptr<Token> appearing = run ? run->subject_piece(event->_primary) : nullptr;
        if (!appearing || appearing->has_tag(T::appear) || appearing->has_tag(T::consumeable) ||
            appearing->has_tag(T::combineable))
            return;
        EventPtr improve = buff_event(piece.as_subject(), BUFF_TYPES::damage, get_power(piece));
        improve->_text = tr(piece, "KEYWORD_IMPROVE");
        add_event(piece, {std::move(improve)});
    }
};

// ---- Tokens and the spawner ------------------------------------------------------------------------

// Makes Beers (two when upgraded) and attacks with the Beer kind's strength, on appearing, when
// destroyed and on a merge.
class JellyFish : public KindAbility {
public:
    static constexpr KindDef kDef{
        "JellyFish", {.tags = {T::appear, T::destroy, T::support, T::attack}, .damage = 0, .multistrike = 0},
        {.tags = {T::appear, T::destroy, T::support, T::attack}, .damage = 0, .multistrike = 1}};
    // From this Drinks discovery on, every Beer made is a Stout.
    static constexpr Stat kStoutLevel = 2;
    JellyFish() : KindAbility(kDef) {}

    Stat get_damage(Token& piece, Stat amount) override {
        if (RunContext* run = piece.run()) {
            const bool stout = research_level(*run, "Drinks") >= kStoutLevel;
            if (const std::shared_ptr<Token> drink = run->get_spawnable_reference(stout ? "Stout" : "Beer"))
                amount = sat_add(amount, drink->get_damage());
        }
        return KindAbility::get_damage(piece, amount);
    }

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (events.empty()) events = brew(piece, SOURCE_TYPES::appear);
        KindAbility::appear(piece, std::move(events));
    }
    void destroy(Token& piece, std::vector<EventPtr> events) override {
        if (events.empty()) events = brew(piece, SOURCE_TYPES::destroyed);
        KindAbility::destroy(piece, std::move(events));
    }
    void support(Token& piece, Token&) override { add_event(piece, brew(piece, SOURCE_TYPES::support)); }

private:
    std::vector<EventPtr> brew(Token& piece, SOURCE_TYPES source_type) {
        std::vector<EventPtr> events;
        for (int i = 0; i < (_upgraded ? 2 : 1); ++i) events.push_back(create_event("Beer", source_type));
        events.push_back(get_standard_attack_event(piece, SOURCE_TYPES::appear));
        return events;
    }
};

// Between waves only: exhausted Locusts, as many as its power.
class Locusts : public KindAbility {
public:
    static constexpr KindDef kDef{"Locusts", {.tags = {T::support}, .power = 2}, {.tags = {T::support}, .power = 4}};
    Locusts() : KindAbility(kDef) {}

    void support(Token& piece, Token& result) override {
        RunContext* run = piece.run();
        if (!run || !run->enemy_row().living_enemies().empty()) return;
        const std::shared_ptr<Token> card = run->get_token_reference(piece._tier);
        const Subject swarm = card && card->_token_name == piece._token_name && piece._tier >= 1 && piece._tier <= 8
                                  ? Subject(piece._tier)
                                  : Subject(piece._token_name);
        std::vector<EventPtr> events;
        for (Stat i = 0; i < _power; ++i) {
            EventPtr locust = create_event(swarm, SOURCE_TYPES::passive);
            locust->_tertiary = true;
            events.push_back(std::move(locust));
        }
        result.add_events(std::move(events));
    }
};

// The spawner's token rises a tier (two when upgraded), unless it attacks.
class Crayon : public KindAbility {
public:
    static constexpr KindDef kDef{"Crayon", {.tags = {T::support}, .power = 1}, {.tags = {T::support}, .power = 2}};
    Crayon() : KindAbility(kDef) {}

    void support(Token& piece, Token&) override {
        const RunContext* run = piece.run();
        const std::shared_ptr<Token> waiting = run ? run->pieces().spawner_piece() : nullptr;
        if (!waiting || waiting->has_tag(T::attack)) return;
        add_event(piece, {buff_event(SpawnerSubject{}, BUFF_TYPES::level_up, _power)});
    }
};

// One of five helpful acts at random, as many times as its power: on appearing, when destroyed and
// on a merge.
class Blob : public KindAbility {
public:
    static constexpr KindDef kDef{"Blob",
                                  {.tags = {T::appear, T::destroy, T::support}, .power = 1},
                                  {.tags = {T::appear, T::destroy, T::support}, .power = 2}};
    Blob() : KindAbility(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (events.empty()) help(piece);
        else KindAbility::appear(piece, std::move(events));
    }
    void destroy(Token& piece, std::vector<EventPtr> events) override {
        if (events.empty()) help(piece);
        else KindAbility::destroy(piece, std::move(events));
    }
    void support(Token& piece, Token&) override { help(piece); }

private:
    void help(Token& piece) {
        RunContext* run = piece.run();
        if (!run) return;
        for (Stat i = 0; i < _power; ++i) run->pieces().do_something_helpful(piece.as_subject());
    }
};

// ---- The front enemy ---------------------------------------------------------------------------

// The front enemy, unless a boss, loses all its abilities and is poisoned (upgraded: only loses
// them). The enemy is changed when the thrown poison reaches it.
class DeathCap : public KindAbility {
public:
    static constexpr KindDef kDef{"DeathCap",
                                  {.tags = {T::support}, .damage = 0, .power = 1},
                                  {.tags = {T::support}, .damage = 0, .power = 2}};
    static constexpr std::string_view kPoison = "Poison";
    DeathCap() : KindAbility(kDef) {}

    void support(Token& piece, Token&) override {
        RunContext* run = piece.run();
        const std::shared_ptr<Enemy> front = run ? run->enemy_row().enemy_at(0) : nullptr;
        if (!front || front->_is_boss) return;
        run->records().x_log("LOG_FORMAT_GIVE", Utils::get_base_name(run->translate("ABILITY_POISON")),
                             piece.as_subject(), Subject(front));
        EventPtr flight = make_event(SOURCE_TYPES::support, TYPES::animate);
        flight->_primary = Subject::List{Subject(front)};
        flight->_payload = std::string(_upgraded ? "Transform" : kPoison);
        EventPtr strip = make_event(SOURCE_TYPES::support, TYPES::callback);
        strip->_primary = piece.as_subject();
        strip->_payload = Subject(front);
        add_event(piece, {std::move(flight), std::move(strip)});
    }
    void callback(Token&, const Subject& payload) override {
        const std::shared_ptr<Enemy> enemy = payload.enemy().lock();
        if (!enemy || enemy->_health <= 0) return;
        enemy->remove_all_abilities();
        if (!_upgraded) enemy->add_ability(kPoison);
        enemy->act_animation(false);
    }
};

}  // namespace

REGISTER_TOKEN("BoardShorts", BoardShorts)
REGISTER_TOKEN("Coat", Coat)
REGISTER_TOKEN("JellyFish", JellyFish)
REGISTER_TOKEN("Locusts", Locusts)
REGISTER_TOKEN("Crayon", Crayon)
REGISTER_TOKEN("Blob", Blob)
REGISTER_TOKEN("DeathCap", DeathCap)

}  // namespace tierfall
