// The tokens that leave something behind when destroyed, on small boards: what each creation
// makes (a kind, a tier's card, the waiting token), where it lands (the piece's last cell or a
// random empty one), how often, and the kinds that choose between creating and changing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/token.hpp"
#include "tests/rules/tokens/destroyed_fixture.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::token_testing {
namespace {

using DestroyCreatorsTest = DestroyedFixture;

// What one creation event makes and where.
struct Made {
    Subject what;  // a name, a tier, the spawner
    std::optional<BoardIndex> cell;  // none: a random empty cell
    int quantity = 1;
    SOURCE_TYPES source = SOURCE_TYPES::destroyed;
};

// Compares the events with the expected list by position, so a differing order fails as well. The
// size check is an ASSERT because the loop indexes events by the length of expected; on a mismatch
// it leaves this helper only, and the calling test goes on.
void expect_made(const std::vector<EventPtr>& events, const std::vector<Made>& expected) {
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(events[i]->_type, TYPES::create);
        EXPECT_EQ(events[i]->_payload, expected[i].what);
        // When the case names no cell, the queued event must not name one either: the index is
        // checked to be off the board, not compared with a value.
        if (expected[i].cell) {
            EXPECT_EQ(events[i]->_index, *expected[i].cell);
        } else {
            EXPECT_FALSE(events[i]->_index.on_board());
        }
        EXPECT_EQ(events[i]->_quantity, expected[i].quantity);
        EXPECT_EQ(events[i]->_source_type, expected[i].source);
    }
}

struct CreatorCase {
    const char* kind;
    bool upgraded;
    std::vector<Made> made;
};

TEST_F(DestroyCreatorsTest, DestroyedCreatorsLeaveTheirKindOnTheirCellOrOnEmptyCells) {
    const BoardIndex cell{1, 2};
    // Repeats one creation count times as separate events of quantity 1, so the upgraded Camel
    // expects four events. That differs from NestingDoll, whose upgraded row is a single event
    // with quantity 4.
    const auto names = [](const char* name, int count, std::optional<BoardIndex> at, SOURCE_TYPES source) {
        return std::vector<Made>(static_cast<std::size_t>(count), Made{Subject(name), at, 1, source});
    };
    const std::vector<CreatorCase> cases = {
        {"Bat", false, {{Subject(7), cell}}},
        {"Bat", true, {{Subject(7), cell}}},
        {"Camel", false, names("Kiwifruit", 2, std::nullopt, SOURCE_TYPES::appear)},
        {"Camel", true, names("Kiwifruit", 4, std::nullopt, SOURCE_TYPES::appear)},
        {"Hedgehog", false, names("Pineapple", 1, std::nullopt, SOURCE_TYPES::appear)},
        {"Hedgehog", true, names("Pineapple", 2, std::nullopt, SOURCE_TYPES::appear)},
        {"Grave", false, names("Skeleton", 2, cell, SOURCE_TYPES::destroyed)},
        {"Grave", true, names("Skeleton", 4, cell, SOURCE_TYPES::destroyed)},
        // One event repeated: once the first has taken the cell, the rest land elsewhere.
        {"NestingDoll", false, {{Subject(4), cell, 2}}},
        {"NestingDoll", true, {{Subject(4), cell, 4}}},
        {"Urn", false, {{Subject(1), cell}, {Subject(1), cell}}},
        {"Urn", true, std::vector<Made>(4, Made{Subject(1), cell})},
    };
    for (const CreatorCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.upgraded ? "+" : ""));
        // The pieces are tier 3, the default of leaving(), and the tiers in the table are to be
        // read against that. The Bat's 7 does not depend on it, as the description test below
        // shows with a Bat of tier 0.
        expect_made(destroyed(leaving(cell, c.kind, c.upgraded)), c.made);
    }
}

