// The enemy abilities that act at the turn's end and start, on a real run's row: heals and hits
// on the hearts counted once, what they do to the board, the marks placed and cleared with their
// enemy, and the two that change their carrier over several turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/spawner.hpp"
#include "rules/core/tokens.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy_save.hpp"
#include "tests/rules/enemies/enemy_doubles.hpp"
#include "tests/rules/enemies/run_row.hpp"

namespace tierfall {
namespace {

using testing::ability_names;
using testing::row_names;

// The run's shared starting point for these tests: a started run with an emptied row of four
// places, four hearts and a board of sixteen cells. Tests act through enemy_turn() for the whole
// row or turn_end() for one carrier, then read the row, the board, the log or the cues on the
// stage.
class TurnAbilities : public testing::RunRowTest {
protected:
    // The base class has already started the run and emptied the row when this body runs, so the
    // count is zeroed on a live wave. The seed is the same text for each test of the class.
    TurnAbilities() : RunRowTest("TurnAbilities") {
        // No arrivals: the enemy turns below are the standing enemies' own.
        row().wave_remaining = 0;
    }

    // One enemy turn of the row, as the run plays it.
    void enemy_turn() {
        // The event list is run out before returning, so a test reads the state after the queued
        // work, not halfway through it.
        row().end_enemy_turn();
        r.main().run_event_list_out();
    }
    // The turn-end pass of one enemy, as the enemy turn runs it.
    void turn_end(Enemy& carrier) {
        // Just this carrier acts, so other enemies left standing in the row cannot disturb the
        // numbers under test.
        carrier.turn_end();
        r.main().run_event_list_out();
    }
    // The log keeps a repeated text as one line with a count. Unrolling it here, a line with count
    // 2 giving two texts, lets logged() count how often something happened and not how many lines
    // there are.
    std::vector<std::string> log_texts() {
        std::vector<std::string> texts;
        for (const auto& line : r.run.log().lines())
            for (int i = 0; i < line.count; ++i) texts.push_back(line.text);
        return texts;
    }
    // Matches the whole text, so "by 3" does not also count a line that ends in "by 30".
    std::size_t logged(const std::string& text) {
        const std::vector<std::string> texts = log_texts();
        return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), text));
    }
    std::vector<std::string> board_names() { return r.board_names(); }
};

// ---- Heals --------------------------------------------------------------------------------------

struct Heal {
    std::string ability;
    // Given to enemy() as the custom health. Both rules measure against this value, not against
    // the current health.
    std::int64_t starting;
    std::int64_t health;  // before the turn end
    std::int64_t after;
};

TEST_F(TurnAbilities, TurnEndHealsByTheirRule) {
    // For the soup, 5 gives a gain of 3, so 5 becomes 8 and 8 becomes 11; 144 gives 72, so 10
    // becomes 82. The 11 shows that the starting health is no upper limit for the soup.
    const Heal heals[] = {
        // Canned Soup: half the starting health rounded up, also at full health and past it.
        {"CannedSoup", 5, 5, 8},
        {"CannedSoup", 5, 8, 11},
        {"CannedSoup", 144, 10, 82},
        // Pill: back to full when hurt, nothing at full health.
        {"Pill", 89, 30, 89},
        {"Pill", 89, 89, 89},
    };
    for (const Heal& heal : heals) {
        SCOPED_TRACE(heal.ability + " " + std::to_string(heal.health) + "/" + std::to_string(heal.starting));
        const std::shared_ptr<Enemy> carrier = enemy("Beetle", heal.starting, {heal.ability});
        // Sets the health to this value and does not add to it: with a start of 5, passing 8
        // leaves 8, which the soup then raises to 11.
        carrier->change_health(heal.health);
        turn_end(*carrier);
        EXPECT_EQ(carrier->_health, heal.after);
        // The row has four places and the table five cases, so without this the last carrier would
        // find no room.
        clear_row();
    }
    // The Beetle's soup, through the enemy turn, names the 3 it gains each time.
    const std::shared_ptr<Enemy> beetle = enemy("Beetle", 5, {"CannedSoup"});
    EXPECT_EQ(beetle->_abilities[0]->ability()->get_description(*beetle), "Turn end: gains 3 health.");
    // The table above already had Beetles gain 3 from their soup, which logs the same text, so the
    // check below compares with this count and not with zero.
    const std::size_t before = logged("Beetle buffed Beetle by 3");
    enemy_turn();
    enemy_turn();
    // 5 + 3 + 3: the gain stays 3 on the second turn because it comes from the starting health,
    // not from the 8 reached by then.
    EXPECT_EQ(beetle->_health, 11);
    EXPECT_EQ(logged("Beetle buffed Beetle by 3"), before + 2);
}

