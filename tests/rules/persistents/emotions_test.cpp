// The emotions' payouts through a whole standard run: the emotion is held beside the board, the
// board and the set are laid out, and the payout runs as the market before wave 8 runs it (each
// emotion's events performed before the next). Grouped by what the payouts change.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/main.hpp"
#include "rules/core/registry.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/market/market.hpp"
#include "rules/market/persistent.hpp"
#include "rules/market/persistents_holder.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall::testing {
namespace {

// A countdown kind that never counts, as the countdown emotions find one on the board.
class TestEmotionCounter final : public KindAbility {
public:
    // Both halves of the definition carry the countdown tag and a count of 4, so the piece is
    // found as a countdown piece whichever half it is set up from.
    static constexpr KindDef kDef{"TestEmotionCounter",
                                  {.tags = {TAG_TYPES::countdown}, .countdown = 4},
                                  {.tags = {TAG_TYPES::countdown}, .countdown = 4}};
    TestEmotionCounter() : KindAbility(kDef) {}
    // With an empty body no event moves the count, so a change seen in a test comes from the test
    // itself or from the emotion that was paid.
    void event_check(Token&, const EventPtr&, const InsertAt&) override {}
};

}  // namespace
}  // namespace tierfall::testing

// The registration stands at global scope, between two openings of the namespace, so the class is
// named in full. The anonymous namespace does not hide it, since this is the same translation
// unit. The string is the name put() passes when a test lays such a piece.
REGISTER_TOKEN("TestEmotionCounter", tierfall::testing::TestEmotionCounter)

namespace tierfall::testing {
namespace {

using Names = std::vector<std::string>;

// A run in play with an empty board, laid out by the test.
struct Layout {
    // The fixed seed makes two Layouts start alike, which the tests use to compare a fresh run
    // with an earlier one. The run is first played up to the game, then the pieces lying on the
    // board are removed; the card set stays as the start dealt it.
    Layout() : r(seeded("Emotions"), english()) {
        r.start_to_game();
        for (const auto& piece : r.main().board_cells())
            if (piece) r.main().board().remove_token(*piece);
    }

    // A cell is column first, then row: {2, 1} is the third column of the second row. The piece is
    // read back from the board after its creation, so the test holds the one that really lies
    // there and can set its fields before the payout. Foods are laid with the default tier 0.
    std::shared_ptr<Token> put(BoardIndex cell, const std::string& name, int tier = 0) {
        r.main().tokens().create_token_manual(name, cell, tier);
        return r.main().board().get_token(cell).get();
    }
    void card(int tier, const std::string& name, bool upgraded = false) {
        r.main().card_set().set_card(tier, name, upgraded, true);
    }
    // Looks the card up anew at each call. Tests ask again after a payout, so they hold whether
    // the payout changed the card's piece or put another in its place.
    std::shared_ptr<Token> card_at(int tier) { return r.main().get_token_reference(tier); }
    // Only adds the persistent to the run; nothing is paid until pay(). Taking the same emotion
    // twice makes two of them, and both would pay.
    std::shared_ptr<Persistent> take(const std::string& name) { return r.run.persistents().create_persistent(name); }
    std::string tr(const std::string& key) { return r.translations.translate(key); }

    // The payout; the texts the emotions screen showed.
    Names pay() {
        // The stage is cleared before the payout and not after it, so the returned texts belong to
        // this payout alone, and a test can still read its other cues, such as sounds and flights,
        // once this returns.
        r.stage.clear();
        r.run.market().emotions().trigger_emotions();
        Names texts;
        // Texts of other screens are left out. The rest keep their order, so two emotions that
        // both whiff give two entries.
        for (const ScreenTextCue& text : r.stage.of_kind<ScreenTextCue>())
            if (text.screen == "Emotions") texts.push_back(text.text);
        return texts;
    }
    // Takes a new emotion and then pays all that are held. A test that has already taken the
    // emotion, to set its count for instance, must call pay() without a name, or a second one with
    // a fresh count would pay beside it.
    Names pay(const std::string& emotion) {
        take(emotion);
        return pay();
    }

    // A token kind of the pack (any pack when empty) whose plain piece passes the test, and not
    // an enemy's kind.
    std::string kind_where(const std::function<bool(const Token&)>& test, const std::string& pack = "") {
        // Walks the packs in manifest order and returns the first match, so the same test and pack
        // give the same kind on every run. Enemies is skipped even when it is the pack asked for.
        for (const Manifest::Pack& each : r.manifest.packs()) {
            if (each.name == "Enemies" || (!pack.empty() && each.name != pack)) continue;
            for (const TokenEntry& entry : each.tokens) {
                // The manifest may name tokens that have no registered kind; these are passed over
                // before a piece is set up from them.
                if (!TokenRegistry::instance().contains(entry.name)) continue;
                // The piece is made only to be asked about its tags. It is set up unupgraded with
                // an empty index and never laid on the board, so the search leaves the layout as
                // it was.
                const std::shared_ptr<Token> piece = r.main().tokens().instantiate_token();
                piece->setup({}, entry.name, entry.tier, false);
                if (test(*piece)) return entry.name;
            }
        }
        // ADD_FAILURE marks the test as failed but does not stop it, and it could not return a
        // value from here. "One" lets the caller go on with a kind that exists.
        ADD_FAILURE() << "no such kind" << (pack.empty() ? "" : " in " + pack);
        return "One";
    }
    // Attack and infect are both ruled out, so a buff piece found this way does not also count as
    // an attacker in the emotions' conditions.
    static bool only(const Token& piece, TAG_TYPES tag) {
        return piece.has_tag(tag) && !piece.has_tag(TAG_TYPES::attack) && !piece.has_tag(TAG_TYPES::infect);
    }
    static bool attacks(const Token& piece) { return piece.has_tag(TAG_TYPES::attack); }
    // Index 0 is tier 1, so the first four names are tiers 1 to 4 and the last four are tiers 5 to
    // 8.
    Names card_names() {
        Names names;
        for (int tier = 1; tier <= 8; ++tier) names.push_back(card_at(tier)->_token_name);
        return names;
    }

