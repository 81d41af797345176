// The scenario driver: every bad command is answered with "ok": false and a reason and changes
// nothing; the fixtures, the actions and the replies.
#include "tools/scenario/driver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/console.hpp"
#include "rules/core/translations.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/market/persistents_holder.hpp"
#include "rules/persistents/challenge_catalogue.hpp"
#include "rules/persistents/daily_modifier.hpp"
#include "rules/run/run_parts.hpp"
#include "tests/assets.hpp"

namespace tierfall::scenario {
namespace {

using nlohmann::json;

class DriverModifier final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("TestDriverModifier", {});
    DriverModifier() : DailyAbility(kDef) {}
};
REGISTER_DAILY("TestDriverGood", DriverModifier)
REGISTER_DAILY("TestDriverBad", DriverModifier)

class DriverTest : public ::testing::Test {
protected:
    DriverTest() : previous_(set_console_sink({})) {}
    ~DriverTest() override { set_console_sink(std::move(previous_)); }

    json send(const std::string& line) { return driver.handle_line(line); }
    json ok(const std::string& line) {
        json reply = send(line);
        EXPECT_EQ(reply["ok"], true) << line << " -> " << reply.dump();
        return reply;
    }
    // A seeded run waiting for its first board action.
    void start_playing(const std::string& seed = "123") {
        ok(R"({"op":"start","mode":"standard","selection":"Dazed","board":"GreenBoard","seed":")" + seed + R"("})");
        ok(R"({"op":"auto"})");
    }
    json cell(int column, int row) { return ok(R"({"op":"state"})")["board"][row][column]; }

