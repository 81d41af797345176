// The powers that answer events, attack by themselves and act at a turn's end, through a seeded
// standard run: taken as the market takes them, then heard events and what they queue, plain
// and upgraded.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/tokens/kind_helpers.hpp"
#include "tests/rules/persistents/powers_fixture.hpp"

namespace tierfall::testing {
namespace {

using T = TAG_TYPES;
using G = TRIGGER_TYPES;

// Synthetic kinds that hear nothing: each carries only the tags a power tests.
class QuietKind final : public KindAbility {
public:
    // Unlike the check token below, this class takes its definition from outside, so one class can
    // serve all the rows of the table that follows.
    explicit QuietKind(const KindDef& def) : KindAbility(def) {}
    void event_check(Token&, const EventPtr&, const InsertAt&) override {}
};

// Every row states the same tags and numbers in both blocks, so a kind's own stats do not change
// between its two forms. The damages 3 and 5 and the countdown of 3 are the base values that the
// expected numbers further down build on.
constexpr KindDef kRows[] = {
    {"TestAnswerPassive", {.tags = {T::passive}}, {.tags = {T::passive}}},
    {"TestAnswerAppear", {.tags = {T::appear}}, {.tags = {T::appear}}},
    {"TestAnswerDestroy", {.tags = {T::destroy}}, {.tags = {T::destroy}}},
    {"TestAnswerPassiveEnemy", {.tags = {T::passive, T::enemy}}, {.tags = {T::passive, T::enemy}}},
    {"TestAnswerAttacker", {.tags = {T::attack}, .damage = 3}, {.tags = {T::attack}, .damage = 3}},
    {"TestAnswerStrong", {.tags = {T::attack}, .damage = 5}, {.tags = {T::attack}, .damage = 5}},
    {"TestAnswerClock", {.tags = {T::countdown}, .countdown = 3}, {.tags = {T::countdown}, .countdown = 3}},
    {"TestAnswerFixed", {.tags = {T::immovable}}, {.tags = {T::immovable}}},
};
// Registration is a side effect of initialising this constant. No code reads the value, hence the
// attribute, but removing the line would leave the row names unknown to the tests that put them on
// the board.
[[maybe_unused]] const bool kRegistered = register_token_rows_as<QuietKind>(kRows);

// A check token: every damage read gains 1.
class TestAnswerCheck final : public KindAbility {
public:
    static constexpr KindDef kDef = {"TestAnswerCheck", {.tags = {T::damage_check}}, {.tags = {T::damage_check}}};
    TestAnswerCheck() : KindAbility(kDef) {}
    void event_check(Token&, const EventPtr&, const InsertAt&) override {}
    // The raise ignores which token is being read and where it stands. Reads of anything other
    // than damage pass through unchanged.
    void damage_check(Token&, StatCheck& check) override {
        if (check.is_damage()) check.add(1);
    }
};
REGISTER_TOKEN("TestAnswerCheck", TestAnswerCheck)

EventPtr piece_event(TYPES type, const std::shared_ptr<Token>& piece, SOURCE_TYPES source = SOURCE_TYPES::comp) {
    // Only the primary subject is filled in. A caller that needs a secondary subject, a payload or
    // an amount sets it on the returned event before it is heard.
    EventPtr event = make_event(source, type);
    event->_primary = piece->as_subject();
    return event;
}

// Every event in the list now but the heard one.
std::vector<EventPtr> queued_besides(PowerRun& run, const EventPtr& heard) {
    // The comparison is by pointer, so a clone of the heard event still counts as queued. Passing
    // null leaves no real event out, which suits tests that have no single heard event to skip.
    std::vector<EventPtr> queued;
    for (const EventPtr& event : run.main().runner().events())
        if (event != heard) queued.push_back(event);
    return queued;
}

// Without a kind, any event of the type counts. With one, the payload must also hold that trigger
// type, so a trigger of another kind is not counted.
int count_of(const std::vector<EventPtr>& events, TYPES type, std::optional<G> kind = std::nullopt) {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const EventPtr& event) {
        return event->_type == type && (!kind || event->_payload.trigger_type() == kind);
    }));
}

// ---- Repeats -----------------------------------------------------------------------------------

