// Seeded runs played to their end by the random player, with the run's invariants checked after
// every step (under the sanitizers in the asan build).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/console.hpp"
#include "rules/core/cards.hpp"
#include "rules/core/registry.hpp"
#include "rules/market/persistent.hpp"
#include "rules/market/persistents_holder.hpp"
#include "rules/persistents/challenge_catalogue.hpp"
#include "rules/progression/unlock_catalogue.hpp"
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

// The console lines that start with `prefix`, kept while it lives (the others dropped), and
// what the runs are made with.
struct ReadConsole {
    explicit ReadConsole(std::string prefix)
        : previous(set_console_sink([this, wanted = std::move(prefix)](std::string_view line) {
              if (line.starts_with(wanted)) lines.emplace_back(line);
          })) {}
    ~ReadConsole() { set_console_sink(previous); }
    ReadConsole(const ReadConsole&) = delete;
    ReadConsole& operator=(const ReadConsole&) = delete;

    std::vector<std::string> lines;
    Manifest manifest;
    TranslationTable translations;
    NullStage stage;
    ConsoleSink previous;
};

// Plays the run at random with the invariants checked after every step; what breaks fails the
// test, naming the run.
PlayedRun play_checked(ScenarioRun& run, RandomPlayer& player, int max_steps, const std::string& name) {
    PlayedRun played;
    EXPECT_NO_THROW(played = play_run(run, player, max_steps)) << name;
    EXPECT_TRUE(played.broken.empty()) << name << " after step " << played.steps << ": "
                                       << (played.broken.empty() ? "" : played.broken.front());
    return played;
}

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

