// Passive attackers and protectors: which queued events each one hears (its filter queues a
// passive trigger, at the end of the list or in front), what its passive hook queues, and how a
// protector cancels the blow it hears of.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/token.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::token_testing {
namespace {

// The helper takes the type first, but make_event takes the source first. Nothing else is filled
// in here, so such an event can be told apart by its type and source but names no token.
EventPtr event_of(TYPES type, SOURCE_TYPES source = SOURCE_TYPES::comp) {
    return make_event(source, type);
}

// The piece goes into _primary, the field that passive_triggers later reads to decide whom an
// event concerns. The other helpers build on this one, so their events name their subject in the
// same place.
EventPtr about(TYPES type, const std::shared_ptr<Token>& piece, SOURCE_TYPES source = SOURCE_TYPES::comp) {
    EventPtr event = make_event(source, type);
    event->_primary = piece->as_subject();
    return event;
}

// The trigger's kind travels in _payload and comes back through _payload.trigger_type(). The
// source is appear rather than the default, as if an Appear effect had caused the trigger.
EventPtr trigger_on(const std::shared_ptr<Token>& piece, TRIGGER_TYPES kind) {
    EventPtr trigger = about(TYPES::trigger, piece, SOURCE_TYPES::appear);
    trigger->_payload = kind;
    return trigger;
}

// The eater is _primary and the food _secondary. The order of the arguments matters: Badger and
// Rhino react to being the eater, and the Octopus test expects its copies to use the same layout.
EventPtr meal(const std::shared_ptr<Token>& eater, const std::shared_ptr<Token>& food) {
    EventPtr event = about(TYPES::consume, eater, SOURCE_TYPES::user);
    event->_secondary = food->as_subject();
    return event;
}

// The kill count rides in _payload beside the damage, so a case can vary one without the other.
// Football's cases change the damage with no kills, while Bee's change the kills.
EventPtr post_attack_of(const std::shared_ptr<Token>& attacker, Stat damage, int killed) {
    EventPtr post = about(TYPES::post_attack, attacker);
    post->_damage = damage;
    post->_payload = killed;
    return post;
}

// The passive triggers queued for the piece, with where they went.
std::vector<InsertAt::Kind> passive_triggers(const FakeRun& run, const std::shared_ptr<Token>& piece) {
    // Each matching event adds one entry, in queue order. Comparing the result with a one-element
    // list therefore checks the number and the place together: {end} fails on two triggers as well
    // as on one put in front. Triggers of another kind, such as exhaust, or for another piece are
    // skipped.
    std::vector<InsertAt::Kind> places;
    for (const auto& list : run.queued)
        for (const EventPtr& event : list.events)
            if (event->_type == TYPES::trigger && event->_payload.trigger_type() == TRIGGER_TYPES::passive &&
                event->_primary.token().same_as(piece.get()))
                places.push_back(list.place);
    return places;
}

// Queue order is kept but the place is lost, so tests that care where an event went look at
// run.queued instead.
std::vector<EventPtr> of_type(const FakeRun& run, TYPES type) {
    std::vector<EventPtr> found;
    for (const EventPtr& event : run.all_queued())
        if (event->_type == type) found.push_back(event);
    return found;
}

// ---- At the turn's end ----------------------------------------------------------------------

struct TurnEndCase {
    const char* kind;
    bool upgraded = false;
    // These defaults are expectations too. A row that leaves a field out still has it checked, so
    // the Spider rows demand a damage of 1 without saying so.
    Stat damage = 1;
    // Compared as written with the attack's _targets.places(), negative entries included.
    std::vector<int> targets = {0};
    int strikes = 1;
    // Read from the truth of the attack's _payload. Rows that leave it false check that the attack
    // carries no infection.
    bool infects = false;
    // Read from the truth of the attack's _secondary, and likewise required to be false wherever a
    // row does not set it.
    bool keeps_buffs = false;
};

// Each kind has a plain and an upgraded row, so a change to either edition shows up separately.
// Fields left out take the struct's defaults: the plain Rhino row means damage 1, target 0 and one
// strike. Designated initializers must follow the order in which the fields are declared.
const TurnEndCase kTurnEndCases[] = {
    {.kind = "Hotel", .damage = 3, .targets = {0, 1, 2, 3}},
    {.kind = "Hotel", .upgraded = true, .damage = 3, .targets = {0, 1, 2, 3}, .strikes = 2},
    {.kind = "BusStop", .damage = 0},
    {.kind = "BusStop", .upgraded = true, .damage = 0, .targets = {0, 1}},
    {.kind = "Troll", .damage = 5, .targets = {-1}},
    {.kind = "Troll", .upgraded = true, .damage = 5, .targets = {-1}, .strikes = 2},
    {.kind = "Thermometer", .damage = 5, .targets = {-2}, .infects = true},
    {.kind = "Thermometer", .upgraded = true, .damage = 10, .targets = {-2}, .infects = true},
    {.kind = "Taxi", .damage = 4},
    {.kind = "Taxi", .upgraded = true, .damage = 4, .strikes = 2},
    {.kind = "Satellite", .damage = 5, .keeps_buffs = true},
    {.kind = "Satellite", .upgraded = true, .damage = 5, .keeps_buffs = true},
    {.kind = "Spider", .targets = {0, 1}},
    {.kind = "Spider", .upgraded = true, .targets = {0, 1, 2, 3}},
    // No enemy, no infection: an attack of 0.
    {.kind = "Mosquito", .damage = 0},
    {.kind = "Mosquito", .upgraded = true, .damage = 0},
    {.kind = "GiantSquid", .damage = 5},
    {.kind = "GiantSquid", .upgraded = true, .damage = 10},
    {.kind = "Badger", .damage = 5},
    {.kind = "Badger", .upgraded = true, .damage = 5, .strikes = 2},
    {.kind = "Rhino"},
    {.kind = "Rhino", .upgraded = true, .damage = 2},
    {.kind = "Octopus", .damage = 5},
    {.kind = "Octopus", .upgraded = true, .damage = 10},
};

// Every row gets a fresh run and goes through two stages. event_check is the filter, which may
// queue a passive trigger; passive is the hook that trigger stands for, called here by hand with
// the same event.
TEST(TurnEndPassives, EachHearsTheTurnEndAloneAndAttacksAsItsEditionSays) {
    for (const TurnEndCase& c : kTurnEndCases) {
        SCOPED_TRACE(std::string(c.kind) + (c.upgraded ? " (upgraded)" : ""));
        FakeRun run;
        auto piece = run.place({0, 0}, c.kind, 5, c.upgraded);
        // The unwanted events are all sent before the queue is looked at, so one check covers the
        // four of them: a reaction to any would still be lying there.
        for (TYPES other : {TYPES::action_end, TYPES::turn_start, TYPES::appear, TYPES::attack})
            piece->event_check(event_of(other));
        EXPECT_TRUE(run.queued.empty());

        const EventPtr turn_end = event_of(TYPES::turn_end);
        piece->event_check(turn_end);
        EXPECT_EQ(passive_triggers(run, piece), std::vector<InsertAt::Kind>{InsertAt::Kind::end});

        // Without this, queued.front() below would be the list holding the passive trigger, not
        // the one holding the attack.
        run.queued.clear();
        piece->passive(turn_end);
        const auto attacks = of_type(run, TYPES::attack);
        // The lines below index attacks[0], so this has to be an ASSERT. When it fails it leaves
        // the whole test, and the remaining rows are not run; the trace names the row that stopped
        // it.
        ASSERT_EQ(attacks.size(), 1u);
        // The trigger waits its turn at the end, but the attack it leads to goes in front of
        // whatever is still queued. Since attacks are picked out by type, a kind that queues
        // something more, such as GiantSquid's buff, still passes.
        EXPECT_EQ(run.queued.front().place, InsertAt::Kind::front);
        EXPECT_EQ(attacks[0]->_source_type, SOURCE_TYPES::passive);
        EXPECT_EQ(attacks[0]->_damage, c.damage);
        EXPECT_EQ(attacks[0]->_targets.places(), c.targets);
        EXPECT_EQ(attacks[0]->_quantity, c.strikes);
        EXPECT_EQ(attacks[0]->_payload.is_true(), c.infects);
        EXPECT_EQ(attacks[0]->_secondary.is_true(), c.keeps_buffs);
    }
}

// The order of the two events is the point: the attack comes first and the permanent 5 damage
// after it, so the growth counts from the next attack on.
TEST(TurnEndPassives, GiantSquidGrowsAfterItsAttackAndSpiderIgnoresBuffs) {
    FakeRun run;
    auto squid = run.place({0, 0}, "GiantSquid", 7);
    squid->passive(event_of(TYPES::turn_end));
    const auto events = run.all_queued();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->_type, TYPES::attack);
    EXPECT_EQ(events[1]->_type, TYPES::buff);
    EXPECT_EQ(events[1]->_payload.buff_type(), BUFF_TYPES::permanent_damage);
    EXPECT_EQ(events[1]->_damage, 5);
    EXPECT_TRUE(events[1]->_primary.token().same_as(squid.get()));

