// The nightmares: persistents that make the enemies stronger, most of them by changing each new
// enemy before its arrival is shown (the enemy holder hands them the enemy and how it arrived).
#include <algorithm>
#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/saturating.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/core/utils.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/enemies/enemy_catalogue.hpp"
#include "rules/enemies/enemy_run_seam.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;
using Arrival = std::pair<std::shared_ptr<Enemy>, SPAWN_INDICATOR>;

// A nightmare that changes each new enemy as it arrives.
class ArrivalNightmare : public KindAbility {
public:
    using KindAbility::KindAbility;

    // The pointer form of `any_cast` gives null instead of throwing when `misc` holds another
    // type. The match is exact, so a caller must pack an `Arrival` pair and not something merely
    // convertible to it; anything else is ignored.
    std::any take_action(Token& persistent, const std::any& misc) override {
        const auto* arrival = std::any_cast<Arrival>(&misc);
        if (arrival && arrival->first) arrive(persistent, *arrival->first, arrival->second);
        return {};
    }

protected:
    // Called only with an enemy that exists. Implementations change it in place.
    virtual void arrive(Token& persistent, Enemy& enemy, SPAWN_INDICATOR indicator) = 0;

    // Without a run the wave counts as 0, so gifts with a later `from_wave` are withheld.
    static std::int64_t wave(Token& persistent) {
        const RunContext* run = persistent.run();
        return run ? run->records().wave() : 0;
    }
};

// Both stat blocks get the same tags, so the two forms of an arrival nightmare do not differ here.
constexpr KindDef arrival_def(std::string_view name) {
    return {name, {.tags = {T::spawn_enemy, T::nightmare}}, {.tags = {T::spawn_enemy, T::nightmare}}};
}

// ---- Abilities given on arrival ----------------------------------------------------------------

// Which arrivals gain which abilities.
struct GiftRow {
    KindDef kind;
    std::string_view ability;
    int times = 1;
    // Inclusive: with 3, an arrival in wave 3 already qualifies and one in wave 2 does not.
    std::int64_t from_wave = 0;
    // True admits bosses alongside ordinary enemies; it does not limit the gift to bosses.
    bool bosses = false;
    // Only these indicators (none: every arrival).
    FixedList<SPAWN_INDICATOR, 4> indicators = {};
    // An enemy of this name never gains it.
    std::string_view spared = {};
};

// The position of a row is its identity: `GiftNightmare<2>` reads the third row, and the
// registrations at the end pair names with these indices. Add new rows at the end, or renumber the
// registrations too.
constexpr GiftRow kGifts[] = {
    {arrival_def("CandyLand"), "Candy", 1, 3, false, {SPAWN_INDICATOR::wave_first, SPAWN_INDICATOR::wave_last}},
    {arrival_def("ConstructionSite"), "Vest", 1, 7, false},
    {arrival_def("Gentlemen'sClub"), "TopHat", 2, 0, true, {SPAWN_INDICATOR::turn_first, SPAWN_INDICATOR::wave_first}},
    {arrival_def("OneShot"), "Pill", 1, 0, false, {}, "GiantSquid"},
};

template <std::size_t Row>
class GiftNightmare final : public ArrivalNightmare {
public:
    GiftNightmare() : ArrivalNightmare(kGifts[Row].kind) {}

private:
    // Every test must pass before anything is given. For row 2, a boss arriving as `turn_first`
    // passes the boss test, the wave minimum of 0 and the indicator list, and gains TopHat twice.
    // For row 0, an arrival in wave 2 stops at the wave test.
    void arrive(Token& persistent, Enemy& enemy, SPAWN_INDICATOR indicator) override {
        const GiftRow& row = kGifts[Row];
        if (enemy._is_boss && !row.bosses) return;
        if (wave(persistent) < row.from_wave || enemy._name == row.spared) return;
        // The empty test is needed because a search in an empty list finds nothing, which would
        // refuse every arrival instead of admitting them all.
        if (!row.indicators.empty() && std::find(row.indicators.begin(), row.indicators.end(), indicator) == row.indicators.end())
            return;
        for (int i = 0; i < row.times; ++i) enemy.add_ability(row.ability);
    }
};

// ---- Health ------------------------------------------------------------------------------------

// Every arrival but bosses and special ones starts one step further along the health sequence.
class Abacus final : public ArrivalNightmare {
public:
    static constexpr KindDef kDef = arrival_def("Abacus");
    Abacus() : ArrivalNightmare(kDef) {}

private:
    void arrive(Token&, Enemy& enemy, SPAWN_INDICATOR indicator) override {
        // Health already at `int_limit` is left alone, since there is no room to step further.
        if (enemy._is_boss || enemy._health >= int_limit || indicator == SPAWN_INDICATOR::special) return;
        // Health of 1 or less becomes 2 directly; only values from 2 up go through the step
        // function.
        const std::int64_t health = enemy._health <= 1 ? 2 : fibbonacci_steps_up(enemy._health, 1);
        // The starting health is raised along with the current health, and first, so
        // `change_health` runs with the new starting value in place.
        enemy._starting_health = health;
        enemy.change_health(health);
    }
};