TEST(PowersAnswering, RepeatingPowersCopyTheEventsTheyMatchRightBehindThem) {
    // One row is one power, one piece and one heard event. An empty trigger switches the row to a
    // meal in which the piece is what gets eaten.
    struct Case {
        const char* power;
        bool upgraded;
        const char* kind;
        int tier;
        BoardIndex cell;
        // A trigger of this kind, or (none) a meal of the piece.
        std::optional<G> trigger;
        int copies;
    };
    // Several rows differ in one thing from a neighbour, to pin a single condition. Triplet copies
    // a passive trigger at tier 3 but not at tier 2; plain Truck copies one at {0, 0} but not at
    // {3, 3}. An exhaust trigger is copied by Truck and not by Triplet.
    const Case cases[] = {
        {"Triplet", false, "TestAnswerPassive", 3, {1, 1}, G::passive, 1},
        {"Triplet", true, "TestAnswerPassive", 3, {1, 1}, G::countdown, 2},
        {"Triplet", false, "TestAnswerPassive", 3, {1, 1}, G::exhaust, 0},
        {"Triplet", false, "TestAnswerPassive", 3, {1, 1}, G::complete_countdown, 0},
        {"Triplet", false, "TestAnswerPassive", 2, {1, 1}, G::passive, 0},
        {"Truck", false, "TestAnswerPassive", 2, {0, 0}, G::passive, 1},
        {"Truck", false, "TestAnswerPassive", 2, {0, 0}, G::exhaust, 1},
        {"Truck", false, "TestAnswerPassive", 2, {3, 3}, G::passive, 0},
        {"Truck", true, "TestAnswerPassive", 2, {3, 3}, G::awake, 1},
        {"Truck", true, "TestAnswerAppear", 2, {3, 0}, G::appear, 0},
        {"Truck", true, "TestAnswerPassiveEnemy", 2, {0, 3}, G::passive, 0},
        {"TacoTuesday", false, "Chips", 0, {1, 1}, std::nullopt, 1},
        {"TacoTuesday", true, "Chips", 0, {1, 1}, std::nullopt, 2},
        {"TacoTuesday", true, "Salad", 0, {1, 1}, std::nullopt, 0},
        {"TacoTuesday", true, "Potato", 0, {1, 1}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.power) + (c.upgraded ? "+ " : " ") + c.kind + " tier " + std::to_string(c.tier) +
                     (c.trigger ? " " + std::string(to_string(*c.trigger)) : " meal"));
        // A new run for each row keeps powers, pieces and queued events of one case from being
        // counted in the next.
        PowerRun run;
        run.take(c.power, c.upgraded);
        const std::shared_ptr<Token> piece = run.put(c.cell, c.kind, c.tier);
        EventPtr heard;
        if (c.trigger) {
            heard = PowerRun::trigger_on(piece, *c.trigger);
        } else {
            // The eater is the primary subject of a meal and the eaten piece the secondary one. It
            // stands at {2, 2}, clear of the {1, 1} that the meal rows use for the food.
            const std::shared_ptr<Token> eater = run.put({2, 2}, "TestAnswerAttacker", 2);
            heard = piece_event(TYPES::consume, eater);
            heard->_secondary = piece->as_subject();
        }
        const std::vector<EventPtr> behind = run.hear(heard);
        EXPECT_EQ(copies_in(behind), c.copies);
        // Looking at the first entries checks the order as well as the number: with 2 copies,
        // entries 0 and 1 behind the heard event must both have its type, so nothing else may slip
        // in between.
        for (int i = 0; i < c.copies; ++i) EXPECT_EQ(behind[static_cast<std::size_t>(i)]->_type, heard->_type);
        // A copy is never copied again.
        run.drop_events();
        // The source type is the one thing changed on the clone, so it must be that mark that
        // stops the power. Without such a stop, a copy could be answered by a further copy.
        EventPtr copy = heard->clone();
        copy->_source_type = SOURCE_TYPES::duplicate;
        EXPECT_EQ(copies_in(run.hear(copy)), 0);
    }
}

TEST(PowersAnswering, TwoTrucksEachAddACopy) {
    PowerRun run;
    run.take("Truck");
    run.take("Truck");
    const std::shared_ptr<Token> piece = run.put({0, 0}, "TestAnswerPassive", 2);
    // The count is 1 + 1. A third copy would mean that one Truck had answered the copy made by the
    // other.
    EXPECT_EQ(copies_in(run.hear(PowerRun::trigger_on(piece, G::passive))), 2);
}

