// The saved run through the driver: a run saved and continued reads as it was (at a turn's start,
// inside the market, on a drawn board), its file is written again byte for byte, its end
// empties it, and a file that names content the game does not know is moved aside.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/console.hpp"
#include "rules/core/extra_data.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/main.hpp"
#include "rules/core/token.hpp"
#include "rules/progression/services.hpp"
#include "tests/rules/console_capture.hpp"
#include "tests/temp_folder.hpp"
#include "tools/scenario/actions.hpp"
#include "tools/scenario/driver.hpp"
#include "tools/scenario/random_player.hpp"

namespace tierfall::scenario {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Sends one command and hands back its reply. A refusal is recorded as a failure with the line and
// the full reply, but the test goes on, so a caller that expects a refusal calls handle_line
// itself.
json ok(ScenarioDriver& driver, const std::string& line) {
    json reply = driver.handle_line(line);
    EXPECT_EQ(reply["ok"], true) << line << " -> " << reply.dump();
    return reply;
}

// The state a continued run must show again: all of it but the run log, which is not saved.
json saved_state(ScenarioDriver& driver) {
    json state = ok(driver, R"({"op":"state"})");
    state.erase("log");
    return state;
}

// Reads the bytes untranslated, since the tests compare files byte for byte. A file that can't be
// opened reads as empty text, so callers that need the file must check for that.
std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The commands that bring a new driver to one moment worth saving. Other tests pick entries of
// kSituations by index, 0 for the board and 1 for the market, so new entries belong at the end.
struct Situation {
    const char* name;
    std::vector<std::string> lines;
};

// A challenge run on the green board played through its first turn, to the second's start.
std::vector<std::string> first_turn_of(const std::string& challenge, const std::string& seed) {
    std::vector<std::string> lines = {R"({"op":"start","mode":"challenge","selection":")" + challenge +
                                          R"(","seed":")" + seed + R"(","board":"GreenBoard"})",
                                      R"({"op":"auto"})"};
    // The cells are [0,2], [1,2], [2,2] and [3,2]: four placements that share the second
    // coordinate.
    for (int column = 0; column < 4; ++column)
        lines.push_back(R"({"op":"place","cell":[)" + std::to_string(column) + ",2]}");
    return lines;
}

// Played up to the moment of the save, each in a new driver of its own data folder.
const Situation kSituations[] = {
    {"on the board at a turn's start, with an enemy in the row and a piece merged",
     {R"({"op":"start","seed":"saved-1","board":"GreenBoard"})", R"({"op":"auto"})",
      R"({"op":"place","cell":[0,0]})", R"({"op":"place","cell":[1,0]})", R"({"op":"place","cell":[2,0]})",
      R"({"op":"place","cell":[3,0]})", R"({"op":"place","cell":[0,1]})", R"({"op":"place","cell":[1,1]})",
      R"({"op":"place","cell":[2,1]})", R"({"op":"place","cell":[3,1]})"}},
    {"inside the market after a reroll",
     {R"({"op":"start","seed":"saved-2","board":"GreenBoard"})", R"({"op":"set","field":"rerolls","value":3})", R"({"op":"answer","choice":"reroll"})"}},
    {"a Disguise run at its second turn's start, whose rule made the enemy kinds tokens and keeps them out of the market",
     first_turn_of("Disguise", "saved-4")},
    {"a GoodAndEvil run, with its Angel card and its Devil", first_turn_of("GoodAndEvil", "saved-5")},
    {"a Jokers run, with its two Jokers", first_turn_of("Jokers", "saved-7")},
    {"a MuscleCity run, whose kinds deal no base damage", first_turn_of("MuscleCity", "saved-6")},
    {"on a board drawn at random",
     {R"({"op":"start","seed":"saved-3","board":"Random"})", R"({"op":"auto"})",
      R"({"op":"place","cell":[2,2]})", R"({"op":"place","cell":[3,3]})", R"({"op":"place","cell":[0,3]})",
      R"({"op":"place","cell":[1,3]})"}},
};

class SavedRun : public testing::TempFolder {};

TEST_F(SavedRun, AContinuedRunShowsTheStateItWasSavedWithAndWritesTheSameFileAgain) {
    for (const Situation& situation : kSituations) {
        SCOPED_TRACE(situation.name);
        // The entry's place in the array names its folder, so the third situation saves under "2".
        // The loop must go by reference for this: the address of a copy would not lie in the
        // array.
        const fs::path data = folder / std::to_string(&situation - kSituations);
        ScenarioDriver driver(data);
        for (const std::string& line : situation.lines) ok(driver, line);
        ok(driver, R"({"op":"save"})");
        const json before = saved_state(driver);
        // Read now, because the second save below writes to the same path.
        const std::string file = file_text(data / "last_save");
        // A missing file reads as empty, and two empty texts would match at the end, so the
        // comparison means something only once the first file is known to hold bytes.
        ASSERT_FALSE(file.empty());

        const json continued = ok(driver, R"({"op":"start","mode":"load"})");
        EXPECT_EQ(continued["prompt"], before["prompt"]);
        // Compares the whole state, where the line before looks at the prompt alone and so gives a
        // shorter message when just the question differs.
        EXPECT_EQ(saved_state(driver), before);
        ok(driver, R"({"op":"save"})");
        // Equal states could still hide something that state does not show; equal bytes show that
        // whatever the file records came through the load and was written in the same order.
        EXPECT_EQ(file_text(data / "last_save"), file);
    }
}

