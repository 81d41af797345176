// What the basic tokens and plain attackers do besides their attack: the listeners (the upgraded
// Eight, T-Rex, Trident), the hooks after an attack (Stethoscope, Yoyo), the destroy hooks
// (Syringe, Vampire, Volleyball, Zombie) and the Storm's arrival.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/token.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::token_testing {
namespace {

// A merge kind that counts the merge results it has worked on.
class TestSupport : public KindAbility {
public:
    // Both editions carry the support tag and no damage, so the piece has nothing to contribute
    // but its merge effect.
    static constexpr KindDef kDef{"TestSupport",
                                  {.tags = {T::support}, .damage = 0},
                                  {.tags = {T::support}, .damage = 0}};
    TestSupport() : KindAbility(kDef) {}
    // Only notes the name of the merge result and queues nothing, so any event a test finds
    // afterwards was queued by the piece under test.
    void support(Token&, Token& result) override { results.push_back(result._token_name); }
    // Shared by every TestSupport on every board and kept from one test to the next, so a test
    // must clear it before it counts.
    static inline std::vector<std::string> results;
};

}  // namespace
// Registers the class under the name that tests pass to place(). It stands between two unnamed
// namespaces, and the class is still visible because both belong to this source file.
REGISTER_TOKEN("TestSupport", TestSupport)
namespace {

// GoogleTest builds a new fixture, and so a new run, for each test. Inside a test the queue keeps
// growing, so passes that share `run` clear it first. The helpers look only at `run`; tests that
// make their own `board` read its queue directly.
class AttackerEffectsTest : public ::testing::Test {
protected:
    FakeRun run;

