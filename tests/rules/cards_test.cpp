// The set of tier cards: references, set / replace / reset / swap with the replace hook, the
// pieces that follow a changed card, the dish table and the saved form.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "tests/rules/board_fixture.hpp"

namespace tierfall::board_testing {
namespace {

using Names = std::vector<std::string>;

Names names_of(const std::vector<std::shared_ptr<Token>>& tokens) {
    Names out;
    for (const auto& token : tokens) out.push_back(token->_token_name);
    return out;
}

// One set of tier cards on a real board, in a run whose references are the set's.
struct CardsRig {
    // The default seed is repeated by the twin in ARandomTierNineComesFromTheRunGenerator. The
    // board and the set draw from this one generator, so a draw by either moves the other's
    // sequence on.
    explicit CardsRig(std::uint64_t seed = 11) : random(seed) {
        run.grid = board;
        // Makes the set reachable from the run, which is how loaded board pieces find the card
        // token they belong to.
        run.set = cards;
    }
    // The order of the members matters: board and cards are created from the run, generator,
    // manifest, factory and seams, so those must be declared above them.
    BoardRun run;
    RandomGenerator random;
    Manifest manifest;
    FakeFactory factory;
    FakeCardsRunSeam seam;
    FakeBoardRunSeam board_seam;
    std::shared_ptr<Board> board = Board::create(run, random, board_seam);
    std::shared_ptr<Cards> cards = Cards::create(run, random, manifest, factory, seam);
};

// Every test here starts with the eight basic kinds in place, because the constructor runs setup.
// A bare CardsRig has no cards until it is set up or loaded, which the loading tests make use of.
class CardsTest : public ::testing::Test {
protected:
    CardsTest() { cards->setup(); }

    // A piece of the tier's kind on the board.
    std::shared_ptr<Token> put(BoardIndex cell, int tier) {
        // get_token returns a copy that shares the card's ability. Its source is then moved to the
        // board, so that it counts as a board piece.
        auto piece = cards->get_token(tier);
        piece->source = board->holder_handle();
        board->place_token(piece, cell);
        return piece;
    }
    // Looks through all queued groups and ignores how they were grouped. Tests that care about the
    // groups read run.queued directly.
    std::vector<EventPtr> queued_of(TYPES type) const {
        std::vector<EventPtr> found;
        for (const auto& event : rig.run.all_queued())
            if (event->_type == type) found.push_back(event);
        return found;
    }
    std::shared_ptr<Token> card_token(int tier) const { return cards->get_card_info(tier)->token; }

