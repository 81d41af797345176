// Auras and attack modifiers: what each aura adds to which token's damage or power, with its
// switches; which attacks it shows itself on; and how the Crab, the DNA and the Weightlifter
// change an attack that waits in the list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "rules/core/token.hpp"
#include "tests/rules/tokens/quiet_listener_fixture.hpp"

namespace tierfall::token_testing {
namespace {

// The aura stands at (1,1); the token whose damage is read stands beside it at (2,1) or far
// from it at (3,3).
struct AuraCase {
    const char* aura;
    bool upgraded;
    const char* subject;
    bool adjacent;
    // The expected rise over the damage read before the aura was placed, so a row doesn't depend
    // on the subject's own damage. With 0 the aura must leave the token alone.
    Stat added;
};

// In these rows an upgraded aura adds twice the plain amount: Shark 6 and 12, Tower 4 and 8. The
// zero rows hold a rule's limits: a subject of the wrong sort, or the right one out of reach, as
// with the Shark at (3,3).
const AuraCase kAuraCases[] = {
    {"Cockroach", false, "TestSentry", false, 2},
    {"Cockroach", false, "TestTicker", false, 2},
    {"Cockroach", true, "TestSentry", true, 4},
    {"Cockroach", false, "TestBasic", true, 0},
    {"Elephant", false, "TestFood", false, 4},
    {"Elephant", true, "TestFood", false, 8},
    {"Elephant", false, "TestBasic", true, 0},
    {"SatelliteDish", false, "TestBasic", false, 2},
    {"SatelliteDish", true, "TestAmbusher", false, 4},
    {"SatelliteDish", false, "TestFood", true, 0},
    {"Shark", false, "TestBasic", true, 6},
    {"Shark", true, "TestBasic", true, 12},
    {"Shark", false, "TestBasic", false, 0},
    {"Sloth", false, "Strawberry", false, 1},
    {"Sloth", true, "Strawberry", false, 2},
    {"Sloth", false, "TestFood", true, 0},
    {"TV", false, "TestAmbusher", true, 4},
    {"TV", true, "TestAmbusher", true, 8},
    {"TV", false, "TestAmbusher", false, 0},
    {"TV", false, "TestSentry", true, 0},
    {"Tower", false, "TestSentry", true, 4},
    {"Tower", true, "TestTicker", true, 8},
    {"Tower", false, "TestAmbusher", true, 0},
    {"Tower", false, "TestSentry", false, 0},
    // Below 4 times its power an attack is raised: 1 and 3 are, 4 is not.
    {"Couch", false, "TestBasic", false, 1},
    {"Couch", false, "TestAmbusher", false, 1},
    {"Couch", false, "TestWrecker", false, 0},
    {"Couch", true, "TestWrecker", false, 2},
    // No deaths yet: one level.
    {"Brain", false, "TestWrecker", false, 1},
    {"Brain", true, "TestWrecker", false, 2},
    {"Brain", false, "TestSentry", false, 0},
};

TEST(Auras, EachRaisesTheDamageOfTheTokensItsRuleNames) {
    for (const AuraCase& c : kAuraCases) {
        SCOPED_TRACE(std::string(c.aura) + (c.upgraded ? "+ " : " ") + c.subject + (c.adjacent ? " beside" : " far"));
        FakeRun run;
        auto subject = run.place(c.adjacent ? BoardIndex{2, 1} : BoardIndex{3, 3}, c.subject, 0);
        // Has to be read before the aura is placed, since it is the base for the sums below.
        const Stat alone = subject->get_damage();
        auto aura = run.place({1, 1}, c.aura, 5, c.upgraded);
        EXPECT_EQ(subject->get_damage(), alone + c.added);
        // The aura's share is also kept apart from the total, as a double. It is compared after
        // get_damage() has been called with the aura in place.
        EXPECT_DOUBLE_EQ(subject->_aura_damage, static_cast<double>(c.added));
        // Where nothing is added, the switch checks below would pass whatever the switches did.
        if (c.added == 0) continue;

        // An exhausted aura piece is not asked.
        aura->_active = false;
        // The piece is neither moved nor placed again, so this also shows that damage follows the
        // aura's state at the time of reading.
        EXPECT_EQ(subject->get_damage(), alone);
        aura->_active = true;
        // The kind's switches: off adds nothing, doubled adds twice (the Brain heeds neither).
        const bool heeds = std::string(c.aura) != "Brain";
        // An upgraded Shark that adds 12 must now add 24, while an upgraded Brain stays at 2.
        aura->_token_ability->_doubled = 2;
        EXPECT_EQ(subject->get_damage(), alone + (heeds ? 2 * c.added : c.added));
        // Back to 1 first, so that the next reading tests the active switch alone.
        aura->_token_ability->_doubled = 1;
        // This is the ability's own flag, separate from the piece's flag switched above. The Brain
        // ignores this one but does stop when its piece is exhausted.
        aura->_token_ability->_active = false;
        EXPECT_EQ(subject->get_damage(), alone + (heeds ? 0 : c.added));
    }
}

// The level is 1 plus the deaths divided by 20, rounded down: 19 gives 1, 39 gives 2 and 40 gives
// 3. Upgrading doubles the result, so 40 deaths give 6.
TEST(Auras, BrainGainsALevelForEveryTwentyDeaths) {
    for (const auto& [deaths, upgraded, added] : std::vector<std::tuple<int, bool, Stat>>{
             {19, false, 1}, {39, false, 2}, {40, false, 3}, {40, true, 6}}) {
        SCOPED_TRACE(deaths);
        FakeRun run;
        // The description is built from the part after the bar, with {PWR} replaced by the number
        // between @ signs. Without this entry the text compared below would not be known.
        run.translations = {{"TOKEN_BRAIN", "Brain|+{PWR}"}};
        // Only the length of the list varies. The same name repeated still counts as a death each
        // time.
        run.records().history().deaths.assign(static_cast<std::size_t>(deaths), "One");
        auto wrecker = run.place({0, 0}, "TestWrecker", 2);
        auto brain = run.place({3, 3}, "Brain", 4, upgraded);
        EXPECT_EQ(wrecker->get_damage(), 4 + added);
        // The text must show the number grown by deaths, the same one that is added to the
        // wrecker's 4.
        EXPECT_EQ(brain->get_description(), "+@" + std::to_string(added) + "@");
    }
}

// Each Couch judges the amount the one before it left, not the starting damage. With a limit of 4,
// the sentry goes 2, 3, 4. If both judged the starting 3 of the ambusher, it would end at 5.
TEST(Auras, TwoCouchesRaiseAnAttackOfTwoToFour) {
    FakeRun run;
    auto sentry = run.place({0, 0}, "TestSentry", 2);
    run.place({1, 1}, "Couch", 4);
    run.place({2, 2}, "Couch", 4);
    EXPECT_EQ(sentry->get_damage(), 4);
    // A second run keeps the first pair of Couches from raising the ambusher too.
    FakeRun deeper;
    auto ambusher = deeper.place({0, 0}, "TestAmbusher", 2);
    deeper.place({1, 1}, "Couch", 4);
    deeper.place({2, 2}, "Couch", 4);
    EXPECT_EQ(ambusher->get_damage(), 4);  // 3 is raised to 4, then left alone
}

TEST(Auras, BambooBoxRaisesThePowerOfBuffersButNotItsOwn) {
    FakeRun run;
    auto buffer = run.place({0, 0}, "TestBuffer", 2);
    auto food = run.place({1, 0}, "TestFood", 0);
    const Stat food_power = food->get_power();
    auto box = run.place({3, 3}, "BambooBox", 5);
    auto second = run.place({2, 3}, "BambooBox", 5, true);
    // The buffer's own 3, plus 2 from the plain box and 4 from the upgraded one, makes 9. Neither
    // box is next to it.
    EXPECT_EQ(buffer->get_power(), 3 + 2 + 4);
    EXPECT_DOUBLE_EQ(buffer->_aura_power, 6.0);
    EXPECT_EQ(food->get_power(), food_power);
    // The boxes stand side by side, yet each keeps its own power: they raise neither themselves
    // nor one another.
    EXPECT_EQ(box->get_power(), 2);
    EXPECT_EQ(second->get_power(), 4);
}

// Which attacks an aura shows itself on: its activation goes in front of the attack.
struct ShowCase {
    const char* aura;
    const char* attacker;
    bool adjacent;
    // What set the attack off matters as well as who makes it: the TV shows itself on the
    // ambusher's appear attack but not on its trigger attack.
    SOURCE_TYPES source;
    bool shows;
};

// The last four auras raise damage or power but are expected to queue no activation here, even
// with the attacker beside them.
const ShowCase kShowCases[] = {
    {"Cockroach", "TestSentry", true, SOURCE_TYPES::passive, true},
    {"Cockroach", "TestSentry", false, SOURCE_TYPES::passive, false},
    {"Cockroach", "TestAmbusher", true, SOURCE_TYPES::appear, false},
    {"SatelliteDish", "TestBasic", false, SOURCE_TYPES::appear, true},
    {"Shark", "TestBasic", true, SOURCE_TYPES::passive, true},
    {"Shark", "TestBasic", true, SOURCE_TYPES::appear, false},
    {"TV", "TestAmbusher", true, SOURCE_TYPES::appear, true},
    {"TV", "TestAmbusher", true, SOURCE_TYPES::trigger, false},
    {"Tower", "TestTicker", true, SOURCE_TYPES::countdown, true},
    {"Tower", "TestAmbusher", true, SOURCE_TYPES::appear, false},
    {"Brain", "TestWrecker", false, SOURCE_TYPES::destroyed, true},
    {"Brain", "TestSentry", false, SOURCE_TYPES::passive, false},
    {"Elephant", "TestSentry", true, SOURCE_TYPES::passive, false},
    {"Sloth", "TestSentry", true, SOURCE_TYPES::passive, false},
    {"Couch", "TestSentry", true, SOURCE_TYPES::passive, false},
    {"BambooBox", "TestSentry", true, SOURCE_TYPES::passive, false},
};

TEST(Auras, EachShowsItselfOnTheAttacksItsRuleNames) {
    for (const ShowCase& c : kShowCases) {
        SCOPED_TRACE(std::string(c.aura) + " " + c.attacker);
        FakeRun run;
        auto aura = run.place({1, 1}, c.aura, 5);
        auto attacker = run.place(c.adjacent ? BoardIndex{1, 2} : BoardIndex{3, 3}, c.attacker, 2);
        // The check only queues an activation. The hook that would run later is called directly
        // below.
        aura->event_check(attack_by(attacker, c.source));
        EXPECT_EQ(activations(run, aura),
                  c.shows ? std::vector<InsertAt::Kind>{InsertAt::Kind::front} : std::vector<InsertAt::Kind>{});
        // Its hook shows a text and changes nothing.
        run.queued.clear();
        const EventPtr attack = attack_by(attacker, c.source);
        aura->passive(attack);
        EXPECT_TRUE(run.queued.empty());
        // The aura's share already comes in through get_damage(), so adding it to the waiting
        // attack as well would count it twice.
        EXPECT_EQ(attack->_damage, 3);
    }
}

// ---- Attack modifiers ------------------------------------------------------------------------

EventPtr post_attack_after(const EventPtr& attack, const std::shared_ptr<Token>& attacker) {
    EventPtr post = make_event(SOURCE_TYPES::comp, TYPES::post_attack);
    post->_primary = attacker->as_subject();
    post->_source_token = attacker->as_subject();
    // The link back to the finished attack, through which the Crab's hook can reach and change it.
    post->_secondary_event = attack;
    return post;
}

// Plain, the three attacks deal 3, 4 and 5; upgraded, 3, 5 and 7. An attack is counted by its
// post-attack event, so the order within the loop matters: check, hook, then post-attack.
TEST(AttackModifiers, CrabRaisesEachAttackAgainFromTheSameCellWithinAnAction) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        const Stat power = upgraded ? 2 : 1;
        // C . . S    C: the Crab, next to nothing; S attacks three times in one action.
        FakeRun run;
        auto crab = run.place({0, 0}, "Crab", 3, upgraded);
        crab->first_appear();
        auto striker = run.place({3, 0}, "TestStriker", 3);
        auto other = run.place({3, 3}, "TestStriker", 3);
        Stat expected = 3;
        for (int attack_number = 0; attack_number < 3; ++attack_number) {
            // Every attack starts afresh at 3, so any rise comes from what the Crab remembers and
            // not from the attack before.
            const EventPtr attack = attack_by(striker, SOURCE_TYPES::appear, 3);
            crab->event_check(attack);
            // The Crab activates on the first attack too, though it has nothing to add yet.
            EXPECT_EQ(activations(run, crab).size(), 1u);
            crab->passive(attack);
            EXPECT_EQ(attack->_damage, expected);
            crab->event_check(post_attack_after(attack, striker));
            expected += power;
            // Emptied so that the next pass counts only its own activation.
            run.queued.clear();
        }
        // Another cell has no history; a new action forgets it.
        const EventPtr elsewhere = attack_by(other, SOURCE_TYPES::appear, 3);
        crab->passive(elsewhere);
        EXPECT_EQ(elsewhere->_damage, 3);
        crab->event_check(make_event(SOURCE_TYPES::comp, TYPES::action_start));
        const EventPtr later = attack_by(striker, SOURCE_TYPES::appear, 3);
        crab->passive(later);
        EXPECT_EQ(later->_damage, 3);

