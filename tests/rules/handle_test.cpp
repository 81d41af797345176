/*
 * Checks that a handle watches an object without owning it and still equals its copies after the
 * object is freed, and that board cells map to reading positions and back.
 */
#include "rules/core/handle.hpp"

#include <gtest/gtest.h>

#include "rules/core/board_index.hpp"

namespace {
struct Piece {
    int tier = 1;
};
}  // namespace

TEST(Handle, ReportsGoneOnceTheOwnerFreesTheObject) {
    auto owner = std::make_shared<Piece>();
    tierfall::Handle<Piece> handle(owner);
    const tierfall::Handle<Piece> copy = handle;
    ASSERT_TRUE(handle.alive());
    EXPECT_EQ(handle->tier, 1);
    EXPECT_TRUE(handle.same_as(owner.get()));
    // The owner holds the one strong reference, so this frees the piece while both handles live
    // on.
    owner.reset();
    EXPECT_TRUE(handle.gone());
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(handle.lock(), nullptr);
    // Identity survives the free, so a freed anchor can still be found in a list.
    EXPECT_EQ(handle, copy);
    EXPECT_FALSE(handle == tierfall::Handle<Piece>());
}

TEST(BoardIndex, ReadingOrderRoundTrip) {
    using tierfall::BoardIndex;
    EXPECT_TRUE(BoardIndex::none().is_none());
    EXPECT_FALSE(BoardIndex::none().on_board());
    EXPECT_EQ((BoardIndex{3, 0}).reading_position(), 3);
    EXPECT_EQ((BoardIndex{0, 1}).reading_position(), 4);
    // Column 4 is off the board and gives -1, not position 4, which belongs to {0, 1}.
    EXPECT_EQ((BoardIndex{4, 0}).reading_position(), -1);
    for (int p = 0; p < 16; ++p) EXPECT_EQ(BoardIndex::from_reading_position(p).reading_position(), p);
    EXPECT_TRUE(BoardIndex::from_reading_position(16).is_none());
}