    ConsoleCapture console;  // the basic and pack kinds are not registered here
    CardsRig rig;
    // References into rig, which therefore has to be declared first. They just shorten the names;
    // rig stays the owner.
    std::shared_ptr<Cards>& cards = rig.cards;
    std::shared_ptr<Board>& board = rig.board;
};

TEST_F(CardsTest, SetupGivesTheBasicKindsSilently) {
    EXPECT_EQ(cards->get_set_names(), (Names{"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight"}));
    EXPECT_TRUE(rig.run.queued.empty()) << "no select event";
    EXPECT_EQ(rig.seam.run_calls, 0);
    for (int tier = 1; tier <= 8; ++tier) {
        EXPECT_EQ(card_token(tier)->_tier, tier);
        EXPECT_EQ(cards->get_card_info(tier)->_tier, tier);
    }
    // Cards exist for tiers 1 to 8. The tier 9 kinds are kept in a separate list and have no card.
    EXPECT_EQ(cards->get_card_info(0), nullptr);
    EXPECT_EQ(cards->get_card_info(9), nullptr);
    const auto icons = rig.run.recorded.of_kind<TierIconCue>();
    ASSERT_EQ(icons.size(), 8u);
    // Cues are counted from zero and tiers from one, so index 2 is tier 3.
    EXPECT_EQ(icons[2], (TierIconCue{3, "Three", false}));
}

TEST_F(CardsTest, PiecesOfATierAreCopiesOfItsCardToken) {
    // The fourth argument makes the change silent: no select event is queued. Tests use it to
    // prepare a card without filling the queue they check later.
    cards->set_card(4, "TestStriker", false, true);
    // Two tier-3 pieces merge into a piece of the next tier.
    const auto merged = cards->get_token(3 + 1);
    EXPECT_EQ(merged->_token_name, "TestStriker");
    EXPECT_EQ(merged->_tier, 4);
    EXPECT_EQ(merged->_token_ability, card_token(4)->_token_ability) << "one ability for the kind";
    EXPECT_TRUE(merged->_parent_token.same_as(card_token(4).get()));
    EXPECT_NE(merged, card_token(4));

    // No tier 9 kinds exist before post_setup, so a request above the top card falls back to tier
    // 8. Tier 12 does the same, while 0 and below give null.
    EXPECT_EQ(cards->get_token(9)->_token_name, "Eight");
    EXPECT_EQ(cards->get_token(12)->_tier, 8);
    EXPECT_EQ(cards->get_token(0), nullptr);
    EXPECT_EQ(cards->get_token_reference(9), card_token(8));
    EXPECT_EQ(cards->get_token_reference(-1), nullptr);
}

TEST_F(CardsTest, ARandomTierNineComesFromTheRunGenerator) {
    // Each of these packs brings one tier 9 kind, and the list keeps the order in which the packs
    // are given.
    cards->post_setup({"Home", "City", "Halloween"});
    EXPECT_EQ(names_of(cards->tier_9s()), (Names{"Terra", "Satellite", "FullMoon"}));

    // Copied before the draw, because get_token_reference shuffles the set's own list.
    std::vector<std::shared_ptr<Token>> expected = cards->tier_9s();
    RandomGenerator twin{11};
    // The twin matches because neither setup nor post_setup has drawn from the generator. A random
    // step added to either would put the two out of step.
    twin.shuffle(expected);
    const auto drawn = cards->get_token_reference(9, true);
    EXPECT_EQ(drawn, expected.front());
    EXPECT_EQ(cards->tier_9s(), expected) << "shuffled in place";
    EXPECT_EQ(drawn->_tier, 9);

    EXPECT_EQ(cards->get_tier_9_reference("Satellite")->_token_name, "Satellite");
    // Rocket belongs to none of the chosen packs. Asking for it by name creates it and adds it to
    // the end of the list; asking again returns the same object.
    const auto rocket = cards->get_tier_9_reference("Rocket");
    EXPECT_EQ(cards->tier_9s().back(), rocket);
    EXPECT_EQ(cards->get_tier_9_reference("Rocket"), rocket);
}

TEST_F(CardsTest, SpawnableReferencesAreMadeInTheirOrder) {
    // The order of the spawnables is fixed and worth keeping, as it is also the order in which
    // they are saved and loaded.
    cards->post_setup({"Creativity", "Fruit"});
    const Names expected{"Microbe", "Fire",       "Microphone", "Tea",      "Tape",
                         "Strawberry", "Banana",  "Pineapple",  "Kiwifruit", "Grapes",
                         "BananaBunch", "Carousel", "FruitTree"};
    EXPECT_EQ(cards->spawnable_names, expected);
    Names held;
    for (const auto& [name, reference] : cards->spawnables()) {
        held.push_back(name);
        EXPECT_EQ(reference->_token_name, name);
        EXPECT_EQ(reference->_tier, 0);
    }
    EXPECT_EQ(held, expected);
    // The pack list is the middle part: without the first three names and the last two, it runs
    // from Tea to BananaBunch, eight names.
    EXPECT_EQ(cards->pack_spawnables, (Names(expected.begin() + 3, expected.end() - 2)));

    const auto tea = cards->get_spawnable_reference("Tea");
    EXPECT_EQ(cards->get_spawnable_reference("Tea"), tea);
    // A clone shares the ability of the reference it was made from, which is why it keeps the old
    // one after the reference is made anew.
    const auto old_piece = tea->clone();
    // Made again: the new reference takes the old one's place; its pieces keep the old ability.
    const auto fresh = cards->create_spawnable("Tea");
    EXPECT_NE(fresh->_token_ability, tea->_token_ability);
    EXPECT_EQ(old_piece->_token_ability, tea->_token_ability);
    // Tea keeps index 3 and the size stays the same: a remade reference replaces its entry and is
    // not appended.
    EXPECT_EQ(cards->spawnables()[3].second, fresh);
    EXPECT_EQ(cards->spawnables().size(), expected.size());

    // Bat is not part of the set-up list, so its first request makes it and appends it.
    cards->get_spawnable_reference("Bat");
    EXPECT_EQ(cards->spawnables().back().first, "Bat");
}

TEST_F(CardsTest, ACardChangeCarriesTheTiersPiecesAlong) {
    // In reading order: (2,0) and (0,1) are tier-3 pieces, (1,1) a spawnable that carries tier 3,
    // (3,1) a tier-2 piece.
    const auto first = put({2, 0}, 3);
    const auto second = put({0, 1}, 3);
    const auto spawnable = put({1, 1}, 3);
    // Tier 3 alone must not pull this piece along: spawnables do not belong to a tier card.
    spawnable->_is_spawnable = true;
    put({3, 1}, 2);
    // A piece waiting at the spawner is not on the board, so the board scan cannot reach it. The
    // factory has to change it, and it does so without a queued event.
    rig.factory.waiting = cards->get_token(3);
    // Starts from an empty queue, so that the indexes below refer to the groups queued by
    // set_card.
    rig.run.queued.clear();

    cards->set_card(3, "TestStriker");

    ASSERT_EQ(rig.factory.transformed.size(), 1u) << "the spawner's piece changes at once";
    EXPECT_EQ(rig.factory.transformed[0], (std::pair<Token*, std::string>{rig.factory.waiting.get(), "TestStriker"}));

    // Two groups in a fixed order: first the transforms for the pieces on the board, then the
    // select event for the card. Both go to the end of the queue.
    ASSERT_EQ(rig.run.queued.size(), 2u);
    const auto& transforms = rig.run.queued[0];
    EXPECT_EQ(transforms.place, InsertAt::Kind::end);
    // Four pieces are on the board, but the spawnable and the tier 2 piece are left alone, so two
    // transforms remain.
    ASSERT_EQ(transforms.events.size(), 2u);
    EXPECT_EQ(transforms.events[0]->_primary, Subject(first));
    EXPECT_EQ(transforms.events[1]->_primary, Subject(second));
    for (const auto& transform : transforms.events) {
        EXPECT_EQ(transform->_type, TYPES::transform);
        EXPECT_EQ(transform->_source_type, SOURCE_TYPES::comp);
        // The transform's second subject is the card's new token, from which the piece takes its
        // new kind.
        EXPECT_EQ(transform->_secondary, Subject(card_token(3)));
        EXPECT_TRUE(transform->_no_overtake);
        EXPECT_FALSE(transform->_animate);
    }
    EXPECT_EQ(rig.seam.run_calls, 1) << "the transforms run in a chain";

    const auto& select = rig.run.queued[1];
    EXPECT_EQ(select.place, InsertAt::Kind::end);
    ASSERT_EQ(select.events.size(), 1u);
    EXPECT_EQ(select.events[0]->_type, TYPES::select);
    EXPECT_EQ(select.events[0]->_source_type, SOURCE_TYPES::comp);
    EXPECT_EQ(select.events[0]->_primary, Subject(card_token(3)));
    EXPECT_EQ(rig.run.recorded.of_kind<TierIconCue>().back(), (TierIconCue{3, "TestStriker", false}));
}

TEST_F(CardsTest, TheSelectEventTellsWhoChangedTheCard) {
    const auto source = rig.run.make("TestPlain");
    // A given source turns the select event's source type to passive; without one, as in the test
    // above, it is comp.
    cards->set_card(2, "TestBasic", false, false, source);
    // Silent, so it adds nothing to the single select event expected below.
    cards->set_card(6, "TestBasic", false, true);
    const auto selects = queued_of(TYPES::select);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0]->_source_type, SOURCE_TYPES::passive);
    EXPECT_EQ(rig.seam.run_calls, 0) << "no piece of those tiers to carry along";

