// The pack research through a whole standard run: research events raise a pack's research, which
// makes its three discoveries at 5, 15 and 30 points, once each and in order; a discovery changes
// a card (asking first), makes tokens, or starts a lasting rule that answers the events it
// matches.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/cards.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/stage.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/market/persistent.hpp"
#include "rules/market/prompt.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"
#include "tests/rules/persistents/powers_fixture.hpp"

namespace tierfall::testing {
namespace {

using T = TAG_TYPES;

// Synthetic kinds: each carries only the tags a rule tests, and none hears anything.
class TestResearchKind final : public KindAbility {
public:
    using KindAbility::KindAbility;
    // The empty body keeps these kinds silent: a check that finds an event queued can then credit
    // it to the research persistent and not to the pieces put on the board.
    void event_check(Token&, const EventPtr&, const InsertAt&) override {}
};
// Both stat blocks of a row are alike, so a piece gives the same tags and damage whichever of the
// two it reads. The plain row has no tags at all and stands for the token a rule should pass over.
constexpr KindDef kRows[] = {
    {"TestResearchPassive", {.tags = {T::passive}}, {.tags = {T::passive}}},
    {"TestResearchPlain", {}, {}},
    {"TestResearchAttacker", {.tags = {T::attack}, .damage = 3}, {.tags = {T::attack}, .damage = 3}},
    {"TestResearchAbsorber", {.tags = {T::absorb}}, {.tags = {T::absorb}}},
    {"TestResearchAppear", {.tags = {T::appear}}, {.tags = {T::appear}}},
    {"TestResearchMerge", {.tags = {T::support}}, {.tags = {T::support}}},
};
REGISTER_TOKEN_ROWS_AS(kRows, TestResearchKind)

// A check token: every damage read gains 1.
class TestResearchCheck final : public KindAbility {
public:
    // The damage_check tag belongs with the damage_check override below. City's third discovery is
    // tested through this kind, since it makes a checker in a corner check again.
    static constexpr KindDef kDef = {"TestResearchCheck", {.tags = {T::damage_check}}, {.tags = {T::damage_check}}};
    TestResearchCheck() : KindAbility(kDef) {}
    void event_check(Token&, const EventPtr&, const InsertAt&) override {}
    void damage_check(Token&, StatCheck& check) override {
        // Other stats pass through the same hook, so the guard keeps the extra 1 out of them.
        if (check.is_damage()) check.add(1);
    }
};
REGISTER_TOKEN("TestResearchCheck", TestResearchCheck)

struct ResearchRun : PowerRun {
    ResearchRun() : PowerRun("Research") {}

    // A piece of a kind of the pack (not on the board) researched by `points`; every swap question
    // on the way is answered with `answer`. The research persistent afterwards.
    std::shared_ptr<Token> research(const std::string& pack, Stat points, Choice answer = Choice::change) {
        // The piece has no cell, so it shows up neither in made() nor as a neighbour, a target or
        // a candidate for the discoveries under test.
        const std::shared_ptr<Token> piece = main().tokens().instantiate_token();
        piece->setup({}, kind_of(pack), 1);
        // The fixture holds on to the piece, so it outlives this call whatever the event's subject
        // keeps of it.
        researched.push_back(piece);
        EventPtr event = make_event(SOURCE_TYPES::comp, TYPES::research);
        event->_primary = piece->as_subject();
        // Research events carry their points in the damage field; the Science cases read the
        // amount of a repeated research from the same place.
        event->_damage = points;
        main().add_event(event, InsertAt::end());
        // The list has to run out before the lookup below. Until then the research event is only
        // queued, and its points and discoveries have not reached the persistent.
        settle(answer);
        return main().find_persistent(pack);
    }
    // Runs the list out, answering every swap question.
    void settle(Choice answer = Choice::change) {
        // run_event_list_out returns false when the run stops for a question, so each round
        // answers one question and resumes. The bound of 20 rounds keeps a question that returns
        // without end from hanging the test. A failed ASSERT leaves this helper only; the calling
        // test goes on.
        for (int guard = 0; guard < 20 && !main().run_event_list_out(); ++guard) {
            const std::optional<RunPrompt> asked = run.prompt();
            ASSERT_TRUE(asked);
            ASSERT_EQ(asked->decision, Decision::swap);
            ++questions;
            ASSERT_TRUE(run.answer({answer, -1}));
        }
    }
    // Takes the first token the manifest lists for the pack. When the pack is not found or lists
    // no tokens, the first enemy serves instead, so the enemies pack must not be empty.
    std::string kind_of(const std::string& pack) const {
        const Manifest::Pack* found = manifest.find_pack(pack);
        if (found && !found->tokens.empty()) return found->tokens.front().name;
        return manifest.enemies_pack().front().name;
    }
    // Every queued event but the one heard, in list order.
    std::vector<EventPtr> queued_besides(const EventPtr& heard) {
        // Unlike the list handed to a check as `behind`, this one also takes in events that sit
        // ahead of the heard one. The heard event is told apart by its pointer, so a copy with the
        // same contents still counts as another event.
        std::vector<EventPtr> others;
        for (const EventPtr& event : main().runner().events())
            if (event != heard) others.push_back(event);
        return others;
    }
    std::string enemy_kind() const { return manifest.enemies_pack().front().name; }
    // The names on the board, sorted (empty cells left out).
    std::vector<std::string> made() {
        // Sorting makes the result independent of the cells the tokens landed on, so a test can
        // compare it with a fixed list. Duplicates stay in, which is how two Carousels are told
        // from one.
        std::vector<std::string> names = board_names();
        std::erase(names, "");
        std::ranges::sort(names);
        return names;
    }