    // Builds the event a listener would hear when `piece` appears. It is not queued; the test
    // hands it to event_check itself.
    static EventPtr appear_of(const std::shared_ptr<Token>& piece) {
        EventPtr event = make_event(SOURCE_TYPES::comp, TYPES::appear);
        event->_primary = piece->as_subject();
        return event;
    }
    // Keeps the order of the queue, so callers may test the results by index.
    std::vector<EventPtr> of_type(TYPES type) const {
        std::vector<EventPtr> found;
        for (const EventPtr& event : run.all_queued())
            if (event->_type == type) found.push_back(event);
        return found;
    }
    // The passive triggers a listener queued for `piece`, each checked to go to the end.
    int passive_triggers_for(const std::shared_ptr<Token>& piece) const {
        int count = 0;
        // Walks the queued lists and not the flat all_queued(), because the place of insertion
        // belongs to the list and not to the event.
        for (const auto& list : run.queued)
            for (const EventPtr& event : list.events)
                if (event->_type == TYPES::trigger &&
                    event->_payload.trigger_type() == TRIGGER_TYPES::passive &&
                    event->_primary.token().same_as(piece.get())) {
                    // An EXPECT, since an ASSERT can only be used in a function that returns void.
                    EXPECT_EQ(list.place, InsertAt::Kind::end);
                    ++count;
                }
        return count;
    }
    // The piece's passive hook queues its own appear trigger at the end, not animated.
    void expect_attacks_again(const std::shared_ptr<Token>& piece) {
        // Covers the second step of a listener's answer. event_check queues a passive trigger,
        // that trigger leads to the passive hook, and the hook asks for another appearance, from
        // which the attack comes. The ASSERTs here end only this helper, and the calling test goes
        // on.
        run.queued.clear();
        piece->passive(nullptr);
        ASSERT_EQ(run.queued.size(), 1u);
        EXPECT_EQ(run.queued[0].place, InsertAt::Kind::end);
        ASSERT_EQ(run.queued[0].events.size(), 1u);
        const Event& trigger = *run.queued[0].events[0];
        EXPECT_EQ(trigger._type, TYPES::trigger);
        EXPECT_EQ(trigger._payload.trigger_type(), TRIGGER_TYPES::appear);
        EXPECT_FALSE(trigger._animate);
        EXPECT_TRUE(trigger._primary.token().same_as(piece.get()));
    }
};

// ---- Listeners -------------------------------------------------------------------------------

TEST_F(AttackerEffectsTest, UpgradedEightAnswersEveryOtherBasicTokensAppearance) {
    // Upgraded on purpose: the passive tag belongs to this edition, as the end of the test shows.
    auto eight = run.place({0, 0}, "Eight", 8, true);
    EXPECT_TRUE(eight->has_tag(T::passive));
    // A second Eight is in the list because the listener leaves out itself, not its name.
    for (const char* other : {"One", "Three", "Seven", "Eight"}) {
        SCOPED_TRACE(other);
        run.queued.clear();
        eight->event_check(appear_of(run.place({1, 0}, other, 3)));
        EXPECT_EQ(passive_triggers_for(eight), 1);
    }
    run.queued.clear();
    eight->event_check(appear_of(eight));                            // its own appearance
    eight->event_check(appear_of(run.place({2, 0}, "Sword", 3)));    // no basic token
    EXPECT_TRUE(run.queued.empty());
    expect_attacks_again(eight);

    // Set up plain again, the kind loses the tag and listens no more.
    eight->_token_ability->_upgraded = false;
    // The tags are set up by initialize(), so it is called after the flag has changed and before
    // the tag is read again.
    eight->_token_ability->initialize();
    EXPECT_FALSE(eight->has_tag(T::passive));
    run.queued.clear();
    eight->event_check(appear_of(run.place({3, 0}, "Three", 3)));
    EXPECT_TRUE(run.queued.empty());
}

// The plain edition already listens. The other T-Rex has the same name and tier as the listener,
// so only identity can tell them apart: it is answered, while the listener's own arrival is not.
TEST_F(AttackerEffectsTest, TRexAnswersTheArrivalOfOtherEnemyTokens) {
    auto rex = run.place({0, 0}, "T-Rex", 8);
    for (const char* other : {"T-Rex", "Fly"}) {  // both are enemy names
        SCOPED_TRACE(other);
        run.queued.clear();
        rex->event_check(appear_of(run.place({1, 0}, other, 8)));
        EXPECT_EQ(passive_triggers_for(rex), 1);
    }
    run.queued.clear();
    rex->event_check(appear_of(rex));
    rex->event_check(appear_of(run.place({2, 0}, "Sword", 3)));
    EventPtr other_type = appear_of(run.place({3, 0}, "T-Rex", 8));
    // Still names another T-Rex, which was answered above, so the event type alone must be what
    // keeps the listener quiet.
    other_type->_type = TYPES::place;
    rex->event_check(other_type);
    EXPECT_TRUE(run.queued.empty());
    expect_attacks_again(rex);
}

TEST_F(AttackerEffectsTest, TridentFedWhileActiveReturnsToTheSpawner) {
    auto trident = run.place({1, 1}, "Trident", 3);
    // The primary of a consume event is the eater. What is eaten is left unset, since the listener
    // has to decide without it.
    EventPtr meal = make_event(SOURCE_TYPES::user, TYPES::consume);
    meal->_primary = trident->as_subject();
    trident->event_check(meal);
    ASSERT_EQ(run.queued.size(), 1u);
    // Anchored behind the meal, so that the Trident is fed before its callback takes it off the
    // board.
    EXPECT_EQ(run.queued[0].place, InsertAt::Kind::behind);
    EXPECT_EQ(run.queued[0].anchor, meal);
    ASSERT_EQ(run.queued[0].events.size(), 1u);
    EXPECT_EQ(run.queued[0].events[0]->_type, TYPES::callback);
    EXPECT_TRUE(run.queued[0].events[0]->_primary.token().same_as(trident.get()));

    // Another eater, another event, or an exhausted Trident: nothing.
    run.queued.clear();
    EventPtr other_meal = make_event(SOURCE_TYPES::user, TYPES::consume);
    other_meal->_primary = run.place({0, 0}, "Sword", 3)->as_subject();
    trident->event_check(other_meal);
    trident->event_check(appear_of(trident));
    // The same meal was answered while the piece was active, so this flag is the only difference.
    trident->_active = false;
    trident->event_check(meal);
    EXPECT_TRUE(run.queued.empty());

    // Called while the piece is still inactive, and it queues its events all the same: the check
    // for activity belongs to event_check, not to the callback. The removal must come before the
    // transform, so that the piece has left the board when the spawner turns into it.
    trident->callback();
    const auto events = run.all_queued();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->_type, TYPES::remove);
    EXPECT_TRUE(events[0]->_primary.token().same_as(trident.get()));
    EXPECT_FALSE(events[0]->_animate);
    EXPECT_EQ(events[1]->_type, TYPES::transform);
    EXPECT_TRUE(events[1]->_primary.is_spawner());
    EXPECT_TRUE(events[1]->_secondary.token().same_as(trident.get()));
    EXPECT_EQ(run.queued[0].place, InsertAt::Kind::front);
}

