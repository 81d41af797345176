// Tokens with uses and corner tokens: what each hears, what it does with a use and when it spends
// one, and the corner rule each follows as it arrives. The piece under test stands in the middle
// (off every corner) unless a case puts it on the corner (0,0).
//
//        col 0     col 1     col 2
//   row 0 corner   above
//   row 1  left    [kind]    right
//   row 2          below
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/rules/tokens/countdown_fixture.hpp"

namespace tierfall::token_testing {
namespace {

using Strings = std::vector<std::string>;
using Heard = std::vector<std::pair<Stat, InsertAt::Kind>>;
// Column first, then row, so (1,0) is its neighbour to the right. Corner kinds are placed here
// when they are meant to stay awake and work.
constexpr BoardIndex kCorner{0, 0};
constexpr auto kEnd = InsertAt::Kind::end;
constexpr auto kFront = InsertAt::Kind::front;

// Asks whether the piece would answer the event with its passive, and where in the queue that
// would go. An empty list means it lets the event be. What the passive then does is checked
// separately, through passive_of().
Heard passives(CountdownRun& run, const std::shared_ptr<Token>& piece, const EventPtr& event) {
    return run.heard(piece, event, TRIGGER_TYPES::passive);
}

// What the passive hook queued, one line each.
Strings passive_of(CountdownRun& run, const std::shared_ptr<Token>& piece, const EventPtr& cause) {
    // Cleared first, so the lines returned come from this one act. They stay queued afterwards,
    // and tests that need more than the text read the events from the run right after the call.
    // The hook is called directly, so whether the piece would have heard the cause plays no part.
    run.queued.clear();
    piece->passive(cause);
    return run.described();
}

// ---- The corner rule ------------------------------------------------------------------------

TEST(CornerTokens, OffACornerTheyExhaustThemselvesAtOnceAndOnOneTheyAreWoken) {
    // Each kind is tried in the middle first and then on the corner, in the same run.
    for (const char* kind : {"RacingPlane", "SailBoat", "Ship", "SpeedBoat"}) {
        SCOPED_TRACE(kind);
        CountdownRun run;
        auto off = run.place(kMiddle, kind, 6);
        run.queued.clear();
        off->first_appear();
        EXPECT_EQ(run.described(),
                  Strings{"trigger exhaust " + std::string(kind) + "(1,1) quietly"});
        // The front of the queue is what makes it "at once": the exhaustion goes ahead of whatever
        // is already waiting.
        EXPECT_EQ(run.queued[0].place, kFront);

        auto on = run.place(kCorner, kind, 6);
        // Asleep beforehand, so that being awake at the end shows the corner rule woke it.
        on->_active = false;
        // Drops the exhaustion the first piece queued; otherwise the check for an empty queue
        // would fail on it.
        run.queued.clear();
        on->first_appear();
        EXPECT_TRUE(run.queued.empty());
        EXPECT_TRUE(on->_active);
    }
}

// ---- What each hears ----------------------------------------------------------------------

TEST(TokensWithUses, EachHearsItsOwnEventsOnly) {
    // One board serves every kind, and a new piece takes over the cell of the one before it.
    // TestPlain and TestStriker stay throughout as the two kinds of bystander.
    CountdownRun run;
    auto other = run.place(kRight, "TestPlain", 3);
    auto striker = run.place(kLeft, "TestStriker", 3);

    auto baseball = run.place(kMiddle, "Baseball", 1);
    EXPECT_EQ(passives(run, baseball, trigger_on(other, TRIGGER_TYPES::exhaust)),
              (Heard{{0, kEnd}}));
    // The Baseball's own exhaustion must not set it off.
    EXPECT_TRUE(passives(run, baseball, trigger_on(baseball, TRIGGER_TYPES::exhaust)).empty());
    // From here on the other token is asleep. Its exhaustion is now no news, so the same event
    // that was heard above is ignored. This has to come after the first check, which needs it
    // awake.
    other->_active = false;
    EXPECT_TRUE(passives(run, baseball, trigger_on(other, TRIGGER_TYPES::exhaust)).empty());

    auto golfer = run.place(kMiddle, "Golfer", 5);
    // Of the two spawns just the striker's counts for the Golfer; the TestPlain one is let be.
    EXPECT_EQ(passives(run, golfer, about(TYPES::spawn, striker)), (Heard{{0, kEnd}}));
    EXPECT_TRUE(passives(run, golfer, about(TYPES::spawn, other)).empty());

    // All three stand on the corner because the SailBoat needs one. The end of an action is the
    // near miss: it is not the end of the turn.
    for (const char* kind : {"Fountain", "RockClimber", "SailBoat"}) {
        SCOPED_TRACE(kind);
        auto piece = run.place(kCorner, kind, 5);
        EXPECT_EQ(passives(run, piece, event_of(TYPES::turn_end)), (Heard{{0, kEnd}}));
        EXPECT_TRUE(passives(run, piece, event_of(TYPES::action_end)).empty());
    }
    auto plane = run.place(kCorner, "RacingPlane", 6);
    // The very spawn the Golfer ignored, of a token that is still asleep: the plane asks for
    // neither an attacker nor an active piece.
    EXPECT_EQ(passives(run, plane, about(TYPES::spawn, other)), (Heard{{0, kEnd}}));
    EXPECT_TRUE(passives(run, plane, event_of(TYPES::turn_end)).empty());
}

// ---- Acting and spending uses ---------------------------------------------------------------

// Runs the piece's passive `times` times (each spends a use), then reads its uses and whether
// its last act queued its exhaustion.
struct Spent {
    Stat uses_left;
    bool exhausted;
};
// Each round overwrites the lines of the one before, so exhausted speaks of the last act alone;
// with times at 0 it is false. The cause is a turn's end even for a kind that listens for spawns,
// which works because the passive is called directly.
Spent act_times(CountdownRun& run, const std::shared_ptr<Token>& piece, int times) {
    Strings last;
    for (int i = 0; i < times; ++i) last = passive_of(run, piece, event_of(TYPES::turn_end));
    // Rebuilds the full line, for example "trigger exhaust Golfer(1,1) quietly", and looks for an
    // exact match.
    return {piece->_countdown,
            std::find(last.begin(), last.end(),
                      "trigger exhaust " + piece->_token_name + "(" +
                          std::to_string(piece->_index.column) + "," +
                          std::to_string(piece->_index.row) + ") quietly") != last.end()};
}

TEST(TokensWithUses, GolferBuffsTheSpawnerAndIsExhaustedAfterItsFourthBuff) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        CountdownRun run;
        auto golfer = run.place(kMiddle, "Golfer", 5, upgraded);
        EXPECT_EQ(golfer->_countdown, 4);
        // The first of the four uses. The whole list is compared, so an exhaustion queued too
        // early would fail here.
        EXPECT_EQ(passive_of(run, golfer, event_of(TYPES::spawn)),
                  Strings{"buff damage " + std::string(upgraded ? "10" : "5") + " spawner"});
        // Three more acts: 4 - 1 - 3 = 0, and the last of them brings the exhaustion.
        const Spent after = act_times(run, golfer, 3);
        EXPECT_EQ(after.uses_left, 0);
        EXPECT_TRUE(after.exhausted);
    }
}