    std::vector<std::shared_ptr<Token>> researched;
    // Counts over the whole life of the run, across calls of research(). A test that wants the
    // questions of one step must note the count before it and compare after.
    int questions = 0;
};

// ---- The frame -------------------------------------------------------------------------------------

TEST(Research, DiscoveriesAreMadeOnceEachInOrderAsThePointsGrow) {
    struct Case {
        std::vector<Stat> researches;
        Stat points;
        Stat level;
        PersistentPanel panel;
    };
    // {4, 1} ends at 5 and not 7, because the research that makes Science's first discovery does
    // not yet earn the extra 2. {30} passes all three marks in one event. {20, 20, 5} adds up to
    // more than 30, but the points stop there.
    const Case cases[] = {
        {{4}, 4, 0, PersistentPanel::research},
        {{4, 1}, 5, 1, PersistentPanel::bronze_medal},
        {{14, 1}, 17, 2, PersistentPanel::silver_medal},  // the 1 brings 2 more once Science has its first
        {{30}, 30, 3, PersistentPanel::gold_medal},
        {{20, 20, 5}, 30, 3, PersistentPanel::gold_medal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.researches));
        ResearchRun r;
        std::shared_ptr<Token> science;
        // All researches of a case go to the same run, and the persistent returned by the last one
        // is what gets checked.
        for (const Stat points : c.researches) science = r.research("Science", points);
        ASSERT_TRUE(science);
        // _countdown counts upwards here: it holds the research points gathered so far, while
        // _power holds the number of discoveries made.
        EXPECT_EQ(science->_countdown, c.points);
        EXPECT_EQ(science->_token_ability->_power, c.level);
        // The second discovery's Fungus is made once, however many researches pass it.
        EXPECT_EQ(std::ranges::count(r.made(), "Fungus"), c.level >= 2 ? 1 : 0);
        // Several panel cues may have been recorded on the way, so only the last one is compared.
        // The ASSERT below must come first, as back() on an empty list is undefined.
        const auto panels = r.stage.of_kind<PersistentPanelCue>();
        ASSERT_FALSE(panels.empty());
        EXPECT_EQ(panels.back().panel, c.panel);
    }
}

TEST(Research, TheProgressTextNamesTheNextDiscoveryAndItsLinesGreyThoseNotMade) {
    struct Case {
        Stat points;
        const char* progress;
        int undiscovered;
    };
    // The number between the @ signs is the distance to the next mark: 5 - 2 = 3, 15 - 5 = 10 and
    // 30 - 29 = 1. The last column is three less the discoveries made, so 5 points leave 2.
    const Case cases[] = {
        {2, "First discovery: @3@ more research points.", 3},
        {5, "Second discovery: @10@ more research points.", 2},
        {29, "Third discovery: @1@ more research points.", 1},
        {30, "Every discovery is made.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        ResearchRun r;
        const std::shared_ptr<Token> sports = r.research("Sports", c.points);
        ASSERT_TRUE(sports);
        EXPECT_EQ(sports->get_description(), c.progress);
        // The lines come newest first: index 0 is the third discovery, even while it is still to
        // be made. There are three at any number of points.
        const std::vector<std::string> lines = sports->_token_ability->get_extra_descriptions(*sports);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_TRUE(lines[0].starts_with("[b]Third discovery:[/b] Sports stay")) << lines[0];
        // A discovery not yet made is recognised by the end of its line, so the marker has to stay
        // the last thing in the text.
        EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& line) { return line.ends_with("UNDISCOVERED"); }),
                  c.undiscovered);
    }
}

TEST(Research, ALoadedRunKeepsItsDiscoveriesAndMakesNoneAgain) {
    ResearchRun played;
    // 20 points lie past the second mark and short of the third. The saved state thus has a Fungus
    // that could wrongly be made again and a discovery still to come.
    played.research("Science", 20);
    ASSERT_EQ(std::ranges::count(played.made(), "Fungus"), 1);
    const std::vector<TokenSave> saves = played.run.persistents().save_persistents();

    ResearchRun loaded;
    loaded.run.persistents().load_persistents(saves);
    // Runs whatever loading may have queued. Without it a discovery made a second time would still
    // be waiting in the list, and the empty board below would prove nothing.
    loaded.settle();
    const std::shared_ptr<Token> science = loaded.main().find_persistent("Science");
    ASSERT_TRUE(science);
    EXPECT_EQ(science->_countdown, 20);
    EXPECT_EQ(science->_token_ability->_power, 2);
    EXPECT_TRUE(loaded.made().empty()) << "no Fungus is made again";
    // 20 + 10 reaches the third mark, so the loaded persistent can still grow. The level is read
    // through the pointer taken before this research, which means the same token must have been
    // raised and not replaced.
    loaded.research("Science", 10);
    EXPECT_EQ(science->_token_ability->_power, 3);
    EXPECT_TRUE(loaded.made().empty());
}

// ---- Card changes --------------------------------------------------------------------------------

