// The powers through a seeded standard run: taken as the market takes them, then heard events,
// stat reads and the changes they make to the set and the board, plain and upgraded.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "rules/core/cards.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/registry.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/market/market.hpp"
#include "rules/tokens/kind_helpers.hpp"
#include "tests/rules/persistents/powers_fixture.hpp"

namespace tierfall::testing {
namespace {

using T = TAG_TYPES;

// Synthetic kinds: each carries only the tags a power tests.
constexpr KindDef kRows[] = {
    {"TestPowerAppear", {.tags = {T::appear}}, {.tags = {T::appear}}},
    {"TestPowerAttacker", {.tags = {T::attack}, .damage = 2}, {.tags = {T::attack}, .damage = 2}},
    {"TestPowerAppearAttacker", {.tags = {T::appear, T::attack}, .damage = 2}, {.tags = {T::appear, T::attack}, .damage = 2}},
    {"TestPowerDestroyAttacker", {.tags = {T::destroy, T::attack}, .damage = 2}, {.tags = {T::destroy, T::attack}, .damage = 2}},
    {"TestPowerPassiveAttacker", {.tags = {T::attack, T::passive}, .damage = 2}, {.tags = {T::attack, T::passive}, .damage = 2}},
    {"TestPowerMergeAttacker", {.tags = {T::attack, T::support}, .damage = 2}, {.tags = {T::attack, T::support}, .damage = 2}},
    {"TestPowerBuffer", {.tags = {T::buff}, .power = 2}, {.tags = {T::buff}, .power = 2}},
    {"TestPowerDrink", {.tags = {T::buff, T::consumeable}, .power = 2}, {.tags = {T::buff, T::consumeable}, .power = 2}},
    {"TestPowerMerge", {.tags = {T::support}}, {.tags = {T::support}}},
};
REGISTER_TOKEN_ROWS(kRows)

// A countdown kind that hears nothing, so that the list holds only what a power queued.
class TestPowerClock final : public KindAbility {
public:
    static constexpr KindDef kDef = {"TestPowerClock", {.tags = {T::countdown}, .countdown = 3}, {.tags = {T::countdown}, .countdown = 3}};
    TestPowerClock() : KindAbility(kDef) {}
    void event_check(Token&, const EventPtr&, const InsertAt&) override {}
};
REGISTER_TOKEN("TestPowerClock", TestPowerClock)

// A check token: every damage read gains 1.
class TestPowerCheck final : public KindAbility {
public:
    static constexpr KindDef kDef = {"TestPowerCheck", {.tags = {T::damage_check}}, {.tags = {T::damage_check}}};
    TestPowerCheck() : KindAbility(kDef) {}
    void damage_check(Token&, StatCheck& check) override {
        if (check.is_damage()) check.add(1);
    }
};
REGISTER_TOKEN("TestPowerCheck", TestPowerCheck)

// ---- Card changes --------------------------------------------------------------------------------

TEST(Powers, CardChangersTurnTheirCardAndItsPiecesIntoTheirKindPlainOrUpgraded) {
    struct Case {
        const char* power;
        int tier;
        const char* kind;
    };
    const Case cases[] = {
        {"BlackCat", 4, "Cat"},          {"Bobsledding", 3, "Toboggan"},    {"BombSquad", 6, "Dynamite"},
        {"Championship", 6, "Trophy"},   {"ConnectedSystems", 3, "Laptop"}, {"Cremation", 5, "Urn"},
        {"DiamondThief", 8, "Diamond"},  {"Epidemic", 8, "Biowaste"},       {"Floristry", 4, "Bouquet"},
        {"FunkyMonkey", 3, "Monkey"},    {"GoldenHorse", 3, "Horse"},       {"InfinityPool", 5, "Fountain"},
        {"LaundryDay", 5, "Basket"},     {"Liberty", 7, "Statue"},          {"MeteorShower", 8, "Comet"},
        {"Moby", 7, "Whale"},            {"SmartPhone", 2, "MobilePhone"},  {"TeaCeremony", 3, "Teapot"},
        {"PuttPutt", 6, "MiniGolf"},     {"SolarFarm", 6, "Sun"},           {"RetroGaming", 7, "Joystick"},
    };
    for (const Case& c : cases) {
        for (const bool upgraded : {false, true}) {
            SCOPED_TRACE(std::string(c.power) + (upgraded ? " upgraded" : " plain"));
            PowerRun run;
            const std::shared_ptr<Token> piece = run.put({1, 1}, run.card(c.tier)->_token_name, c.tier);
            const std::shared_ptr<Persistent> power = run.take(c.power, upgraded);
            EXPECT_TRUE(power->has_tag(T::trinket));
            EXPECT_EQ(run.card(c.tier)->_token_name, c.kind);
            EXPECT_EQ(run.card(c.tier)->_upgraded, upgraded);
            ASSERT_TRUE(run.at({1, 1}));
            // A Comet that arrives fires its merge effect on itself under MeteorShower: it levels
            // itself up to tier 9 and is no Comet any more.
            if (c.kind != std::string("Comet")) {
                EXPECT_EQ(run.at({1, 1})->_token_name, c.kind);
                EXPECT_EQ(run.at({1, 1})->_upgraded, upgraded);
            } else {
                EXPECT_EQ(run.at({1, 1})->_tier, 9);
            }
            const std::vector<std::string> others = power->get_others();
            EXPECT_NE(std::find(others.begin(), others.end(), c.kind), others.end());
        }
    }
}

TEST(Powers, APlainCardChangerOverAnUpgradedCardOfItsKindLeavesThePlainKind) {
    PowerRun run;
    run.main().cards().set_card(4, "Cat", true, true);
    run.take("BlackCat", false);
    EXPECT_EQ(run.card(4)->_token_name, "Cat");
    EXPECT_FALSE(run.card(4)->_upgraded);
}

// ---- Again powers ----------------------------------------------------------------------------------

TEST(Powers, AgainPowersCopyTheTriggersTheyMatchRightBehindThem) {
    struct Case {
        const char* power;
        bool upgraded;
        const char* kind;
        int tier;
        TRIGGER_TYPES trigger;
        std::int64_t wave;
        int copies;
    };
    using G = TRIGGER_TYPES;
    const Case cases[] = {
        {"BathTub", false, "TestPowerAppear", 2, G::appear, 6, 1},
        {"BathTub", true, "TestPowerAppear", 2, G::appear, 6, 2},
        {"BathTub", false, "TestPowerAppear", 2, G::appear, 5, 0},
        {"BathTub", false, "TestPowerAppear", 2, G::destroy, 6, 0},
        {"BathTub", false, "TestPowerAttacker", 2, G::appear, 6, 0},
        {"Duplicity", false, "TestPowerAppear", 2, G::appear, 1, 1},
        {"Duplicity", false, "TestPowerAppear", 3, G::destroy, 1, 0},
        {"Duplicity", true, "TestPowerAppear", 4, G::passive, 1, 1},
        {"Mailbox", false, "TestPowerAttacker", 6, G::appear, 1, 1},
        {"Mailbox", true, "TestPowerAttacker", 7, G::destroy, 1, 2},
        {"Mailbox", false, "TestPowerAttacker", 5, G::appear, 1, 0},
        {"Mailbox", false, "TestPowerAttacker", 8, G::passive, 1, 0},
        {"LongDrum", false, "TestPowerAttacker", 1, G::passive, 1, 2},
        {"LongDrum", true, "TestPowerAttacker", 1, G::appear, 1, 4},
        {"LongDrum", false, "TestPowerAttacker", 2, G::appear, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.power) + (c.upgraded ? "+ " : " ") + c.kind + " tier " + std::to_string(c.tier) +
                     " " + std::string(to_string(c.trigger)) + " wave " + std::to_string(c.wave));
        PowerRun run;
        run.main().enemies().wave = c.wave;
        const std::shared_ptr<Persistent> power = run.take(c.power, c.upgraded);
        const std::shared_ptr<Token> piece = run.put({2, 2}, c.kind, c.tier);
        const EventPtr heard = PowerRun::trigger_on(piece, c.trigger);
        const std::vector<EventPtr> behind = run.hear(heard);
        ASSERT_GE(behind.size(), static_cast<std::size_t>(c.copies));
        EXPECT_EQ(copies_in(behind), c.copies);
        for (int i = 0; i < c.copies; ++i) {
            const EventPtr& copy = behind[static_cast<std::size_t>(i)];
            EXPECT_EQ(copy->_source_type, SOURCE_TYPES::duplicate);
            EXPECT_EQ(copy->_payload, Subject(c.trigger));
            EXPECT_TRUE(copy->_primary.token().same_as(piece.get()));
            EXPECT_FALSE(copy->_animate);
            EXPECT_EQ(copy->_text, "Again!");
        }
        // A copy is never copied again.
        run.drop_events();
        EventPtr copy = heard->clone();
        copy->_source_type = SOURCE_TYPES::duplicate;
        EXPECT_EQ(copies_in(run.hear(copy)), 0);
    }
}

TEST(Powers, TwoAgainPowersEachCopyTheSameTriggerOnceAndNeitherCopiesTheOther) {
    PowerRun run;
    run.main().enemies().wave = 6;
    run.take("BathTub");
    run.take("Mailbox");
    const std::shared_ptr<Token> piece = run.put({0, 0}, "TestPowerAppear", 6);
    EXPECT_EQ(copies_in(run.hear(PowerRun::trigger_on(piece, TRIGGER_TYPES::appear))), 2);
}

TEST(Powers, RetroGamingRepeatsAbsorbsOfUpgradedTokensKeepingTheirLook) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        run.take("RetroGaming", upgraded);
        const std::shared_ptr<Token> sponge = run.put({0, 0}, "TestPowerAppear", 3);
        const std::shared_ptr<Token> plain = run.put({1, 0}, "TestPowerMerge", 2);
        const std::shared_ptr<Token> gilded = run.put({2, 0}, "TestPowerMerge", 2, true);
        EventPtr absorb = PowerRun::trigger_on(sponge, TRIGGER_TYPES::absorb);
        absorb->_secondary = plain->as_subject();
        EXPECT_EQ(copies_in(run.hear(absorb)), 0);
        run.drop_events();
        absorb = PowerRun::trigger_on(sponge, TRIGGER_TYPES::absorb);
        absorb->_secondary = gilded->as_subject();
        absorb->_text = "Absorb";
        const std::vector<EventPtr> behind = run.hear(absorb);
        ASSERT_EQ(copies_in(behind), upgraded ? 2 : 1);
        EXPECT_EQ(behind.front()->_text, "Absorb");
        EXPECT_TRUE(behind.front()->_animate);
    }
}

