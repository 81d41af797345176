// Appear attackers with side effects and card listeners: what each queues around its attack on a
// small board (the neighbour it destroys, exhausts or eats, what it creates, how it grows), and
// how a card of the set answers another card being chosen. "TestIngredient" and "TestEnemy" are
// the board tests' synthetic kinds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rules/core/token.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::token_testing {
namespace {

// The run's hearts, rerolls, last attacker and log lines, kept.
class KeptRecords : public RunRecords {
public:
    int hearts() const override { return hearts_; }
    void change_hearts(int value) override { hearts_ = value; }
    int rerolls() const override { return rerolls_; }
    void change_rerolls(int count) override { rerolls_ = count; }
    // Flattens each call to one line, so a test can compare plain strings: verb "improve", amount
    // 1 and everywhere set give "improve 1 everywhere". Both subjects are dropped, so a log line
    // cannot tell which piece grew.
    void value_log(std::string_view verb, std::int64_t amount, const Subject&, const Subject&,
                   bool everywhere) override {
        logs.push_back(std::string(verb) + " " + std::to_string(amount) + (everywhere ? " everywhere" : ""));
    }
    // Public so that a test can set the starting count directly; the Piranha test sets 1 to reach
    // zero with a single loss.
    int hearts_ = 4;
    int rerolls_ = 0;
    std::vector<std::string> logs;
};

// Copies the name into its own string, because the string_view it receives may point at text that
// is gone by the time the test reads last_.
class KeptEnemies : public RunEnemies {
public:
    std::string last_enemy() const override { return last_; }
    void set_last_enemy(std::string_view name) override { last_ = std::string(name); }
    std::string last_;
};

// Swaps in the two keepers above by returning its own members, so whatever a token writes through
// the run can be read from kept and row afterwards. A test that checks hearts, rerolls or logs
// needs this run rather than a plain FakeRun.
class SideRun : public FakeRun {
public:
    RunRecords& records() override { return kept; }
    RunEnemies& enemy_row() override { return row; }
    KeptRecords kept;
    KeptEnemies row;
};

// Keeps the order of all_queued(), so front() and back() of the result are the first and last
// events of that type. The quiet listener fixture defines a function with the same signature in
// the enclosing namespace; including it here would make every unqualified call ambiguous.
std::vector<EventPtr> of_type(const FakeRun& run, TYPES type) {
    std::vector<EventPtr> found;
    for (const EventPtr& event : run.all_queued())
        if (event->_type == type) found.push_back(event);
    return found;
}

// Comparing this whole list checks the order and also that nothing extra was queued, which of_type
// alone would let pass.
std::vector<TYPES> types_of(const FakeRun& run) {
    std::vector<TYPES> types;
    for (const EventPtr& event : run.all_queued()) types.push_back(event->_type);
    return types;
}

// ---- Acting on a neighbour ------------------------------------------------------------------

TEST(NeighbourActs, HoleDestroysARandomNeighbourAndDemonTheWeakestFirstInOrder) {
    // Only two of the four pieces around the Hole may be chosen: the one to the right and the one
    // above.
    FakeRun run;
    auto hole = run.place({1, 1}, "Hole", 5, true);
    auto right = run.place({2, 1}, "TestBasic", 3);
    auto above = run.place({1, 0}, "TestBasic", 1);
    run.place({0, 0}, "TestBasic", 1);    // diagonal: no neighbour
    run.place({1, 2}, "TestFood", 0);     // foods are no neighbours
    hole->appear();
    auto events = run.all_queued();
    // An ASSERT and not an EXPECT, because the lines below index the list and would read past its
    // end if an event were missing.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]->_type, TYPES::destroy);
    EXPECT_EQ(events[0]->_source_type, SOURCE_TYPES::appear);
    Token* victim = events[0]->_primary.token().get();
    // The pick is random, so either neighbour is accepted and the test does not depend on the
    // generator's seed.
    EXPECT_TRUE(victim == right.get() || victim == above.get());
    EXPECT_EQ(events[1]->_type, TYPES::attack);
    EXPECT_EQ(events[1]->_damage, 10);

    // Tiers 3 right and 3 below: the right-hand one; a lower tier anywhere wins.
    FakeRun tie;
    // A second run, so that nothing from the Hole's board can be a candidate for the Demon.
    auto demon = tie.place({1, 1}, "Demon", 4);
    auto demon_right = tie.place({2, 1}, "TestBasic", 3);
    tie.place({1, 2}, "TestBasic", 3);
    demon->appear();
    ASSERT_EQ(tie.all_queued().size(), 2u);
    EXPECT_TRUE(tie.all_queued()[0]->_primary.token().same_as(demon_right.get()));
    EXPECT_EQ(tie.all_queued()[1]->_targets.places(), (std::vector<int>{0, 1, 2, 3}));
    // appear() adds to the queue, so without this the check of the first event below would still
    // see the earlier victim.
    tie.queued.clear();
    // Tier 2 against the two pieces of tier 3: the lower tier now decides, where before only the
    // order of the cells did.
    auto weakest = tie.place({1, 0}, "TestBasic", 2);
    demon->appear();
    EXPECT_TRUE(tie.all_queued()[0]->_primary.token().same_as(weakest.get()));
}

TEST(NeighbourActs, BoxingGloveExhaustsAnActiveNeighbourAndHitsByItsTier) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        FakeRun run;
        auto glove = run.place({0, 0}, "BoxingGlove", 3, upgraded);
        auto sleeping = run.place({1, 0}, "TestBasic", 7);
        // Asleep and of a higher tier on purpose: if the glove counted it, the damage would be 7
        // or 14 instead of 5 or 10.
        sleeping->_active = false;
        auto awake = run.place({0, 1}, "TestBasic", 5);
        glove->appear();
        const auto events = run.all_queued();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0]->_payload.trigger_type(), TRIGGER_TYPES::exhaust);
        EXPECT_TRUE(events[0]->_primary.token().same_as(awake.get()));
        EXPECT_TRUE(events[0]->_animate);
        // The damage is the tier of the exhausted piece, 5, and twice that when upgraded.
        EXPECT_EQ(events[1]->_damage, upgraded ? 10 : 5);
    }
}

