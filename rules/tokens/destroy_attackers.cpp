// Tokens that attack when destroyed: plain parting shots, barrages that halve, kinds that grow
// with every destruction of their name in the run, the moon cycle, an owl whose strawberries
// spill over into attacks, and a puffer fish that spreads the row's infections.
//
// Every hook runs before the destroyed piece's kill, so the run's "Deaths" does not list the
// piece yet: a kind that counts its own name counts the earlier destructions only.
#include <algorithm>
#include <string>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/enemies/enemy_ability.hpp"
#include "rules/tokens/destroy_effect.hpp"
#include "rules/tokens/food_helpers.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

Stat deaths_of(const RunContext& run, std::string_view name) {
    return static_cast<Stat>(run.records().death_count(name));
}

// Destroyed: one attack.
constexpr KindDef kPartingShotRows[] = {
    {"Candle",
     {.tags = {T::destroy, T::attack}, .damage = 5},
     {.tags = {T::destroy, T::attack}, .damage = 10}},
    {"PoisonVial",
     {.tags = {T::destroy, T::attack}, .damage = 3, .targets = {0, 1, 2, 3}},
     {.tags = {T::destroy, T::attack}, .damage = 6, .targets = {0, 1, 2, 3}}},
};

// Destroyed: an attack of its damage, then one of half that (rounded up), and so on down to 1.
class HalvingBarrage : public DestroyEffect {
public:
    explicit HalvingBarrage(const KindDef& def) : DestroyEffect(def) {}

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext&) override {
        std::vector<EventPtr> events;
        EventPtr first = get_standard_attack_event(piece, SOURCE_TYPES::destroyed);
        const std::vector<int> places = first->_targets.places();
        Stat damage = first->_damage.value_or(0);
        events.push_back(std::move(first));
        while (damage > 1) {
            damage = damage / 2 + damage % 2;
            EventPtr next = make_event(SOURCE_TYPES::destroyed, TYPES::attack);
            next->_damage = damage;
            next->_targets = SharedTargets(places);
            events.push_back(std::move(next));
        }
        return events;
    }
};

constexpr KindDef kBarrageRows[] = {
    {"Clown",
     {.tags = {T::destroy, T::attack}, .damage = 6},
     {.tags = {T::destroy, T::attack}, .damage = 12}},
    {"EgyptianVase",
     {.tags = {T::destroy, T::attack}, .damage = 10},
     {.tags = {T::destroy, T::attack}, .damage = 20}},
};

// Destroyed: one attack. The whole kind gains 1 damage at its 1st destruction, then at its
// 3rd, 6th, 10th ...: each gain needs one destruction more than the last. The attack that
// brings a gain does not carry it yet.
class BeerBattered : public DestroyEffect {
public:
    static constexpr KindDef kDef{
        "BeerBattered",
        {.tags = {T::destroy, T::attack}},
        {.tags = {T::destroy, T::attack}, .multistrike = 1}};
    BeerBattered() : DestroyEffect(kDef) {}

    void initialize() override {
        DestroyEffect::initialize();
        _extra_data["beer_count"] = 1;
        _extra_data["max_beer_count"] = 1;
    }

    std::string get_description(Token& piece) override {
        return piece.get_local_description(true, {{"{CNT}", std::to_string(counter("beer_count"))}});
    }

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext& run) override {
        EventPtr attack = get_standard_attack_event(piece, SOURCE_TYPES::destroyed);
        const std::int64_t left = counter("beer_count") - 1;
        _extra_data["beer_count"] = left;
        if (left <= 0) next_beer(piece, run);
        return {std::move(attack)};
    }

private:
    std::int64_t counter(const char* key) const {
        const auto found = _extra_data.find(std::string(key));
        return found == _extra_data.end() ? 1 : found->second.whole_or(1);
    }

    void next_beer(Token& piece, RunContext& run) {
        _extra_damage = sat_add(_extra_damage, 1);
        const std::int64_t most = counter("max_beer_count") + 1;
        _extra_data["max_beer_count"] = most;
        _extra_data["beer_count"] = most;
        for (const std::shared_ptr<Token>& other : ordered_tokens(run))
            if (other->_token_name == "Beer") other->buff();
        run.records().value_log("improve", 1, piece.as_subject(), piece.as_subject(), true);
    }
};

// Destroyed: one attack (it counts as the kind's appearance). Hits harder by its power for
// every Bomb destroyed before it in the run.
class Bomb : public DestroyEffect {
public:
    static constexpr KindDef kDef{
        "Bomb",
        {.tags = {T::destroy, T::attack}, .damage = 1, .power = 1, .targets = {0, 1}},
        {.tags = {T::destroy, T::attack}, .damage = 2, .power = 2, .targets = {0, 1}}};
    Bomb() : DestroyEffect(kDef) {}

