/*
 * Tests the performers in two ways: by calling one perform_ function on a hand-built event, or by
 * queuing events and running the whole chain out. Direct calls show what a single event changes
 * and which follow-up events it leaves waiting in the queue, while chain runs show order, hooks
 * and pauses. The small test kinds at the top give pieces with known tags and damage, and their
 * hooks write what they hear into two lists shared by the whole file. The fixture holds a run with
 * its doubles and offers builders for events; the parameterised suites feed it one scenario per
 * row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/core/registry.hpp"
#include "tests/rules/performers_fixture.hpp"

namespace tierfall::performer_testing {

namespace {

using T = TAG_TYPES;

// What the after-attack hooks of the test attackers heard, one line each.
std::vector<std::string> g_post_attacks;
// Appear hooks of the ping-pong kinds, by kind.
std::vector<std::string> g_appears;

// Kinds described by data alone, without a class. TestTarget stands for a plain attacker with 3
// damage.
constexpr KindDef kTestTarget{"TestTarget", {.tags = {T::attack}, .damage = 3}, {.tags = {T::attack}, .damage = 3}};
// Without an attack tag this is also the non-attacker of the buff tests.
constexpr KindDef kTestGuard{"TestGuard", {.tags = {T::invincible}}, {.tags = {T::invincible}}};
// The tags stand in the exact reverse of the order expected from a trigger of kind all, so a queue
// that merely followed this list would fail the test.
constexpr KindDef kTestAll{"TestAll",
                           {.tags = {T::absorb, T::countdown, T::created, T::destroy, T::support, T::passive, T::appear}},
                           {.tags = {T::appear}}};
// Has two of the seven hooks of TestAll, to show that a trigger of kind all queues nothing for
// hooks a piece does not have.
constexpr KindDef kTestTwoHooks{"TestTwoHooks", {.tags = {T::countdown, T::appear}}, {.tags = {T::appear}}};
// A new data-only kind must be added to this array too, because the registration below takes the
// array and not the single constants.
constexpr KindDef kRows[] = {kTestTarget, kTestGuard, kTestAll, kTestTwoHooks};

// Writes the arguments of each after-attack call into g_post_attacks, which lets a test compare a
// strike's outcome as plain text.
class TestAttacker : public KindAbility {
public:
    static constexpr KindDef kDef{"TestAttacker", {.tags = {T::attack}, .damage = 2}, {.tags = {T::attack}, .damage = 2}};
    TestAttacker() : KindAbility(kDef) {}
    void post_attack(Token& piece, bool did_attack, int killed, bool keep_buffs, int overkilled) override {
        // AttackTest compares this wording letter by letter. No expected row ends in "keeps
        // buffs", so the rows that reach this hook also check that keep_buffs arrives as false.
        g_post_attacks.push_back(std::string(did_attack ? "attacked" : "did not attack") + " beaten " +
                                 std::to_string(killed) + " overkilled " + std::to_string(overkilled) +
                                 (keep_buffs ? " keeps buffs" : ""));
        // The base hook still runs, so the recording adds to the normal handling and does not
        // replace it.
        KindAbility::post_attack(piece, did_attack, killed, keep_buffs, overkilled);
    }
};

// Its appear hook fires the appear hook of every piece of the other kind on the board.
template <const char* Own, const char* Other>
class TestBouncer : public KindAbility {
public:
    static constexpr KindDef kDef{Own, {.tags = {T::appear}}, {.tags = {T::appear}}};
    TestBouncer() : KindAbility(kDef) {}
    void appear(Token& piece, std::vector<EventPtr>) override {
        g_appears.emplace_back(Own);
        std::vector<EventPtr> triggers;
        // Board cells can be empty, hence the null test before the name is read.
        for (const auto& other : piece.run()->board_cells()) {
            if (!other || other->_token_name != Other) continue;
            EventPtr trigger = make_event(SOURCE_TYPES::appear, TYPES::trigger);
            trigger->_primary = other->as_subject();
            trigger->_payload = TRIGGER_TYPES::appear;
            triggers.push_back(std::move(trigger));
        }
        // The triggers carry no source of their own; the firing piece is handed over beside them.
        // The ping-pong test depends on the receiver learning which kind fired it.
        add_event(piece, std::move(triggers));
    }
};
// Named arrays, because a string literal cannot be a template argument.
constexpr char kPing[] = "TestPing";
constexpr char kPong[] = "TestPong";
using TestPing = TestBouncer<kPing, kPong>;
using TestPong = TestBouncer<kPong, kPing>;

}  // namespace

REGISTER_TOKEN_ROWS(kRows)
REGISTER_TOKEN("TestAttacker", TestAttacker)
REGISTER_TOKEN("TestPing", TestPing)
REGISTER_TOKEN("TestPong", TestPong)

namespace {

class PerformersTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so board, queue and logs start fresh. The two
    // hook lists are globals and would carry lines over, which is why SetUp empties them.
    PerformersRun run;
    // Has to stay below run: members are initialised in the order of their declaration, and this
    // reference binds to a part of run.
    Performers& performers = run.performers;

    void SetUp() override {
        g_post_attacks.clear();
        g_appears.clear();
    }

    static EventPtr event(TYPES type, SOURCE_TYPES source_type = SOURCE_TYPES::appear) {
        return make_event(source_type, type);
    }
    // An event without effect whose text is what performed_labels reports, so it marks a place in
    // the order of the chain.
    static EventPtr labelled(std::string text) {
        EventPtr nothing = event(TYPES::nothing);
        nothing->_text = std::move(text);
        return nothing;
    }
    // Leaving out the source means that no piece fired the trigger, which clears the target's
    // memory of who triggered it last.
    EventPtr trigger(const std::shared_ptr<Token>& target, TRIGGER_TYPES kind, Subject source = {}) {
        EventPtr fire = event(TYPES::trigger);
        fire->_primary = target->as_subject();
        fire->_payload = kind;
        fire->_source_token = std::move(source);
        return fire;
    }
    // Events whose payload is no trigger type are skipped, so labelled markers in the queue do not
    // appear in the result.
    std::vector<std::string> queued_triggers() const {
        std::vector<std::string> kinds;
        for (const auto& queued : run.runner.events())
            if (const auto kind = queued->_payload.trigger_type()) kinds.emplace_back(to_string(*kind));
        return kinds;
    }
    bool logged(const std::string& line) const {
        return std::find(run.log_lines.begin(), run.log_lines.end(), line) != run.log_lines.end();
    }
};

// ---- Creation, crafting, practice and research ---------------------------------------------------

struct PointsCase {
    // Becomes part of the generated test's name, so it must be unique within the suite and hold
    // only letters, digits or underscores. The same goes for the other case tables.
    const char* name;
    TYPES type;
    Stat held;  // -1: no persistent yet
    Stat points;
    Stat expected;
    std::vector<std::string> log;
    // Set for practice on a full sport: the text is shown and no flight is played. Full research
    // logs LOG_MAXED_OUT as well, but shows no text and still plays its flight.
    bool refused;
};

class PointsTest : public PerformersTest, public ::testing::WithParamInterface<PointsCase> {};

// Practice stops at 10 points and research at 30, while the log keeps the amount asked for. With 8
// held, practice of 4 makes 12, is cut to 10 and is logged as 4; research of 2 on 29 makes 31 and
// is cut to 30.
TEST_P(PointsTest, PointsAreCappedAndLogged) {
    const PointsCase& c = GetParam();
    // Taken from the manifest so that the test names no pack itself. Research points are held
    // under the name of the pack, not of the researched piece; practice points under the sport in
    // the payload.
    const std::string pack = *run.manifest.get_pack_for_token(run.manifest.packs().front().tokens.front().name);
    const std::string persistent = c.type == TYPES::practice ? "Running" : pack;
    // With -1 nothing is prepared, and the performer has to create the persistent before it can
    // add points.
    if (c.held >= 0) run.hold(persistent, c.held);
    auto source = run.put({0, 0}, "TestTarget");

    EventPtr feed = event(c.type);
    feed->_damage = c.points;
    feed->_source_token = source->as_subject();
    if (c.type == TYPES::practice)
        feed->_payload = "Running";
    else
        feed->_primary = [&] {
            auto researched = run.tokens.instantiate_token();
            researched->_token_name = run.manifest.packs().front().tokens.front().name;
            run.held_persistents.push_back(researched);  // kept alive; found by no name that matters
            return researched->as_subject();
        }();
    // Drops cues left from the set-up, so the flights counted below come from the performer alone.
    run.stage_.clear();
    (c.type == TYPES::practice ? performers.perform_practice(feed) : performers.perform_research(feed));

    ASSERT_NE(run.find_persistent(persistent), nullptr);
    EXPECT_EQ(run.find_persistent(persistent)->_countdown, c.expected);
    EXPECT_EQ(run.log_lines, c.log);
    EXPECT_EQ(!run.shown.empty(), c.refused) << "TEXT_MAXED_OUT shown";
    // The flight to the persistent is waited for unless the points were already full.
    const auto flights = run.stage_.of_kind<FlightCue>();
    EXPECT_EQ(flights.size(), c.refused ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Caps, PointsTest,
    ::testing::Values(
        PointsCase{"NewSportCapped", TYPES::practice, -1, 12, 10, {"value practice 12"}, false},
        PointsCase{"SportReachesTen", TYPES::practice, 8, 4, 10, {"value practice 4"}, false},
        PointsCase{"FullSportRefused", TYPES::practice, 10, 1, 10, {"value practice 1", "LOG_MAXED_OUT"}, true},
        PointsCase{"NewResearch", TYPES::research, -1, 2, 2, {"value research 2"}, false},
        PointsCase{"ResearchReachesThirty", TYPES::research, 29, 2, 30, {"value research 2"}, false},
        PointsCase{"FullResearchStillPlays", TYPES::research, 30, 2, 30, {"value research 2", "LOG_MAXED_OUT"},
                   false}),
    [](const auto& test) { return std::string(test.param.name); });

// A basic piece belongs to no pack, so there is no persistent to feed. The event has to end before
// anything is created or logged, although it asks for 3 points.
TEST_F(PerformersTest, ResearchOfAPieceWithoutAPackDoesNothing) {
    auto basic = run.put({0, 0}, 1);
    EventPtr research = event(TYPES::research);
    research->_primary = basic->as_subject();
    research->_damage = 3;
    performers.perform_research(research);
    EXPECT_TRUE(run.held_persistents.empty());
    EXPECT_TRUE(run.log_lines.empty());
}

struct CraftCase {
    const char* name;
    int on_board;
    // Not shared out among the pieces: a quantity of 4 with two pieces on the board gives each of
    // them 4.
    int quantity;
    // The temporary damage of each crafted piece afterwards, in reading order.
    std::vector<Stat> buffs;
};

class CraftTest : public PerformersTest, public ::testing::WithParamInterface<CraftCase> {};

// When no such piece is on the board, one unit of the quantity goes into creating it and the rest
// strengthens it: 3 units give one piece with 2 temporary damage. The chain is run to its end
// before the buffs are read, so follow-up events count too.
TEST_P(CraftTest, CraftStrengthensWhatIsThereOrCreatesIt) {
    const CraftCase& c = GetParam();
    for (int i = 0; i < c.on_board; ++i) run.put({i, 0}, "TestTarget");
    EventPtr craft = event(TYPES::craft);
    craft->_payload = "TestTarget";
    craft->_quantity = c.quantity;
    run.run_chain({craft});

    std::vector<Stat> buffs;
    for (const auto& piece : run.board->scan_tokens(TokenScan::name("TestTarget")))
        buffs.push_back(piece->temporary_damage());
    EXPECT_EQ(buffs, c.buffs);
}

INSTANTIATE_TEST_SUITE_P(Amounts, CraftTest,
                         ::testing::Values(CraftCase{"OneEach", 2, 1, {1, 1}}, CraftCase{"AllAtOnce", 2, 4, {4, 4}},
                                           CraftCase{"CreatesThenBuffsTheRest", 0, 3, {2}}),
                         [](const auto& test) { return std::string(test.param.name); });

// Three creations are asked for. One piece reaches the board, the full board is reported once, and
// the repetition left over ends without a second log line.
TEST_F(PerformersTest, CreationOnAFullBoardIsLoggedOnceAndDropsTheRepetitions) {
    for (int position = 0; position < 15; ++position) run.put(BoardIndex::from_reading_position(position), 1);
    EventPtr create = event(TYPES::create);
    create->_payload = "TestTarget";
    create->_quantity = 3;
    run.run_chain({create});
    EXPECT_EQ(std::count(run.log_lines.begin(), run.log_lines.end(), "LOG_FULL"), 1);
    EXPECT_EQ(run.board->scan_tokens(TokenScan::name("TestTarget")).size(), 1u);
}

// ---- Leaving play ------------------------------------------------------------------------------

struct LeaveCase {
    const char* name;
    const char* kind;
    TYPES type;
    // Switches off the piece itself. An invincible piece in this state is no longer protected.
    bool exhausted;
    // Switches off the event and leaves the piece as it is. A cancelled destroy still logs that
    // the piece was protected.
    bool cancelled;
    bool stays;
    // The kinds recorded in the history as dead. A removed piece leaves the board without being
    // recorded here.
    std::vector<std::string> deaths;
    std::vector<std::string> log;
};

class LeaveTest : public PerformersTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveTest, DestroyAndRemove) {
    const LeaveCase& c = GetParam();
    auto target = run.put({1, 1}, c.kind);
    target->_active = !c.exhausted;
    EventPtr leave = event(c.type);
    leave->_primary = target->as_subject();
    leave->_active = !c.cancelled;
    run.run_chain({leave});

    EXPECT_EQ(run.board->get_token({1, 1}).get() == target, c.stays);
    EXPECT_EQ(run.history.deaths, c.deaths);
    EXPECT_EQ(run.log_lines, c.log);
    // Only a destroyed mourner's destroy hook runs.
    const auto performed = run.performed_labels();
    // The mourner's destroy hook is recognised by the event labelled "mourns" that is performed
    // after it.
    const bool mourned = std::find(performed.begin(), performed.end(), "mourns") != performed.end();
    EXPECT_EQ(mourned, c.type == TYPES::destroy && !c.stays && std::string(c.kind) == "TestMourner");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeaveTest,
    ::testing::Values(
        LeaveCase{"Destroyed", "TestMourner", TYPES::destroy, false, false, false, {"TestMourner"},
                  {"general destroy"}},
        LeaveCase{"InvinciblePieceIsProtected", "TestGuard", TYPES::destroy, false, false, true, {}, {"general protect"}},
        LeaveCase{"ExhaustedInvinciblePieceFalls", "TestGuard", TYPES::destroy, true, false, false, {"TestGuard"},
                  {"general destroy"}},
        LeaveCase{"CancelledDestroyProtects", "TestMourner", TYPES::destroy, false, true, true, {}, {"general protect"}},
        LeaveCase{"RemovedWithoutDeathOrHook", "TestMourner", TYPES::remove, false, false, false, {}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- Triggers ----------------------------------------------------------------------------------

TEST_F(PerformersTest, TriggerPingPongIsStoppedByTheGuard) {
    // A piece remembers the kind that triggered it last, and its own trigger aimed back at that
    // kind is dropped. Without this rule the two appear hooks would keep queuing each other.
    auto ping = run.put({0, 0}, "TestPing");
    auto pong = run.put({1, 0}, "TestPong");
    run.run_chain({trigger(ping, TRIGGER_TYPES::appear)});

    // Ping fires Pong, which remembers Ping; Pong's answer to Ping is dropped.
    EXPECT_EQ(g_appears, (std::vector<std::string>{"TestPing", "TestPong"}));
    EXPECT_EQ(pong->_last_triggered, std::optional<std::string>("TestPing"));
    // A trigger without a piece as source clears the memory, so Pong may fire Ping again.
    g_appears.clear();
    run.run_chain({trigger(pong, TRIGGER_TYPES::appear)});
    // Still empty after the chain: Ping's trigger back to Pong was dropped before it could write
    // Pong's memory.
    EXPECT_FALSE(pong->_last_triggered.has_value());
    EXPECT_EQ(g_appears, (std::vector<std::string>{"TestPong", "TestPing"}));
}

TEST_F(PerformersTest, TriggerOfKindAllQueuesEachHookInFrontInOrder) {
    for (const auto& [kind, expected] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"TestAll", {"appear", "passive", "support", "destroy", "created", "countdown", "absorb"}},
             {"TestTwoHooks", {"appear", "countdown"}}}) {
        auto piece = run.tokens.instantiate_token();  // off the board: it hears nothing
        piece->setup({}, kind, 1);
        EventPtr all = trigger(piece, TRIGGER_TYPES::all);
        // Marks the end of the queue. The hooks must go in front of it, although it was queued
        // before they existed.
        EventPtr behind = labelled("behind");
        run.add_event({all, behind}, InsertAt::end());
        // A single step performs the trigger of kind all and leaves its hooks waiting, so they can
        // be inspected before they run.
        ASSERT_EQ(run.runner.run_next_event(), StepResult::stepped);

        EXPECT_EQ(queued_triggers(), expected) << kind;
        EXPECT_EQ(run.runner.events().back(), behind) << kind;
        for (const auto& queued : run.runner.events()) {
            if (queued == behind) continue;
            EXPECT_EQ(queued->_source_type, SOURCE_TYPES::comp);
            EXPECT_FALSE(queued->_animate);
        }
        // Empties the queue before the next kind is tested; leftover hooks would otherwise show up
        // in its result.
        while (run.runner.run_next_event() == StepResult::stepped) {
        }
    }
}

struct TriggerCase {
    const char* name;
    TRIGGER_TYPES kind;
    bool target_active;
    // Only exhaust heeds a cancelled event: the piece stays active. Awake reactivates the piece
    // all the same.
    bool cancelled;
    bool active_after;
};

class TriggerStateTest : public PerformersTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerStateTest, ExhaustedAndCancelledTriggers) {
    const TriggerCase& c = GetParam();
    auto target = run.put({2, 2}, "TestTarget");
    target->_active = c.target_active;
    EventPtr fire = trigger(target, c.kind);
    fire->_active = !c.cancelled;
    run.run_chain({fire});
    EXPECT_EQ(target->_active, c.active_after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerStateTest,
    ::testing::Values(TriggerCase{"ExhaustWorks", TRIGGER_TYPES::exhaust, true, false, false},
                      TriggerCase{"CancelledExhaustIsDropped", TRIGGER_TYPES::exhaust, true, true, true},
                      TriggerCase{"AwakeReactivates", TRIGGER_TYPES::awake, false, false, true},
                      TriggerCase{"CancelledAwakeStillReactivates", TRIGGER_TYPES::awake, false, true, true}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- Attacks -----------------------------------------------------------------------------------

struct AttackCase {
    const char* name;
    int enemies;
    Stat health;
    Stat damage;
    // Travels in _tertiary; without it the damage counts once.
    std::optional<std::int64_t> multiplier;
    // Places counted from the front, starting at 0. Two negative values have their own meaning: -1
    // picks a random enemy and -2 the rearmost one.
    std::vector<int> targets;
    int quantity;
    bool infecting;
    // Health is not stopped at zero: 5 health hit for 7 ends at -2.
    std::vector<Stat> healths_after;  // every enemy the row was filled with, front to back
    std::vector<std::string> hooks;
    std::vector<std::string> log;
    // The strike count left on the event. A performed strike does not lower it here, a missing
    // enemy sets it to 0, and zero damage leaves it alone.
    int quantity_after;
    int post_attacks;
};

class AttackTest : public PerformersTest, public ::testing::WithParamInterface<AttackCase> {};

// Calls the performer directly, so the post-attack event stays in the queue and can be examined.
// In the first row 2 damage times 3 takes 6 from the front enemy and leaves 4 of 10.
TEST_P(AttackTest, OneStrike) {
    const AttackCase& c = GetParam();
    const auto enemies = run.fill_enemies(c.enemies, c.health);
    auto attacker = run.put({0, 0}, "TestAttacker");
    EventPtr attack = event(TYPES::attack);
    attack->_damage = c.damage;
    if (c.multiplier) attack->_tertiary = *c.multiplier;
    attack->_targets = SharedTargets(c.targets);
    attack->_quantity = c.quantity;
    attack->_payload = c.infecting;
    attack->_source_token = attacker->as_subject();
    performers.perform_attack(attack);

    std::vector<Stat> healths;
    for (const auto& enemy : enemies) healths.push_back(enemy->_health);
    EXPECT_EQ(healths, c.healths_after);
    EXPECT_EQ(g_post_attacks, c.hooks);
    EXPECT_EQ(run.log_lines, c.log);
    EXPECT_EQ(attack->_quantity, c.quantity_after);
    ASSERT_EQ(static_cast<int>(run.runner.events().size()), c.post_attacks);
    if (c.post_attacks == 0) return;
    // The follow-up event points back to its attack and carries the multiplied damage, the
    // infecting flag and the runner's count of beaten enemies.
    const Event& post = *run.runner.events().front();
    EXPECT_EQ(post._type, TYPES::post_attack);
    EXPECT_EQ(post._secondary_event, attack);
    EXPECT_EQ(post._damage, c.damage * c.multiplier.value_or(1));
    EXPECT_EQ(post._tertiary, Subject(c.infecting));
    EXPECT_EQ(post._payload.number(), run.runner.enemy_deaths);
}

// The random row has a single enemy so that the outcome is certain. A hit of 5 on 5 health beats
// without overkill, while 7 on 5 counts as both. Without enemies the hook still hears "did not
// attack"; with zero damage there is no hook, log line or follow-up at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttackTest,
    ::testing::Values(
        AttackCase{"DamageTimesMultiplierOnTheFront", 2, 10, 2, 3, {0}, 1, false, {4, 10},
                   {"attacked beaten 0 overkilled 0"}, {"attack 6"}, 1, 1},
        AttackCase{"RandomWithOneLivingEnemy", 1, 10, 4, std::nullopt, {-1}, 1, false, {6},
                   {"attacked beaten 0 overkilled 0"}, {"attack 4 TARGET_RANDOM"}, 1, 1},
        AttackCase{"RearmostEnemy", 3, 10, 4, std::nullopt, {-2}, 1, false, {10, 10, 6},
                   {"attacked beaten 0 overkilled 0"}, {"attack 4 TARGET_LAST_ENEMY"}, 1, 1},
        AttackCase{"AllFourBeaten", 4, 5, 5, std::nullopt, {0, 1, 2, 3}, 1, false, {0, 0, 0, 0},
                   {"attacked beaten 4 overkilled 0"}, {"attack 5 TARGET_ALL_ENEMIES"}, 1, 1},
        AttackCase{"TwoPlacesOverkilled", 3, 5, 7, std::nullopt, {1, 2}, 1, false, {5, -2, -2},
                   {"attacked beaten 2 overkilled 2"}, {"attack 7 TARGET_EXTRA_ENEMIES"}, 1, 1},
        AttackCase{"InfectionTakesNoHealth", 1, 10, 3, std::nullopt, {0}, 1, true, {10},
                   {"attacked beaten 0 overkilled 0"}, {"infect 3"}, 1, 1},
        AttackCase{"NoEnemyDropsTheStrikes", 0, 10, 3, std::nullopt, {0}, 3, false, {},
                   {"did not attack beaten 0 overkilled 0"}, {}, 0, 0},
        AttackCase{"ZeroDamageKeepsItsStrikes", 1, 10, 0, std::nullopt, {0}, 2, false, {10}, {}, {}, 2, 0}),
    [](const auto& test) { return std::string(test.param.name); });

// The event names neither a source nor targets, and the one enemy is infected all the same. Its 3
// damage becomes infection power and must not count as a highest attack.
TEST_F(PerformersTest, InfectingAttackGrowsTheInfectionAndLeavesTheStatistic) {
    const auto enemies = run.fill_enemies(1, 10);
    EventPtr attack = event(TYPES::attack);
    attack->_damage = 3;
    attack->_payload = true;
    performers.perform_attack(attack);
    ASSERT_NE(enemies[0]->find_ability("Infection"), nullptr);
    EXPECT_EQ(enemies[0]->find_ability("Infection")->power(), 3);
    EXPECT_TRUE(run.statistics.values.empty());
}

// The two records are guarded in different places. The run's set_best_hit overwrites without
// comparing, so the performer must hold back the weaker hit of 4; the highest attack is kept by
// the statistics double. With 1000 health the enemy outlives all three hits, 19 in total.
TEST_F(PerformersTest, BestHitAndHighestAttackOnlyGrow) {
    run.fill_enemies(1, 1000);
    auto attacker = run.put({0, 0}, "TestAttacker");
    run.best = BestHit{"Earlier", false, 5};
    for (const auto& [damage, best, highest] : std::vector<std::tuple<Stat, Stat, Stat>>{{6, 6, 6}, {4, 6, 6}, {9, 9, 9}}) {
        EventPtr attack = event(TYPES::attack);
        attack->_damage = damage;
        attack->_source_token = attacker->as_subject();
        performers.perform_attack(attack);
        EXPECT_EQ(run.best.damage, best) << damage;
        EXPECT_EQ(run.statistics.values["Highest Attack"], highest) << damage;
    }
    EXPECT_EQ(run.best.name, "TestAttacker");
}

// Unlike an infecting attack, infect also takes health, and here the multiplier counts: 2 times 3
// takes 6 of 10 and leaves 4. The infection itself grows by the plain 2, and the second target is
// never reached.
TEST_F(PerformersTest, InfectHitsOnlyTheFirstEnemyFoundAndGrowsByTheUnmultipliedAmount) {
    const auto enemies = run.fill_enemies(2, 10);
    EventPtr infect = event(TYPES::infect);
    infect->_damage = 2;
    infect->_tertiary = 3;
    infect->_targets = SharedTargets({0, 1});
    performers.perform_infect(infect);
    EXPECT_EQ(enemies[0]->_health, 4);
    EXPECT_EQ(enemies[0]->find_ability("Infection")->power(), 2);
    EXPECT_EQ(enemies[1]->_health, 10);
    EXPECT_EQ(enemies[1]->find_ability("Infection"), nullptr);
    EXPECT_TRUE(logged("LOG_SPREAD_INFECTION"));
}

// ---- Buffs -------------------------------------------------------------------------------------

TEST_F(PerformersTest, WholeSetBuffOfMinusTwoDoublesEveryAttacker) {
    auto on_board = run.put({0, 0}, 3);
    run.put({1, 0}, "TestGuard");  // no attacker: left out
    run.spawner->spawn_token();
    ASSERT_NE(run.spawner->token, nullptr);
    // Runs the spawner's own event now, so that it is not counted among the buffs below.
    run.runner.run_events();
    run.runner.run_out();  // its spawn event
    auto source = run.put({2, 0}, "TestTarget");
    std::vector<Stat> before;
    // The damage before the buff is noted for each card, because doubling can only be checked
    // against the old value.
    for (int tier = 1; tier <= 8; ++tier) before.push_back(run.cards->get_token_reference(tier)->get_damage());
    const Stat board_before = on_board->get_damage();
    const Stat source_before = source->get_damage();

    // Without a primary target the buff is split into one event per attacker. These are queued and
    // not applied at once, so the damage changes only when the chain runs.
    EventPtr whole = event(TYPES::buff);
    whole->_payload = BUFF_TYPES::damage;
    // A damage of -2 stands for doubling and does not subtract anything.
    whole->_damage = -2;
    whole->_source_token = source->as_subject();
    EventPtr queued_earlier = labelled("earlier");
    run.add_event({queued_earlier}, InsertAt::end());
    performers.perform_buff(whole);

    // Eight cards, the two attacking board pieces in reading order, the spawner; after what was queued.
    const auto& queued = run.runner.events();
    // Place 0 holds the earlier event, 1 to 8 the cards, 9 and 10 the board pieces and 11 the
    // spawner, 12 in all. TestGuard would make it 13 if non-attackers were not left out.
    ASSERT_EQ(queued.size(), 12u);
    EXPECT_EQ(queued.front(), queued_earlier);
    EXPECT_EQ(queued[9]->_primary, on_board->as_subject());
    EXPECT_EQ(queued[10]->_primary, source->as_subject());
    EXPECT_TRUE(queued[11]->_primary.is_spawner());
    for (std::size_t i = 1; i < queued.size(); ++i) EXPECT_EQ(queued[i]->_source_type, SOURCE_TYPES::comp);
    EXPECT_TRUE(logged("everywhere buff -2"));

    run.runner.run_events();
    run.runner.run_out();
    for (int tier = 1; tier <= 8; ++tier)
        EXPECT_EQ(run.cards->get_token_reference(tier)->get_damage(), 2 * before[static_cast<std::size_t>(tier - 1)])
            << tier;
    EXPECT_EQ(on_board->get_damage(), 2 * board_before);
    EXPECT_EQ(source->get_damage(), 2 * source_before);
}

struct BuffFilterCase {
    const char* name;
    const char* kind;
    BUFF_TYPES buff;
    bool changes;
};

class BuffFilterTest : public PerformersTest, public ::testing::WithParamInterface<BuffFilterCase> {};

// A damage buff needs a piece that attacks, while a level-up works on a piece that does not.
TEST_P(BuffFilterTest, OnlyTheStatsAPieceTakes) {
    const BuffFilterCase& c = GetParam();
    auto target = run.put({0, 0}, c.kind);
    // A fixed starting tier, so that a level-up is visible as tier 2.
    target->_tier = 1;
    EventPtr buff = event(TYPES::buff, SOURCE_TYPES::comp);
    buff->_primary = target->as_subject();
    buff->_payload = c.buff;
    buff->_damage = 1;
    performers.perform_buff(buff);
    const bool changed = c.buff == BUFF_TYPES::level_up ? target->_tier == 2 : target->temporary_damage() == 1;
    EXPECT_EQ(changed, c.changes);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuffFilterTest,
                         ::testing::Values(BuffFilterCase{"DamageOnAnAttacker", "TestTarget", BUFF_TYPES::damage, true},
                                           BuffFilterCase{"DamageOnANonAttacker", "TestGuard", BUFF_TYPES::damage, false},
                                           BuffFilterCase{"LevelUpOnANonAttacker", "TestGuard", BUFF_TYPES::level_up,
                                                          true}),
                         [](const auto& test) { return std::string(test.param.name); });

// Amounts add up across events, 2 and 3 making 5, and each event shows its own text.
TEST_F(PerformersTest, FutureAddsToTheMarketTotal) {
    auto source = run.put({0, 0}, "TestTarget");
    for (Stat amount : {2, 3}) {
        EventPtr future = event(TYPES::future);
        future->_damage = amount;
        future->_source_token = source->as_subject();
        performers.perform_future(future);
    }
    EXPECT_EQ(run.history.future_market, 5);
    EXPECT_EQ(run.shown, (std::vector<std::string>{"TEXT_MARKET_PLUS", "TEXT_MARKET_PLUS"}));
}

// ---- Card changes ------------------------------------------------------------------------------

struct ChangeCase {
    const char* name;
    std::optional<bool> answer;  // none: not asked
    bool changes;
};

class ChangeCardTest : public PerformersTest, public ::testing::WithParamInterface<ChangeCase> {};

// An unanswered question holds the runner on the change event itself, so "after" cannot overtake
// it. Without a question the whole chain runs through in one go.
TEST_P(ChangeCardTest, TheChainGoesOnWhereItStood) {
    const ChangeCase& c = GetParam();
    auto source = run.put({0, 0}, "TestTarget");
    EventPtr change = event(TYPES::change_card);
    // The tier of the card to replace. The payload names the new kind, _secondary asks for it
    // upgraded, and _tertiary decides whether the player is asked first.
    change->_primary = 3;
    change->_payload = "TestAttacker";
    change->_secondary = true;
    change->_tertiary = c.answer.has_value();
    change->_source_token = source->as_subject();
    change->_text = "change";
    StepResult result = run.run_chain({labelled("before"), change, labelled("after")});

    if (c.answer) {
        // The run stands still on the question; nothing after it has been performed.
        ASSERT_EQ(result, StepResult::held);
        ASSERT_TRUE(run.swap.open());
        EXPECT_EQ(run.swap.current, "Three");
        EXPECT_EQ(run.swap.offered, (SwapOffer{"TestAttacker", true}));
        EXPECT_EQ(run.performed_labels(), std::vector<std::string>{"before"});
        EXPECT_EQ(run.cards->get_token_reference(3)->_token_name, "Three");
        // Running again without an answer must neither perform anything nor put the question a
        // second time.
        EXPECT_EQ(run.runner.run_out(), StepResult::held);  // still waiting

        // The answer closes the question and lets the runner go on. The change event then calls
        // ask_swap again, which recognises the event, returns the answer and clears the question,
        // so the count stays at 1.
        run.swap.answer = *c.answer;
        result = run.runner.run_out();
        EXPECT_EQ(run.swap.asked, 1);
    }
    EXPECT_EQ(result, StepResult::idle);
    // Labels are compared up to and including "after", so whatever is performed behind it does not
    // matter here.
    const auto performed = run.performed_labels();
    std::vector<std::string> expected{"before"};
    expected.push_back("change");
    expected.push_back("after");
    // A declined change has nothing performed but the event itself.
    EXPECT_EQ(std::vector<std::string>(performed.begin(), std::find(performed.begin(), performed.end(), "after") + 1),
              expected);
    const auto card = run.cards->get_token_reference(3);
    EXPECT_EQ(card->_token_name, c.changes ? "TestAttacker" : "Three");
    EXPECT_EQ(card->_upgraded, c.changes);
    EXPECT_EQ(logged("LOG_FORMAT_CHANGE TestAttacker+"), c.changes);
}

INSTANTIATE_TEST_SUITE_P(Answers, ChangeCardTest,
                         ::testing::Values(ChangeCase{"WithoutQuestion", std::nullopt, true},
                                           ChangeCase{"PlayerSaysNo", false, false},
                                           ChangeCase{"PlayerSaysYes", true, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// The set has tiers 1 to 8, and 0 and 9 lie just outside. The tier has to be rejected before the
// question, since _tertiary would otherwise open it.
TEST_F(PerformersTest, CardChangeOutsideTheSetDoesNothing) {
    for (int tier : {0, 9}) {
        EventPtr change = event(TYPES::change_card);
        change->_primary = tier;
        change->_payload = "TestAttacker";
        change->_tertiary = true;
        performers.perform_change_card(change);
    }
    EXPECT_FALSE(run.swap.open());
    EXPECT_EQ(run.cards->get_set_names(),
              (std::vector<std::string>{"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight"}));
}

// A payload of true removes the upgrade, false grants it. The steps include removing one that is
// not there and granting one twice, neither of which changes anything. The name stays "Two"
// throughout because the upgrade is a separate flag.
TEST_F(PerformersTest, UpgradeAndItsRemoval) {
    for (const auto& [remove, upgraded_after] : std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {false, true}, {true, false}}) {
        EventPtr upgrade = event(TYPES::upgrade);
        upgrade->_primary = run.cards->get_token_reference(2)->as_subject();
        upgrade->_payload = remove;
        performers.perform_upgrade(upgrade);
        EXPECT_EQ(run.cards->get_token_reference(2)->_upgraded, upgraded_after);
        EXPECT_EQ(run.cards->get_token_reference(2)->_token_name, "Two");
    }
}

}  // namespace
}  // namespace tierfall::performer_testing