// Plays the soak's runs, the player buying in every market or skipping them all; with packs
// given, run i plays pack i (in turn) beside the packs drawn. Answers the bought cards whose kind
// counts down or has uses.
int soak(bool buying, const std::vector<std::string>& forced_packs = {}, int runs = soak_runs()) {
    std::vector<std::string> unknown;
    const QuietConsole quiet([&unknown](std::string_view line) {
        if (line.starts_with("Unknown persistent")) unknown.emplace_back(line);
    });
    Manifest manifest;
    TranslationTable translations;
    NullStage stage;
    int steps = 0, lost = 0, won = 0, stuck = 0, cut = 0, bought_cards = 0, counting_cards = 0, researches = 0;
    for (int i = 0; i < runs; ++i) {
        const ScenarioOptions options = options_for(i);
        auto run = make_scenario_run(manifest, translations, stage, options);
        if (!forced_packs.empty())
            run->progression().forced_packs() = {forced_packs[static_cast<std::size_t>(i) % forced_packs.size()]};
        RandomPlayer player(static_cast<std::uint64_t>(i), RandomPlayer::Answers::at_random,
                            buying ? Shopping::buys : Shopping::skips);
        PlayedRun played;
        EXPECT_NO_THROW(played = play_run(*run, player, kMaxSteps)) << options.seed;
        EXPECT_TRUE(played.broken.empty()) << options.seed << " after step " << played.steps << ": "
                                           << (played.broken.empty() ? "" : played.broken.front());
        EXPECT_GT(played.actions, 0) << options.seed;
        for (int tier = 1; tier <= 8; ++tier)
            if (const auto card = run->main().cards().get_token_reference(tier); card && !is_basic_name(card->_token_name)) {
                ++bought_cards;
                if (card->has_tag(TAG_TYPES::countdown) || card->has_tag(TAG_TYPES::uses)) ++counting_cards;
            }
        researches += static_cast<int>(run->main().get_persistents(TAG_TYPES::researched).size());
        // A run that waits for the player with nothing the player can do, or a decision that
        // refuses its own choice, is a fault of the rules (or of the player's candidates).
        EXPECT_NE(played.last, PlayerStep::stuck) << options.seed << " is stuck after step " << played.steps;
        steps += played.steps;
        if (played.last == PlayerStep::stuck) ++stuck;
        else if (played.last != PlayerStep::over) ++cut;
        else if (run->main().won) ++won;
        else ++lost;
    }
    std::cout << runs << (buying ? " buying" : "") << " runs, " << steps << " steps: " << won << " won, " << lost << " lost, " << stuck
              << " stuck with no action left, " << cut << " cut at " << kMaxSteps << " steps; " << researches
              << " pack research held at the end\n";
    // Every pack's research is built: none is ever asked for and found missing.
    for (const std::string& line : unknown)
        for (const std::string_view pack : Manifest::pack_names)
            EXPECT_EQ(line.find('"' + std::string(pack) + '"'), std::string::npos) << line;
    if (buying) {
        EXPECT_GT(bought_cards, 0) << "no run bought a card";
    }
    return counting_cards;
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

// Runs holding powers: once the first turn is in play, each run takes its share of the powers
// (the runs together take every one, plain or upgraded by turns) as the market takes a chosen
// power, and is then played at random, with the invariants checked after every step.
TEST(Soak, RunsHoldingPowersKeepTheirInvariants) {
    QuietConsole quiet;
    std::vector<std::string> unknown;
    set_console_sink([&unknown](std::string_view line) {
        if (line.starts_with("Unknown persistent")) unknown.emplace_back(line);
    });
    std::vector<std::string> powers;
    for (const std::string& name : PersistentRegistry::instance().names()) {
        const std::shared_ptr<Persistent> probe = Persistent::create();
        probe->setup({}, name);
        if (probe->has_tag(TAG_TYPES::trinket) && !name.starts_with("Test")) powers.push_back(name);
    }
    ASSERT_FALSE(powers.empty());
    const std::size_t share = (powers.size() + static_cast<std::size_t>(soak_runs()) - 1) / static_cast<std::size_t>(soak_runs());
    Manifest manifest;
    TranslationTable translations;
    NullStage stage;
    std::size_t taken = 0;
    for (int i = 0; i < soak_runs(); ++i) {
        ScenarioOptions options = options_for(i);
        options.seed = "soak-powers-" + std::to_string(i);
        auto run = make_scenario_run(manifest, translations, stage, options);
        RandomPlayer player(static_cast<std::uint64_t>(i), RandomPlayer::Answers::at_random, Shopping::buys);
        run->start();
        run_out(run->main());
        for (int guard = 0; guard < 50 && run->prompt(); ++guard) player.step(*run);
        for (std::size_t at = static_cast<std::size_t>(i) * share; at < powers.size() && at < (static_cast<std::size_t>(i) + 1) * share; ++at) {
            if (run->prompt() || run->main().is_finished()) break;
            const auto power = run->persistents().create_persistent(powers[at], (at + static_cast<std::size_t>(i)) % 2 == 1);
            run->persistents().attain(*power);
            run->main().run_event_list_out();
            // As the market hands the run back once it closes: a card reset leaves it waiting.
            if (run->main().user_state == USER_STATES::waiting) run->main().run_queue();
            ++taken;
        }
        std::vector<std::string> broken = check_invariants(*run);
        int steps = 0;
        PlayerStep last = PlayerStep::acted;
        while (broken.empty() && steps < kMaxSteps) {
            last = player.step(*run);
            ++steps;
            broken = check_invariants(*run);
            if (last == PlayerStep::over || last == PlayerStep::stuck) break;
        }
        EXPECT_TRUE(broken.empty()) << options.seed << " after step " << steps << ": " << (broken.empty() ? "" : broken.front());
        EXPECT_NE(last, PlayerStep::stuck) << options.seed << " is stuck after step " << steps;
    }
    std::cout << soak_runs() << " runs holding " << taken << " of the " << powers.size() << " powers\n";
    EXPECT_GT(taken, 0u);
    for (const std::string& line : unknown)
        for (const std::string& power : powers) EXPECT_EQ(line.find('"' + power + '"'), std::string::npos) << line;
}

TEST(Soak, SeededRunsPlayedAtRandomKeepTheirInvariants) {
    soak(false);
}

// Every offer bought: the set fills with the packs' kinds, which then spawn and act.
TEST(Soak, SeededRunsBuyingEveryOfferKeepTheirInvariants) {
    soak(true);
}

// Every offer bought from packs full of countdowns, uses and corner tokens, which then count,
// spend their uses and wake or sleep on their cells.
TEST(Soak, RunsBuyingFromTheCountdownPacksKeepTheirInvariants) {
    // Enough runs that some reach a market with such a card on offer, however few the soak plays.
    EXPECT_GT(soak(true, {"Nature", "Sports", "Drinks", "Fruit", "Science", "Food", "Hobbies"}, std::max(soak_runs(), 32)), 0)
        << "no run bought a card that counts down or has uses";
}

// Every offer bought in runs that play the packs of the merge, absorb and replace kinds (a new
// player's runs draw none of them), so that those kinds are merged, absorbed and replaced.
TEST(Soak, RunsOfTheMergeAndAbsorbPacksKeepTheirInvariants) {
    soak(true, {"Hobbies", "Nature", "Science", "Sports", "Drinks", "Enemies"});
}

// One standard run at each difficulty, the hardest too, with the console read: every enemy
// ability is built, so none may ever be asked for and found missing.
TEST(Soak, EveryDifficultyIsPlayedWithEveryEnemyAbilityFound) {
    ReadConsole missing("Unknown enemy ability");
    for (std::size_t d = 0; d < kDifficulties.size(); ++d) {
        ScenarioOptions options;
        options.selection = std::string(kDifficulties[d]);
        options.seed = "soak-difficulty-" + std::to_string(d);
        auto run = make_scenario_run(missing.manifest, missing.translations, missing.stage, options);
        RandomPlayer player(d);
        play_checked(*run, player, kMaxSteps, options.selection);
        EXPECT_EQ(run->main().difficulty(), static_cast<int>(d)) << options.selection;
    }
    EXPECT_TRUE(missing.lines.empty()) << missing.lines.front();
}

// One run of every challenge, buying in every market, with the invariants checked after every
// step and the console read: the rule and every kind, persistent or enemy ability it brings are
// found by their names.
TEST(Soak, EveryChallengeIsPlayedWithItsRuleAndWhatItBringsFound) {
    ReadConsole unknown("Unknown");
    int steps = 0;
    std::int64_t waves = 0;
    for (std::size_t i = 0; i < challenge_rows.size(); ++i) {
        ScenarioOptions options;
        options.mode = GAME_MODES::challenge;
        options.selection = std::string(challenge_rows[i].name);
        options.seed = "soak-challenge-" + std::to_string(i);
        auto run = make_scenario_run(unknown.manifest, unknown.translations, unknown.stage, options);
        RandomPlayer player(i, RandomPlayer::Answers::at_random, Shopping::buys);
        const PlayedRun played = play_checked(*run, player, kMaxSteps / 4, options.selection);
        EXPECT_NE(played.last, PlayerStep::stuck) << options.selection << " is stuck after step " << played.steps;
        EXPECT_TRUE(run->main().find_persistent(options.selection)) << options.selection;
        steps += played.steps;
        waves += run->main().wave();
    }
    std::cout << challenge_rows.size() << " challenge runs, " << steps << " steps, " << waves << " waves reached\n";
    EXPECT_GT(waves, static_cast<std::int64_t>(challenge_rows.size())) << "the runs should play past their first waves";
    // The rules' own names and the kinds and enemy abilities they bring by name.
    std::vector<std::string> names = {"TickingTimeBomb", "Bounty", "Candy", "Devil", "Angel", "Horse",
                                      "Clown", "Joker", "MobilePhone"};
    for (const ChallengeRow& row : challenge_rows) names.emplace_back(row.name);
    for (const std::string& line : unknown.lines)
        for (const std::string& name : names) EXPECT_EQ(line.find('"' + name + '"'), std::string::npos) << line;
}

// Runs that reach the payout before wave 8: the emotions taken before wave 3 (and, on the
// magenta board, the one it starts with) pay out, and no emotion is asked for and found missing.
TEST(Soak, EmotionsAreTakenAndPaidOutWithTheirAbilitiesFound) {
    ReadConsole unknown("Unknown persistent");
    int taken = 0, paid = 0;
    for (int i = 0; i < soak_runs(); ++i) {
        ScenarioOptions options;
        options.selection = "Chill";
        options.seed = "soak-emotions-" + std::to_string(i);
        options.board = i % 2 ? "MagentaBoard" : "GreenBoard";
        auto run = make_scenario_run(unknown.manifest, unknown.translations, unknown.stage, options);
        RandomPlayer player(static_cast<std::uint64_t>(i), RandomPlayer::Answers::at_random, Shopping::buys);
        play_checked(*run, player, kMaxSteps, options.seed);
        const auto held = run->main().get_persistents(TAG_TYPES::emotion);
        taken += static_cast<int>(held.size());
        if (run->main().wave() > 8) paid += static_cast<int>(held.size());
    }
    std::cout << soak_runs() << " runs: " << taken << " emotions taken, " << paid << " paid out\n";
    EXPECT_GT(taken, 0) << "no run took an emotion";
    for (const Unlockable& emotion : emotions())
        for (const std::string& line : unknown.lines)
            EXPECT_EQ(line.find('"' + std::string(emotion.name) + '"'), std::string::npos) << line;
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