// ---- After an attack -------------------------------------------------------------------------

TEST_F(AttackerEffectsTest, StethoscopeResearchesTheUpgradedCardsAfterAKill) {
    // Upgrades the cards whose tier divides by 3, so of tiers 1 to 8 only 3 and 6 qualify for
    // research.
    for (int tier = 1; tier <= 8; ++tier) run.cards[tier] = run.make("TestBasic", tier, tier % 3 == 0);
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        run.queued.clear();
        auto scope = run.place({0, 0}, "Stethoscope", 5, upgraded);
        scope->set_temporary_damage(4);
        // The arguments are whether anything was hit and the number of kills; a third one, used
        // below, keeps the buffs.
        scope->post_attack(true, 1);
        const auto research = of_type(TYPES::research);
        ASSERT_EQ(research.size(), 2u);
        EXPECT_TRUE(research[0]->_primary.token().same_as(run.cards[3].get()));
        EXPECT_TRUE(research[1]->_primary.token().same_as(run.cards[6].get()));
        for (const EventPtr& event : research) {
            // Both passes carry a buff of 4, yet the plain one expects 2, so the amount follows
            // the edition and not the buff.
            EXPECT_EQ(event->_damage, upgraded ? 4 : 2);
            EXPECT_EQ(event->_source_type, SOURCE_TYPES::appear);
        }
        EXPECT_EQ(run.queued[0].place, InsertAt::Kind::front);
        EXPECT_EQ(scope->temporary_damage(), 0);
    }

    // No kill: no research; buffs kept when asked.
    run.queued.clear();
    auto scope = run.place({1, 0}, "Stethoscope", 5);
    scope->set_temporary_damage(4);
    scope->post_attack(true, 0, true);
    // Without a hit the Stethoscope neither researches nor spends its buff, even with a kill count
    // of 2. The Yoyo below differs: it loses its buff after a miss too.
    scope->post_attack(false, 2);
    EXPECT_TRUE(run.queued.empty());
    EXPECT_EQ(scope->temporary_damage(), 4);
}

TEST_F(AttackerEffectsTest, YoyoThatKillsReturnsToTheSpawnerAndAlwaysSpendsItsBuffs) {
    auto yoyo = run.place({0, 0}, "Yoyo", 4);
    yoyo->set_temporary_damage(3);
    yoyo->post_attack(false, 0);  // hit nobody: stays, buffs spent all the same
    EXPECT_TRUE(run.queued.empty());
    EXPECT_EQ(yoyo->temporary_damage(), 0);

    // Set again because the call before has spent it.
    yoyo->set_temporary_damage(3);
    yoyo->post_attack(true, 1, true);  // a kill; buffs kept when asked
    EXPECT_EQ(yoyo->temporary_damage(), 3);
    const auto events = run.all_queued();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->_type, TYPES::remove);
    EXPECT_EQ(events[1]->_type, TYPES::transform);
    EXPECT_TRUE(events[1]->_secondary.token().same_as(yoyo.get()));
}

// ---- Destroyed -------------------------------------------------------------------------------

