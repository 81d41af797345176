// A daily run carries the day's good and bad modifier: drawn by the day (the same two numbers the
// menu shows for that day) or chosen for the run. It hands them out after every other persistent,
// good before bad, saves them as the run's pair and, continued, restores that pair whatever the
// day, without drawing again and without setting them up again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/market/market.hpp"
#include "rules/persistents/daily.hpp"
#include "rules/persistents/daily_modifier.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall {
namespace {

using testing::english;
using testing::seeded;
using testing::WiredRun;
using T = TAG_TYPES;

// What the two test modifiers were asked to do, in order.
std::vector<std::string>& calls() {
    static std::vector<std::string> made;
    return made;
}

// Both answer the start of the game and damage checks, so that every list of either tag holds
// both; the good one adds a pack at set-up.
template <bool Good>
class TestModifier final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def(Good ? "TestDailyGood" : "TestDailyBad", {T::start_game, T::damage_check});
    TestModifier() : DailyAbility(kDef) {}

    void setup_game(DailySetup& setup) override {
        calls().push_back(std::string(kDef.name) + " setup");
        if (Good) setup.add_pack("Science");
    }

    // The daily panels read it without its markers.
    std::string get_description(Token&) override { return Good ? "Pieces of tier @3@ deal #more#$" : "Enemies $heal$"; }

protected:
    // What lives outside the modifier: here, a market rule change of the good one.
    void restore(Token& modifier) override {
        calls().push_back(std::string(kDef.name) + " restore");
        if (Good && modifier.run()) modifier.run()->records().set_market_modifier(MarketModifiers::FREE_REROLL, true);
    }
    void started(Token&) override { calls().push_back(std::string(kDef.name) + " started"); }
};

REGISTER_DAILY("TestDailyGood", TestModifier<true>)
REGISTER_DAILY("TestDailyBad", TestModifier<false>)

const std::vector<std::string> kChosen = {"TestDailyGood", "TestDailyBad"};

RunOptions daily_run(std::vector<std::string> chosen = kChosen, std::string date = "20000") {
    RunOptions options = seeded("Daily");
    options.mode = GAME_MODES::daily;
    options.selection = "Daily";
    options.date = std::move(date);
    options.daily = std::move(chosen);
    return options;
}

std::vector<std::string> names(const std::vector<std::shared_ptr<Persistent>>& persistents) {
    std::vector<std::string> out;
    for (const auto& persistent : persistents) out.push_back(persistent->_token_name);
    return out;
}

std::vector<std::string> last_two(std::vector<std::string> all) {
    if (all.size() > 2) all.erase(all.begin(), all.end() - 2);
    return all;
}

TEST(DailyDraw, TheMenuAndTheRunDrawTheSameTwoNumbersForTheSameDay) {
    std::set<std::pair<int, int>> pairs;
    for (const std::int64_t day : {0, 1, 19000, 20000, 20001, 25000}) {
        SCOPED_TRACE(day);
        const DailyNumbers menu = draw_daily(day);
        EXPECT_EQ(draw_daily(day), menu) << "a day always draws the same pair";
        for (const int number : {menu.good, menu.bad}) {
            EXPECT_GE(number, 1);
            EXPECT_LE(number, Daily::MODIFIER_COUNT);
        }
        pairs.emplace(menu.good, menu.bad);

        WiredRun r(daily_run({}, std::to_string(day)));
        ASSERT_TRUE(r.run.start());
        const Daily* daily = r.run.modes().daily();
        ASSERT_TRUE(daily);
        EXPECT_TRUE(daily->active);
        EXPECT_EQ(daily->modifier_numbers, menu);
        const std::vector<std::string> drawn = {daily_modifier_name(true, menu.good),
                                                daily_modifier_name(false, menu.bad)};
        EXPECT_EQ(names(r.main().daily_modifiers()), drawn);
        // A modifier not built yet is carried without effect, and the console says so.
        for (const std::string& name : drawn) {
            if (DailyRegistry::instance().contains(name)) continue;
            EXPECT_TRUE(std::ranges::any_of(r.console.lines, [&](const std::string& line) {
                return line.find("\"" + name + "\" is not built yet") != std::string::npos;
            })) << name;
        }
    }
    EXPECT_GT(pairs.size(), 1u) << "the day changes the draw";
}