    // Three sources of power are stacked on a base of 1: 10 temporary, 4 extra and 2 from the
    // aura. Simply added they would give 17, so a result of 1 shows that none of them gets
    // through.
    auto spider = run.place({1, 0}, "Spider", 3, true);
    spider->set_temporary_damage(10);
    spider->_extra_damage = 4;
    run.place({3, 3}, "TestAura");  // +2 damage to attackers through the checks
    EXPECT_EQ(spider->get_damage(), 1);
}

// The unbuffed pump is put through both the filter and the hook before the queue is checked, so
// each has to refuse by itself. Once buffed, its attack deals 3, exactly the temporary damage it
// was given.
TEST(TurnEndPassives, PetrolPumpWaitsUntilItIsBuffed) {
    FakeRun run;
    auto pump = run.place({0, 0}, "PetrolPump", 4, true);
    pump->event_check(event_of(TYPES::turn_end));
    pump->passive(event_of(TYPES::turn_end));
    EXPECT_TRUE(run.queued.empty());
    pump->set_temporary_damage(3);
    pump->event_check(event_of(TYPES::turn_end));
    EXPECT_EQ(passive_triggers(run, pump).size(), 1u);
    run.queued.clear();
    pump->passive(event_of(TYPES::turn_end));
    const auto attacks = of_type(run, TYPES::attack);
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_EQ(attacks[0]->_damage, 3);
    EXPECT_EQ(attacks[0]->_quantity, 2);
}