    // Tiers 0 and 9 have no card. The calls return without an event, so the count stays at one.
    cards->set_card(0, "TestBasic");
    cards->set_card(9, "TestBasic");
    EXPECT_EQ(queued_of(TYPES::select).size(), 1u) << "no card outside tiers 1 to 8";
}

TEST_F(CardsTest, UpgradingTheSameKindKeepsItsAbility) {
    cards->set_card(2, "TestStriker", false, true);
    const auto ability = card_token(2)->_token_ability;
    // Written to the shared ability and not to a piece, so it stands for something the kind as a
    // whole has gained.
    ability->_extra_damage = 3;
    const auto piece = put({0, 0}, 2);
    // The same name with the upgrade flag changes the existing ability in place. Pieces on the
    // board hold that same ability and are upgraded along with it, gains included. A fresh ability
    // would lose the 3 and leave the pieces behind.
    cards->set_card(2, "TestStriker", true);
    EXPECT_EQ(card_token(2)->_token_ability, ability);
    EXPECT_TRUE(ability->_upgraded);
    EXPECT_EQ(ability->_extra_damage, 3) << "the kind's gains carry over";
    EXPECT_EQ(piece->_token_ability, ability) << "the board's piece acts upgraded at once";
    EXPECT_EQ(cards->get_card_info(2)->token_face().title, "TOKEN_TESTSTRIKER+");

    cards->set_card(2, "TestBasic", false, true);
    EXPECT_NE(card_token(2)->_token_ability, ability) << "a new kind, a new ability";
}