TEST_F(SavedRun, AMarketContinuesWithItsOffersAndNoRerollRefunded) {
    ScenarioDriver driver(folder);
    // These lines set the rerolls to 3 and spend one, which is why 2 are expected both before the
    // save and after the continue.
    for (const std::string& line : kSituations[1].lines) ok(driver, line);
    const json market = ok(driver, R"({"op":"state"})");
    ASSERT_EQ(market["prompt"]["kind"], "market");
    ASSERT_EQ(market["prompt"]["offers"].size(), 3u);
    ASSERT_EQ(market["rerolls"], 2);
    ok(driver, R"({"op":"save"})");

    ok(driver, R"({"op":"start","mode":"load"})");
    const json continued = ok(driver, R"({"op":"state"})");
    EXPECT_EQ(continued["game_state"], "market");
    EXPECT_EQ(continued["prompt"]["offers"], market["prompt"]["offers"]);
    // A continue that opened the market anew, with its first reroll unspent, would show 3 here.
    EXPECT_EQ(continued["rerolls"], 2);
    // The same roll comes next as it would have: the rolls already spent are counted.
    ok(driver, R"({"op":"answer","choice":"reroll"})");
    const json rolled_after_continue = ok(driver, R"({"op":"state"})")["prompt"]["offers"];
    // The control run: the same seed and commands in a folder of its own, with both rerolls made
    // in one sitting and no save or load between them. Its second roll must equal the one made
    // after the continue.
    ScenarioDriver straight(folder / "straight");
    for (const std::string& line : kSituations[1].lines) ok(straight, line);
    ok(straight, R"({"op":"answer","choice":"reroll"})");
    EXPECT_EQ(ok(straight, R"({"op":"state"})")["prompt"]["offers"], rolled_after_continue);
}

// ShootingStar keeps the tiers it has paid a power for as whole-number keys: a continued run
// holds the same keys, whole numbers still, so a tier paid before the save pays nothing after it.
TEST_F(SavedRun, ShootingStarsPaidTiersSurviveASaveAndAContinue) {
    ScenarioDriver driver(folder);
    ok(driver, R"({"op":"start","mode":"challenge","selection":"ShootingStar","seed":"star","board":"GreenBoard"})");
    // Looks the rule up through the driver at each call, so after the load it reads the continued
    // run and not a token held from the earlier one. It returns a copy, which a later change to
    // the rule does not touch, and an empty value when the rule is not found.
    const auto paid = [&driver] {
        const std::shared_ptr<Token> rule = driver.run()->main().find_persistent("ShootingStar");
        return rule ? rule->_extra_data : ExtraData{};
    };
    // Through the run's first questions to its first market, where an offer of a pack with
    // powers is bought.
    json state = ok(driver, R"({"op":"state"})");
    // Answers each question with its last choice until the market opens. The guard allows at most
    // 8 answers, so a run that never gets there fails the check after the loop instead of hanging
    // the test.
    for (int guard = 0; guard < 8 && state["prompt"]["kind"] != "market"; ++guard) {
        ASSERT_FALSE(state["prompt"].is_null());
        ok(driver, R"({"op":"answer","choice":)" + state["prompt"]["choices"].back().dump() + "}");
        state = ok(driver, R"({"op":"state"})");
    }
    ASSERT_EQ(state["prompt"]["kind"], "market");
    const Manifest manifest;
    // Refers into state, which must not be assigned again while the loop reads the offers. The
    // picks are therefore positions in the list as it was first shown.
    const json& offers = state["prompt"]["offers"];
    // Stops at the first purchase that leaves an entry in the rule's data, since one paid tier is
    // enough to test with.
    for (std::size_t i = 0; i < offers.size() && paid().empty(); ++i) {
        // An offer may belong to no pack, and a pack may have no trinkets; both are passed over.
        const std::optional<std::string> pack = manifest.get_pack_for_token(offers[i]["name"].get<std::string>());
        if (pack && !manifest.get_trinkets_by_pack({*pack}).empty())
            ok(driver, R"({"op":"answer","choice":{"pick":)" + std::to_string(i) + "}}");
    }
    const ExtraData before = paid();
    // Without a paid tier the last check would compare empty with empty and prove nothing.
    ASSERT_FALSE(before.empty());
    // Keys of a JSON object are text, so a tier 3 could come back as "3". The two are different
    // alternatives of the key's variant and compare unequal, so a lookup by number would miss the
    // text one.
    for (const auto& [key, value] : before) EXPECT_TRUE(std::holds_alternative<std::int64_t>(key));
    ok(driver, R"({"op":"save"})");
    ok(driver, R"({"op":"start","mode":"load"})");
    // Checks the type of the keys as well as their values, since the keys before the save were
    // shown to be whole numbers.
    EXPECT_EQ(paid(), before);
}

