/*
 * Tests a single enemy apart from any running game: its abilities, health, attack, death and saved
 * form. Abilities sit in an ordered list of nodes, and each pass (damage, spawn, death, remove)
 * calls the hooks of those tagged for it. What the enemy does to the outside is read from the fake
 * run, which collects queued events, log lines and stage cues. The free functions for camera
 * shake, heart cues and the JSON record are checked from tables of cases.
 */
#include "rules/enemies/enemy.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "rules/core/registry.hpp"
#include "rules/enemies/enemy_catalogue.hpp"
#include "rules/enemies/enemy_save.hpp"
#include "rules/enemies/hearts_and_camera.hpp"
#include "tests/rules/enemies/enemy_doubles.hpp"

using namespace tierfall;
using namespace tierfall::testing;
using Tag = ENEMY_TAG_TYPES;

namespace {

class EnemyTest : public ::testing::Test {
protected:
    FakeEnemyRun run;
    // Declared after run because it is built from it, and members are initialised in order of
    // declaration.
    EnemiesHolder holder{run};

    // Makes an enemy that knows its holder but is not put into the row by this helper, so tests
    // call hit() and die() on it directly.
    std::shared_ptr<Enemy> enemy(std::int64_t health = 20, const std::string& kind = "Ant") {
        auto made = std::make_shared<Enemy>(&holder);
        made->setup(kind, health);
        return made;
    }
    // Carries only the culprit. The amount is passed to hit() separately, so the event's own
    // damage stays unset.
    static EventPtr attack_from(Subject source) {
        auto event = make_event(SOURCE_TYPES::appear, TYPES::attack);
        event->_source_token = std::move(source);
        return event;
    }
};

// Each damage hook gets what the one before it returned, and the last result is what the health
// loses. Here 7 becomes 4 after Cut and 3 after Scarf, so health goes from 20 to 17.
TEST_F(EnemyTest, DamageAbilitiesActInOrderWithEveryScarfLast) {
    auto target = enemy(20);
    std::vector<std::string> seen;
    // "Scarf" stands first in the list, yet it sees what the ability after it left.
    auto scarf = give(*target, "Scarf", {Tag::damage});
    scarf->on_damage = [&](Enemy&, std::int64_t amount) {
        seen.push_back("Scarf " + std::to_string(amount));
        return amount - 1;
    };
    auto cut = give(*target, "Cut", {Tag::damage});
    cut->on_damage = [&](Enemy&, std::int64_t amount) {
        seen.push_back("Cut " + std::to_string(amount));
        return amount - 3;
    };
    auto switched_off = give(*target, "Off", {Tag::damage});
    switched_off->on_damage = [&](Enemy&, std::int64_t) -> std::int64_t { ADD_FAILURE() << "inactive node hit"; return 0; };
    // back() is the node just given; switching it off has to happen before the next give() puts
    // another node at the end.
    target->_abilities.back()->activate(false);
    auto untagged = give(*target, "Untagged", {Tag::death});
    untagged->on_damage = [&](Enemy&, std::int64_t) -> std::int64_t { ADD_FAILURE() << "untagged node hit"; return 0; };

    // Leaves only the cues of the hit below, as the lists are compared whole.
    run.recording.clear();
    EXPECT_EQ(target->hit(7, attack_from(nullptr)), 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"Cut 7", "Scarf 4"}));
    EXPECT_EQ(target->_health, 17);
    // A hit of 7 that comes out as 3: the number shows reduced, the camera shakes 2 for 0.1 s.
    const Handle<Enemy> handle(target);
    EXPECT_EQ(run.recording.of_kind<HitNumberCue>(), (std::vector<HitNumberCue>{{handle, 3, true}}));
    EXPECT_EQ(run.recording.of_kind<CameraShakeCue>(), (std::vector<CameraShakeCue>{{0.1, 2.0}}));
    EXPECT_EQ(run.recording.of_kind<EnemyHealthCue>(), (std::vector<EnemyHealthCue>{{handle, 17}}));
}