TEST_F(AttackerEffectsTest, EachSyringeDestroyedStrengthensTheWholeKind) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        FakeRun board;
        auto first = board.place({0, 0}, "Syringe", 4, upgraded);
        auto second = board.place({1, 0}, "Syringe", 4);
        // The gain is stored in the ability, so the pieces must share one object for it to add up.
        // The second piece was placed plain but now takes the edition of the first.
        second->_token_ability = first->_token_ability;  // pieces of one kind share it
        first->destroy();
        second->destroy();
        EXPECT_TRUE(board.all_queued().empty());
        auto drawn = board.make("Syringe", 4);
        drawn->_token_ability = first->_token_ability;
        drawn->appear();
        ASSERT_EQ(board.all_queued().size(), 1u);
        // Two destructions are added to the base damage: 1 + 1 + 1 = 3 for the plain kind and 2 +
        // 2 + 2 = 6 for the upgraded one.
        EXPECT_EQ(board.all_queued()[0]->_damage, upgraded ? 6 : 3);
        EXPECT_TRUE(board.all_queued()[0]->_payload.is_true());
    }
}

TEST_F(AttackerEffectsTest, VampireLeavesBatsOnItsCell) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        FakeRun board;
        auto vampire = board.place({2, 1}, "Vampire", 7, upgraded);
        // The cell {2,1} in reading order on a board four wide: 1 * 4 + 2 = 6.
        board.cells[6] = nullptr;
        vampire->destroy();
        const auto events = board.all_queued();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]->_type, TYPES::create);
        EXPECT_EQ(events[0]->_source_type, SOURCE_TYPES::destroyed);
        // Guards the next line, which reads through this pointer.
        ASSERT_NE(events[0]->_payload.name(), nullptr);
        EXPECT_EQ(*events[0]->_payload.name(), "Bat");
        EXPECT_EQ(events[0]->_index, (BoardIndex{2, 1}));
        // The upgraded edition asks for two Bats in one event, so the number of events stays at
        // one.
        EXPECT_EQ(events[0]->_quantity, upgraded ? 2 : 1);
        EXPECT_EQ(board.queued[0].place, InsertAt::Kind::front);
    }
}

TEST_F(AttackerEffectsTest, VolleyballAttacksThenBuffsEveryOtherVolleyball) {
    auto ball = run.place({0, 0}, "Volleyball", 3);
    auto left = run.place({3, 0}, "Volleyball", 3);
    auto right = run.place({1, 2}, "Volleyball", 3, true);
    run.place({2, 2}, "Sword", 3);
    run.cells[0] = nullptr;
    ball->destroy();
    const auto events = run.all_queued();
    // One attack and two buffs; the Sword gets none. The buffs follow in reading order, so the
    // piece at {3,0} comes before the one at {1,2}.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]->_type, TYPES::attack);
    EXPECT_EQ(events[0]->_damage, 4);
    EXPECT_EQ(events[0]->_source_type, SOURCE_TYPES::destroyed);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(events[i]->_type, TYPES::buff);
        EXPECT_EQ(events[i]->_payload.buff_type(), BUFF_TYPES::damage);
        EXPECT_EQ(events[i]->_damage, 4);
    }
    EXPECT_TRUE(events[1]->_primary.token().same_as(left.get()));
    EXPECT_TRUE(events[2]->_primary.token().same_as(right.get()));

    // The amount is the power after the power checks.
    FakeRun checked;
    auto checked_ball = checked.place({0, 0}, "Volleyball", 3);
    checked.place({1, 0}, "Volleyball", 3);
    checked.place({3, 3}, "TestAura");
    checked.cells[0] = nullptr;
    checked_ball->destroy();
    // The buff is the last event because the attack is queued first. With TestAura on the board
    // the plain power of 4 has become 14, and the buff passes on that full amount.
    EXPECT_EQ(checked.all_queued().back()->_damage, 14);
}