TEST(Powers, CremationCountsEveryKillMoreTimes) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        run.take("Cremation", upgraded);
        const std::shared_ptr<Token> piece = run.put({0, 0}, "TestPowerAppear", 2);
        run.main().tokens().destroy_token(*piece);
        run.main().run_event_list_out();
        EXPECT_EQ(run.main().records().death_count("TestPowerAppear"), upgraded ? 5u : 3u);
    }
}

// ---- Check powers ----------------------------------------------------------------------------------

TEST(Powers, CheckPowersRaiseTheStatsOfTheTokensTheyName) {
    struct Case {
        const char* power;
        bool upgraded;
        const char* kind;
        int tier;
        StatKind stat;
        Stat bonus;
    };
    using S = StatKind;
    const Case cases[] = {
        {"Garlic", false, "TestPowerDestroyAttacker", 3, S::damage, 5},
        {"Garlic", true, "TestPowerDestroyAttacker", 3, S::damage, 10},
        {"Garlic", false, "TestPowerAttacker", 3, S::damage, 0},
        {"Handyman", false, "TestPowerAppearAttacker", 5, S::damage, 3},
        {"Handyman", true, "TestPowerAppearAttacker", 5, S::damage, 5},
        {"Handyman", false, "TestPowerAppearAttacker", 9, S::damage, 5},
        {"Handyman", true, "TestPowerAppearAttacker", 9, S::damage, 9},
        {"Handyman", false, "TestPowerAttacker", 5, S::damage, 0},
        {"Landmark", false, "TestPowerPassiveAttacker", 2, S::damage, 3},
        {"Landmark", true, "TestPowerPassiveAttacker", 2, S::damage, 6},
        {"Landmark", false, "TestPowerAttacker", 2, S::damage, 0},
        {"HandSoap", false, "TestPowerBuffer", 2, S::power, 2},
        {"HandSoap", true, "TestPowerBuffer", 2, S::power, 5},
        {"HandSoap", true, "TestPowerDrink", 0, S::power, 0},
        {"LanternMaking", false, "TestPowerMergeAttacker", 2, S::multistrike, 1},
        {"LanternMaking", true, "TestPowerMergeAttacker", 2, S::multistrike, 2},
        {"LanternMaking", true, "TestPowerAttacker", 2, S::multistrike, 0},
        {"Hook", false, "TestPowerAttacker", 2, S::damage, 0},
        {"Accordion", false, "TestPowerAttacker", 1, S::damage, 1},
        {"Accordion", true, "TestPowerAttacker", 1, S::damage, 3},
        {"Accordion", true, "TestPowerAttacker", 2, S::damage, 0},
        {"Chef", false, "TestPowerAttacker", 3, S::damage, 0},
        {"Doctor", true, "TestPowerAttacker", 3, S::damage, 0},
    };
    const auto read = [](Token& piece, StatKind stat) {
        switch (stat) {
            case StatKind::damage: return piece.get_damage();
            case StatKind::power: return piece.get_power();
            case StatKind::multistrike: return piece.get_multistrike();
        }
        return Stat{0};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.power) + (c.upgraded ? "+ " : " ") + c.kind + " tier " + std::to_string(c.tier));
        PowerRun run;
        const std::shared_ptr<Token> piece = run.put({1, 2}, c.kind, c.tier);
        const Stat before = read(*piece, c.stat);
        run.take(c.power, c.upgraded);
        EXPECT_EQ(read(*piece, c.stat) - before, c.bonus);
    }
}