TEST(PowersAnswering, ACheckTokenInTrucksCornerCountsTwiceAndOnceWhenExhausted) {
    PowerRun run;
    const std::shared_ptr<Persistent> truck = run.take("Truck");
    const std::shared_ptr<Token> checker = run.put({0, 0}, "TestAnswerCheck", 1);
    const std::shared_ptr<Token> attacker = run.put({2, 2}, "TestAnswerAttacker", 2);
    // The attacker's base damage is 3. The checker adds 1 for itself and Truck makes it count once
    // more, which gives 5.
    EXPECT_EQ(attacker->get_damage(), 3 + 2);
    // Exhausting the checker removes its own count but leaves the one that Truck adds, so the
    // damage falls from 5 to 4. Exhausting Truck as well takes that last one away and leaves the
    // base 3.
    checker->activate(false);
    EXPECT_EQ(attacker->get_damage(), 3 + 1);
    truck->activate(false);
    EXPECT_EQ(attacker->get_damage(), 3);
    // Not in the corner: only its own count.
    truck->activate(true);
    // The exhausted checker is replaced by a new one outside the corner. Truck has to be switched
    // on again first, or a result of 4 would say nothing about the cell.
    run.clear({0, 0});
    run.put({1, 0}, "TestAnswerCheck", 1);
    EXPECT_EQ(attacker->get_damage(), 3 + 1);
}

// ---- Forced triggers ---------------------------------------------------------------------------

TEST(PowersAnswering, UmbrellaAndWormsForceTheHooksOfTheTokensTheyMatch) {
    // The forced field is the hook the power should fire on the piece, which differs from the
    // event it hears: Umbrella hears a kill and fires appear, Worms hears an appear and fires
    // destroy.
    struct Case {
        const char* power;
        bool upgraded;
        const char* kind;
        int tier;
        TYPES heard;
        G forced;
        int triggers;
    };
    // The Worms rows fix its upper tier: plain answers tiers 0 and 2 but not 3, upgraded answers 3
    // with two triggers but not 4. The rows whose kind lacks the tag of the forced hook expect no
    // trigger, even where the tier would fit.
    const Case cases[] = {
        {"Umbrella", false, "TestAnswerAppear", 4, TYPES::kill, G::appear, 2},
        {"Umbrella", true, "TestAnswerAppear", 4, TYPES::kill, G::appear, 4},
        {"Umbrella", true, "TestAnswerPassive", 4, TYPES::kill, G::appear, 0},
        {"Worms", false, "TestAnswerDestroy", 2, TYPES::appear, G::destroy, 1},
        {"Worms", false, "TestAnswerDestroy", 0, TYPES::appear, G::destroy, 1},
        {"Worms", false, "TestAnswerDestroy", 3, TYPES::appear, G::destroy, 0},
        {"Worms", true, "TestAnswerDestroy", 3, TYPES::appear, G::destroy, 2},
        {"Worms", true, "TestAnswerDestroy", 4, TYPES::appear, G::destroy, 0},
        {"Worms", true, "TestAnswerAppear", 1, TYPES::appear, G::destroy, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.power) + (c.upgraded ? "+ " : " ") + c.kind + " tier " + std::to_string(c.tier));
        PowerRun run;
        run.take(c.power, c.upgraded);
        const std::shared_ptr<Token> piece = run.put({1, 2}, c.kind, c.tier);
        const std::vector<EventPtr> behind = run.hear(piece_event(c.heard, piece));
        EXPECT_EQ(count_of(behind, TYPES::trigger, c.forced), c.triggers);
        // Events of other types may also lie behind the heard one, so they are skipped rather than
        // failed. A row that expects no triggers makes no checks here.
        for (const EventPtr& event : behind) {
            if (event->_type != TYPES::trigger) continue;
            EXPECT_TRUE(event->_force);
            EXPECT_FALSE(event->_animate);
            EXPECT_EQ(event->_source_type, SOURCE_TYPES::persistent);
        }
    }
}

TEST(PowersAnswering, UmbrellaHearsTheKillOfADestroyedTokenBeforeItIsMarkedDead) {
    PowerRun run;
    run.take("Umbrella");
    const std::shared_ptr<Token> piece = run.put({1, 1}, "TestAnswerAppear", 2);
    // Here the kill comes from the token system itself instead of a handmade event. The two
    // triggers must already be queued when this call returns, before the test runs the list.
    run.main().tokens().destroy_token(*piece);
    EXPECT_EQ(count_of(queued_besides(run, nullptr), TYPES::trigger, G::appear), 2);
    run.main().run_event_list_out();
    // The forced triggers do not rescue the piece: once the list has run out, its cell is empty.
    EXPECT_FALSE(run.at({1, 1}));
}