TEST_F(AttackerEffectsTest, ZombieTurnsTheWeakestTokensBelowItsTierIntoItsTiersCard) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        FakeRun board;
        // The card at the Zombie's own tier, 6, is what the chosen pieces must become.
        board.cards[6] = board.make("TestStriker", 6);
        auto zombie = board.place({0, 0}, "Zombie", 6, upgraded);
        auto low_a = board.place({1, 0}, "TestBasic", 1);
        board.place({2, 0}, "TestBasic", 3);
        auto low_b = board.place({3, 0}, "TestBasic", 1);
        board.place({0, 1}, "TestFood", 0);      // tier 0: never chosen
        board.place({1, 1}, "TestStriker", 7);  // above the Zombie
        board.cells[0] = nullptr;
        zombie->destroy();
        const auto events = board.all_queued();
        // The tiers on the board are 1, 3, 1, 0 and 7. The plain Zombie turns one of the two
        // pieces at tier 1 and the upgraded one turns both, so with the attack there are 2 or 3
        // events.
        ASSERT_EQ(events.size(), upgraded ? 3u : 2u);
        EXPECT_EQ(events[0]->_type, TYPES::attack);
        EXPECT_EQ(events[0]->_damage, upgraded ? 16 : 8);
        std::vector<Token*> turned;
        for (std::size_t i = 1; i < events.size(); ++i) {
            EXPECT_EQ(events[i]->_type, TYPES::transform);
            EXPECT_EQ(events[i]->_source_type, SOURCE_TYPES::destroyed);
            EXPECT_TRUE(events[i]->_secondary.token().same_as(board.cards[6].get()));
            turned.push_back(events[i]->_primary.token().get());
        }
        // Either piece of tier 1 may be chosen, in either order, so the test asks for membership;
        // the upgraded pass also checks that the same piece is not taken twice.
        for (Token* piece : turned) EXPECT_TRUE(piece == low_a.get() || piece == low_b.get());
        if (upgraded) {
            EXPECT_NE(turned[0], turned[1]);
        }
    }
}

// ---- Arrival ---------------------------------------------------------------------------------

TEST_F(AttackerEffectsTest, StormSetsOffTheMergeEffectOfEverySupportNeighbour) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        TestSupport::results.clear();
        FakeRun board;
        auto storm = board.place({1, 1}, "Storm", 4, upgraded);
        auto right = board.place({2, 1}, "TestSupport", 2);
        auto above = board.place({1, 0}, "TestSupport", 2);
        board.place({0, 1}, "Sword", 3);        // no support kind
        board.place({2, 2}, "TestSupport", 2);  // diagonal
        storm->first_appear();
        // Two neighbours qualify. The plain Storm runs each effect once, 2 in all, and the
        // upgraded one twice, 4 in all, yet the queue below holds one event per neighbour in both
        // editions.
        EXPECT_EQ(TestSupport::results.size(), upgraded ? 4u : 2u);
        ASSERT_EQ(board.queued.size(), 1u);
        EXPECT_EQ(board.queued[0].place, InsertAt::Kind::front);
        const auto& events = board.queued[0].events;
        ASSERT_EQ(events.size(), 2u);
        for (const EventPtr& event : events) {
            EXPECT_EQ(event->_type, TYPES::support);
            EXPECT_EQ(event->_source_type, SOURCE_TYPES::support);
            EXPECT_TRUE(event->_primary.token().same_as(storm.get()));
        }
        // The neighbour on the right comes before the one above, so this order is part of what is
        // tested.
        EXPECT_TRUE(events[0]->_secondary.token().same_as(right.get()));
        EXPECT_TRUE(events[1]->_secondary.token().same_as(above.get()));
    }
}

TEST_F(AttackerEffectsTest, AHookGivenEventsQueuesThoseInsteadOfItsAttack) {
    auto sword = run.place({0, 0}, "Sword", 3);
    EventPtr given = make_event(SOURCE_TYPES::appear, TYPES::callback);
    // Calls the ability directly so that a list of events can be passed in. Left to itself a plain
    // Sword would queue an attack of 5; here the given event must be the only one, and the very
    // same object.
    sword->_token_ability->appear(*sword, {given});
    ASSERT_EQ(run.all_queued().size(), 1u);
    EXPECT_EQ(run.all_queued()[0], given);
}

}  // namespace
}  // namespace tierfall::token_testing