    ScenarioDriver driver;

private:
    ConsoleSink previous_;
};

// Every challenge starts at its difficulty with its rule beside the board, and no name of a rule
// is unknown to the game.
TEST_F(DriverTest, EveryChallengeStartsWithItsRuleAtItsDifficulty) {
    std::vector<std::string> unknown;
    const ConsoleSink quiet = set_console_sink([&](std::string_view line) {
        if (line.starts_with("Unknown")) unknown.emplace_back(line);
    });
    for (const ChallengeRow& row : challenge_rows) {
        SCOPED_TRACE(row.name);
        ok(R"({"op":"start","mode":"challenge","selection":")" + std::string(row.name) + R"(","seed":"every"})");
        ok(R"({"op":"auto"})");
        const json state = ok(R"({"op":"state"})");
        EXPECT_EQ(state["difficulty"], row.difficulty);
        // Behind the nightmares its set-up adds, before every other persistent.
        const auto at = static_cast<std::size_t>(row.nightmares);
        ASSERT_GT(state["persistents"].size(), at);
        EXPECT_EQ(state["persistents"][at]["name"], row.name);
    }
    set_console_sink(quiet);
    for (const std::string& line : unknown)
        for (const ChallengeRow& row : challenge_rows)
            EXPECT_EQ(line.find('"' + std::string(row.name) + '"'), std::string::npos) << line;
}

TEST_F(DriverTest, BadLinesAreRefusedWithAReasonAndTheDriverGoesOn) {
    EXPECT_EQ(send(R"({"op":"state"})")["error"], "no run: start one first");
    start_playing();
    const json before = ok(R"({"op":"state"})");
    const std::string deep(50000, '[');
    const char* const lines[] = {
        "",
        "not json",
        R"({"op":"place","cell":[0,0])",
        "[1,2,3]",
        R"("place")",
        R"({"cell":[0,0]})",
        R"({"op":7})",
        R"({"op":"fly"})",
        R"({"op":"start","mode":"wild"})",
        R"({"op":"start","mode":"challenge","selection":"Dazed"})",
        R"({"op":"start","hints":"yes"})",
        R"({"op":"start","seed":{}})",
        R"({"op":"start","mode":"daily","daily":["Good_99","Bad_1"]})",
        R"({"op":"start","mode":"daily","daily":"Good_1"})",
        R"({"op":"start","mode":"daily","daily":[7,8]})",
        R"({"op":"start","mode":"daily","daily":["TestDriverGood"]})",
        R"({"op":"start","mode":"standard","daily":["TestDriverGood","TestDriverBad"]})",
        R"({"op":"place"})",
        R"({"op":"place","cell":[4,0]})",
        R"({"op":"place","cell":[-1,0]})",
        R"({"op":"place","cell":[0]})",
        R"({"op":"place","cell":["a","b"]})",
        R"({"op":"place","cell":[0.5,1]})",
        R"({"op":"place","cell":[18446744073709551615,0]})",
        R"({"op":"merge","from":[0,0]})",
        R"({"op":"merge","from":[0,0],"to":[0,1]})",
        R"({"op":"merge","from":"nowhere","to":[0,1]})",
        R"({"op":"destroy","from":[3,3]})",
        R"({"op":"answer","choice":"skip"})",
        R"({"op":"answer","choice":"fly"})",
        R"({"op":"answer","choice":{"pick":3}})",
        R"({"op":"answer"})",
        R"({"op":"put","cell":[0,0],"token":"NoSuchKind"})",
        R"({"op":"put","cell":[0,0]})",
        R"({"op":"put","cell":[0,0],"token":"One","tier":99})",
        R"({"op":"put","cell":[0,0],"token":"One","upgraded":1})",
        R"({"op":"spawner","token":""})",
        R"({"op":"card","tier":0,"token":"One"})",
        R"({"op":"card","tier":9,"token":"One"})",
        R"({"op":"card","tier":2,"token":"Nope"})",
        R"({"op":"enemy","place":4,"name":"Lizard"})",
        R"({"op":"enemy","place":0,"name":"Dodo"})",
        R"({"op":"enemy","place":0,"name":"Lizard","health":-5})",
        R"({"op":"set","field":"gold","value":3})",
        R"({"op":"set","field":"health","value":9})",
        R"({"op":"set","field":"timer","value":-1})",
        R"({"op":"set","field":"timer"})",
        R"({"op":"set","field":"wave","value":-1})",
        R"({"op":"set","field":"daily_wins","value":-1})",
        R"({"op":"set","field":"daily_wins","value":"3"})",
        R"({"op":"arrive","name":"Dodo"})",
        R"({"op":"arrive"})",
        R"({"op":"arrive","name":"Lizard","health":0})",
        R"({"op":"remove_enemy","place":3})",
        R"({"op":"remove_enemy","place":4})",
        R"({"op":"remove_enemy"})",
        R"({"op":"persistent","name":"NoSuchPersistent"})",
        R"({"op":"persistent"})",
        R"({"op":"persistent","name":"GreenBoard","value":-1})",
        R"({"op":"persistent","name":"GreenBoard","value":31})",
        R"({"op":"persistent","name":"GreenBoard","upgraded":"yes"})",
        R"({"op":"start","language":"xx"})",
        R"({"op":"start","language":""})",
        R"({"op":"start","language":"../i18n/en"})",
        R"({"op":"start","language":7})",
    };
    for (const char* line : lines) {
        const json reply = send(line);
        EXPECT_EQ(reply["ok"], false) << line;
        EXPECT_TRUE(reply["error"].is_string() && !reply["error"].get<std::string>().empty()) << line;
    }
    EXPECT_EQ(send(deep)["ok"], false);
    EXPECT_EQ(send(std::string(ScenarioDriver::kMaxLineBytes + 1, ' '))["ok"], false);
    EXPECT_EQ(ok(R"({"op":"state"})"), before);
}

// A reply quotes what it could not read; it stays valid JSON (UTF-8) whatever the line's bytes.
TEST_F(DriverTest, LinesThatAreNotUtf8AreAnsweredInValidJson) {
    start_playing();
    const std::string lines[] = {
        "\xff",
        "{\"op\":\"\xff\"}",
        "{\"op\":\"st\xc3\x28te\"}",
        "{\"op\":\"state\"}\x80\x80",
        "\xed\xa0\x80",          // a surrogate
        "\xf4\x90\x80\x80",      // beyond U+10FFFF
        "\xc0\xaf",              // an overlong slash
        "{\"op\":\"answer\",\"choice\":\"\xe2\x82\"}",
    };
    for (const std::string& line : lines) {
        const std::string reply = driver.reply_line(line);
        json parsed;
        ASSERT_NO_THROW(parsed = json::parse(reply)) << reply;
        EXPECT_EQ(parsed["ok"], false) << reply;
        EXPECT_NO_THROW(static_cast<void>(driver.handle_line(line).dump())) << reply;
    }
    EXPECT_EQ(ok(R"({"op":"state"})")["game_state"], "game");
}

// A value nested ten thousand levels deep is refused before anything walks it; one within the
// limit is read and refused for what it says.
TEST_F(DriverTest, DeepNestingIsRefusedUnread) {
    start_playing();
    const auto nested_choice = [](int levels) {
        return R"({"op":"answer","choice":)" + std::string(static_cast<std::size_t>(levels), '[') +
               std::string(static_cast<std::size_t>(levels), ']') + "}";
    };
    const json deep = send(nested_choice(10300));
    EXPECT_EQ(deep["ok"], false);
    EXPECT_EQ(deep["error"], "nested deeper than 16 levels");
    EXPECT_EQ(send(nested_choice(ScenarioDriver::kMaxNesting))["error"], "nested deeper than 16 levels");
    // The command object is one level; brackets inside a text are not nesting.
    const json shallow = send(nested_choice(ScenarioDriver::kMaxNesting - 1));
    EXPECT_NE(shallow["error"].get<std::string>().find("unknown choice"), std::string::npos) << shallow;
    const json quoted = send(R"({"op":"put","cell":[0,0],"token":")" + std::string(100, '[') + R"(\""})");
    EXPECT_NE(quoted["error"].get<std::string>().find("unknown token"), std::string::npos) << quoted;
}