// Being saved takes both conditions. The same passive piece is lost when it is not exhausted, and
// an exhausted enemy is lost even to the upgraded power.
TEST(PowersAnswering, UltimateFrisbeeSavesOnlyExhaustedTokensThatAreNoEnemies) {
    struct Case {
        bool upgraded;
        const char* kind;
        bool exhausted;
        bool saved;
    };
    const Case cases[] = {
        {false, "TestAnswerPassive", true, true},
        {true, "TestAnswerPassive", true, true},
        {false, "TestAnswerPassive", false, false},
        {true, "TestAnswerPassiveEnemy", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.upgraded ? " upgraded" : " plain") + (c.exhausted ? " exhausted" : ""));
        PowerRun run;
        run.take("UltimateFrisbee", c.upgraded);
        const std::shared_ptr<Token> piece = run.put({2, 1}, c.kind, 3);
        if (c.exhausted) piece->activate(false);
        const EventPtr destroy = piece_event(TYPES::destroy, piece, SOURCE_TYPES::appear);
        const std::vector<EventPtr> behind = run.hear(destroy);
        // The rescue works by switching off the destroy event itself, so the test keeps its
        // pointer and reads the flag after the power has heard it.
        EXPECT_EQ(destroy->_active, !c.saved);
        EXPECT_EQ(count_of(behind, TYPES::trigger, G::awake), c.saved ? 1 : 0);
        // A rescue queues one awake trigger in both forms of the power. The number of triggers of
        // kind all is what the upgrade changes, from 1 to 2.
        EXPECT_EQ(count_of(behind, TYPES::trigger, G::all), c.saved ? (c.upgraded ? 2 : 1) : 0);
        // Running the list lets a destroy event that is still active take its piece off the board,
        // so the cell shows whether the rescue really held.
        run.main().run_event_list_out();
        EXPECT_EQ(run.at({2, 1}) != nullptr, c.saved);
        if (c.saved) {
            // The expectation above does not end the test when it fails, so this assertion guards
            // the dereference on the next line. The piece was exhausted at the start; being active
            // now shows that it was also woken.
            ASSERT_TRUE(run.at({2, 1}));
            EXPECT_TRUE(run.at({2, 1})->_active);
        }
    }
}

// ---- Market value and sports -------------------------------------------------------------------

TEST(PowersAnswering, TheInternetTurnsACardsDamageBuffIntoMarketValue) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        PowerRun run;
        run.take("TheInternet", upgraded);
        // On a board token: nothing.
        const std::shared_ptr<Token> piece = run.put({0, 1}, "TestAnswerAttacker", 2);
        EventPtr buff = piece_event(TYPES::buff, piece);
        buff->_payload = BUFF_TYPES::damage;
        buff->_damage = 1;
        EXPECT_EQ(count_of(run.hear(buff), TYPES::future), 0);
        run.drop_events();
        // The same buff now targets the tier 1 market card. Its amount of 1 should become a future
        // event of 1, or of 2 when upgraded.
        buff = piece_event(TYPES::buff, run.card(1));
        buff->_payload = BUFF_TYPES::damage;
        buff->_damage = 1;
        const std::vector<EventPtr> behind = run.hear(buff);
        // Asserting one future event also makes sure that the list is not empty before front() is
        // read. That event must be the first one behind the buff.
        ASSERT_EQ(count_of(behind, TYPES::future), 1);
        EXPECT_EQ(behind.front()->_damage, upgraded ? 2 : 1);
        EXPECT_EQ(behind.front()->_source_type, SOURCE_TYPES::duplicate);
        run.drop_events();
        // A rise from elsewhere buffs the tokens of one attacking tier, when there is one.
        bool attacking = false;
        // Which cards carry the attack tag depends on the seeded market, so the test works out
        // what to expect from the cards themselves instead of fixing an answer.
        for (int tier = 1; tier <= 8; ++tier) attacking = attacking || run.card(tier)->has_tag(T::attack);
        EventPtr future = make_event(SOURCE_TYPES::appear, TYPES::future);
        future->_damage = 1;
        const std::vector<EventPtr> buffs = run.hear(future);
        // The number of buffs depends on the board and the chosen tier, so just their presence is
        // compared. When no card attacks, there must be none.
        EXPECT_EQ(count_of(buffs, TYPES::buff) > 0, attacking);
        for (const EventPtr& made : buffs) EXPECT_EQ(made->_source_type, SOURCE_TYPES::duplicate);
    }
}