TEST(NeighbourActs, SkunkStrikesAndReachesFurtherForEachIngredientBesideIt) {
    FakeRun run;
    auto skunk = run.place({1, 1}, "Skunk", 3, true);
    // With no ingredient beside it there are no further strikes and only the first place is a
    // target. The values are asked for again after each placement, so they must follow the board
    // as it stands and not as it was when the Skunk arrived.
    EXPECT_EQ(skunk->get_multistrike(), 0);
    EXPECT_EQ(skunk->get_targets(), (std::vector<int>{0}));
    run.place({2, 1}, "TestIngredient", 0);
    // This Skunk is upgraded, and each ingredient is worth two: two more strikes, and two more
    // targets on top of the first, 1 + 2 = 3.
    EXPECT_EQ(skunk->get_multistrike(), 2);
    EXPECT_EQ(skunk->get_targets(), (std::vector<int>{0, 1, 2}));
    run.place({0, 1}, "TestIngredient", 0);
    // The strikes go on growing to 2 + 2 = 4, while the targets, 1 + 4 = 5 by the same count, stop
    // at the four places of the row.
    EXPECT_EQ(skunk->get_multistrike(), 4);
    EXPECT_EQ(skunk->get_targets(), (std::vector<int>{0, 1, 2, 3}));  // never more than four
}

// ---- Eating first ---------------------------------------------------------------------------

