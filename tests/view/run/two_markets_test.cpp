// A seeded standard run played on the run screen with its decision panels by mouse alone, in
// both layouts: the first market (a reroll, then a card tapped and chosen), the placements and
// merges of the first wave, and the second market (a card tapped and chosen). The same command
// lines given to the scenario driver must leave the run in the same state; both states are the
// driver's `state` reply, read from the screen's run through the driver's own reading.
//
// The screen's run is built without a translation table, as the driver's is, so that the two
// logs show the same keys and the whole state compares.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "rules/run/standard_run.hpp"
#include "tests/engine/headless.hpp"
#include "tests/view/run/run_on_screen.hpp"
#include "tools/scenario/driver.hpp"
#include "tools/scenario/scenario_run.hpp"
#include "view/market/market_layout.hpp"
#include "view/run/decision_panels.hpp"
#include "view/run/run_screen.hpp"

namespace {

using namespace tierfall;
using namespace tierfall::view::run;
using nlohmann::json;
using tierfall::view::market::MarketLayout;

constexpr std::string_view kSeed = "TWOMARKETS";

// The driver's lines after the start: the first market rerolls and takes its second offer, the
// first wave is played by placements and merges of equal pieces until its enemies are gone, the
// second market takes its third offer.
constexpr std::string_view kScript[] = {
    R"({"op":"answer","choice":"reroll"})",
    R"({"op":"answer","choice":{"pick":1}})",
    R"({"op":"place","cell":[0,0]})",
    R"({"op":"place","cell":[1,0]})",
    R"({"op":"merge","from":[0,0],"to":[1,0]})",
    R"({"op":"place","cell":[0,0]})",
    R"({"op":"place","cell":[2,0]})",
    R"({"op":"merge","from":[0,0],"to":[2,0]})",
    R"({"op":"place","cell":[0,0]})",
    R"({"op":"merge","from":[0,0],"to":[2,0]})",
    R"({"op":"merge","from":[1,0],"to":[2,0]})",
    R"({"op":"place","cell":[0,0]})",
    R"({"op":"place","cell":[1,0]})",
    R"({"op":"merge","from":[0,0],"to":[1,0]})",
    R"({"op":"place","cell":[0,0]})",
    R"({"op":"place","cell":[3,0]})",
    R"({"op":"merge","from":[1,0],"to":[3,0]})",
    R"({"op":"place","cell":[1,0]})",
    R"({"op":"merge","from":[0,0],"to":[1,0]})",
    R"({"op":"place","cell":[0,0]})",
    R"({"op":"place","cell":[0,1]})",
    R"({"op":"merge","from":[0,0],"to":[0,1]})",
    R"({"op":"answer","choice":{"pick":2}})",
};

BoardIndex cell_of(const json& cell) { return BoardIndex{cell[0].get<int>(), cell[1].get<int>()}; }

class TwoMarkets : public view::run::testing::RunOnScreen {
protected:
    void SetUp() override {
        RunOnScreen::SetUp();
        RunOptions options;
        options.seed = std::string(kSeed);
        start_run(options);
        places = MarketLayout::for_layout(layout_);
        read = scenario::scenario_run_over(*run);

        const json started = driver.handle({{"op", "start"}, {"seed", kSeed}});
        ASSERT_TRUE(started["ok"]) << started.dump();
    }

    // Frames until the chain has played and the run waits for the board or shows its panel.
    void settle() {
        for (int guard = 0; guard < 6000; ++guard) {
            if (!screen->chain()->busy() && (!run->prompt() || panels->shown())) break;
            pointer->frames(1);
        }
        pointer->frames(2);
        ASSERT_FALSE(screen->chain()->busy());
    }
    // The driver's command line as the player's mouse gives it on the screen.
    void play(const json& command) {
        const std::string op = command["op"];
        if (op == "place") {
            pointer->tap(pointer->centre(cell_of(command["cell"])));
        } else if (op == "merge") {
            pointer->drag(cell_of(command["from"]), cell_of(command["to"]));
        } else {
            ASSERT_EQ(op, "answer");
            ASSERT_EQ(panels->shown(), Decision::token_market);
            const json& choice = command["choice"];
            if (choice == "reroll") {
                click(places.reroll);
            } else if (choice == "skip") {
                click(places.skip);
            } else {
                // A pick is a card tapped, then chosen.
                click(places.cards[choice["pick"].get<std::size_t>()]);
                click(places.choose);
            }
        }
        settle();
    }

    // The driver's state reply and the screen's run read the same way.
    void expect_same_state(const std::string& after) {
        json expected = driver.handle({{"op", "state"}});
        ASSERT_TRUE(expected["ok"]);
        expected.erase("ok");
        const json shown_state = scenario::run_state(*read);
        // Only the differences are shown: the whole state is long.
        EXPECT_TRUE(shown_state == expected) << "after " << after << ", the screen's run differs:\n"
                                             << json::diff(expected, shown_state).dump(1);
    }

    std::unique_ptr<scenario::ScenarioRun> read;
    scenario::ScenarioDriver driver;
    MarketLayout places;
};

TEST_P(TwoMarkets, ClicksOnTheScreenEndWhereTheDriversSameChoicesEnd) {
    settle();
    // The run opens on its first market; nothing comes before it to answer.
    ASSERT_EQ(panels->shown(), Decision::token_market);
    expect_same_state("the start");

    int markets = 0;
    for (const std::string_view line : kScript) {
        const json command = json::parse(line);
        const json reply = driver.handle(command);
        ASSERT_TRUE(reply["ok"]) << line << ": " << reply.dump();
        if (command["op"] != "answer") {
            EXPECT_TRUE(reply["counted"]) << line;
        }
        play(command);
        if (command["op"] == "answer" && command["choice"].is_object()) ++markets;
        expect_same_state(std::string(line));
        if (HasFailure()) return;
    }
    EXPECT_EQ(markets, 2);
    // The second market chose and its wave began.
    EXPECT_EQ(run->main().wave(), 2);
    EXPECT_EQ(run->main().game_state, GAME_STATES::game);
    EXPECT_FALSE(panels->shown());
}

INSTANTIATE_TEST_SUITE_P(Layouts, TwoMarkets, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         [](const auto& param) { return param.param == engine::Layout::Phone ? "Phone" : "Desktop"; });

}  // namespace