TEST_F(DestroyCreatorsTest, UrnsLeaveTokensOfOneTierMoreForEveryTwentyDestroyedBefore) {
    // The tier is one plus the whole twenties of earlier deaths, held at 8: 19 gives 1 + 0 = 1, 45
    // gives 1 + 2 = 3, 139 gives 1 + 6 = 7, and 400 would give 21 but stays at 8.
    const struct {
        int deaths;
        int tier;
    } cases[] = {{0, 1}, {19, 1}, {20, 2}, {45, 3}, {139, 7}, {140, 8}, {400, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deaths);
        // assign() replaces the history, so each row starts from its own count. With 19 earlier
        // deaths the tier is still 1, which also shows that the Urn's own destruction is not
        // counted towards its tier.
        run.records().history().deaths.assign(static_cast<std::size_t>(c.deaths), "One");
        const auto events = destroyed(leaving({0, 0}, "Urn"));
        ASSERT_EQ(events.size(), 2u);
        for (const EventPtr& event : events) EXPECT_EQ(event->_payload, Subject(c.tier));
    }
}

TEST_F(DestroyCreatorsTest, PresentLeavesTokensOfRandomTiersOfTheSet) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        // Nine slots let a tier index the vector directly; slot 0 stays unused, and the count at
        // the end starts behind it. The vector is fresh for each pass, so plain and upgraded
        // Presents must each show all eight tiers.
        std::vector<bool> seen(9, false);
        for (int i = 0; i < 40; ++i) {
            const auto events = destroyed(leaving({0, 0}, "Present", upgraded));
            ASSERT_EQ(events.size(), upgraded ? 2u : 1u);
            for (const EventPtr& event : events) {
                ASSERT_TRUE(event->_payload.number());
                const auto tier = *event->_payload.number();
                // The range checks must be ASSERTs: tier is used as an index next, and a 9 would
                // write past the nine slots.
                ASSERT_GE(tier, 1);
                ASSERT_LE(tier, 8);
                seen[static_cast<std::size_t>(tier)] = true;
                EXPECT_FALSE(event->_index.on_board());
            }
        }
        EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), true), 8);
    }
}

TEST_F(DestroyCreatorsTest, FishCraftsWhiskeyByItsPower) {
    for (const bool upgraded : {false, true}) {
        const auto events = destroyed(leaving({0, 0}, "Fish", upgraded));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]->_type, TYPES::craft);
        EXPECT_EQ(events[0]->_payload, Subject("Whiskey"));
        EXPECT_EQ(events[0]->_quantity, upgraded ? 4 : 2);
        EXPECT_EQ(events[0]->_source_type, SOURCE_TYPES::destroyed);
    }
}

TEST_F(DestroyCreatorsTest, DodoLeavesOneRandomIngredientTwiceWhenUpgraded) {
    std::vector<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        const auto events = destroyed(leaving({0, 0}, "Dodo", i % 2 == 1));
        ASSERT_EQ(events.size(), i % 2 == 1 ? 2u : 1u);
        const std::string* name = events[0]->_payload.name();
        ASSERT_TRUE(name);
        EXPECT_TRUE(*name == "Potato" || *name == "Broccoli" || *name == "Steak") << *name;
        // The ingredient is drawn once for both events: two independent draws would at times give
        // a Potato and a Steak and fail here.
        if (events.size() == 2) {
            EXPECT_EQ(events[1]->_payload, events[0]->_payload);
        }
        seen.push_back(*name);
    }
    // unique() removes only adjacent repeats, hence the sort. Three names left means that each
    // ingredient came up at least once.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.size(), 3u);
}

// ---- Copies of the waiting token ------------------------------------------------------------

TEST_F(DestroyCreatorsTest, ClapperBoardBuffsTheWaitingTokenThenCopiesItOntoItsCell) {
    const BoardIndex cell{2, 2};
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        const auto events = destroyed(leaving(cell, "ClapperBoard", upgraded));
        // One buff plus one copy, or two copies when upgraded. The buff stands ahead of the copies
        // in the list, so the 5 damage is queued before the waiting token is copied.
        ASSERT_EQ(events.size(), upgraded ? 3u : 2u);
        EXPECT_EQ(events[0]->_type, TYPES::buff);
        EXPECT_TRUE(events[0]->_primary.is_spawner());
        EXPECT_EQ(events[0]->_payload.buff_type(), BUFF_TYPES::damage);
        EXPECT_EQ(events[0]->_damage, 5);
        expect_made({events.begin() + 1, events.end()},
                    std::vector<Made>(upgraded ? 2 : 1, Made{Subject(SpawnerSubject{}), cell}));
    }
}