TEST(EatingAttackers, RabbitEatsThenAttacksFromItsCallback) {
    FakeRun run;
    auto rabbit = run.place({1, 1}, "Rabbit", 4);
    auto food = run.place({1, 2}, "TestFood", 0);
    run.place({2, 1}, "TestIngredient", 0);  // not food for a Rabbit
    rabbit->appear();
    // The attack is absent on purpose: it waits for the callback, which stands behind the meal, so
    // that the damage can include what the meal gave.
    EXPECT_EQ(types_of(run), (std::vector<TYPES>{TYPES::animate, TYPES::consume, TYPES::callback}));
    const auto events = run.all_queued();
    EXPECT_TRUE(events[0]->_source_token.token().same_as(food.get()));
    EXPECT_TRUE(events[1]->_primary.token().same_as(rabbit.get()));
    EXPECT_TRUE(events[1]->_secondary.token().same_as(food.get()));
    // The animate event queued first already names the food, and the meal itself is not animated a
    // second time.
    EXPECT_FALSE(events[1]->_animate);

    // The fake run only records events and does not carry them out. The test therefore plays the
    // meal's part by hand, giving 2 temporary damage, and then calls the callback itself: 7 in
    // all, of which 5 are the Rabbit's own.
    run.queued.clear();
    rabbit->set_temporary_damage(2);  // what the meal gave
    rabbit->callback();
    ASSERT_EQ(of_type(run, TYPES::attack).size(), 1u);
    EXPECT_EQ(of_type(run, TYPES::attack)[0]->_damage, 7);
}

TEST(EatingAttackers, MouseCooksWithAnIngredientThenAttacksAndBreeds) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        FakeRun run;
        auto mouse = run.place({0, 0}, "Mouse", 2, upgraded);
        run.place({1, 0}, "TestIngredient", 0);
        mouse->appear();
        // An ingredient is combined, where the Rabbit's food was consumed; the attack again waits
        // for the callback.
        EXPECT_EQ(types_of(run), (std::vector<TYPES>{TYPES::animate, TYPES::combine, TYPES::callback}));
        run.queued.clear();
        mouse->callback();
        const auto events = run.all_queued();
        // One attack, then one new token, or two when upgraded.
        ASSERT_EQ(events.size(), upgraded ? 3u : 2u);
        EXPECT_EQ(events[0]->_type, TYPES::attack);
        // Starts at 1 to pass over the attack. The number in the payload is 2, the tier the Mouse
        // was placed with.
        for (std::size_t i = 1; i < events.size(); ++i) {
            EXPECT_EQ(events[i]->_type, TYPES::create);
            EXPECT_EQ(events[i]->_payload.number(), 2);
        }
    }
}

TEST(EatingAttackers, LifeBuoyFeedsUpToItsPowerOfFoodsToTheSpawner) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        // Gives the run a piece waiting in the spawner, and shares ownership of it so that it
        // lives as long as the run does.
        class WithSpawner : public RunPieces {
        public:
            explicit WithSpawner(std::shared_ptr<Token> piece) : piece_(std::move(piece)) {}
            std::shared_ptr<Token> spawner_piece() const override { return piece_; }
            std::shared_ptr<Token> piece_;
        };
        // pieces() dereferences spawner, which is null until the assignment below. The make() call
        // in that same statement still runs before it is set, so neither it nor anything earlier
        // may ask for the pieces.
        struct BuoyRun : FakeRun {
            std::unique_ptr<RunPieces> spawner;
            RunPieces& pieces() override { return *spawner; }
        } buoy_run;
        buoy_run.spawner = std::make_unique<WithSpawner>(buoy_run.make("TestBasic", 1));
        auto buoy = buoy_run.place({1, 1}, "LifeBuoy", 3, upgraded);
        // Three foods lie beside the buoy, more than the one or two it may feed, so the count of
        // meals below shows its limit and not a shortage of food.
        for (BoardIndex cell : {BoardIndex{0, 1}, BoardIndex{2, 1}, BoardIndex{1, 0}}) buoy_run.place(cell, "TestFood", 0);
        buoy->appear();
        const auto meals = of_type(buoy_run, TYPES::consume);
        ASSERT_EQ(meals.size(), upgraded ? 2u : 1u);
        // The eater is the piece in the spawner and not the buoy, which only hands the food over.
        for (const EventPtr& fed : meals) EXPECT_TRUE(fed->_primary.is_spawner());
        EXPECT_TRUE(of_type(buoy_run, TYPES::attack).empty());
    }
}

