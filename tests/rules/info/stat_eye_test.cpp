// The stat eye's statistics panel: which rows a run's history and spawnables give, in order,
// and which plain values are left out.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "rules/info/stat_eye.hpp"

namespace tierfall {
namespace {

using Rows = std::vector<EyeStatistic>;

TEST(StatEyeStatistics, RowsInOrderWithoutPlainValues) {
    GameHistory plain;
    GameHistory busy;
    // Deaths are counted one by one and not by kind: two Apples and an Egg give 3.
    busy.deaths = {"Apple", "Apple", "Egg"};
    busy.consumed = {"Apple", "Beer"};
    busy.future_market = 4;
    // A flag has no amount to show, so its row carries "*" instead of a number.
    busy.upgraded_next_market = true;
    GameHistory one_death;
    one_death.deaths = {"Egg"};
    GameHistory only_upgrade;
    only_upgrade.upgraded_next_market = true;
    struct Case {
        std::string_view what;
        GameHistory history;
        SpawnableDamages spawnables;
        Rows rows;
    };
    // The values that give no row: 2 for the Strawberry, 1 for the other four. Fire is not one of
    // the panel's spawnables, so even its 9 adds nothing.
    const SpawnableDamages plain_spawnables{{"Strawberry", 2}, {"Beer", 1}, {"Stout", 1}, {"Coconut", 1},
                                            {"Skeleton", 1},   {"Fire", 9}};
    // The history's rows come first, then the spawnables in the panel's own order, whatever order
    // they are given in: Beer before Strawberry in the input still lists Strawberry first. A value
    // has to be above the plain one to be shown, so a Strawberry at 3 has a row, while one at 2 or
    // a Beer at 0 has none.
    const Case cases[] = {
        {"nothing happened and every spawnable is plain", plain, plain_spawnables, {}},
        {"no spawnables made", plain, {}, {}},
        {"the history's rows", busy, {},
         {{"Skull", "3"}, {"Bento", "2"}, {"Scales", "4"}, {"Compass", "*"}}},
        {"one death", one_death, {}, {{"Skull", "1"}}},
        {"the upgraded market alone", only_upgrade, {}, {{"Compass", "*"}}},
        {"a Strawberry at 3, a Beer at 2", plain, {{"Beer", 2}, {"Strawberry", 3}},
         {{"Strawberry", "3"}, {"Beer", "2"}}},
        {"a Strawberry at 2 shows none", plain, {{"Strawberry", 2}}, {}},
        {"every spawnable improved, in the panel's order", busy,
         {{"Skeleton", 5}, {"Coconut", 4}, {"Stout", 3}, {"Beer", 2}, {"Strawberry", 6}},
         {{"Skull", "3"}, {"Bento", "2"}, {"Scales", "4"}, {"Compass", "*"}, {"Strawberry", "6"}, {"Beer", "2"},
          {"Stout", "3"}, {"Coconut", "4"}, {"Skeleton", "5"}}},
        {"a spawnable lowered to 0", plain, {{"Beer", 0}}, {}},
    };
    // Rows are compared as a whole list, so a missing, extra or misplaced row fails the case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(eye_statistics(c.history, c.spawnables), c.rows);
    }
}

}  // namespace
}  // namespace tierfall
