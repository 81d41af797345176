/*
 * Drives the token operations (creating, placing, destroying, merging, transforming, buffing and
 * triggering pieces) on a 4 by 4 board and checks what they leave behind. Tests either call an
 * operation directly and look at the events still waiting in the runner's queue, or pass an event
 * through run_out and compare the list of what was performed. Board, cards, graveyard, log lines,
 * history and statistics all hang off one FactoryRun, which each test gets fresh from the fixture.
 * Many operations change the piece at once and only queue the follow-up, so the moment at which a
 * check is made matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "rules/core/registry.hpp"
#include "tests/rules/factory_fixture.hpp"

namespace tierfall::factory_testing {

namespace {
// These rows are registered for the whole test program, so a test can ask for such a kind by its
// name.
constexpr KindDef kRows[] = {kTestCreated, kTestFixed, kTestNine};
}  // namespace
REGISTER_TOKEN_ROWS(kRows)
REGISTER_TOKEN("TestMourner", TestMourner)

namespace {
// An absorber that remembers what it took in.
class TestSponge : public KindAbility {
public:
    static constexpr KindDef kDef{"TestSponge", {.tags = {TAG_TYPES::absorb}}, {.tags = {TAG_TYPES::absorb}}};
    TestSponge() : KindAbility(kDef) {}
    void absorb(Token&, Token& absorbed) override { taken.push_back(&absorbed); }
    // Holds addresses for identity checks only. It owns nothing, so the pieces must outlive any
    // use of the list.
    std::vector<const Token*> taken;
};
}  // namespace
REGISTER_TOKEN("TestSponge", TestSponge)

namespace {

class TokensTest : public ::testing::Test {
  protected:
    // Must stay declared before tokens: members are initialised in declaration order, and tokens
    // binds to a part of run.
    FactoryRun run;
    Tokens& tokens = run.tokens;

    void SetUp() override { run.wire_performers(); }

    // Walks the 16 cells in reading order and puts a TestPlain on each one not listed. An empty
    // list therefore fills the whole board.
    void fill_board_but(std::vector<BoardIndex> free_cells) {
        for (int position = 0; position < 16; ++position) {
            const BoardIndex cell = BoardIndex::from_reading_position(position);
            if (std::find(free_cells.begin(), free_cells.end(), cell) == free_cells.end())
                run.put(cell, "TestPlain");
        }
    }
    // With the default cell the event names no place and leaves the choice to the creation. The
    // quantity is counted down in the event itself, so a test that keeps the pointer can read
    // afterwards what is left.
    EventPtr create_event(Subject what, BoardIndex cell = BoardIndex::none(), int quantity = 1) {
        EventPtr create = make_event(SOURCE_TYPES::appear, TYPES::create);
        create->_payload = std::move(what);
        create->_index = cell;
        create->_quantity = quantity;
        return create;
    }
    // Takes the pointer by value, so a caller that passes a named event still shares it and can
    // inspect it after the run.
    void run_out(EventPtr event) {
        run.add_event({std::move(event)}, InsertAt::end());
        run.runner.run_events();
        run.runner.run_out();
    }
    // Drops the action_start and action_end lines wherever they occur and keeps the order of the
    // rest, so that expected lists show just the events of interest.
    std::vector<std::string> performed_without_phases() const {
        std::vector<std::string> lines;
        for (const auto& line : run.performed)
            if (line != "action_end" && line != "action_start") lines.push_back(line);
        return lines;
    }
};

// ---- Creation -----------------------------------------------------------------------------------

TEST_F(TokensTest, CreationOnAFullBoardReportsWhatWasNotCreated) {
    fill_board_but({{2, 3}});
    EventPtr create = create_event("TestPlain", BoardIndex::none(), 3);
    run_out(create);

    // One piece takes the last cell; the two repetitions left are reported, once.
    EXPECT_EQ(run.board->get_token({2, 3})->_token_name, "TestPlain");
    EXPECT_EQ(std::count(run.log_lines.begin(), run.log_lines.end(), "LOG_FULL"), 1);
    EXPECT_LE(create->_quantity, 0);
    // The second create comes after the first one's whole chain of place, appear and post_create.
    // It places nothing, and its post_create is the report for both missing pieces, so a third
    // create never runs.
    EXPECT_EQ(performed_without_phases(),
              (std::vector<std::string>{"create", "place", "appear", "post_create", "create",
                                        "post_create"}));
}

TEST_F(TokensTest, FullBoardPostCreateCarriesTheNameAndTheCount) {
    fill_board_but({});
    EventPtr create = create_event("Four", BoardIndex::none(), 3);
    // Performed directly rather than through run_out, so the resulting post_create stays in the
    // queue and its fields can be read.
    tokens.perform_create(create);
    ASSERT_EQ(run.runner.events().size(), 1u);
    const EventPtr& post = run.runner.events().front();
    EXPECT_EQ(post->_type, TYPES::post_create);
    // A payload of false marks that no piece was made. The name asked for travels in the primary
    // field and the number not created, here all 3, in the secondary.
    EXPECT_EQ(post->_payload, Subject(false));
    EXPECT_EQ(post->_secondary, Subject(3));
    EXPECT_EQ(post->_primary, Subject("Four"));
    EXPECT_EQ(create->_quantity, 0);
    EXPECT_EQ(run.log_lines, std::vector<std::string>{"LOG_FULL"});
}

TEST_F(TokensTest, CreationOnATakenCellTakesARandomEmptyCell) {
    auto standing = run.put({1, 1}, 2);
    tokens.perform_create(create_event("Four", {1, 1}));
    EXPECT_EQ(run.board->get_token({1, 1}).get(), standing);
    EXPECT_EQ(run.board->get_ordered_tokens().size(), 2u);
    // The place event is only queued, yet the new piece already stands on the board. The event's
    // index is how the test learns which cell was drawn.
    const auto& place = run.runner.events().front();
    ASSERT_EQ(place->_type, TYPES::place);
    EXPECT_NE(place->_index, (BoardIndex{1, 1}));
    EXPECT_EQ(run.board->get_token(place->_index)->_token_name, "Four");
}

TEST_F(TokensTest, CreatedExhaustedPieceIsPlacedReportedThenExhausted) {
    // Makes TestCreated the card of tier 4, so that the numeric payload 4 below creates that kind.
    run.cards->set_card(4, "TestCreated", false, true);
    EventPtr create = create_event(4, {0, 0});
    // The tertiary field asks for a piece that arrives exhausted. It is still placed and gets its
    // created trigger while active; the exhaust follows post_create as a trigger of its own.
    create->_tertiary = true;
    run_out(create);

    const auto piece = run.board->get_token({0, 0}).get();
    ASSERT_TRUE(piece);
    EXPECT_FALSE(piece->_active);
    // The place event's own reactions go first; the appear trigger waits at the end.
    EXPECT_EQ(performed_without_phases(),
              (std::vector<std::string>{"create", "place", "appear", "trigger created",
                                        "post_create", "trigger exhaust", "trigger appear"}));
}

TEST_F(TokensTest, PiecePlacedByThePlayerGetsNoCreatedTrigger) {
    // Works on a clone, so that the reference piece kept by the cards is not the one put on the
    // board.
    auto piece = run.cards->get_spawnable_reference("TestCreated")->clone();
    EventPtr place = make_event(SOURCE_TYPES::user, TYPES::place);
    place->_primary = piece->as_subject();
    place->_index = {3, 3};
    run_out(place);
    // The created trigger belongs to the path through a create event. A bare place event from the
    // user yields only the appearance and its trigger.
    EXPECT_EQ(performed_without_phases(),
              (std::vector<std::string>{"place", "appear", "trigger appear"}));
}

TEST_F(TokensTest, WhatACreationIsMadeFrom) {
    // Creates at one fixed cell and removes the piece again, so each call finds the cell free. The
    // name is copied before the removal, and a null result reads as "none".
    const auto made = [&](Subject what) {
        auto piece = tokens.create_token(std::move(what), {0, 0});
        std::string name = piece ? piece->_token_name : "none";
        if (piece) tokens.remove_token(*piece);
        return name;
    };
    // The word stands for a random member of a list, so the test can only check that the result
    // belongs to that list.
    const std::string fruit = made("Fruit");
    EXPECT_NE(std::find(Cards::fruit.begin(), Cards::fruit.end(), fruit), Cards::fruit.end())
        << fruit;
    const std::string ingredient = made("Ingredient");
    EXPECT_NE(std::find(Cards::ingredients.begin(), Cards::ingredients.end(), ingredient),
              Cards::ingredients.end());
    // A tier above the top one is held at 8, so 11 gives "Eight", while 0 is not raised to 1 but
    // creates nothing.
    EXPECT_EQ(made(11), "Eight");
    EXPECT_EQ(made(0), "none");
    EXPECT_EQ(made(Subject()), "none");
    EXPECT_EQ(made(SpawnerSubject{}), "none");  // nothing waits yet
    // Fills the spawner, after which the same subject that gave "none" yields the kind that is
    // waiting there.
    run.spawner->spawn_token();
    EXPECT_EQ(made(SpawnerSubject{}), run.spawner->token->_token_name);
}

TEST_F(TokensTest, CopyKeepsTheCountdownsOfTheOriginal) {
    auto original = run.put({0, 0}, "TestCounter");
    // Lowered from 3 to 1 so that a copy which started its countdown afresh would show up as 3.
    original->_countdown = 1;
    // A handle as the payload means copying that very piece, whereas a name or a number would make
    // a new one of a kind.
    auto copy = tokens.create_token(Subject(original->handle()), {1, 0});
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->_countdown, 1);
    EXPECT_EQ(copy->_max_countdown, 3);
    EXPECT_TRUE(copy->held_by(HolderKind::board));
}

TEST_F(TokensTest, CreationWithoutEventsPlacesAtOnce) {
    run.cards->set_card(2, "TestCreated", false, true);
    // With the third argument true the piece goes straight onto the board and the result is null
    // even on success, so it has to be looked up by its cell. No place event is queued, only the
    // appearance and the two triggers.
    EXPECT_EQ(tokens.create_token(2, {2, 2}, true, false), nullptr);
    EXPECT_EQ(run.board->get_token({2, 2})->_token_name, "TestCreated");
    EXPECT_EQ(run.queued(),
              (std::vector<std::string>{"appear", "trigger created", "trigger appear"}));

    // Silent: no trigger at all.
    EXPECT_EQ(tokens.create_token(2, {3, 2}, true, true), nullptr);
    // The count is still the 3 from the first creation, so the silent one did not even queue an
    // appear event.
    EXPECT_EQ(run.runner.events().size(), 3u);
}

// ---- Appearance ---------------------------------------------------------------------------------

TEST_F(TokensTest, AppearanceQueuesItsEffectAndOnlyOneAppearTrigger) {
    auto piece = run.put({1, 1}, "TestCreated");
    run.board->add_effect(Effect::TYPES::Enchantment, {1, 1});
    tokens.appear_token(*piece);
    // The queue is not run between the two calls, so the first appear trigger is still waiting.
    // The appear and effect events double, but that trigger is not queued again.
    tokens.appear_token(*piece);
    EXPECT_EQ(run.queued(),
              (std::vector<std::string>{"appear", "appear", "effect", "trigger appear", "effect"}));
}

// ---- Destruction and the graveyard
// ----------------------------------------------------------------

TEST_F(TokensTest, DestroyedPieceIsParkedItsHookStillQueuesAndTheCullFreesIt) {
    auto piece = run.put({2, 1}, "TestMourner");
    const Handle<Token> handle = piece;
    tokens.destroy_token(*piece);
    // The second call must change nothing: one destroy trigger, one kill and one counted
    // destruction are expected below.
    tokens.destroy_token(*piece);
    // Gives up the test's own hold on the piece, so that the graveyard is what keeps it alive from
    // here on.
    piece.reset();

    EXPECT_EQ(run.queued(), (std::vector<std::string>{"trigger destroy", "kill"}));
    ASSERT_TRUE(handle.alive());
    EXPECT_TRUE(handle->dead);
    EXPECT_TRUE(handle->held_by(HolderKind::graveyard));
    // The cell is free at once, before the queued trigger and the kill have been performed.
    EXPECT_TRUE(run.board->get_token({2, 1}).is_empty());
    EXPECT_EQ(run.statistics["Total Destroys"], 1);

    run.runner.run_events();
    run.runner.run_out();
    // The hook's own event comes between the trigger and the kill, which works because the parked
    // piece still exists when its trigger runs.
    EXPECT_EQ(performed_without_phases(),
              (std::vector<std::string>{"trigger destroy", "mourns", "kill"}));
    EXPECT_EQ(run.history.deaths, std::vector<std::string>{"TestMourner"});
    ASSERT_TRUE(handle.alive());

    // Running the queue to its end does not free the piece; only this step does. Until then
    // handles in events can still reach it.
    run.graveyard->cull();
    EXPECT_TRUE(handle.gone());
}

TEST_F(TokensTest, MournersEventNamesTheParkedPieceAsItsSource) {
    auto piece = run.put({2, 1}, "TestMourner");
    tokens.destroy_token(*piece);
    // Fires the hook directly on a piece that has already left the board. Its event must still
    // name that piece as the source.
    tokens.trigger_token(*piece, TRIGGER_TYPES::destroy);
    const auto mourning = std::find_if(run.runner.events().begin(), run.runner.events().end(),
                                       [](const EventPtr& e) { return e->_text == "mourns"; });
    // Stops the test here if nothing was found, since the next line dereferences the iterator.
    ASSERT_NE(mourning, run.runner.events().end());
    EXPECT_EQ((*mourning)->_source_token, piece->as_subject());
}

// ---- Merging
// --------------------------------------------------------------------------------------

TEST_F(TokensTest, MergeGivesTheNextTiersKindAndTierEightStays) {
    auto moving = run.put({0, 0}, 3);
    auto onto = run.put({1, 0}, 3);
    // The target piece changes in place from tier 3 to tier 4, and the moving one is parked. The
    // parked piece takes over the target's index, {1, 0}, although the board no longer holds it
    // there.
    tokens.merge_token(*moving, *onto);
    EXPECT_EQ(onto->_token_name, "Four");
    EXPECT_EQ(onto->_tier, 4);
    EXPECT_TRUE(moving->held_by(HolderKind::graveyard));
    EXPECT_EQ(moving->_index, (BoardIndex{1, 0}));
    EXPECT_TRUE(run.board->get_token({0, 0}).is_empty());

    auto eight_a = run.put({2, 0}, 8);
    auto eight_b = run.put({3, 0}, 8);
    // Two eights still merge: one of them leaves the board and the merge is counted, but the
    // survivor stays at tier 8. Of four pieces put down, two remain.
    tokens.merge_token(*eight_a, *eight_b);
    EXPECT_EQ(eight_b->_token_name, "Eight");
    EXPECT_EQ(eight_b->_tier, 8);
    EXPECT_EQ(run.board->get_ordered_tokens().size(), 2u);
    EXPECT_EQ(run.statistics["Total Merges"], 2);
}

TEST_F(TokensTest, MergeOfADeadPieceDoesNothing) {
    auto moving = run.put({0, 0}, 3);
    auto onto = run.put({1, 0}, 3);
    // One dead partner is enough to stop the merge, even when the moving piece is alive. Neither
    // the kind nor the holder may change.
    onto->dead = true;
    tokens.merge_token(*moving, *onto);
    EXPECT_EQ(onto->_token_name, "Three");
    EXPECT_TRUE(moving->held_by(HolderKind::board));
}

// ---- Transformation
// -------------------------------------------------------------------------------

TEST_F(TokensTest, TransformRunsTheAppearStepsOnlyForAPieceInPlay) {
    auto living = run.put({0, 0}, 2);
    tokens.transform_token(living->as_subject(), Subject("TestCreated"));
    EXPECT_EQ(living->_token_name, "TestCreated");
    EXPECT_EQ(run.queued(), (std::vector<std::string>{"appear", "trigger appear"}));

    auto parked = run.put({1, 0}, 2);
    tokens.remove_token(*parked);
    // A parked piece does change its kind, but it has no cell to appear on, so the queue stays at
    // the two events of the living one.
    tokens.transform_token(parked->as_subject(), Subject("TestCreated"));
    EXPECT_EQ(parked->_token_name, "TestCreated");
    EXPECT_EQ(run.runner.events().size(), 2u);
}

TEST_F(TokensTest, UntransformableAndCardPiecesKeepTheirKind) {
    auto fixed = run.put({0, 0}, "TestFixed");
    tokens.transform_token(fixed->as_subject(), Subject("TestCreated"), fixed->as_subject());
    EXPECT_EQ(fixed->_token_name, "TestFixed");
    EXPECT_EQ(run.log_lines, std::vector<std::string>{"LOG_CANNOT_TRANSFORM"});

    // This is the token that belongs to the card of tier 3, not a piece on the board, and a
    // transformation leaves it as it was.
    auto card_token = run.cards->get_token_reference(3);
    tokens.transform_token(card_token->as_subject(), Subject("TestCreated"));
    EXPECT_EQ(card_token->_token_name, "Three");
}

// ---- Buffs and level changes ------------------------------------------------------------------

struct LevelCase {
    const char* label;
    int tier;
    // Given as a positive number in both directions; the lowering flag decides which way it
    // counts.
    std::int64_t amount;
    BUFF_TYPES type;
    bool lowering;
    const char* expected;
};

TEST_F(TokensTest, LevelChanges) {
    // Levels are held between 1 and 8: 6 plus 3 stops at 8, and 2 minus 5 stops at 1. Only
    // level_up_9 goes past 8.
    const LevelCase cases[] = {
        {"up 3 from 6", 6, 3, BUFF_TYPES::level_up, false, "Eight"},
        {"up from 8", 8, 1, BUFF_TYPES::level_up, false, "Eight"},
        {"down 5 from 2", 2, 5, BUFF_TYPES::level_up, true, "One"},
        {"down 1 from 8", 8, 1, BUFF_TYPES::level_up, true, "Seven"},
        {"to 9 from 8", 8, 1, BUFF_TYPES::level_up_9, false, "TestNine"},
    };
    // Has to come before the loop, because level_up_9 needs a tier nine kind to turn into. The
    // next test shows that the piece otherwise stays an Eight.
    run.cards->create_tier_9_token("TestNine");
    for (const LevelCase& c : cases) {
        auto piece = run.put({0, 0}, c.tier);
        tokens.buff_token(*piece, c.amount, c.type, {}, true,
                          c.lowering ? Subject(true) : Subject());
        EXPECT_EQ(piece->_token_name, c.expected) << c.label;
        // Frees the cell for the next case.
        tokens.remove_token(*piece);
    }
    // Of the five changes, only reaching tier nine is reported as a discovery.
    EXPECT_EQ(run.discovered, std::vector<std::string>{"TestNine"});
}

TEST_F(TokensTest, LevelUpToNineWithoutTierNineKindsKeepsThePiece) {
    auto piece = run.put({0, 0}, 8);
    tokens.buff_token(*piece, 1, BUFF_TYPES::level_up_9);
    EXPECT_EQ(piece->_token_name, "Eight");
}

TEST_F(TokensTest, BuffKindsChangeThePieceOrTheWholeKind) {
    auto piece = run.put({0, 0}, 3);
    auto other = run.put({1, 0}, 3);
    // Damage goes to this piece's temporary value and permanent_damage to its own extra damage.
    // The base_damage and targets buffs act on the ability, so the checks read them through the
    // other piece of the same kind.
    tokens.buff_token(*piece, 2, BUFF_TYPES::damage);
    tokens.buff_token(*piece, 1, BUFF_TYPES::permanent_damage);
    tokens.buff_token(*piece, 4, BUFF_TYPES::base_damage, piece->as_subject());
    tokens.buff_token(*piece, 0, BUFF_TYPES::targets);
    EXPECT_EQ(piece->temporary_damage(), 2);
    EXPECT_EQ(piece->_extra_damage, 1);
    EXPECT_EQ(other->_extra_damage, 0);
    EXPECT_EQ(other->_token_ability->_extra_damage, 4);
    EXPECT_EQ(other->get_targets(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(run.log_lines, std::vector<std::string>{"everywhere improve 4"});

    // A dead piece ignores buffs, so its temporary damage stays 2 instead of rising to 7.
    piece->dead = true;
    tokens.buff_token(*piece, 5, BUFF_TYPES::damage);
    EXPECT_EQ(piece->temporary_damage(), 2);
}

// ---- Triggers -----------------------------------------------------------------------------------

TEST_F(TokensTest, CountdownTriggers) {
    auto piece = run.put({0, 0}, "TestCounter");
    ASSERT_EQ(piece->_countdown, 3);
    // The amount is 0, yet the countdown still drops by one, from 3 to 2.
    tokens.trigger_token(*piece, TRIGGER_TYPES::countdown, nullptr, 0);
    EXPECT_EQ(piece->_countdown, 2);
    // Raised again so that it lies above the coming maximum. Taking 5 from a maximum of 3 stops at
    // 1, and the current countdown is pulled down with it.
    piece->_countdown = 3;
    tokens.trigger_token(*piece, TRIGGER_TYPES::max_countdown, nullptr, 5);
    EXPECT_EQ(piece->_max_countdown, 1);
    EXPECT_EQ(piece->_countdown, 1);
}

TEST_F(TokensTest, ExhaustAndAwake) {
    auto fixed = run.put({0, 0}, "TestFixed");
    tokens.trigger_token(*fixed, TRIGGER_TYPES::exhaust);
    EXPECT_TRUE(fixed->_active);

    auto uses = run.put({1, 0}, "TestUses");
    tokens.trigger_token(*uses, TRIGGER_TYPES::exhaust);
    EXPECT_FALSE(uses->_active);
    // Emptied by hand so that the awake trigger can be seen to refill the countdown to 2 as well
    // as make the piece active.
    uses->_countdown = 0;
    tokens.trigger_token(*uses, TRIGGER_TYPES::awake);
    EXPECT_TRUE(uses->_active);
    EXPECT_EQ(uses->_countdown, 2);

    // A card's own token is not exhausted by the trigger and stays active.
    auto card_token = run.cards->get_token_reference(2);
    tokens.trigger_token(*card_token, TRIGGER_TYPES::exhaust);
    EXPECT_TRUE(card_token->_active);
}

// Fired without an absorbed piece (an `all` trigger), the hook is handed the absorber itself.
TEST_F(TokensTest, AnAbsorbTriggerHandsTheAbsorbedPieceOrTheAbsorberItself) {
    auto sponge = run.put({0, 0}, "TestSponge");
    auto absorbed = run.put({1, 0}, "TestPlain");
    tokens.trigger_token(*sponge, TRIGGER_TYPES::absorb, nullptr, 0, false, {}, absorbed.get());
    tokens.trigger_token(*sponge, TRIGGER_TYPES::absorb);
    // The cast is to a reference, so a piece with another ability would throw instead of giving
    // null. The list is compared by address, in the order of the two triggers.
    const auto& taken = dynamic_cast<TestSponge&>(*sponge->_token_ability).taken;
    EXPECT_EQ(taken, (std::vector<const Token*>{absorbed.get(), sponge.get()}));
}

TEST_F(TokensTest, TriggerLogLinesNameTheKeyword) {
    auto piece = run.put({0, 0}, "TestCreated");
    auto source = run.put({1, 0}, 2);
    tokens.trigger_token(*piece, TRIGGER_TYPES::support, nullptr, 0, false, source->as_subject());
    tokens.trigger_token(*piece, TRIGGER_TYPES::max_countdown, nullptr, 1, false,
                         source->as_subject());
    tokens.trigger_token(*piece, TRIGGER_TYPES::awake, nullptr, 0, false, source->as_subject());
    // The support trigger is logged under the merge keyword, so the logged word need not match the
    // name of the trigger type.
    EXPECT_EQ(run.log_lines,
              (std::vector<std::string>{"LOG_FORMAT_TRIGGERED_EFFECT KEYWORD_MERGE",
                                        "LOG_REDUCED_MAX_COUNTDOWN", "general awake"}));
}

// ---- Consumption --------------------------------------------------------------------------------

TEST_F(TokensTest, ConsumptionIsRecordedInTheHistory) {
    auto eater = run.put({0, 0}, 3);
    auto banana = run.put({1, 0}, "Banana");
    tokens.consume_token(*eater, *banana);
    EXPECT_EQ(run.history.strawberries_and_bananas, 1);
    EXPECT_EQ(run.history.last_consumed, "Banana");
    EXPECT_EQ(run.history.consumed, std::vector<std::string>{"Banana"});
    EXPECT_TRUE(banana->held_by(HolderKind::graveyard));

    auto kept = run.put({2, 0}, "Banana");
    // With the last argument true the eaten piece stays on the board. The fruit counter still
    // rises to 2, but the list of consumed names does not grow.
    tokens.consume_token(*eater, *kept, true);
    EXPECT_TRUE(kept->held_by(HolderKind::board));
    EXPECT_EQ(run.history.strawberries_and_bananas, 2);
    EXPECT_EQ(run.history.consumed, std::vector<std::string>{"Banana"});
}

// ---- The helpful action -------------------------------------------------------------------------

// Without pack spawnables a draw of "create" is drawn again, so no named creation is queued.
TEST_F(TokensTest, HelpfulActionQueuesOneThingAtTheEnd) {
    // Gives each tier a known card, with TestBasic only at tier 3, the tier of the single piece on
    // the board.
    for (int tier = 1; tier <= 8; ++tier)
        run.cards->set_card(tier, tier == 3 ? "TestBasic" : "TestPlain", false, true);
    auto piece = run.put({0, 0}, 3);
    std::map<std::string, int> seen;
    // The action is drawn at random, hence the many rounds. Nothing runs the queue in between, so
    // it keeps growing and the size before each call marks where that round's events begin.
    for (int i = 0; i < 40; ++i) {
        const std::size_t before = run.runner.events().size();
        tokens.do_something_helpful(Subject("Tester"));
        const std::vector<EventPtr> added(
            run.runner.events().begin() + static_cast<std::ptrdiff_t>(before),
            run.runner.events().end());
        ASSERT_FALSE(added.empty());
        const EventPtr& first = added.front();
        std::string kind(to_string(first->_type));
        // Adds the buff's type to the key, so that different buffs count as different outcomes.
        if (first->_type == TYPES::buff)
            kind += " " + std::string(to_string(*first->_payload.buff_type()));
        ++seen[kind];
        if (first->_type == TYPES::create) {
            // A copy of a board piece beside it.
            EXPECT_EQ(first->_payload, piece->as_subject());
            EXPECT_EQ(first->_source_token, piece->as_subject());
        } else {
            EXPECT_EQ(first->_source_token, Subject("Tester"));
        }
        // The damage buff reaches the card's token and the board piece of its tier.
        EXPECT_EQ(added.size(), kind == "buff damage" ? 2u : 1u) << kind;
    }
    // Exactly four outcomes must have turned up, so both a missing one and an unexpected fifth
    // fail here.
    EXPECT_EQ(seen.size(), 4u);
}

}  // namespace
}  // namespace tierfall::factory_testing
