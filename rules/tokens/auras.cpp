// Auras: kinds that never attack and raise other tokens' damage or power whenever it is read,
// through the stat checks (an exhausted aura piece is not asked). Most also hear the attacks
// they raise and show it on the aura. An aura adds its plain power times the kind's aura
// multiplier, and nothing while the kind's aura switch is off.
#include <string>
#include <string_view>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

bool is_passive_or_countdown(const Token& piece) {
    return piece.has_tag(T::passive) || piece.has_tag(T::countdown);
}

// Whose damage the aura raises, and which attacks it shows itself on (none: it hears nothing).
using Raises = bool (*)(const Token& aura, const Token& subject);
using Hears = bool (*)(const Token& aura, const Event& attack, const Token& attacker);

struct AuraRow {
    KindDef def;
    Raises raises;
    Hears hears;
    // Shown on the aura piece when it hears an attack.
    std::string_view text;
    bool act_animation;
};

std::string_view row_name(const AuraRow& row) {
    return row.def.name;
}

class Aura : public KindAbility {
public:
    explicit Aura(const AuraRow& row) : KindAbility(row.def), row_(&row) {}

    void damage_check(Token& piece, StatCheck& check) override {
        if (_active && check.is_damage() && check.subject && row_->raises(piece, *check.subject))
            check.add(static_cast<double>(sat_mul(_power, _doubled)));
    }
    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!row_->hears || !event) return;
        const std::shared_ptr<Token> attacker = attacker_of(piece, *event);
        if (attacker && row_->hears(piece, *event, *attacker)) KindAbility::event_check(piece, event, InsertAt::front());
    }
    void passive(Token& piece, const EventPtr&) override {
        if (!row_->hears) return;
        piece.show_text(tr(piece, row_->text));
        if (row_->act_animation) piece.act_animation();
    }

private:
    const AuraRow* row_;
};

bool raises_roaches(const Token&, const Token& subject) {
    return subject.has_tag(T::attack) && is_passive_or_countdown(subject);
}
bool hears_roaches(const Token& aura, const Event&, const Token& attacker) {
    return is_passive_or_countdown(attacker) && side_by_side(aura, attacker);
}
bool raises_damage_foods(const Token&, const Token& subject) {
    return subject.has_tag(T::consumeable) && subject.has_tag(T::buff);
}
bool raises_attackers(const Token&, const Token& subject) {
    return subject.has_tag(T::attack);
}
bool hears_any_attacker(const Token&, const Event&, const Token&) {
    return true;
}
bool raises_attacking_neighbours(const Token& aura, const Token& subject) {
    return subject.has_tag(T::attack) && side_by_side(aura, subject);
}
bool hears_neighbours_but_arrivals(const Token& aura, const Event& attack, const Token& attacker) {
    return attack._source_type != SOURCE_TYPES::appear && side_by_side(aura, attacker);
}
bool raises_strawberries(const Token&, const Token& subject) {
    return subject._token_name == "Strawberry";
}
bool raises_arriving_neighbours(const Token& aura, const Token& subject) {
    return subject.has_tag(T::attack) && subject.has_tag(T::appear) && side_by_side(aura, subject);
}
bool hears_arriving_neighbours(const Token& aura, const Event& attack, const Token& attacker) {
    return attack._source_type == SOURCE_TYPES::appear && side_by_side(aura, attacker);
}
bool raises_listening_neighbours(const Token& aura, const Token& subject) {
    return raises_roaches(aura, subject) && side_by_side(aura, subject);
}

constexpr AuraRow kAuraRows[] = {
    // Every passive or countdown attacker on the board; shows it for its neighbours.
    {{"Cockroach",
      {.tags = {T::passive, T::damage_check}, .damage = 0, .power = 2},
      {.tags = {T::passive, T::damage_check}, .damage = 0, .power = 4}},
     raises_roaches, hears_roaches, "TEXT_ATTACK_PLUS", false},
    // Every food whose strength is its damage.
    {{"Elephant",
      {.tags = {T::damage_check, T::passive}, .power = 4},
      {.tags = {T::damage_check, T::passive}, .power = 8}},
     raises_damage_foods, nullptr, {}, false},
    // Every attacking token, wherever it is.
    {{"SatelliteDish",
      {.tags = {T::passive, T::damage_check}, .power = 2},
      {.tags = {T::passive, T::damage_check}, .power = 4}},
     raises_attackers, hears_any_attacker, "TEXT_ATTACK_PLUS", true},
    // Attacking neighbours.
    {{"Shark",
      {.tags = {T::passive, T::damage_check}, .power = 6},
      {.tags = {T::passive, T::damage_check}, .power = 12}},
     raises_attacking_neighbours, hears_neighbours_but_arrivals, "KEYWORD_BUFF", true},
    // Every Strawberry, wherever it is.
    {{"Sloth",
      {.tags = {T::damage_check, T::passive}, .power = 1},
      {.tags = {T::damage_check, T::passive}, .power = 2}},
     raises_strawberries, nullptr, {}, false},
    // Neighbours that attack as they arrive.
    {{"TV",
      {.tags = {T::damage_check, T::passive}, .power = 4},
      {.tags = {T::damage_check, T::passive}, .power = 8}},
     raises_arriving_neighbours, hears_arriving_neighbours, "TEXT_ATTACK_PLUS", false},
    // Passive or countdown attackers beside it.
    {{"Tower",
      {.tags = {T::passive, T::damage_check}, .power = 4},
      {.tags = {T::passive, T::damage_check}, .power = 8}},
     raises_listening_neighbours, hears_roaches, "TEXT_ATTACK_PLUS", false},
};