// Zero health is below the starting 89, so a rule that asked just whether the carrier is hurt
// would bring it back to full. The Pill must leave it at 0 and show no flight.
TEST_F(TurnAbilities, APillAtNoHealthHealsNothing) {
    const std::shared_ptr<Enemy> squid = enemy("GiantSquid", 89, {"Pill"});
    squid->change_health(0);
    // Drops the cues left from the set-up, so the check below sees those of this turn end alone.
    r.stage.clear();
    turn_end(*squid);
    EXPECT_EQ(squid->_health, 0);
    EXPECT_TRUE(r.stage.of_kind<FlightCue>().empty());
}

// ---- Hits on the hearts --------------------------------------------------------------------------

TEST_F(TurnAbilities, RazorsCostOneHeartForAllThePiranhasStanding) {
    // Two carriers tell a shared hit from single ones: the hearts go from 4 to 3, not to 2, yet
    // both Razors are used up by it.
    const std::shared_ptr<Enemy> first = enemy("Piranha", 1, {"Razor"});
    const std::shared_ptr<Enemy> second = enemy("Piranha", 1, {"Razor"});
    EXPECT_TRUE(second->has_ready_ability());
    enemy_turn();
    EXPECT_EQ(r.main().health(), 3);
    EXPECT_FALSE(first->_abilities[0]->active());
    EXPECT_FALSE(second->_abilities[0]->active());
    enemy_turn();
    EXPECT_EQ(r.main().health(), 3) << "used up";
    // A Piranha arriving later attacks once more.
    enemy("Piranha", 1, {"Razor"});
    // The first two Piranhas still stand here with spent Razors, so the one heart lost is due to
    // the newcomer.
    enemy_turn();
    EXPECT_EQ(r.main().health(), 2);
}

TEST_F(TurnAbilities, PureHeartRunsAwayAtItsTurnEnd) {
    const std::shared_ptr<Enemy> ladybug = enemy("Ladybug", 2, {"PureHeart"});
    enemy("Ant", 5, {});
    enemy_turn();
    // The Ant stood second and has moved up to the first place; "-" is an empty place.
    EXPECT_EQ(row_names(row()), (std::vector<std::string>{"Ant", "-", "-", "-"}));
    EXPECT_EQ(r.main().health(), 4) << "running away is no death";
}

TEST_F(TurnAbilities, ASwordStrikesForFiveHearts) {
    enemy("Djinn", 144, {"Sword"});
    enemy_turn();
    // Five hits on four hearts stop at 0 and do not go below it.
    EXPECT_EQ(r.main().health(), 0);
    EXPECT_TRUE(r.main().is_finished());
}

// ---- The board -----------------------------------------------------------------------------------

TEST_F(TurnAbilities, CandleSetsTheSpawnersPieceOnFire) {
    const std::shared_ptr<Enemy> inferno = enemy("Inferno", 55, {"Candle"});
    r.stage.clear();
    turn_end(*inferno);
    // An assertion and not an expectation, because the next line reads through the token.
    ASSERT_TRUE(r.main().spawner().token);
    EXPECT_EQ(r.main().spawner().token->_token_name, "Fire");
    const std::vector<FlightCue> flights = r.stage.of_kind<FlightCue>();
    ASSERT_FALSE(flights.empty());
    EXPECT_EQ(flights[0].projectile, "Fire");
    // Unlike the Razor and the Plunger, the Candle is not used up by acting.
    EXPECT_TRUE(inferno->_abilities[0]->active()) << "every turn end";
}

TEST_F(TurnAbilities, FireBreathBurnsOnePieceOrAnEmptyCellEachTurnEnd) {
    const std::shared_ptr<Enemy> dragon = enemy("Dragon", 144, {"FireBreath"});
    EXPECT_TRUE(dragon->has_ready_ability());
    piece("One", 1, {0, 0});
    piece("Two", 2, {1, 0});
    turn_end(*dragon);
    std::vector<std::string> names = board_names();
    // Which of the two pieces burns is not fixed, so the test counts names. A burnt piece keeps
    // its cell: 16 cells less 2 pieces leaves 14 empty, before and after.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Fire"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), ""), 14) << "a piece burns: nothing new";
    turn_end(*dragon);
    names = board_names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Fire"), 2);
    // Everything burns: a Fire is set on an empty cell.
    turn_end(*dragon);
    names = board_names();
    // With both pieces burnt the third Fire takes a free cell, which brings the empty ones from 14
    // to 13.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Fire"), 3);
    EXPECT_EQ(std::count(names.begin(), names.end(), ""), 13);
}