TEST(Powers, CountingCheckPowersFollowWhatTheyCount) {
    // Hook: half the extra strikes rounded up (upgraded: all of them).
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        const std::shared_ptr<Token> piece = run.put({0, 0}, "TestPowerAttacker", 2);
        piece->_extra_multistrike = 3;
        const Stat before = piece->get_damage();
        run.take("Hook", upgraded);
        EXPECT_EQ(piece->get_damage() - before, upgraded ? 3 : 2);
    }
    // Chef: each name eaten once, tier-3 attackers only.
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        const std::shared_ptr<Token> piece = run.put({0, 0}, "TestPowerAttacker", 3);
        const std::shared_ptr<Persistent> chef = run.take("Chef", upgraded);
        const Stat before = piece->get_damage();
        run.main().records().history().consumed = {"Apple", "Beer"};
        EXPECT_EQ(piece->get_damage() - before, upgraded ? 4 : 2);
        EXPECT_EQ(chef->get_power(), upgraded ? 4 : 2);
    }
    // Doctor: infected enemies, not the size of their infections.
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        const std::shared_ptr<Token> piece = run.put({0, 0}, "TestPowerAttacker", 3);
        run.take("Doctor", upgraded);
        const Stat before = piece->get_damage();
        SpawnOptions bare;
        bare.abilities = false;
        int infected = 0;
        for (const auto& enemy : run.main().enemies().get_alive_enemies()) {
            enemy->add_infection(5);
            ++infected;
        }
        for (; infected < 2; ++infected) run.main().enemies().spawn_enemy("Ant", bare)->add_infection(7);
        EXPECT_EQ(piece->get_damage() - before, (upgraded ? 4 : 2) * infected);
    }
    // Championship: the held Tennis's points.
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        const std::shared_ptr<Token> buffer = run.put({0, 0}, "TestPowerBuffer", 2);
        const std::shared_ptr<Persistent> championship = run.take("Championship", upgraded);
        EXPECT_EQ(championship->get_power(), 0);
        EXPECT_EQ(buffer->get_power(), 2);
        run.run.persistents().create_persistent("Tennis")->_countdown = 3;
        EXPECT_EQ(buffer->get_power(), 2 + (upgraded ? 6 : 3));
        EXPECT_EQ(championship->get_power(), upgraded ? 6 : 3);
    }
}

TEST(Powers, AccordionGrowsEachTimeTheTierOneCardIsSet) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        const std::shared_ptr<Token> piece = run.put({0, 0}, "TestPowerAttacker", 1);
        const Stat before = piece->get_damage();
        run.take("Accordion", upgraded);
        run.main().cards().set_card(1, "TestPowerAttacker", false);
        run.main().cards().set_card(2, "TestPowerAttacker", false);
        run.main().run_event_list_out();
        EXPECT_EQ(piece->get_damage() - before, upgraded ? 6 : 2);
    }
}

// ---- Powers that act when taken ------------------------------------------------------------------

TEST(Powers, SixesTurnsTheSixesCardAndTheLowestTokensIntoANewKind) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        run.put({0, 0}, "TestPowerAppear", 1);
        run.put({1, 0}, "TestPowerAppear", 1);
        run.put({2, 0}, "TestPowerAppear", 3);
        run.put({3, 0}, "TestPowerAppear", 9);
        run.take("Sixes", upgraded);
        const std::string six = run.card(6)->_token_name;
        EXPECT_NE(six, "Six");
        int changed = 0;
        for (int column = 0; column < 3; ++column) changed += run.at({column, 0})->_token_name == six ? 1 : 0;
        EXPECT_EQ(changed, upgraded ? 3 : 1);
        EXPECT_EQ(run.at({3, 0})->_token_name, "TestPowerAppear");
        if (!upgraded) {
            EXPECT_EQ(run.at({2, 0})->_token_name, "TestPowerAppear");
        }
    }
}

TEST(Powers, TrebleClefPutsANewKindOfItsTierOnTheTierOneCard) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        std::set<std::string> set;
        for (int tier = 1; tier <= 8; ++tier) set.insert(run.card(tier)->_token_name);
        run.take("TrebleClef", upgraded);
        const std::shared_ptr<Token> one = run.card(1);
        EXPECT_FALSE(set.contains(one->_token_name)) << one->_token_name;
        EXPECT_NE(one->_token_name, "Violin");
        EXPECT_EQ(one->_upgraded, upgraded);
        bool of_tier = false;
        for (const Manifest::Pack& pack : run.manifest.packs())
            for (const TokenEntry& entry : pack.tokens)
                of_tier = of_tier || (entry.name == one->_token_name && entry.tier == (upgraded ? 4 : 3));
        EXPECT_TRUE(of_tier) << one->_token_name;
        EXPECT_EQ(one->_tier, 1);
    }
}