TEST(Research, CardChangesAskFirstAndADeclinedOneStillCounts) {
    struct Case {
        const char* pack;
        Stat points;
        int tier;
        const char* kind;
        bool upgraded;
    };
    // At 15 or 30 points the earlier marks are passed in the same research. Halloween at 15, for
    // example, passes its first discovery, the Grave, before the Mindblown that is checked. That
    // is why the test asks for at least one question and not for exactly one.
    const Case cases[] = {
        {"City", 5, 7, "Helicopter", false},    {"Drinks", 5, 4, "SeaOtter", false},
        {"Halloween", 5, 4, "Grave", false},    {"Halloween", 15, 6, "Mindblown", true},
        {"Hobbies", 5, 5, "FloppyDisk", false}, {"Home", 5, 8, "Cottage", true},
        {"Home", 15, 5, "OldKey", false},       {"Nature", 5, 2, "Rosette", false},
        {"Food", 30, 3, "Hippopotamus", false}, {"Sports", 5, 6, "BronzeMedal", false},
        {"Sports", 15, 7, "Fencer", false},
    };
    for (const Case& c : cases) {
        for (const Choice answer : {Choice::change, Choice::keep}) {
            SCOPED_TRACE(std::string(c.pack) + " " + c.kind + (answer == Choice::change ? " changed" : " kept"));
            ResearchRun r;
            // Only the name is kept, taken before the research, because the card may be replaced
            // by the time it is looked up again.
            const std::string before = r.card(c.tier)->_token_name;
            const std::shared_ptr<Token> research = r.research(c.pack, c.points, answer);
            ASSERT_TRUE(research);
            EXPECT_GE(r.questions, 1);
            const std::shared_ptr<Token> card = r.card(c.tier);
            if (answer == Choice::change) {
                EXPECT_EQ(card->_token_name, c.kind);
                EXPECT_EQ(card->_upgraded, c.upgraded);
            } else {
                EXPECT_EQ(card->_token_name, before);
            }
            // The discovery is made either way and never offered again.
            const int asked = r.questions;
            // One more point passes no new mark: 5 becomes 6, 15 becomes 16, and 30 stays 30. Any
            // further question would therefore be an old discovery offered again.
            r.research(c.pack, 1, answer);
            EXPECT_EQ(r.questions, asked);
        }
    }
}

TEST(Research, EnemiesTurnsABasicCardIntoAnUpgradedEnemyAndNothingWhenAllAreEnemies) {
    ResearchRun r;
    std::vector<std::string> basics;
    for (int tier = 1; tier <= 8; ++tier) basics.push_back(r.card(tier)->_token_name);
    // The comparison below counts changed names, so the run has to start with a basic card on each
    // of the tiers 1 to 8.
    ASSERT_TRUE(std::ranges::all_of(basics, is_basic_name));
    r.research("Enemies", 5);
    int changed = 0;
    // The test does not fix which tier gets the enemy, so it looks through all eight and expects
    // exactly one to differ.
    for (int tier = 1; tier <= 8; ++tier) {
        const std::shared_ptr<Token> card = r.card(tier);
        // Tiers start at 1 and the vector at 0, hence the shift by one.
        if (card->_token_name == basics[static_cast<std::size_t>(tier - 1)]) continue;
        ++changed;
        EXPECT_TRUE(is_enemy_name(card->_token_name)) << card->_token_name;
        EXPECT_NE(card->_token_name, "Piranha");
        EXPECT_TRUE(card->_upgraded);
    }
    EXPECT_EQ(changed, 1);

    ResearchRun all;
    // Puts an enemy on each tier from 1 to 8, leaving no basic card to replace. Entries outside
    // that range are skipped; where two share a tier, the later one stays. The loop after it
    // proves that no tier was missed.
    for (const TokenEntry& entry : all.manifest.enemies_pack())
        if (entry.tier >= 1 && entry.tier <= 8) all.main().cards().set_card(entry.tier, entry.name, false, true);
    for (int tier = 1; tier <= 8; ++tier) ASSERT_TRUE(is_enemy_name(all.card(tier)->_token_name)) << tier;
    const std::shared_ptr<Token> enemies = all.research("Enemies", 5);
    // With nothing to change there is nothing to ask, yet the level still goes up to 1: the
    // discovery counts as made and is not held back for later.
    EXPECT_EQ(all.questions, 0);
    EXPECT_EQ(enemies->_token_ability->_power, 1);
}

// ---- Creations -------------------------------------------------------------------------------------

TEST(Research, DiscoveriesThatMakeTokensMakeThemOnce) {
    struct Case {
        const char* pack;
        Stat points;
        std::vector<std::string> made;
    };
    // Each list holds what all marks passed so far have made, so Fruit at 30 has the five fruits
    // of its first discovery as well as the FruitTree. The lists must be written in sorted order,
    // because they are compared whole with made().
    const Case cases[] = {
        {"Creativity", 15, {"Carousel", "Carousel"}},
        {"Fruit", 5, {"Banana", "Grapes", "Kiwifruit", "Pineapple", "Strawberry"}},
        {"Fruit", 30, {"Banana", "FruitTree", "Grapes", "Kiwifruit", "Pineapple", "Strawberry"}},
        {"Science", 15, {"Fungus"}},
        {"Sports", 15, {"Fencer"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pack) + " " + std::to_string(c.points));
        ResearchRun r;
        r.research(c.pack, c.points);
        EXPECT_EQ(r.made(), c.made);
    }
}

