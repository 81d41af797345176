// Seeded runs played to their end by the random player, with the run's invariants checked after
// every step (under the sanitizers in the asan build).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/console.hpp"
#include "rules/core/cards.hpp"
#include "rules/persistents/challenge_catalogue.hpp"
#include "rules/run/run_parts.hpp"
#include "rules/tokens/kind_helpers.hpp"
#include "tools/scenario/actions.hpp"
#include "tools/scenario/random_player.hpp"

namespace tierfall::scenario {
namespace {

int soak_runs() {
    if (const char* runs = std::getenv("TIERFALL_SOAK_RUNS")) {
        const int n = std::atoi(runs);
        if (n > 0) return n;
    }
    return TIERFALL_SOAK_RUNS;
}

// The console's diagnostics are not what the soak looks at.
using QuietConsole = ScopedConsoleSink;

constexpr int kMaxSteps = 4000;

ScenarioOptions options_for(int i) {
    ScenarioOptions options;
    constexpr GAME_MODES kModes[] = {GAME_MODES::standard, GAME_MODES::challenge, GAME_MODES::daily};
    options.mode = kModes[i % 3];
    // A challenge run names its challenge; the others a difficulty.
    const auto at = static_cast<std::size_t>(i);
    options.selection = options.mode == GAME_MODES::challenge
                            ? std::string(challenge_rows[at % challenge_rows.size()].name)
                            : std::string(kDifficulties[at % kDifficulties.size()]);
    options.board = i % 2 ? "Random" : "GreenBoard";
    options.seed = "soak-" + std::to_string(i);
    return options;
}

// Plays the soak's runs, the player buying in every market or skipping them all.
void soak(bool buying) {
    QuietConsole quiet;
    Manifest manifest;
    TranslationTable translations;
    NullStage stage;
    int steps = 0, lost = 0, won = 0, stuck = 0, cut = 0, bought_cards = 0;
    for (int i = 0; i < soak_runs(); ++i) {
        const ScenarioOptions options = options_for(i);
        auto run = make_scenario_run(manifest, translations, stage, options);
        RandomPlayer player(static_cast<std::uint64_t>(i), RandomPlayer::Answers::at_random,
                            buying ? Shopping::buys : Shopping::skips);
        PlayedRun played;
        EXPECT_NO_THROW(played = play_run(*run, player, kMaxSteps)) << options.seed;
        EXPECT_TRUE(played.broken.empty()) << options.seed << " after step " << played.steps << ": "
                                           << (played.broken.empty() ? "" : played.broken.front());
        EXPECT_GT(played.actions, 0) << options.seed;
        for (int tier = 1; tier <= 8; ++tier)
            if (const auto card = run->main().cards().get_token_reference(tier); card && !is_basic_name(card->_token_name))
                ++bought_cards;
        // A run that waits for the player with nothing the player can do, or a decision that
        // refuses its own choice, is a fault of the rules (or of the player's candidates).
        EXPECT_NE(played.last, PlayerStep::stuck) << options.seed << " is stuck after step " << played.steps;
        steps += played.steps;
        if (played.last == PlayerStep::stuck) ++stuck;
        else if (played.last != PlayerStep::over) ++cut;
        else if (run->main().won) ++won;
        else ++lost;
    }
    std::cout << soak_runs() << (buying ? " buying" : "") << " runs, " << steps << " steps: " << won << " won, " << lost << " lost, " << stuck
              << " stuck with no action left, " << cut << " cut at " << kMaxSteps << " steps\n";
    if (buying) {
        EXPECT_GT(bought_cards, 0) << "no run bought a card";
    }
}

// Runs full of foods: the Food pack is played, the player buys an offer at every market, and
// before every other step the spawner is handed a food, an ingredient or a dish of the Fruit,
// Food and Drinks packs, so that feeding and combining are played at random, with the invariants
// checked after every step.
TEST(Soak, RunsFullOfFoodsKeepTheirInvariants) {
    QuietConsole quiet;
    std::vector<std::string> unknown;
    set_console_sink([&unknown](std::string_view line) {
        if (line.starts_with("Unknown token kind")) unknown.emplace_back(line);
    });
    Manifest manifest;
    TranslationTable translations;
    NullStage stage;
    std::vector<std::string> foods;
    for (const Manifest::Pack& pack : manifest.packs())
        if (pack.name == "Fruit" || pack.name == "Food" || pack.name == "Drinks")
            foods.insert(foods.end(), pack.spawnables.begin(), pack.spawnables.end());
    ASSERT_FALSE(foods.empty());
    std::size_t eaten = 0;
    int total_steps = 0;
    for (int i = 0; i < soak_runs(); ++i) {
        ScenarioOptions options = options_for(i);
        options.seed = "soak-foods-" + std::to_string(i);
        auto run = make_scenario_run(manifest, translations, stage, options);
        run->progression().forced_packs() = {"Food"};
        RandomPlayer player(static_cast<std::uint64_t>(i), RandomPlayer::Answers::defaults, Shopping::buys);
        RandomGenerator handed(static_cast<std::uint64_t>(i) + 1000);
        run->start();
        run_out(run->main());
        std::vector<std::string> broken = check_invariants(*run);
        int steps = 0;
        while (broken.empty() && steps < kMaxSteps) {
            Main& main = run->main();
            if (steps % 2 == 0 && !run->prompt() && main.game_state == GAME_STATES::game && !main.is_finished())
                set_spawner(main, make_piece(main, foods[handed.pick_index(foods.size())], 0, false));
            const PlayerStep last = player.step(*run);
            ++steps;
            broken = check_invariants(*run);
            if (last == PlayerStep::over || last == PlayerStep::stuck) break;
        }
        EXPECT_TRUE(broken.empty()) << options.seed << " after step " << steps << ": "
                                    << (broken.empty() ? "" : broken.front());
        eaten += run->main().history().consumed.size();
        total_steps += steps;
    }
    std::cout << soak_runs() << " runs full of foods, " << total_steps << " steps, " << eaten
              << " kinds eaten (each run's different foods, summed)\n";
    EXPECT_GT(eaten, 0u) << "the runs fed nothing";
    for (const std::string& line : unknown)
        for (const std::string& food : foods)
            EXPECT_EQ(line.find('"' + food + '"'), std::string::npos) << line;
}

TEST(Soak, SeededRunsPlayedAtRandomKeepTheirInvariants) {
    soak(false);
}

// Every offer bought: the set fills with the packs' kinds, which then spawn and act.
TEST(Soak, SeededRunsBuyingEveryOfferKeepTheirInvariants) {
    soak(true);
}

// One standard run at each difficulty, the hardest too, with the console read: an enemy ability
// that is built must never be asked for and found missing.
TEST(Soak, EveryDifficultyIsPlayedWithTheBuiltEnemyAbilitiesFound) {
    static constexpr std::string_view kBuilt[] = {
        "Chill", "Blushing", "Worried", "Dazed", "Annoyed", "Mad", "Evil", "Smoke", "Exchange", "Axe",
        "Gi", "Vest", "NoLittering", "Polarity", "Scarf", "TopHat", "IceCube", "Infection", "Poison",
    };
    std::vector<std::string> missing;
    const ConsoleSink previous = set_console_sink([&](std::string_view line) {
        if (!line.starts_with("Unknown enemy ability")) return;
        for (const std::string_view name : kBuilt)
            if (line.find("\"" + std::string(name) + "\"") != std::string_view::npos) missing.emplace_back(line);
    });
    Manifest manifest;
    TranslationTable translations;
    NullStage stage;
    for (std::size_t d = 0; d < kDifficulties.size(); ++d) {
        ScenarioOptions options;
        options.selection = std::string(kDifficulties[d]);
        options.seed = "soak-difficulty-" + std::to_string(d);
        auto run = make_scenario_run(manifest, translations, stage, options);
        RandomPlayer player(d);
        PlayedRun played;
        EXPECT_NO_THROW(played = play_run(*run, player, kMaxSteps)) << options.seed;
        EXPECT_EQ(run->main().difficulty(), static_cast<int>(d)) << options.selection;
        EXPECT_TRUE(played.broken.empty()) << options.selection << " after step " << played.steps << ": "
                                           << (played.broken.empty() ? "" : played.broken.front());
    }
    set_console_sink(previous);
    EXPECT_TRUE(missing.empty()) << missing.front();
}

TEST(Soak, TheSameSeedsPlayTheSameRun) {
    QuietConsole quiet;
    Manifest manifest;
    TranslationTable translations;
    NullStage stage;
    const auto play = [&] {
        auto run = make_scenario_run(manifest, translations, stage, options_for(1));
        RandomPlayer player(7);
        const PlayedRun played = play_run(*run, player, 300);
        std::vector<std::string> seen{std::to_string(played.steps), std::to_string(run->main().turn_count),
                                      std::to_string(run->main().health()), run->main().chosen_board};
        for (const auto& piece : run->main().board_cells()) seen.push_back(piece ? piece->_token_name : "-");
        return seen;
    };
    EXPECT_EQ(play(), play());
}

}  // namespace
}  // namespace tierfall::scenario