TEST_F(TurnAbilities, PlungerLowersOneOfTheHighestPiecesOnceAndIsGone) {
    const std::shared_ptr<Enemy> troll = enemy("Troll", 34, {"Plunger"});
    piece("Two", 2, {0, 0});
    piece("Five", 5, {1, 0});
    piece("Apple", 0, {2, 0});
    turn_end(*troll);
    // The tier 5 piece drops by one to 4 while the tier 2 piece is untouched, so the choice goes
    // by highest tier and not by place on the board.
    EXPECT_EQ(r.main().board().get_token({1, 0})->_tier, 4);
    EXPECT_EQ(r.main().board().get_token({0, 0})->_tier, 2);
    EXPECT_FALSE(troll->_abilities[0]->active());
    EXPECT_FALSE(troll->has_ready_ability());

    // Only foods on the board: nothing to lower, and it is gone all the same.
    r.main().board().clear_cell_of(*r.main().board().get_token({0, 0}).get());
    r.main().board().clear_cell_of(*r.main().board().get_token({1, 0}).get());
    const std::shared_ptr<Enemy> second = enemy("Troll", 34, {"Plunger"});
    turn_end(*second);
    // The ability is spent even though it found no target, so it does not wait for a later piece.
    EXPECT_FALSE(second->_abilities[0]->active());
    EXPECT_EQ(r.main().board().get_token({2, 0})->_token_name, "Apple");
}

TEST_F(TurnAbilities, EggHatchesAT_RexWhenThereIsRoom) {
    const std::shared_ptr<Enemy> sauropod = enemy("Sauropod", 89, {"Egg"});
    // Set by hand so that the check on the hatchling's own flag shows it takes this over from its
    // parent.
    sauropod->_is_boss = true;
    turn_end(*sauropod);
    EXPECT_EQ(row_names(row()), (std::vector<std::string>{"Sauropod", "T-Rex", "-", "-"}));
    EXPECT_EQ(row().places()[1]->_health, 52);
    EXPECT_TRUE(row().places()[1]->_is_boss);
    EXPECT_EQ(logged("Sauropod created T-Rex"), 1u);
    enemy("Ant", 5, {});
    enemy("Spider", 5, {});
    turn_end(*sauropod);
    // The Ant and the Spider have filled the last two of the four places, so this second turn end
    // adds nobody and pushes nobody out.
    EXPECT_EQ(row_names(row()), (std::vector<std::string>{"Sauropod", "T-Rex", "Ant", "Spider"}));
}

TEST_F(TurnAbilities, RockRollsBehindTheOthersAtTurnStart) {
    const std::shared_ptr<Enemy> boulder = enemy("Boulder", 89, {"Rock"});
    enemy("Ant", 5, {});
    enemy("Spider", 5, {});
    // Called directly, with no event list run out afterwards: the new order must already stand
    // when the call returns. The Ant and the Spider keep their order and close the gap at the
    // front.
    boulder->turn_start();
    EXPECT_EQ(row_names(row()), (std::vector<std::string>{"Ant", "Spider", "Boulder", "-"}));
}

// ---- Marks ---------------------------------------------------------------------------------------

std::vector<BoardIndex> marked_cells(Main& main) {
    // Lists the cells that hold a Mark, in reading order from 0 to 15, and skips cells with other
    // effects. The fixed order lets callers compare the result with a sorted list.
    std::vector<BoardIndex> cells;
    for (int at = 0; at < 16; ++at) {
        const BoardIndex cell = BoardIndex::from_reading_position(at);
        const CellContent<Effect> effect = main.board().check_effect(cell);
        if (effect && effect->type == Effect::TYPES::Mark) cells.push_back(cell);
    }
    return cells;
}

