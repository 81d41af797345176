// The screen flow over the runs: a retry puts a new run of the same kind in the old one's place,
// the menu leaves through the app's hook, and a run that cannot start leaves the one before.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_flow.hpp"
#include "rules/progression/player_progression.hpp"
#include "tests/assets.hpp"
#include "tests/engine/headless.hpp"
#include "view/run/paced_chain.hpp"
#include "view/run/run_screen.hpp"

namespace tierfall::app {
namespace {

class Flow : public engine::testing::Headless {
protected:
    void make_flow(bool auto_answer) {
        FlowTexts texts;
        texts.table.parse(tierfall::testing::read_asset("i18n/en.txt"));
        flow = std::make_unique<GameFlow>(media, layout_, std::move(texts), FlowPlayer{progression, nullptr, nullptr, {}, {}, {}}, auto_answer);
        flow->on_menu = [this] { ++menus; };
    }
    // Frames of the flow until its run waits for the player.
    void settle() {
        for (int frame = 0; frame < 1200 && !(frame > 30 && flow->settled()); ++frame) flow->update(1.0 / 60, input, {}, now += 1.0 / 60);
    }
    static RunOptions options(std::string seed, std::string board = "GreenBoard") {
        RunOptions run;
        run.selection = "Worried";
        run.board = std::move(board);
        run.seed = std::move(seed);
        return run;
    }

    engine::testing::ConsoleCapture console;
    PlayerProgression progression;
    engine::Input input;
    double now = 0;
    std::unique_ptr<GameFlow> flow;
    int menus = 0;
};

TEST_F(Flow, ARetryStartsANewRunOfTheSameKindAndKeepsAGivenSeedOnlyWhenAsked) {
    make_flow(true);
    ASSERT_TRUE(flow->start(options("GIVEN", "Random")));
    settle();
    const StandardRun* first = flow->run();
    const std::string first_board = first->main().chosen_board;
    struct Case {
        bool same_seed;
        bool seed_kept;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        flow->retry(c.same_seed);
        EXPECT_EQ(flow->runs_started(), c.same_seed ? 1 : 2) << "taken at the next frame";
        settle();
        const Main& again = flow->run()->main();
        EXPECT_EQ(again.current_unlockable, "Worried");
        EXPECT_TRUE(again.random_board) << "a board drawn at random is drawn again";
        EXPECT_EQ(again.master_seed == "GIVEN", c.seed_kept) << c.same_seed;
        EXPECT_EQ(again.is_seeded, c.seed_kept) << c.same_seed;
        if (c.seed_kept) {
            EXPECT_EQ(again.chosen_board, first_board) << "the same seed draws the same board";
        }
        EXPECT_EQ(flow->screen()->run(), &flow->run()->main()) << "the new run is on the screen";
    }
    EXPECT_EQ(flow->runs_started(), 3);
    EXPECT_EQ(menus, 0);
}

TEST_F(Flow, TheMenuLeavesThroughTheHookAndARefusedStartKeepsTheRun) {
    make_flow(false);
    ASSERT_TRUE(flow->start(options("MENU")));
    settle();
    RunOptions refused = options("");
    refused.mode = GAME_MODES::load;
    EXPECT_FALSE(flow->start(refused)) << "there is no saved run";
    refused.mode = GAME_MODES::challenge;
    refused.selection = "NoSuchChallenge";
    EXPECT_FALSE(flow->start(refused));
    EXPECT_EQ(flow->runs_started(), 1);
    EXPECT_EQ(flow->run()->main().master_seed, "MENU");

    flow->menu();
    EXPECT_EQ(menus, 0);
    flow->update(1.0 / 60, input, {}, now);
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(flow->left());
    ASSERT_TRUE(flow->start(options("NEXT")));
    EXPECT_FALSE(flow->left());
}

}  // namespace
}  // namespace tierfall::app