TEST(PowersAnswering, SwimmerPractisesOtherSportsOfAnotherSourcesPractice) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        PowerRun run;
        const std::shared_ptr<Persistent> swimmer = run.take("Swimmer", upgraded);
        EventPtr practice = make_event(SOURCE_TYPES::appear, TYPES::practice);
        practice->_payload = "Tennis";
        // The amount is 2 on purpose: the practices made in answer must each have an amount of 1,
        // which shows that the heard amount is not passed on.
        practice->_damage = 2;
        const std::vector<EventPtr> behind = run.hear(practice);
        // The assertion also protects the indexing below, since it guarantees at least as many
        // entries as the loop reads.
        ASSERT_EQ(count_of(behind, TYPES::practice), upgraded ? 2 : 1);
        for (int i = 0; i < (upgraded ? 2 : 1); ++i) {
            EXPECT_NE(*behind[static_cast<std::size_t>(i)]->_payload.name(), "Tennis");
            EXPECT_EQ(behind[static_cast<std::size_t>(i)]->_damage, 1);
        }
        run.drop_events();
        // This practice differs from the first in its source token. Swimmer must not answer
        // itself, or the practice it makes could set off yet another one.
        EventPtr own = practice->clone();
        own->_source_token = swimmer->as_subject();
        EXPECT_EQ(count_of(run.hear(own), TYPES::practice), 0);
    }
}

TEST(PowersAnswering, WrestlerScoresTheFirstArrivalOfATurnOnly) {
    struct Case {
        bool upgraded;
        int tier;
        int actions;
        Stat points;
    };
    // The scoring rows fit half the tier rounded up when plain and the whole tier when upgraded:
    // tier 9 gives 5 or 9, tier 1 gives 1 when plain. Tier 4 with 4 actions left expects 0 where
    // that rule would give 2, so there the action count is what blocks the score.
    const Case cases[] = {
        {false, 1, 3, 1}, {false, 8, 3, 4}, {true, 8, 3, 8}, {false, 9, 2, 5}, {true, 9, 2, 9},
        {false, 4, 4, 0}, {false, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.upgraded ? "upgraded tier " : "plain tier ") + std::to_string(c.tier) + " actions " +
                     std::to_string(c.actions));
        PowerRun run;
        const std::shared_ptr<Persistent> wrestler = run.take("Wrestler", c.upgraded);
        // The action count has to be set before the arrival is heard, because it decides whether
        // the arrival scores.
        run.main().records().set_actions_left(c.actions);
        const std::shared_ptr<Token> piece = run.put({1, 1}, "TestAnswerAttacker", c.tier);
        const std::vector<EventPtr> behind = run.hear(piece_event(TYPES::appear, piece));
        // Points are summed over all practice events, so the test does not care whether they come
        // as one event or several. An event without an amount adds 0.
        Stat points = 0;
        for (const EventPtr& event : behind)
            if (event->_type == TYPES::practice) points += event->_damage.value_or(0);
        EXPECT_EQ(points, c.points);
        EXPECT_EQ(count_of(behind, TYPES::trigger, G::exhaust), c.points > 0 ? 1 : 0);
        // Rows without a score stop here, since the checks that follow are about a wrestler that
        // has used up its turn.
        if (c.points == 0) continue;
        // The power is off as soon as it has scored, before the queued exhaust trigger runs, so a
        // second arrival in the same list could not score either.
        EXPECT_FALSE(wrestler->_active);
        run.main().run_event_list_out();
        // A second arrival in the turn is not scored; the next turn's start switches it on.
        const std::shared_ptr<Token> second = run.put({2, 2}, "TestAnswerAttacker", c.tier);
        EXPECT_EQ(count_of(run.hear(piece_event(TYPES::appear, second)), TYPES::practice), 0);
        run.drop_events();
        run.hear(make_event(SOURCE_TYPES::comp, TYPES::turn_start));
        EXPECT_TRUE(wrestler->_active);
    }
}

// ---- Attackers ---------------------------------------------------------------------------------