TEST(TurnEndPassives, BadgerSleepsAfterItsOwnAttackAndAMealWakesIt) {
    FakeRun run;
    auto badger = run.place({1, 1}, "Badger", 4);
    auto other = run.place({0, 0}, "TestStriker", 3);
    badger->event_check(post_attack_of(other, 3, 0));  // another's attack: nothing
    EXPECT_TRUE(run.queued.empty());
    // The exhaust trigger comes straight from event_check; passive is not called in this test. It
    // goes in front, so the Badger falls asleep before the events already waiting are handled.
    badger->event_check(post_attack_of(badger, 5, 0));
    auto events = run.all_queued();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->_payload.trigger_type(), TRIGGER_TYPES::exhaust);
    EXPECT_FALSE(events[0]->_animate);
    EXPECT_EQ(run.queued[0].place, InsertAt::Kind::front);

    // Fed while awake: nothing; fed while exhausted: woken right behind the meal.
    run.queued.clear();
    auto food = run.place({2, 1}, "TestFood", 0);
    badger->event_check(meal(badger, food));
    EXPECT_TRUE(run.queued.empty());
    // The exhaust trigger queued earlier was recorded but not carried out, which is why the meal
    // above still found the Badger awake. The sleeping state has to be set by hand.
    badger->_active = false;
    // Kept in a variable because the waking trigger must be anchored to this very event, not to
    // another meal with the same content.
    const EventPtr eaten = meal(badger, food);
    badger->event_check(eaten);
    ASSERT_EQ(run.queued.size(), 1u);
    EXPECT_EQ(run.queued[0].place, InsertAt::Kind::behind);
    EXPECT_EQ(run.queued[0].anchor, eaten);
    EXPECT_EQ(run.queued[0].events[0]->_payload.trigger_type(), TRIGGER_TYPES::awake);
}

// The hook chooses its effect by its cause. Given the turn's end, Rhino attacks, as the table
// above expects; given its own meal, it queues a permanent damage buff instead, 4 for the upgraded
// edition placed here. Passing the wrong event to passive would test the other branch.
TEST(TurnEndPassives, RhinoFedGrowsAfterTheMealWithoutAnimation) {
    FakeRun run;
    auto rhino = run.place({0, 0}, "Rhino", 6, true);
    auto food = run.place({1, 0}, "TestFood", 0);
    const EventPtr eaten = meal(rhino, food);
    rhino->event_check(eaten);
    EXPECT_EQ(passive_triggers(run, rhino), std::vector<InsertAt::Kind>{InsertAt::Kind::end});
    run.queued.clear();
    rhino->passive(eaten);
    const auto events = run.all_queued();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->_type, TYPES::buff);
    EXPECT_EQ(events[0]->_payload.buff_type(), BUFF_TYPES::permanent_damage);
    EXPECT_EQ(events[0]->_damage, 4);
    EXPECT_FALSE(events[0]->_animate);
    EXPECT_FALSE(events[0]->_text.empty());
}

TEST(TurnEndPassives, OctopusEatsACopyOfEveryOtherEatersMealFirst) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        FakeRun run;
        auto octopus = run.place({0, 0}, "Octopus", 4, upgraded);
        auto eater = run.place({2, 2}, "TestBasic", 1);
        auto food = run.place({3, 2}, "TestFood", 0);
        const EventPtr eaten = meal(eater, food);
        octopus->event_check(eaten);
        EXPECT_EQ(passive_triggers(run, octopus), std::vector<InsertAt::Kind>{InsertAt::Kind::front});
        run.queued.clear();
        octopus->passive(eaten);
        // Held by value, so events.back() can still be used after the queue is cleared below.
        const auto events = run.all_queued();
        // One animation plus one copy of the meal for the plain edition, or two copies for the
        // upgraded one: 1 + 1 = 2 and 1 + 2 = 3. The animation comes first, so the loop over the
        // copies starts at 1.
        ASSERT_EQ(events.size(), upgraded ? 3u : 2u);
        EXPECT_EQ(events[0]->_type, TYPES::animate);
        for (std::size_t i = 1; i < events.size(); ++i) {
            EXPECT_EQ(events[i]->_type, TYPES::consume);
            EXPECT_EQ(events[i]->_source_type, SOURCE_TYPES::duplicate);
            EXPECT_TRUE(events[i]->_primary.token().same_as(octopus.get()));
            EXPECT_TRUE(events[i]->_secondary.token().same_as(food.get()));
            EXPECT_TRUE(events[i]->_payload.is_true());  // the food stays for the first eater
        }

        // A copy is not shared again, and another Octopus's meal is not shared.
        run.queued.clear();
        // The two refusals are checked at different stages: the copy is offered to the filter, the
        // other Octopus's meal directly to the hook. A copy that was heard again would lead to
        // another copy, and so on without end.
        octopus->event_check(events.back());
        auto other_octopus = run.place({1, 3}, "Octopus", 4);
        octopus->passive(meal(other_octopus, food));
        EXPECT_TRUE(run.queued.empty());
    }
}