TEST(EatingAttackers, SealKeepsALikenessOfItsMealAndCopiesItAfterEachKill) {
    FakeRun run;
    auto seal = run.place({0, 0}, "Seal", 4);
    run.place({1, 0}, "TestFood", 0);
    seal->appear();
    // Stops the test here if no likeness was kept, since the next line dereferences it.
    ASSERT_TRUE(seal->_sub_token);
    EXPECT_EQ(seal->_sub_token->_token_name, "TestFood");

    run.queued.clear();
    EventPtr post = make_event(SOURCE_TYPES::comp, TYPES::post_attack);
    post->_primary = seal->as_subject();
    // The payload of a post_attack event is the number of kills: 0 must leave the Seal quiet and 1
    // must make it copy. The same event object is used for both, with only this value changed in
    // between.
    post->_payload = 0;
    seal->event_check(post);  // no kill
    EXPECT_TRUE(run.queued.empty());
    post->_payload = 1;
    seal->event_check(post);
    const auto copies = of_type(run, TYPES::create);
    ASSERT_EQ(copies.size(), 1u);
    // The create event carries the kept token itself rather than a name or a tier, so the copy is
    // made from that very piece.
    EXPECT_TRUE(copies[0]->_payload.token().same_as(seal->_sub_token.get()));
}

// ---- Growing --------------------------------------------------------------------------------

TEST(GrowingAttackers, KeyGrowsTheWholeKindAfterBuildingItsAttack) {
    SideRun run;
    auto key = run.place({0, 0}, "Key", 3);
    auto other = run.place({1, 0}, "Key", 3);
    // Both keys now point at one ability object, so growth that either of them stores there shows
    // on the other.
    other->_token_ability = key->_token_ability;
    key->appear();
    other->appear();
    const auto attacks = of_type(run, TYPES::attack);
    ASSERT_EQ(attacks.size(), 2u);
    // Each attack is built before its key grows the kind: the first strikes for 3, the second
    // already has the first key's growth and strikes for 4, and after both the damage stands at 5.
    EXPECT_EQ(attacks[0]->_damage, 3);
    EXPECT_EQ(attacks[1]->_damage, 4);
    EXPECT_EQ(key->get_damage(), 5);
    EXPECT_EQ(run.kept.logs, (std::vector<std::string>{"improve 1 everywhere", "improve 1 everywhere"}));

    // The Old Key grows the piece alone.
    auto old = run.place({2, 0}, "OldKey", 4);
    auto old_other = run.place({3, 0}, "OldKey", 4);
    // Shared here as well, to prove the opposite: the first Old Key goes from 10 to 20 while the
    // other stays at 10, so its growth cannot lie in the shared ability.
    old_other->_token_ability = old->_token_ability;
    old->appear();
    EXPECT_EQ(old->get_damage(), 20);
    EXPECT_EQ(old_other->get_damage(), 10);
    // The log line lacks "everywhere", because only the one piece improved.
    EXPECT_EQ(run.kept.logs.back(), "improve 10");
}

TEST(GrowingAttackers, SaxophoneGrowsOnlyWhileTheFirstCardHasNoAttack) {
    SideRun run;
    // Slot 1 holds the first card of the set, the one the Saxophone looks at; replacing it below
    // is enough to change the answer at the next appearance.
    run.cards[1] = run.make("TestBasic", 1);  // an attacking first card
    auto sax = run.place({0, 0}, "Saxophone", 3, true);
    sax->appear();
    EXPECT_EQ(sax->get_damage(), 2);
    run.cards[1] = run.make("TestPlain", 1);
    sax->appear();
    // The queue was not cleared, so back() picks the attack of the second appearance. It still
    // strikes for 2, though the damage read afterwards is 4.
    EXPECT_EQ(of_type(run, TYPES::attack).back()->_damage, 2);  // it grows from the next attack on
    EXPECT_EQ(sax->get_damage(), 4);
}