    // Each Layout owns a whole run. Tests over several cases build one per case, so that buffs,
    // held emotions and lost hearts of one case do not reach the next.
    WiredRun r;
};

// Deriving from Layout gives each test a run of its own, reached by plain put(), card() and pay().
// Inside a case loop the calls must go through the local Layout instead, or they would act on this
// shared run.
class EmotionPayout : public ::testing::Test, public Layout {};

// ---- Whiffs --------------------------------------------------------------------------------------

// With the run as it starts (eight basic cards, an empty board, 4 hearts, nothing eaten) these
// emotions' conditions fail: each shows the whiff and changes nothing.
TEST_F(EmotionPayout, FailedConditionsWhiffAndChangeNothing) {
    const Names whiffing = {"Angry",     "Blessed",     "Cheeky",  "Cold",       "Curious", "Ecstatic",
                            "Emotional", "Hehe",        "Horrified", "Huggy",    "Hungry",  "InAwe",
                            "Mischievous", "Nervous",   "PartyReady", "Quiet",   "Risky",   "Sleepy",
                            "Smart",     "Solemn",      "Sick",    "Sweaty"};
    // The names are read before the payout and compared after it, so a swapped or changed card
    // shows up as well as a wrong text. The board and the hearts are checked against the starting
    // values, empty and 4.
    for (const std::string& emotion : whiffing) {
        SCOPED_TRACE(emotion);
        Layout fresh;
        const Names before = fresh.card_names();
        EXPECT_EQ(fresh.pay(emotion), Names{fresh.tr("TEXT_WHIFF")});
        const auto texts = fresh.r.stage.of_kind<ScreenTextCue>();
        // The assertion must stop the test here, since back() on an empty list is undefined.
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back().sound, "whiff");
        EXPECT_EQ(fresh.card_names(), before);
        EXPECT_TRUE(std::ranges::all_of(fresh.r.main().board_cells(), [](const auto& piece) { return !piece; }));
        EXPECT_EQ(fresh.r.main().health(), 4);
    }
}

// ---- Buffs of cards and pieces --------------------------------------------------------------------

TEST_F(EmotionPayout, AngryBuffsTheWholeSetByTwiceTheHeartsLost) {
    // change_health takes the new total, not a difference: from 4 hearts to 1 is three lost, and
    // twice three is the 6 expected below. The tier-5 card stands for the whole set.
    r.main().change_health(1);
    const Stat before = card_at(5)->get_damage();
    EXPECT_EQ(pay("Angry"), Names{tr("KEYWORD_BUFF")});
    EXPECT_EQ(card_at(5)->get_damage(), before + 6);
}

// One row of the card buff table. A gain of 0 is checked too, as a value that must stay the same,
// so a buff that reaches a second stat fails the row.
struct CardBuffCase {
    std::string emotion;
    int tier;
    // The card's kind: a pack attacker, or a pack buffer that does not attack.
    bool attacker;
    // What the card gains.
    Stat damage;
    // Added strikes, on top of the multistrike the card had before.
    Stat multistrike;
    Stat power;
    // When set, the card must afterwards aim at the four targets 0 to 3; when not set, the targets
    // are not looked at.
    bool all_targets;
};

// Cards of one kind for the chosen tiers; the card's gain read through its pipelines.
TEST_F(EmotionPayout, CardBuffsRaiseTheChosenCardsWholeKind) {
    const std::vector<CardBuffCase> cases = {
        {"Tired", 3, true, 3, 0, 0, false},
        {"Flirty", 4, true, 0, 2, 0, false},
        {"Ecstatic", 6, true, 0, 0, 0, true},
        {"Huggy", 5, false, 0, 0, 2, false},
    };
    for (const CardBuffCase& row : cases) {
        SCOPED_TRACE(row.emotion);
        Layout fresh;
        // The kind has to fit the emotion: Ecstatic and Huggy whiff on the starting basic cards,
        // so each row first puts a fitting kind on the tier that is to gain. Huggy's row takes a
        // buffer that neither attacks nor infects, since its gain is power.
        const std::string kind = row.attacker ? fresh.kind_where(attacks)
                                              : fresh.kind_where([](const Token& t) { return only(t, TAG_TYPES::buff); });
        fresh.card(row.tier, kind);
        const std::shared_ptr<Token> before = fresh.card_at(row.tier);
        // The numbers are copied out before the payout. Reading them from the old piece afterwards
        // could show the buffed values, if the payout changes that same piece.
        const Stat damage = before->get_damage(), multistrike = before->get_multistrike(), power = before->get_power();
        // Only the number of texts is checked, because the rows need not show the same one.
        EXPECT_EQ(fresh.pay(row.emotion).size(), 1u);
        const std::shared_ptr<Token> after = fresh.card_at(row.tier);
        EXPECT_EQ(after->get_damage(), damage + row.damage);
        EXPECT_EQ(after->get_multistrike(), multistrike + row.multistrike);
        EXPECT_EQ(after->get_power(), power + row.power);
        if (row.all_targets) {
            EXPECT_EQ(after->get_targets(), (std::vector<int>{0, 1, 2, 3}));
        }
        // A later piece of the kind has the gain too.
        const std::shared_ptr<Token> piece = fresh.r.main().card_set().new_piece(row.tier);
        EXPECT_EQ(piece->get_damage(), after->get_damage());
    }
}

//   . . . .
//   A . B .      A an attacker dealing 8, B one dealing 6: Sweaty gives only A +4; Sleepy both +5.
TEST_F(EmotionPayout, BoardBuffsPickTheirPiecesByTagAndDamage) {
    struct Case {
        std::string emotion;
        Stat gain_of_8, gain_of_6;
    };
    for (const Case& row : std::vector<Case>{{"Sweaty", 4, 0}, {"Sleepy", 5, 5}}) {
        SCOPED_TRACE(row.emotion);
        Layout fresh;
        // Both kinds deal 1 by themselves, so the extra damage of 7 and 5 makes 8 and 6. The
        // assertions below stop the case if that base ever changes, before a wrong gain could be
        // blamed on the emotion.
        const auto eight = fresh.put({0, 1}, "One", 1);
        const auto six = fresh.put({2, 1}, "Two", 2);
        eight->_extra_damage = 7;
        six->_extra_damage = 5;
        ASSERT_EQ(eight->get_damage(), 8);
        ASSERT_EQ(six->get_damage(), 6);
        EXPECT_EQ(fresh.pay(row.emotion), Names{fresh.tr("KEYWORD_IMPROVE")});
        // The same two pieces are read again, so the gain must land on the pieces already lying on
        // the board. Sweaty takes the 8 to 12 and leaves the 6; Sleepy gives 13 and 11.
        EXPECT_EQ(eight->get_damage(), 8 + row.gain_of_8);
        EXPECT_EQ(six->get_damage(), 6 + row.gain_of_6);
    }
}

TEST_F(EmotionPayout, MischievousGivesEveryAttackerOnTheBoardAStrike) {
    // Two attackers in opposite corners and of different tiers, so that neither place nor tier
    // decides who gains. Both begin without an extra strike.
    const auto a = put({0, 0}, "One", 1);
    const auto b = put({3, 3}, "Three", 3);
    EXPECT_EQ(pay("Mischievous"), Names{tr("KEYWORD_IMPROVE")});
    EXPECT_EQ(a->get_multistrike(), 1);
    EXPECT_EQ(b->get_multistrike(), 1);
    // The strike is the piece's, not the kind's.
    EXPECT_EQ(card_at(1)->get_multistrike(), 0);
}

TEST_F(EmotionPayout, ColdImprovesAttackCardsOnlyWhenTheyAreFewer) {
    // Tiers 3 to 8 become six buffers, which leaves two attack cards against six others. With the
    // eight basic cards of the start the same emotion whiffs.
    const std::string buffer = kind_where([](const Token& t) { return only(t, TAG_TYPES::buff); });
    for (int tier = 3; tier <= 8; ++tier) card(tier, buffer);
    EXPECT_EQ(pay("Cold"), Names{tr("KEYWORD_IMPROVE")});
    // Both cards deal 1 to begin with. The gain grows with the tier, here twice the tier: 2 for
    // tier 1 and 4 for tier 2, making 3 and 5.
    EXPECT_EQ(card_at(1)->get_damage(), 1 + 2);
    EXPECT_EQ(card_at(2)->get_damage(), 1 + 4);
}

// ---- Triggers ------------------------------------------------------------------------------------

// What the payout queues: the triggers, before the screen performs them.
TEST_F(EmotionPayout, TriggersGoToTheirPiecesInBoardOrder) {
    struct Case {
        std::string emotion;
        bool upgraded;
        std::vector<BoardIndex> fired;  // in order, repeats included
    };
    // On the layout below, Cheeky fires the Seven four times, Emotional the two Sixes, and Solemn
    // all three pieces once. Upgraded, Emotional fires each Six twice, and the repeats of one
    // piece come before the next piece.
    const std::vector<Case> cases = {
        {"Cheeky", false, {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {"Emotional", false, {{0, 0}, {2, 2}}},
        {"Emotional", true, {{0, 0}, {0, 0}, {2, 2}, {2, 2}}},
        {"Solemn", false, {{0, 0}, {1, 1}, {2, 2}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.emotion + (row.upgraded ? "+" : ""));
        Layout fresh;
        // The pieces lie on the diagonal, where reading by rows and reading by columns give the
        // same order.
        fresh.put({0, 0}, "Six", 6);
        fresh.put({1, 1}, "Seven", 7);
        fresh.put({2, 2}, "Six", 6);
        const std::shared_ptr<Persistent> emotion = fresh.r.run.persistents().create_persistent(row.emotion, row.upgraded);
        Emotions* screen = &fresh.r.run.market().emotions();
        // The action is called directly instead of through pay(), which would also perform the
        // events. Here they stay in the runner's queue and can be read in order.
        emotion->take_action(screen);
        std::vector<BoardIndex> fired;
        int flights = 0;
        for (const EventPtr& event : fresh.r.main().runner().events()) {
            // Other events may wait in the same queue, so only those whose source is this emotion
            // are counted.
            if (fresh.r.main().subject_piece(event->_source_token) != emotion) continue;
            if (event->_type == TYPES::animate) ++flights;
            if (event->_type != TYPES::trigger) continue;
            EXPECT_EQ(event->_payload.trigger_type(), TRIGGER_TYPES::all);
            // The event's primary is resolved back to the piece, and its cell is recorded; two
            // pieces share the name Six, so names would not tell them apart.
            fired.push_back(fresh.r.main().subject_piece(event->_primary)->_index);
        }
        EXPECT_EQ(fired, row.fired);
        EXPECT_EQ(flights, row.emotion == "Cheeky" ? 0 : 1) << "one flight over them all";
    }
}

TEST_F(EmotionPayout, InAweShortensTwoCountdownsAndSkipsThoseAtOne) {
    const std::string counting = "TestEmotionCounter";
    std::vector<std::shared_ptr<Token>> pieces;
    // Three pieces could be shortened and one already stands at 1. If a pick were spent on that
    // one, fewer than two of the three would change.
    for (int column = 0; column < 3; ++column) {
        pieces.push_back(put({column, 0}, counting, 3));
        pieces.back()->_max_countdown = 4;
        pieces.back()->_countdown = 4;
    }
    const auto at_one = put({3, 0}, counting, 3);
    at_one->_max_countdown = 1;
    EXPECT_EQ(pay("InAwe"), Names{tr("KEYWORD_COUNTDOWN")});
    // The test counts the shortened pieces instead of naming them, so it holds whichever two are
    // picked. Both the maximum and the running count must have dropped from 4 to 1; lowering just
    // one of them does not pass.
    const auto shortened = std::ranges::count_if(pieces, [](const auto& piece) {
        return piece->_max_countdown == 1 && piece->_countdown == 1;
    });
    EXPECT_EQ(shortened, 2);
}

// ---- Creations -----------------------------------------------------------------------------------

std::vector<std::string> board_of(WiredRun& r) {
    // Names come in the order of the board's cells with the empty ones left out, so the size of
    // the list is the number of pieces lying there.
    std::vector<std::string> names;
    for (const auto& piece : r.main().board_cells())
        if (piece) names.push_back(piece->_token_name);
    return names;
}

TEST_F(EmotionPayout, CreationsPutTheirPiecesOnTheBoard) {
    struct Case {
        std::string emotion;
        std::function<void(Layout&)> set;
        Names expected;
    };
    // Each setup gives its emotion what it asks for. Horrified starts its count at 30, so the
    // setup takes it early and puts the count to 0. Hungry reads the eaten foods from the history,
    // which the setup fills directly. Suspicious needs nothing.
    const std::vector<Case> cases = {
        {"Disapproving", [](Layout& t) { t.put({0, 0}, "Three", 3); }, {"Three", "Eight"}},
        {"Suspicious", [](Layout&) {}, {"Joker"}},
        {"Horrified", [](Layout& t) { t.take("Horrified")->_countdown = 0; }, {"Bat", "Bat"}},
        {"Hungry", [](Layout& t) { t.r.main().history().consumed = {"Apple", "Strawberry"}; }, {"Apple", "Strawberry"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.emotion);
        Layout fresh;
        row.set(fresh);
        // If the setup has already taken the emotion, it is paid as it stands. Taking it again
        // would add a second Horrified with its full count, whose whiff would appear as an extra
        // text.
        const Names texts = fresh.r.run.persistents().find_persistent(row.emotion) ? fresh.pay() : fresh.pay(row.emotion);
        EXPECT_EQ(texts, Names{fresh.tr("KEYWORD_CREATE")});
        Names made = board_of(fresh.r);
        // std::ranges::includes needs both lists sorted by the same order. It respects repeats, so
        // {"Bat", "Bat"} asks for two bats, while further pieces on the board do no harm.
        std::ranges::sort(made);
        Names expected = row.expected;
        std::ranges::sort(expected);
        EXPECT_TRUE(std::ranges::includes(made, expected)) << ::testing::PrintToString(made);
    }
}

//   A . . .     one food and 13 empty cells: 13 copies; with a second food, one copy of each.
//   . . . .
//   . . O .
TEST_F(EmotionPayout, PartyReadyFillsTheBoardFromOneFoodOrCopiesSeveralOnce) {
    put({0, 0}, "Apple");
    put({2, 2}, "One", 1);
    put({3, 3}, "One", 1);
    EXPECT_EQ(pay("PartyReady"), Names{tr("KEYWORD_CREATE")});
    // The board has 16 cells and three are taken; 13 copies and the first Apple make 14.
    EXPECT_EQ(std::ranges::count(board_of(r), "Apple"), 14);

    // The first board is full by now, so the case with two foods needs a run of its own. Two foods
    // and one copy of each make the 4 pieces expected, two of them apples.
    Layout two;
    two.put({0, 0}, "Apple");
    two.put({1, 0}, "Strawberry");
    two.pay("PartyReady");
    const Names made = board_of(two.r);
    EXPECT_EQ(std::ranges::count(made, "Apple"), 2);
    EXPECT_EQ(made.size(), 4u);
}

//   7 1 . .      the highest (7) stays; the 1 and the 3 become pieces of the tier-7 card.
//   . 3 7 .
TEST_F(EmotionPayout, HeheTurnsEveryOtherPieceIntoTheHighestsTier) {
    put({0, 0}, "Seven", 7);
    put({1, 0}, "One", 1);
    put({1, 1}, "Three", 3);
    put({2, 1}, "Seven", 7);
    EXPECT_EQ(pay("Hehe"), Names{tr("KEYWORD_DESTROY")});
    // The two Sevens that stay and the two that replace the One and the Three have the same name,
    // so the order of the cells does not matter here.
    EXPECT_EQ(board_of(r), (Names{"Seven", "Seven", "Seven", "Seven"}));
}

TEST_F(EmotionPayout, CuriousMakesTheTierNineTokenOfTheOnePackOfTheSet) {
    const std::string pack = r.main().played_packs().front();
    const Manifest::Pack* found = r.manifest.find_pack(pack);
    ASSERT_TRUE(found);
    // The expected token is looked up in the manifest and not written out, because the seed
    // decides which packs are played. The assertion below guards the use of the iterator, as a
    // pack without a tier 9 entry would leave it at the end.
    const auto nine = std::ranges::find_if(found->tokens, [](const TokenEntry& entry) { return entry.tier == 9; });
    ASSERT_NE(nine, found->tokens.end());
    // One card of the pack among basic cards is enough for the set to show exactly one pack. With
    // basic cards alone, Curious whiffs.
    card(2, kind_where([](const Token&) { return true; }, pack));
    EXPECT_EQ(pay("Curious"), Names{tr("KEYWORD_CREATE")});
    EXPECT_EQ(board_of(r), Names{nine->name});
}

// ---- Cards ---------------------------------------------------------------------------------------

TEST_F(EmotionPayout, SillySwapsTheTierFourAndFiveCardsAndUnlocksDrunk) {
    // The cards are given kinds whose names differ from each other and from what the tiers held
    // before, so the swap can be read from the names.
    card(4, "Six");
    card(5, "Seven");
    EXPECT_EQ(pay("Silly"), Names{tr("BUTTON_SWAP")});
    EXPECT_EQ(card_at(4)->_token_name, "Seven");
    EXPECT_EQ(card_at(5)->_token_name, "Six");
    // The unlock is read from the run's progression, not from the persistents held: the payout
    // opens Drunk for the player without handing it out.
    const Names unlocked = r.run.progression().unlocked_emotions();
    EXPECT_NE(std::ranges::find(unlocked, "Drunk"), unlocked.end());
}

TEST_F(EmotionPayout, DrunkRotatesTiersOneToFourTheSameWayForTheSameSeed) {
    const Names before = card_names();
    EXPECT_EQ(pay("Drunk"), Names{tr("BUTTON_SWAP")});
    Names after = card_names();
    // Tiers 5 to 8 must be untouched, which the second half of the list shows.
    EXPECT_EQ(Names(after.begin() + 4, after.end()), Names(before.begin() + 4, before.end()));
    Names low(after.begin(), after.begin() + 4);
    EXPECT_NE(low, Names(before.begin(), before.begin() + 4)) << "a cycle moves every card";
    // Differing as a whole would also be true if just two cards changed places. Comparing tier by
    // tier asks that none of the four stays where it was.
    for (int i = 0; i < 4; ++i) EXPECT_NE(low[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)]);
    // A second run from the same seed must give the same order, so the draw has to come from the
    // run's seeded source and not from one outside it.
    Layout again;
    again.pay("Drunk");
    EXPECT_EQ(again.card_names(), after);
}

TEST_F(EmotionPayout, UpgradesTakeTheChosenCards) {
    struct Case {
        std::string emotion;
        std::function<void(Layout&)> set;
        std::vector<bool> upgraded;  // tiers 1 to 8 afterwards
    };
    // Gives the listed tiers a card each, taking the packs in turn: the first tier from pack 0,
    // the second from pack 1, and from the sixth on the packs repeat. Up to five tiers therefore
    // show as many different packs, which Quiet's row depends on. The kind's own tier need not
    // match the tier it is put on.
    const auto pack_cards = [](Layout& t, std::vector<int> tiers) {
        for (std::size_t i = 0; i < tiers.size(); ++i) {
            const std::string_view pack = Manifest::pack_names[i % 5];
            t.card(tiers[i], t.kind_where([](const Token&) { return true; }, std::string(pack)));
        }
    };
    // The expected lists also fix what must stay plain. StarStruck upgrades the cards at 5 and 7
    // but not the one at 8, though all three are pack cards. Hurt upgrades the pack card at tier 1
    // and passes over the seven basic ones.
    const std::vector<Case> cases = {
        {"Patriotic", [](Layout&) {}, {true, true, true, true, true, true, true, true}},
        {"StarStruck", [&](Layout& t) { pack_cards(t, {5, 7, 8}); }, {false, false, false, false, true, false, true, false}},
        {"Quiet", [&](Layout& t) { pack_cards(t, {2, 3, 4, 5, 6}); }, {false, true, true, true, true, true, false, false}},
        {"Hurt", [&](Layout& t) { pack_cards(t, {1}); }, {true, false, false, false, false, false, false, false}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.emotion);
        Layout fresh;
        row.set(fresh);
        EXPECT_EQ(fresh.pay(row.emotion), Names{fresh.tr("KEYWORD_UPGRADE")});
        std::vector<bool> upgraded;
        for (int tier = 1; tier <= 8; ++tier) upgraded.push_back(fresh.card_at(tier)->_upgraded);
        EXPECT_EQ(upgraded, row.upgraded);
    }
}

TEST_F(EmotionPayout, HurtCostsThreeHeartsAfterItsUpgradesAndCanEndTheRun) {
    // The set holds basic cards alone here, which Hurt does not upgrade, yet the hearts are still
    // paid: 4 less 3 leaves 1.
    r.main().change_health(4);
    pay("Hurt");
    EXPECT_EQ(r.main().health(), 1);
    Layout low;
    // With exactly 3 hearts the cost leaves none, so the run ends in the payout itself. The
    // upgraded card afterwards proves that the cards were dealt with before the hearts.
    low.r.main().change_health(3);
    low.card(1, low.kind_where([](const Token&) { return true; }, "Home"));
    low.pay("Hurt");
    EXPECT_TRUE(low.r.main().is_finished());
    EXPECT_TRUE(low.card_at(1)->_upgraded) << "the upgrades come first";
    // The emotion is recorded in the place of the enemy that ended the run. Another Hurt is taken
    // merely to read its translated name.
    EXPECT_EQ(low.r.main().enemy_row().last_enemy(), low.take("Hurt")->get_local_name());
}

TEST_F(EmotionPayout, CardChangesTurnTheChosenCardsIntoOtherKinds) {
    EXPECT_EQ(pay("Oppressed"), Names{tr("KEYWORD_CHANGE")});
    for (int tier = 1; tier <= 8; ++tier) {
        const std::shared_ptr<Token> changed = card_at(tier);
        EXPECT_EQ(r.manifest.get_pack_for_token(changed->_token_name), "Enemies") << changed->_token_name;
        // Cards changed by Oppressed stay plain, while those changed by Guilty below come
        // upgraded.
        EXPECT_FALSE(changed->_upgraded);
    }
    // Guilty: every card from a played pack that no card shows.
    Layout guilty;
    EXPECT_EQ(guilty.pay("Guilty"), Names{guilty.tr("KEYWORD_CHANGE")});
    const auto pack = guilty.r.manifest.get_pack_for_token(guilty.card_at(1)->_token_name);
    // Without this check the loop could pass for the wrong reason: cards of no known pack would
    // all give the same empty result and compare equal.
    ASSERT_TRUE(pack);
    for (int tier = 1; tier <= 8; ++tier) {
        // The pack of the tier-1 card is the measure for the other seven, so the test does not
        // need to know which played pack the seed picked.
        EXPECT_EQ(guilty.r.manifest.get_pack_for_token(guilty.card_at(tier)->_token_name), pack) << tier;
        EXPECT_TRUE(guilty.card_at(tier)->_upgraded);
    }
}

TEST_F(EmotionPayout, SafeMakesTheTierThreeKindInvincibleAndUnexhaustableForGood) {
    EXPECT_EQ(pay("Safe"), Names{tr("TEXT_PROTECTED")});
    // Checks the card and a piece newly made from it. The new piece shows that the protection
    // belongs to the kind and is not a mark on the card alone.
    for (const std::shared_ptr<Token>& three : {card_at(3), r.main().card_set().new_piece(3)}) {
        EXPECT_TRUE(three->has_tag(TAG_TYPES::invincible));
        EXPECT_TRUE(three->has_tag(TAG_TYPES::unexhaustable));
    }
    EXPECT_FALSE(card_at(4)->has_tag(TAG_TYPES::invincible));
}

TEST_F(EmotionPayout, GreedyDoublesTheRerollsAndShowsHowMany) {
    r.main().records().change_rerolls(3);
    // The text is written out in English instead of being translated by key, because it contains
    // the number; it depends on the run being built with english(). Three rerolls gain three more,
    // hence 6.
    EXPECT_EQ(pay("Greedy"), Names{"+3 rerolls"});
    EXPECT_EQ(r.main().rerolls(), 6);
}

TEST_F(EmotionPayout, OverwhelmedRaisesTheSpawnersPieceThreeTiersAtMostToEight) {
    // The first pair shows the full step, 2 + 3 = 5. The second shows the limit: 6 + 3 would be 9
    // and stops at 8.
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{{2, 5}, {6, 8}}) {
        Layout fresh;
        fresh.r.main().spawner().token->_token_ability.reset();
        // The spawner's piece is turned into the card of the wanted tier, so the case does not
        // depend on the tier the seed drew. The assertion after it confirms the start value.
        fresh.r.main().tokens().transform_token(*fresh.r.main().spawner().token, fresh.card_at(from));
        ASSERT_EQ(fresh.r.main().spawner().token->_tier, from);
        fresh.pay("Overwhelmed");
        EXPECT_EQ(fresh.r.main().spawner().token->_tier, to) << from;
    }
}

// Every enemy standing in the row but the immune ones: three bounties each, and the flight of
// each bounty from the emotion waited for.
TEST_F(EmotionPayout, CowboyishPutsThreeBountiesOnEveryEnemyNotImmune) {
    // The row is read before the Ant is spawned, so the list holds just the enemies expected to
    // get bounties, and the immune one is checked apart.
    const std::vector<std::shared_ptr<Enemy>> row = r.main().enemy_row().living_enemies();
    ASSERT_FALSE(row.empty());
    const std::shared_ptr<Enemy> immune = r.main().enemies().spawn_enemy("Ant", SpawnOptions{});
    ASSERT_TRUE(immune);
    immune->immune = true;
    // This payout shows no text on the emotions screen; its effect is seen in the abilities and
    // the flights.
    EXPECT_TRUE(pay("Cowboyish").empty());
    const auto bounties = [](const Enemy& enemy) {
        return std::ranges::count_if(enemy._abilities, [](const auto& node) { return node->name() == "Bounty"; });
    };
    for (const std::shared_ptr<Enemy>& enemy : row) EXPECT_EQ(bounties(*enemy), 3) << enemy->_name;
    EXPECT_EQ(bounties(*immune), 0);
    // Flights go by enemy, not by bounty: with two enemies standing there would be six bounties
    // and two flights.
    const auto flights = r.stage.of_kind<FlightCue>();
    EXPECT_EQ(std::ranges::count_if(flights, [](const FlightCue& flight) { return flight.projectile == "Bounty"; }),
              static_cast<std::ptrdiff_t>(row.size()));
}

// ---- Voided before the payout ---------------------------------------------------------------------

TEST_F(EmotionPayout, ARerollOrAHitVoidsTheEmotionsThatListenForIt) {
    struct Case {
        std::string emotion;
        TAG_TYPES moment;
    };
    for (const Case& row : std::vector<Case>{{"Blessed", TAG_TYPES::reroll},
                                             {"Blessed", TAG_TYPES::enemy_attack},
                                             {"Suspicious", TAG_TYPES::reroll},
                                             {"Proud", TAG_TYPES::enemy_attack}}) {
        // The moment is sent straight to the persistents, without a real reroll or hit, so nothing
        // else about the run changes before the payout.
        SCOPED_TRACE(row.emotion);
        Layout fresh;
        const std::shared_ptr<Persistent> emotion = fresh.take(row.emotion);
        if (row.moment == TAG_TYPES::reroll)
            fresh.r.run.persistents().persistent_check(std::string("Reroll"), TAG_TYPES::reroll);
        else
            fresh.r.run.persistents().persistent_check(std::any(), TAG_TYPES::enemy_attack);
        // The emotion is still held, but inactive. The flag is read directly because Blessed would
        // whiff on the starting run even while active.
        EXPECT_FALSE(emotion->_active);
        EXPECT_EQ(fresh.pay(), Names{fresh.tr("TEXT_WHIFF")});
        // Suspicious would otherwise have put a Joker here, as it does on an empty board when
        // nothing has voided it.
        EXPECT_TRUE(board_of(fresh.r).empty());
    }
}

TEST_F(EmotionPayout, ProudGivesTwoPowersOfThePlayedPacksWhenNeverHit) {
    const std::size_t before = r.run.persistents().persistents().size();
    EXPECT_EQ(pay("Proud"), Names{tr("TEXT_GAIN_POWER")});
    // The count was taken before Proud itself was added, so it grows by one for the emotion and
    // two for its powers.
    EXPECT_EQ(r.run.persistents().persistents().size(), before + 1 + 2);
}

// Sick counts exact kills; Horrified counts every kill. Each starts its badge at its count.
TEST_F(EmotionPayout, CountingEmotionsNeedTheirWholeCountBeforeWaveEight) {
    const std::shared_ptr<Persistent> sick = take("Sick");
    EXPECT_EQ(sick->_countdown, 20);
    // A health of 0 is an exact kill and a negative one an overkill. The enemy is a bare object
    // that never stood in the row; the check looks at the health it is sent with.
    const auto dies = [&](std::int64_t health) {
        const auto enemy = std::make_shared<Enemy>();
        enemy->_health = health;
        r.run.persistents().persistent_check(enemy, TAG_TYPES::die_enemy);
    };
    // Nineteen exact kills bring the count from 20 to 1, and the overkill must leave it there.
    // That is one short, so the payout whiffs and voids the emotion; a twentieth exact kill after
    // it comes too late.
    for (int kill = 0; kill < 19; ++kill) dies(0);
    dies(-3);
    EXPECT_EQ(sick->_countdown, 1) << "an overkill does not count";
    EXPECT_EQ(pay(), Names{tr("TEXT_WHIFF")});
    EXPECT_FALSE(sick->_active);
    dies(0);
    EXPECT_EQ(sick->_countdown, 1) << "voided, it counts no more";

    Layout exact;
    const std::shared_ptr<Persistent> counted = exact.take("Sick");
    // Counted after Sick was taken, so the one persistent added by the payout is the power. It
    // stands last in the list and comes upgraded.
    const std::size_t held = exact.r.run.persistents().persistents().size();
    for (int kill = 0; kill < 20; ++kill) {
        const auto enemy = std::make_shared<Enemy>();
        enemy->_health = 0;
        exact.r.run.persistents().persistent_check(enemy, TAG_TYPES::die_enemy);
    }
    EXPECT_EQ(counted->_countdown, 0);
    EXPECT_EQ(exact.pay(), Names{exact.tr("TEXT_GAIN_POWER")});
    ASSERT_EQ(exact.r.run.persistents().persistents().size(), held + 1);
    EXPECT_TRUE(exact.r.run.persistents().persistents().back()->_upgraded);

    Layout horrified;
    const std::shared_ptr<Persistent> counting = horrified.take("Horrified");
    EXPECT_EQ(counting->_countdown, 30);
    // Horrified is told of kills by an event, not by the death check that Sick answers, so the
    // events are handed to it directly: 30 less 3 is 27.
    for (int kill = 0; kill < 3; ++kill) counting->event_check(make_event(SOURCE_TYPES::comp, TYPES::kill));
    EXPECT_EQ(counting->_countdown, 27);
}

// A saved run brings the count back as it was, and a voided emotion stays voided.
TEST_F(EmotionPayout, CountingEmotionsLoadWithTheirCount) {
    const std::shared_ptr<Persistent> sick = take("Sick");
    const std::shared_ptr<Persistent> horrified = take("Horrified");
    // Five exact kills take Sick from 20 to 15. The loaded copy must bring back both the 15 and
    // the maximum of 20.
    for (int kill = 0; kill < 5; ++kill) {
        const auto enemy = std::make_shared<Enemy>();
        enemy->_health = 0;
        r.run.persistents().persistent_check(enemy, TAG_TYPES::die_enemy);
    }
    // A Horrified at 0 would pay its bats, so switching it off is what makes it whiff after
    // loading. If the flag were lost in the save, the second text would not be a whiff.
    horrified->_countdown = 0;
    horrified->activate(false);
    const std::vector<TokenSave> saves = r.run.persistents().save_persistents();

    Layout loaded;
    loaded.r.run.persistents().load_persistents(saves);
    const std::shared_ptr<Persistent> sick_again = loaded.r.run.persistents().find_persistent("Sick");
    const std::shared_ptr<Persistent> horrified_again = loaded.r.run.persistents().find_persistent("Horrified");
    ASSERT_TRUE(sick_again && horrified_again);
    EXPECT_EQ(sick_again->_countdown, 15);
    EXPECT_EQ(sick_again->_max_countdown, 20);
    EXPECT_EQ(horrified_again->_countdown, 0);
    EXPECT_FALSE(horrified_again->_active);
    // Both are held and both answer: Sick whiffs for the 15 kills still open, Horrified for being
    // inactive.
    EXPECT_EQ(loaded.pay(), (Names{loaded.tr("TEXT_WHIFF"), loaded.tr("TEXT_WHIFF")}));
}

// ---- Powers --------------------------------------------------------------------------------------

TEST_F(EmotionPayout, WackyTurnsTheFirstPowerNotUpgradedIntoAMagicMirror) {
    // The upgraded power comes first to show that it is passed over, and a second plain one
    // follows to show that the change stops after one.
    const std::shared_ptr<Persistent> upgraded = r.run.persistents().create_persistent("TestPower", true);
    const std::shared_ptr<Persistent> plain = r.run.persistents().create_persistent("TestPower");
    const std::shared_ptr<Persistent> later = r.run.persistents().create_persistent("TestPower");
    EXPECT_EQ(pay("Wacky"), Names{tr("TEXT_TRANSFORMED")});
    EXPECT_EQ(upgraded->_token_name, "TestPower");
    // The pointer taken before the payout now shows the new name, so the power is transformed in
    // place and keeps its position in the list.
    EXPECT_EQ(plain->_token_name, "MagicMirror");
    EXPECT_FALSE(plain->_upgraded);
    EXPECT_EQ(later->_token_name, "TestPower");
}

// With an appear card and a destroy card, but no support card among the pack cards.
TEST_F(EmotionPayout, RiskyWhiffsWithoutAllThreeKindsOfCard) {
    // Each search rules out support, since one card with two of the tags could otherwise complete
    // the three kinds by itself.
    card(1, kind_where([](const Token& t) { return t.has_tag(TAG_TYPES::appear) && !t.has_tag(TAG_TYPES::support); }));
    card(2, kind_where([](const Token& t) { return t.has_tag(TAG_TYPES::destroy) && !t.has_tag(TAG_TYPES::support); }));
    EXPECT_EQ(pay("Risky"), Names{tr("TEXT_WHIFF")});
    EXPECT_FALSE(r.run.persistents().find_persistent("SlotMachine"));
}

TEST_F(EmotionPayout, SmartResearchesTheTierFourCardsPack) {
    const std::string pack = r.main().played_packs().front();
    card(4, kind_where([](const Token&) { return true; }, pack));
    EXPECT_EQ(pay("Smart"), Names{tr("KEYWORD_RESEARCH")});
    // The research is held as a persistent named after its pack, so it is found by the pack's
    // name.
    const std::shared_ptr<Persistent> research = r.run.persistents().find_persistent(pack);
    ASSERT_TRUE(research);
    EXPECT_EQ(research->_countdown, 5);
}

TEST_F(EmotionPayout, QuietCountsThePacksInItsDescription) {
    const std::shared_ptr<Persistent> quiet = take("Quiet");
    // The starting cards belong to none of the counted packs, hence 0. The 5 agrees with the five
    // packs that Quiet's upgrade case lays out.
    EXPECT_TRUE(quiet->get_description().ends_with("(0/5)")) << quiet->get_description();
}

// ---- MagentaBoard ---------------------------------------------------------------------------------

TEST(MagentaBoard, StartsTheRunWithARandomEmotionShownInTheInfoPanel) {
    // The board has to be in the options before the run starts. Layout starts its run in the
    // constructor, so this test builds its own.
    RunOptions options = seeded("Magenta");
    options.board = "MagentaBoard";
    WiredRun r(options, english());
    r.run.start();
    r.answer_defaults(Decision::info_panel);
    std::vector<std::string> introduced;
    // Each pass closes one panel and goes on to the next; the loop ends at any other prompt. The
    // guard limits it to ten, so a panel that kept coming back could not hang the test. Only the
    // number of entries matters, not their text.
    for (int guard = 0; guard < 10 && r.run.prompt() && r.run.prompt()->decision == Decision::info_panel; ++guard) {
        introduced.push_back("panel");
        ASSERT_TRUE(r.run.answer({Choice::close, -1}));
        r.answer_defaults(Decision::info_panel);
    }
    const auto emotions = r.run.persistents().get_persistents(TAG_TYPES::emotion);
    // Exactly one emotion is held. Which one is left to the draw, so no name is checked.
    ASSERT_EQ(emotions.size(), 1u);
    EXPECT_FALSE(introduced.empty()) << "the emotion is introduced";
    r.answer_defaults();
    EXPECT_EQ(r.main().game_state, GAME_STATES::game);
    const std::vector<std::string>& packs = r.main().played_packs();
    EXPECT_NE(std::ranges::find(packs, "Hobbies"), packs.end());
}

}  // namespace
}  // namespace tierfall::testing