// ---- Listening for other events --------------------------------------------------------------

struct ListenCase {
    const char* kind;
    // Used in the trace alone, to tell apart the rows of one kind.
    const char* what;
    // Builds the event on the run around the listener.
    std::function<EventPtr(FakeRun&, const std::shared_ptr<Token>&)> event;
    // Whether exactly one passive trigger is expected for the listener, or none.
    bool hears;
};

// Most kinds have a case that is heard beside near misses. Several lean on the listener being tier
// 3 at {1, 0}: School hears a tier 4 but not a tier 3, and Lobster hears a tier 1 at {1, 1} but
// not at {3, 3}. Football hears 8 damage and ignores 6; a 7 is not tried.
const ListenCase kListenCases[] = {
    {"Lion", "any meal",
     [](FakeRun& run, const auto&) { return meal(run.place({3, 3}, "TestBasic"), run.place({2, 3}, "TestFood", 0)); },
     true},
    {"Lion", "an appearance", [](FakeRun& run, const auto&) { return about(TYPES::appear, run.place({3, 3}, "TestBasic")); },
     false},
    {"Hippopotamus", "a dish eaten",
     [](FakeRun& run, const auto&) { return meal(run.place({3, 3}, "TestBasic"), run.place({2, 3}, "Hotdog", 0)); },
     true},
    {"Hippopotamus", "a food that is no dish",
     [](FakeRun& run, const auto&) { return meal(run.place({3, 3}, "TestBasic"), run.place({2, 3}, "TestFood", 0)); },
     false},
    {"School", "a higher tier appearing",
     [](FakeRun& run, const auto&) { return about(TYPES::appear, run.place({3, 3}, "TestBasic", 4)); }, true},
    {"School", "an equal tier appearing",
     [](FakeRun& run, const auto&) { return about(TYPES::appear, run.place({3, 3}, "TestBasic", 3)); }, false},
    {"Slide", "a token without an Appear effect",
     [](FakeRun& run, const auto&) { return about(TYPES::appear, run.place({3, 3}, "TestStriker")); }, true},
    {"Slide", "a token with an Appear effect",
     [](FakeRun& run, const auto&) { return about(TYPES::appear, run.place({3, 3}, "Sword")); }, false},
    {"Slide", "a food", [](FakeRun& run, const auto&) { return about(TYPES::appear, run.place({3, 3}, "TestFood", 0)); },
     false},
    {"Slide", "itself", [](FakeRun&, const auto& self) { return about(TYPES::appear, self); }, false},
    {"Kites", "a token without an attack",
     [](FakeRun& run, const auto&) { return about(TYPES::appear, run.place({3, 3}, "TestPlain", 4)); }, true},
    {"Kites", "an attacker", [](FakeRun& run, const auto&) { return about(TYPES::appear, run.place({3, 3}, "Sword", 4)); },
     false},
    {"Football", "another kind's attack of 8",
     [](FakeRun& run, const auto&) { return post_attack_of(run.place({3, 3}, "Sword"), 8, 0); }, true},
    {"Football", "another kind's attack of 6",
     [](FakeRun& run, const auto&) { return post_attack_of(run.place({3, 3}, "Sword"), 6, 0); }, false},
    {"Football", "another Football's attack of 8",
     [](FakeRun& run, const auto&) { return post_attack_of(run.place({3, 3}, "Football"), 8, 0); }, false},
    {"Football", "a persistent's attack of 8",
     [](FakeRun& run, const auto&) { return post_attack_of(run.hold("TestPower"), 8, 0); }, false},
    {"Bee", "an attack that kills",
     [](FakeRun& run, const auto&) { return post_attack_of(run.place({3, 3}, "Sword"), 5, 1); }, true},
    {"Bee", "its own attack that kills", [](FakeRun&, const auto& self) { return post_attack_of(self, 3, 2); }, true},
    {"Bee", "an attack that kills nobody",
     [](FakeRun& run, const auto&) { return post_attack_of(run.place({3, 3}, "Sword"), 5, 0); }, false},
    {"Lobster", "a tier-1 token appearing next to it",
     [](FakeRun& run, const auto&) { return about(TYPES::appear, run.place({1, 1}, "TestBasic", 1)); }, true},
    {"Lobster", "a tier-1 token appearing further away",
     [](FakeRun& run, const auto&) { return about(TYPES::appear, run.place({3, 3}, "TestBasic", 1)); }, false},
    {"Lobster", "a tier-2 token appearing next to it",
     [](FakeRun& run, const auto&) { return about(TYPES::appear, run.place({1, 1}, "TestBasic", 2)); }, false},
    {"Swan", "an action's end while it has 4 damage",
     [](FakeRun&, const auto& self) {
         // The builder runs once the listener stands on the board and before it is asked, so it
         // can also prepare the listener itself. The filter looks at the Swan's damage at the
         // moment of the event.
         self->set_temporary_damage(4);
         return event_of(TYPES::action_end);
     },
     true},
    {"Swan", "an arrival while it has 4 damage",
     [](FakeRun& run, const auto& self) {
         self->set_temporary_damage(4);
         return about(TYPES::appear, run.place({3, 3}, "TestBasic"));
     },
     true},
    {"Swan", "an action's start while it has 3 damage",
     [](FakeRun&, const auto& self) {
         self->set_temporary_damage(3);
         return event_of(TYPES::action_start);
     },
     false},
    {"Fencer", "another token's exhaustion",
     [](FakeRun& run, const auto&) { return trigger_on(run.place({3, 3}, "TestBasic"), TRIGGER_TYPES::exhaust); }, true},
    {"Fencer", "its own exhaustion", [](FakeRun&, const auto& self) { return trigger_on(self, TRIGGER_TYPES::exhaust); },
     false},
};

