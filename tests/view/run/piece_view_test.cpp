// A piece as drawn: its stat eye shows one line per stat the rules list, each in its stat's ink.
#include "view/run/piece_view.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/headless.hpp"

namespace tierfall::view::run {
namespace {

using PieceViewTest = engine::testing::Headless;

TEST_F(PieceViewTest, TheStatEyeInksEachLineByItsStatAndHidesTheRest) {
    PieceView piece(media, {});
    const auto line = [&](int i) { return piece.find_as<engine::LabelNode>("Eye" + std::to_string(i)); };
    piece.show_eye({{"0/2", EyeStat::countdown}, {"4", EyeStat::damage}, {"4", EyeStat::infect}});
    const char* inks[] = {"#9c9c9c", "#ff2016", "#00d26a"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(line(i));
        EXPECT_TRUE(line(i)->visible()) << i;
        EXPECT_EQ(line(i)->colour(), *engine::Color::from_hex(inks[i])) << i;
    }
    EXPECT_EQ(line(0)->text(), "0/2");

    piece.show_eye({{"3", EyeStat::power}});
    EXPECT_EQ(line(0)->colour(), *engine::Color::from_hex("#b65dff"));
    EXPECT_EQ(line(0)->text(), "3");
    EXPECT_FALSE(line(1)->visible());
    EXPECT_FALSE(line(2)->visible());
}

}  // namespace
}  // namespace tierfall::view::run