TEST_F(DestroyCreatorsTest, BoneTurnsTheWaitingTokenIntoASkeletonAndUpgradedCreatesOneToo) {
    for (const bool upgraded : {false, true}) {
        const auto events = destroyed(leaving({0, 0}, "Bone", upgraded));
        ASSERT_EQ(events.size(), upgraded ? 2u : 1u);
        EXPECT_EQ(events[0]->_type, TYPES::transform);
        EXPECT_TRUE(events[0]->_primary.is_spawner());
        EXPECT_EQ(events[0]->_secondary, Subject("Skeleton"));
        if (upgraded)
            expect_made({events[1]}, {{Subject("Skeleton"), std::nullopt, 1, SOURCE_TYPES::appear}});
    }
}

// ---- Creating or changing what stands on the board ------------------------------------------

TEST_F(DestroyCreatorsTest, LizardStrengthensTheFirstFlyAndSetsItOffElseLeavesAFly) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        // The Flies placed further down would still stand in the upgraded pass and lead it into
        // the buff branch, so the board is emptied first.
        run.cells = {};
        expect_made(destroyed(leaving({0, 0}, "Lizard", upgraded)), {{Subject("Fly"), std::nullopt}});

        run.place({3, 3}, "Fly", 2);
        // Placed second but earlier in reading order than (3,3), so the test tells first on the
        // board from first placed.
        auto first = run.place({2, 1}, "Fly", 2);
        const auto events = destroyed(leaving({0, 0}, "Lizard", upgraded));
        ASSERT_EQ(events.size(), 2u);
        // The buff comes before the trigger, so the Fly is strengthened by the time it is set off.
        EXPECT_EQ(events[0]->_type, TYPES::buff);
        EXPECT_EQ(events[0]->_payload.buff_type(), BUFF_TYPES::permanent_damage);
        EXPECT_EQ(events[0]->_damage, upgraded ? 4 : 2);
        EXPECT_TRUE(events[0]->_primary.token().same_as(first.get()));
        EXPECT_EQ(events[1]->_type, TYPES::trigger);
        EXPECT_EQ(events[1]->_payload.trigger_type(), TRIGGER_TYPES::appear);
        EXPECT_FALSE(events[1]->_animate);
        EXPECT_TRUE(events[1]->_primary.token().same_as(first.get()));
        for (const EventPtr& event : events) EXPECT_EQ(event->_source_type, SOURCE_TYPES::destroyed);
    }
}