TEST(PowersStriking, AttackersAttackAtTheTurnsEndWithTheDamageTheyWorkOut) {
    struct Case {
        const char* power;
        bool upgraded;
        int deaths;
        std::vector<const char*> attackers;
        Stat damage;
        int strikes;
    };
    // The Superhero rows fit a base of 2 plus a step for each full 20 deaths, 2 when plain and 4
    // when upgraded. So 19 deaths give 2 and 20 give 4; with the upgrade, 45 deaths give 2 + 8,
    // and the check token makes it 11. WindChimes takes the lowest attacker, 3 out of 3 and 5 in
    // either order, and 0 when there is none.
    const std::vector<Case> cases = {
        {"Robot", false, 0, {}, 1, 1},
        {"Robot", true, 0, {"TestAnswerCheck"}, 2, 1},
        {"Superhero", false, 19, {}, 2, 2},
        {"Superhero", false, 20, {}, 4, 2},
        {"Superhero", true, 20, {}, 6, 3},
        {"Superhero", true, 45, {"TestAnswerCheck"}, 11, 3},
        {"WindChimes", false, 0, {}, 0, 1},
        {"WindChimes", false, 0, {"TestAnswerAttacker", "TestAnswerStrong"}, 3, 1},
        {"WindChimes", true, 0, {"TestAnswerStrong", "TestAnswerAttacker"}, 3, 2},
        // A check token raises the attackers, and so the chimes, but not the chimes again.
        {"WindChimes", false, 0, {"TestAnswerAttacker", "TestAnswerCheck"}, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.power) + (c.upgraded ? "+" : "") + " deaths " + std::to_string(c.deaths));
        PowerRun run;
        const std::shared_ptr<Persistent> power = run.take(c.power, c.upgraded);
        // Deaths are written straight into the history, so a row can reach an exact count such as
        // 19 or 20 without killing tokens.
        for (int i = 0; i < c.deaths; ++i) run.main().history().deaths.emplace_back("Ant");
        int at = 0;
        for (const char* kind : c.attackers) run.put({at++, 3}, kind, 2);
        const EventPtr end = make_event(SOURCE_TYPES::comp, TYPES::turn_end);
        std::vector<EventPtr> attacks;
        for (const EventPtr& event : run.hear(end))
            if (event->_type == TYPES::attack && event->_source_token == power->as_subject()) attacks.push_back(event);
        // Several strikes are one attack event with a quantity, not several events: upgraded
        // Superhero queues a single attack with a quantity of 3.
        ASSERT_EQ(attacks.size(), 1u);
        EXPECT_EQ(attacks.front()->_damage, c.damage);
        EXPECT_EQ(attacks.front()->_quantity, c.strikes);
        EXPECT_EQ(attacks.front()->_source_type, SOURCE_TYPES::passive);
    }
}

TEST(PowersStriking, RobotGrowsOnlyWhenAnUpgradedCardIsChosenAndNeverPastFourTargets) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        PowerRun run;
        const std::shared_ptr<Persistent> robot = run.take("Robot", upgraded);
        TokenAbility& ability = *robot->_token_ability;
        // Damage, multistrike and number of targets are added up because a step of growth may go
        // to any of them. The test fixes the total and leaves open where a step lands. It reads
        // the ability afresh on each call.
        const auto growth = [&] {
            return ability._damage + ability._multistrike + static_cast<Stat>(ability._targets.size());
        };
        const Stat before = growth();
        // The card is not upgraded yet, so choosing it must change nothing.
        run.hear(piece_event(TYPES::select, run.card(2)));
        EXPECT_EQ(growth(), before);
        run.drop_events();
        // The card is set again under its own name, so from here on its upgraded state is the
        // difference, not its kind.
        run.main().cards().set_card(2, run.card(2)->_token_name, true, true);
        for (int round = 1; round <= 12; ++round) {
            run.hear(piece_event(TYPES::select, run.card(2)));
            run.drop_events();
            // Plain grows by 1 and upgraded by 2 a round, so after 12 rounds the total is up by 12
            // or 24. The targets stop at 4, so growth beyond that has to go into damage or
            // multistrike and may not be lost.
            EXPECT_EQ(growth(), before + round * (upgraded ? 2 : 1));
            EXPECT_LE(ability._targets.size(), 4u);
            // Targets must be the positions 0, 1, 2 and so on in order, with no gap and no repeat.
            for (std::size_t i = 0; i < ability._targets.size(); ++i) EXPECT_EQ(ability._targets[i], static_cast<int>(i));
        }
    }
}

TEST(PowersStriking, StrawberryIdolRaisesOnlyStrawberries) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        const std::shared_ptr<Token> berry = run.put({0, 0}, "Strawberry", 0);
        const std::shared_ptr<Token> banana = run.put({1, 0}, "Banana", 0);
        // Both values are read before the idol is taken, so the later reads show its effect on
        // tokens that were already on the board.
        const Stat berry_before = berry->get_damage();
        const Stat banana_before = banana->get_damage();
        run.take("StrawberryIdol", upgraded);
        EXPECT_EQ(berry->get_damage(), berry_before + (upgraded ? 5 : 2));
        EXPECT_EQ(banana->get_damage(), banana_before);
    }
}