TEST_F(DriverTest, TheSameStartGivesTheSameRun) {
    start_playing("42");
    const json first = ok(R"({"op":"state"})");
    const json first_events = ok(R"({"op":"events"})");
    start_playing("42");
    EXPECT_EQ(ok(R"({"op":"state"})"), first);
    EXPECT_EQ(ok(R"({"op":"events"})"), first_events);
}

TEST_F(DriverTest, StartWaitsAndAutoAnswersUntilTheBoard) {
    const json started = ok(R"({"op":"start","seed":"123"})");
    ASSERT_TRUE(started["prompt"].is_object());
    const json answered = ok(R"({"op":"auto"})");
    EXPECT_TRUE(answered["prompt"].is_null());
    EXPECT_FALSE(answered["answered"].empty());
    const json state = ok(R"({"op":"state"})");
    EXPECT_EQ(state["game_state"], "game");
    EXPECT_EQ(state["user_state"], "playing");
    EXPECT_EQ(state["wave"], 1);
    EXPECT_EQ(state["timer"], 4);
    EXPECT_EQ(state["health"], 4);
    EXPECT_TRUE(state["spawner"].is_object());
    EXPECT_EQ(state["cards"].size(), 8u);
    EXPECT_EQ(send(R"({"op":"answer","choice":"close"})")["error"], "nothing to answer: the run waits for a board action");
}

TEST_F(DriverTest, ActionsRunTheirChainAndTellWhetherTheyCounted) {
    start_playing();
    ok(R"({"op":"spawner","token":"One"})");
    ok(R"({"op":"events"})");
    EXPECT_EQ(ok(R"({"op":"place","cell":[0,0]})")["counted"], true);
    EXPECT_EQ(ok(R"({"op":"place","cell":[0,0]})")["counted"], false);
    EXPECT_EQ(ok(R"({"op":"state"})")["timer"], 3);

    const json performed = ok(R"({"op":"events"})")["events"];
    ASSERT_FALSE(performed.empty());
    EXPECT_EQ(performed[0], (json{{"type", "place"}, {"source", "user"}, {"primary", {{"name", "One"}, {"cell", {0, 0}}}}}));
    EXPECT_TRUE(ok(R"({"op":"events"})")["events"].empty());
}