TEST(DailyRun, ChosenModifiersAreSetUpGoodFirstAndComeLastInEveryListGoodBeforeBad) {
    calls().clear();
    WiredRun r(daily_run());
    r.start_to_game();
    EXPECT_EQ(calls(), (std::vector<std::string>{"TestDailyGood setup", "TestDailyBad setup", "TestDailyGood restore",
                                                 "TestDailyGood started", "TestDailyBad restore", "TestDailyBad started"}));
    EXPECT_TRUE(r.run.market().has_modifier(MarketModifiers::FREE_REROLL));
    // The good one's set-up came before the packs were chosen.
    EXPECT_EQ(std::ranges::count(r.main().played_packs(), "Science"), 1);
    EXPECT_EQ(r.main().difficulty(), 2);

    EXPECT_EQ(names(r.main().daily_modifiers()), kChosen);
    for (const std::optional<T> tag : {std::optional<T>{}, std::optional<T>{T::start_game}, std::optional<T>{T::damage_check}}) {
        SCOPED_TRACE(tag ? static_cast<int>(*tag) : -1);
        const std::vector<std::string> listed = names(r.run.persistents().get_persistents(tag));
        ASSERT_GE(listed.size(), 2u);
        EXPECT_EQ(last_two(listed), kChosen);
    }
    // Both carry the daily tag; the marker stands first in the row for them.
    for (const auto& modifier : r.main().daily_modifiers()) EXPECT_TRUE(modifier->has_tag(T::daily));
    const std::shared_ptr<Persistent> marker = r.main().daily_marker();
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->_token_name, "Daily");
    EXPECT_TRUE(marker->held_by(HolderKind::daily));
    for (const auto& modifier : r.main().daily_modifiers())
        EXPECT_EQ(dynamic_cast<DailyModifier&>(*modifier).marker.lock(), marker);
}

TEST(DailyRun, ASavedDailyRunContinuesWithItsOwnPairOnAnotherDay) {
    calls().clear();
    WiredRun first(daily_run());
    first.start_to_game();
    first.run.saver().save_current_game(false);
    const GameSave saved = first.run.saver().game_save();
    ASSERT_TRUE(saved.daily);
    ASSERT_EQ(saved.daily->size(), 2u);
    EXPECT_EQ((*saved.daily)[0]._token_name, "TestDailyGood");
    EXPECT_EQ((*saved.daily)[1]._token_name, "TestDailyBad");
    EXPECT_EQ(saved_run_refusal(saved, first.manifest), "");

    calls().clear();
    // A later day, which would draw another pair, and no pair chosen.
    RunOptions continuing = daily_run({}, "20417");
    continuing.mode = GAME_MODES::load;
    WiredRun continued(continuing, english(), RunSaving{nullptr, saved});
    StandardRun& second = continued.run;
    ASSERT_TRUE(second.start());
    EXPECT_EQ(second.main().game_mode, GAME_MODES::daily);
    EXPECT_EQ(names(second.main().daily_modifiers()), kChosen);
    EXPECT_EQ(last_two(names(second.persistents().get_persistents())), kChosen);
    ASSERT_TRUE(second.main().daily_marker());
    // Restored, not set up nor started again.
    EXPECT_EQ(calls(), (std::vector<std::string>{"TestDailyGood restore", "TestDailyBad restore"}));
    EXPECT_TRUE(second.market().has_modifier(MarketModifiers::FREE_REROLL));

    // Saved again, the pair is the same.
    second.saver().save_current_game(false);
    ASSERT_TRUE(second.saver().game_save().daily);
    EXPECT_EQ((*second.saver().game_save().daily)[0]._token_name, "TestDailyGood");
}