TEST(ListeningPassives, EachHearsOnlyTheEventsOfItsRule) {
    for (const ListenCase& c : kListenCases) {
        SCOPED_TRACE(std::string(c.kind) + ": " + c.what);
        FakeRun run;
        // The rows depend on this tier and cell; moving the listener or changing its tier changes
        // which of them count as higher or adjacent.
        auto listener = run.place({1, 0}, c.kind, 3);
        const EventPtr event = c.event(run, listener);
        // Drops whatever placing the pieces may have queued, so that the triggers counted below
        // come from the one event_check.
        run.queued.clear();
        listener->event_check(event);
        EXPECT_EQ(passive_triggers(run, listener).size(), c.hears ? 1u : 0u);
    }
}

// The number of strikes is the kill count in the cause's _payload: 2 killed gives a quantity of 2.
// The damage of 6 is the Bee's own; the 5 dealt by the Sword plays no part.
TEST(ListeningPassives, BeeStrikesOnceForEachEnemyTheCauseKilled) {
    FakeRun run;
    auto bee = run.place({0, 0}, "Bee", 2, true);
    bee->passive(post_attack_of(run.place({1, 0}, "Sword"), 5, 2));
    // The hook has to accept a missing cause, and then strikes once.
    bee->passive(nullptr);
    const auto attacks = of_type(run, TYPES::attack);
    ASSERT_EQ(attacks.size(), 2u);
    EXPECT_EQ(attacks[0]->_quantity, 2);
    EXPECT_EQ(attacks[0]->_damage, 6);
    EXPECT_EQ(attacks[1]->_quantity, 1);
}

// The arrival's tier becomes the damage, so a tier 6 gives 6 although the Kites are tier 2. With
// an event that names no token the attack is still queued, but with 0 damage. Its source is
// appear, not passive as for the kinds that attack at the turn's end.
TEST(ListeningPassives, KitesHitsHarderByTheArrivalsTierAndNotAtAllWithoutOne) {
    FakeRun run;
    auto kites = run.place({0, 0}, "Kites", 2);
    kites->passive(about(TYPES::appear, run.place({1, 0}, "TestPlain", 6)));
    kites->passive(event_of(TYPES::nil));
    const auto attacks = of_type(run, TYPES::attack);
    ASSERT_EQ(attacks.size(), 2u);
    EXPECT_EQ(attacks[0]->_damage, 6);
    EXPECT_EQ(attacks[0]->_source_type, SOURCE_TYPES::appear);
    EXPECT_EQ(attacks[1]->_damage, 0);
}

// The catch takes two steps. The hook queues a callback behind the arrival, with the newcomer as
// payload, so that the arrival is dealt with first; the callback then decides what to destroy.
TEST(ListeningPassives, LobsterCatchesTheTier1ArrivalBehindItThenAttacksAtTheEnd) {
    FakeRun run;
    auto lobster = run.place({1, 0}, "Lobster", 3);
    auto one = run.place({1, 1}, "TestBasic", 1);
    const EventPtr arrival = about(TYPES::appear, one);
    lobster->passive(arrival);
    ASSERT_EQ(run.queued.size(), 1u);
    EXPECT_EQ(run.queued[0].place, InsertAt::Kind::behind);
    EXPECT_EQ(run.queued[0].anchor, arrival);
    // A reference to an event held by the queue, so it must not be used after the clear below.
    const Event& caught = *run.queued[0].events[0];
    EXPECT_EQ(caught._type, TYPES::callback);
    EXPECT_TRUE(caught._payload.token().same_as(one.get()));

    run.queued.clear();
    // The test plays the queue's part here and hands over the token that the callback event
    // carried.
    lobster->callback(one->as_subject());
    ASSERT_EQ(run.queued.size(), 1u);
    EXPECT_EQ(run.queued[0].place, InsertAt::Kind::end);
    const auto& events = run.queued[0].events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->_type, TYPES::destroy);
    EXPECT_TRUE(events[0]->_primary.token().same_as(one.get()));
    EXPECT_EQ(events[1]->_type, TYPES::attack);
    EXPECT_EQ(events[1]->_damage, 3);

    // Merged up meanwhile, it is no longer tier 1: the Lobster only attacks.
    run.queued.clear();
    // The tier is looked at again inside the callback, not just when the arrival is heard. At tier
    // 2 the destroy is dropped while the attack remains, so one event is left instead of two.
    one->_tier = 2;
    lobster->callback(one->as_subject());
    ASSERT_EQ(run.all_queued().size(), 1u);
    EXPECT_EQ(run.all_queued()[0]->_type, TYPES::attack);
}