TEST(GrowingAttackers, PiranhaDestroyedGrowsTheKindAndCostsAHeart) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        SideRun run;
        // One heart left, so a single destruction brings the count to 0 and the loss has to be put
        // down to the Piranha as the last enemy.
        run.kept.hearts_ = 1;
        auto piranha = run.place({0, 0}, "Piranha", 2, upgraded);
        // The cell is emptied before the hook runs, so the piece acts from off the board; the
        // local pointer keeps it alive.
        run.cells[0] = nullptr;
        piranha->destroy();
        // The lost heart and the growth are applied at once through the records and the ability,
        // so no event is expected.
        EXPECT_TRUE(run.queued.empty());
        EXPECT_EQ(run.kept.hearts_, 0);
        EXPECT_EQ(run.row.last_, "Your Piranha");
        EXPECT_EQ(piranha->get_damage(), upgraded ? 4 : 2);
        EXPECT_EQ(piranha->_token_ability->_power, upgraded ? 4 : 2);
        piranha->destroy();
        // The second destruction adds as much as the first: 2 + 2 = 4, and 4 + 4 = 8 when
        // upgraded.
        EXPECT_EQ(piranha->get_damage(), upgraded ? 8 : 4);
    }
}

TEST(GrowingAttackers, BasketballAttacksAgainHarderWhileItKillsAndThenSpendsTheGrowth) {
    FakeRun run;
    auto ball = run.place({0, 0}, "Basketball", 3);
    // The second argument is the number of kills. Each call with a kill adds 4 to the ball before
    // it queues the next attack: 4 + 4 = 8, then 4 + 8 = 12.
    ball->post_attack(true, 1, false, 0);
    ball->post_attack(true, 2, false, 0);
    const auto attacks = of_type(run, TYPES::attack);
    ASSERT_EQ(attacks.size(), 2u);
    EXPECT_EQ(attacks[0]->_damage, 8);
    EXPECT_EQ(attacks[1]->_damage, 12);
    EXPECT_FALSE(attacks[0]->_secondary.is_true());
    // No kill, yet the third argument says that the buffs are kept, so both gains of 4 remain. The
    // next call neither finds a target nor keeps buffs, and the growth is spent.
    ball->post_attack(true, 0, true, 0);  // kept buffs
    EXPECT_EQ(ball->temporary_damage(), 8);
    ball->post_attack(false, 0, false, 0);  // found nobody
    EXPECT_EQ(ball->temporary_damage(), 0);

    run.queued.clear();
    ball->post_attack(true, 1, true, 0);
    // The flag for kept buffs travels on with the new attack; without a kept buff it was false
    // above.
    EXPECT_TRUE(of_type(run, TYPES::attack).front()->_secondary.is_true());
}

TEST(GrowingAttackers, SkeletonHitsHarderForEverySkeletonDestroyedAndCrumblesAfterItsAttack) {
    FakeRun run;
    auto skeleton = run.place({0, 0}, "Skeleton", 0, true);
    // Two of the three names match, and only those count: 2 + 2 × 2 = 6 for the upgraded Skeleton.
    // The unrelated name shows that deaths of other kinds are passed over.
    run.records().history().deaths = {"Skeleton", "One", "Skeleton"};
    EXPECT_EQ(skeleton->get_damage(), 2 + 2 * 2);
    skeleton->appear();
    // The attack has to stand before the destroy event, so that the Skeleton strikes before it is
    // gone.
    EXPECT_EQ(types_of(run), (std::vector<TYPES>{TYPES::attack, TYPES::destroy}));
    EXPECT_TRUE(run.all_queued()[1]->_primary.token().same_as(skeleton.get()));
}

// ---- Creating ---------------------------------------------------------------------------------

TEST(CreatingAttackers, AntBringsExhaustedTokensOfItsTierOrAntsWithoutACard) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        FakeRun run;
        auto ant = run.place({0, 0}, "Ant", 1, upgraded);
        ant->appear();
        // A tier of 0 means there is no card to refer to, so this Ant asks for its tokens by name,
        // where the first asked by its tier number, 1.
        auto spawnable = run.place({1, 0}, "Ant", 0, upgraded);
        spawnable->appear();
        const auto creates = of_type(run, TYPES::create);
        ASSERT_EQ(creates.size(), upgraded ? 4u : 2u);
        EXPECT_EQ(creates.front()->_payload.number(), 1);
        // back() belongs to the second Ant, since it appeared last; each Ant adds one create
        // event, or two when upgraded.
        EXPECT_EQ(*creates.back()->_payload.name(), "Ant");
        for (const EventPtr& create : creates) EXPECT_TRUE(create->_tertiary.is_true());
        EXPECT_EQ(types_of(run).front(), TYPES::attack);
    }
}