TEST_F(CardsTest, AReplaceHookThatLowersTheTierSwapsTheTwoKinds) {
    cards->set_card(3, "TestBasic", false, true);
    const auto tier_3_ability = card_token(3)->_token_ability;
    // An upgraded TestReplacer has power 2, which its hook takes off the tier of the kind that
    // replaces it: 5 - 2 = 3.
    cards->set_card(5, "TestReplacer", true, true);  // power 2
    rig.run.queued.clear();
    // The counter is static and shared by all tests, so it must be reset before it is compared.
    TestReplacer::calls = 0;

    // TestStriker is meant for tier 5 but is sent to tier 3. The TestBasic it displaces there
    // moves up to tier 5, so both kinds stay in the set and TestReplacer leaves it.
    cards->set_card(5, "TestStriker");

    EXPECT_EQ(TestReplacer::calls, 1);
    EXPECT_EQ(card_token(3)->_token_name, "TestStriker");
    EXPECT_EQ(card_token(5)->_token_name, "TestBasic");
    EXPECT_EQ(card_token(5)->_token_ability, tier_3_ability) << "the kind moves with its ability";
    EXPECT_EQ(card_token(3)->_token_ability->_extra_damage, 1) << "and the hook strengthened it";
    EXPECT_EQ(card_token(3)->_tier, 3);
    EXPECT_EQ(card_token(5)->_tier, 5);
    EXPECT_EQ(cards->get_token(3)->_token_name, "TestStriker");
    // The swap is made of two resets, and a reset queues no select event.
    EXPECT_TRUE(queued_of(TYPES::select).empty());
    EXPECT_EQ(rig.seam.waiting_calls, 2) << "two resets, each holding the player's gestures";
}

TEST_F(CardsTest, AReplaceHookThatKeepsTheTierStrengthensTheNewKind) {
    // Without the upgrade the power is 0, so 5 - 0 leaves the tier unchanged. The new kind stays
    // where it was put, with the hook's bonus and the usual select event.
    cards->set_card(5, "TestReplacer", false, true);  // power 0
    cards->set_card(5, "TestStriker");
    EXPECT_EQ(card_token(5)->_token_name, "TestStriker");
    EXPECT_EQ(card_token(5)->_token_ability->_extra_damage, 1);
    EXPECT_EQ(queued_of(TYPES::select).size(), 1u);
    // A kind without the tag is not asked.
    TestReplacer::calls = 0;
    // The kind being replaced is now TestStriker. It is the outgoing kind's hook that is asked,
    // and this kind is not marked as having one.
    cards->set_card(5, "TestBasic", false, true);
    EXPECT_EQ(TestReplacer::calls, 0);
}

TEST_F(CardsTest, AKindSentBelowTierOneStaysAtTheLowestCard) {
    // Power 2 on the lowest card would send the newcomer to 1 - 2 = -1, where there is no card.
    cards->set_card(1, "TestReplacer", true, true);
    const auto before = cards->get_set_names();
    cards->set_card(1, "TestStriker");
    EXPECT_EQ(card_token(1)->_token_name, "TestStriker");
    EXPECT_EQ(card_token(1)->_tier, 1);
    // The tier 2 card is unchanged: no swap took place. The change went through as an ordinary set
    // with one select event, and a console line reports the case.
    EXPECT_EQ(cards->get_set_names()[1], before[1]);
    EXPECT_EQ(queued_of(TYPES::select).size(), 1u);
    EXPECT_FALSE(console.lines.empty());
}

