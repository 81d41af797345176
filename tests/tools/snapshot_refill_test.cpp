// The run's snapshot is written over the last one at every turn's start: whatever changed since,
// grew or shrank, or vanished, it must read exactly as a snapshot made afresh from the same run,
// byte for byte in its file form.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "base/console.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/progression/services.hpp"
#include "rules/run/standard_run.hpp"
#include "tools/scenario/actions.hpp"
#include "tools/scenario/random_player.hpp"

namespace tierfall::scenario {
namespace {

// The snapshot a saver that never saved this run makes of it now.
GameSave fresh_snapshot(StandardRun& run, bool in_market) {
    // A saver without an earlier record has nothing old to carry over, which makes its snapshot
    // the measure for the refilled ones. It must be linked to the run's parts before it can save
    // them.
    GameSaver fresh;
    fresh.link(run.main(), run.persistents(), run.market());
    fresh.save_current_game(in_market);
    return fresh.game_save();
}

// At every snapshot the run stores, the same snapshot made afresh.
struct ComparingSink final : SavedRunSink {
    // Set after construction, because the run needs the sink to be built and the sink needs the
    // run. Until then store returns at once.
    StandardRun* run = nullptr;
    int compared = 0;
    void store(const GameSave& save) override {
        if (!run || !save.is_save) return;
        ++compared;
        const std::string refilled = pack_game_save(save);
        // Made inside the store call, while the run is still as it was when the snapshot was
        // taken, and with the same market flag, so that only leftovers can make the two differ.
        const std::string fresh = pack_game_save(fresh_snapshot(*run, save.in_market));
        if (refilled != fresh) {
            ADD_FAILURE() << "snapshot " << compared << " kept something older:\n" << refilled << "\nafresh:\n" << fresh;
            // Ends the comparing after the first difference: a leftover would probably show again
            // in each later snapshot and repeat the same long message.
            run = nullptr;
        }
    }
};

// A run together with what it is built on. The run comes last among the members because they are
// built in the order they are declared and destroyed in reverse, so the manifest, translations and
// stage it was given outlive it.
struct Played {
    explicit Played(const std::string& seed, const std::string& selection = "Dazed", SavedRunSink* sink = nullptr)
        : run(manifest, translations, stage, options(seed, selection), nullptr, nullptr, RunSaving{sink, {}}) {}

    // Static because it is called while the members are still being built, so it must not read any
    // of them.
    static RunOptions options(const std::string& seed, const std::string& selection) {
        RunOptions options;
        options.seed = seed;
        options.selection = selection;
        options.board = "GreenBoard";
        return options;
    }