TEST(Powers, RedDragonRotatesTheLowCardsInOneCycle) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        const int tiers = upgraded ? 8 : 4;
        run.main().cards().set_card(2, "TestPowerAttacker", true, true);
        std::vector<std::string> before;
        for (int tier = 1; tier <= 8; ++tier) before.push_back(run.card(tier)->_token_name);
        run.take("RedDragon", upgraded);
        std::multiset<std::string> moved;
        for (int tier = 1; tier <= 8; ++tier) {
            const std::shared_ptr<Token> card = run.card(tier);
            EXPECT_EQ(card->_tier, tier);
            if (tier <= tiers) {
                EXPECT_NE(card->_token_name, before[static_cast<std::size_t>(tier - 1)]) << tier;
                moved.insert(card->_token_name);
                if (card->_token_name == "TestPowerAttacker") {
                    EXPECT_TRUE(card->_upgraded);
                }
            } else {
                EXPECT_EQ(card->_token_name, before[static_cast<std::size_t>(tier - 1)]) << tier;
            }
        }
        const std::multiset<std::string> low(before.begin(), before.begin() + tiers);
        EXPECT_EQ(moved, low);
    }
}

TEST(Powers, SuperEightClearsAllButEightsAndFoodsThenMakesEights) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        run.put({0, 0}, "TestPowerAppear", 1);
        run.put({1, 0}, "TestPowerAppear", 9);
        run.put({2, 0}, "TestPowerAttacker", 8);
        run.put({3, 0}, "TestPowerDrink", 0);
        run.take("SuperEight", upgraded);
        EXPECT_FALSE(run.at({0, 0}));
        EXPECT_FALSE(run.at({1, 0}));
        EXPECT_EQ(run.at({2, 0})->_token_name, "TestPowerAttacker");
        EXPECT_EQ(run.at({3, 0})->_token_name, "TestPowerDrink");
        int eights = 0;
        for (const auto& piece : run.main().board_cells())
            if (piece && piece->_tier == 8 && piece->_token_name == run.card(8)->_token_name) ++eights;
        EXPECT_EQ(eights, upgraded ? 3 : 1);
    }
}

TEST(Powers, ScientistResearchesAPackOfTheSetThatIsNotDoneYet) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        run.take("Scientist", upgraded);
        EXPECT_FALSE(run.main().find_persistent("Science")) << "only basic cards: nothing";
        run.main().cards().set_card(5, "Stethoscope", false, true);
        run.take("Scientist", upgraded);
        const std::shared_ptr<Token> science = run.main().find_persistent("Science");
        ASSERT_TRUE(science);
        EXPECT_EQ(science->_countdown, upgraded ? 15 : 5);
        // A pack researched to the full is left alone.
        science->_countdown = 30;
        run.take("Scientist", upgraded);
        EXPECT_EQ(science->_countdown, 30);
    }
}

TEST(Powers, TanghuluBringsFruitThatLevelsItsEaterUp) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        run.take("Tanghulu", upgraded);
        std::vector<std::string> fruit;
        std::shared_ptr<Token> kiwi;
        for (const auto& piece : run.main().board_cells())
            if (piece) {
                fruit.push_back(piece->_token_name);
                if (piece->_token_name == "Kiwifruit") kiwi = piece;
            }
        std::sort(fruit.begin(), fruit.end());
        const std::vector<std::string> expected =
            upgraded ? std::vector<std::string>{"Grapes", "Kiwifruit"} : std::vector<std::string>{"Kiwifruit"};
        EXPECT_EQ(fruit, expected);
        ASSERT_TRUE(kiwi);
        const std::shared_ptr<Token> two = run.put({3, 3}, run.card(2)->_token_name, 2);
        run.merge(kiwi, {3, 3});
        ASSERT_TRUE(run.at({3, 3}));
        EXPECT_EQ(run.at({3, 3})->_tier, upgraded ? 4 : 3);
    }
    // Never above tier 8: a tier-7 eater of an upgraded Tanghulu's fruit stops at 8, a tier-8
    // one stays.
    for (const int tier : {7, 8}) {
        PowerRun run;
        run.take("Tanghulu", true);
        std::shared_ptr<Token> grapes;
        for (const auto& piece : run.main().board_cells())
            if (piece && piece->_token_name == "Grapes") grapes = piece;
        ASSERT_TRUE(grapes);
        run.put({3, 3}, run.card(tier)->_token_name, tier);
        run.merge(grapes, {3, 3});
        ASSERT_TRUE(run.at({3, 3}));
        EXPECT_EQ(run.at({3, 3})->_tier, 8) << tier;
    }
}

TEST(Powers, PaleontologyTurnsBasicCardsFirstIntoConvertedEnemies) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        // Three cards hold kinds of a pack: five basic cards are left.
        run.main().cards().set_card(6, "TestPowerAttacker", false, true);
        run.main().cards().set_card(7, "TestPowerAttacker", false, true);
        run.main().cards().set_card(8, "TestPowerAttacker", false, true);
        run.take("Paleontology", upgraded);
        int enemies = 0;
        for (int tier = 1; tier <= 8; ++tier) {
            const std::string name = run.card(tier)->_token_name;
            if (tier >= 6 && !upgraded) {
                EXPECT_EQ(name, "TestPowerAttacker");
            }
            bool converted = false;
            for (const TokenEntry& entry : run.manifest.enemies_pack()) converted = converted || (entry.name == name && entry.tier == tier);
            enemies += converted ? 1 : 0;
        }
        EXPECT_EQ(enemies, upgraded ? 4 : 2);
        const auto spawnables = run.main().card_set().spawnable_references();
        EXPECT_TRUE(std::any_of(spawnables.begin(), spawnables.end(), [](const auto& made) { return made->_token_name == "Fly"; }));
    }
}

// ---- Listening powers ----------------------------------------------------------------------------

