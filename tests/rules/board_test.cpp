// The board: cells, reading and neighbour order, scans, empty cells, effects and the saved form.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "rules/core/board.hpp"
#include "rules/core/board_save.hpp"
#include "tests/rules/board_fixture.hpp"

namespace tierfall::board_testing {
namespace {

using Cells = std::vector<BoardIndex>;
using Names = std::vector<std::string>;

// Builds one empty board inside a fake run for each test. Tests place pieces through put, act on
// the board, and then read the outcome from three places: the board itself, the cues and queued
// events kept by run, and the hearts, log lines and attack count kept by seam.
class BoardTest : public ::testing::Test {
protected:
    BoardTest() {
        // The board is built by a member initializer, so it already exists when this body runs.
        // The link back from the run has to be made here, since run is constructed before the
        // board.
        run.grid = board;
        // The part before the bar is the title. The enchantment test relies on this: its log line
        // names the effect "Charm", not "Enchantment".
        run.translations = {{"EFFECT_MARK", "Mark|A mark"}, {"EFFECT_ENCHANTMENT", "Charm|Twice"}};
    }

    // A piece of the kind on the cell, held by the board.
    std::shared_ptr<Token> put(BoardIndex cell, std::string_view name, int tier = 1) {
        // The piece is set up with the board as its holder before it is placed. A refused
        // placement is reported by EXPECT_TRUE and the test goes on, because the fatal ASSERT
        // macros cannot be used in a function that returns a value.
        auto piece = Token::create(&run);
        piece->setup(board->holder_handle(), name, tier);
        EXPECT_TRUE(board->place_token(piece, cell));
        return piece;
    }
    static Names names(const PieceList& pieces) {
        Names out;
        for (const auto& piece : pieces) out.push_back(piece->_token_name);
        return out;
    }