    Stat get_damage(Token& piece, Stat amount) override {
        return DestroyEffect::get_damage(piece, sat_add(amount, deaths_bonus(piece)));
    }

    // The lasting part of its damage includes what the earlier Bombs left it.
    std::vector<std::string> get_extra_descriptions(Token& piece) override {
        std::vector<std::string> lines;
        const Stat permanent = sat_add(
            sat_add(sat_add(piece._extra_damage, _extra_damage), piece._extra_base_damage),
            deaths_bonus(piece));
        const auto line = [&](Stat amount, std::string_view key) {
            lines.push_back("[b]" + std::string(amount > 0 ? "+" : "") + std::to_string(amount) +
                            " " + tr(piece, key) + "[/b]");
        };
        if (permanent != 0) line(permanent, "INFO_PERMANENT_ATTACK");
        if (piece.temporary_damage() != 0) line(piece.temporary_damage(), "INFO_TEMPORARY_ATTACK");
        if (piece._extra_multistrike != 0) line(piece._extra_multistrike, "INFO_TEMPORARY_MULTISTRIKE");
        if (!piece._extra_targets.empty()) lines.push_back("[b]" + tr(piece, "INFO_ATTACKS_ALL") + "[/b]");
        return lines;
    }

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext&) override {
        return {get_standard_attack_event(piece, SOURCE_TYPES::appear)};
    }

private:
    Stat deaths_bonus(const Token& piece) const {
        const RunContext* run = piece.run();
        return run ? sat_mul(_power, deaths_of(*run, piece._token_name)) : 0;
    }
};

// Destroyed: one attack (it counts as the kind's appearance) that strikes once more for every
// Dynamite destroyed before it in the run. Its strikes pass no check hooks.
class Dynamite : public DestroyEffect {
public:
    static constexpr KindDef kDef{
        "Dynamite",
        {.tags = {T::destroy, T::attack}, .damage = 6, .power = 1, .multistrike = 1},
        {.tags = {T::destroy, T::attack}, .damage = 12, .power = 1, .multistrike = 1}};
    Dynamite() : DestroyEffect(kDef) {}

    Stat get_multistrike(Token& piece) override {
        const RunContext* run = piece.run();
        if (!run) return _multistrike;
        const Stat own = std::max<Stat>(
            sat_add(sat_add(_multistrike, piece._extra_multistrike), piece._extra_base_multistrike), 0);
        return sat_add(own, deaths_of(*run, piece._token_name));
    }

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext&) override {
        return {get_standard_attack_event(piece, SOURCE_TYPES::appear)};
    }
};

// The moon cycle: a destroyed moon attacks and leaves the next phase behind (full, half,
// quarter, full again). Every moon hits harder by its power for each moon destroyed in the run.
struct MoonPhase {
    KindDef def;
    SOURCE_TYPES attack_source;
    // The phase it leaves: a spawnable's name, or empty for the full moon of the tier-9 card.
    std::string_view next;
};

constexpr MoonPhase kMoonPhases[] = {
    {{"FullMoon",
      {.tags = {T::destroy, T::attack}, .damage = 4, .power = 2, .targets = {0, 1, 2, 3}},
      {.tags = {T::destroy, T::attack}, .damage = 4, .power = 2, .targets = {0, 1, 2, 3}}},
     SOURCE_TYPES::appear,
     "HalfMoon"},
    {{"HalfMoon",
      {.tags = {T::destroy, T::attack}, .damage = 4, .power = 2, .targets = {0, 1}},
      {.tags = {T::destroy, T::attack}, .damage = 4, .power = 2, .targets = {0, 1}}},
     SOURCE_TYPES::appear,
     "QuarterMoon"},
    {{"QuarterMoon",
      {.tags = {T::attack, T::destroy}, .damage = 4, .power = 2},
      {.tags = {T::attack, T::destroy}, .damage = 4, .power = 2}},
     SOURCE_TYPES::destroyed,
     ""},
};

class Moon : public DestroyEffect {
public:
    explicit Moon(const MoonPhase& phase) : DestroyEffect(phase.def), phase_(&phase) {}