// Unlike the Golfer, the Baseball doesn't pay when its passive runs. The passive just queues the
// attack, and post_attack() settles the use once it is known whether something was hit: 2 stays 2
// after a miss, then goes to 1 and 0.
TEST(TokensWithUses, BaseballAttacksAndSpendsAUseForEveryStrikeThatHit) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        CountdownRun run;
        auto baseball = run.place(kMiddle, "Baseball", 1, upgraded);
        EXPECT_EQ(passive_of(run, baseball, event_of(TYPES::trigger)),
                  Strings{std::string("attack ") + (upgraded ? "8" : "4") + " x1 (appear)"});
        baseball->post_attack(false);  // found no enemy
        EXPECT_EQ(baseball->_countdown, 2);
        baseball->post_attack(true);
        EXPECT_EQ(baseball->_countdown, 1);
        // The attack from the passive is still queued; clearing it leaves the exhaustion alone in
        // the list compared below.
        run.queued.clear();
        baseball->post_attack(true);
        EXPECT_EQ(baseball->_countdown, 0);
        EXPECT_EQ(run.described(), Strings{"trigger exhaust Baseball(1,1) quietly"});
    }
}

// Two acts on one board. In the first each bystander is ruled out for its own reason, so nothing
// happens and all 4 uses remain. In the second there are two sleepers in reach.
TEST(TokensWithUses, FountainWakesExhaustedNeighboursAndSpendsAUseOnlyWhenItWokeOne) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        CountdownRun run;
        auto fountain = run.place(kMiddle, "Fountain", 5, upgraded);
        run.place(kRight, "TestPlain");                     // awake
        run.place(kBelow, "TestFood", 0)->_active = false;  // a food is never woken
        run.place({3, 3}, "TestPlain")->_active = false;    // not a neighbour
        EXPECT_TRUE(passive_of(run, fountain, event_of(TYPES::turn_end)).empty());
        EXPECT_EQ(fountain->_countdown, 4);

        run.place(kLeft, "TestStriker")->_active = false;
        run.place(kAbove, "TestBasic")->_active = false;
        const Strings woken = passive_of(run, fountain, event_of(TYPES::turn_end));
        // Each waking is two lines: one token when plain, both when upgraded. Which one the plain
        // Fountain picks is not fixed, so the names are not checked.
        EXPECT_EQ(woken.size(), upgraded ? 4u : 2u);
        for (std::size_t i = 0; i + 1 < woken.size(); i += 2) {
            EXPECT_TRUE(woken[i].starts_with("trigger awake ")) << woken[i];
            // "trigger awake " is 14 characters, so the rest is the token, such as
            // TestStriker(0,1). The trigger must follow the waking of that same token, since the
            // pair belongs together.
            EXPECT_EQ(woken[i + 1], "trigger all " + woken[i].substr(14) + " quietly");
        }
        // One use for the act and not one per token: 4 becomes 3 in the upgraded round as well.
        EXPECT_EQ(fountain->_countdown, 3);
    }
}