TEST(Powers, BombSquadAndMeteorShowerFireTheAppearingTokensOwnEffect) {
    struct Case {
        const char* power;
        const char* kind;
        TRIGGER_TYPES fired;
    };
    const Case cases[] = {{"BombSquad", "Dynamite", TRIGGER_TYPES::destroy},
                          {"MeteorShower", "TestPowerMerge", TRIGGER_TYPES::support}};
    for (const Case& c : cases) {
        for (const bool upgraded : {false, true}) {
            SCOPED_TRACE(std::string(c.power) + (upgraded ? "+" : ""));
            PowerRun run;
            run.take(c.power, upgraded);
            const std::shared_ptr<Token> piece = run.put({1, 1}, c.kind, 5);
            EventPtr appear = make_event(SOURCE_TYPES::comp, TYPES::appear);
            appear->_primary = piece->as_subject();
            const std::vector<EventPtr> behind = run.hear(appear);
            ASSERT_GE(behind.size(), upgraded ? 2u : 1u);
            for (std::size_t i = 0; i < (upgraded ? 2u : 1u); ++i) {
                EXPECT_EQ(behind[i]->_type, TYPES::trigger);
                EXPECT_EQ(behind[i]->_payload, Subject(c.fired));
                EXPECT_TRUE(behind[i]->_force);
                EXPECT_TRUE(behind[i]->_primary.token().same_as(piece.get()));
            }
            run.drop_events();
            const std::shared_ptr<Token> other = run.put({2, 1}, "TestPowerAttacker", 5);
            appear = make_event(SOURCE_TYPES::comp, TYPES::appear);
            appear->_primary = other->as_subject();
            const std::vector<EventPtr> none = run.hear(appear);
            EXPECT_TRUE(std::none_of(none.begin(), none.end(), [](const EventPtr& e) { return e->_type == TYPES::trigger; }));
        }
    }
}

TEST(Powers, DiamondThiefTriggersEveryTierEightTokenWhenOneAppears) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        run.take("DiamondThief", upgraded);
        run.put({0, 0}, "TestPowerAppear", 8);
        run.put({1, 0}, "TestPowerAppear", 8);
        const std::shared_ptr<Token> third = run.put({2, 0}, "TestPowerAppear", 8);
        EventPtr appear = make_event(SOURCE_TYPES::comp, TYPES::appear);
        appear->_primary = third->as_subject();
        const std::vector<EventPtr> behind = run.hear(appear);
        int alls = 0;
        for (const EventPtr& event : behind)
            if (event->_type == TYPES::trigger && event->_payload == Subject(TRIGGER_TYPES::all)) ++alls;
        EXPECT_EQ(alls, upgraded ? 6 : 3);
        ASSERT_FALSE(behind.empty());
        EXPECT_EQ(behind.front()->_type, TYPES::animate);
    }
}

TEST(Powers, FunkyMonkeyAndGoldenHorseChangeSomeCreationsOfTheirFruit) {
    struct Case {
        const char* power;
        const char* from;
        const char* into;
    };
    const Case cases[] = {{"FunkyMonkey", "Banana", "Chili"}, {"GoldenHorse", "Strawberry", "GoldenStrawberry"}};
    for (const Case& c : cases) {
        PowerRun run;
        run.take(c.power, true);
        int changed = 0;
        for (int i = 0; i < 400; ++i) {
            EventPtr create = make_event(SOURCE_TYPES::comp, TYPES::create);
            create->_payload = c.from;
            create->_quantity = 2;
            run.hear(create);
            if (create->_payload == Subject(c.into)) {
                ++changed;
            } else {
                EXPECT_EQ(create->_payload, Subject(c.from));
            }
            run.drop_events();
        }
        // 20% and 10% of 400 draws, give or take.
        EXPECT_GT(changed, 0) << c.power;
        EXPECT_LT(changed, 140) << c.power;
        EventPtr tier = make_event(SOURCE_TYPES::comp, TYPES::create);
        tier->_payload = 3;
        run.hear(tier);
        EXPECT_EQ(tier->_payload, Subject(3));
    }
}

TEST(Powers, MobyBuffsTheSpawnerForEveryTokenThatDidNotFit) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        run.take("Moby", upgraded);
        EventPtr full = make_event(SOURCE_TYPES::comp, TYPES::post_create);
        full->_payload = false;
        full->_secondary = 3;
        run.drop_events();
        run.main().add_event(full, InsertAt::end());
        const auto& list = run.main().runner().events();
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list.back()->_type, TYPES::buff);
        EXPECT_TRUE(list.back()->_primary.is_spawner());
        EXPECT_EQ(list.back()->_damage, upgraded ? 12 : 6);
    }
}

TEST(Powers, SolarFarmProtectsLowCountdownTokens) {
    struct Case {
        bool upgraded;
        int tier;
        bool destroy;
        bool active;
        bool protected_;
    };
    const Case cases[] = {
        {false, 4, true, true, true},   {false, 5, true, true, false}, {true, 7, true, true, true},
        {false, 3, false, true, true},  {false, 3, false, false, false},
    };
    for (const Case& c : cases) {
        PowerRun run;
        run.take("SolarFarm", c.upgraded);
        const std::shared_ptr<Token> clock = run.put({0, 0}, "TestPowerClock", c.tier);
        clock->_active = c.active;
        EventPtr heard = c.destroy ? make_event(SOURCE_TYPES::comp, TYPES::destroy)
                                   : PowerRun::trigger_on(clock, TRIGGER_TYPES::exhaust);
        heard->_primary = clock->as_subject();
        run.hear(heard);
        EXPECT_EQ(!heard->_active, c.protected_) << c.tier << (c.destroy ? " destroy" : " exhaust");
    }
}

TEST(Powers, PuttPuttMakesATokenBelowTheAbsorbedOneOnTheOwnAbsorbOnly) {
    struct Case {
        bool upgraded;
        int absorbed_tier;
        bool own;
        std::int64_t made;  // 0: nothing
    };
    const Case cases[] = {{false, 2, true, 0}, {true, 2, true, 1}, {false, 9, true, 7}, {true, 9, true, 8}, {false, 9, false, 0}};
    for (const Case& c : cases) {
        PowerRun run;
        run.take("PuttPutt", c.upgraded);
        const std::shared_ptr<Token> sponge = run.put({0, 0}, "TestPowerAppear", 3);
        const std::shared_ptr<Token> absorbed = run.put({1, 0}, "TestPowerMerge", c.absorbed_tier);
        EventPtr absorb = PowerRun::trigger_on(sponge, TRIGGER_TYPES::absorb);
        absorb->_secondary = absorbed->as_subject();
        if (c.own) absorb->_tertiary = true;
        const std::vector<EventPtr> behind = run.hear(absorb);
        const bool made = !behind.empty() && behind.front()->_type == TYPES::create;
        EXPECT_EQ(made, c.made != 0) << c.absorbed_tier;
        if (made) {
            EXPECT_EQ(behind.front()->_payload, Subject(c.made));
        }
    }
}