TEST_F(EnemyTest, HitFloorsAtZeroSparesTheLimitAndRemembersItsSource) {
    auto armoured = enemy(5);
    // The hook turns 6 into -94. The hit counts it as 0 instead of healing the enemy, and still
    // records who struck.
    give(*armoured, "Wall", {Tag::damage})->on_damage = [](Enemy&, std::int64_t amount) { return amount - 100; };
    EXPECT_EQ(armoured->hit(6, attack_from(Subject(std::string("Culprit")))), 0);
    EXPECT_EQ(armoured->_health, 5);
    EXPECT_EQ(armoured->_last_token_to_damage, Subject(std::string("Culprit")));

    // A health of int_limit means endless: even a hit of the same size takes nothing, returns 0,
    // and the health is shown as "NaN".
    auto endless = enemy(int_limit);
    EXPECT_EQ(endless->hit(int_limit, attack_from(nullptr)), 0);
    EXPECT_EQ(endless->_health, int_limit);
    EXPECT_EQ(enemy_health_text(endless->_health), "NaN");

    // Health goes below 0 on an overkill and never wraps.
    auto weak = enemy(3);
    weak->hit(10, nullptr);
    EXPECT_EQ(weak->_health, -7);
    // change_health() sets the health outright. One above the smallest 64-bit value, a hit of 5
    // would pass the end of the range, so the result must stop at the minimum.
    weak->change_health(std::numeric_limits<std::int64_t>::min() + 1);
    weak->hit(5, nullptr);
    EXPECT_EQ(weak->_health, std::numeric_limits<std::int64_t>::min());
}

TEST(HitShake, ByTheDamageTaken) {
    struct Case {
        std::int64_t damage;
        HitShake shake;
    };
    // Both edges of each band are listed: 0 to 1, 2 to 9, 10 to 49, 50 to 100, and 101 upwards. A
    // boundary moved by one fails here.
    const Case cases[] = {
        {0, {0.1, 1, -2}},    {1, {0.1, 1, -2}},    {2, {0.1, 2, 0}},      {9, {0.1, 2, 0}},
        {10, {0.1, 8, 2}},    {49, {0.1, 8, 2}},    {50, {0.15, 20, 5}},   {100, {0.15, 20, 5}},
        {101, {0.2, 30, 8}},  {int_limit, {0.2, 30, 8}},
    };
    for (const Case& c : cases) EXPECT_EQ(hit_shake(c.damage), c.shake) << c.damage;
}

TEST(Hearts, ChangesCueTheHeartThatChangedAndTheCamera) {
    struct Case {
        int from, to;
        std::vector<Cue> cues;
    };
    // HeartsCue holds the new count, the change and the position to animate, counted from 0. A
    // loss animates the position equal to the new count (4 to 3 gives 3), a gain the last heart
    // won (2 to 4 gives 3), and no change gives -1. Dropping to 0 flashes with true and has no
    // shake.
    const Case cases[] = {
        {4, 3, {{CameraShakeCue{0.1, 10}, false}, {CameraFlashCue{false}, true}, {HeartsCue{3, -1, 3}, true}}},
        // Two hearts at once: only the first one lost (position 1) is animated.
        {3, 1, {{CameraShakeCue{0.1, 10}, false}, {CameraFlashCue{false}, true}, {HeartsCue{1, -2, 1}, true}}},
        {1, 0, {{CameraFlashCue{true}, true}, {HeartsCue{0, -1, 0}, true}}},
        {2, 4, {{HeartsCue{4, 2, 3}, true}}},
        {4, 4, {{HeartsCue{4, 0, -1}, false}}},
        // Out of range reads as the nearest heart count.
        {4, -3, {{CameraFlashCue{true}, true}, {HeartsCue{0, -4, 0}, true}}},
    };
    for (const Case& c : cases) {
        RecordingStage stage;
        cue_health_change(stage, c.from, c.to);
        EXPECT_EQ(stage.cues(), c.cues) << c.from << " -> " << c.to;
    }
}

