/*
 * Checks that a cell and its reading position, four times the row plus the column, convert into
 * each other, with -1 or none for anything outside.
 */
#include "rules/core/board_index.hpp"

#include <gtest/gtest.h>

TEST(BoardIndex, ReadingOrderRoundTrip) {
    using tierfall::BoardIndex;
    EXPECT_TRUE(BoardIndex::none().is_none());
    EXPECT_FALSE(BoardIndex::none().on_board());
    EXPECT_EQ((BoardIndex{3, 0}).reading_position(), 3);
    EXPECT_EQ((BoardIndex{0, 1}).reading_position(), 4);
    EXPECT_EQ((BoardIndex{4, 0}).reading_position(), -1);
    for (int p = 0; p < 16; ++p) EXPECT_EQ(BoardIndex::from_reading_position(p).reading_position(), p);
    EXPECT_TRUE(BoardIndex::from_reading_position(16).is_none());
}