    ScopedConsoleSink quiet;
    Manifest manifest;
    TranslationTable translations;
    NullStage stage;
    StandardRun run;
};

TEST(SnapshotRefill, EverySnapshotOfSeededRunsReadsAsOneMadeAfresh) {
    for (const char* selection : {"Chill", "Dazed", "Existential"}) {
        for (int seed = 0; seed < 3; ++seed) {
            SCOPED_TRACE(std::string(selection) + " seed " + std::to_string(seed));
            // Declared before the run that stores into it, so it is still there when that run is
            // destroyed.
            ComparingSink sink;
            Played played("refill-" + std::to_string(seed), selection, &sink);
            sink.run = &played.run;
            // Wraps the same run that the sink watches, so the random player's moves are the ones
            // whose snapshots are compared.
            const std::unique_ptr<ScenarioRun> run = scenario_run_over(played.run);
            RandomPlayer player(static_cast<std::uint64_t>(seed), RandomPlayer::Answers::at_random, Shopping::buys);
            play_run(*run, player, 3000);
            // Counted for each of the nine runs, so a single run that stored hardly anything fails
            // on its own.
            EXPECT_GT(sink.compared, 5);
        }
    }
}

// Changes between two snapshots; `grow` runs before the first, `shrink` between the two.
struct Change {
    const char* name;
    std::function<void(StandardRun&)> grow;
    std::function<void(StandardRun&)> shrink;
};

// Returns the run's own ability and not a copy, so what grow and shrink change is what the saver
// reads next.
TokenAbility& card_kind(StandardRun& run, int tier) { return *run.main().get_token_reference(tier)->_token_ability; }

// Each entry makes some part of the record shorter, empty or different between two saves, which is
// where a record written over in place could keep old content.
const Change kChanges[] = {
    {"a tier card's kind loses its remembered values, added texts and added tags",
     [](StandardRun& run) {
         TokenAbility& kind = card_kind(run, 2);
         kind._extra_data[Value::Key{std::string("remembered")}] = Value(Value::List{1, "two", 3.5});
         // This second key is left alone by shrink, so the refill has to drop one remembered value
         // and keep the other.
         kind._extra_data[Value::Key{std::int64_t{7}}] = true;
         kind._added_text = {"one", "two"};
         kind._added_tags = {TAG_TYPES::buff, TAG_TYPES::attack};
         kind._targets = {0, 1, 2};
     },
     [](StandardRun& run) {
         TokenAbility& kind = card_kind(run, 2);
         kind._extra_data.erase(Value::Key{std::string("remembered")});
         // Two texts become one with new words: the refill must both overwrite the first and drop
         // the second. The targets below go from three to one in the same way.
         kind._added_text = {"three"};
         kind._added_tags.clear();
         kind._targets = {0};
     }},
    {"a piece lets go of the piece it carried and the board loses a piece",
     [](StandardRun& run) {
         Main& main = run.main();
         const auto carrier = make_piece(main, "One", 1, false);
         carrier->_sub_token = make_piece(main, "Two", 2, true);
         carrier->_extra_targets = {1, 2};
         put(main, {0, 0}, carrier);
         put(main, {1, 0}, make_piece(main, "One", 1, false));
         put(main, {2, 0}, make_piece(main, "Two", 2, false));
     },
     [](StandardRun& run) {
         Main& main = run.main();
         // Cells are numbered along the rows of a board four wide, so {0,0} is entry 0 and the
         // {3,3} used further down is 3 * 4 + 3 = 15.
         const auto carrier = main.board().cells()[0];
         carrier->_sub_token = nullptr;
         carrier->_extra_targets.clear();
         clear(main, {1, 0});
     }},
    {"the spawner is emptied",
     [](StandardRun& run) { set_spawner(run.main(), make_piece(run.main(), "Two", 2, true)); },
     [](StandardRun& run) { run.main().spawner().token = nullptr; }},
    {"a piece takes another kind's name",
     [](StandardRun& run) { put(run.main(), {3, 3}, make_piece(run.main(), "One", 1, false)); },
     [](StandardRun& run) { run.main().board().cells()[15]->_token_name = "Kiwifruit"; }},
};

TEST(SnapshotRefill, ASnapshotAfterAChangeReadsAsOneMadeAfresh) {
    for (const Change& change : kChanges) {
        for (const bool in_market : {false, true}) {
            SCOPED_TRACE(std::string(change.name) + (in_market ? ", the first in the market" : ""));
            Played played("refill-change");
            played.run.start();
            run_out(played.run.main());
            // Takes the default answers until the board is in play; the loop also ends when the
            // run has no default answer to give.
            for (auto answer = played.run.default_answer(); answer && played.run.main().game_state != GAME_STATES::game;
                 answer = played.run.default_answer())
                played.run.answer(*answer);
            run_out(played.run.main());
            // The run's own saver, which already holds the record it will write over. A new saver
            // would have nothing to leave behind.
            GameSaver& saver = played.run.saver();
            change.grow(played.run);
            saver.save_current_game(in_market);
            // A copy, because the next save rewrites the saver's record.
            const GameSave first = saver.game_save();
            change.shrink(played.run);
            // Saved outside the market in both rounds, so when the first save was made in the
            // market, that flag has to be reset too.
            saver.save_current_game(false);
            const GameSave fresh = fresh_snapshot(played.run, false);
            // Shows that the change reaches the file at all; without this, a change that is not
            // saved would pass unnoticed.
            EXPECT_NE(pack_game_save(first), pack_game_save(fresh));
            EXPECT_EQ(pack_game_save(saver.game_save()), pack_game_save(fresh));
            // Compares the records themselves as well, beside their file form.
            EXPECT_EQ(saver.game_save(), fresh);
        }
    }
}

// A record the run was continued from (or any older one) may hold more than the run now has.
TEST(SnapshotRefill, ASnapshotOverARecordHoldingMoreReadsAsOneMadeAfresh) {
    Played played("refill-record");
    played.run.start();
    run_out(played.run.main());
    GameSave bigger = fresh_snapshot(played.run, true);
    // Copies of the first card serve as filler throughout, so the run must have at least one card.
    // What they hold matters little: the record just has to be longer than the run.
    bigger.cards[9] = bigger.cards.begin()->second;
    bigger.tokens.resize(bigger.tokens.size() + 3, bigger.cards.begin()->second);
    bigger.spawnables.resize(bigger.spawnables.size() + 2, {"Bat", bigger.cards.begin()->second});
    bigger.tier_9s.push_back(bigger.cards.begin()->second);
    bigger.persistents.push_back(bigger.cards.begin()->second);
    bigger.daily = bigger.persistents;
    bigger.spawner = bigger.cards.begin()->second;
    bigger.mapping.push_back({"Ghost", "Bat"});
    bigger.enemies.resize(4);
    bigger.enemies[0]._disabled_abilities = {"Infection"};
    // Starts from the overfull record, so the save below has to cut every list back to what the
    // run has.
    GameSaver saver(nullptr, bigger);
    saver.link(played.run.main(), played.run.persistents(), played.run.market());
    // The record has a piece in its spawner and the run now has none, so the refill must clear the
    // field and not skip it.
    played.run.main().spawner().token = nullptr;
    saver.save_current_game(false);
    const GameSave fresh = fresh_snapshot(played.run, false);
    EXPECT_EQ(pack_game_save(saver.game_save()), pack_game_save(fresh));
    EXPECT_EQ(saver.game_save(), fresh);
}

}  // namespace
}  // namespace tierfall::scenario