TEST_F(DriverTest, FixturesSetTheRunUpWithoutItsRules) {
    start_playing();
    ok(R"({"op":"events"})");
    ok(R"({"op":"put","cell":[2,1],"token":"Three"})");
    EXPECT_EQ(cell(2, 1)["name"], "Three");
    EXPECT_EQ(cell(2, 1)["tier"], 3);
    ok(R"({"op":"put","cell":[2,1],"token":"Two","upgraded":true})");
    EXPECT_EQ(cell(2, 1)["name"], "Two");
    EXPECT_EQ(cell(2, 1)["upgraded"], true);
    ok(R"({"op":"clear","cell":[2,1]})");
    EXPECT_TRUE(cell(2, 1).is_null());
    ok(R"({"op":"clear","cell":[2,1]})");

    ok(R"({"op":"spawner","token":"Four"})");
    ok(R"({"op":"card","tier":3,"token":"Five"})");
    ok(R"({"op":"enemy","place":0,"name":"Lizard","health":5})");
    ok(R"({"op":"set","field":"health","value":2})");
    ok(R"({"op":"set","field":"timer","value":1})");
    ok(R"({"op":"set","field":"rerolls","value":3})");
    const json state = ok(R"({"op":"state"})");
    EXPECT_EQ(state["spawner"]["name"], "Four");
    EXPECT_EQ(state["cards"][2]["name"], "Five");
    EXPECT_EQ(state["enemies"][0], (json{{"place", 0},
                                          {"name", "Lizard"},
                                          {"health", 5},
                                          {"abilities", {{{"name", "Fly"}, {"active", true}, {"power", 0}}}},
                                          {"immune", false}}));
    EXPECT_EQ(state["health"], 2);
    EXPECT_EQ(state["timer"], 1);
    EXPECT_EQ(state["rerolls"], 3);
    // Fixtures perform no event.
    EXPECT_TRUE(ok(R"({"op":"events"})")["events"].empty());

    // The placed spawner piece is the one set.
    ok(R"({"op":"place","cell":[3,3]})");
    EXPECT_EQ(cell(3, 3)["name"], "Four");
}

}  // namespace
}  // namespace tierfall::scenario

namespace tierfall::scenario {
namespace {

TEST_F(DriverTest, AnswersAreCheckedAgainstThePendingDecision) {
    json reply = ok(R"({"op":"start","seed":"123"})");
    // Through the start's panels to the first market.
    for (int guard = 0; guard < 10 && reply["prompt"]["kind"] != "market"; ++guard)
        reply = ok(R"({"op":"answer","choice":"close"})");
    ASSERT_EQ(reply["prompt"]["kind"], "market");
    const json choices = reply["prompt"]["choices"];
    ASSERT_TRUE(std::find(choices.begin(), choices.end(), json{{"pick", 0}}) != choices.end()) << choices;

    for (const char* line : {R"({"op":"answer","choice":"menu"})", R"({"op":"answer","choice":"close"})",
                             R"({"op":"answer","choice":"yes"})", R"({"op":"place","cell":[0,0]})"}) {
        const json refused = send(line);
        EXPECT_EQ(refused["ok"], false) << line;
    }
    EXPECT_EQ(ok(R"({"op":"state"})")["prompt"], reply["prompt"]);

    // Picking an offer buys it: the market closes into the wave (or moves on to what it offers next).
    const json before = ok(R"({"op":"state"})");
    ok(R"({"op":"answer","choice":{"pick":0}})");
    const json after = ok(R"({"op":"state"})");
    EXPECT_TRUE(after["cards"] != before["cards"] || after["persistents"] != before["persistents"]);
}

// An arrival takes the first free place and counts as one of the enemies left, as a wave's arrivals
// do; into a full row the front enemy hits the player for a heart and runs away first. The plain
// `enemy` fixture pushes into the place it names and counts nothing.
TEST_F(DriverTest, AnArrivalTakesItsPlaceAsAWavesArrivalDoes) {
    start_playing();
    Main& run = driver.run()->main();
    const json first = ok(R"({"op":"state"})")["enemies"];
    ASSERT_EQ(first.size(), 1u);
    const int left = run.enemies_left();

    ok(R"({"op":"arrive","name":"PufferFish","health":7})");
    json enemies = ok(R"({"op":"state"})")["enemies"];
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[1], (json{{"place", 1},
                                {"name", "PufferFish"},
                                {"health", 7},
                                {"abilities", {{{"name", "Poison"}, {"active", true}, {"power", 0}}}},
                                {"immune", false}}));
    EXPECT_EQ(run.enemies_left(), left - 1);