// The same sleeper at (3,3) that the Fountain could not reach before. With the InfinityPool held
// it is woken, and the count stays at 4.
TEST(TokensWithUses, FountainWithTheInfinityPoolWakesAnyExhaustedTokenForFree) {
    CountdownRun run;
    run.hold("InfinityPool");
    auto fountain = run.place(kMiddle, "Fountain", 5);
    run.place({3, 3}, "TestPlain")->_active = false;
    EXPECT_EQ(passive_of(run, fountain, event_of(TYPES::turn_end)),
              (Strings{"trigger awake TestPlain(3,3)", "trigger all TestPlain(3,3) quietly"}));
    EXPECT_EQ(fountain->_countdown, 4);
}

TEST(TokensWithUses, RockClimberBuffsARandomAttackingTierAndKeepsItsUseWithoutOne) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        CountdownRun run;
        // A card that doesn't attack gives no tier to choose, so the climber does nothing and
        // keeps its 5 uses.
        run.card(2, "TestPlain");
        auto climber = run.place(kMiddle, "RockClimber", 8, upgraded);
        EXPECT_TRUE(passive_of(run, climber, event_of(TYPES::turn_end)).empty());
        EXPECT_EQ(climber->_countdown, 5);

        // Now there is one attacking card, which makes the random choice certain. The TestPlain
        // piece on the left must stay out of the expected buffs.
        run.card(3, "TestBasic");
        run.place(kRight, "TestBasic", 3);
        run.place(kLeft, "TestPlain", 2);
        const std::string amount = upgraded ? "2" : "1";
        // The tier group of the only attacking card: the card, then its pieces on the board.
        EXPECT_EQ(passive_of(run, climber, event_of(TYPES::turn_end)),
                  (Strings{"buff damage " + amount + " card 3",
                           "buff damage " + amount + " TestBasic(2,1)"}));
        // Two buffs were queued but they are one act, so 5 becomes 4.
        EXPECT_EQ(climber->_countdown, 4);
    }
}

// ---- Corner tokens at work --------------------------------------------------------------------