TEST_F(CardsTest, ReplaceAndResetTakeAPiecesKindAndAbility) {
    const auto bought = rig.run.make("TestStriker", 6);
    bought->_token_ability->_extra_damage = 4;
    // The card takes over the piece's ability itself, not a copy, so the 4 extra damage gained
    // before the purchase comes with it. The piece's kind lands on the card at the card's own
    // tier.
    const auto card = cards->replace_card(6, *bought, true);
    ASSERT_EQ(card, cards->get_card_info(6));
    EXPECT_EQ(card_token(6)->_token_ability, bought->_token_ability);
    EXPECT_EQ(card_token(6)->_tier, 6);
    const auto selects = queued_of(TYPES::select);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0]->_source_type, SOURCE_TYPES::comp);
    EXPECT_EQ(rig.seam.waiting_calls, 0);

    const auto carried = cards->get_token(6);
    // The carried piece is of tier 6 but lands on card 2, whose token becomes tier 2. Cards 2 and
    // 6 now share one ability, so a later gain on either would show on both.
    cards->reset_card(2, *carried);
    EXPECT_EQ(card_token(2)->_token_ability, bought->_token_ability);
    EXPECT_EQ(card_token(2)->_tier, 2);
    EXPECT_EQ(queued_of(TYPES::select).size(), 1u) << "a reset adds no select event";
    EXPECT_EQ(rig.seam.waiting_calls, 1);
    // As with set_card, a tier without a card is refused, here with a null result.
    EXPECT_EQ(cards->replace_card(0, *bought), nullptr);
}

TEST_F(CardsTest, SwappedCardsTakeTheirAbilitiesAlong) {
    cards->set_card(2, "TestStriker", false, true);
    cards->set_card(7, "TestBasic", false, true);
    const auto striker = card_token(2)->_token_ability;
    const auto basic = card_token(7)->_token_ability;
    const auto piece = put({1, 3}, 2);
    rig.run.queued.clear();

    // Kinds and abilities change places while each card keeps its tier number. Pieces follow their
    // tier and not their old kind, so the tier 2 piece is turned into TestBasic.
    cards->swap_cards(2, 7);

    EXPECT_EQ(card_token(2)->_token_ability, basic);
    EXPECT_EQ(card_token(7)->_token_ability, striker);
    EXPECT_EQ(card_token(2)->_tier, 2);
    EXPECT_EQ(card_token(7)->_tier, 7);
    const auto transforms = queued_of(TYPES::transform);
    // A single transform, because tier 7 has no piece on the board.
    ASSERT_EQ(transforms.size(), 1u);
    EXPECT_EQ(transforms[0]->_primary, Subject(piece));
    EXPECT_TRUE(queued_of(TYPES::select).empty());
}

TEST_F(CardsTest, PackCardsAndOngoingListeners) {
    cards->set_card(2, "Glove", false, true);
    cards->set_card(4, "TestOngoing", false, true);
    cards->set_card(6, "Terra", false, true);
    // False leaves out kinds that belong to no pack, such as the basic and test kinds. The rest
    // stay in tier order.
    EXPECT_EQ(names_of(cards->get_set_tokens(false)), (Names{"Glove", "Terra"}));
    EXPECT_EQ(cards->get_set_tokens().size(), 8u);

    ListenerList listeners;
    cards->collect_listeners(listeners);
    ASSERT_EQ(listeners.size(), 1u);
    // The listener is the card's own token, so an ongoing kind takes part once for its card, even
    // with no piece on the board.
    EXPECT_EQ(listeners[0], card_token(4));
}

TEST_F(CardsTest, TheDeckOpensOnceAndTellsItsListeners) {
    Names told;
    cards->on_deck_opened([&] { told.push_back("opened"); });
    cards->on_deck_closed([&] { told.push_back("closed"); });
    cards->open_deck(true);
    EXPECT_FALSE(cards->is_open()) << "not while the wave information shows";
    cards->open_deck();
    // Opening an open deck changes nothing, so "opened" is told once.
    cards->open_deck();
    EXPECT_TRUE(cards->is_open());
    cards->close();
    cards->close_deck();
    EXPECT_FALSE(cards->is_open());
    // Closing is not filtered in the way opening is: "closed" appears twice here, so a listener
    // must cope with being told more than once.
    EXPECT_EQ(told, (Names{"opened", "closed", "closed"}));
}