TEST_F(TurnAbilities, SigilMarksAreRememberedAndClearedWithTheirEnemy) {
    // Three ways for a Sigil to go, each of which must clear its marks; they share one board, so
    // each round has to leave it as it found it.
    enum class Leaves { dies, runs_away, loses_abilities };
    for (const Leaves leaves : {Leaves::dies, Leaves::runs_away, Leaves::loses_abilities}) {
        SCOPED_TRACE(static_cast<int>(leaves));
        const std::shared_ptr<Enemy> ogre = enemy("OgreMask", 55, {"Sigil"});
        EXPECT_TRUE(ogre->has_ready_ability());
        ogre->spawn_abilities();
        EXPECT_EQ(marked_cells(r.main()).size(), 2u);
        // Two marks come from spawn_abilities() and two more from the turn end, which makes four.
        turn_end(*ogre);
        const std::vector<BoardIndex> marked = marked_cells(r.main());
        EXPECT_EQ(marked.size(), 4u);
        std::vector<BoardIndex> remembered;
        if (const Value::List* cells = ogre->_enemy_info["Sigil"].list())
            for (const Value& cell : *cells) remembered.push_back(*cell.cell());
        // The cells are sorted into the order marked_cells() uses, since the check is about which
        // cells are remembered, not in what order.
        std::sort(remembered.begin(), remembered.end(), [](BoardIndex a, BoardIndex b) {
            return a.reading_position() < b.reading_position();
        });
        EXPECT_EQ(remembered, marked);
        // Another enemy's mark stays.
        r.main().board().add_effect(Effect::TYPES::Mark, [&] {
            // Takes the first cell without an effect, so that the foreign mark lands on none of
            // the Sigil's own cells. With four of sixteen marked there is such a cell, and none()
            // is not reached.
            for (int at = 0; at < 16; ++at)
                if (!r.main().board().check_effect(BoardIndex::from_reading_position(at)))
                    return BoardIndex::from_reading_position(at);
            return BoardIndex::none();
        }());
        switch (leaves) {
            case Leaves::dies: row().remove_enemy(ogre); break;
            case Leaves::runs_away: row().runaway(ogre); break;
            case Leaves::loses_abilities: ogre->remove_all_abilities(); break;
        }
        // Five marks stood, four of them the Sigil's, so the one left is the foreign mark.
        EXPECT_EQ(marked_cells(r.main()).size(), 1u);
        clear_row();
        // Removes the foreign mark so that the next round counts from zero. The loop walks a
        // separate list of cells, so removing effects does not disturb it.
        for (const BoardIndex cell : marked_cells(r.main())) r.main().board().remove_effect(cell);
    }
}

TEST_F(TurnAbilities, SigilMarksNothingWhereEveryCellHoldsAnEffectAndClearsWhatStandsOnItsCells) {
    const std::shared_ptr<Enemy> mad = enemy("Mad", 377, {"Sigil"});
    mad->spawn_abilities();
    const std::vector<BoardIndex> first = marked_cells(r.main());
    ASSERT_EQ(first.size(), 2u);
    // A used-up mark whose cell now holds another effect: that effect goes when the Sigil does.
    r.main().board().remove_effect(first[0]);
    r.main().board().add_effect(Effect::TYPES::Enchantment, first[0]);
    // After this no cell is without an effect, so the coming turn end has nowhere to put a mark.
    for (int at = 0; at < 16; ++at) r.main().board().add_effect(Effect::TYPES::Enchantment, BoardIndex::from_reading_position(at));
    r.stage.clear();
    turn_end(*mad);
    EXPECT_TRUE(r.stage.of_kind<FlightCue>().empty());
    row().remove_enemy(mad);
    // Clearing goes by the remembered cells, not by the kind of effect found there, so the
    // Enchantment on this cell goes too.
    EXPECT_FALSE(r.main().board().check_effect(first[0]));
    EXPECT_FALSE(r.main().board().check_effect(first[1]));
}

// ---- Over several turns --------------------------------------------------------------------------

