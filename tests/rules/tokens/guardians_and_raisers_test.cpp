// Guardians and stat raisers: which destructions and exhaustions each guardian cancels and what
// it queues instead; and which events each stat raiser hears and the buffs it queues.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rules/core/token.hpp"
#include "rules/tokens/kind_helpers.hpp"
#include "tests/rules/tokens/quiet_listener_fixture.hpp"

namespace tierfall::token_testing {
namespace {

// ---- Guardians -------------------------------------------------------------------------------

// The guardian stands at (1,1); the blow aims at a TestBasic on `target` (or at the guardian).
struct GuardCase {
    const char* kind;
    bool upgraded;
    BoardIndex target;  // none: the guardian itself
    bool exhaust;       // an exhaust trigger instead of a destroy event
    // True expects exactly one activation, placed at the front; false expects an empty list, so a
    // trigger queued at another place fails the row too.
    bool guarded;
};

// Rows for a kind differ in one thing at a time, so that a failure points at one rule. From (1,1)
// the plain Hospital covers the neighbours (2,1) and (1,0) but not (3,1), two cells away, nor
// itself. Upgraded, it covers (3,1), (1,3) and itself, but still not (3,3), which shares neither
// its row nor its column. Mountain and Snail reach as far as (3,3) but ignore exhaustion.
const GuardCase kGuardCases[] = {
    {"Hospital", false, {2, 1}, false, true},
    {"Hospital", false, {1, 0}, true, true},
    {"Hospital", false, {3, 1}, false, false},
    {"Hospital", false, BoardIndex::none(), false, false},
    {"Hospital", true, {3, 1}, false, true},
    {"Hospital", true, {1, 3}, true, true},
    {"Hospital", true, BoardIndex::none(), false, true},
    {"Hospital", true, {3, 3}, false, false},
    {"Mountain", false, {3, 3}, false, true},
    {"Mountain", true, BoardIndex::none(), false, true},
    {"Mountain", false, {2, 1}, true, false},
    {"Snail", false, {3, 3}, false, true},
    {"Snail", false, BoardIndex::none(), false, false},
    {"Snail", false, {2, 1}, true, false},
};

TEST(Guardians, EachHearsTheBlowsItsRuleNamesInFront) {
    for (const GuardCase& c : kGuardCases) {
        SCOPED_TRACE(std::string(c.kind) + (c.upgraded ? "+ " : " ") + std::to_string(c.target.column) +
                     std::to_string(c.target.row) + (c.exhaust ? " exhaust" : " destroy"));
        FakeRun run;
        auto guardian = run.place({1, 1}, c.kind, 4, c.upgraded);
        // For a row without a target the guardian takes the blow itself, and no second piece is
        // placed.
        auto target = c.target.on_board() ? run.place(c.target, "TestBasic", 1) : guardian;
        const EventPtr blow = c.exhaust ? trigger_on(target, TRIGGER_TYPES::exhaust) : about(TYPES::destroy, target);
        // `event_check` decides only whether the guardian reacts. The reaction lives in `passive`,
        // which is not called here, so the cancelling is left to the next test.
        guardian->event_check(blow);
        EXPECT_EQ(activations(run, guardian),
                  c.guarded ? std::vector<InsertAt::Kind>{InsertAt::Kind::front} : std::vector<InsertAt::Kind>{});
    }
    // An exhaustion of a token already exhausted, a destruction of a Microbe, and a Snail's
    // destruction are not heard.
    FakeRun run;
    // One run serves the three refusals. Each piece sits on a cell of its own, so no placement
    // overwrites an earlier one.
    auto hospital = run.place({1, 1}, "Hospital", 4);
    auto tired = run.place({2, 1}, "TestBasic", 1);
    // The token's own flag marks it exhausted, while the trigger event is left as built. The
    // refusal must therefore come from the target's state, since (2,1) is a cell the plain
    // Hospital covers.
    tired->_active = false;
    EXPECT_FALSE(hears(run, hospital, trigger_on(tired, TRIGGER_TYPES::exhaust)));
    auto mountain = run.place({0, 0}, "Mountain", 5);
    // The table shows that a Mountain hears a TestBasic destroyed on (3,3), so the kind of the
    // victim is what makes the difference here.
    EXPECT_FALSE(hears(run, mountain, about(TYPES::destroy, run.place({3, 3}, "Microbe", 1))));
    auto snail = run.place({0, 3}, "Snail", 2);
    EXPECT_FALSE(hears(run, snail, about(TYPES::destroy, run.place({3, 2}, "Snail", 2))));
}

// Calls `passive` directly, without `event_check`, to test the reaction apart from the decision to
// react.
TEST(Guardians, EachCancelsTheBlowAndQueuesWhatItGivesRightBehindIt) {
    struct Case {
        const char* kind;
        bool upgraded;
        // Event types in the order they must stand within the one queued list. The Snail's
        // protection notice comes before its buff.
        std::vector<TYPES> behind;
        // Hospital rows put 0 here, but the value is never compared because they expect no buff
        // event.
        Stat amount;  // of the buff, when there is one
    };
    for (const Case& c : std::vector<Case>{{"Hospital", false, {TYPES::nothing}, 0},
                                           {"Mountain", false, {TYPES::buff}, 2},
                                           {"Mountain", true, {TYPES::buff}, 4},
                                           {"Snail", false, {TYPES::nothing, TYPES::buff}, 1},
                                           {"Snail", true, {TYPES::nothing, TYPES::buff}, 2}}) {
        SCOPED_TRACE(std::string(c.kind) + (c.upgraded ? "+" : ""));
        FakeRun run;
        auto guardian = run.place({1, 1}, c.kind, 4, c.upgraded);
        auto target = run.place({2, 1}, "TestBasic", 1);
        const EventPtr blow = about(TYPES::destroy, target);
        guardian->passive(blow);
        // A blow is cancelled by clearing its `_active` flag; the event object stays and still
        // serves as the anchor checked below.
        EXPECT_FALSE(blow->_active);
        // Must be an ASSERT: the lines below index `queued[0]`, which would be out of range if
        // nothing had been queued.
        ASSERT_EQ(run.queued.size(), 1u);
        EXPECT_EQ(run.queued[0].place, InsertAt::Kind::behind);
        EXPECT_EQ(run.queued[0].anchor, blow);
        std::vector<TYPES> types;
        for (const EventPtr& event : run.queued[0].events) {
            types.push_back(event->_type);
            if (event->_type == TYPES::nothing) {
                EXPECT_EQ(event->_text, "TEXT_PROTECTED");
            }
            // The checks below read a buff payload, so other event types leave the loop body here.
            // Their types are already recorded for the comparison after the loop.
            if (event->_type != TYPES::buff) continue;
            EXPECT_EQ(event->_damage, c.amount);
            // The receiver depends on the kind. An upgraded Snail raises its own level by 2,
            // whereas an upgraded Mountain gives 4 permanent damage to the token it saved.
            const bool on_itself = std::string(c.kind) == "Snail";
            EXPECT_EQ(event->_payload.buff_type(), on_itself ? BUFF_TYPES::level_up : BUFF_TYPES::permanent_damage);
            EXPECT_TRUE(event->_primary.token().same_as(on_itself ? guardian.get() : target.get()));
        }
        EXPECT_EQ(types, c.behind);
    }
    // A Snail leaves a blow that another guardian cancelled already alone; a Hospital's hook
    // run twice (a Bus's copy) cancels it and says so twice.
    FakeRun run;
    auto snail = run.place({0, 0}, "Snail", 2);
    auto hospital = run.place({1, 1}, "Hospital", 4);
    const EventPtr blow = about(TYPES::destroy, run.place({2, 1}, "TestBasic", 1));
    // Stands in for an earlier guardian's work: the blow reaches the Snail already cancelled.
    blow->_active = false;
    snail->passive(blow);
    EXPECT_TRUE(run.queued.empty());
    // Unlike the Snail, the Hospital does not look at whether the blow is still active. The queue
    // was empty before these two calls, so both notices counted below are its own.
    hospital->passive(blow);
    hospital->passive(blow);
    EXPECT_EQ(of_type(run, TYPES::nothing).size(), 2u);
}

// Pinata differs from the guardians above in where it cancels: the blow is already inactive after
// `event_check`, before `passive` has run. Its activation goes to the end of the queue rather than
// the front.
TEST(Guardians, PinataShrugsOffItsOwnDestructionEvenExhaustedAndMakesADishWhenItActs) {
    FakeRun run;
    auto pinata = run.place({1, 1}, "Pinata", 3);
    pinata->_active = false;
    const EventPtr blow = about(TYPES::destroy, pinata);
    pinata->event_check(blow);
    EXPECT_FALSE(blow->_active);
    EXPECT_EQ(activations(run, pinata), std::vector<InsertAt::Kind>{InsertAt::Kind::end});
    // The Pinata is still exhausted, yet it has just answered its own destruction, so this checks
    // that a neighbour's destruction is treated differently.
    EXPECT_FALSE(hears(run, pinata, about(TYPES::destroy, run.place({2, 1}, "TestBasic", 1))));

    // Drops the activation, so that what is found next comes from `passive` alone.
    run.queued.clear();
    // The blow handed over is the one cancelled above; the dish must be made all the same.
    pinata->passive(blow);
    const auto creations = of_type(run, TYPES::create);
    ASSERT_EQ(creations.size(), 1u);
    // The creation counts as caused by a destruction, even though that destruction was cancelled.
    EXPECT_EQ(creations[0]->_source_type, SOURCE_TYPES::destroyed);
    // Stops the test before the next line dereferences the pointer.
    ASSERT_NE(creations[0]->_payload.name(), nullptr);
    // Checks membership among the dishes instead of one name, so the test does not depend on which
    // dish is made.
    EXPECT_TRUE(is_dish_name(*creations[0]->_payload.name()));
}

// ---- Stat raisers ----------------------------------------------------------------------------

// A run whose count of enemies killed this turn is set by the test.
class KillCountRun : public FakeRun {
public:
    // Replaces a single query of the records; whatever else they answer is inherited from
    // `RunRecords`.
    struct Records : RunRecords {
        int killed = 0;
        int enemies_killed_this_turn() const override { return killed; }
    } counted;
    // Kinds that ask the run for its records get `counted`, so a test can change `killed` between
    // two calls and the next call sees the new number.
    RunRecords& records() override { return counted; }
};

struct RaiserCase {
    const char* kind;
    bool upgraded;
    TYPES heard;
    InsertAt::Kind activation;
    BUFF_TYPES buff;
    // Decides which check is made on the buff's subject: that it is the spawner, or that it is the
    // very token under test.
    bool on_spawner;  // else on the raiser itself
    Stat amount;
};

// Upgrading doubles the level gain of Plane and Ladybug from 1 to 2 but leaves Carousel at 5.
// Ladybug is the one whose activation goes to the front.
const RaiserCase kRaiserCases[] = {
    {"Carousel", false, TYPES::turn_end, InsertAt::Kind::end, BUFF_TYPES::damage, true, 5},
    {"Carousel", true, TYPES::turn_end, InsertAt::Kind::end, BUFF_TYPES::damage, true, 5},
    {"Plane", false, TYPES::spawn, InsertAt::Kind::end, BUFF_TYPES::level_up, true, 1},
    {"Plane", true, TYPES::spawn, InsertAt::Kind::end, BUFF_TYPES::level_up, true, 2},
    {"Ladybug", false, TYPES::turn_end, InsertAt::Kind::front, BUFF_TYPES::level_up, false, 1},
    {"Ladybug", true, TYPES::turn_end, InsertAt::Kind::front, BUFF_TYPES::level_up, false, 2},
};

TEST(StatRaisers, EachHearsItsEventAndBuffsAsItsEditionSays) {
    for (const RaiserCase& c : kRaiserCases) {
        SCOPED_TRACE(std::string(c.kind) + (c.upgraded ? "+" : ""));
        // `killed` starts at 0, the condition under which Ladybug gives its buff; the other kinds
        // share the run.
        KillCountRun run;
        auto raiser = run.place({0, 0}, c.kind, 4, c.upgraded);
        // No present row listens for one of these four types, so all four are tried for each row.
        // The test on `c.heard` matters once a row is added that does.
        for (TYPES other : {TYPES::action_end, TYPES::turn_start, TYPES::appear, TYPES::attack})
            if (other != c.heard) {
                EXPECT_FALSE(hears(run, raiser, make_event(SOURCE_TYPES::comp, other)));
            }
        const EventPtr heard = make_event(SOURCE_TYPES::comp, c.heard);
        raiser->event_check(heard);
        EXPECT_EQ(activations(run, raiser), std::vector<InsertAt::Kind>{c.activation});
        // Without this the activation would still be `queued[0]`, and the place checked below
        // would be that of the trigger instead of the buff.
        run.queued.clear();

        raiser->passive(heard);
        const auto buffs = of_type(run, TYPES::buff);
        ASSERT_EQ(buffs.size(), 1u);
        // The buff goes to the front even for kinds whose activation was queued at the end.
        EXPECT_EQ(run.queued[0].place, InsertAt::Kind::front);
        EXPECT_EQ(buffs[0]->_payload.buff_type(), c.buff);
        EXPECT_EQ(buffs[0]->_damage, c.amount);
        EXPECT_EQ(c.on_spawner ? buffs[0]->_primary.is_spawner() : buffs[0]->_primary.token().same_as(raiser.get()),
                  true);
    }
}

TEST(StatRaisers, LadybugRisesOnlyAfterATurnInWhichNoEnemyFell) {
    KillCountRun run;
    auto ladybug = run.place({0, 0}, "Ladybug", 3);
    // One kill is enough to hold the buff back. The count is read while `passive` runs, so the
    // same Ladybug answers differently once it is set back to 0.
    run.counted.killed = 1;
    ladybug->passive(make_event(SOURCE_TYPES::comp, TYPES::turn_end));
    EXPECT_TRUE(run.queued.empty());
    run.counted.killed = 0;
    ladybug->passive(make_event(SOURCE_TYPES::comp, TYPES::turn_end));
    EXPECT_EQ(of_type(run, TYPES::buff).size(), 1u);
}

// With the box on the board, Carousel still gives the 5 of the table above, while Circus gives 4,
// its own 2 plus the box's 2.
TEST(StatRaisers, CarouselGivesItsPlainPowerAndCircusItsRaisedPower) {
    // B . . .    B: a Bamboo Box (+2 to the power of buffers)
    FakeRun run;
    run.place({0, 0}, "BambooBox", 5);
    auto carousel = run.place({1, 1}, "Carousel", 4);
    auto circus = run.place({2, 2}, "Circus", 4);
    carousel->passive(make_event(SOURCE_TYPES::comp, TYPES::turn_end));
    const EventPtr made = make_event(SOURCE_TYPES::comp, TYPES::post_create);
    // In a `post_create` event, true means that the token was made; the primary subject is then
    // the new token.
    made->_payload = true;
    made->_primary = run.place({3, 3}, "TestBasic", 1)->as_subject();
    circus->passive(made);
    const auto buffs = of_type(run, TYPES::buff);
    ASSERT_EQ(buffs.size(), 2u);
    EXPECT_EQ(buffs[0]->_damage, 5);
    EXPECT_EQ(buffs[1]->_damage, 4);
    // The first list is Carousel's and the second is Circus's, which must stand right behind the
    // creation it answers.
    EXPECT_EQ(run.queued[1].place, InsertAt::Kind::behind);
    EXPECT_EQ(run.queued[1].anchor, made);

    // Circus hears a creation that made a token that is no food.
    EXPECT_TRUE(hears(run, circus, made));
    // Both variants are clones of the accepted event with one field changed, so each refusal can
    // be traced to that field.
    const EventPtr failed = made->clone();
    failed->_payload = false;
    EXPECT_FALSE(hears(run, circus, failed));
    const EventPtr food = made->clone();
    food->_primary = run.place({3, 2}, "TestFood", 0)->as_subject();
    EXPECT_FALSE(hears(run, circus, food));
}

// Of the five pieces, the sentry and the striker are buffed; the Helicopter itself, TestPlain and
// TestFood are not. The buffs are expected in the order of the cells, (1,0) before (3,3).
TEST(StatRaisers, HelicopterGrowsEveryAttackerThatIsNoFood) {
    for (const bool upgraded : {false, true}) {
        FakeRun run;
        auto helicopter = run.place({0, 0}, "Helicopter", 5, upgraded);
        auto sentry = run.place({1, 0}, "TestSentry", 2);
        run.place({2, 0}, "TestPlain", 1);
        run.place({3, 0}, "TestFood", 0);
        auto striker = run.place({3, 3}, "TestStriker", 3);
        helicopter->passive(make_event(SOURCE_TYPES::comp, TYPES::turn_end));
        const auto buffs = of_type(run, TYPES::buff);
        ASSERT_EQ(buffs.size(), 2u);
        EXPECT_TRUE(buffs[0]->_primary.token().same_as(sentry.get()));
        EXPECT_TRUE(buffs[1]->_primary.token().same_as(striker.get()));
        for (const EventPtr& buff : buffs) {
            EXPECT_EQ(buff->_payload.buff_type(), BUFF_TYPES::permanent_damage);
            EXPECT_EQ(buff->_damage, upgraded ? 2 : 1);
        }
    }
}

TEST(StatRaisers, HatchlingAndChickRiseWhenTheyEatADish) {
    for (const char* kind : {"Hatchling", "Chick"})
        for (const bool upgraded : {false, true}) {
            SCOPED_TRACE(std::string(kind) + (upgraded ? "+" : ""));
            FakeRun run;
            auto chick = run.place({0, 0}, kind, 0, upgraded);
            auto dish = run.place({1, 0}, "Salad", 0);
            auto plain = run.place({2, 0}, "TestFood", 0);
            auto other = run.place({3, 0}, "TestBasic", 1);
            // Two near misses: the right eater with a food that is no dish, then a dish eaten by
            // another token. Both conditions must hold together.
            EXPECT_FALSE(hears(run, chick, meal(chick->as_subject(), plain)));
            EXPECT_FALSE(hears(run, chick, meal(other->as_subject(), dish)));
            const EventPtr eaten = meal(chick->as_subject(), dish);
            chick->event_check(eaten);
            EXPECT_EQ(activations(run, chick), std::vector<InsertAt::Kind>{InsertAt::Kind::end});
            run.queued.clear();
            chick->passive(eaten);
            const auto buffs = of_type(run, TYPES::buff);
            ASSERT_EQ(buffs.size(), 1u);
            EXPECT_EQ(buffs[0]->_payload.buff_type(), BUFF_TYPES::level_up);
            // The level gain is 2 plain and 3 upgraded, the same for both kinds.
            EXPECT_EQ(buffs[0]->_damage, upgraded ? 3 : 2);
        }
}

TEST(StatRaisers, BronzeMedalCardBecomesSilverThenGoldAndItsDestructionBuffsAnAttackingCard) {
    FakeRun run;
    // Made without being placed: the card reacts as a card, not as a piece on the board.
    auto card = run.make("BronzeMedal", 4);
    struct Case {
        Stat points;
        const char* becomes;  // null: stays
    };
    // The values sit on both sides of the first threshold: 14 changes nothing and 15 gives silver.
    // At 30 the same Bronze card goes straight to gold, with a single change.
    for (const Case& c : std::vector<Case>{{0, nullptr}, {14, nullptr}, {15, "SilverMedal"}, {30, "GoldMedal"}}) {
        SCOPED_TRACE(c.points);
        // Removes the previous row's Sports, so that the card finds just the count set for this
        // row.
        run.persistents.clear();
        run.queued.clear();
        run.hold("Sports")->_countdown = c.points;
        // The change is queued by `event_check` itself; no activation and no call of `passive`
        // come in between.
        card->event_check(make_event(SOURCE_TYPES::comp, TYPES::action_end));
        const auto changes = of_type(run, TYPES::change_card);
        if (!c.becomes) {
            EXPECT_TRUE(changes.empty());
            continue;
        }
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0]->_payload, Subject(c.becomes));
        // The card to change is named by its tier, 4, not by a token.
        EXPECT_EQ(changes[0]->_primary, Subject(4));
        EXPECT_EQ(changes[0]->_source_type, SOURCE_TYPES::persistent);
    }

    // Destroyed: the only attacking card (tier 2) and its board tokens gain its power.
    run.queued.clear();
    run.cards[2] = run.make("TestStriker", 2);
    // A card that does not attack, present to show that it is passed over.
    run.cards[3] = run.make("TestPlain", 3);
    auto piece = run.place({0, 0}, "TestStriker", 2);
    auto medal = run.place({3, 3}, "BronzeMedal", 4, true);
    medal->destroy();
    const auto buffs = of_type(run, TYPES::buff);
    ASSERT_EQ(buffs.size(), 2u);
    // The card's buff comes first, then the one for its piece on the board.
    EXPECT_TRUE(buffs[0]->_primary.token().same_as(run.cards[2].get()));
    EXPECT_TRUE(buffs[1]->_primary.token().same_as(piece.get()));
    for (const EventPtr& buff : buffs) {
        EXPECT_EQ(buff->_source_type, SOURCE_TYPES::destroyed);
        EXPECT_EQ(buff->_payload.buff_type(), BUFF_TYPES::damage);
        // The medal is upgraded here, and the amount expected is 4 for the card and for the piece
        // alike.
        EXPECT_EQ(buff->_damage, 4);
    }
}

}  // namespace
}  // namespace tierfall::token_testing