TEST_F(CardsTest, SavedSetComesBackWithItsReferences) {
    cards->set_card(3, "TestStriker", true, true);
    // Two gains that must not be mixed up: this 2 belongs to the ability of the whole kind, while
    // the 1 set on the piece below is its own. They are saved in different records and checked
    // separately after loading.
    card_token(3)->_token_ability->_extra_damage = 2;
    cards->set_card(5, "TestCounter", false, true);
    cards->post_setup({"Halloween", "Science"});
    // Bat is created on demand by this call, so the saved list also holds a spawnable that
    // post_setup did not make.
    cards->get_spawnable_reference("Bat")->_token_ability->_extra_damage = 7;
    const auto piece = put({2, 2}, 3);
    piece->_extra_damage = 1;

    // Turns the data into text and back, so types or keys that do not survive as text would be
    // noticed.
    const auto round_trip = [](const nlohmann::json& j) { return nlohmann::json::parse(j.dump()); };
    const auto saved_cards = cards_from_json(round_trip(cards_to_json(cards->save_cards())));
    const auto saved_spawnables = spawnables_from_json(round_trip(spawnables_to_json(cards->save_spawnables())));
    const auto saved_tier_9s = tier_9s_from_json(round_trip(tier_9s_to_json(cards->save_tier_9s())));
    const auto saved_board = board_tokens_from_json(round_trip(board_tokens_to_json(board->save_board())));
    ASSERT_TRUE(saved_cards && saved_spawnables && saved_tier_9s && saved_board);

    // Not set up first: load_cards has to fill an empty set by itself.
    CardsRig loaded;
    loaded.cards->load_cards(*saved_cards);
    loaded.cards->load_spawnables(*saved_spawnables);
    loaded.cards->load_tier_9s(*saved_tier_9s);
    // The board must come last. Its pieces look up their card token by tier and name, and without
    // the loaded set they would not share the card's ability.
    loaded.board->load_board(*saved_board);

    EXPECT_EQ(loaded.cards->get_set_names(), cards->get_set_names());
    const auto striker = loaded.cards->get_token_reference(3);
    EXPECT_TRUE(striker->_upgraded);
    EXPECT_EQ(striker->_token_ability->_extra_damage, 2);
    EXPECT_EQ(striker->_tier, 3);
    // The source must be the new set's card and not the one that was saved.
    EXPECT_TRUE(striker->source.same_as(loaded.cards->get_card_info(3).get()));
    EXPECT_EQ(loaded.cards->get_card_info(3)->token_face().title, "TOKEN_TESTSTRIKER+");
    EXPECT_EQ(names_of(loaded.cards->tier_9s()), (Names{"FullMoon", "Rocket"}));
    ASSERT_EQ(loaded.cards->spawnables().size(), cards->spawnables().size());
    for (std::size_t i = 0; i < cards->spawnables().size(); ++i)
        EXPECT_EQ(loaded.cards->spawnables()[i].first, cards->spawnables()[i].first);
    EXPECT_EQ(loaded.cards->get_spawnable_reference("Bat")->_token_ability->_extra_damage, 7);

    const auto back = loaded.board->get_token({2, 2}).get();
    ASSERT_TRUE(back);
    // Pointer equality is the point: if the piece had an ability of its own, later upgrades of the
    // card would not reach it.
    EXPECT_EQ(back->_token_ability, striker->_token_ability) << "the loaded piece finds its card";
    EXPECT_EQ(back->_extra_damage, 1);

    EXPECT_EQ(cards_to_json(loaded.cards->save_cards()), cards_to_json(cards->save_cards()));
    EXPECT_EQ(spawnables_to_json(loaded.cards->save_spawnables()), spawnables_to_json(cards->save_spawnables()));
}