    Stat get_damage(Token& piece, Stat amount) override {
        if (const RunContext* run = piece.run()) {
            Stat moons = 0;
            for (const MoonPhase& any : kMoonPhases) moons = sat_add(moons, deaths_of(*run, any.def.name));
            amount = sat_add(amount, sat_mul(_power, moons));
        }
        return DestroyEffect::get_damage(piece, amount);
    }

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext& run) override {
        std::vector<EventPtr> events{get_standard_attack_event(piece, phase_->attack_source)};
        if (!phase_->next.empty()) {
            events.push_back(creation(SOURCE_TYPES::destroyed, Subject(phase_->next)));
        } else if (const std::shared_ptr<Token> full = run.get_tier_9_reference("FullMoon")) {
            events.push_back(creation(SOURCE_TYPES::persistent, full->as_subject()));
        }
        return events;
    }

private:
    const MoonPhase* phase_;
};

// Destroyed: leaves strawberries on the empty cells, as many as its power; those that find no
// cell free when it is destroyed become attacks instead. It hits as hard as a strawberry feeds.
class Owl : public DestroyEffect {
public:
    static constexpr KindDef kDef{"Owl",
                                  {.tags = {T::destroy, T::attack}, .damage = 0, .power = 3},
                                  {.tags = {T::destroy, T::attack}, .damage = 0, .power = 6}};
    Owl() : DestroyEffect(kDef) {}

    Stat get_damage(Token& piece, Stat amount) override {
        return DestroyEffect::get_damage(piece, sat_add(amount, strawberry_damage(piece, 2)));
    }

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext& run) override {
        std::vector<EventPtr> events;
        const Stat free_cells = static_cast<Stat>(empty_cells(run).size());
        for (Stat i = 0; i < _power; ++i) events.push_back(creation(SOURCE_TYPES::destroyed, Subject("Strawberry")));
        const Stat overflow = sat_sub(_power, free_cells);
        if (overflow > 0) {
            const Stat attacks = sat_add(overflow, get_multistrike(piece));
            piece._extra_multistrike = 0;
            for (Stat i = 0; i < attacks; ++i) {
                EventPtr attack = get_standard_attack_event(piece, SOURCE_TYPES::destroyed);
                attack->_primary = piece.as_subject();
                events.push_back(std::move(attack));
            }
        }
        return events;
    }
};

// Destroyed: every infected enemy (in a random order) passes its infection on to another
// random enemy, then it infects a random enemy itself.
class PufferFish : public DestroyEffect {
public:
    static constexpr KindDef kDef{"PufferFish",
                                  {.tags = {T::destroy, T::infect}, .damage = 15, .targets = {-1}},
                                  {.tags = {T::destroy, T::infect}, .damage = 30, .targets = {-1}}};
    PufferFish() : DestroyEffect(kDef) {}

protected:
    std::vector<EventPtr> destroyed(Token& piece, RunContext& run) override {
        std::vector<EventPtr> events;
        std::vector<std::shared_ptr<Enemy>> row = run.enemy_row().targets({0, 1, 2, 3});
        run.random().shuffle(row);
        for (const std::shared_ptr<Enemy>& enemy : row) {
            const Enemy::NodePtr infection = enemy->find_ability("Infection");
            if (!infection) continue;
            EventPtr throw_at = make_event(SOURCE_TYPES::appear, TYPES::animate);
            throw_at->_primary = Subject::List{Subject(enemy)};
            throw_at->_payload = "Trigger";
            events.push_back(std::move(throw_at));
            run.records().x_log("LOG_FORMAT_TRIGGERED", run.translate("KEYWORD_INFECTION"),
                                 piece.as_subject(), Subject(enemy));
            EventPtr spread = make_event(SOURCE_TYPES::comp, TYPES::infect);
            spread->_damage = infection->power();
            spread->_targets = SharedTargets{-1};
            spread->_source_token = Subject(enemy);
            events.push_back(std::move(spread));
        }
        EventPtr attack = get_standard_attack_event(piece, SOURCE_TYPES::appear);
        attack->_payload = true;
        events.push_back(std::move(attack));
        return events;
    }
};

[[maybe_unused]] const bool kBarragesRegistered =
    register_row_kinds<HalvingBarrage>(kBarrageRows, [](const KindDef& row) { return row.name; });
[[maybe_unused]] const bool kMoonsRegistered =
    register_row_kinds<Moon>(kMoonPhases, [](const MoonPhase& phase) { return phase.def.name; });

}  // namespace

REGISTER_TOKEN_ROWS(kPartingShotRows)
REGISTER_TOKEN("BeerBattered", BeerBattered)
REGISTER_TOKEN("Bomb", Bomb)
REGISTER_TOKEN("Dynamite", Dynamite)
REGISTER_TOKEN("Owl", Owl)
REGISTER_TOKEN("PufferFish", PufferFish)

}  // namespace tierfall