TEST(ListeningPassives, SwanAttacksThenRisesByItsRawPower) {
    FakeRun run;
    auto swan = run.place({0, 0}, "Swan", 2, true);
    // The raw power is 5. The aura placed next would make it 7, and the rise is expected to follow
    // from the 5.
    swan->set_temporary_damage(5);
    run.place({3, 3}, "TestAura");
    swan->passive(event_of(TYPES::action_end));
    const auto events = run.all_queued();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->_type, TYPES::attack);
    EXPECT_EQ(events[0]->_targets.places(), (std::vector<int>{0, 1, 2, 3}));
    // A level_up buff carries its number of levels in _damage, the same field that holds the power
    // of a damage buff.
    EXPECT_EQ(events[1]->_payload.buff_type(), BUFF_TYPES::level_up);
    EXPECT_EQ(events[1]->_damage, 2);  // the aura's power is not counted
}

// ---- Turn-end passives with effects of their own ------------------------------------------------

TEST(TurnEndEffects, TurkeyEatsEveryNeighbouringMealAndStrikesOnceForEach) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        FakeRun run;
        auto turkey = run.place({1, 1}, "Turkey", 5, upgraded);
        // Two foods and one Sword stand next to the Turkey. The plain edition gains 1 extra strike
        // and the upgraded one 3, and with the strike it has anyway they attack 1 + 1 = 2 and 3 +
        // 1 = 4 times: one strike for each meal, or two when upgraded.
        run.place({2, 1}, "TestFood", 0);
        run.place({1, 2}, "TestFood", 0);
        run.place({0, 1}, "Sword", 3);  // not food
        turkey->passive(event_of(TYPES::turn_end));
        EXPECT_EQ(of_type(run, TYPES::consume).size(), 2u);
        EXPECT_EQ(of_type(run, TYPES::animate).size(), 2u);
        EXPECT_EQ(turkey->_extra_base_multistrike, upgraded ? 3 : 1);
        const auto all = run.all_queued();
        ASSERT_FALSE(all.empty());
        // The callback is last so that the attack comes after the meals. The strikes gained in
        // passive are kept in _extra_base_multistrike until callback reads them.
        EXPECT_EQ(all.back()->_type, TYPES::callback);

        run.queued.clear();
        turkey->callback();
        const auto attacks = of_type(run, TYPES::attack);
        ASSERT_EQ(attacks.size(), 1u);
        EXPECT_EQ(attacks[0]->_quantity, upgraded ? 4 : 2);
    }
    // Nothing to eat: nothing, and its earlier strikes stay.
    FakeRun run;
    auto turkey = run.place({1, 1}, "Turkey", 5);
    // A value other than 0 is needed here, as otherwise a reset could not be told from leaving the
    // strikes alone.
    turkey->_extra_base_multistrike = 2;
    turkey->passive(event_of(TYPES::turn_end));
    EXPECT_TRUE(run.queued.empty());
    EXPECT_EQ(turkey->_extra_base_multistrike, 2);
}

TEST(TurnEndEffects, TeapotBrewsAndDestroyedDrinksEveryTeaThenAttacksForEach) {
    FakeRun run;
    auto teapot = run.place({0, 0}, "Teapot", 3, true);
    teapot->passive(event_of(TYPES::turn_end));
    const auto brews = of_type(run, TYPES::create);
    ASSERT_EQ(brews.size(), 2u);
    EXPECT_EQ(*brews[0]->_payload.name(), "Tea");

    run.queued.clear();
    // The Teas are spread over the board, two of them away from the Teapot, so drinking every one
    // shows that the effect is not limited to neighbours.
    for (BoardIndex cell : {BoardIndex{1, 0}, BoardIndex{2, 2}, BoardIndex{3, 3}}) run.place(cell, "Tea", 0);
    teapot->_extra_multistrike = 1;
    // Takes the Teapot off its cell before destroy() runs, so the effect must work for a piece
    // that has already left the board. The local pointer keeps it alive.
    run.cells[0] = nullptr;
    teapot->destroy();
    const auto drinks = of_type(run, TYPES::consume);
    ASSERT_EQ(drinks.size(), 3u);
    EXPECT_FALSE(drinks[0]->_wait);
    const auto attacks = of_type(run, TYPES::attack);
    // The strikes become separate attacks of one strike each, not a single attack with a quantity
    // of 4: 3 Teas + 1 extra strike = 4.
    ASSERT_EQ(attacks.size(), 4u);  // three Teas and the strike it had
    for (const EventPtr& attack : attacks) {
        EXPECT_EQ(attack->_quantity, 1);  // the temporary strike was spent
        EXPECT_EQ(attack->_source_type, SOURCE_TYPES::destroyed);
        EXPECT_EQ(attack->_damage, 4);
    }
}