TEST_F(CardsTest, ASavedSetWithAGapFillsItWithTheBasicKind) {
    CardsSave saved = cards->save_cards();
    // The saved set is keyed by tier, so this removes the tier 4 card, which is index 3 in the
    // list of names.
    saved.erase(4);
    CardsRig loaded;
    loaded.cards->load_cards(saved);
    EXPECT_EQ(loaded.cards->get_set_names()[3], "Four");
    EXPECT_EQ(loaded.cards->get_set_tokens().size(), 8u);
    // Neither loading nor filling the gap may look like a choice made by the player, so nothing is
    // queued.
    EXPECT_TRUE(loaded.run.queued.empty());

    // In turn: a tier below 1, a tier above 8, a key that is no number, and a list where an object
    // is expected.
    for (const char* bad : {R"({"0": {}})", R"({"9": {}})", R"({"one": {}})", "[]"})
        EXPECT_FALSE(cards_from_json(nlohmann::json::parse(bad))) << bad;
    // References are found by name, so a second entry of the same name would be ambiguous and the
    // whole list is refused.
    EXPECT_FALSE(spawnables_from_json(nlohmann::json::parse(R"([["Bat", {}], ["Bat", {}]])")));
}

// ---- The dish table ------------------------------------------------------------------------------

TEST(Dishes, TheTableReadsBothWays) {
    struct Case {
        const char* ingredient;
        const char* consumable;
        const char* dish;
    };
    // The ingredient picks the column and the consumable the row. The table mixes all kinds of
    // partners: another ingredient, a fruit, the bunch or a drink.
    const Case cases[] = {
        {"Potato", "Potato", "Chips"},      {"Broccoli", "Potato", "PitaWrap"},
        {"Steak", "Steak", "Bacon"},        {"Steak", "Strawberry", "GoldenStrawberry"},
        {"Potato", "Banana", "BananaBread"}, {"Broccoli", "BananaBunch", "GreenBanana"},
        {"Potato", "Beer", "Stout"},        {"Steak", "Wine", "Champagne"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dish_for(c.ingredient, c.consumable), c.dish) << c.ingredient << " + " << c.consumable;
        EXPECT_TRUE(is_dish(c.dish));
    }
    // A dish's parts come from the first row that holds it.
    EXPECT_EQ(dish_parts("PitaWrap"), (DishParts{"Broccoli", "Potato"}));
    // The bunch's row holds BananaBread too, but the Banana row comes first, so the parts name the
    // single banana. Moving rows in the table would change this answer.
    EXPECT_EQ(dish_parts("BananaBread"), (DishParts{"Potato", "Banana"}));
    EXPECT_EQ(dish_parts("Chips"), (DishParts{"Potato", "Potato"}));
    EXPECT_EQ(dish_parts("Bento"), (DishParts{"Steak", "Broccoli"}));

    // The first argument must be one of the ingredients and the second a consumable with a row of
    // its own. Tea fails the first condition and Chips, itself a dish, the second; both give an
    // empty result.
    EXPECT_EQ(dish_for("Tea", "Potato"), std::nullopt);
    EXPECT_EQ(dish_for("Potato", "Chips"), std::nullopt);
    EXPECT_EQ(dish_parts("Banana"), std::nullopt);
    EXPECT_FALSE(is_dish("Potato"));
}

TEST(Dishes, EveryDishOfTheTableIsListedAndIsAFoodSpawnable) {
    EXPECT_EQ(Cards::dishes_matrix.size(), 15u);
    // Pins the position of the bunch's row, which has to stay below the Banana row for dish_parts
    // to answer with the plain banana.
    EXPECT_EQ(Cards::dishes_matrix[6].consumable, "BananaBunch");
    // A set, because the same dish stands in several rows of the table.
    std::set<std::string_view> in_table;
    for (const DishRow& row : Cards::dishes_matrix)
        for (std::string_view dish : row.dishes) in_table.insert(dish);
    const std::set<std::string_view> listed(Cards::dishes_names.begin(), Cards::dishes_names.end());
    // A set drops repeated names, so equal sizes mean that the list has none.
    EXPECT_EQ(listed.size(), Cards::dishes_names.size()) << "no dish listed twice";
    EXPECT_EQ(in_table, listed);

    const Manifest manifest;
    // The Food pack lists the three ingredients first, in the same order as Cards::ingredients,
    // and the dishes after them. The dishes are compared as a set, so their order is free, but a
    // dish added to the table must also be added to the names and to the manifest.
    const auto food = manifest.get_spawnables({"Food"});
    EXPECT_EQ(Names(food.begin(), food.begin() + 3), (Names(Cards::ingredients.begin(), Cards::ingredients.end())));
    EXPECT_EQ(std::set<std::string_view>(food.begin() + 3, food.end()), listed);
}

}  // namespace
}  // namespace tierfall::board_testing