TEST(PowersStriking, UnderStrawberryIdolStrawberryPieFeedsTheSpawnersTokenTheRaisedStrawberry) {
    PowerRun run;
    const std::shared_ptr<Token> eater = run.main().pieces().spawner_piece();
    ASSERT_TRUE(eater);
    // The spawner's piece comes from the seeded run and may have none of these tags. The meal then
    // leaves its damage as it was, so the expected rise is 4 or 0.
    const bool buffed = eater->has_tag(T::attack) || eater->has_tag(T::infect) || eater->has_tag(T::consumeable);
    const Stat before = eater->get_damage();
    run.take("StrawberryIdol");
    run.take("StrawberryPie");
    const std::size_t eaten = run.main().history().consumed.size();
    // Hearing the turn's end queues the meal; the damage and the history change once the list has
    // run out.
    run.hear(make_event(SOURCE_TYPES::comp, TYPES::turn_end));
    run.main().run_event_list_out();
    EXPECT_EQ(eater->get_damage(), before + (buffed ? 4 : 0));
    EXPECT_GE(run.main().history().consumed.size(), std::max<std::size_t>(eaten, 1));
}

// ---- Turn's end --------------------------------------------------------------------------------

TEST(PowersAtTurnEnd, TurnEndPowersQueueTheirWorkWhenTheTurnEnds) {
    struct Case {
        const char* power;
        bool upgraded;
        std::function<void(PowerRun&)> board;
        TYPES made;
        int count;
    };
    const auto clocks = [](PowerRun& run) {
        run.put({0, 0}, "TestAnswerClock", 2);
        run.put({2, 1}, "TestAnswerClock", 2);
    };
    // A mixed table of four: plain RecyclingPlant remakes one of them and upgraded two. The board
    // of Strawberry and Wine further down expects no transform at all, even when upgraded.
    const auto dishes = [](PowerRun& run) {
        run.put({0, 0}, "Chips", 0);
        run.put({1, 0}, "Salad", 0);
        run.put({2, 0}, "Apple", 0);
        run.put({3, 0}, "Wine", 0);
    };
    // Three different tokens, one of them immovable. Upgraded StrawberryPie makes three meals
    // here, while Supervillain queues a single callback whatever the number of tokens.
    const auto figures = [](PowerRun& run) {
        run.put({0, 0}, "TestAnswerAttacker", 2);
        run.put({1, 0}, "TestAnswerFixed", 2);
        run.put({2, 0}, "Apple", 0);
    };
    // Four tokens of tier 5 share one line and a tier 4 token stands beside it. SlotMachine should
    // queue three triggers for this board and none for an empty one.
    const auto fives = [](PowerRun& run) {
        for (int i = 0; i < 4; ++i) run.put({i, 1}, "TestAnswerPassive", 5);
        run.put({0, 2}, "TestAnswerPassive", 4);
    };
    const auto nothing = [](PowerRun&) {};
    const std::vector<Case> cases = {
        {"Rainstorm", false, clocks, TYPES::trigger, 2},
        {"Rainstorm", true, nothing, TYPES::trigger, 0},
        {"RecyclingPlant", false, dishes, TYPES::transform, 1},
        {"RecyclingPlant", true, dishes, TYPES::transform, 2},
        {"RecyclingPlant", true, [](PowerRun& run) {
             run.put({0, 0}, "Strawberry", 0);
             run.put({1, 0}, "Wine", 0);
         }, TYPES::transform, 0},
        {"Ribbet", false, nothing, TYPES::craft, 1},
        {"Ribbet", true, nothing, TYPES::craft, 2},
        {"StrawberryPie", false, figures, TYPES::consume, 1},
        {"StrawberryPie", true, figures, TYPES::consume, 3},
        {"Supervillain", false, figures, TYPES::callback, 1},
        {"SlotMachine", false, fives, TYPES::trigger, 3},
        {"SlotMachine", false, nothing, TYPES::trigger, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.power) + (c.upgraded ? "+" : ""));
        PowerRun run;
        run.take(c.power, c.upgraded);
        c.board(run);
        const EventPtr end = make_event(SOURCE_TYPES::comp, TYPES::turn_end);
        run.hear(end);
        std::vector<EventPtr> made;
        // The whole list is searched, so it does not matter where the power placed its work.
        // Matching the source token keeps out events of the same type that something else queued
        // at the turn's end.
        for (const EventPtr& event : queued_besides(run, end))
            if (event->_type == c.made && event->_source_token == run.main().find_persistent(c.power)->as_subject())
                made.push_back(event);
        EXPECT_EQ(static_cast<int>(made.size()), c.count);
    }
}