// The first boss of the run arrives three steps stronger; then the bear sleeps.
class BigBadBear final : public ArrivalNightmare {
public:
    static constexpr KindDef kDef = arrival_def("BigBadBear");
    BigBadBear() : ArrivalNightmare(kDef) {}

private:
    void arrive(Token& persistent, Enemy& enemy, SPAWN_INDICATOR) override {
        // `_active` serves as the once-only mark. Ordinary enemies return here without using it
        // up, so it lasts until a boss comes.
        if (!persistent._active || !enemy._is_boss) return;
        enemy.change_health(fibbonacci_steps_up(enemy._health, 3));
        // Nothing in this class switches it on again, so later bosses stop at the test above.
        persistent.activate(false);
    }
};

// ---- SuperSerum and Swarm ----------------------------------------------------------------------

class SuperSerum final : public ArrivalNightmare {
public:
    static constexpr KindDef kDef = arrival_def("SuperSerum");
    SuperSerum() : ArrivalNightmare(kDef) {}

    static constexpr std::array<std::string_view, 12> kSerumEnemies = {
        "Lizard", "Scorpion", "Crocodile", "Shark", "Snail", "Bee", "Blob", "Troll", "Piranha", "Wraith",
        "EvilMonkey", "Alienoid"};
    // `arrive` draws an index from 0 to 3 into this list, so a change in its length needs a change
    // in those bounds.
    static constexpr std::array<std::string_view, 4> kSerumAbilities = {"Repair", "Bandage", "CannedSoup",
                                                                         "BananaBunch"};

    // Names the serum enemies of this run's mapping.
    std::string get_description(Token& piece) override {
        // Collects the translated names first, because the joining below must know which one is
        // last. Without a run the list stays empty and {X} is replaced by nothing.
        std::vector<std::string> shown;
        if (const RunContext* run = piece.run())
            for (const std::string& kind : run->enemy_row().mapped_kinds())
                if (is_serum_enemy(kind)) shown.push_back(Utils::get_base_name(tr(piece, "ENEMY_" + to_capitals(kind))));
        std::string list;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // Three names become "A, B & C": at i = 1 the comma is added, at i = 2 the ampersand.
            // Two names give "A & B", and a single name gets no separator.
            if (i > 0) list += i + 1 == shown.size() ? " & " : ", ";
            list += shown[i];
        }
        return replace_all(piece.get_local_description(), "{X}", list);
    }

private:
    static bool is_serum_enemy(std::string_view name) {
        return std::find(kSerumEnemies.begin(), kSerumEnemies.end(), name) != kSerumEnemies.end();
    }

    void arrive(Token& persistent, Enemy& enemy, SPAWN_INDICATOR) override {
        RunContext* run = persistent.run();
        // Tested before the draw, so other enemies take no number from the run's random generator.
        if (!run || !is_serum_enemy(enemy._name)) return;
        enemy.add_ability(kSerumAbilities[static_cast<std::size_t>(run->random().randi_range(0, 3))]);
    }
};

// Every fourth arrival that is no fly brings two flies with it.
class Swarm final : public ArrivalNightmare {
public:
    static constexpr KindDef kDef = arrival_def("Swarm");
    static constexpr Stat kEvery = 4;
    Swarm() : ArrivalNightmare(kDef) {}

    void setup(Token& persistent) override {
        // The base setup runs first, so the countdown values set here are the ones that remain.
        ArrivalNightmare::setup(persistent);
        persistent._max_countdown = kEvery;
        persistent._countdown = kEvery;
    }

private:
    // Counts down from 4: the first three arrivals leave 3, 2 and 1, the fourth reaches 0, gains
    // Fly twice and puts the counter back to 4.
    void arrive(Token& persistent, Enemy& enemy, SPAWN_INDICATOR) override {
        // Returns before counting, so flies never advance the countdown, including those this
        // nightmare brings.
        if (enemy._name == "Fly") return;
        const Stat left = persistent._countdown - 1;
        // Runs before the branch, so the fourth arrival shows 0 even though the stored countdown
        // goes straight back to 4.
        persistent.show_persistent_value(std::max<Stat>(left, 0));
        if (left > 0) {
            persistent._countdown = left;
            return;
        }
        enemy.add_ability("Fly");
        enemy.add_ability("Fly");
        persistent._countdown = kEvery;
    }
};

// ---- Turn-long nightmares ----------------------------------------------------------------------