        // Its activation on a post-attack raises the attack's further hits.
        const EventPtr strikes = attack_by(striker, SOURCE_TYPES::appear, 3);
        strikes->_quantity = 3;
        // The hook gets the post-attack event here, not the attack, and raises the attack linked
        // to it: 3 becomes 4, or 5 when upgraded.
        crab->passive(post_attack_after(strikes, striker));
        EXPECT_EQ(strikes->_damage, 3 + power);
    }
}

TEST(AttackModifiers, DnaMakesANeighboursAttackInfectOnce) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        const Stat power = upgraded ? 4 : 2;
        // D S D2 .   D, D2: DNAs beside the attacker S; F: an attacker far away
        FakeRun run;
        auto dna = run.place({0, 0}, "DNA", 4, upgraded);
        auto second = run.place({2, 0}, "DNA", 4, upgraded);
        auto attacker = run.place({1, 0}, "TestStriker", 3);
        auto far = run.place({3, 3}, "TestStriker", 3);
        EXPECT_FALSE(hears(run, dna, attack_by(far)));
        const EventPtr attack = attack_by(attacker);
        EXPECT_TRUE(hears(run, dna, attack));
        dna->passive(attack);
        EXPECT_TRUE(attack->_payload.is_true());
        // An attack that had no multiplier takes the DNA's power as its multiplier, 2 or 4.
        EXPECT_EQ(attack->_tertiary, Subject(power));
        // The second finds it infecting already and leaves it.
        second->passive(attack);
        // Had the second DNA acted as well, this would be 4, or 8 when upgraded.
        EXPECT_EQ(attack->_tertiary, Subject(power));
        // A multiplier it had rises.
        const EventPtr multiplied = attack_by(attacker);
        multiplied->_tertiary = 3;
        dna->passive(multiplied);
        // The power is added to the multiplier, not put in its place: 3 becomes 5, or 7 when
        // upgraded.
        EXPECT_EQ(multiplied->_tertiary, Subject(3 + power));
    }
}