TEST_F(TurnAbilities, TheDjinnsThreeWishesComeOneATurnEnd) {
    // Made without abilities because adding Wishes draws the second wish when none is stored; the
    // entry must be in place first.
    const std::shared_ptr<Enemy> djinn = enemy("Djinn", 144, {});
    djinn->_enemy_info["SecondWish"] = Value(1);  // the Vest row
    djinn->add_ability("Wishes");
    const auto wishes = djinn->_abilities[0]->ability();
    const auto description = [&] { return wishes->get_description(*djinn); };
    EXPECT_EQ(djinn->_abilities[0]->power(), 3);
    EXPECT_EQ(description(), "Turn end: makes one of its three wishes. Next wish: 2 Top Hat.");

    enemy_turn();
    // The two hats are two separate abilities, appended after Wishes in the order they came.
    EXPECT_EQ(ability_names(*djinn), (std::vector<std::string>{"Wishes", "TopHat", "TopHat"}));
    EXPECT_EQ(logged("Djinn wishes for 2 Hats"), 1u);
    EXPECT_EQ(description(), "Turn end: makes one of its three wishes. Next wish: 2 Vest.");

    enemy_turn();
    EXPECT_EQ(ability_names(*djinn), (std::vector<std::string>{"Wishes", "TopHat", "TopHat", "Vest", "Vest"}));
    // Each Vest logs its own wish, whereas the pair of hats was logged once with its number in the
    // text.
    EXPECT_EQ(logged("Djinn wishes for Vest"), 2u);
    EXPECT_EQ(description(), "Turn end: makes one of its three wishes. Next wish: Sword.");

    // A saved Djinn with one wish left resumes with the Sword wish.
    Enemy restored;
    restored.load_enemy(djinn->save_enemy());
    // Two of three wishes are used, so 1 is stored. The fallback of -1 cannot be mistaken for a
    // real count.
    EXPECT_EQ(restored._enemy_info.at("Wishes").whole_or(-1), 1);

    // The Sword comes asleep: no strike at the turn end that brought it.
    enemy_turn();
    EXPECT_EQ(ability_names(*djinn).back(), "Sword");
    EXPECT_FALSE(djinn->_abilities[0]->active());
    EXPECT_EQ(djinn->_abilities[0]->power(), 0);
    EXPECT_EQ(r.main().health(), 4);
    EXPECT_EQ(description(), "Turn end: makes one of its three wishes. Next wish: none left.");
    enemy_turn();
    // The Sword is awake by the next enemy turn, and its five hits take the four hearts that the
    // turn before had left alone.
    EXPECT_EQ(r.main().health(), 0);
}

TEST_F(TurnAbilities, TheSecondWishIsDrawnOnceAndCannedSoupOrPolarityActAtOnce) {
    const std::shared_ptr<Enemy> djinn = enemy("Djinn", 144, {});
    djinn->_enemy_info["SecondWish"] = Value(2);  // Canned Soup
    // Starting with two wishes left skips the hats, so the first enemy turn already makes the
    // second wish.
    djinn->_enemy_info["Wishes"] = Value(2);
    djinn->add_ability("Wishes");
    enemy_turn();
    EXPECT_EQ(ability_names(*djinn), (std::vector<std::string>{"Wishes", "CannedSoup"}));
    // Half of the starting 144 is 72, giving 216. The soup is appended while the turn-end pass is
    // under way and is still reached by it, unlike the Sword, which arrives asleep.
    EXPECT_EQ(djinn->_health, 144 + 72) << "the soup acts in the same pass";
    EXPECT_EQ(logged("Djinn wishes for Canned Soup"), 1u);

    // Drawn at the first set-up and kept.
    const std::shared_ptr<Enemy> fresh = enemy("Djinn", 144, {"Wishes"});
    ASSERT_TRUE(fresh->_enemy_info.contains("SecondWish"));
    const std::int64_t row = fresh->_enemy_info.at("SecondWish").whole_or(-1);
    EXPECT_GE(row, 0);
    // Rows run from 0 to 3; the tests above use 1 for the Vest and 2 for Canned Soup.
    EXPECT_LE(row, 3);
}

TEST_F(TurnAbilities, ADragonWarriorBecomesADragonAfterTwoTurns) {
    const std::shared_ptr<Enemy> warrior = enemy("Ninja", 55, {"DragonWarrior"});
    const auto description = [&] { return warrior->_abilities[0]->ability()->get_description(*warrior); };
    // The power is the number of turns left: it goes from 2 to 1 on the first enemy turn, and the
    // change comes on the second.
    EXPECT_EQ(warrior->_abilities[0]->power(), 2);
    EXPECT_EQ(description(), "After 2 turns transform into a Dragon");
    enemy_turn();
    EXPECT_EQ(warrior->_name, "Ninja");
    EXPECT_EQ(warrior->_abilities[0]->power(), 1);
    EXPECT_EQ(description(), "After 1 turns transform into a Dragon");
    enemy_turn();
    EXPECT_EQ(warrior->_name, "Dragon");
    // 55 is F(10): the Dragon has F(12).
    EXPECT_EQ(warrior->_starting_health, 144);
    EXPECT_EQ(warrior->_health, 144);
    // The same enemy object has changed its kind, so the pointer still holds. Its list is
    // replaced, not extended: DragonWarrior is gone.
    EXPECT_EQ(ability_names(*warrior), (std::vector<std::string>{"FireBreath"}));
}

}  // namespace
}  // namespace tierfall