TEST(Research, FoodMakesDishesNotEatenYetThenAPinata) {
    struct Case {
        std::size_t uneaten;
        std::size_t dishes;
    };
    for (const Case c : {Case{39, 4}, Case{2, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.uneaten);
        ResearchRun r;
        // A reference into the run's own history, so the names added below are what the discovery
        // sees. They have to be there before the research is made.
        std::vector<std::string>& eaten = r.main().records().history().consumed;
        const auto& all = Cards::dishes_names;
        // Marks every dish from index `uneaten` on as eaten. With 2, the dishes at 0 and 1 remain
        // and both are made; with 39 there are more than enough and four are made; with 0 there
        // are none.
        for (std::size_t i = c.uneaten; i < all.size(); ++i) eaten.emplace_back(all[i]);
        r.research("Food", 15);
        std::vector<std::string> made = r.made();
        EXPECT_EQ(std::ranges::count(made, "Pinata"), 1);
        // The Pinata comes in all three cases, even when no dish is left, so it is taken out
        // before the dishes are counted.
        std::erase(made, "Pinata");
        EXPECT_EQ(made.size(), c.dishes);
        for (const std::string& dish : made) {
            EXPECT_TRUE(is_dish_name(dish)) << dish;
            EXPECT_EQ(std::ranges::count(eaten, dish), 0) << dish;
        }
    }
}

TEST(Research, HobbiesGivesEveryAttackerItsDamageForGood) {
    ResearchRun r;
    // Both pieces are on the board before the research, so that the discovery finds them when it
    // is made.
    const std::shared_ptr<Token> attacker = r.put({0, 0}, "TestResearchAttacker", 0);
    const std::shared_ptr<Token> plain = r.put({1, 0}, "TestResearchPlain", 0);
    r.research("Hobbies", 15);
    // The attacker's own 3 is added once more, 3 + 3 = 6. The plain token has no attack tag and
    // keeps its 1.
    EXPECT_EQ(attacker->get_damage(), 6);
    EXPECT_EQ(plain->get_damage(), 1);
}

TEST(Research, NatureTurnsTheLowestTieredTokenIntoATierNineToken) {
    ResearchRun r;
    r.put({0, 0}, "TestResearchPlain", 9);
    r.put({1, 0}, "TestResearchPlain", 0);
    r.put({2, 0}, "TestResearchPlain", 4);
    // Tier 2 is the lowest that counts. The token at tier 0 must be left alone although 0 is less
    // than 2, which shows that an untiered token is no candidate.
    const std::shared_ptr<Token> lowest = r.put({3, 0}, "TestResearchPlain", 2);
    r.research("Nature", 15);
    EXPECT_EQ(r.at({0, 0})->_token_name, "TestResearchPlain");
    EXPECT_EQ(r.at({1, 0})->_token_name, "TestResearchPlain");
    EXPECT_EQ(r.at({2, 0})->_token_name, "TestResearchPlain");
    // The cell is read again instead of using the pointer from before, since the token there may
    // be a new one.
    EXPECT_NE(r.at({3, 0})->_token_name, "TestResearchPlain");
    EXPECT_EQ(r.at({3, 0})->_tier, 9);
}

// ---- Lasting rules ---------------------------------------------------------------------------------

// A rule heard: the research made to `points`, the board set, one event heard; the check reads
// the heard event and what was queued behind it.
struct Heard {
    const char* name;
    const char* pack;
    Stat points;
    // Called after the research is made, so pieces it puts on the board are not touched by the
    // discoveries themselves.
    std::function<EventPtr(ResearchRun&)> event;
    // Receives the run, the heard event and the events behind it, in that order. A rule may alter
    // the heard event itself, so a check often needs both of the last two.
    std::function<void(ResearchRun&, const EventPtr&, const std::vector<EventPtr>&)> check;
    // Last and with a default, so that a case leaves it out unless it tests the upgraded form.
    bool upgraded = false;
};

std::function<EventPtr(ResearchRun&)> destroy_of(const char* kind, BoardIndex cell) {
    // Captures by value: the lambda runs long after this function has returned, on a run that does
    // not exist yet. The kind is kept as a bare pointer, so it must be a string literal or live as
    // long.
    return [=](ResearchRun& r) {
        EventPtr destroy = make_event(SOURCE_TYPES::comp, TYPES::destroy);
        destroy->_primary = r.put(cell, kind, 1)->as_subject();
        return destroy;
    };
}
std::function<EventPtr(ResearchRun&)> trigger_at(BoardIndex cell, TRIGGER_TYPES hook) {
    return [=](ResearchRun& r) { return PowerRun::trigger_on(r.put(cell, "TestResearchPlain", 1), hook); };
}
// The outcome when no rule applies: the event still stands and nothing was queued behind it. Used
// for near misses, such as a wrong tag, a wrong cell or too few points.
void kept(ResearchRun&, const EventPtr& heard, const std::vector<EventPtr>& behind) {
    EXPECT_TRUE(heard->_active);
    EXPECT_TRUE(behind.empty());
}
// A cancelled event is switched off in place, not taken away. The text cue has to come from the
// rule itself, which holds only because the stage is cleared before the event is built.
void cancelled(ResearchRun& r, const EventPtr& heard, const std::vector<EventPtr>&) {
    EXPECT_FALSE(heard->_active);
    EXPECT_FALSE(r.stage.of_kind<PieceTextCue>().empty());
}
void repeated_once(ResearchRun&, const EventPtr& heard, const std::vector<EventPtr>& behind) {
    ASSERT_EQ(behind.size(), 1u);
    EXPECT_EQ(behind[0]->_type, heard->_type);
    // The duplicate source sets the repeat apart from the first event. Science relies on it to
    // leave its own copies alone.
    EXPECT_EQ(behind[0]->_source_type, SOURCE_TYPES::duplicate);
    EXPECT_FALSE(behind[0]->_animate);
}
EventPtr appear_of(ResearchRun& r, const char* kind, BoardIndex cell) {
    EventPtr appear = make_event(SOURCE_TYPES::comp, TYPES::appear);
    appear->_primary = r.put(cell, kind, 1)->as_subject();
    return appear;
}
// The eater is always at {1, 1} and the food at {3, 3}. The Fruit cases rely on this: {1, 0} and
// {2, 1}, where they put tokens, are next to the eater.
EventPtr consume_of(ResearchRun& r, SOURCE_TYPES source, const char* food) {
    EventPtr consume = make_event(source, TYPES::consume);
    consume->_primary = r.put({1, 1}, "TestResearchPlain", 1)->as_subject();
    consume->_secondary = r.put({3, 3}, food, 0)->as_subject();
    return consume;
}

TEST(Research, LastingRulesAnswerTheEventsTheyMatch) {
    // Most rules have a case where they answer; several also have one that differs in a single
    // respect, such as the cell, the source or the points, where they must not.
    const Heard cases[] = {
        {"City protects a passive token", "City", 15, destroy_of("TestResearchPassive", {1, 1}), cancelled},
        {"City lets another token go", "City", 15, destroy_of("TestResearchPlain", {1, 1}), kept},
        {"City before its second discovery", "City", 14, destroy_of("TestResearchPassive", {1, 1}), kept},
        {"City repeats a corner's trigger", "City", 30, trigger_at({3, 0}, TRIGGER_TYPES::appear), repeated_once},
        {"City leaves a middle cell's trigger", "City", 30, trigger_at({1, 1}, TRIGGER_TYPES::appear), kept},
        {"City leaves an exhaust trigger", "City", 30, trigger_at({0, 0}, TRIGGER_TYPES::exhaust), kept},
        {"Creativity keeps the spawner's token from enemies", "Creativity", 30,
         [](ResearchRun& r) {
             EventPtr transform = make_event(SOURCE_TYPES::enemy, TYPES::transform);
             transform->_primary = SpawnerSubject{};
             transform->_secondary = std::string("Microbe");
             SpawnOptions bare;
             // This enemy only serves as the source of the transform, so it is spawned without
             // abilities.
             bare.abilities = false;
             transform->_source_token = r.main().enemies().spawn_enemy("Ant", bare);
             return transform;
         },
         cancelled},
        {"Creativity copies a buffed attacker in the spawner", "Creativity", 30,
         [](ResearchRun& r) {
             r.wait_in_spawner("TestResearchAttacker", 1);
             return buff_event(SpawnerSubject{}, BUFF_TYPES::damage, 2, SOURCE_TYPES::comp);
         },
         [](ResearchRun&, const EventPtr&, const std::vector<EventPtr>& behind) {
             ASSERT_EQ(behind.size(), 1u);
             EXPECT_EQ(behind[0]->_type, TYPES::create);
             EXPECT_TRUE(behind[0]->_payload.is_spawner());
         }},
        {"Drinks brews Stout for Beer", "Drinks", 15,
         [](ResearchRun&) { return create_event(Subject("Beer")); },
         [](ResearchRun& r, const EventPtr& heard, const std::vector<EventPtr>&) {
             // This rule rewrites the heard event and does not queue a second one, so the payload
             // is read from `heard`. The run's card set must also know Stout as something it can
             // spawn.
             EXPECT_EQ(*heard->_payload.name(), "Stout");
             EXPECT_TRUE(std::ranges::any_of(r.main().card_set().spawnable_references(),
                                             [](const auto& made) { return made->_token_name == "Stout"; }));
         }},
        {"Drinks gives back the first thing eaten", "Drinks", 30,
         [](ResearchRun& r) { return consume_of(r, SOURCE_TYPES::user, "Strawberry"); },
         [](ResearchRun& r, const EventPtr&, const std::vector<EventPtr>& behind) {
             ASSERT_EQ(behind.size(), 1u);
             EXPECT_EQ(*behind[0]->_payload.name(), "Strawberry");
             // Giving food back switches the persistent off, which is what limits the rule to once
             // a turn. The same meal heard again must then queue nothing.
             EXPECT_FALSE(r.main().find_persistent("Drinks")->_active);
             // Only the first of the turn.
             EXPECT_TRUE(r.hear(consume_of(r, SOURCE_TYPES::user, "Strawberry")).empty());
         }},
        {"Enemies hears merges", "Enemies", 15,
         [](ResearchRun& r) {
             EventPtr merge = make_event(SOURCE_TYPES::user, TYPES::merge);
             merge->_primary = r.put({0, 0}, "TestResearchPlain", 1)->as_subject();
             return merge;
         },
         [](ResearchRun&, const EventPtr& heard, const std::vector<EventPtr>& behind) {
             ASSERT_EQ(behind.size(), 1u);
             EXPECT_EQ(behind[0]->_type, TYPES::callback);
             // The token from the merge travels on as the callback's payload. The case with the
             // callback further down picks up from there and makes the copy.
             EXPECT_EQ(behind[0]->_payload, heard->_primary);
         }},
        {"Fruit shares what the player feeds", "Fruit", 15,
         [](ResearchRun& r) {
             r.put({1, 0}, "TestResearchPlain", 1);
             r.put({2, 1}, "TestResearchPlain", 1);
             return consume_of(r, SOURCE_TYPES::user, "Beer");
         },
         [](ResearchRun& r, const EventPtr&, const std::vector<EventPtr>& behind) {
             // One animation and one share for each of the two neighbours, 1 + 2 = 3. The order of
             // the shares is not fixed, so each is looked up by the token that eats it.
             ASSERT_EQ(behind.size(), 3u);
             EXPECT_EQ(behind[0]->_type, TYPES::animate);
             for (const BoardIndex cell : {BoardIndex{2, 1}, BoardIndex{1, 0}}) {
                 const auto share = std::ranges::find_if(behind, [&](const EventPtr& event) {
                     return event->_type == TYPES::consume && event->_primary == r.at(cell)->as_subject();
                 });
                 ASSERT_NE(share, behind.end());
                 EXPECT_EQ((*share)->_source_type, SOURCE_TYPES::duplicate);
                 EXPECT_TRUE((*share)->_payload.is_true());
             }
         }},
        {"Fruit upgraded shares twice", "Fruit", 15,
         [](ResearchRun& r) {
             r.put({1, 0}, "TestResearchPlain", 1);
             r.put({2, 1}, "TestResearchPlain", 1);
             return consume_of(r, SOURCE_TYPES::user, "Beer");
         },
         [](ResearchRun&, const EventPtr&, const std::vector<EventPtr>& behind) {
             // The animation stays single while each neighbour eats twice: 1 + 2 * 2 = 5 events, 4
             // of them meals.
             ASSERT_EQ(behind.size(), 5u);
             EXPECT_EQ(std::ranges::count_if(behind, [](const EventPtr& event) { return event->_type == TYPES::consume; }), 4);
         },
         true},
        {"Fruit leaves what a token eats by itself", "Fruit", 15,
         [](ResearchRun& r) {
             r.put({1, 0}, "TestResearchPlain", 1);
             return consume_of(r, SOURCE_TYPES::passive, "Beer");
         },
         kept},
        {"Science researches once more", "Science", 5,
         [](ResearchRun& r) { return research_event(*r.put({0, 0}, r.kind_of("Fruit"), 1), 3); },
         [](ResearchRun& r, const EventPtr&, const std::vector<EventPtr>& behind) {
             ASSERT_EQ(behind.size(), 1u);
             // The repeat brings 2 points although the heard research brought 3, so its amount
             // does not follow the heard one.
             EXPECT_EQ(behind[0]->_damage, 2);
             EXPECT_EQ(behind[0]->_source_type, SOURCE_TYPES::duplicate);
             EXPECT_EQ(behind[0]->_source_token, r.main().find_persistent("Science")->as_subject());
         }},
        {"Science leaves its own copies", "Science", 5,
         [](ResearchRun& r) {
             EventPtr copy = research_event(*r.put({0, 0}, r.kind_of("Fruit"), 1), 2);
             // Same research, but marked as a copy. If Science answered it, each copy would bring
             // another and the list would not run out.
             copy->_source_type = SOURCE_TYPES::duplicate;
             return copy;
         },
         kept},
        {"Science leaves a plain attack", "Science", 30,
         [](ResearchRun&) {
             EventPtr post = make_event(SOURCE_TYPES::comp, TYPES::post_attack);
             post->_damage = 7;
             return post;
         },
         kept},
        {"Science follows an infection with an attack", "Science", 30,
         [](ResearchRun&) {
             EventPtr post = make_event(SOURCE_TYPES::comp, TYPES::post_attack);
             post->_damage = 7;
             post->_targets = {0, 1};
             // This flag is what makes the attack count as an infection: the case above sends the
             // same event type and damage without it and gets no answer.
             post->_tertiary = true;
             return post;
         },
         [](ResearchRun&, const EventPtr& heard, const std::vector<EventPtr>& behind) {
             ASSERT_EQ(behind.size(), 1u);
             EXPECT_EQ(behind[0]->_type, TYPES::attack);
             EXPECT_EQ(behind[0]->_source_type, SOURCE_TYPES::persistent);
             EXPECT_EQ(behind[0]->_damage, 7);
             EXPECT_EQ(behind[0]->_targets.places(), heard->_targets.places());
         }},
        {"Halloween leaves a Skeleton", "Halloween", 30,
         [](ResearchRun& r) {
             EventPtr kill = make_event(SOURCE_TYPES::comp, TYPES::kill);
             kill->_primary = r.put({0, 0}, "TestResearchPlain", 1)->as_subject();
             return kill;
         },
         [](ResearchRun&, const EventPtr&, const std::vector<EventPtr>& behind) {
             ASSERT_EQ(behind.size(), 1u);
             EXPECT_EQ(*behind[0]->_payload.name(), "Skeleton");
             EXPECT_EQ(behind[0]->_source_type, SOURCE_TYPES::destroyed);
         }},
        {"Hobbies lets every absorber absorb", "Hobbies", 30,
         [](ResearchRun& r) {
             r.put({0, 0}, "TestResearchAbsorber", 1);
             r.put({2, 2}, "TestResearchAbsorber", 1);
             EventPtr absorb = PowerRun::trigger_on(r.at({0, 0}), TRIGGER_TYPES::absorb);
             absorb->_secondary = r.put({3, 3}, "TestResearchPlain", 1)->as_subject();
             absorb->_tertiary = true;
             return absorb;
         },
         [](ResearchRun& r, const EventPtr& heard, const std::vector<EventPtr>& behind) {
             ASSERT_EQ(behind.size(), 2u);
             // The absorber whose trigger was heard is among those that answer, so two absorbers
             // give two events. Both take in the token the heard event named.
             EXPECT_EQ(behind[0]->_primary, r.at({0, 0})->as_subject());
             EXPECT_EQ(behind[1]->_primary, r.at({2, 2})->as_subject());
             for (const EventPtr& absorb : behind) EXPECT_EQ(absorb->_secondary, heard->_secondary);
         }},
        {"Enemies copies an enemy a merge made", "Enemies", 15,
         [](ResearchRun& r) {
             // Starts from the second half of the rule: the callback is handed over directly, with
             // no merge before it.
             EventPtr call = make_event(SOURCE_TYPES::persistent, TYPES::callback);
             call->_primary = r.main().find_persistent("Enemies")->as_subject();
             call->_payload = r.put({0, 0}, r.enemy_kind(), 1)->as_subject();
             return call;
         },
         [](ResearchRun& r, const EventPtr&, const std::vector<EventPtr>&) {
             // The copy reaches the board only once the list has run, so the count comes after it:
             // the enemy put there and its copy make 2.
             r.main().run_event_list_out();
             EXPECT_EQ(std::ranges::count(r.made(), r.enemy_kind()), 2);
         }},
        {"Enemies sets off the enemies on the board at a turn's end", "Enemies", 30,
         [](ResearchRun& r) {
             r.put({0, 0}, r.enemy_kind(), 1);
             r.put({1, 0}, "TestResearchPlain", 1);
             r.put({2, 0}, r.enemy_kind(), 1);
             return make_event(SOURCE_TYPES::comp, TYPES::turn_end);
         },
         [](ResearchRun& r, const EventPtr& heard, const std::vector<EventPtr>&) {
             const std::vector<EventPtr> queued = r.queued_besides(heard);
             // One animation and one trigger for each enemy. The plain token between them gets
             // none, and the triggers follow the order of the cells.
             ASSERT_EQ(queued.size(), 3u);
             EXPECT_EQ(queued[0]->_type, TYPES::animate);
             for (std::size_t i = 1; i < 3; ++i) {
                 EXPECT_EQ(queued[i]->_payload.trigger_type(), TRIGGER_TYPES::all);
                 EXPECT_EQ(queued[i]->_source_type, SOURCE_TYPES::persistent);
             }
             EXPECT_EQ(queued[1]->_primary, r.at({0, 0})->as_subject());
             EXPECT_EQ(queued[2]->_primary, r.at({2, 0})->as_subject());
         }},
        {"Home sets off another token's Appear effect", "Home", 30,
         [](ResearchRun& r) {
             r.put({3, 3}, "TestResearchAppear", 1);
             return appear_of(r, "TestResearchPlain", {0, 0});
         },
         [](ResearchRun& r, const EventPtr& heard, const std::vector<EventPtr>&) {
             const std::vector<EventPtr> queued = r.queued_besides(heard);
             ASSERT_EQ(queued.size(), 1u);
             EXPECT_EQ(queued[0]->_payload.trigger_type(), TRIGGER_TYPES::appear);
             EXPECT_EQ(queued[0]->_primary, r.at({3, 3})->as_subject());
         }},
        {"Home leaves a token with an Appear effect of its own", "Home", 30,
         [](ResearchRun& r) {
             r.put({3, 3}, "TestResearchAppear", 1);
             return appear_of(r, "TestResearchAppear", {0, 0});
         },
         [](ResearchRun& r, const EventPtr& heard, const std::vector<EventPtr>&) {
             EXPECT_TRUE(r.queued_besides(heard).empty());
         }},
        {"Nature gives an arriving token its neighbour's merge effect", "Nature", 30,
         [](ResearchRun& r) {
             r.put({0, 1}, "TestResearchMerge", 1);  // after the one on the right: it gives nothing
             r.put({1, 0}, "TestResearchMerge", 1);
             return appear_of(r, "TestResearchPlain", {0, 0});
         },
         [](ResearchRun& r, const EventPtr& heard, const std::vector<EventPtr>&) {
             const std::vector<EventPtr> queued = r.queued_besides(heard);
             ASSERT_EQ(queued.size(), 1u);
             EXPECT_EQ(queued[0]->_type, TYPES::support);
             // The arriving token is the one that gains, and the neighbour at {1, 0} is named as
             // the giver. A single event proves that the neighbour at {0, 1} added nothing.
             EXPECT_EQ(queued[0]->_primary, heard->_primary);
             EXPECT_EQ(queued[0]->_secondary, r.at({1, 0})->as_subject());
         }},
    };
    for (const Heard& c : cases) {
        SCOPED_TRACE(c.name);
        ResearchRun r;
        const std::shared_ptr<Token> research = r.research(c.pack, c.points);
        ASSERT_TRUE(research);
        // Set after the research, so the discoveries are made in the plain form and only the
        // answer to the event uses the upgraded one.
        research->_token_ability->_upgraded = c.upgraded;
        // Drops the cues of the research itself; otherwise a text cue left from a discovery could
        // satisfy cancelled().
        r.stage.clear();
        const EventPtr event = c.event(r);
        // hear() is an argument of the check, so the event has been answered before the check
        // reads it.
        c.check(r, event, r.hear(event));
    }
}

TEST(Research, AnInactiveResearchKeepsItsLastingRulesQuietUntilTheNextTurn) {
    ResearchRun r;
    const std::shared_ptr<Token> city = r.research("City", 30);
    city->activate(false);
    // The first destroy shows that nothing is queued. The second is kept in a variable so that its
    // own state can be read: at 30 points an active City would have cancelled it.
    EXPECT_TRUE(r.hear(destroy_of("TestResearchPassive", {1, 1})(r)).empty());
    const EventPtr destroy = destroy_of("TestResearchPassive", {2, 2})(r);
    r.hear(destroy);
    EXPECT_TRUE(destroy->_active);

    // Clears the events left from the City half, as the next research runs the whole list out.
    r.drop_events();
    const std::shared_ptr<Token> drinks = r.research("Drinks", 30);
    drinks->activate(false);
    r.hear(make_event(SOURCE_TYPES::comp, TYPES::turn_start));
    EXPECT_TRUE(drinks->_active) << "a turn start wakes it";
}

TEST(Research, SportsAtItsThirdDiscoveryKeepsHalfOfEachSportAtAWavesEnd) {
    ResearchRun r;
    // 14 points make the first discovery, and 20 more pass the other two marks at once. The sum of
    // 34 is held at 30.
    r.research("Sports", 14);
    const std::shared_ptr<Token> sports = r.research("Sports", 20);
    EXPECT_EQ(sports->_countdown, 30);
    EXPECT_EQ(sports->_token_ability->_power, 3);
    EXPECT_EQ(r.card(7)->_token_name, "Fencer");
    EXPECT_EQ(std::ranges::count(r.made(), "Fencer"), 1);

    for (const auto& [sport, points] : {std::pair{"Cricket", 7}, std::pair{"Hockey", 1}})
        r.main().change_persistent_value(*r.main().add_persistent(sport, false), points, 10);
    // Half of the points is kept, rounded up: 7 gives 3.5 and so 4, while 1 gives 0.5 and so 1. A
    // sport with a single point is therefore not lost.
    r.run.persistents().remove_sports();
    EXPECT_EQ(r.main().find_persistent("Cricket")->_countdown, 4);
    EXPECT_EQ(r.main().find_persistent("Hockey")->_countdown, 1);
}

// ---- Checks ----------------------------------------------------------------------------------------

TEST(Research, ChecksRaiseTheDamageReadAtTheMomentOfUse) {
    struct Case {
        const char* pack;
        Stat points;
        bool upgraded;
        BoardIndex checker;
        int tier;
        Stat damage;
    };
    // The expected damage is written as a sum: the attacker's own 3, the checker's 1, then what
    // the research adds. An upgraded City with a checker in a corner gives 3 + 1 + 2 = 6.
    const Case cases[] = {
        {"Creativity", 5, false, {1, 1}, 1, 3 + 1 + 2},  // tier 1 attacker: 2 more
        {"Creativity", 5, false, {1, 1}, 2, 3 + 1},      // another tier: nothing more
        {"Creativity", 4, false, {1, 1}, 1, 3 + 1},      // before the discovery
        {"City", 30, false, {0, 3}, 2, 3 + 1 + 1},       // a corner checker checks once more
        {"City", 30, true, {0, 3}, 2, 3 + 1 + 2},        // upgraded: twice more
        {"City", 30, false, {1, 1}, 2, 3 + 1},           // off the corners: once
        {"City", 15, false, {0, 3}, 2, 3 + 1},           // before the third discovery
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pack) + " " + std::to_string(c.points) + (c.upgraded ? "+" : ""));
        ResearchRun r;
        const std::shared_ptr<Token> research = r.research(c.pack, c.points);
        ASSERT_TRUE(research);
        research->_token_ability->_upgraded = c.upgraded;
        // The checker stands on the cell of the case, since City looks at where the checker is and
        // not at the attacker, which stays at {2, 2} throughout.
        r.put(c.checker, "TestResearchCheck", 0);
        const std::shared_ptr<Token> attacker = r.put({2, 2}, "TestResearchAttacker", c.tier);
        // The damage is worked out when it is read, so no event has to run between placing the
        // pieces and this line.
        EXPECT_EQ(attacker->get_damage(), c.damage);
        // What the checks add shows as coming from beside the board.
        EXPECT_EQ(attacker->_aura_damage, static_cast<double>(c.damage - 3));
    }
}

}  // namespace
}  // namespace tierfall::testing