TEST(TurnEndEffects, CraneDestroysOneOfItsWeakestNeighboursAndAttacks) {
    // Two neighbours tie at tier 2 and the choice between them is random, so several fixed seeds
    // are tried and either one is accepted. The tier 5 neighbour must not be taken under any of
    // them.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        FakeRun run;
        run.rng = RandomGenerator(seed);
        auto crane = run.place({1, 1}, "Crane", 5);
        auto low_a = run.place({2, 1}, "TestBasic", 2);
        auto low_b = run.place({1, 0}, "TestBasic", 2);
        run.place({0, 1}, "TestBasic", 5);
        crane->passive(event_of(TYPES::turn_end));
        const auto events = run.all_queued();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0]->_type, TYPES::destroy);
        EXPECT_EQ(events[0]->_source_type, SOURCE_TYPES::passive);
        Token* lifted = events[0]->_primary.token().get();
        EXPECT_TRUE(lifted == low_a.get() || lifted == low_b.get());
        EXPECT_EQ(events[1]->_type, TYPES::attack);
        EXPECT_EQ(events[1]->_source_type, SOURCE_TYPES::appear);
    }
    FakeRun alone;
    // With no neighbour to lift there is no attack either: the strike depends on the destruction.
    alone.place({1, 1}, "Crane", 5)->passive(event_of(TYPES::turn_end));
    EXPECT_TRUE(alone.queued.empty());
}

// Both pieces share one run and the queue is not cleared between them, so two events in this order
// mean one from each. Beetle's gain is of the damage type, unlike GiantSquid's permanent_damage.
TEST(TurnEndEffects, BalloonPopsItselfAndBeetleGainsItsPower) {
    FakeRun run;
    auto balloon = run.place({0, 0}, "Balloon", 2);
    balloon->passive(event_of(TYPES::turn_end));
    auto beetle = run.place({1, 0}, "Beetle", 3, true);
    beetle->passive(event_of(TYPES::turn_end));
    const auto events = run.all_queued();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->_type, TYPES::destroy);
    EXPECT_TRUE(events[0]->_primary.token().same_as(balloon.get()));
    EXPECT_FALSE(events[0]->_animate);
    EXPECT_EQ(events[1]->_type, TYPES::buff);
    EXPECT_EQ(events[1]->_payload.buff_type(), BUFF_TYPES::damage);
    EXPECT_EQ(events[1]->_damage, 4);
    EXPECT_TRUE(events[1]->_primary.token().same_as(beetle.get()));
}

// ---- Protectors ---------------------------------------------------------------------------------

EventPtr destroy_by(const std::shared_ptr<Token>& target, const Subject& source) {
    EventPtr destroy = about(TYPES::destroy, target, SOURCE_TYPES::appear);
    // The destroyer is passed as a Subject so that it can be a token, a persistent or nobody at
    // all, which is Subject().
    destroy->_source_token = source;
    return destroy;
}

// Three stages are called by hand: the filter queues a trigger in front, the hook cancels the
// blow, and the callback attacks. The trigger must be in front because the hook has to run before
// the blow itself is carried out.
TEST(Protectors, CrocodileCancelsItsDestructionInFrontAndAttacksFromACallbackBehindIt) {
    FakeRun run;
    auto crocodile = run.place({0, 0}, "Crocodile", 4, true);
    auto hole = run.place({1, 0}, "Hole", 5);
    const EventPtr blow = destroy_by(crocodile, hole->as_subject());
    crocodile->event_check(destroy_by(hole, crocodile->as_subject()));  // another's destruction
    EXPECT_TRUE(run.queued.empty());
    crocodile->event_check(blow);
    EXPECT_EQ(passive_triggers(run, crocodile), std::vector<InsertAt::Kind>{InsertAt::Kind::front});
    EXPECT_TRUE(blow->_active);  // only the hook cancels: an exhausted one would not

    run.queued.clear();
    crocodile->passive(blow);
    // Cancelling means clearing _active on the blow itself. The hook must therefore receive the
    // same event that is waiting, not a copy of it.
    EXPECT_FALSE(blow->_active);
    ASSERT_EQ(run.queued.size(), 1u);
    EXPECT_EQ(run.queued[0].place, InsertAt::Kind::behind);
    EXPECT_EQ(run.queued[0].anchor, blow);
    EXPECT_EQ(run.queued[0].events[0]->_type, TYPES::callback);
    EXPECT_FALSE(run.queued[0].events[0]->_text.empty());

    run.queued.clear();
    crocodile->callback();
    const auto attacks = of_type(run, TYPES::attack);
    ASSERT_EQ(attacks.size(), 1u);
    EXPECT_EQ(attacks[0]->_quantity, 2);
    EXPECT_EQ(attacks[0]->_source_type, SOURCE_TYPES::appear);
}