TEST(CreatingAttackers, CoffeeBrewsTeaAndHitsHarderForEveryTea) {
    FakeRun run;
    auto coffee = run.place({0, 0}, "Coffee", 3, true);
    coffee->appear();
    // The upgraded Coffee queues two brews and no attack of its own. The Teas below are placed by
    // hand, because the queued events are not carried out.
    EXPECT_EQ(types_of(run), (std::vector<TYPES>{TYPES::create, TYPES::create}));
    EXPECT_EQ(coffee->get_damage(), 2);
    run.place({3, 3}, "Tea", 0);
    run.place({2, 3}, "Tea", 0);
    EXPECT_EQ(coffee->get_damage(), 2 + 2 * 2);
}

TEST(CreatingAttackers, GoatMakesAStrawberryAndStrikesAsHardAsOneGives) {
    FakeRun run;
    auto goat = run.place({0, 0}, "Goat", 3);
    // Goat reads its damage from the run's reference piece of this name, so the test decides how
    // much a Strawberry gives.
    run.spawnables["Strawberry"] = run.make("TestFood", 0);  // gives 2
    goat->appear();
    const auto events = run.all_queued();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(*events[0]->_payload.name(), "Strawberry");
    // The attack waits for a callback behind the create event, as it does for the eaters above.
    EXPECT_EQ(events[1]->_type, TYPES::callback);
    EXPECT_EQ(goat->get_damage(), 2);
    run.spawnables["Strawberry"]->set_temporary_damage(3);
    // 2 + 3 = 5: the reference piece is read at each question and its value is not kept from the
    // first one.
    EXPECT_EQ(goat->get_damage(), 5);
    // This Goat is set up with an empty board, so there is no run to ask for a Strawberry, and it
    // must still show 2.
    auto shown = Token::create();
    shown->setup({}, "Goat", 3);
    EXPECT_EQ(shown->get_damage(), 2);  // outside a run
}

TEST(CreatingAttackers, SkullLeavesTokensOfItsTierAndRamFruitWhenItFindsNobody) {
    for (const bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded ? "upgraded" : "plain");
        FakeRun run;
        auto skull = run.place({0, 0}, "Skull", 2, upgraded);
        run.cells[0] = nullptr;
        skull->destroy();
        const auto creates = of_type(run, TYPES::create);
        ASSERT_EQ(creates.size(), upgraded ? 2u : 1u);
        EXPECT_EQ(creates[0]->_payload.number(), 2);
        EXPECT_EQ(creates[0]->_source_type, SOURCE_TYPES::destroyed);

        run.queued.clear();
        auto ram = run.place({1, 1}, "Ram", 3, upgraded);
        // The first argument says whether the attack found anyone; if it did, the Ram leaves no
        // fruit.
        ram->post_attack(true, 0);
        EXPECT_TRUE(run.queued.empty());
        ram->post_attack(false, 0);
        EXPECT_EQ(of_type(run, TYPES::create).size(), upgraded ? 2u : 1u);
        // The damage follows the run's history of eaten or made fruit: 1 + 3 = 4, and 2 + 3 × 2 =
        // 8 when upgraded.
        run.records().history().strawberries_and_bananas = 3;
        EXPECT_EQ(ram->get_damage(), upgraded ? 2 + 3 * 2 : 1 + 3);
    }
}

// ---- Other effects --------------------------------------------------------------------------------

TEST(OtherEffects, NewspaperCountsItsDamageInItsPowerAndBuffsTheSpawner) {
    FakeRun run;
    auto paper = run.place({0, 0}, "Newspaper", 4);
    EXPECT_EQ(paper->get_power(), 8);
    paper->appear();
    const auto buffs = of_type(run, TYPES::buff);
    ASSERT_EQ(buffs.size(), 1u);
    EXPECT_TRUE(buffs[0]->_primary.is_spawner());
    // The buff is as strong as get_power() reports, 8, so the Newspaper's own damage reaches the
    // spawner through it.
    EXPECT_EQ(buffs[0]->_damage, 8);
}