// A saved pair names modifiers the draw gives, built or not (one not built yet plays without
// effect); any other name makes the saved run one that cannot be continued.
TEST(DailyRun, ASavedPairMayNameAModifierNotBuiltYetButNoOtherName) {
    WiredRun first(daily_run());
    first.start_to_game();
    first.run.saver().save_current_game(false);
    const GameSave saved = first.run.saver().game_save();
    ASSERT_TRUE(saved.daily);
    struct Case {
        std::string good;
        std::string bad;
        bool refused;
    };
    const Case cases[] = {
        {"Good_30", "Bad_1", false}, {"Good_31", "Bad_1", true}, {"Good_1", "Cheese", true}, {"Good_0", "Bad_2", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.good + " " + c.bad);
        GameSave pair = saved;
        (*pair.daily)[0]._token_name = c.good;
        (*pair.daily)[1]._token_name = c.bad;
        const std::string refusal = saved_run_refusal(pair, first.manifest);
        EXPECT_EQ(!refusal.empty(), c.refused) << refusal;
        if (c.refused) {
            EXPECT_NE(refusal.find("daily modifier"), std::string::npos) << refusal;
            continue;
        }
        RunOptions continuing = daily_run({});
        continuing.mode = GAME_MODES::load;
        WiredRun continued(continuing, english(), RunSaving{nullptr, pair});
        ASSERT_TRUE(continued.run.start());
        EXPECT_EQ(names(continued.main().daily_modifiers()), (std::vector<std::string>{c.good, c.bad}));
    }
}

TEST(DailyRun, ARunWithModifiersThatAreNotBuiltOrNotTwoIsRefused) {
    struct Case {
        GAME_MODES mode;
        std::vector<std::string> chosen;
        std::string said;
    };
    const Case cases[] = {
        {GAME_MODES::daily, {"TestDailyGood", "NoSuchModifier"}, "\"NoSuchModifier\" is no daily modifier that is built"},
        {GAME_MODES::daily, {"Good_31", "TestDailyBad"}, "\"Good_31\" is no daily modifier that is built"},
        {GAME_MODES::daily, {"TestDailyGood"}, "two modifiers"},
        {GAME_MODES::standard, kChosen, "only a daily run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        RunOptions options = daily_run(c.chosen);
        options.mode = c.mode;
        EXPECT_NE(run_refusal(options).find(c.said), std::string::npos) << run_refusal(options);
        WiredRun r(options);
        EXPECT_FALSE(r.run.start());
        EXPECT_FALSE(r.run.prompt());
    }
    EXPECT_EQ(run_refusal(daily_run()), "");
    EXPECT_EQ(run_refusal(daily_run({})), "");
}

TEST(DailyRun, TheStartIntroducesTheMarkerFirstAndItReadsTheDaysTwoModifiersWithoutMarkers) {
    WiredRun r(daily_run());
    ASSERT_TRUE(r.run.start());
    ASSERT_TRUE(r.run.prompt());
    ASSERT_EQ(r.run.prompt()->decision, Decision::info_panel);
    const std::shared_ptr<Persistent> marker = r.main().daily_marker();
    ASSERT_TRUE(marker);
    EXPECT_EQ(r.run.info().item().persistent().lock(), marker);

    const Daily* daily = r.run.modes().daily();
    ASSERT_TRUE(daily && daily->good && daily->bad);
    EXPECT_EQ(daily_panel_text(*daily->good), "Pieces of tier 3 deal more");
    EXPECT_EQ(daily_panel_text(*daily->bad), "Enemies heal");
    // The modifiers themselves are never introduced one by one.
    r.answer_defaults();
    EXPECT_EQ(r.main().game_state, GAME_STATES::game);
}

// A daily run's end counts in the daily wins: one more for a win, one less (never below none)
// for a loss before the endless continuation, nothing for a loss in it.
TEST(DailyRun, ItsEndMovesTheDailyWins) {
    struct Case {
        const char* what;
        bool won;
        bool endless;
        std::int64_t wins;
        std::int64_t after;
    };
    const Case cases[] = {
        {"a win", true, false, 2, 3},
        {"a loss", false, false, 2, 1},
        {"a loss with no wins", false, false, 0, 0},
        {"a loss played on after the win", false, true, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WiredRun r(daily_run());
        r.run.progression().set_daily_wins(c.wins);
        r.start_to_game();
        ASSERT_EQ(r.main().current_unlockable, "Daily");
        r.main().is_seeded = false;
        r.main().endless_mode = c.endless;
        if (c.won)
            r.run.end_screen().victory();
        else
            r.run.end_screen().game_over();
        EXPECT_EQ(r.run.progression().daily_wins(), c.after);
    }
}

}  // namespace
}  // namespace tierfall