TEST_F(EnemyTest, PassesReachAbilitiesAddedOnTheWayAndSurviveReplacements) {
    auto carrier = enemy();
    std::vector<std::string> calls;
    auto adder = give(*carrier, "Adder", {Tag::spawn});
    adder->on_spawn = [&](Enemy& e) {
        calls.push_back("Adder");
        // An ability added during the pass lands at the end and acts in the same pass.
        give(e, "Late", {Tag::spawn})->on_spawn = [&](Enemy&) { calls.push_back("Late"); };
        // The node replaces its own ability while its hook runs.
        e._abilities.front()->setup("Replaced", std::make_shared<ScriptedAbility>(std::vector<Tag>{Tag::spawn}));
    };
    carrier->spawn_abilities();
    EXPECT_EQ(calls, (std::vector<std::string>{"Adder", "Late"}));
    // Two nodes, not three: setup() refills the existing node, and only "Late" was added.
    ASSERT_EQ(carrier->_abilities.size(), 2u);
    EXPECT_EQ(carrier->_abilities.front()->name(), "Replaced");

    // Turn passes clear the asleep flag.
    carrier->sleeping = true;
    carrier->turn_end();
    EXPECT_FALSE(carrier->sleeping);
}

// Unlike the damage pass, the remove pass also reaches nodes that are switched off, so A and B
// make 2. The tag still decides: C leaves the list without its hook being called.
TEST_F(EnemyTest, RemovingEveryAbilityCallsRemoveHooksButABoulderKeepsThem) {
    auto target = enemy();
    int removed = 0;
    give(*target, "A", {Tag::remove})->on_remove = [&](Enemy&) { ++removed; };
    give(*target, "B", {Tag::remove})->on_remove = [&](Enemy&) { ++removed; };
    target->_abilities.back()->activate(false);  // switched off, still told
    give(*target, "C", {Tag::death})->on_remove = [&](Enemy&) { ADD_FAILURE() << "untagged"; };
    target->remove_all_abilities();
    EXPECT_EQ(removed, 2);
    EXPECT_TRUE(target->_abilities.empty());

    auto boulder = enemy(89, "Boulder");
    give(*boulder, "Rock", {Tag::remove});
    boulder->remove_all_abilities();
    EXPECT_EQ(boulder->_abilities.size(), 1u);
}

// At exactly 0 the Fly ability alone is left out of the death pass; at -4 it acts. The other death
// ability is called both times, so the exception must not end the whole pass.
TEST_F(EnemyTest, AFlyKilledToExactlyZeroDoesNotSplit) {
    for (const std::int64_t health : {0, -4}) {
        auto carrier = enemy();
        int splits = 0, others = 0;
        give(*carrier, "Fly", {Tag::death})->on_death = [&](Enemy&) { ++splits; };
        give(*carrier, "Other", {Tag::death})->on_death = [&](Enemy&) { ++others; };
        // Sets the health directly, so the exact value at death does not depend on any damage
        // ability.
        carrier->change_health(health);
        carrier->die();
        EXPECT_EQ(splits, health == 0 ? 0 : 1) << health;
        EXPECT_EQ(others, 1) << health;
    }
    // Both deaths reached the run, and the dead stay in the graveyard until something else frees
    // them.
    EXPECT_EQ(run.die_seen, (std::vector<std::string>{"Ant", "Ant"}));
    EXPECT_EQ(holder.graveyard().size(), 2u);
}