TEST(OtherEffects, BowExhaustsItselfAndWakingItMakesItAppearAgain) {
    FakeRun run;
    auto bow = run.place({0, 0}, "Bow", 3);
    bow->appear();
    EXPECT_EQ(types_of(run), (std::vector<TYPES>{TYPES::attack, TYPES::trigger}));
    EXPECT_EQ(run.all_queued()[1]->_payload.trigger_type(), TRIGGER_TYPES::exhaust);
    run.queued.clear();
    EventPtr wake = make_event(SOURCE_TYPES::appear, TYPES::trigger);
    wake->_payload = TRIGGER_TYPES::awake;
    // The same wake event is shown twice, first for another piece and then for the Bow, so the
    // subject is the one thing that can make the difference.
    wake->_primary = run.place({1, 0}, "TestBasic")->as_subject();
    bow->event_check(wake);  // another's waking
    EXPECT_TRUE(run.queued.empty());
    wake->_primary = bow->as_subject();
    bow->event_check(wake);
    ASSERT_EQ(run.queued.size(), 1u);
    // The answer is anchored to the waking it heard, which ties its place in the queue to that
    // event.
    EXPECT_EQ(run.queued[0].anchor, wake);
    EXPECT_EQ(run.queued[0].events[0]->_payload.trigger_type(), TRIGGER_TYPES::appear);
    EXPECT_EQ(run.queued[0].events[0]->_source_type, SOURCE_TYPES::passive);
}

TEST(OtherEffects, DiceWinsRerollsOnlyForAnOverkill) {
    SideRun run;
    run.kept.rerolls_ = 3;
    auto dice = run.place({0, 0}, "Dice", 3, true);
    // The last argument counts overkills: this kill has none and wins nothing, the one below has
    // one and takes the upgraded Dice from 3 rerolls to 5.
    dice->post_attack(true, 1, false, 0);  // to 0 health exactly
    EXPECT_EQ(run.kept.rerolls_, 3);
    dice->set_temporary_damage(4);
    dice->post_attack(true, 1, false, 1);
    EXPECT_EQ(run.kept.rerolls_, 5);
    EXPECT_EQ(dice->temporary_damage(), 0);
}

TEST(OtherEffects, MotorChairBanksItsKillingDamageForTheNextMarket) {
    FakeRun run;
    auto chair = run.place({0, 0}, "MotorChair", 4, true);
    EventPtr post = make_event(SOURCE_TYPES::comp, TYPES::post_attack);
    post->_primary = chair->as_subject();
    post->_damage = 10;
    // The same 10 damage without a kill must bank nothing; only the kill count changes before the
    // second showing.
    post->_payload = 0;
    chair->event_check(post);
    EXPECT_TRUE(run.queued.empty());
    post->_payload = 1;
    chair->event_check(post);
    const auto banked = of_type(run, TYPES::future);
    ASSERT_EQ(banked.size(), 1u);
    EXPECT_EQ(banked[0]->_damage, 10);
    EXPECT_EQ(banked[0]->_source_type, SOURCE_TYPES::destroyed);
}

TEST(OtherEffects, SlotsAttacksOnAMergeAndScooterWorksOnlyOnTheCentre) {
    FakeRun run;
    auto slots = run.place({0, 0}, "Slots", 5);
    // The second Slots is the merge result, and the piece whose hook is called is the one that
    // attacks.
    slots->support(*run.place({1, 0}, "Slots", 5));
    ASSERT_EQ(of_type(run, TYPES::attack).size(), 1u);
    EXPECT_EQ(of_type(run, TYPES::attack)[0]->_source_type, SOURCE_TYPES::support);

    run.queued.clear();
    // On (1,1) the Scooter stays ready; on the edge cell (0,1) it queues its own exhaustion.
    run.place({1, 1}, "Scooter", 3)->first_appear();
    EXPECT_TRUE(run.queued.empty());
    run.place({0, 1}, "Scooter", 3)->first_appear();
    ASSERT_EQ(run.all_queued().size(), 1u);
    EXPECT_EQ(run.all_queued()[0]->_payload.trigger_type(), TRIGGER_TYPES::exhaust);
}