    ok(R"({"op":"enemy","place":0,"name":"Snail","health":4})");
    EXPECT_EQ(run.enemies_left(), left - 1);
    ok(R"({"op":"arrive","name":"Spider","health":5})");
    // [Snail, first, PufferFish, Spider]: full, so the Snail strikes and leaves before the Ant comes.
    ok(R"({"op":"arrive","name":"Ant","health":3})");
    const json state = ok(R"({"op":"state"})");
    EXPECT_EQ(state["health"], 3);
    std::vector<std::string> row;
    for (const json& enemy : state["enemies"]) row.push_back(enemy["name"]);
    EXPECT_EQ(row, (std::vector<std::string>{first[0]["name"], "PufferFish", "Spider", "Ant"}));
    EXPECT_EQ(state["enemies"][3]["place"], 3);
    EXPECT_EQ(run.enemies_left(), left - 3);
}

// A removed enemy leaves its place and dies as the row's removals do: its death abilities act (the
// PufferFish's Poison destroys the piece that hit it last) and those behind it close up.
TEST_F(DriverTest, ARemovedEnemyLeavesTheRowAndDies) {
    start_playing();
    const json behind = ok(R"({"op":"state"})")["enemies"][0]["name"];
    ok(R"({"op":"enemy","place":0,"name":"PufferFish","health":50})");
    ok(R"({"op":"spawner","token":"One"})");
    ok(R"({"op":"place","cell":[1,1]})");
    ASSERT_EQ(ok(R"({"op":"state"})")["enemies"][0]["health"], 49) << "the One hits the front enemy";
    ok(R"({"op":"events"})");

    ok(R"({"op":"remove_enemy","place":0})");
    const json enemies = ok(R"({"op":"state"})")["enemies"];
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0]["place"], 0);
    EXPECT_EQ(enemies[0]["name"], behind);
    EXPECT_TRUE(cell(1, 1).is_null());
    const json performed = ok(R"({"op":"events"})")["events"];
    ASSERT_FALSE(performed.empty());
    EXPECT_EQ(performed[0], (json{{"type", "destroy"}, {"source", "death"}, {"primary", {{"name", "One"}, {"cell", {1, 1}}}}}));
    EXPECT_EQ(send(R"({"op":"remove_enemy","place":1})")["error"], "no enemy at place 1");
}

// A persistent joins the end of the row, made and set up by the holder; its value shows as the
// run sets it.
TEST_F(DriverTest, APersistentJoinsTheRowAsTheRunAddsOne) {
    start_playing();
    const std::size_t held = ok(R"({"op":"state"})")["persistents"].size();
    ok(R"({"op":"persistent","name":"GreenBoard","upgraded":true,"value":7})");
    ok(R"({"op":"persistent","name":"GreenBoard"})");
    const json persistents = ok(R"({"op":"state"})")["persistents"];
    ASSERT_EQ(persistents.size(), held + 2);
    EXPECT_EQ(persistents[held], (json{{"name", "GreenBoard"}, {"active", true}, {"value", 7}, {"countdown", nullptr}}));
    EXPECT_EQ(persistents[held + 1]["value"], 0);
    const auto& row = driver.run()->persistents().persistents();
    EXPECT_TRUE(row[held]->_upgraded);
    EXPECT_FALSE(row[held + 1]->_upgraded);
    EXPECT_EQ(send(R"({"op":"persistent","name":"NoSuchPersistent"})")["error"], "unknown persistent \"NoSuchPersistent\"");
}

// A daily run may be started with two chosen modifiers instead of the day's, good first.
TEST_F(DriverTest, ADailyRunStartsWithItsChosenModifiers) {
    ok(R"({"op":"start","mode":"daily","daily":["TestDriverGood","TestDriverBad"]})");
    ok(R"({"op":"auto"})");
    std::vector<std::string> carried;
    for (const auto& modifier : driver.run()->main().daily_modifiers()) carried.push_back(modifier->_token_name);
    EXPECT_EQ(carried, (std::vector<std::string>{"TestDriverGood", "TestDriverBad"}));
    EXPECT_EQ(driver.run()->main().game_mode, GAME_MODES::daily);
}