    ConsoleCapture console;  // content names that are not registered say so
    BoardRun run;
    // The seed is repeated by the twin generator in RandomEmptyCellComesFromTheRunGenerator;
    // change both together or the draws no longer match.
    RandomGenerator random{7};
    FakeBoardRunSeam seam;
    // Must stay below run, random and seam: members are initialized in the order of their
    // declaration, and Board::create is handed all three.
    std::shared_ptr<Board> board = Board::create(run, random, seam);
};

// The pieces go down in a different order from the one expected back, so the order of placement
// cannot pass for reading order. Their positions are 4, 3 and 14, which sorts TestBasic before
// TestPlain before TestFood.
TEST_F(BoardTest, ReadingOrderRunsRowByRowFromTheTop) {
    put({0, 1}, "TestPlain");
    put({3, 0}, "TestBasic");
    put({2, 3}, "TestFood");
    EXPECT_EQ(names(board->get_ordered_tokens()), (Names{"TestBasic", "TestPlain", "TestFood"}));
    EXPECT_EQ(board->get_empty_spots().front(), (BoardIndex{0, 0}));
    // 16 cells less the three occupied ones.
    EXPECT_EQ(board->get_empty_spots().size(), 13u);
}

// The order of the neighbours is part of the contract, as get_adjacent_tokens returns pieces in
// the same order. Cells past an edge are dropped without disturbing the rest: (3, 1) has no right
// neighbour and so begins with the left one, (2, 1). A cell that is itself off the board has no
// neighbours.
TEST(BoardCells, NeighboursComeRightLeftBelowAbove) {
    struct Case {
        BoardIndex cell;
        Cells neighbours;
    };
    const Case cases[] = {
        {{0, 0}, {{1, 0}, {0, 1}}},
        {{1, 1}, {{2, 1}, {0, 1}, {1, 2}, {1, 0}}},
        {{3, 3}, {{2, 3}, {3, 2}}},
        {{3, 1}, {{2, 1}, {3, 2}, {3, 0}}},
        {{4, 0}, {}},
        {BoardIndex::none(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Board::get_adjacent_indexes(c.cell), c.neighbours) << c.cell.column << "," << c.cell.row;

    EXPECT_TRUE(Board::are_adjacent({1, 1}, {1, 0}));
    EXPECT_FALSE(Board::are_adjacent({1, 1}, {2, 2})) << "diagonals are no neighbours";
    // The two cells differ by one column, but (4, 0) lies past the right edge, so distance alone
    // does not make cells adjacent.
    EXPECT_FALSE(Board::are_adjacent({3, 0}, {4, 0}));
    EXPECT_FALSE(Board::are_adjacent(BoardIndex::none(), {0, 0}));

    EXPECT_TRUE(Board::is_on_corner({3, 0}));
    EXPECT_FALSE(Board::is_on_corner({1, 1}));
    EXPECT_TRUE(Board::is_on_centre({2, 1}));
    EXPECT_FALSE(Board::is_on_centre({0, 0}));
}

// The answer of get_token has three states, and callers must not confuse the last two: a piece, an
// empty cell on the board, and a cell off the board. The latter two hold no piece, so is_empty and
// is_off_board are what tell them apart.
TEST_F(BoardTest, GetTokenTellsPieceNothingAndOffBoardApart) {
    const auto piece = put({2, 1}, "TestPlain");

    const auto held = board->get_token({2, 1});
    EXPECT_EQ(held.get(), piece);
    EXPECT_FALSE(held.is_empty());
    EXPECT_FALSE(held.is_off_board());

    // (1, 2) mirrors the occupied (2, 1), so a lookup that mixed up column and row would find the
    // piece here.
    const auto empty = board->get_token({1, 2});
    EXPECT_TRUE(empty.is_empty());
    EXPECT_FALSE(empty.is_off_board());
    EXPECT_FALSE(empty);

    // One cell past the right edge, one above the top row and the none value: each must give the
    // same off-board answer.
    for (const BoardIndex off : {BoardIndex{4, 0}, BoardIndex{0, -1}, BoardIndex::none()}) {
        const auto answer = board->get_token(off);
        EXPECT_TRUE(answer.is_off_board());
        EXPECT_FALSE(answer.is_empty()) << "off the board is not an empty cell";
    }
}

TEST_F(BoardTest, PlacingAndClearingKeepCellAndPieceInStep) {
    auto stray = Token::create(&run);
    stray->setup(board->holder_handle(), "TestPlain", 1);
    // Row 4 is one past the last row. The refused piece must leave no trace in the grid, which the
    // empty token list confirms.
    EXPECT_FALSE(board->place_token(stray, {0, 4}));
    EXPECT_EQ(board->get_ordered_tokens().size(), 0u);

    const auto piece = put({1, 0}, "TestPlain");
    EXPECT_EQ(piece->_index, (BoardIndex{1, 0}));

    // A piece whose recorded cell holds another piece clears nothing.
    stray->_index = {1, 0};
    // Clearing compares the piece itself and does not trust _index alone; otherwise a stale index
    // would remove somebody else's piece from the grid.
    EXPECT_FALSE(board->clear_cell_of(*stray));
    EXPECT_EQ(board->get_token({1, 0}).get(), piece);

    EXPECT_TRUE(board->clear_cell_of(*piece));
    EXPECT_TRUE(board->get_token({1, 0}).is_empty());
    // The cell is already empty after the first clear, so a repeated clear reports false and
    // changes nothing.
    EXPECT_FALSE(board->clear_cell_of(*piece));
}

// The scan fixture, by column and row ("*" marks an exhausted piece):
//
//          col 0          col 1         col 2          col 3
//   row 0  Banana         TestFood      .              BananaBunch
//   row 1  Chips          TestBasic(3)  .              .
//   row 2  .              GreenBanana   TestBasic(3)*  .
//   row 3  TestIngredient .             .              Banana
TEST_F(BoardTest, ScansWalkTheBoardInReadingOrder) {
    const auto banana = put({0, 0}, "Banana", 0);
    const auto food = put({1, 0}, "TestFood", 0);
    const auto bunch = put({3, 0}, "BananaBunch", 0);
    const auto chips = put({0, 1}, "Chips", 0);
    const auto basic = put({1, 1}, "TestBasic", 3);
    const auto green = put({1, 2}, "GreenBanana", 0);
    const auto tired = put({2, 2}, "TestBasic", 3);
    // An exhausted piece stays on the board. Scans still return it unless their last argument asks
    // for active pieces.
    tired->_active = false;
    const auto ingredient = put({0, 3}, "TestIngredient", 0);
    const auto last_banana = put({3, 3}, "Banana", 0);

    using Scan = TokenScan;
    // Names are matched whole: the BananaBunch at (3, 0) is not a "Banana" here, though it counts
    // as one in the ingredient scan.
    EXPECT_EQ(board->scan_tokens(Scan::name("Banana")), (PieceList{banana, last_banana}));
    EXPECT_EQ(board->scan_tokens(Scan::tier(3)), (PieceList{basic, tired}));
    // The middle argument lists pieces to leave out and is empty here; the final true drops the
    // exhausted TestBasic at (2, 2).
    EXPECT_EQ(board->scan_tokens(Scan::tier(3), {}, true), (PieceList{basic}));
    EXPECT_EQ(board->scan_tokens(Scan::tag(TAG_TYPES::attack)), (PieceList{basic, tired}));
    EXPECT_EQ(board->scan_tokens(Scan::tag(TAG_TYPES::consumeable)),
              (PieceList{banana, food, bunch, chips, green, last_banana}));

    // The bunch counts as three bananas; dishes made with bananas count once.
    EXPECT_EQ(board->scan_tokens(Scan::ingredient("Banana")),
              (PieceList{banana, bunch, bunch, bunch, green, last_banana}));
    // The banana family leaves itself out.
    EXPECT_EQ(board->scan_tokens(Scan::ingredient("Banana"), {bunch.get(), banana.get()}),
              (PieceList{green, last_banana}));
    // Chips is made of Potato and Potato, yet the piece is listed once. Repeats in the result,
    // such as the three entries for the bunch, do not come from the number of matching parts.
    EXPECT_EQ(board->scan_tokens(Scan::ingredient("Potato")), (PieceList{chips}));
    // The bunch's own row of the dish table holds the same dishes as the banana's.
    EXPECT_EQ(board->scan_tokens(Scan::ingredient("BananaBunch")), (PieceList{bunch, green}));

    EXPECT_EQ(board->get_ordered_tokens(false), (PieceList{basic, tired}))
        << "the foods and the ingredient are left out";
    // The first flag keeps foods and ingredients, the second drops exhausted pieces: nine pieces
    // less the tired one leaves eight.
    EXPECT_EQ(board->get_ordered_tokens(true, true).size(), 8u);
    EXPECT_EQ(board->get_ordered_tokens(false, true), (PieceList{basic}));

    // Neighbours of (1, 1): right (2,1) empty, left Chips, below GreenBanana, above TestFood, all
    // of them foods.
    EXPECT_TRUE(board->get_adjacent_tokens({1, 1}).empty());
    // Foods have to be asked for here, whereas get_ordered_tokens includes them by default. The
    // result follows neighbour order and skips the empty right cell: left, below, above.
    EXPECT_EQ(board->get_adjacent_tokens({1, 1}, true), (PieceList{chips, green, food}));
    EXPECT_EQ(board->get_adjacent_empty_indexes({1, 1}), (Cells{{2, 1}}));
    // A centre off the board gives an empty list, even when foods are asked for.
    EXPECT_TRUE(board->get_adjacent_tokens({5, 5}, true).empty());
    (void)ingredient;
}

// Predicts each draw with a second generator of the same seed. One draw equals one shuffle of the
// empty cells in reading order, followed by taking the front. Changing the list's order or the
// number of random steps would change the results of a seeded run.
TEST_F(BoardTest, RandomEmptyCellComesFromTheRunGenerator) {
    put({0, 0}, "TestPlain");
    put({2, 1}, "TestPlain");
    Cells expected = board->get_empty_spots();
    RandomGenerator twin{7};
    std::vector<BoardIndex> drawn;
    for (int i = 0; i < 5; ++i) {
        // Each draw starts from a fresh copy in reading order, not from the list left by the
        // previous shuffle. Nothing is placed between draws, so the same 14 cells serve for all
        // five.
        Cells shuffled = expected;
        twin.shuffle(shuffled);
        const auto cell = board->get_random_empty_index();
        // Fatal on purpose: the next lines dereference the optional.
        ASSERT_TRUE(cell);
        EXPECT_EQ(*cell, shuffled.front()) << "draw " << i;
        drawn.push_back(*cell);
    }
    // Equal states show that the board used the generator exactly as often as the twin did, which
    // equal cells alone would not prove.
    EXPECT_EQ(random.state(), twin.state());
}

TEST_F(BoardTest, AFullBoardHasNoEmptyCell) {
    for (int i = 0; i < 16; ++i) put(BoardIndex::from_reading_position(i), "TestPlain");
    const auto before = random.state();
    EXPECT_EQ(board->get_random_empty_index(), std::nullopt);
    EXPECT_TRUE(board->get_empty_spots().empty());
    EXPECT_EQ(random.state(), before) << "nothing is drawn for a full board";
}

// ---- Effects ------------------------------------------------------------------------------------

TEST_F(BoardTest, OneEffectPerCellAndNoneOffTheBoard) {
    EXPECT_TRUE(board->add_effect(Effect::TYPES::Mark, {1, 1}));
    // The cell already holds a mark. The new effect is refused and does not replace it, as the
    // type check below confirms.
    EXPECT_FALSE(board->add_effect(Effect::TYPES::Enchantment, {1, 1}));
    EXPECT_FALSE(board->add_effect(Effect::TYPES::Mark, {4, 4}));
    EXPECT_EQ(board->check_effect({1, 1})->type, Effect::TYPES::Mark);
    EXPECT_TRUE(board->check_effect({0, 0}).is_empty());
    EXPECT_TRUE(board->check_effect({-1, 0}).is_off_board());

    put({2, 0}, "TestPlain");
    // Without an argument, a cell counts as free when it has no effect, even if a piece stands on
    // it: 16 less the marked (1, 1) is 15. With true, the occupied (2, 0) drops out as well,
    // leaving 14.
    const Cells free = board->get_effect_locations();
    EXPECT_EQ(free.size(), 15u);
    EXPECT_EQ(std::find(free.begin(), free.end(), BoardIndex{1, 1}), free.end());
    const Cells free_and_empty = board->get_effect_locations(true);
    EXPECT_EQ(free_and_empty.size(), 14u);
    EXPECT_EQ((Cells(free_and_empty.begin(), free_and_empty.begin() + 3)), (Cells{{0, 0}, {1, 0}, {3, 0}}));

    // A single cue for three attempts: refused effects must not be shown to the player.
    EXPECT_EQ(run.recorded.of_kind<BoardEffectCue>(),
              (std::vector<BoardEffectCue>{{{1, 1}, "Mark", BoardEffectCue::Change::placed}}));
}

TEST_F(BoardTest, EnchantmentsPerishAtTurnEndAndMarksStay) {
    board->add_effect(Effect::TYPES::Enchantment, {0, 0});
    board->add_effect(Effect::TYPES::Mark, {1, 0});
    board->add_effect(Effect::TYPES::Enchantment, {3, 3});
    // Taken before the effects perish, so that the dead flag can still be read once the cell no
    // longer leads to the effect.
    const auto enchantment = board->check_effect({0, 0}).get();
    // Drops the three placement cues, so the comparison below sees what perish_effects records and
    // nothing else.
    run.recorded.clear();

    board->perish_effects();
    EXPECT_TRUE(board->check_effect({0, 0}).is_empty());
    EXPECT_TRUE(board->check_effect({3, 3}).is_empty());
    EXPECT_EQ(board->check_effect({1, 0})->type, Effect::TYPES::Mark);
    EXPECT_TRUE(enchantment->dead);
    // The cells are already empty while the cues still announce "dying": the rules free a cell at
    // once and leave the fading to whoever plays the cues. The cues follow reading order.
    EXPECT_EQ(run.recorded.of_kind<BoardEffectCue>(),
              (std::vector<BoardEffectCue>{{{0, 0}, "Enchantment", BoardEffectCue::Change::dying},
                                           {{3, 3}, "Enchantment", BoardEffectCue::Change::dying}}));

    // Whatever placed a mark may take it away; the cell is free at once.
    board->remove_effect({1, 0});
    EXPECT_TRUE(board->check_effect({1, 0}).is_empty());
    EXPECT_TRUE(board->add_effect(Effect::TYPES::Enchantment, {1, 0}));
    board->remove_effect({2, 2});  // nothing there: nothing happens
    // A cell off the board is ignored in the same way as an empty one.
    board->remove_effect({9, 9});
}

TEST_F(BoardTest, AMarkCostsAHeartThroughTheRun) {
    board->add_effect(Effect::TYPES::Mark, {2, 2});
    const auto piece = put({2, 2}, "TestPlain");
    // Cleared after the piece was placed, so the cues checked below must come from resolve_effect.
    // Placing a piece on a marked cell does not fire the mark by itself.
    run.recorded.clear();

    board->resolve_effect({2, 2}, *piece);

    // The fake run starts with four hearts and the mark takes one.
    EXPECT_EQ(seam.hearts, 3);
    EXPECT_EQ(seam.last_enemies, (Names{"Mark"}));
    ASSERT_EQ(seam.log_lines.size(), 1u);
    EXPECT_EQ(seam.log_lines[0].first, "LOG_FORMAT_ATTACKED_YOU");
    EXPECT_EQ(seam.log_lines[0].second, (LogFields{{"{SRC}", "Mark"}, {"{PWR}", "1"}}));
    EXPECT_EQ(seam.enemy_attacks, 1);
    EXPECT_TRUE(board->check_effect({2, 2}).is_empty());
    // The attack takes effect directly through the seam, so no event is left waiting in the run's
    // queue.
    EXPECT_TRUE(run.queued.empty());

    // The mark starts dying, then its attack flies to the hearts and is waited for.
    const auto& cues = run.recorded.cues();
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(std::get<BoardEffectCue>(cues[0].body).change, BoardEffectCue::Change::dying);
    EXPECT_FALSE(cues[0].wait);
    EXPECT_EQ(std::get<BoardEffectCue>(cues[1].body).change, BoardEffectCue::Change::attack);
    EXPECT_TRUE(cues[1].wait);

    // Resolving an empty cell does nothing.
    board->resolve_effect({2, 2}, *piece);
    EXPECT_EQ(seam.hearts, 3);
}

// The heart is taken first, and reactions to the attack are told afterwards if the run still goes
// on. With one heart left, 1 - 1 = 0 ends the run, so the attack count stays at zero, yet the mark
// is still used up.
TEST_F(BoardTest, AMarkOnTheLastHeartEndsTheRunBeforeAnyoneReacts) {
    seam.hearts = 1;
    board->add_effect(Effect::TYPES::Mark, {0, 3});
    const auto piece = put({0, 3}, "TestPlain");
    board->resolve_effect({0, 3}, *piece);
    EXPECT_EQ(seam.hearts, 0);
    EXPECT_EQ(seam.enemy_attacks, 0);
    EXPECT_TRUE(board->check_effect({0, 3}).is_empty());
}

TEST_F(BoardTest, AnEnchantmentFiresEveryHookTwice) {
    board->add_effect(Effect::TYPES::Enchantment, {1, 2});
    const auto piece = put({1, 2}, "TestBasic");
    board->resolve_effect({1, 2}, *piece);

    // The size is checked fatally because the next lines index the list. A single queued entry
    // holding two events keeps both triggers together, ahead of whatever was already waiting.
    ASSERT_EQ(run.queued.size(), 1u) << "both triggers go in front as one list";
    EXPECT_EQ(run.queued[0].place, InsertAt::Kind::front);
    const auto& triggers = run.queued[0].events;
    ASSERT_EQ(triggers.size(), 2u);
    // Two separate events are needed, not the same one listed twice.
    EXPECT_NE(triggers[0], triggers[1]);
    for (const EventPtr& trigger : triggers) {
        EXPECT_EQ(trigger->_type, TYPES::trigger);
        EXPECT_EQ(trigger->_source_type, SOURCE_TYPES::appear);
        EXPECT_EQ(trigger->_payload.trigger_type(), TRIGGER_TYPES::all);
        EXPECT_EQ(trigger->_primary, Subject(piece));
        EXPECT_EQ(trigger->_source_token, Subject(piece));
        EXPECT_FALSE(trigger->_animate);
    }
    ASSERT_EQ(seam.log_lines.size(), 1u);
    // Both triggers share one log line. TOKEN_TESTBASIC has no translation in this fixture, so the
    // key itself appears as the name.
    EXPECT_EQ(seam.log_lines[0],
              (std::pair<std::string, LogFields>{"LOG_FORMAT_TRIGGERED", {{"{SRC}", "Charm"}, {"{DST}", "TOKEN_TESTBASIC"}}}));
    EXPECT_TRUE(board->check_effect({1, 2}).is_empty());
    EXPECT_EQ(seam.hearts, 4);
}

TEST_F(BoardTest, FoodsIngredientsAndEnemiesLeaveAnEnchantmentStanding) {
    // The first round places the enchantment. In later rounds it is still standing, so the add is
    // refused and the same enchantment meets the next piece.
    for (const char* name : {"TestFood", "TestIngredient", "TestEnemy"}) {
        SCOPED_TRACE(name);
        board->add_effect(Effect::TYPES::Enchantment, {3, 1});
        const auto piece = put({3, 1}, name);
        board->resolve_effect({3, 1}, *piece);
        EXPECT_TRUE(run.queued.empty());
        ASSERT_TRUE(board->check_effect({3, 1}));
        EXPECT_FALSE(board->check_effect({3, 1})->dead);
        // Frees the cell for the next kind; otherwise the placement inside put would be refused,
        // as the cell would still hold the previous piece.
        board->clear_cell_of(*piece);
    }
}

// ---- Saving -------------------------------------------------------------------------------------

TEST_F(BoardTest, BoardAndEffectsComeBackOnTheirCells) {
    // References the loaded pieces find by tier and name.
    run.cards[2] = run.make("TestStriker", 2);
    const auto striker = put({3, 0}, "TestStriker", 2);
    // Shares the card's ability, as a piece drawn from that card would. On loading, the piece gets
    // its ability from the run's card of the same tier and name, which the pointer comparison
    // further down checks.
    striker->_token_ability = run.cards[2]->_token_ability;
    // This gain belongs to the piece and not to the shared ability, so it has to travel in the
    // piece's own record.
    striker->_extra_damage = 5;
    put({0, 2}, "TestFood", 0);
    board->add_effect(Effect::TYPES::Enchantment, {1, 1});
    // Placed after the enchantment but saved before it, because the saved list follows the cells:
    // (0, 0) comes before (1, 1).
    board->add_effect(Effect::TYPES::Mark, {0, 0});

    const auto board_json = board_tokens_to_json(board->save_board());
    const auto effects_json = effects_to_json(board->save_effects());
    EXPECT_EQ(effects_json, nlohmann::json::parse("[[0, [0, 0]], [1, [1, 1]]]"))
        << "type position and cell, in reading order";

    FakeBoardRunSeam other_seam;
    BoardRun other_run;
    // The second run uses the very same card objects, so a correctly loaded piece ends up with an
    // ability that is pointer-equal to the original.
    other_run.cards = run.cards;
    auto loaded = Board::create(other_run, random, other_seam);
    other_run.grid = loaded;
    // Goes through text and back, so the test covers what a stored save would contain and not just
    // the objects in memory.
    const auto board_back = board_tokens_from_json(nlohmann::json::parse(board_json.dump()));
    const auto effects_back = effects_from_json(nlohmann::json::parse(effects_json.dump()));
    ASSERT_TRUE(board_back);
    ASSERT_TRUE(effects_back);
    loaded->load_board(*board_back);
    loaded->load_effects(*effects_back);

    const auto back = loaded->get_ordered_tokens();
    EXPECT_EQ(names(back), (Names{"TestStriker", "TestFood"}));
    EXPECT_EQ(back[0]->_index, (BoardIndex{3, 0}));
    EXPECT_EQ(back[0]->_extra_damage, 5);
    EXPECT_EQ(back[0]->_token_ability, run.cards[2]->_token_ability) << "shares its tier's kind";
    EXPECT_EQ(back[1]->_index, (BoardIndex{0, 2}));
    // The source is not taken over from the old board: loaded pieces must name the board that now
    // holds them.
    EXPECT_TRUE(back[0]->source.same_as(loaded.get()));
    EXPECT_EQ(loaded->save_effects(), board->save_effects());
    EXPECT_EQ(loaded->check_effect({1, 1})->type, Effect::TYPES::Enchantment);
    EXPECT_EQ(loaded->check_effect({0, 0})->type, Effect::TYPES::Mark);
    // Saving the loaded board again must give identical data, which would expose a field that is
    // written but not read back.
    EXPECT_EQ(board_tokens_to_json(loaded->save_board()), board_json);
}

TEST(BoardSave, DamagedListsAreRefusedWhole) {
    // Builds a record that is valid except for the cell it is given, so a refusal can be put down
    // to the position.
    const auto piece = [](int column, int row) {
        TokenSave record;
        record._token_name = "TestPlain";
        record._index = {column, row};
        return token_save_to_json(record);
    };
    struct Case {
        const char* what;
        nlohmann::json board;
        nlohmann::json effects;
    };
    const Case cases[] = {
        {"not a list", nlohmann::json::object(), nlohmann::json::object()},
        {"a second one on a cell", nlohmann::json::array({piece(1, 1), piece(1, 1)}),
         nlohmann::json::parse("[[0, [1, 1]], [1, [1, 1]]]")},
        {"off the board", nlohmann::json::array({piece(4, 0)}), nlohmann::json::parse("[[0, [4, 0]]]")},
    };
    // One bad entry rejects the whole list; no partial board comes back. Both readers return an
    // empty result, and the board reader also explains itself through the optional error string.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(board_tokens_from_json(c.board, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_FALSE(effects_from_json(c.effects)) << c.what;
    }
    // In turn: a type position past the two known types, a negative one, a cell with one
    // coordinate, a type given by name, and an entry that is not a list.
    for (const char* bad : {"[[2, [0, 0]]]", "[[-1, [0, 0]]]", "[[0, [0]]]", "[[\"Mark\", [0, 0]]]", "[0]"})
        EXPECT_FALSE(effects_from_json(nlohmann::json::parse(bad))) << bad;
    // The counterpart to the refusals: the same helper with two different cells on the board is
    // accepted, so the records themselves are not what failed above.
    EXPECT_TRUE(board_tokens_from_json(nlohmann::json::array({piece(0, 0), piece(3, 3)})));
}

}  // namespace
}  // namespace tierfall::board_testing