// ---- Card listeners -----------------------------------------------------------------------------

EventPtr chosen(const std::shared_ptr<Token>& card, SOURCE_TYPES source = SOURCE_TYPES::comp) {
    // By default the choice comes from the source the listeners take as the player's own; the
    // CryptoCoin test passes another one to show that it is ignored.
    EventPtr select = make_event(source, TYPES::select);
    select->_primary = card->as_subject();
    return select;
}

TEST(CardListeners, CrutchesGrowsByEachUpgradedAttackingCardsDamage) {
    FakeRun run;
    auto crutches = run.make("Crutches", 2, true);
    crutches->event_check(chosen(run.make("TestStriker", 3, false)));  // not upgraded
    crutches->event_check(chosen(run.make("TestBuffer", 3, true)));    // no attack
    crutches->event_check(chosen(run.make("Crutches", 3, true)));      // its own kind
    // Still the starting 4, so none of the three cards above was counted; each fails exactly one
    // of the conditions.
    EXPECT_EQ(crutches->get_damage(), 4);
    crutches->event_check(chosen(run.make("TestStriker", 3, true)));  // damage 6
    // The upgraded Crutches take twice the card's damage: 4 + 6 × 2 = 16.
    EXPECT_EQ(crutches->get_damage(), 4 + 6 * 2);
}

TEST(CardListeners, CryptoCoinFlipsBetweenPlainAndUpgradedOnTheCardChoices) {
    FakeRun run;
    auto coin = run.make("CryptoCoin", 4);
    coin->event_check(chosen(run.make("TestStriker", 3, true), SOURCE_TYPES::passive));  // not chosen by the player
    EXPECT_TRUE(run.queued.empty());
    coin->event_check(chosen(run.make("TestStriker", 3, true)));
    auto events = run.all_queued();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->_type, TYPES::upgrade);
    EXPECT_TRUE(events[0]->_primary.token().same_as(coin.get()));

    run.queued.clear();
    // An upgraded coin goes back by having its card changed: slot 4, which is the coin's tier,
    // gets the same name with the upgraded flag off.
    auto upgraded = run.make("CryptoCoin", 4, true);
    upgraded->event_check(chosen(run.make("TestStriker", 3, true)));
    events = run.all_queued();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->_type, TYPES::change_card);
    EXPECT_EQ(events[0]->_primary.number(), 4);
    EXPECT_EQ(*events[0]->_payload.name(), "CryptoCoin");
    EXPECT_FALSE(events[0]->_secondary.is_true());
    EXPECT_FALSE(events[0]->_animate);
}

TEST(CardListeners, RoboticArmImprovesItsKindPowerTimesAndNeverBeyondFourEnemies) {
    FakeRun run;
    auto arm = run.make("RoboticArm", 2, true);
    TokenAbility& kind = *arm->_token_ability;
    for (int choice = 0; choice < 20; ++choice) arm->event_check(chosen(run.make("TestStriker", 3, true)));
    // Which of the three values an improvement goes to varies, so the test adds them up. One is
    // taken off because a kind starts with one target that was not gained.
    const Stat gained = kind._extra_damage + kind._multistrike + static_cast<Stat>(kind._targets.size()) - 1;
    EXPECT_EQ(gained, 40);  // two improvements for each of the twenty cards
    // Once all four places are covered, further improvements must go to damage or strikes; were
    // they lost instead, the sum above would fall short of 40.
    EXPECT_EQ(kind._targets, (std::vector<int>{0, 1, 2, 3}));
    arm->event_check(chosen(run.make("RoboticArm", 3, true)));  // its own kind
    EXPECT_EQ(kind._extra_damage + kind._multistrike + static_cast<Stat>(kind._targets.size()) - 1, 40);
}

}  // namespace
}  // namespace tierfall::token_testing
