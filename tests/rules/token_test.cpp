/*
 * Exercises a piece together with the ability object that clones of it share: raises, set-up,
 * copying, countdowns, look, saving and lifetime. Fields on the piece change that piece, while
 * fields reached through _token_ability change each piece holding the same pointer. Most tests use
 * a fake run that keeps queued events and display cues in lists, so an effect is read from those
 * lists right after the call. The last fixture forwards events to a real runner instead, to test
 * the order in which a listener's trigger lands.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "rules/core/events_runner.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_save.hpp"
#include "tests/rules/runner_doubles.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::token_testing {
namespace {

class TokenTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so queued events, cues, cards and held
    // persistents do not carry over.
    FakeRun run;

    // The result is a temporary vector, so a reference taken from it with back() ends with the
    // full expression. Copy the cue to keep it longer.
    template <typename Cue>
    std::vector<Cue> cues() const {
        return run.recorded.of_kind<Cue>();
    }
};

// ---- The shared ability ----------------------------------------------------------------------

TEST_F(TokenTest, KindFieldsChangeEveryPieceAndPieceFieldsOnlyOne) {
    auto reference = run.make("TestBasic", 2);
    auto a = reference->clone();
    auto b = reference->clone();
    ASSERT_EQ(a->_token_ability, reference->_token_ability);
    ASSERT_EQ(b->_token_ability, reference->_token_ability);
    EXPECT_EQ(a->_tier, 2);

    // The kind's 4 on top of a base of 1 gives both clones 5. The piece's own 2 then lifts a to 7
    // and leaves b at 5.
    reference->_token_ability->_extra_damage = 4;
    EXPECT_EQ(a->get_damage(), 5);
    EXPECT_EQ(b->get_damage(), 5);
    a->_extra_damage = 2;
    EXPECT_EQ(a->get_damage(), 7);
    EXPECT_EQ(b->get_damage(), 5);

    // Upgrading one piece upgrades the kind: initialize runs again for all of them.
    a->upgraded(true);
    EXPECT_TRUE(reference->_token_ability->_upgraded);
    // The upgraded base of 2 replaces the 1, and the kind's raise of 4 survives initialize. The 2
    // that a gained for itself does not count for b.
    EXPECT_EQ(b->get_damage(), 2 + 4);
    EXPECT_TRUE(b->has_tag(TAG_TYPES::appear));
    a->upgraded(false);
    EXPECT_FALSE(b->has_tag(TAG_TYPES::appear));
}

TEST_F(TokenTest, UpgradingTheSameKindKeepsWhatTheKindAndPieceGained) {
    auto basic = run.make("TestBasic", 1);  // upgraded multistrike 0
    basic->_token_ability->_extra_damage = 2;
    basic->_token_ability->_multistrike = 1;
    basic->_token_ability->_targets = {0, 1, 2, 3};
    basic->_extra_base_targets = {1, 2};
    // Same name with the upgraded flag set: gains are kept while the base damage moves to the
    // upgraded 2.
    basic->setup(run.board, "TestBasic", 1, true);
    EXPECT_EQ(basic->_token_ability->_extra_damage, 2);
    EXPECT_EQ(basic->_token_ability->_multistrike, 1);
    EXPECT_EQ(basic->_token_ability->_damage, 2);
    EXPECT_EQ(basic->_token_ability->_targets, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(basic->_extra_base_targets, (std::vector<int>{1, 2}));

    // The better of the two strike counts wins, not their sum: a gained 1 against the kind's
    // upgraded 2 gives 2, not 3.
    auto striker = run.make("TestStriker", 1);  // upgraded multistrike 2
    striker->_token_ability->_multistrike = 1;
    striker->setup(run.board, "TestStriker", 1, true);
    EXPECT_EQ(striker->_token_ability->_multistrike, 2);

    // For a countdown the lower number is better, so the piece's 1 stands against the upgraded 2.
    auto counter = run.make("TestCounter", 1);  // countdown 3, upgraded 2
    counter->_max_countdown = 1;
    counter->setup(run.board, "TestCounter", 1, true);
    EXPECT_EQ(counter->_max_countdown, 1);
}

TEST_F(TokenTest, SettingUpThePlainEditionClearsThePiece) {
    auto piece = run.make("TestBasic", 3);
    piece->_extra_damage = 1;
    piece->_extra_base_damage = 1;
    piece->set_temporary_damage(1);
    piece->_extra_power = 1;
    piece->_extra_multistrike = 1;
    piece->_extra_base_multistrike = 1;
    piece->_extra_targets = {1};
    piece->_extra_base_targets = {2};
    piece->_extra_data["k"] = 1;
    piece->change_sub_token(run.make("TestFood", 0));
    // The handle observes without owning. It can report gone after the set-up only if the piece
    // held the last owning reference.
    const Handle<Token> sub = piece->_sub_token;

    piece->setup(run.board, "TestBasic", 3, false);
    EXPECT_EQ(piece->_extra_damage + piece->_extra_base_damage + piece->temporary_damage() +
                  piece->_extra_power + piece->_extra_multistrike + piece->_extra_base_multistrike,
              0);
    EXPECT_TRUE(piece->_extra_targets.empty());
    EXPECT_TRUE(piece->_extra_base_targets.empty());
    EXPECT_TRUE(piece->_extra_data.empty());
    EXPECT_EQ(piece->_sub_token, nullptr);
    EXPECT_TRUE(sub.gone());
    EXPECT_EQ(piece->_tier, 3);
    EXPECT_EQ(piece->_old_tier, 3);
}

TEST_F(TokenTest, CopyingIntoTheUpgradedSameKindKeepsTheBetterValues) {
    auto other = run.make("TestCounter", 2, true);  // countdown and maximum 2
    other->_extra_damage = 3;
    auto piece = run.make("TestCounter", 2, false);
    piece->_extra_damage = 5;
    piece->_countdown = 1;
    piece->_max_countdown = 3;
    // The better value is chosen field by field: damage 5 over 3, maximum countdown 2 over 3,
    // current countdown 1 over 2.
    piece->resetup(*other);
    EXPECT_EQ(piece->_token_ability, other->_token_ability);
    EXPECT_TRUE(piece->_upgraded);
    EXPECT_EQ(piece->_extra_damage, 5);
    EXPECT_EQ(piece->_max_countdown, 2);
    EXPECT_EQ(piece->_countdown, 1);

    // Into another kind nothing is kept: the kind's set-up starts the countdown afresh.
    auto fresh = run.make("TestBasic");
    // This 9 is higher than the source's 3 and still gives way to it, unlike the 5 kept above,
    // because the kinds differ.
    fresh->_extra_damage = 9;
    fresh->resetup(*other);
    EXPECT_EQ(fresh->_extra_damage, 3);
    EXPECT_EQ(fresh->_countdown, 2);
}

TEST_F(TokenTest, CopiesTakeAnIndependentCopyOfExtraDataExceptFromACrab) {
    auto other = run.make("TestBasic");
    other->_extra_data["History"] = Value::List{Value(BoardIndex{1, 2})};
    other->_extra_data["nested"] = Value::Map{{"count", 1}};
    other->change_sub_token(run.make("TestFood", 0));
    // The tag is written straight into the shared ability, which the clone below uses as well.
    other->_token_ability->_added_tags = {TAG_TYPES::absorb};

    auto copy = other->clone();
    ASSERT_EQ(copy->_extra_data, other->_extra_data);
    (*copy->_extra_data["nested"].map())["count"] = 2;
    // The write above went into a map nested inside the copy. The original still reading 1 shows
    // that inner containers are copied too.
    EXPECT_EQ(other->_extra_data["nested"].map()->at("count"), Value(1));
    ASSERT_NE(copy->_sub_token, nullptr);
    // The sub-token is cloned along with its owner: a different object of the same name.
    EXPECT_NE(copy->_sub_token, other->_sub_token);
    EXPECT_EQ(copy->_sub_token->_token_name, "TestFood");
    EXPECT_TRUE(other->has_tag(TAG_TYPES::absorb));  // added tags merged on resetup

    // The exception goes by the source's name, so renaming a TestBasic is enough to reach it.
    other->_token_name = "Crab";
    auto crab_copy = run.make("TestPlain");
    crab_copy->resetup(*other);
    EXPECT_TRUE(crab_copy->_extra_data.empty());

    // A piece copied from itself keeps its memory.
    copy->resetup(*copy);
    // Source and target are one object here. Clearing the target before reading the source would
    // lose this entry.
    EXPECT_EQ(copy->_extra_data["History"], other->_extra_data["History"]);
}

// ---- Temporary damage raises -----------------------------------------------------------------

// A persistent that adds every raise of temporary damage once more, and one that does so for
// pieces on the board, twice when upgraded.
class TestAmplifier final : public TokenAbility {
public:
    void initialize() override {}
    // The returned number counts extra additions of the raise and is not a multiplier: 1 means the
    // raise is added twice in all.
    Stat temporary_damage_repeats(const Token&, const Token&) const override { return 1; }
};
class TestBoardAmplifier final : public TokenAbility {
public:
    void initialize() override {}
    // The upgrade is read from the persistent, not from the piece being raised.
    Stat temporary_damage_repeats(const Token& persistent, const Token& piece) const override {
        if (!piece.held_by(HolderKind::board)) return 0;
        return persistent._upgraded ? 2 : 1;
    }
};

TEST_F(TokenTest, RaisesOfTemporaryDamageAreAmplifiedByTheHeldPersistents) {
    auto piece = run.make("TestBasic", 1, false, run.board);
    piece->set_temporary_damage(1);
    EXPECT_EQ(piece->temporary_damage(), 1);

    run.hold("TestAmplifier", false, std::make_shared<TestAmplifier>());
    // A second one of the same name adds nothing more.
    run.hold("TestAmplifier", false, std::make_shared<TestAmplifier>());
    // Only the raise is repeated, not the whole value: going from 1 to 3 is +2, added once more
    // gives 5. Counting the second persistent of the same name would give 7.
    piece->set_temporary_damage(3);
    EXPECT_EQ(piece->temporary_damage(), 5);
    // Lowering is not amplified. Repeating the change of -5 would end at -5 instead of 0.
    piece->set_temporary_damage(0);
    EXPECT_EQ(piece->temporary_damage(), 0);
    piece->set_temporary_damage(0);
    EXPECT_EQ(piece->temporary_damage(), 0);

    run.hold("TestBoardAmplifier", true, std::make_shared<TestBoardAmplifier>());
    piece->set_temporary_damage(2);  // +2 once more, then twice more
    EXPECT_EQ(piece->temporary_damage(), 8);

    auto off_board = run.make("TestBasic", 1, false, run.card_holder);
    // The board persistent answers 0 for a piece held elsewhere, so only the plain one counts: 2 +
    // 2 = 4.
    off_board->set_temporary_damage(2);
    EXPECT_EQ(off_board->temporary_damage(), 4);

    // The raise from 8 is about half the maximum and is added four times in all, roughly twice
    // what a Stat can hold. The result must stop at kStatMax and not wrap.
    piece->set_temporary_damage(kStatMax / 2);
    EXPECT_EQ(piece->temporary_damage(), kStatMax);

    auto outside = Token::create();
    // Without a run there are no held persistents to ask, so the 3 goes in unchanged.
    outside->setup(nullptr, "TestBasic", 1);
    outside->set_temporary_damage(3);
    EXPECT_EQ(outside->temporary_damage(), 3);
}

// ---- Countdowns, uses, buffs -----------------------------------------------------------------

class Clock : public KindAbility {
public:
    Clock() : KindAbility(kTestCounter) {}
    // Counts the call and then passes it on with the events moved, so the ordinary countdown rule
    // still runs and its effects can be checked.
    void complete_countdown(Token& piece, std::vector<EventPtr> events) override {
        ++completions;
        KindAbility::complete_countdown(piece, std::move(events));
    }
    int completions = 0;
};

TEST_F(TokenTest, ACountdownCompletesOnceAndRestartsFromItsMaximum) {
    auto piece = run.make("TestCounter", 1, false, run.board);
    auto clock = std::make_shared<Clock>();
    // The piece was set up with another ability object. The replacement has to be initialized
    // first and then applied to the piece, and the check for a maximum of 3 confirms that it took
    // hold.
    piece->_token_ability = clock;
    clock->initialize();
    clock->setup(*piece);
    ASSERT_EQ(piece->_max_countdown, 3);

    piece->set_countdown(1);
    EXPECT_TRUE(run.queued.empty());
    // 1 - 2 = -1 overshoots zero. It still counts as a single completion, and the restart is at
    // the full 3, with the overshoot not carried over.
    piece->set_countdown(piece->_countdown - 2);
    EXPECT_EQ(clock->completions, 1);
    EXPECT_EQ(piece->_countdown, 3);
    ASSERT_EQ(run.queued.size(), 1u);
    // Front insertion puts the completion ahead of events already waiting.
    EXPECT_EQ(run.queued[0].place, InsertAt::Kind::front);
    const Event& completion = *run.queued[0].events.at(0);
    EXPECT_EQ(completion._type, TYPES::trigger);
    EXPECT_EQ(completion._source_type, SOURCE_TYPES::comp);
    EXPECT_EQ(completion._payload.trigger_type(), TRIGGER_TYPES::complete_countdown);
    EXPECT_EQ(completion._primary.token(), piece->handle());
    EXPECT_EQ(completion._source_token.token(), piece->handle());
    EXPECT_FALSE(completion._animate);
    const auto labels = cues<CountdownLabelCue>();
    // One label per call. The completing one shows 0, neither the overshot -1 nor the restarted 3.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].animation, "ShowCountdown");
    EXPECT_EQ(labels[0].value, 1);
    EXPECT_EQ(labels[1].animation, "CompleteCountdown");
    EXPECT_EQ(labels[1].value, 0);

    auto plain = run.make("TestBasic");
    plain->set_countdown(0);
    // The one entry is still the trigger from above: setting this piece to 0 completes nothing.
    EXPECT_EQ(run.queued.size(), 1u);
    EXPECT_EQ(plain->_countdown, 0);
}

TEST_F(TokenTest, UsesRunningOutQueueOneExhaustTrigger) {
    auto piece = run.make("TestUses", 0, false, run.board);
    ASSERT_EQ(piece->_max_countdown, 2);
    piece->set_uses(1);
    EXPECT_TRUE(run.queued.empty());
    // Uses stop at 0 when pushed below it, and unlike a countdown they do not restart from the
    // maximum.
    piece->set_uses(-4);
    EXPECT_EQ(piece->_countdown, 0);
    ASSERT_EQ(run.queued.size(), 1u);
    const Event& exhaust = *run.queued[0].events.at(0);
    EXPECT_EQ(exhaust._source_type, SOURCE_TYPES::appear);
    EXPECT_EQ(exhaust._payload.trigger_type(), TRIGGER_TYPES::exhaust);
    EXPECT_EQ(exhaust._primary.token(), piece->handle());
    EXPECT_EQ(piece->stat_eye_lines(), (std::vector<EyeLine>{{"0/2", EyeStat::countdown}}));
}

TEST_F(TokenTest, TemporaryBuffsAreSpentAfterAnAttackExceptOnACard) {
    auto piece = run.make("TestBasic", 1, false, run.board);
    piece->set_temporary_damage(3);
    piece->_extra_multistrike = 1;
    piece->_extra_targets = {1};
    // With these arguments the call leaves the buffs in place. The call with default arguments
    // below is the one that spends them.
    piece->post_attack(true, 0, true);
    EXPECT_EQ(piece->temporary_damage(), 3);
    piece->post_attack();
    EXPECT_EQ(piece->temporary_damage(), 0);
    EXPECT_EQ(piece->_extra_multistrike, 0);
    EXPECT_TRUE(piece->_extra_targets.empty());

    // The same default call keeps the buff here, so it is the holder that decides.
    auto card = run.make("TestBasic", 1, false, run.card_holder);
    card->set_temporary_damage(3);
    card->post_attack();
    EXPECT_EQ(card->temporary_damage(), 3);
}

// ---- Look ------------------------------------------------------------------------------------

TEST_F(TokenTest, TheLookFollowsBuffsCountdownsAndExhaustion) {
    auto counter = run.make("TestCounter", 1, false, run.board);
    // Written directly instead of through set_countdown, so nothing completes and status_check
    // works from exactly this number.
    counter->_countdown = 1;
    counter->status_check();
    EXPECT_TRUE(cues<PieceLookCue>().back().ready);
    counter->_countdown = 2;
    counter->status_check();
    EXPECT_FALSE(cues<PieceLookCue>().back().ready);
    // A countdown of 0 is even lower than the 1 that counted as ready, yet a piece in the card
    // holder does not show as ready.
    auto in_spawner_like = run.make("TestCounter", 1, false, run.card_holder);
    in_spawner_like->_countdown = 0;
    in_spawner_like->status_check();
    EXPECT_FALSE(cues<PieceLookCue>().back().ready);

    auto attacker = run.make("TestBasic", 1, false, run.board);
    attacker->set_temporary_damage(2);
    attacker->status_check();
    // Copied by value because the vector returned by cues is destroyed at the end of this
    // statement.
    PieceLookCue look = cues<PieceLookCue>().back();
    EXPECT_TRUE(look.glow);
    EXPECT_EQ(look.piece, attacker->handle());
    EXPECT_EQ(look.icon, "TestBasic");
    attacker->activate(false);
    EXPECT_TRUE(cues<PieceLookCue>().back().exhausted);
    attacker->show_queued(true);
    EXPECT_TRUE(cues<PieceLookCue>().back().queued);

    // Attaching a sub-token makes the newest look cue one about the sub-token, not about its
    // owner.
    attacker->change_sub_token(run.make("TestFood", 0));
    look = cues<PieceLookCue>().back();
    EXPECT_EQ(look.piece, attacker->_sub_token->handle());
    EXPECT_TRUE(look.hidden);

    // Clearing first makes the Die cue the first one recorded, which the check of cues()[0] relies
    // on.
    run.recorded.clear();
    attacker->die();
    attacker->morph();
    attacker->show_text("Again");
    const auto animations = cues<PieceAnimationCue>();
    ASSERT_EQ(animations.size(), 2u);
    EXPECT_EQ(animations[0].name, "Die");
    EXPECT_EQ(animations[0].sound, "die");
    EXPECT_TRUE(run.recorded.cues()[0].wait);
    EXPECT_EQ(animations[1].unless_playing, "Spawn");
    EXPECT_EQ(cues<PieceTextCue>().at(0).text, "Again");
}

TEST_F(TokenTest, StatEyeLines) {
    EXPECT_TRUE(run.make("TestPlain")->stat_eye_lines().empty());
    EXPECT_EQ(run.make("TestBasic")->stat_eye_lines(), (std::vector<EyeLine>{{"1", EyeStat::damage}}));
    EXPECT_EQ(run.make("TestFood")->stat_eye_lines(), (std::vector<EyeLine>{{"2", EyeStat::power}}));
    EXPECT_EQ(run.make("TestBuffer")->stat_eye_lines(), (std::vector<EyeLine>{{"3", EyeStat::power}}));
    auto infecting = run.make("TestBasic");
    // The tag adds a line and replaces none. Vectors compare in order, so damage has to come
    // before infect.
    infecting->_token_ability->_tags.push_back(TAG_TYPES::infect);
    EXPECT_EQ(infecting->stat_eye_lines(),
              (std::vector<EyeLine>{EyeLine{"1", EyeStat::damage}, EyeLine{"1", EyeStat::infect}}));
}

// ---- Saving ----------------------------------------------------------------------------------

TEST_F(TokenTest, SaveThenLoadOfAPieceWithASubTokenAndExtraDataGivesAnEqualPiece) {
    auto card = run.make("TestStriker", 4);
    // Loading looks up the kind through the card of the piece's tier, so the card must be in place
    // before load_token runs.
    run.cards[4] = card;
    // This raise belongs to the kind and is left out of the piece's record. It can return only
    // through the link to the card, which the later damage comparison depends on.
    card->_token_ability->_extra_damage = 6;
    auto piece = card->clone();
    piece->_index = {2, 3};
    piece->_extra_damage = 1;
    piece->_extra_base_damage = 2;
    piece->set_temporary_damage(3);
    piece->_extra_power = 4;
    piece->_extra_multistrike = 1;
    piece->_extra_base_multistrike = 2;
    piece->_extra_targets = {1};
    piece->_extra_base_targets = {3, 2};
    piece->_active = false;
    piece->dead = true;
    piece->_extra_data["CowIndex"] = 3;
    piece->_extra_data[5] = true;
    // A whole-number real, which would turn into an integer if the file format dropped the ".0".
    piece->_extra_data["ratio"] = 2.0;
    piece->_extra_data["cells"] = Value::List{Value(BoardIndex{0, 0}), Value(BoardIndex{3, 3})};
    // Cloned from the spawnable reference, so that the loaded sub-token can be expected to share
    // that reference's ability.
    auto sub = run.get_spawnable_reference("TestFood")->clone();
    sub->_extra_data["kept"] = "yes";
    piece->change_sub_token(sub);

    const TokenSave saved = piece->save_token();
    EXPECT_FALSE(saved._token_ability.has_value());
    ASSERT_TRUE(saved._sub_token);
    EXPECT_EQ(saved._sub_token->_token_name, "TestFood");

    // Through the file format and back.
    std::string error;
    const auto read =
        token_save_from_json(nlohmann::json::parse(token_save_to_json(saved).dump()), &error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(*read, saved);

    auto loaded = Token::create(&run);
    loaded->load_token(*read);
    // Saving again compares the recorded fields in one step. The ability and parent pointers are
    // not part of the record and are checked separately.
    EXPECT_EQ(loaded->save_token(), saved);
    EXPECT_EQ(loaded->_token_ability, card->_token_ability);
    EXPECT_EQ(loaded->_parent_token, card->handle());
    EXPECT_EQ(loaded->get_damage(), piece->get_damage());
    EXPECT_FALSE(loaded->_active);
    ASSERT_NE(loaded->_sub_token, nullptr);
    EXPECT_EQ(loaded->_sub_token->_token_ability, run.spawnables.at("TestFood")->_token_ability);
    EXPECT_TRUE(loaded->_extra_data.at(5).flag());
    EXPECT_TRUE(loaded->_extra_data.at("ratio").real());
}

TEST_F(TokenTest, AParentSavesAndLoadsItsAbilityAndTheRestRelinkToTheirReference) {
    auto reference = run.make("TestStriker", 4, true);
    reference->_token_ability->_extra_power = 3;
    // The order is deliberate: position 49 is saved before 8, so a writer that sorted the tags
    // would fail.
    reference->_token_ability->_tags = {TAG_TYPES::replace, TAG_TYPES::attack};
    const TokenSave saved = reference->save_token(true);
    ASSERT_TRUE(saved._token_ability.has_value());
    EXPECT_EQ(saved._token_ability->_tags, (std::vector<int>{49, 8}));

    auto loaded = Token::create(&run);
    // With true, the piece takes its ability from the record instead of linking to a reference,
    // and it becomes its own parent.
    loaded->load_token(saved, true);
    EXPECT_EQ(loaded->_parent_token, loaded->handle());
    EXPECT_EQ(loaded->_token_ability->save_token_ability(), *saved._token_ability);
    EXPECT_EQ(loaded->save_token(true), saved);
    // Equal contents but a separate object, so later changes to the loaded kind do not reach the
    // old reference.
    EXPECT_NE(loaded->_token_ability, reference->_token_ability);

    // A tier-4 piece named differently from the tier-4 card takes the card's kind.
    run.cards[4] = loaded;
    TokenSave other = run.make("TestBasic", 4)->save_token();
    auto relinked = Token::create(&run);
    relinked->load_token(other);
    EXPECT_EQ(relinked->_token_ability, loaded->_token_ability);

    // Tier 9 and spawnable pieces find (or make) the reference of their name.
    other._tier = 9;
    relinked->load_token(other);
    // The test puts nothing into tier_9s itself, and at() throws on an absent key, so the load
    // must have led to this entry.
    EXPECT_EQ(relinked->_token_ability, run.tier_9s.at("TestBasic")->_token_ability);
    other._tier = 3;
    // The record still has an ordinary tier, so the spawnable flag has to take precedence over it.
    other._is_spawnable = true;
    relinked->load_token(other);
    EXPECT_EQ(relinked->_token_ability, run.spawnables.at("TestBasic")->_token_ability);
}

TEST_F(TokenTest, LoadingDoesNotAmplifyTemporaryDamage) {
    run.hold("TestAmplifier", false, std::make_shared<TestAmplifier>());
    auto piece = run.make("TestBasic", 0, false, run.board);
    TokenSave saved = piece->save_token();
    // Going through set_temporary_damage with the amplifier held would turn 3 into 3 + 3 = 6.
    // Loading has to write the stored number as it is, or each save and load would raise it again.
    saved._temporary_damage = 3;
    piece->load_token(saved);
    EXPECT_EQ(piece->temporary_damage(), 3);
}

TEST_F(TokenTest, ALoadedChildWithoutARunGetsAnAbilityOfItsOwn) {
    ConsoleCapture console;
    TokenSave saved;
    saved._token_name = "TestBasic";
    saved._tier = 2;
    auto piece = Token::create();
    piece->load_token(saved);
    ASSERT_NE(piece->_token_ability, nullptr);
    EXPECT_EQ(piece->get_damage(), 1);
    // The load still succeeds, but it reports the fallback with exactly one console line.
    EXPECT_EQ(console.lines.size(), 1u);
}

// ---- Lifetimes -------------------------------------------------------------------------------

TEST_F(TokenTest, AFreedPieceIsGoneForItsHandlesAndItsEvents) {
    auto piece = run.make("TestBasic", 1, false, run.board);
    piece->_token_ability->_multistrike = 1;
    piece->attack();
    // This keeps the event alive after the piece is freed. The event refers to the piece by
    // handle, so it does not keep the piece alive in turn.
    const EventPtr attack = run.queued.at(0).events.at(0);
    const Handle<Token> handle = piece->handle();
    std::weak_ptr<TokenAbility> kind = piece->_token_ability;
    auto sub = run.make("TestFood", 0);
    piece->change_sub_token(sub);
    const Handle<Token> sub_handle = sub;
    // Drops the test's own ownership, leaving the piece as the owner whose end must also end the
    // sub-token.
    sub.reset();

    piece.reset();
    EXPECT_TRUE(handle.gone());
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_TRUE(attack->_source_token.token().gone());
    EXPECT_TRUE(sub_handle.gone());
    EXPECT_TRUE(kind.expired());  // the kind is dropped with its last piece
}

// ---- With the real event runner --------------------------------------------------------------

class TurnWatcher : public KindAbility {
public:
    TurnWatcher() : KindAbility(kTestCounter) {}
    // Only turn_end reaches the ordinary check. Without the filter, the trigger it queues and the
    // later action_end would be passed on as well.
    void event_check(Token& piece, const EventPtr& event, const InsertAt& at) override {
        if (event->_type == TYPES::turn_end) KindAbility::event_check(piece, event, at);
    }
};

class TokenWithRunnerTest : public testing::RunnerTest {
protected:
    // Sends the pieces' events to the real runner instead of the fake's list. The pointer is not
    // owned and starts as null, so a test must set it before a piece can queue something.
    struct ForwardingRun : FakeRun {
        EventsRunner* runner = nullptr;
        void add_event(std::vector<EventPtr> events, const InsertAt& at) override {
            runner->add_event(std::move(events), at);
        }
    };
    ForwardingRun pieces_run;
};

TEST_F(TokenWithRunnerTest, AListenerThatTestsTheEventQueuesOneTriggerPerTurnEnd) {
    pieces_run.runner = &runner;
    auto watcher = pieces_run.place({1, 1}, "TestPlain");
    watcher->_token_ability = std::make_shared<TurnWatcher>();
    watcher->_token_ability->initialize();
    watcher->_token_ability->_tags = {TAG_TYPES::passive};
    // The runner reaches the piece through this registration. Without it, event_check would not be
    // called and no trigger would appear.
    listeners.add(ListenerGroup::board, watcher);

    runner.add_event(make_event(SOURCE_TYPES::comp, TYPES::turn_end));
    runner.add_event(make_event(SOURCE_TYPES::comp, TYPES::action_end));
    // Two events are added and the listener contributes one. Its trigger lands between them
    // because it is queued while turn_end is being added, before action_end arrives.
    ASSERT_EQ(runner.events().size(), 3u);
    EXPECT_EQ(runner.events()[0]->_type, TYPES::turn_end);
    EXPECT_EQ(runner.events()[1]->_type, TYPES::trigger);
    // The trigger points to the very event that caused it, not to a copy.
    EXPECT_EQ(runner.events()[1]->_secondary_event, runner.events()[0]);
    EXPECT_EQ(runner.events()[2]->_type, TYPES::action_end);
}

}  // namespace
}  // namespace tierfall::token_testing