TEST(CornerTokens, RacingPlaneRaisesTheSpawnersTokenAndSpendsAUse) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        CountdownRun run;
        auto plane = run.place(kCorner, "RacingPlane", 6, upgraded);
        EXPECT_EQ(passive_of(run, plane, event_of(TYPES::spawn)),
                  Strings{std::string("buff level_up ") + (upgraded ? "2" : "1") + " spawner"});
        EXPECT_EQ(plane->_countdown, 4);
    }
}

TEST(CornerTokens, SailBoatMakesJuiceBoxesAndCountsThemDownOnlyOnItsCorner) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        const Stat power = upgraded ? 2 : 1;
        CountdownRun run;
        auto boat = run.place(kCorner, "SailBoat", 6, upgraded);
        run.queued.clear();
        // Calls the appear effect itself; the corner rule sits in first_appear() and is tested
        // above. The upgrade makes two boxes instead of one.
        boat->appear();
        EXPECT_EQ(run.described(), Strings{upgraded ? "create JuiceBox x2 (destroyed)"
                                                    : "create JuiceBox (destroyed)"});

        // The box is not next to the corner, so distance is no limit. TestCounter is there to show
        // that other tokens are not counted down along with it.
        run.place(kRight, "JuiceBox", 0);
        run.place(kLeft, "TestCounter", 2);
        EXPECT_EQ(passive_of(run, boat, event_of(TYPES::turn_end)),
                  Strings{"trigger countdown JuiceBox(2,1)"});
        // The step is carried in the event's _damage and doesn't appear in the line: 1 when plain,
        // 2 when upgraded.
        EXPECT_EQ(run.all_queued()[0]->_damage, power);

        // The JuiceBox is still on the board, so the boat's place is what keeps it idle.
        auto stranded = run.place(kMiddle, "SailBoat", 6, upgraded);
        EXPECT_TRUE(passive_of(run, stranded, event_of(TYPES::turn_end)).empty());
    }
}

// The Ship's steps build on each other: it takes a food, hears an arrival, feeds, falls asleep and
// is woken at the start of a turn. The kept food lasts through all of them, so the order of the
// blocks matters.
TEST(CornerTokens, ShipKeepsACopyOfItsLastFoodAndFeedsItToTokensArrivingNextToIt) {
    CountdownRun run;
    auto ship = run.place(kCorner, "Ship", 8, true);
    auto first = run.place({2, 2}, "TestFood", 0);
    auto second = run.place({3, 2}, "TestFood", 0);
    // A mark to tell the foods apart, since they are otherwise the same kind and tier.
    second->_extra_damage = 7;

    // Fed: a callback for itself at the end, which keeps a copy of the food.
    for (const auto& food : {first, second}) {
        run.queued.clear();
        // A meal is about the eater, with the food as the secondary subject. Hearing it doesn't
        // store the food yet: that happens in the callback, which the test runs by hand with the
        // queued payload.
        EventPtr meal = about(TYPES::consume, ship, SOURCE_TYPES::user);
        meal->_secondary = food->as_subject();
        ship->event_check(meal);
        ASSERT_EQ(run.queued.size(), 1u);
        EXPECT_EQ(run.queued[0].place, kEnd);
        EXPECT_EQ(run.queued[0].events[0]->_type, TYPES::callback);
        ship->callback(run.queued[0].events[0]->_payload);
    }
    ASSERT_TRUE(ship->_sub_token);
    // The 7 belongs to the second food, so the later meal replaced the earlier one.
    EXPECT_EQ(ship->_sub_token->_extra_damage, 7);
    // A different object with the same values: the Ship holds a copy and not the food it was fed.
    EXPECT_NE(ship->_sub_token, second);

    // A neighbour appears: its appearance may not be overtaken, and the Ship's passive goes in
    // front.
    auto arrived = run.place({1, 0}, "TestBasic", 2);
    const EventPtr arrival = about(TYPES::appear, arrived);
    // This call also marks the arrival, so it must come before the check of _no_overtake.
    EXPECT_EQ(passives(run, ship, arrival), (Heard{{0, kFront}}));
    EXPECT_TRUE(arrival->_no_overtake);
    EXPECT_TRUE(
        passives(run, ship, about(TYPES::appear, run.place({3, 3}, "TestBasic", 2))).empty());

    // It arrives with no feeds left: it feeds once and is exhausted.
    EXPECT_EQ(passive_of(run, ship, arrival),
              (Strings{"throw TestFood at TestBasic(1,0)", "trigger exhaust Ship(0,0) quietly",
                       "feed TestFood(3,2) to TestBasic(1,0)"}));
    // The feed is queued last, after the exhaustion, which is why back() finds it.
    const EventPtr feed = run.all_queued().back();
    EXPECT_TRUE(feed->_payload.is_true()) << "the food is used up";
    EXPECT_TRUE(feed->_secondary.token().same_as(ship->_sub_token.get()));

    // At the turn's start on its corner it wakes with power feeds.
    ship->_active = false;
    ship->event_check(event_of(TYPES::turn_start));
    EXPECT_TRUE(ship->_active);
    // This Ship is upgraded, hence 2 feeds. The act below uses one of them and so queues just the
    // throw and the feed, without the third line seen before.
    EXPECT_EQ(ship->_countdown, 2);
    EXPECT_EQ(passive_of(run, ship, arrival).size(),
              2u);  // a feed left after this one: no exhaustion
}

