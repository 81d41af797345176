#include "base/handle.hpp"

#include <gtest/gtest.h>

#include <memory>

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
    owner.reset();
    EXPECT_TRUE(handle.gone());
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_EQ(handle.lock(), nullptr);
    // Identity survives the free, so a freed anchor can still be found in a list.
    EXPECT_EQ(handle, copy);
    EXPECT_FALSE(handle == tierfall::Handle<Piece>());
}
