/*
 * Checks how a piece's stats are read, how its texts are built, how its ability queues events and
 * how the ability is saved. A stat read sums the parts of the kind and of the piece, then lets
 * tagged abilities on the board and after them the persistents change the sum, and clamps the
 * result. Attack events take their damage and targets from such reads, and multistrike is added
 * when they are queued. FakeRun plays the run: it holds the pieces and the translations and
 * records what was queued and unlocked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::token_testing {
namespace {

class AbilityTest : public ::testing::Test {
protected:
    FakeRun run;

    // This is the piece's own switch. The ability has a separate `_active`, and turning off either
    // one silences the aura.
    std::shared_ptr<Token> aura_at(BoardIndex cell, bool active = true) {
        auto aura = run.place(cell, "TestAura");
        aura->_active = active;
        return aura;
    }
    std::shared_ptr<TestShift> shift_persistent(double shift, bool active = true) {
        auto ability = std::make_shared<TestShift>();
        run.hold("TestShifter", false, ability)->_active = active;
        ability->shift = shift;
        // The persistent shares this object, so a test can change `shift` later and the next read
        // follows it.
        return ability;
    }
};

// ---- Pipelines -------------------------------------------------------------------------------

struct DamageCase {
    const char* name;
    Stat kind_damage = 1;
    Stat kind_extra = 0;
    Stat piece_extra = 0;
    Stat piece_temporary = 0;
    Stat piece_base = 0;
    int active_auras = 0;     // TestAura on the board, power 2 each
    int exhausted_auras = 0;  // skipped
    int plain_board = 0;      // board pieces that check nothing
    std::vector<double> persistent_shifts = {};
    bool in_run = true;
    Stat expected = 0;
};

TEST_F(AbilityTest, DamagePipelineCases) {
    // One aura and shifts of 4 and 1 give 1 + 2 + 4 + 1 = 8. With fractions, 1 + 0.75 = 1.75 reads
    // 1, and 1 - 1.5 = -0.5 reads 0.
    const DamageCase cases[] = {
        {.name = "kind and piece parts are summed",
         .kind_damage = 3,
         .kind_extra = 2,
         .piece_extra = 1,
         .piece_temporary = 4,
         .piece_base = 5,
         .expected = 15},
        {.name = "active board checks add, exhausted ones are skipped",
         .active_auras = 2,
         .exhausted_auras = 1,
         .expected = 5},
        {.name = "board pieces not tagged for the stat do not check",
         .plain_board = 3,
         .expected = 1},
        {.name = "persistents check after the board, active or not",
         .active_auras = 1,
         .persistent_shifts = {4, 1},
         .expected = 8},
        {.name = "a negative sum reads 0", .piece_temporary = -3, .expected = 0},
        {.name = "checks that push below 0 read 0", .persistent_shifts = {-7}, .expected = 0},
        {.name = "a fraction is cut toward zero", .persistent_shifts = {0.75}, .expected = 1},
        {.name = "a small negative fraction reads 0", .persistent_shifts = {-1.5}, .expected = 0},
        {.name = "the sum saturates",
         .kind_damage = kStatMax,
         .piece_extra = kStatMax,
         .expected = kStatMax},
        {.name = "saturated parts with hooks stay in range",
         .kind_damage = kStatMax,
         .piece_extra = kStatMax,
         .active_auras = 1,
         .expected = kStatMax},
        {.name = "outside a run no check is asked",
         .active_auras = 2,
         .persistent_shifts = {100},
         .in_run = false,
         .expected = 1},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh run for each case; pieces and persistents of the case before would otherwise add
        // to this one's sum.
        run = {};
        int cell = 0;
        for (int i = 0; i < c.active_auras; ++i) aura_at(BoardIndex::from_reading_position(cell++));
        for (int i = 0; i < c.exhausted_auras; ++i)
            aura_at(BoardIndex::from_reading_position(cell++), false);
        for (int i = 0; i < c.plain_board; ++i)
            run.place(BoardIndex::from_reading_position(cell++), "TestBasic");
        // Even positions are active and odd ones are not: of the shifts {4, 1} the 1 sits on an
        // inactive persistent and still has to count.
        for (std::size_t i = 0; i < c.persistent_shifts.size(); ++i)
            shift_persistent(c.persistent_shifts[i], i % 2 == 0);

        auto piece = c.in_run ? run.make("TestBasic") : Token::create();
        // Set up with no run, so there is nobody to ask for checks: only the piece's own damage of
        // 1 is left, though two auras and a shift of 100 stand in `run`.
        if (!c.in_run) piece->setup(nullptr, "TestBasic", 1);
        piece->_token_ability->_damage = c.kind_damage;
        piece->_token_ability->_extra_damage = c.kind_extra;
        piece->_extra_damage = c.piece_extra;
        piece->set_temporary_damage(c.piece_temporary);
        piece->_extra_base_damage = c.piece_base;
        EXPECT_EQ(piece->get_damage(), c.expected);
    }
}

TEST_F(AbilityTest, ChecksRunInBoardReadingOrderThenPersistents) {
    std::vector<std::string> order;
    struct Recorder : TokenAbility {
        std::vector<std::string>* order = nullptr;
        std::string name;
        void initialize() override { _tags = {TAG_TYPES::damage_check}; }
        void damage_check(Token&, StatCheck&) override { order->push_back(name); }
    };
    const auto recorder = [&order](std::string name) {
        auto r = std::make_shared<Recorder>();
        // The tag is set in initialize(), and without the tag the check is not asked.
        r->initialize();
        r->order = &order;
        r->name = std::move(name);
        return r;
    };
    // The order of arrival must not matter: pieces placed at (3,0), (0,1), (1,0) are asked as
    // (1,0), (3,0), (0,1), row by row and left to right.
    for (const BoardIndex cell : {BoardIndex{3, 0}, BoardIndex{0, 1}, BoardIndex{1, 0}}) {
        auto piece = run.place(cell, "TestPlain");
        piece->_token_ability =
            recorder("(" + std::to_string(cell.column) + "," + std::to_string(cell.row) + ")");
    }
    run.hold("First", false, recorder("first persistent"));
    run.hold("Second", false, recorder("second persistent"));

    run.make("TestBasic")->get_damage();
    EXPECT_EQ(order, (std::vector<std::string>{"(1,0)", "(3,0)", "(0,1)", "first persistent",
                                               "second persistent"}));
}

TEST_F(AbilityTest, PowerAndMultistrikeReadTheirOwnChecksWithTheirKindNamed) {
    auto aura = aura_at({0, 0});
    auto& aura_kind = static_cast<TestAura&>(*aura->_token_ability);
    // If its 50 turned up in the reads below, power or multistrike would be asking the damage
    // check.
    shift_persistent(50);  // damage only

    auto piece = run.make("TestBuffer");  // power 3
    piece->_extra_power = 1;
    piece->_token_ability->_extra_power = 2;
    aura_kind.seen.clear();
    EXPECT_EQ(piece->get_power(), 3 + 1 + 2 + 10);
    EXPECT_EQ(piece->_aura_power, 10);
    EXPECT_EQ(aura_kind.seen, std::vector<StatKind>{StatKind::power});

    piece->_token_ability->_multistrike = 1;
    piece->_extra_multistrike = 1;
    piece->_extra_base_multistrike = 1;
    aura_kind.seen.clear();
    EXPECT_EQ(piece->get_multistrike(), 4);
    EXPECT_EQ(aura_kind.seen, std::vector<StatKind>{StatKind::multistrike});

    piece->_token_ability->_multistrike = -5;
    EXPECT_EQ(piece->get_multistrike(), 0);

    // Each read starts its aura afresh.
    piece->_aura_power = 99;
    aura->_active = false;
    EXPECT_EQ(piece->get_power(), 6);
    // The 99 written above is gone: a read overwrites the aura instead of adding to it, even when
    // no active aura is left to check.
    EXPECT_EQ(piece->_aura_power, 0);
}

TEST_F(AbilityTest, AuraSwitchesOfTheKindAndTheAuraShownOnTheReadPiece) {
    auto aura = aura_at({1, 1});
    auto piece = run.make("TestBasic");
    EXPECT_EQ(piece->get_damage(), 3);
    EXPECT_EQ(piece->_aura_damage, 2);
    aura->_token_ability->_doubled = 3;
    // `_doubled` multiplies what the aura gives: 2 * 3 = 6, and 1 + 6 = 7.
    EXPECT_EQ(piece->get_damage(), 7);
    aura->_token_ability->_active = false;
    EXPECT_EQ(piece->get_damage(), 1);
    EXPECT_EQ(piece->_aura_damage, 0);
}

TEST_F(AbilityTest, AReadFarBelowZeroUnlocksSick) {
    auto shift = shift_persistent(-999);
    auto piece = run.make("TestBasic");
    // 1 - 999 = -998 reads 0 and unlocks nothing, while 1 - 2000 = -1999 also reads 0 and does
    // unlock. The unlock therefore has to look at the sum before it is clamped.
    EXPECT_EQ(piece->get_damage(), 0);
    EXPECT_TRUE(run.unlocked.empty());
    shift->shift = -2000;
    EXPECT_EQ(piece->get_damage(), 0);
    EXPECT_EQ(run.unlocked, std::vector<std::string>{"Sick"});
}

// ---- Targets and texts -----------------------------------------------------------------------

class AbilityTextTest : public AbilityTest {
protected:
    void SetUp() override {
        // The outer spaces and the gap of an empty {MULTI} or {TGT} have to vanish from the
        // finished text: with no multistrike it reads "Deal #1 damage# to all enemies".
        run.translations = {{"FORMAT_ATTACK", " Deal {DMG} {MULTI} {TGT} "},
                            {"FORMAT_DAMAGE", "{X} damage"},
                            {"FORMAT_INFECT", "{X} infection"},
                            {"TARGET_ALL_ENEMIES", "to all enemies"},
                            {"TARGET_EXTRA_ENEMIES", "to {NUM} enemies"},
                            {"TARGET_RANDOM", "to a random enemy"},
                            {"TARGET_LAST_ENEMY", "to the last enemy"},
                            {"MULT_TWO_TIMES", "twice"},
                            {"MULT_EXTRA_TIMES", "{NUM} times"},
                            {"KEYWORD_APPEAR", "Appear"},
                            {"KEYWORD_DESTROYED", "Destroyed"},
                            {"KEYWORD_CONSUME", "Consume"},
                            {"INFO_PERMANENT_ATTACK", "permanent"},
                            {"INFO_TEMPORARY_ATTACK", "temporary"},
                            {"INFO_TEMPORARY_MULTISTRIKE", "strikes"},
                            {"INFO_ATTACK_FROM_POWERS", "from powers"},
                            {"INFO_ATTACKS_ALL", "attacks all"},
                            {"INFO_BUFF_POWER", "buff"},
                            {"INFO_BUFF_POWER_FROM_POWERS", "buff from powers"}};
    }
};

TEST_F(AbilityTextTest, TargetsAreMergedOnceAndNamedAsWholeLists) {
    struct Case {
        std::vector<int> kind;
        std::vector<int> extra;
        std::vector<int> base;
        std::vector<int> targets;
        std::string phrase;
    };
    // The extra and base targets are appended to the kind's and duplicates dropped: {0} with {1,
    // 0} gives {0, 1}. The phrase then depends on the whole list and its order, so {0, 1} is named
    // "to 2 enemies" and {1, 0} gets no phrase at all.
    const Case cases[] = {
        {{0}, {0, 1, 2, 3}, {}, {0, 1, 2, 3}, "Deal #1 damage# to all enemies"},
        {{0}, {1, 0}, {}, {0, 1}, "Deal #1 damage# to 2 enemies"},
        {{0}, {}, {1, 2}, {0, 1, 2}, "Deal #1 damage# to 3 enemies"},
        {{-1}, {}, {}, {-1}, "Deal #1 damage# to a random enemy"},
        {{-2}, {}, {}, {-2}, "Deal #1 damage# to the last enemy"},
        {{1, 0}, {}, {}, {1, 0}, "Deal #1 damage#"},
    };
    for (const Case& c : cases) {
        auto piece = run.make("TestBasic");
        piece->_token_ability->_targets = c.kind;
        piece->_extra_targets = c.extra;
        piece->_extra_base_targets = c.base;
        EXPECT_EQ(piece->get_targets(), c.targets);
        EXPECT_EQ(piece->_token_ability->get_attack_description(*piece), c.phrase);
        // The merge must work on a copy; writing into the kind's list would leave this piece's
        // extra targets in the kind for good.
        EXPECT_EQ(piece->_token_ability->_targets, c.kind);
    }
}

TEST_F(AbilityTextTest, MultistrikeAndInfectionPhrases) {
    auto piece = run.make("TestBasic");
    auto& kind = *piece->_token_ability;
    EXPECT_EQ(kind.get_multistrike_description(*piece), "");
    // Multistrike counts the strikes beyond the first: 1 is worded as "twice" and 3 as "4 times".
    kind._multistrike = 1;
    EXPECT_EQ(kind.get_multistrike_description(*piece), "^twice^");
    kind._multistrike = 3;
    EXPECT_EQ(kind.get_multistrike_description(*piece), "^4 times^");
    EXPECT_EQ(kind.get_attack_description(*piece, true), "Deal #1 infection# ^4 times^");
    kind._multistrike = 0;
    kind._tags.push_back(TAG_TYPES::infect);
    EXPECT_EQ(kind.get_attack_description(*piece), "Deal #1 infection#");
}

TEST_F(AbilityTextTest, AutoDescriptionsAreKeywordsAndTheAttack) {
    // The parts between the bars are the name, the description and the upgraded description.
    run.translations["TOKEN_TESTBASIC"] =
        "Basic|Hits for {DMG} ({PWR}) {CDN} {UNKNOWN}|Upgraded {DMG}";
    auto piece = run.make("TestBasic");
    EXPECT_EQ(piece->get_description(), "Hits for 1 (@0@) 0 {UNKNOWN}");
    piece->_token_ability->_added_text = {"KEYWORD_APPEAR", "plain note"};
    // Each added text stands in its own brackets. One that is a key of the table is translated,
    // and "plain note", which is not, is shown unchanged.
    EXPECT_EQ(piece->get_description(), "Hits for 1 (@0@) 0 {UNKNOWN} [Appear] [plain note]");
    piece->upgraded(true);
    EXPECT_EQ(piece->get_local_description(), "Upgraded 2");

    run.translations["TOKEN_TESTBASIC"] = "Basic|{AUTO} anything else";
    piece->_token_ability->_added_text.clear();
    piece->_token_ability->_tags = {TAG_TYPES::destroy, TAG_TYPES::attack, TAG_TYPES::appear};
    // {AUTO} replaces the whole text, so " anything else" is dropped. Keywords come in a fixed
    // order and not in the order of the tags: destroy is listed first here, yet Appear leads.
    EXPECT_EQ(piece->get_description(), "Appear & Destroyed: Deal #2 damage#");

    run.translations["TOKEN_TESTBASIC"] = "Basic";
    EXPECT_EQ(piece->get_local_description(), "");
    EXPECT_EQ(piece->get_local_name(), "Basic");
}

TEST_F(AbilityTextTest, ExtraStatLines) {
    auto piece = run.make("TestBasic");
    piece->set_temporary_damage(-3);
    EXPECT_EQ(piece->get_damage(), 0);
    // The line shows the -3 as it was set, although the damage itself is clamped at 0.
    EXPECT_EQ(piece->get_extra_descriptions(), std::vector<std::string>{"-3 temporary"});

    aura_at({0, 0});
    piece->set_temporary_damage(2);
    piece->_extra_damage = 1;
    piece->_token_ability->_extra_damage = 1;
    piece->_extra_multistrike = 1;
    piece->_extra_targets = {0, 1};
    // The piece's 1 and the kind's 1 are shown as a single "+2 permanent". The aura was placed
    // after the last get_damage(), so this call has to read it anew.
    EXPECT_EQ(piece->get_extra_descriptions(),
              (std::vector<std::string>{"+2 permanent", "+2 temporary", "+1 strikes",
                                        "+2 from powers", "attacks all"}));

    auto food = run.make("TestFood");  // gives 2
    food->_extra_damage = 3;
    shift_persistent(1);
    EXPECT_EQ(food->get_extra_descriptions(),
              (std::vector<std::string>{"+3 buff", "+1 buff from powers"}));
}

// ---- Queueing --------------------------------------------------------------------------------

TEST_F(AbilityTest, QueueingAddsMultistrikeToAttacksAndFillsInTheSource) {
    auto piece = run.make("TestBasic");
    // Two more strikes on top of the event's own one: 1 + 2 = 3 for each attack, while the create
    // event keeps 1.
    piece->_token_ability->_multistrike = 2;
    auto first = make_event(SOURCE_TYPES::appear, TYPES::attack);
    auto create = make_event(SOURCE_TYPES::appear, TYPES::create);
    auto second = make_event(SOURCE_TYPES::appear, TYPES::attack);
    auto other = run.make("TestPlain");
    // A source that is already named must survive; the queueing piece is filled in just where
    // there is none.
    second->_source_token = other->as_subject();
    piece->_token_ability->add_event(*piece, {first, create, nullptr, second});

    ASSERT_EQ(run.queued.size(), 1u);
    EXPECT_EQ(run.queued[0].place, InsertAt::Kind::front);
    EXPECT_EQ(run.queued[0].events, (std::vector<EventPtr>{first, create, second}));
    EXPECT_EQ(first->_quantity, 3);
    EXPECT_EQ(second->_quantity, 3);
    EXPECT_EQ(create->_quantity, 1);
    EXPECT_EQ(first->_source_token.token(), piece->handle());
    EXPECT_EQ(create->_source_token.token(), piece->handle());
    EXPECT_EQ(second->_source_token.token(), other->handle());

    piece->_token_ability->add_event(*piece, {});
    piece->_token_ability->appear(*piece);
    EXPECT_EQ(run.queued.size(), 1u);

    // A multistrike near the top of the range cannot overflow a quantity.
    piece->_token_ability->_multistrike = kStatMax;
    auto huge = make_event(SOURCE_TYPES::appear, TYPES::attack);
    piece->_token_ability->add_event(*piece, {huge}, InsertAt::end());
    // The sum is capped at the largest int, the type of the quantity.
    EXPECT_EQ(huge->_quantity, std::numeric_limits<int>::max());
    EXPECT_EQ(run.queued.back().place, InsertAt::Kind::end);
}

TEST_F(AbilityTest, TheStandardAttackCarriesTheReadDamageAndTargets) {
    auto piece = run.make("TestStriker");  // damage 3
    piece->_extra_targets = {2};
    piece->_token_ability->_multistrike = 1;
    const auto attack = piece->_token_ability->get_standard_attack_event(*piece);
    EXPECT_EQ(attack->_type, TYPES::attack);
    EXPECT_EQ(attack->_source_type, SOURCE_TYPES::appear);
    EXPECT_EQ(attack->_damage, 3);
    EXPECT_EQ(attack->_targets.places(), (std::vector<int>{0, 2}));
    // Still 1 although multistrike is set: the strikes are added when the event is queued, and
    // adding them here too would count them twice. The attack queued below shows 1 + 1 = 2.
    EXPECT_EQ(attack->_quantity, 1);

    piece->attack();
    ASSERT_EQ(run.queued.size(), 1u);
    const auto& queued = run.queued[0].events.at(0);
    EXPECT_EQ(queued->_source_type, SOURCE_TYPES::trigger);
    EXPECT_EQ(queued->_quantity, 2);
    EXPECT_EQ(queued->_source_token.token(), piece->handle());
}

TEST_F(AbilityTest, ListenersQueueTheirTriggersStraightIntoTheRun) {
    auto seen = make_event(SOURCE_TYPES::comp, TYPES::turn_end);
    seen->_damage = 2;
    seen->_no_overtake = true;

    run.make("TestBasic")->event_check(seen);
    EXPECT_TRUE(run.queued.empty());

    auto counter = run.make("TestCounter");  // passive and countdown
    counter->_token_ability->_multistrike = 4;
    counter->event_check(seen);
    ASSERT_EQ(run.queued.size(), 2u);
    for (const auto& q : run.queued) {
        EXPECT_EQ(q.place, InsertAt::Kind::end);
        ASSERT_EQ(q.events.size(), 1u);
        const auto& trigger = *q.events[0];
        EXPECT_EQ(trigger._type, TYPES::trigger);
        EXPECT_EQ(trigger._source_type, SOURCE_TYPES::comp);
        EXPECT_EQ(trigger._primary.token(), counter->handle());
        EXPECT_EQ(trigger._secondary_event, seen);
        // No source is filled in, because triggers do not pass through the ability's add_event();
        // the piece they are for is in `_primary`.
        EXPECT_TRUE(trigger._source_token.is_none());
        EXPECT_EQ(trigger._quantity, 1);
        EXPECT_TRUE(trigger._no_overtake);
    }
    EXPECT_EQ(run.queued[0].events[0]->_payload.trigger_type(), TRIGGER_TYPES::passive);
    // The damage of the event heard is passed on to the countdown trigger alone.
    EXPECT_FALSE(run.queued[0].events[0]->_damage.has_value());
    EXPECT_EQ(run.queued[1].events[0]->_payload.trigger_type(), TRIGGER_TYPES::countdown);
    EXPECT_EQ(run.queued[1].events[0]->_damage, 2);

    // A listener may name the place.
    run.queued.clear();
    counter->_token_ability->event_check(*counter, seen, InsertAt::behind(seen));
    EXPECT_EQ(run.queued.at(0).place, InsertAt::Kind::behind);
    EXPECT_EQ(run.queued.at(0).anchor, seen);
}

TEST_F(AbilityTest, TheBasePassiveHookNeverQueuesItsCause) {
    auto counter = run.make("TestCounter");
    counter->passive(make_event(SOURCE_TYPES::comp, TYPES::turn_end));
    EXPECT_TRUE(run.queued.empty());
}

// The tag test reads a mask kept beside the list: however the list is given, grown, emptied or
// loaded, it answers for exactly the tags listed, the last of the enumeration included.
TEST_F(AbilityTest, TheTagTestAnswersForExactlyTheListedTags) {
    auto piece = run.make("TestStriker");
    auto& kind = *piece->_token_ability;
    const auto agrees = [&kind] {
        // Goes through each tag of the enumeration, so a bit left over in the mask is found as
        // well as one missing.
        for (std::size_t position = 0; position < kTagCount; ++position) {
            const auto tag = static_cast<TAG_TYPES>(position);
            const bool listed = std::find(kind._tags.begin(), kind._tags.end(), tag) != kind._tags.end();
            if (kind.has_tag(tag) != listed) return false;
        }
        return true;
    };
    kind._tags = {TAG_TYPES::passive, TAG_TYPES::notpassiveattack};
    EXPECT_TRUE(agrees());
    // Changes the list in place, without an assignment, which the mask has to follow too.
    kind._tags.push_back(TAG_TYPES::appear);
    EXPECT_TRUE(agrees());
    kind._tags = std::vector<TAG_TYPES>{TAG_TYPES::countdown};
    EXPECT_TRUE(agrees());
    EXPECT_FALSE(piece->has_tag(TAG_TYPES::passive));
    kind._tags.clear();
    EXPECT_TRUE(agrees());

    TokenAbilitySave save;
    // Tags are saved as their positions in the enumeration, and loading has to bring the mask up
    // to date along with the list.
    save._tags = {53, 0, 13};
    kind.load_token_ability(save);
    EXPECT_TRUE(agrees());
    EXPECT_TRUE(piece->has_tag(TAG_TYPES::enemy));
}

// ---- Saving ----------------------------------------------------------------------------------

TEST_F(AbilityTest, SavingKeepsTagsByPositionAndLoadingRestoresExactly) {
    auto piece = run.make("TestStriker");
    auto& kind = *piece->_token_ability;
    kind._tags = {TAG_TYPES::multistrike_check, TAG_TYPES::appear, TAG_TYPES::consumeable};
    kind._added_tags = {TAG_TYPES::absorb};
    kind._extra_data["beer_count"] = 2;
    kind._extra_data[7] = true;
    kind._extra_damage = 4;
    kind._doubled = 2;
    kind._upgraded = true;
    kind._added_text = {"TEXT_X"};
    kind._active = false;

    const TokenAbilitySave save = kind.save_token_ability();
    // The positions are kept in the order of the list, not sorted. Since a save holds numbers,
    // moving a tag in the enumeration would change the meaning of abilities already saved.
    EXPECT_EQ(save._tags, (std::vector<int>{50, 0, 4}));
    EXPECT_EQ(save._added_tags, std::vector<int>{48});

    auto loaded = TokenRegistry::instance().create("TestStriker");
    loaded->load_token_ability(save);
    EXPECT_EQ(loaded->_tags, kind._tags);  // not the row's tags: initialize is not run
    EXPECT_EQ(loaded->_added_tags, kind._added_tags);
    EXPECT_EQ(loaded->_damage, 3);
    EXPECT_EQ(loaded->_extra_damage, 4);
    EXPECT_EQ(loaded->_doubled, 2);
    EXPECT_TRUE(loaded->_upgraded);
    // The switch was false when the ability was saved. It is not carried over: the new ability
    // keeps its own true.
    EXPECT_TRUE(loaded->_active);
    EXPECT_EQ(loaded->_extra_data, kind._extra_data);
    // Saving again and comparing whole saves also covers saved fields that are not checked one by
    // one above.
    EXPECT_EQ(loaded->save_token_ability(), save);
}

}  // namespace
}  // namespace tierfall::token_testing