TEST_F(SavedRun, TheRunsEndAndANewRunEmptyTheSavedRun) {
    ScenarioDriver driver(folder);
    for (const std::string& line : kSituations[0].lines) ok(driver, line);
    // Health at 0 ends the run, which must also empty its saved run.
    ok(driver, R"({"op":"set","field":"health","value":0})");
    // Sent directly and not through ok, because the refusal is the expected result here.
    json refused = driver.handle_line(R"({"op":"start","mode":"load"})");
    EXPECT_EQ(refused["ok"], false);
    EXPECT_EQ(refused["error"], "there is no saved run to continue");

    // A new run's first market is its own saved run: the old one is gone.
    for (const std::string& line : kSituations[0].lines) ok(driver, line);
    // Stores the old run while it stands on the board, so that the state shown after the next load
    // tells which of the two runs was kept.
    ok(driver, R"({"op":"save"})");
    ok(driver, R"({"op":"start","seed":"another"})");
    ok(driver, R"({"op":"start","mode":"load"})");
    EXPECT_EQ(ok(driver, R"({"op":"state"})")["game_state"], "market");
}

TEST_F(SavedRun, AFileThatCannotBeContinuedIsMovedAsideWithAConsoleLine) {
    std::string saved;
    {
        ScenarioDriver driver(folder);
        for (const std::string& line : kSituations[0].lines) ok(driver, line);
        ok(driver, R"({"op":"save"})");
        // The intact text that each damaged file below is made from. The inner block ends this
        // driver before the damaged copies are tried.
        saved = file_text(folder / "last_save");
    }
    // Changes the first match only, in a fresh copy of the saved text, so the damages do not add
    // up. If the text to replace is not there, a failure is recorded, as the file would otherwise
    // go in undamaged.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = saved;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    // One way to spoil the file: name also serves as the folder's name, and said is text that the
    // console line must contain.
    struct Damage {
        const char* name;
        std::string text;
        const char* said;
    };
    // Apart from the file cut in half, each text stays valid JSON, so the load has to fail on its
    // content. The key "was" takes over the old value: "health":N turns into "health":7,"was":N.
    const Damage damages[] = {
        {"cut short", saved.substr(0, saved.size() / 2), "not JSON"},
        {"an unknown token", replaced(R"("_token_name":"One")", R"("_token_name":"Unobtainium")"), "Unobtainium"},
        {"an unknown persistent", replaced(R"("_token_name":"GreenBoard")", R"("_token_name":"NoSuchBoard")"),
         "NoSuchBoard"},
        {"an unknown enemy ability", replaced(R"("_abilities":[)", R"("_abilities":["NoSuchAbility"],"was":[)"),
         "NoSuchAbility"},
        {"hearts out of range", replaced(R"("health":)", R"("health":7,"was":)"), "health"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const fs::path data = folder / damage.name;
        fs::create_directories(data);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the driver can look for the file.
        std::ofstream(data / "last_save", std::ios::binary) << damage.text;
        // Set up before the driver, so that lines written while the driver is being built are
        // caught as well.
        tierfall::testing::ConsoleCapture console;
        ScenarioDriver driver(data);
        EXPECT_EQ(driver.handle_line(R"({"op":"start","mode":"load"})")["ok"], false);
        EXPECT_FALSE(fs::exists(data / "last_save"));
        // The file must be kept and not just removed: a file whose name starts with
        // "last_save.bad-" has to hold the damaged bytes unchanged.
        bool kept = false;
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename().string().rfind("last_save.bad-", 0) == 0)
                kept = file_text(entry.path()) == damage.text;
        EXPECT_TRUE(kept);
        // Both phrases must stand in the same console line, so that the message about the
        // unreadable file also gives its reason.
        bool said = false;
        for (const std::string& line : console.lines)
            said = said || (line.find("could not be read") != std::string::npos &&
                            line.find(damage.said) != std::string::npos);
        EXPECT_TRUE(said);
    }
}

// Every snapshot the run takes.
struct Snapshots final : SavedRunSink {
    void store(const GameSave& save) override {
        last = save;
        // The count tells the soak test that a new snapshot has come, even when it equals the one
        // before.
        ++stores;
    }
    GameSave last;
    int stores = 0;
};