TEST(AttackModifiers, WeightlifterPractisesAndKeepsItsArrivingNeighboursBuffs) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        FakeRun run;
        auto lifter = run.place({1, 1}, "Weightlifter", 6, upgraded);
        lifter->appear();
        const auto practices = of_type(run, TYPES::practice);
        ASSERT_EQ(practices.size(), 1u);
        EXPECT_EQ(practices[0]->_payload, Subject("Cricket"));
        // The practice event carries its amount in the damage field.
        EXPECT_EQ(practices[0]->_damage, upgraded ? 2 : 1);
        EXPECT_FALSE(practices[0]->_animate);
        run.queued.clear();

        auto ambusher = run.place({1, 0}, "TestAmbusher", 3);
        // The sentry is a neighbour as well, so distance can't be why its attack is passed over.
        auto sentry = run.place({0, 1}, "TestSentry", 2);
        EXPECT_FALSE(hears(run, lifter, attack_by(sentry)));
        const EventPtr attack = attack_by(ambusher, SOURCE_TYPES::appear);
        EXPECT_TRUE(hears(run, lifter, attack));
        lifter->passive(attack);
        // The hook marks the waiting attack through this field and leaves the ambusher itself to
        // the later steps.
        EXPECT_TRUE(attack->_secondary.is_true());
    }
}

}  // namespace
}  // namespace tierfall::token_testing