// The daily wins may be set before the first start and hold for every run started after; the
// wave is the row's.
TEST_F(DriverTest, TheWaveAndTheDailyWinsAreSet) {
    ok(R"({"op":"set","field":"daily_wins","value":3})");
    start_playing();
    EXPECT_EQ(driver.run()->progression().daily_wins(), 3);
    ok(R"({"op":"set","field":"daily_wins","value":5})");
    EXPECT_EQ(driver.run()->progression().daily_wins(), 5);
    start_playing();
    EXPECT_EQ(driver.run()->progression().daily_wins(), 5);

    ok(R"({"op":"set","field":"wave","value":7})");
    EXPECT_EQ(ok(R"({"op":"state"})")["wave"], 7);
    EXPECT_EQ(driver.run()->main().enemies().wave, 7);
}

// The state shows each enemy's abilities in its order (active or not, with their power) and its
// immunity, and the board's effects by cell.
TEST_F(DriverTest, TheStateShowsAbilitiesImmunityAndBoardEffects) {
    start_playing();
    ok(R"({"op":"enemy","place":1,"name":"PufferFish","health":9})");
    Main& run = driver.run()->main();
    const std::shared_ptr<Enemy> puffer = run.enemies().places()[1];
    ASSERT_TRUE(puffer);
    puffer->_abilities[0]->activate(false);
    puffer->add_ability("Infection")->set_power(4);
    puffer->immune = true;
    ASSERT_TRUE(run.board().add_effect(Effect::TYPES::Mark, {1, 2}));
    ASSERT_TRUE(run.board().add_effect(Effect::TYPES::Enchantment, {3, 0}));

    const json state = ok(R"({"op":"state"})");
    EXPECT_EQ(state["enemies"][1]["abilities"], json::parse(R"([{"name":"Poison","active":false,"power":0},
                                                                 {"name":"Infection","active":true,"power":4}])"));
    EXPECT_EQ(state["enemies"][1]["immune"], true);
    EXPECT_EQ(state["enemies"][0]["immune"], false);
    json effects = json::array();
    for (int row = 0; row < 4; ++row) effects.push_back(json::array({nullptr, nullptr, nullptr, nullptr}));
    effects[2][1] = "Mark";
    effects[0][3] = "Enchantment";
    EXPECT_EQ(state["effects"], effects);
}

// The difficulty is the number of the run's step (Chill 0 up to Existential 7), and the packs are
// those the run plays, in its order.
TEST_F(DriverTest, TheStateShowsTheDifficultyAndThePlayedPacks) {
    const std::pair<const char*, int> cases[] = {{"Chill", 0}, {"Dazed", 3}, {"Existential", 7}};
    for (const auto& [selection, difficulty] : cases) {
        ok(std::string(R"({"op":"start","seed":"9","selection":")") + selection + R"("})");
        const json state = ok(R"({"op":"state"})");
        EXPECT_EQ(state["difficulty"], difficulty) << selection;
        EXPECT_FALSE(state["packs"].empty()) << selection;
        EXPECT_EQ(state["packs"], json(driver.run()->main().played_packs())) << selection;
    }
}

// With "language":"en" the run reads the English table of the game's assets, so the wave's log
// line is the player's text; a start without it shows the keys again.
TEST_F(DriverTest, TheEnglishTableShowsTheLogAsAPlayerReadsIt) {
    TranslationTable english;
    english.parse(tierfall::testing::read_asset("i18n/en.txt"));
    const std::string wave_text = english.translate("STATS_WAVE");
    const std::string opening = wave_text.substr(0, wave_text.find('{'));
    ASSERT_FALSE(opening.empty()) << wave_text;
    const auto lines_opening_with = [&](const std::string& text) {
        const json log = ok(R"({"op":"state"})")["log"];
        return std::count_if(log.begin(), log.end(), [&](const json& line) {
            return line.get<std::string>().rfind(text, 0) == 0;
        });
    };

    start_playing();
    EXPECT_EQ(lines_opening_with("STATS_WAVE"), 1);
    ok(R"({"op":"start","seed":"123","language":"en"})");
    ok(R"({"op":"auto"})");
    EXPECT_EQ(lines_opening_with(opening), 1);
    EXPECT_EQ(lines_opening_with("STATS_WAVE"), 0);
    start_playing();
    EXPECT_EQ(lines_opening_with("STATS_WAVE"), 1);
    EXPECT_NE(send(R"({"op":"start","language":"xx"})")["error"].get<std::string>().find("unknown language \"xx\""),
              std::string::npos);
}

}  // namespace
}  // namespace tierfall::scenario
