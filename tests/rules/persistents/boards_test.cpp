// The boards' rules through a whole standard run: what each changes at the start, on the
// player's actions and at the turns' and waves' ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "rules/core/main.hpp"
#include "rules/core/registry.hpp"
#include "rules/market/market.hpp"
#include "rules/market/persistents_holder.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall::testing {
namespace {

// Adds 1 to every damage read of another piece.
class TestOrangeChecker final : public TokenAbility {
public:
    // The tag names the check that this ability answers, the one overridden below.
    void initialize() override { _tags = {TAG_TYPES::damage_check}; }
    void damage_check(Token& piece, StatCheck& check) override {
        // Comparing the subject with the piece itself keeps the checker's own damage out. A token
        // that reads d without the checker reads d + 1 beside it, and reads of other stats pass
        // through unchanged.
        if (check.is_damage() && check.subject != &piece) check.add(1);
    }
};
// challenge_rules_test.cpp creates the piece by this name too without defining it, so a rename has
// to reach both files.
REGISTER_TOKEN("TestOrangeChecker", TestOrangeChecker)

RunOptions on_board(std::string board, std::string seed = "Boards") {
    // Runs built with the default seed differ only in their board, which lets a test measure one
    // board against a GreenBoard run.
    RunOptions options = seeded(std::move(seed));
    options.board = std::move(board);
    return options;
}

// The board is itself a persistent, looked up by the name the run chose. The shared pointer gives
// the tests its countdown, its active state and its event hook.
std::shared_ptr<Token> board_of(WiredRun& run) { return run.main().find_persistent(run.main().chosen_board); }

// The piece is created straight on the cell, so no action is spent: in the pink test the counter
// still stands at 4 after four of these calls and a free feed. Cells are written column first,
// then row.
std::shared_ptr<Token> put(WiredRun& run, BoardIndex cell, const std::string& name, int tier = 0) {
    run.main().tokens().create_token_manual(name, cell, tier);
    return run.main().board().get_token(cell).get();
}

// Feeds the meal on one cell to the piece on another.
void feed(WiredRun& run, BoardIndex meal, BoardIndex eater) {
    // The meal is passed as the piece itself, the eater only by its cell.
    run.merge(run.main().board().get_token(meal).get(), eater);
}

// Spends the turn's actions placing pieces, so that the next turn starts.
void end_turn(WiredRun& run) {
    // The turn number is read before the first placement, since the loop ends when it differs. The
    // guard of 8 stops a run whose turn does not advance, and a failed ASSERT leaves only this
    // helper, so the calling test goes on.
    const int turn = run.main().turn_count;
    for (int guard = 0; guard < 8 && run.main().turn_count == turn; ++guard) ASSERT_TRUE(run.play_one());
}

// Deck and discard are joined and sorted, so two runs compare equal whatever the shuffle and
// however many values have already moved from one pile to the other.
std::vector<int> spawner_cycle(WiredRun& run) {
    std::vector<int> cycle = run.main().spawner().deck;
    const std::vector<int>& discard = run.main().spawner().discard;
    cycle.insert(cycle.end(), discard.begin(), discard.end());
    std::sort(cycle.begin(), cycle.end());
    return cycle;
}

TEST(Boards, YellowPutsTwoMore3sIntoTheSpawnersCycle) {
    WiredRun green(on_board("GreenBoard"));
    green.start_to_game();
    WiredRun yellow(on_board("YellowBoard"));
    yellow.start_to_game();
    std::vector<int> expected = spawner_cycle(green);
    // The two 3s land at the end, so the list is sorted again before it is compared element by
    // element: 1, 2, 3 would become 1, 2, 3, 3, 3.
    expected.insert(expected.end(), {3, 3});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(spawner_cycle(yellow), expected);
    EXPECT_NE(std::find(yellow.main().played_packs().begin(), yellow.main().played_packs().end(), "Home"),
              yellow.main().played_packs().end());
}

//   M M M . .     three meals fed to the One at [3,3] in one turn; the third costs an action.
TEST(Boards, PinkMakesTheFirstTwoFeedsOfATurnFree) {
    WiredRun run(on_board("PinkBoard"));
    run.start_to_game();
    const std::shared_ptr<Token> pink = board_of(run);
    ASSERT_TRUE(pink);
    // The countdown holds the free feeds left in the turn.
    EXPECT_EQ(pink->_countdown, 2);
    put(run, {3, 3}, "One");
    for (int at = 0; at < 3; ++at) put(run, {at, 3}, "TestRunMeal");

    struct Step {
        int timer;
        Stat shown;
        bool active;
    };
    // The first feed leaves the action counter at 4 and takes the countdown from 2 to 1. The
    // second brings it to 0 and switches the board off. The third finds it inactive and lowers the
    // counter to 3.
    const Step steps[] = {{4, 1, true}, {4, 0, false}, {3, 0, false}};
    for (int at = 0; at < 3; ++at) {
        feed(run, {at, 3}, {3, 3});
        EXPECT_EQ(run.main().timer, steps[at].timer) << "feed " << at + 1;
        EXPECT_EQ(pink->_countdown, steps[at].shown) << "feed " << at + 1;
        EXPECT_EQ(pink->_active, steps[at].active) << "feed " << at + 1;
    }

    // A new turn restores both the countdown and the active state, and the feed after it leaves
    // the counter at 4, so the free feeds work again and are not merely displayed.
    end_turn(run);
    EXPECT_EQ(pink->_countdown, 2);
    EXPECT_TRUE(pink->_active);
    put(run, {0, 3}, "TestRunMeal");
    feed(run, {0, 3}, {3, 3});
    EXPECT_EQ(run.main().timer, 4);
}

TEST(Boards, RedDestroysOnePieceATurnDroppedOnTheSpawner) {
    WiredRun run(on_board("RedBoard"));
    run.start_to_game();
    ASSERT_TRUE(run.main().destroys_at_spawner());
    // Two equal pieces are used, so that the different outcome of the two drops can come only from
    // the turn's use being spent.
    const auto first = put(run, {0, 3}, "One");
    const auto second = put(run, {1, 3}, "One");
    run.act(QueueEvent(QUEUE_TYPES::destroy, first));
    EXPECT_FALSE(run.main().board().get_token({0, 3}));
    EXPECT_EQ(run.main().timer, 3);
    EXPECT_FALSE(run.main().destroys_at_spawner());
    // The turn's use is spent: the second drop does nothing and costs nothing.
    run.act(QueueEvent(QUEUE_TYPES::destroy, second));
    EXPECT_TRUE(run.main().board().get_token({1, 3}));
    EXPECT_EQ(run.main().timer, 3);

    end_turn(run);
    EXPECT_TRUE(run.main().destroys_at_spawner());
}

TEST(Boards, TanOffersTheEnemiesPackAndNeverTwoPowers) {
    WiredRun run(on_board("TanBoard"));
    run.start_to_game();
    const std::vector<std::string>& packs = run.main().played_packs();
    // A count of exactly 1 fails both when the pack is missing and when it was added twice.
    EXPECT_EQ(std::count(packs.begin(), packs.end(), "Enemies"), 1);
    const std::vector<std::string> blacklist = run.run.market().get_blacklist();
    for (const char* power : {"Paleontology", "OnlineOrder"})
        EXPECT_NE(std::find(blacklist.begin(), blacklist.end(), power), blacklist.end()) << power;
}

TEST(Boards, BlackLetsHeartsPayRerolls) {
    WiredRun black(on_board("BlackBoard"));
    black.start_to_game();
    EXPECT_TRUE(black.run.market().health_card);
    // The green run shows that the flag comes from the board and is not set in a standard run.
    WiredRun green(on_board("GreenBoard"));
    green.start_to_game();
    EXPECT_FALSE(green.run.market().health_card);
}

TEST(Boards, BrownTurnsEveryBasicCardIntoADifferentTokenTwoUpgradedAndGivesTwoRerolls) {
    WiredRun green(on_board("GreenBoard"));
    green.start_to_game();
    WiredRun brown(on_board("BrownBoard"));
    brown.start_to_game();
    // A set drops duplicates, so a size of 8 after eight cards proves that no two tiers share a
    // name.
    std::set<std::string> names;
    int upgraded = 0;
    for (int tier = 1; tier <= 8; ++tier) {
        const std::shared_ptr<Token> card = brown.main().get_token_reference(tier);
        ASSERT_TRUE(card);
        // A pack must be found for the name, which tells a pack's token from a card that belongs
        // to none.
        EXPECT_TRUE(brown.manifest.get_pack_for_token(card->_token_name)) << "tier " << tier << ": " << card->_token_name;
        EXPECT_EQ(card->_tier, tier);
        names.insert(card->_token_name);
        upgraded += card->_upgraded ? 1 : 0;
    }
    EXPECT_EQ(names.size(), 8U);
    EXPECT_EQ(upgraded, 2);
    // The rerolls are measured against a green run with the same seed, so a change to the standard
    // amount does not break the test.
    EXPECT_EQ(brown.main().rerolls(), green.main().rerolls() + 2);
}

TEST(Boards, PurpleResearchesTheBoughtTokensPack) {
    for (const bool upgraded : {false, true}) {
        WiredRun run(on_board("PurpleBoard"));
        run.start_to_game();
        // The card is set directly and the check for a selected card is then sent by hand, so no
        // market has to open and offer this token.
        run.main().card_set().set_card(3, "Stethoscope", upgraded, true);
        const std::shared_ptr<Token> bought = run.main().get_token_reference(3);
        run.run.persistents().persistent_check(std::vector<std::shared_ptr<Token>>{bought}, TAG_TYPES::card_selected);
        // The runner is not stepped, so the board's event is still at the front of the queue and
        // its fields can be read before it acts.
        const std::deque<EventPtr>& queued = run.main().runner().events();
        ASSERT_FALSE(queued.empty());
        const EventPtr& research = queued.front();
        EXPECT_EQ(research->_type, TYPES::research);
        EXPECT_EQ(research->_source_type, SOURCE_TYPES::appear);
        EXPECT_TRUE(research->_primary.token().same_as(bought.get()));
        // The event's damage field carries the strength of the research: 1 for a plain token, 2
        // for an upgraded one.
        EXPECT_EQ(research->_damage, upgraded ? 2 : 1);
        EXPECT_TRUE(research->_source_token.is_piece());
    }
}

// The last turn of the wave ends: the run's end-of-turn event reaches the board.
void end_the_waves_last_turn(WiredRun& run, std::int64_t wave) {
    // With no turns remaining, the turn's end counts as the wave's end, and the wave number
    // decides what a board such as the blue one does.
    run.main().enemies().wave = wave;
    run.main().enemies().wave_remaining = 0;
    EventPtr turn_end = make_event(SOURCE_TYPES::comp, TYPES::turn_end);
    // The event goes to the board's hook alone and not into the queue, so the run itself does not
    // move on to another wave.
    board_of(run)->event_check(turn_end);
    // The board only queues its changes, so the runner steps until nothing is left to perform.
    while (run.main().runner().run_next_event() == StepResult::stepped) {
    }
}

TEST(Boards, TealStartsWithAPotatoAndChangesOneSpawnableAtTheWavesEnd) {
    const std::vector<std::string> never = {"Wine", "Champagne", "Sake", "Prosecco"};
    // Which token appears depends on the seed, so several seeds are tried against the forbidden
    // names.
    for (const std::string seed : {"a", "b", "c", "d"}) {
        WiredRun run(on_board("TealBoard", seed));
        run.start_to_game();
        const auto potato = run.main().board().get_token({1, 0}).get();
        ASSERT_TRUE(potato) << seed;
        EXPECT_EQ(potato->_token_name, "Potato");
        // With the starting Potato gone, the Grapes are the spawnable the board has to pick, and
        // the cell to look at is known. The One stands by as a piece that must stay as it is.
        run.main().board().remove_token(*potato);
        put(run, {2, 2}, "Grapes");
        put(run, {0, 0}, "One");

        end_the_waves_last_turn(run, 3);
        const auto changed = run.main().board().get_token({2, 2}).get();
        ASSERT_TRUE(changed) << seed;
        EXPECT_NE(changed->_token_name, "Grapes") << seed;
        EXPECT_EQ(std::find(never.begin(), never.end(), changed->_token_name), never.end()) << changed->_token_name;
        EXPECT_EQ(run.main().board().get_token({0, 0})->_token_name, "One");
    }
}

TEST(Boards, TealChangesNothingInTheEndgame) {
    WiredRun run(on_board("TealBoard"));
    run.start_to_game();
    // The Potato is left in place here, so there is something to change and only the endgame flag
    // holds the board back.
    run.main().endgame = true;
    end_the_waves_last_turn(run, 15);
    EXPECT_EQ(run.main().board().get_token({1, 0})->_token_name, "Potato");
}

//   . 2 . .
//   . . 0 .     the lowest piece above tier 0 turns into a tier-9 token at wave 8's end.
//   . . . 4
TEST(Boards, BlueTurnsTheLowestPieceIntoATier9AtTheEndOfWave8) {
    WiredRun run(on_board("BlueBoard"));
    run.start_to_game();
    put(run, {1, 0}, "Two", 2);
    put(run, {2, 1}, "Potato");
    put(run, {3, 2}, "Four", 4);

    // Wave 7 must neither change a piece nor use up the board's single effect, which wave 8 then
    // spends.
    end_the_waves_last_turn(run, 7);
    EXPECT_TRUE(board_of(run)->_is_ready);
    EXPECT_EQ(run.main().board().get_token({1, 0})->_token_name, "Two");

    end_the_waves_last_turn(run, 8);
    EXPECT_FALSE(board_of(run)->_is_ready);
    // Tier 2 is picked over tier 4. The Potato is lower still, but tier 0 is passed over.
    EXPECT_EQ(run.main().board().get_token({1, 0})->_tier, 9);
    EXPECT_EQ(run.main().board().get_token({2, 1})->_token_name, "Potato");
    EXPECT_EQ(run.main().board().get_token({3, 2})->_token_name, "Four");
}

TEST(Boards, OrangeRunsAnUpgradedPiecesTriggersTwiceAndTheCopyNeverAgain) {
    struct Case {
        const char* board;
        bool upgraded;
        int copies;
    };
    for (const Case& c : {Case{"OrangeBoard", true, 1}, Case{"OrangeBoard", false, 0}, Case{"GreenBoard", true, 0}}) {
        WiredRun run(on_board(c.board));
        run.start_to_game();
        int triggers = 0, copies = 0, agains = 0;
        const std::string again = run.main().translate("TEXT_AGAIN");
        // The listener is registered before the piece is placed, or its triggers would be missed.
        // A copy is known by its duplicate source, and the spoken "again" is a separate event
        // without effect that carries the text.
        run.main().runner().on_event_performed([&](const EventPtr& event) {
            if (event->_type == TYPES::trigger) ++triggers;
            if (event->_type == TYPES::trigger && event->_source_type == SOURCE_TYPES::duplicate) ++copies;
            if (event->_type == TYPES::nothing && event->_text == again) ++agains;
        });
        run.wait_in_spawner("One", 1, c.upgraded);
        run.place({0, 0});
        const std::string label = std::string(c.board) + (c.upgraded ? " upgraded" : " plain");
        ASSERT_GT(triggers, 0) << label;
        EXPECT_EQ(copies, c.copies) << label;
        EXPECT_EQ(agains, c.copies) << label;
        // With one copy, the total must be twice the originals: 1 original and 1 copy make 2. A
        // copy that was itself copied would raise the total and fail here.
        EXPECT_EQ(triggers, (triggers - copies) * (1 + (c.copies > 0 ? 1 : 0))) << label;
    }
}

TEST(Boards, OrangeAppliesAnUpgradedPiecesCheckOnceMore) {
    struct Case {
        const char* board;
        bool upgraded_checker;
        Stat added;
    };
    for (const Case& c : {Case{"OrangeBoard", true, 2}, Case{"OrangeBoard", false, 1}, Case{"GreenBoard", true, 1}}) {
        WiredRun run(on_board(c.board));
        run.start_to_game();
        const std::shared_ptr<Token> target = put(run, {3, 3}, "One", 1);
        // The damage is read before the checker arrives, so the expected sum does not depend on
        // the token's own numbers.
        const Stat plain = target->get_damage();
        const std::shared_ptr<Token> checker = put(run, {0, 3}, "TestOrangeChecker");
        checker->upgraded(c.upgraded_checker);
        const std::string label = std::string(c.board) + (c.upgraded_checker ? " upgraded" : " plain");
        EXPECT_EQ(target->get_damage(), plain + c.added) << label;
        // Both sides are compared as strings, since comparing two char pointers would compare
        // addresses and not the text.
        if (c.board == std::string("OrangeBoard")) {
            // Switching the board off must take back the extra check at once: an upgraded checker
            // falls from 2 added to 1, while a plain one stays at 1.
            board_of(run)->activate(false);
            EXPECT_EQ(target->get_damage(), plain + 1) << label << ", board inactive";
        }
    }
}

}  // namespace
}  // namespace tierfall::testing