TEST_F(EnemyTest, UnknownAbilityIsInertWithOneConsoleLine) {
    // Has to exist before the ability is added, since the line is reported at that moment.
    ConsoleCapture console;
    auto target = enemy();
    auto node = target->add_ability("NoSuchAbility");
    // The node gets a real ability without tags rather than a null one, so passes find nothing to
    // call and need no special case.
    ASSERT_TRUE(node->ability());
    EXPECT_TRUE(node->ability()->_tags.empty());
    EXPECT_EQ(console.lines.size(), 1u);
    target->spawn_abilities();
    target->die();
    EXPECT_EQ(target->hit(4, nullptr), 4);
}

TEST_F(EnemyTest, AttackTakesAHeartAndNamesTheAttacker) {
    auto attacker = enemy(5, "Shark");
    attacker->attack();
    EXPECT_EQ(run.hearts, 3);
    EXPECT_EQ(holder.last_enemy, "Shark");
    EXPECT_EQ(run.enemy_attack_calls, 1);
    EXPECT_EQ(run.log_lines.back(), "LOG_FORMAT_ATTACKED_YOU {SRC}=ENEMY_SHARK {PWR}=1");
    // The last heart: the run is lost and nothing follows the hit.
    run.hearts = 1;
    attacker->attack();
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.enemy_attack_calls, 1);
}

// A second infection adds to the existing node instead of making another: 2 and 5 give one node of
// power 7. It stands at the front although "Other" was given first.
TEST_F(EnemyTest, InfectionGathersAtTheFrontAndSpreadsOnDeath) {
    auto carrier = enemy();
    give(*carrier, "Other", {Tag::death});
    carrier->add_infection(2);
    carrier->add_infection(5);
    ASSERT_EQ(carrier->_abilities.size(), 2u);
    EXPECT_EQ(carrier->_abilities.front()->name(), "Infection");
    EXPECT_EQ(carrier->_abilities.front()->power(), 7);

    carrier->die();
    // Death only queues the spread; the damage is dealt when the run performs the event. The event
    // names the dead carrier as its source, and its target is place -1.
    ASSERT_EQ(run.queued.size(), 1u);
    const Event& spread = *run.queued[0];
    EXPECT_EQ(spread._type, TYPES::infect);
    EXPECT_EQ(spread._source_type, SOURCE_TYPES::comp);
    EXPECT_EQ(spread._damage, 7);
    EXPECT_EQ(spread._targets.places(), std::vector<int>{-1});
    EXPECT_EQ(spread._source_token.enemy(), Handle<Enemy>(carrier));
}

// Only the culprit of the last hit matters. A piece in the graveyard is still destroyed, while a
// dead piece, a persistent or no culprit at all queues nothing.
TEST_F(EnemyTest, PoisonDestroysTheLivingPieceThatHurtItLast) {
    struct Case {
        const char* what;
        Subject culprit;
        PieceFacts facts;
        bool destroyed;
    };
    const Case cases[] = {
        {"a piece", Subject(Handle<Token>()), {true, false, false, false}, true},
        {"a piece in the graveyard", Subject(Handle<Token>()), {true, false, false, true}, true},
        {"a dead piece", Subject(Handle<Token>()), {true, false, true, false}, false},
        {"a persistent", Subject(Handle<Persistent>()), {true, true, false, false}, false},
        {"nothing", Subject(), {}, false},
    };
    for (const Case& c : cases) {
        run.queued.clear();
        // The handles in the cases are empty, so these facts are what tells a living piece from a
        // dead one or a persistent. The lambda refers to the current case and is replaced on each
        // round.
        run.facts = [&c](const Subject&) { return c.facts; };
        auto carrier = enemy();
        carrier->add_ability("Poison");
        // The hit records the culprit that Poison looks up at death; 30 against a health of 20
        // leaves -10.
        carrier->hit(30, attack_from(c.culprit));
        carrier->die();
        ASSERT_EQ(run.queued.size(), c.destroyed ? 1u : 0u) << c.what;
        // Nothing was queued in these cases, so there is no first event to read.
        if (!c.destroyed) continue;
        const Event& destroy = *run.queued[0];
        EXPECT_EQ(destroy._type, TYPES::destroy);
        EXPECT_EQ(destroy._source_type, SOURCE_TYPES::death);
        EXPECT_EQ(destroy._primary, c.culprit);
        EXPECT_EQ(destroy._source_token.enemy(), Handle<Enemy>(carrier));
    }
}