// Seeded runs played by the random player (buying, rerolling, swapping at random): at every
// snapshot the run takes (each turn's start, each market), a run continued from it reads as the
// played run stands.
TEST(SavedRunSoak, EverySnapshotOfAPlayedRunContinuesAsTheRunStood) {
    ScopedConsoleSink quiet;
    Manifest manifest;
    TranslationTable translations;
    NullStage stage;
    int compared = 0;
    for (int i = 0; i < 6; ++i) {
        // Declared before the run, which is given a pointer to it, so that it is destroyed after
        // the run.
        Snapshots snapshots;
        ScenarioOptions options;
        options.seed = "saved-soak-" + std::to_string(i);
        // Even runs use the green board and odd ones a random board: runs 0, 2 and 4 against 1, 3
        // and 5.
        options.board = i % 2 ? "Random" : "GreenBoard";
        // The remainder keeps the index in range whatever the number of difficulties; with fewer
        // than six, the first ones are played again.
        options.selection = std::string(kDifficulties[static_cast<std::size_t>(i) % kDifficulties.size()]);
        options.saved_runs = &snapshots;
        const std::unique_ptr<ScenarioRun> run = make_scenario_run(manifest, translations, stage, options);
        RandomPlayer player(static_cast<std::uint64_t>(i), RandomPlayer::Answers::at_random, Shopping::buys);
        run->start();
        run_out(run->main());
        int seen = 0;
        for (int step = 0; step < 3000; ++step) {
            // Looked at before the player's next step, while the run still stands where the
            // snapshot left it. If one step stores several snapshots, only the last is compared. A
            // record with is_save false is no run to continue and is passed over.
            if (snapshots.stores != seen && snapshots.last.is_save) {
                seen = snapshots.stores;
                // The continued run stores into a sink of its own; sharing the first one would
                // raise its count and replace the snapshot of the played run.
                Snapshots again;
                ScenarioOptions continuing;
                continuing.mode = GAME_MODES::load;
                continuing.saved = snapshots.last;
                continuing.saved_runs = &again;
                const std::unique_ptr<ScenarioRun> continued =
                    make_scenario_run(manifest, translations, stage, continuing);
                continued->start();
                // Lets the continued run finish what its start set going, as was done for the
                // played run, so that two settled states are compared.
                run_out(continued->main());
                // Neither the log nor whether the player's input waits on a chain is saved.
                json played = run_state(*run), back = run_state(*continued);
                for (const char* unsaved : {"log", "user_state"}) {
                    played.erase(unsaved);
                    back.erase(unsaved);
                }
                ++compared;
                if (played != back) {
                    // Names the values that differ one by one, which is easier to read than two
                    // whole states. A key the continued state lacks is shown as null.
                    for (const auto& [key, value] : played.items())
                        if (back[key] != value)
                            ADD_FAILURE() << options.seed << " step " << step << ": " << key << " was " << value.dump()
                                          << ", continued " << back[key].dump();
                    // Leaves this run after its first difference, and the next seed is still
                    // played.
                    break;
                }
            }
            const PlayerStep last = player.step(*run);
            if (last == PlayerStep::over || last == PlayerStep::stuck) break;
        }
    }
    // Keeps the test from passing when the runs end early or store next to nothing.
    EXPECT_GT(compared, 50);
}

TEST(DriverTransfer, ExportsAStringThatImportsAndRefusesOthersWithTheStatus) {
    ScenarioDriver driver;
    ok(driver, R"({"op":"start","seed":"transfer"})");
    const json exported = ok(driver, R"({"op":"export"})");
    ASSERT_TRUE(exported["string"].is_string());
    json import = {{"op", "import"}, {"string", exported["string"]}};
    // The import is answered with ok true whether or not the string is good: the status carries
    // the verdict. That is why the spoiled string below goes through ok too.
    EXPECT_EQ(ok(driver, import.dump())["status"], "LABEL_LOADED");
    import["string"] = exported["string"].get<std::string>() + "x";
    EXPECT_EQ(ok(driver, import.dump())["status"], "LABEL_INVALID_SAVE_STRING");

    ::setenv("TIERFALL_TRANSFER_KEY", "short", 1);
    // The driver was built before the variable was set, so the key has to be read when the export
    // is asked for. "short" has 5 letters where 13 are needed, and this time the command itself is
    // refused.
    const json refused = driver.handle_line(R"({"op":"export"})");
    ::unsetenv("TIERFALL_TRANSFER_KEY");
    EXPECT_EQ(refused["ok"], false);
    EXPECT_EQ(refused["error"], "TIERFALL_TRANSFER_KEY must be 13 ASCII letters (A to Z, a to z)");
}

}  // namespace
}  // namespace tierfall::scenario