// Without a stored food the arrival brings neither a throw nor a feed, and no exhaustion either.
TEST(CornerTokens, ShipWithoutAFoodFeedsNothing) {
    CountdownRun run;
    auto ship = run.place(kCorner, "Ship", 8);
    auto arrived = run.place({1, 0}, "TestBasic", 2);
    EXPECT_TRUE(passive_of(run, ship, about(TYPES::appear, arrived)).empty());
}

TEST(CornerTokens, SpeedBoatSetsOffAnotherDestroyedEffectAgainRightAfterIt) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        CountdownRun run;
        auto boat = run.place(kCorner, "SpeedBoat", 5, upgraded);
        auto bomb = run.place(kRight, "TestBomb", 2);
        // Kept in a variable because the copies must later be anchored to this same event object.
        const EventPtr destroyed = trigger_on(bomb, TRIGGER_TYPES::destroy);
        EXPECT_EQ(passives(run, boat, destroyed), (Heard{{0, kFront}}));

        run.queued.clear();
        boat->passive(destroyed);
        ASSERT_EQ(run.queued.size(), 1u);
        // The passive itself goes to the front, but the copies are tied to the place right behind
        // the event that caused them, whatever else is waiting.
        EXPECT_EQ(run.queued[0].place, InsertAt::Kind::behind);
        EXPECT_EQ(run.queued[0].anchor, destroyed);
        // Taken by value, as the loop goes on using the same run while it walks through them.
        const std::vector<EventPtr> copies = run.queued[0].events;
        ASSERT_EQ(copies.size(), upgraded ? 2u : 1u);
        // Both copies of the upgraded boat sit in one queue entry. Each is marked as a duplicate
        // and names the boat as its source. If the boat heard them, every copy would bring another
        // and the queue would never run dry.
        for (const EventPtr& again : copies) {
            EXPECT_EQ(again->_source_type, SOURCE_TYPES::duplicate);
            EXPECT_EQ(again->_payload.trigger_type(), TRIGGER_TYPES::destroy);
            EXPECT_TRUE(again->_source_token.token().same_as(boat.get()));
            EXPECT_FALSE(again->_animate);
            EXPECT_EQ(again->_text, "TEXT_AGAIN");
            // A copy is never copied again.
            EXPECT_TRUE(passives(run, boat, again).empty());
        }
        // The destruction of another SpeedBoat is let be as well.
        EXPECT_TRUE(passives(run, boat,
                             trigger_on(run.place(kBelow, "SpeedBoat", 5), TRIGGER_TYPES::destroy))
                        .empty());
        // The same bomb, but its appear effect: the boat answers to the type of trigger and not
        // just to the token.
        EXPECT_TRUE(passives(run, boat, trigger_on(bomb, TRIGGER_TYPES::appear)).empty());
    }
}

}  // namespace
}  // namespace tierfall::token_testing