// Every token that gives buffs gives more; its own power is never raised.
class BambooBox : public KindAbility {
public:
    static constexpr KindDef kDef{"BambooBox",
                                  {.tags = {T::passive, T::power_check}, .power = 2},
                                  {.tags = {T::passive, T::power_check}, .power = 4}};
    BambooBox() : KindAbility(kDef) {}

    void damage_check(Token&, StatCheck& check) override {
        if (_active && check.stat == StatKind::power && check.subject && check.subject->has_tag(T::buff) &&
            !check.subject->has_tag(T::consumeable))
            check.add(static_cast<double>(sat_mul(_power, _doubled)));
    }
    Stat get_power(Token&) override { return _power; }
    void event_check(Token&, const EventPtr&, const InsertAt&) override {}
};

// Every token that attacks and destroys hits harder, the more tokens have died in the run: one
// level more for every 20 deaths. No power switches it off or doubles it.
class Brain : public KindAbility {
public:
    static constexpr KindDef kDef{"Brain",
                                  {.tags = {T::passive, T::damage_check}, .damage = 0, .power = 1},
                                  {.tags = {T::passive, T::damage_check}, .damage = 0, .power = 2}};
    static constexpr std::size_t kDeathsALevel = 20;
    Brain() : KindAbility(kDef) {}

    void damage_check(Token& piece, StatCheck& check) override {
        if (check.is_damage() && check.subject && check.subject->has_tag(T::attack) &&
            check.subject->has_tag(T::destroy))
            check.add(static_cast<double>(level(piece)));
    }
    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!event) return;
        const std::shared_ptr<Token> attacker = attacker_of(piece, *event);
        if (attacker && attacker->has_tag(T::destroy)) KindAbility::event_check(piece, event, InsertAt::front());
    }
    void passive(Token& piece, const EventPtr&) override {
        piece.show_text(tr(piece, "TEXT_ATTACK_PLUS"));
        piece.act_animation();
    }
    std::string get_description(Token& piece) override {
        return piece.get_local_description(true, {{"{PWR}", marked("@", std::to_string(level(piece)))}});
    }

private:
    Stat level(const Token& piece) const {
        const RunContext* run = piece.run();
        const std::size_t deaths = run ? run->records().history().deaths.size() : 0;
        return sat_mul(static_cast<Stat>(deaths / kDeathsALevel) + 1, _power);
    }
};

// Every attack below a threshold is raised, the threshold being four times its power.
class Couch : public KindAbility {
public:
    static constexpr KindDef kDef{"Couch",
                                  {.tags = {T::damage_check, T::passive}, .damage = 0, .power = 1},
                                  {.tags = {T::damage_check, T::passive}, .damage = 0, .power = 2}};
    static constexpr Stat kThresholdTimes = 4;
    Couch() : KindAbility(kDef) {}

    void damage_check(Token&, StatCheck& check) override {
        if (_active && check.is_damage() && check.subject && check.subject->has_tag(T::attack) &&
            check.amount < static_cast<double>(sat_mul(kThresholdTimes, _power)))
            check.add(static_cast<double>(sat_mul(_power, _doubled)));
    }
    std::string get_description(Token& piece) override {
        return piece.get_local_description(true, {{"{CNT}", std::to_string(sat_mul(kThresholdTimes, _power))}});
    }
    void event_check(Token&, const EventPtr&, const InsertAt&) override {}
};

}  // namespace

REGISTER_TOKEN_ROWS_AS(kAuraRows, Aura)
REGISTER_TOKEN("BambooBox", BambooBox)
REGISTER_TOKEN("Brain", Brain)
REGISTER_TOKEN("Couch", Couch)

}  // namespace tierfall