TEST_F(DestroyCreatorsTest, PigLeavesBroccoliOrTurnsABroccoliIntoADishAndUpgradedLeavesADish) {
    const std::vector<std::string> dishes = {"PitaWrap", "Salad", "Bento", "Cake", "Pear", "GreenBanana", "Melon",
                                             "Blueberry", "Avocado", "Pickle", "Derby", "Gin", "Chocolate"};
    const auto is_dish = [&](const std::string& name) {
        return std::find(dishes.begin(), dishes.end(), name) != dishes.end();
    };
    // No Broccoli on the board: always a Broccoli.
    for (int i = 0; i < 20; ++i)
        expect_made(destroyed(leaving({0, 0}, "Pig")), {{Subject("Broccoli"), std::nullopt}});
    // Upgraded: never a Broccoli, always one of the dishes.
    for (int i = 0; i < 20; ++i) {
        const auto events = destroyed(leaving({0, 0}, "Pig", true));
        ASSERT_EQ(events.size(), 1u);
        ASSERT_TRUE(events[0]->_payload.name());
        EXPECT_TRUE(is_dish(*events[0]->_payload.name())) << *events[0]->_payload.name();
    }
    // With Broccoli standing: one of them becomes a dish, or another Broccoli comes.
    auto one = run.place({3, 0}, "Broccoli", 0);
    auto two = run.place({3, 3}, "Broccoli", 0);
    int created = 0;
    int turned = 0;
    // destroyed() reads the queue and plays nothing, so both Broccoli are still standing on each
    // of the forty passes, and the two outcomes are drawn from the same board.
    for (int i = 0; i < 40; ++i) {
        const auto events = destroyed(leaving({0, 0}, "Pig"));
        ASSERT_EQ(events.size(), 1u);
        if (events[0]->_type == TYPES::create) {
            EXPECT_EQ(events[0]->_payload, Subject("Broccoli"));
            ++created;
            continue;
        }
        ASSERT_EQ(events[0]->_type, TYPES::transform);
        EXPECT_TRUE(events[0]->_primary.token().same_as(one.get()) || events[0]->_primary.token().same_as(two.get()));
        // The dish comes as a token here, not as a name as with the Bone's Skeleton. lock()
        // returns a shared pointer, which keeps the token alive while its name is checked.
        const std::shared_ptr<Token> dish = events[0]->_secondary.token().lock();
        ASSERT_TRUE(dish);
        EXPECT_TRUE(is_dish(dish->_token_name)) << dish->_token_name;
        ++turned;
    }
    EXPECT_GT(created, 0);
    EXPECT_GT(turned, 0);
}

TEST_F(DestroyCreatorsTest, ShellCountsDownAJuiceBoxElseLeavesJuiceBoxes) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        run.cells = {};
        // Without a JuiceBox on the board, one create carries the number as its quantity. With one
        // standing, no JuiceBox is made and the same number, 1 or 2, becomes the countdown's
        // _damage.
        expect_made(destroyed(leaving({0, 0}, "Shell", upgraded)),
                    {{Subject("JuiceBox"), std::nullopt, upgraded ? 2 : 1}});
        auto juice = run.place({1, 1}, "JuiceBox", 0);
        const auto events = destroyed(leaving({0, 0}, "Shell", upgraded));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]->_type, TYPES::trigger);
        EXPECT_EQ(events[0]->_payload.trigger_type(), TRIGGER_TYPES::countdown);
        EXPECT_EQ(events[0]->_damage, upgraded ? 2 : 1);
        EXPECT_TRUE(events[0]->_primary.token().same_as(juice.get()));
    }
}

// ---- Descriptions -----------------------------------------------------------------------------

TEST_F(DestroyCreatorsTest, BatNamesTheTierSevenCardOnTheBoardAndTheTierElsewhere) {
    // The text before the bar is the name and the text after it the description, whose {X} is
    // filled in. A Bat on the board puts the name of card 7, Seventh, there; off the board it puts
    // the tier text, itself a template whose {X} becomes 7.
    run.translations["TOKEN_BAT"] = "Bat|Leaves a {X}.";
    run.translations["SPECIFIC_LEVEL_TOKEN"] = "tier {X} token";
    run.translations["TOKEN_TESTBASIC"] = "Seventh|";
    run.cards[7] = run.make("TestBasic", 7);
    EXPECT_EQ(run.place({0, 0}, "Bat", 0)->get_description(), "Leaves a Seventh.");
    EXPECT_EQ(run.make("Bat", 0)->get_description(), "Leaves a tier 7 token.");
    run.translations["TOKEN_URN"] = "Urn|{CNT} of tier {X}.";
    // Sixty deaths give tier 1 + 60 / 20 = 4, whatever the tier 5 of the Urn itself, and the
    // upgraded Urn fills {CNT} with 4, the number of events it queues.
    run.records().history().deaths.assign(60, "One");
    EXPECT_EQ(run.make("Urn", 5, true)->get_description(), "4 of tier 4.");
}

}  // namespace
}  // namespace tierfall::token_testing