// At each turn start one enemy that is no boss and not poisoned yet loses its abilities for
// "Poison".
class BlackDeath final : public KindAbility {
public:
    static constexpr KindDef kDef{
        "BlackDeath", {.tags = {T::end_passive, T::nightmare}}, {.tags = {T::end_passive, T::nightmare}}};
    BlackDeath() : KindAbility(kDef) {}

    // Only picks the victim and queues two events; the enemy itself changes later, in `callback`.
    // The shuffle makes the first suitable enemy a random one. If all are bosses or already
    // poisoned, nothing is queued.
    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        RunContext* run = persistent.run();
        if (!run || !event || event->_type != TYPES::turn_start) return;
        std::vector<std::shared_ptr<Enemy>> enemies = run->enemy_row().living_enemies();
        if (enemies.empty()) return;
        run->random().shuffle(enemies);
        for (const std::shared_ptr<Enemy>& enemy : enemies) {
            if (enemy->_is_boss || enemy->find_ability("Poison")) continue;
            EventPtr throw_poison = make_event(SOURCE_TYPES::comp, TYPES::animate);
            throw_poison->_primary = Subject::List{Subject(enemy)};
            throw_poison->_payload = "Poison";
            // The persistent is the primary, as the one whose `callback` is to run, and the chosen
            // enemy travels in the payload.
            EventPtr infect = make_event(SOURCE_TYPES::comp, TYPES::callback);
            infect->_primary = persistent.as_subject();
            infect->_payload = Subject(enemy);
            // The throw is listed ahead of the infection so that the animation comes before the
            // change it shows.
            persistent.add_events({std::move(throw_poison), std::move(infect)}, InsertAt::front());
            return;
        }
    }

    void callback(Token&, const Subject& payload) override {
        // The payload does not keep the enemy alive. If it is gone by the time the event runs,
        // `lock` gives null and nothing happens.
        const std::shared_ptr<Enemy> enemy = payload.enemy().lock();
        if (!enemy) return;
        // Removal must come first; the other way round it would take away the new Poison as well.
        enemy->remove_all_abilities();
        enemy->add_ability("Poison");
        enemy->act_animation(false);
    }
};

// The second enemy death of a turn turns the spawner's piece into a Microbe and drops the
// player's queued actions.
class Pandemic final : public KindAbility {
public:
    static constexpr KindDef kDef{"Pandemic",
                                  {.tags = {T::nightmare, T::die_enemy, T::end_passive}},
                                  {.tags = {T::nightmare, T::die_enemy, T::end_passive}}};
    static constexpr Stat kDeaths = 2;
    Pandemic() : KindAbility(kDef) {}

    void initialize() override {
        KindAbility::initialize();
        // `_power` is used here as the count of deaths this turn, not as a strength. It is zeroed
        // after the base call so that the count starts at 0 whatever that call leaves.
        _power = 0;
    }

    void event_check(Token&, const EventPtr& event, const InsertAt&) override {
        if (event && event->_type == TYPES::turn_start) _power = 0;
    }

    // Each call counts one death. The first gives 1 and does nothing, the second gives 2 and acts,
    // and a third gives 3, which no longer equals `kDeaths`, so the effect comes at most once
    // until `turn_start` resets the count.
    std::any take_action(Token& persistent, const std::any&) override {
        _power = sat_add(_power, 1);
        RunContext* run = persistent.run();
        if (!run || _power != kDeaths) return {};
        // Only the transformation depends on a waiting piece; the queue below is cleared even when
        // the spawner is empty.
        if (run->pieces().spawner_piece())
            run->pieces().transform_token(SpawnerSubject{}, Subject("Microbe"), persistent.as_subject());
        run->pieces().clear_queue();
        return {};
    }
};

}  // namespace
}  // namespace tierfall

// The index given to each `GiftNightmare` must match the row of that name in `kGifts`; the
// compiler does not check the pairing.
REGISTER_PERSISTENT("Abacus", tierfall::Abacus)
REGISTER_PERSISTENT("BigBadBear", tierfall::BigBadBear)
REGISTER_PERSISTENT("BlackDeath", tierfall::BlackDeath)
REGISTER_PERSISTENT("CandyLand", tierfall::GiftNightmare<0>)
REGISTER_PERSISTENT("ConstructionSite", tierfall::GiftNightmare<1>)
REGISTER_PERSISTENT("Gentlemen'sClub", tierfall::GiftNightmare<2>)
REGISTER_PERSISTENT("OneShot", tierfall::GiftNightmare<3>)
REGISTER_PERSISTENT("Pandemic", tierfall::Pandemic)
REGISTER_PERSISTENT("SuperSerum", tierfall::SuperSerum)
REGISTER_PERSISTENT("Swarm", tierfall::Swarm)