TEST(Powers, EpidemicInfectsEveryEnemyEachTurnEndAndGrowsEachWave) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        const std::shared_ptr<Persistent> epidemic = run.take("Epidemic", upgraded);
        EXPECT_EQ(epidemic->get_damage(), upgraded ? 3 : 1);
        run.hear(make_event(SOURCE_TYPES::comp, TYPES::wave_end));
        run.drop_events();
        EXPECT_EQ(epidemic->get_damage(), upgraded ? 6 : 2);
        const std::vector<EventPtr> behind = run.hear(make_event(SOURCE_TYPES::comp, TYPES::turn_end));
        ASSERT_FALSE(behind.empty());
        const EventPtr& infection = behind.back();
        EXPECT_EQ(infection->_type, TYPES::attack);
        EXPECT_TRUE(infection->_payload.is_true());
        EXPECT_EQ(infection->_damage, upgraded ? 6 : 2);
        EXPECT_EQ(infection->_targets.places(), (std::vector<int>{0, 1, 2, 3}));
    }
}

TEST(Powers, FloristryRepeatsTemporaryDamageRaisesOnTheBoardOnly) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        run.take("Floristry", upgraded);
        const std::shared_ptr<Token> piece = run.put({0, 0}, "TestPowerAttacker", 2);
        piece->set_temporary_damage(2);
        EXPECT_EQ(piece->temporary_damage(), upgraded ? 6 : 4);
        const std::shared_ptr<Token> card = run.card(3);
        card->set_temporary_damage(2);
        EXPECT_EQ(card->temporary_damage(), 2);
    }
}

TEST(Powers, BlackCatCountsRepeatedMealsOnceMore) {
    struct Case {
        bool upgraded;
        const char* eaten;
        bool eaten_before;
        bool counted;
    };
    const Case cases[] = {{false, "Chips", true, true}, {false, "Kiwifruit", true, false}, {true, "Kiwifruit", true, true},
                          {true, "Kiwifruit", false, false}};
    for (const Case& c : cases) {
        PowerRun run;
        run.take("BlackCat", c.upgraded);
        if (c.eaten_before) run.main().records().history().consumed = {c.eaten};
        const std::size_t before = run.main().records().history().consumed.size();
        const std::shared_ptr<Token> eater = run.put({0, 0}, "TestPowerAttacker", 2);
        const std::shared_ptr<Token> meal = run.put({1, 0}, c.eaten, 0);
        EventPtr consume = make_event(SOURCE_TYPES::user, TYPES::consume);
        consume->_primary = eater->as_subject();
        consume->_secondary = meal->as_subject();
        run.hear(consume);
        // The meal itself is not performed: only what the power queued.
        consume->_quantity = 0;
        run.main().run_event_list_out();
        EXPECT_EQ(run.main().records().history().consumed.size(), before + (c.counted ? 1 : 0)) << c.eaten;
    }
}

TEST(Powers, ConfettiDoublesTriggersAndChecksWhileTheSetHoldsFivePacks) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        // Tier 0: no card change turns them.
        const std::shared_ptr<Token> attacker = run.put({0, 0}, "TestPowerAttacker", 0);
        run.put({1, 0}, "TestPowerCheck", 0);
        const std::shared_ptr<Persistent> confetti = run.take("Confetti", upgraded);
        EXPECT_FALSE(confetti->_active);
        EXPECT_EQ(attacker->get_damage(), 3);
        EXPECT_EQ(copies_in(run.hear(PowerRun::trigger_on(attacker, TRIGGER_TYPES::appear))), 0);
        run.drop_events();
        // Cards of five packs, set as a purchase sets them: the select events count them.
        for (std::size_t pack = 0; pack < 5; ++pack) {
            const Manifest::Pack& from = run.manifest.packs()[pack];
            run.main().cards().set_card(static_cast<int>(pack) + 1, from.tokens.front().name, false);
        }
        run.main().run_event_list_out();
        EXPECT_TRUE(confetti->_active);
        EXPECT_NE(confetti->get_description().find("(5/5)"), std::string::npos) << confetti->get_description();
        EXPECT_EQ(attacker->get_damage(), upgraded ? 5 : 4);
        EXPECT_EQ(copies_in(run.hear(PowerRun::trigger_on(attacker, TRIGGER_TYPES::appear))), upgraded ? 2 : 1);
        run.drop_events();
        EXPECT_EQ(copies_in(run.hear(PowerRun::trigger_on(attacker, TRIGGER_TYPES::exhaust))), 0);
        run.drop_events();
        // A card change that takes a pack away switches it off once the change is made.
        EventPtr change = make_event(SOURCE_TYPES::appear, TYPES::change_card);
        change->_primary = 1;
        change->_payload = "One";
        run.main().add_event(change, InsertAt::end());
        run.main().run_event_list_out();
        EXPECT_FALSE(confetti->_active);
        EXPECT_EQ(attacker->get_damage(), 3);
    }
}

TEST(Powers, DegreeRepeatsTheExtraTokensTriggersBehindANotice) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        run.take("Degree", upgraded);
        const std::shared_ptr<Token> fungus = run.put({0, 0}, "Fungus", 0);
        EventPtr heard = PowerRun::trigger_on(fungus, TRIGGER_TYPES::appear);
        heard->_text = "Appear";
        const std::vector<EventPtr> behind = run.hear(heard);
        ASSERT_GE(behind.size(), upgraded ? 3u : 2u);
        EXPECT_EQ(behind[0]->_type, TYPES::nothing);
        EXPECT_EQ(behind[0]->_text, "Again!");
        EXPECT_EQ(copies_in(behind), upgraded ? 2 : 1);
        EXPECT_EQ(behind[1]->_text, "Appear");
        run.drop_events();
        EXPECT_TRUE(run.hear(PowerRun::trigger_on(fungus, TRIGGER_TYPES::all)).empty());
        run.drop_events();
        const std::shared_ptr<Token> other = run.put({1, 0}, "TestPowerAppear", 2);
        EXPECT_EQ(copies_in(run.hear(PowerRun::trigger_on(other, TRIGGER_TYPES::appear))), 0);
    }
}