// One destroyer is heard and three are not: a persistent, an empty Subject and TestEnemy. The last
// stands on the board just as the Hole does, so being a placed piece is not enough.
TEST(Protectors, MiniMartHearsOnlyDestructionsByTokens) {
    FakeRun run;
    auto mart = run.place({0, 0}, "MiniMart", 4);
    mart->event_check(destroy_by(mart, run.place({1, 0}, "Hole", 5)->as_subject()));
    EXPECT_EQ(passive_triggers(run, mart).size(), 1u);
    run.queued.clear();
    mart->event_check(destroy_by(mart, run.hold("TestPower")->as_subject()));
    mart->event_check(destroy_by(mart, Subject()));
    mart->event_check(destroy_by(mart, run.place({2, 0}, "TestEnemy", 5)->as_subject()));
    EXPECT_TRUE(run.queued.empty());
}

TEST(Protectors, OfficeKeepsActiveTokensAwakeAndAttacksEveryEnemy) {
    FakeRun run;
    auto office = run.place({3, 3}, "Office", 3);
    auto bike = run.place({1, 0}, "TestBasic", 1);
    const EventPtr exhaust = trigger_on(bike, TRIGGER_TYPES::exhaust);
    // The Office and the bike are far apart, so the protection is not a matter of being
    // neighbours.
    office->event_check(exhaust);
    EXPECT_EQ(passive_triggers(run, office), std::vector<InsertAt::Kind>{InsertAt::Kind::front});
    bike->_active = false;
    run.queued.clear();
    office->event_check(trigger_on(bike, TRIGGER_TYPES::exhaust));  // already exhausted
    office->event_check(trigger_on(bike, TRIGGER_TYPES::awake));
    EXPECT_TRUE(run.queued.empty());

    // The bike is already marked inactive here, yet the hook still cancels. Whether the token was
    // awake is judged by the filter when the event is heard, not again by the hook.
    office->passive(exhaust);
    EXPECT_FALSE(exhaust->_active);
    const auto events = run.all_queued();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->_type, TYPES::nothing);
    EXPECT_FALSE(events[0]->_text.empty());
    EXPECT_EQ(events[1]->_type, TYPES::attack);
    EXPECT_EQ(events[1]->_targets.places(), (std::vector<int>{0, 1, 2, 3}));
}

TEST(Protectors, OilDrumIsDestroyedInsteadOfAnotherKind) {
    FakeRun run;
    auto drum = run.place({0, 0}, "OilDrum", 2);
    auto sword = run.place({1, 0}, "Sword", 3);
    // Since the filter ignores blows on its own kind, the destroy that a drum redirects to itself
    // is not passed on to a second drum.
    drum->event_check(destroy_by(run.place({2, 0}, "OilDrum", 2), Subject()));  // its own kind
    drum->event_check(destroy_by(run.place({3, 0}, "TestEnemy", 5), Subject()));
    EXPECT_TRUE(run.queued.empty());
    const EventPtr blow = destroy_by(sword, Subject());
    drum->event_check(blow);
    EXPECT_EQ(passive_triggers(run, drum), std::vector<InsertAt::Kind>{InsertAt::Kind::front});

    run.queued.clear();
    drum->passive(blow);
    EXPECT_FALSE(blow->_active);
    ASSERT_EQ(run.queued.size(), 1u);
    EXPECT_EQ(run.queued[0].anchor, blow);
    const auto& events = run.queued[0].events;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->_type, TYPES::nothing);
    EXPECT_EQ(events[1]->_type, TYPES::destroy);
    EXPECT_TRUE(events[1]->_primary.token().same_as(drum.get()));

    // A blow cancelled already is left alone.
    run.queued.clear();
    // This matters when two drums hear the same blow: both may queue a trigger, but the second
    // hook finds the blow inactive and does not give up its drum as well.
    drum->passive(blow);
    EXPECT_TRUE(run.queued.empty());
}

// Here the filter itself cancels the blow, where Crocodile and OilDrum leave that to the hook.
// That is why it works while exhausted. The one event queued is the exhaust trigger, so no passive
// trigger is involved.
TEST(Protectors, FencerCancelsItsOwnDestructionEvenExhaustedAndExhaustsItself) {
    FakeRun run;
    auto fencer = run.place({0, 0}, "Fencer", 5);
    fencer->_active = false;
    const EventPtr blow = destroy_by(fencer, Subject());
    fencer->event_check(blow);
    EXPECT_FALSE(blow->_active);
    const auto events = run.all_queued();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->_payload.trigger_type(), TRIGGER_TYPES::exhaust);
    EXPECT_TRUE(events[0]->_primary.token().same_as(fencer.get()));
    EXPECT_EQ(run.queued[0].place, InsertAt::Kind::front);
}

}  // namespace
}  // namespace tierfall::token_testing