TEST_F(EnemyTest, SavedFormRoundTripsThroughJson) {
    auto original = enemy(40, "PufferFish");
    original->add_ability("Poison");
    give(*original, "Twin", {Tag::damage});
    give(*original, "Twin", {Tag::damage});
    original->_abilities[1]->activate(false);  // the first "Twin"
    // Infection goes to the front and shifts the others by one: the "Twin" switched off at index 1
    // is found at index 2 after loading.
    original->add_infection(6);
    original->_is_boss = true;
    original->hit(3, nullptr);
    original->_enemy_info["IceCube"] = std::int64_t{2};
    original->_enemy_info["Sigil"] = Value::List{BoardIndex{0, 1}, BoardIndex{3, 3}};

    const EnemySave save = original->save_enemy();
    EXPECT_EQ(save._abilities, (std::vector<std::string>{"Infection", "Poison", "Twin", "Twin"}));
    // Switched-off abilities are saved by name, one entry for each, so a single "Twin" here means
    // one of the two is off.
    EXPECT_EQ(save._disabled_abilities, std::vector<std::string>{"Twin"});
    EXPECT_EQ(save._infection, 6);
    EXPECT_EQ(save._health, 37);

    std::string error;
    // Goes through text and back, so the record must survive real JSON output and not just the
    // object tree in memory.
    const auto read = enemy_save_from_json(nlohmann::json::parse(enemy_save_to_json(save).dump()), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, save);

    auto restored = std::make_shared<Enemy>(&holder);
    restored->load_enemy(*read);
    EXPECT_EQ(restored->save_enemy(), save);
    // Of the two "Twin", the first is off again and the other stays on.
    EXPECT_FALSE(restored->_abilities[2]->active());
    EXPECT_TRUE(restored->_abilities[3]->active());
}

TEST(EnemySaveJson, DamagedRecordsAreRefusedWhole) {
    EnemySave save;
    save._name = "Ant";
    const nlohmann::json good = enemy_save_to_json(save);
    // Copies the good record and damages one key, so each case has a single reason to be refused.
    // A discarded value is the signal to erase the key, as no real field value would be discarded.
    const auto with = [&good](const char* key, nlohmann::json value) {
        nlohmann::json changed = good;
        if (value.is_discarded()) {
            changed.erase(key);
        } else {
            changed[key] = std::move(value);
        }
        return changed;
    };
    const nlohmann::json missing(nlohmann::json::value_t::discarded);
    // Wrong types are refused, not converted: "12" and 1.5 are no health, and 1 is no boolean. The
    // starting health of 2^63 is one more than a signed 64-bit number can hold.
    const nlohmann::json cases[] = {
        nlohmann::json::array(),
        with("_name", missing),
        with("_name", ""),
        with("_health", "12"),
        with("_health", 1.5),
        with("_starting_health", std::uint64_t{1} << 63),
        with("_is_boss", 1),
        with("_abilities", nlohmann::json::array({"Poison", 3})),
        with("_enemy_info", nlohmann::json::array({1, 2})),
        with("_enemy_info", nlohmann::json{{"Sigil", nlohmann::json{{"$cell", "A1"}}}}),
        with("_infection", missing),
    };
    for (const nlohmann::json& json : cases) {
        // A fresh string for each case, so a message left by the previous one cannot pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(enemy_save_from_json(json, &error)) << json.dump();
        EXPECT_FALSE(error.empty()) << json.dump();
    }
    // The undamaged record is accepted, which ties the refusals above to the damage. It also shows
    // that the error pointer may be left out.
    EXPECT_TRUE(enemy_save_from_json(good));
}

}  // namespace