TEST(PowersAtTurnEnd, RainstormLowersEveryCountdownAndCompletesItOnce) {
    PowerRun run;
    run.take("Rainstorm", true);
    const std::shared_ptr<Token> clock = run.put({1, 1}, "TestAnswerClock", 2);
    // The countdown is lowered by hand to 1, less than the step that Rainstorm will take.
    clock->_countdown = 1;
    run.hear(make_event(SOURCE_TYPES::comp, TYPES::turn_end));
    const std::vector<EventPtr> queued = queued_besides(run, nullptr);
    const auto step = std::find_if(queued.begin(), queued.end(), [](const EventPtr& event) {
        return event->_payload.trigger_type() == G::countdown;
    });
    ASSERT_NE(step, queued.end());
    // The step keeps its full size of 4 although just 1 is left on the clock, so the amount is not
    // cut down to the remaining countdown.
    EXPECT_EQ((*step)->_damage, 4);
}

TEST(PowersAtTurnEnd, RecyclingPlantNeverMakesAnExcludedDishNorTheSameOne) {
    for (int round = 0; round < 12; ++round) {
        // The round number goes into the run's name to vary the run, so the rule is tried on a
        // range of picks and not on a single one.
        PowerRun run("Recycling" + std::to_string(round));
        run.take("RecyclingPlant", true);
        run.put({0, 0}, "Chips", 0);
        run.put({1, 0}, "Chips", 0);
        run.hear(make_event(SOURCE_TYPES::comp, TYPES::turn_end));
        for (const EventPtr& event : queued_besides(run, nullptr)) {
            if (event->_type != TYPES::transform) continue;
            // The event refers to the new token weakly, so it has to be locked and checked before
            // its name is read. The transform is inspected while still queued, not after it has
            // run.
            const std::shared_ptr<Token> into = event->_secondary.token().lock();
            ASSERT_TRUE(into);
            // Both dishes on the board are Chips, so Chips in this list covers the rule against
            // remaking the same dish; the other four names are the excluded ones.
            for (const char* banned : {"Chips", "Wine", "Champagne", "Sake", "Prosecco"}) EXPECT_NE(into->_token_name, banned);
            EXPECT_TRUE(is_dish_name(into->_token_name));
        }
    }
}

TEST(PowersAtTurnEnd, SupervillainRemakesMovableTokensAndSurferCopiesExhaustedOnesAtAWavesEnd) {
    {
        PowerRun run;
        run.take("Supervillain");
        run.put({0, 0}, "TestAnswerFixed", 2);
        run.put({1, 0}, "TestAnswerAttacker", 2);
        run.hear(make_event(SOURCE_TYPES::comp, TYPES::turn_end));
        run.main().run_event_list_out();
        // The comparisons below add 1 or 0 to these counts. One of each kind afterwards shows that
        // remaking neither loses nor doubles a token. The attacker's new cell is not checked,
        // while the immovable token must still be at {0, 0}.
        int fixed = 0, attackers = 0;
        for (const std::shared_ptr<Token>& piece : ordered_tokens(run.main())) {
            fixed += piece->_token_name == "TestAnswerFixed";
            attackers += piece->_token_name == "TestAnswerAttacker";
        }
        EXPECT_EQ(fixed, 1);
        EXPECT_EQ(attackers, 1);
        ASSERT_TRUE(run.at({0, 0}));
        EXPECT_EQ(run.at({0, 0})->_token_name, "TestAnswerFixed");
    }
    struct Wave {
        int remaining;
        bool endgame;
        int copies;
    };
    // The first wave has ended and expects 2 copies although three tokens are exhausted, so the
    // number is capped. Enemies still to come, or the endgame flag, bring it down to 0.
    for (const Wave w : {Wave{0, false, 2}, Wave{3, false, 0}, Wave{0, true, 0}}) {
        SCOPED_TRACE("remaining " + std::to_string(w.remaining) + (w.endgame ? " endgame" : ""));
        PowerRun run;
        run.take("Surfer");
        run.main().enemies().wave_remaining = w.remaining;
        run.main().endgame = w.endgame;
        for (int i = 0; i < 3; ++i) run.put({i, 0}, "TestAnswerPassive", 2)->activate(false);
        // This fourth token stays active, so the board is not made up of exhausted tokens alone.
        run.put({3, 0}, "TestAnswerPassive", 2);
        const EventPtr end = make_event(SOURCE_TYPES::comp, TYPES::turn_end);
        run.hear(end);
        EXPECT_EQ(count_of(queued_besides(run, end), TYPES::create), w.copies);
    }
}

}  // namespace
}  // namespace tierfall::testing