//   A B B M     the absorbing A (an appear token) takes in the merge token M; the two B share A's
//               name (B is the same kind as A).
TEST(Powers, ConnectedSystemsLandsAnAbsorbedMergeOnEveryOtherTokenOfTheAbsorbingKind) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        run.take("ConnectedSystems", upgraded);
        const std::shared_ptr<Token> absorbing = run.put({0, 0}, "TestPowerAppear", 3);
        run.put({1, 0}, "TestPowerAppear", 3);
        run.put({2, 0}, "TestPowerAppear", 2);
        const std::shared_ptr<Token> merge = run.put({3, 0}, "TestPowerMerge", 2);
        EventPtr absorb = PowerRun::trigger_on(absorbing, TRIGGER_TYPES::absorb);
        absorb->_secondary = merge->as_subject();
        absorb->_tertiary = true;
        const std::vector<EventPtr> behind = run.hear(absorb);
        int supports = 0;
        for (const EventPtr& event : behind)
            if (event->_payload == Subject(TRIGGER_TYPES::support)) {
                ++supports;
                EXPECT_TRUE(event->_primary.token().same_as(merge.get()));
                EXPECT_FALSE(event->_secondary.token().same_as(absorbing.get()));
            }
        EXPECT_EQ(supports, upgraded ? 4 : 2);
        // The other tokens' own absorb triggers, and those a persistent queued, are left alone.
        run.drop_events();
        absorb = PowerRun::trigger_on(absorbing, TRIGGER_TYPES::absorb);
        absorb->_secondary = merge->as_subject();
        EXPECT_TRUE(run.hear(absorb).empty());
    }
}

TEST(Powers, LibertyGrowsWithStatuesAndStrikesEveryEnemyAtTheTurnsEnd) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        const std::shared_ptr<Persistent> liberty = run.take("Liberty", upgraded);
        EXPECT_EQ(liberty->get_damage(), 0);
        const std::shared_ptr<Token> statue = run.put({0, 0}, "Statue", 7);
        run.hear(PowerRun::trigger_on(statue, TRIGGER_TYPES::complete_countdown));
        run.drop_events();
        EXPECT_EQ(liberty->get_damage(), upgraded ? 4 : 2);

        const EventPtr turn_end = make_event(SOURCE_TYPES::comp, TYPES::turn_end);
        run.hear(turn_end);
        const std::deque<EventPtr>& list = run.main().runner().events();
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.front()->_type, TYPES::callback);
        turn_end->_quantity = 0;
        std::vector<EventPtr> attacks;
        run.main().runner().on_event_performed([&attacks](const EventPtr& event) {
            if (event->_type == TYPES::attack) attacks.push_back(event);
        });
        run.main().run_event_list_out();
        ASSERT_EQ(attacks.size(), 1u);
        EXPECT_EQ(attacks.front()->_damage, upgraded ? 4 : 2);
        EXPECT_EQ(attacks.front()->_targets.places(), (std::vector<int>{0, 1, 2, 3}));
    }
}

TEST(Powers, ContractorRunsTheLowestTokensEffectsThenDestroysIt) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        run.take("Contractor", upgraded);
        const std::shared_ptr<Token> low = run.put({0, 0}, "TestPowerAppear", 2);
        run.put({1, 0}, "TestPowerAppear", 3);
        run.put({2, 0}, "TestPowerDrink", 0);
        const EventPtr turn_end = make_event(SOURCE_TYPES::comp, TYPES::turn_end);
        run.hear(turn_end);
        turn_end->_quantity = 0;
        int alls = 0;
        run.main().runner().on_event_performed([&](const EventPtr& event) {
            if (event->_type == TYPES::trigger && event->_payload == Subject(TRIGGER_TYPES::all) &&
                event->_primary.token().same_as(low.get()))
                ++alls;
        });
        run.main().run_event_list_out();
        EXPECT_EQ(alls, upgraded ? 4 : 2);
        EXPECT_FALSE(run.at({0, 0}));
        EXPECT_TRUE(run.at({1, 0}));
        EXPECT_TRUE(run.at({2, 0}));
    }
    // Only foods and tier-0 tokens: nothing to pick.
    PowerRun run;
    run.take("Contractor");
    run.put({0, 0}, "TestPowerDrink", 0);
    run.put({1, 0}, "TestPowerAppear", 0);
    const EventPtr turn_end = make_event(SOURCE_TYPES::comp, TYPES::turn_end);
    run.hear(turn_end);
    turn_end->_quantity = 0;
    int performed = 0;
    run.main().runner().on_event_performed([&performed](const EventPtr& event) {
        if (event->_type == TYPES::trigger || event->_type == TYPES::destroy) ++performed;
    });
    run.main().run_event_list_out();
    EXPECT_EQ(performed, 0);
    EXPECT_TRUE(run.at({0, 0}) && run.at({1, 0}));
}

TEST(Powers, DesertTriggersAttackersHoldingTemporaryDamage) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        run.take("Desert", upgraded);
        for (int column = 0; column < 3; ++column) run.put({column, 0}, "TestPowerAttacker", 2)->set_temporary_damage(1);
        run.put({3, 0}, "TestPowerAttacker", 2);
        const std::vector<EventPtr> behind = run.hear(make_event(SOURCE_TYPES::comp, TYPES::turn_end));
        int alls = 0;
        for (const EventPtr& event : behind) {
            if (event->_payload != Subject(TRIGGER_TYPES::all)) continue;
            ++alls;
            EXPECT_GT(run.main().subject_piece(event->_primary)->temporary_damage(), 0);
        }
        EXPECT_EQ(alls, upgraded ? 3 : 1);
    }
}

