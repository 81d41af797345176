// The controller's focus on the run screen follows what is open: the market's entries, the board
// and the row while the market hides, the helper's button alone under its blocking message.
#include "view/run/focus.hpp"

#include <gtest/gtest.h>

#include "tests/rules/main_fixture.hpp"

namespace tierfall::view::run {
namespace {

using main_testing::TestRun;

TEST(RunFocus, TheFocusListFollowsWhatIsOpen) {
    using K = FocusEntry::Kind;
    TestRun run;
    run.start_to_market();
    auto focus = build_interactables(run.main);
    ASSERT_EQ(focus.size(), 3u);
    EXPECT_EQ(focus[0], (FocusEntry{K::panel_entries, FocusEntry::Panel::market, -1}));
    EXPECT_EQ(focus[1].kind, K::deck_button);
    EXPECT_EQ(focus[2].kind, K::second_menu_button);

    run.market.hiding = true;
    focus = build_interactables(run.main);
    EXPECT_EQ(focus.size(), 16u + 5u + 3u);
    EXPECT_EQ(focus[15], (FocusEntry{K::board_cell, FocusEntry::Panel::none, 15}));
    EXPECT_EQ(focus[21].kind, K::market_hide_button);

    run.main.hinted = run.main.overlay = true;
    focus = build_interactables(run.main);
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[0].kind, K::helper_next_button);
}

}  // namespace
}  // namespace tierfall::view::run