TEST(Powers, FishingBoatBringsEveryCountdownCloserOnEachFeed) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        run.take("FishingBoat", upgraded);
        EventPtr consume = make_event(SOURCE_TYPES::user, TYPES::consume);
        std::vector<EventPtr> behind = run.hear(consume);
        ASSERT_EQ(behind.size(), 1u) << "an animation with no targets";
        EXPECT_EQ(behind.front()->_type, TYPES::animate);
        run.drop_events();
        run.put({0, 0}, "TestPowerClock", 2);
        run.put({3, 3}, "TestPowerClock", 4);
        consume = make_event(SOURCE_TYPES::user, TYPES::consume);
        behind = run.hear(consume);
        ASSERT_EQ(behind.size(), 3u);
        for (std::size_t i = 1; i < 3; ++i) {
            EXPECT_EQ(behind[i]->_payload, Subject(TRIGGER_TYPES::countdown));
            EXPECT_EQ(behind[i]->_damage, upgraded ? 2 : 1);
        }
    }
}

TEST(Powers, LongDrumChangesTheTierOneCardAtTheEndOfEachWave) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        run.take("LongDrum", upgraded);
        run.main().enemies().wave_remaining = 2;
        run.hear(make_event(SOURCE_TYPES::comp, TYPES::turn_end));
        for (const EventPtr& event : run.main().runner().events()) EXPECT_NE(event->_type, TYPES::change_card);
        run.drop_events();
        run.main().enemies().wave_remaining = 0;
        run.hear(make_event(SOURCE_TYPES::comp, TYPES::turn_end));
        const EventPtr& change = run.main().runner().events().front();
        EXPECT_EQ(change->_type, TYPES::change_card);
        EXPECT_EQ(change->_primary, Subject(1));
        EXPECT_EQ(change->_secondary, Subject(upgraded));
    }
}

TEST(Powers, TeaCeremonyCopiesSomeTeaDrinkers) {
    for (const bool upgraded : {false, true}) {
        PowerRun run;
        run.take("TeaCeremony", upgraded);
        const std::shared_ptr<Token> drinker = run.put({0, 0}, "TestPowerAttacker", 2);
        const std::shared_ptr<Token> tea = run.put({1, 0}, "Tea", 0);
        int fired = 0;
        for (int i = 0; i < 40; ++i) {
            EventPtr consume = make_event(SOURCE_TYPES::user, TYPES::consume);
            consume->_primary = drinker->as_subject();
            consume->_secondary = tea->as_subject();
            const std::vector<EventPtr> behind = run.hear(consume);
            if (!behind.empty()) {
                ++fired;
                ASSERT_EQ(behind.size(), upgraded ? 2u : 1u);
                EXPECT_EQ(behind.front()->_type, TYPES::create);
                EXPECT_TRUE(behind.front()->_payload.token().same_as(drinker.get()));
            }
            run.drop_events();
        }
        EXPECT_GT(fired, 5);
        EXPECT_LT(fired, 35);
    }
}

// The power market before wave 5 through a whole run: the chosen power is held, known by name,
// and has acted on being taken before the token market of the wave opens.
TEST(Powers, APowerChosenInTheMarketIsHeldAndTaken) {
    WiredRun run(seeded("PowerMarket"), english());
    run.start_to_game();
    for (int guard = 0; guard < 2000; ++guard) {
        if (run.main().is_finished()) break;
        if (run.main().pending() == RunPending::market && run.main().wave() == 5) break;
        run.main().change_health(4, true);
        if (run.run.prompt()) {
            run.answer_defaults(Decision::power_market);
            continue;
        }
        if (!run.play_one()) break;
    }
    const std::optional<RunPrompt> prompt = run.run.prompt();
    ASSERT_TRUE(prompt);
    ASSERT_EQ(prompt->decision, Decision::power_market);
    const std::string chosen = run.run.market().cards()[0].name;
    ASSERT_TRUE(run.run.market().answer({Choice::tap, 0}));
    ASSERT_TRUE(run.run.market().answer({Choice::choose}));
    const std::shared_ptr<Persistent> held = run.run.persistents().find_persistent(chosen);
    ASSERT_TRUE(held) << chosen;
    EXPECT_TRUE(held->has_tag(T::trinket)) << chosen << " is held, but as an unknown persistent";
    EXPECT_TRUE(run.main().runner().events().empty());
    EXPECT_EQ(run.run.market().phase(), MarketPhase::tokens);
}

// What a power gains while held is in its saved fields: it comes back with a loaded run, whose
// taking does not run again.
TEST(Powers, GrowthAndSwitchesSurviveASaveAndLoad) {
    PowerRun played;
    const std::shared_ptr<Persistent> epidemic = played.take("Epidemic", true);
    played.hear(make_event(SOURCE_TYPES::comp, TYPES::wave_end));
    played.drop_events();
    const std::shared_ptr<Persistent> accordion = played.take("Accordion");
    played.main().cards().set_card(1, "TestPowerAttacker", false);
    played.main().run_event_list_out();
    const std::shared_ptr<Persistent> confetti = played.take("Confetti");
    ASSERT_FALSE(confetti->_active);
    played.take("Paleontology");
    const std::vector<TokenSave> saves = played.run.persistents().save_persistents();

    PowerRun loaded("Loaded");
    const auto has_fly = [&loaded] {
        const auto spawnables = loaded.main().card_set().spawnable_references();
        return std::any_of(spawnables.begin(), spawnables.end(), [](const auto& made) { return made->_token_name == "Fly"; });
    };
    ASSERT_FALSE(has_fly());
    const std::string one = loaded.card(1)->_token_name;
    loaded.run.persistents().load_persistents(saves);
    loaded.main().run_event_list_out();
    EXPECT_EQ(loaded.card(1)->_token_name, one) << "no taking runs on loading";
    const auto named = [&](const std::string& name) { return loaded.run.persistents().find_persistent(name); };
    ASSERT_TRUE(named("Epidemic") && named("Accordion") && named("Confetti"));
    EXPECT_EQ(named("Epidemic")->get_damage(), epidemic->get_damage());
    EXPECT_EQ(named("Epidemic")->get_damage(), 6);
    EXPECT_EQ(named("Accordion")->get_power(), 2);
    EXPECT_FALSE(named("Confetti")->_active);
    EXPECT_TRUE(has_fly());
}

}  // namespace
}  // namespace tierfall::testing
