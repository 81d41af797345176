// The challenges' rule persistents through a whole standard run: the rules that repeat or cancel
// the pieces' effects, the ones that change the hearts and the actions, and each rule as its
// challenge run starts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "rules/core/board.hpp"
#include "rules/core/main.hpp"
#include "rules/core/registry.hpp"
#include "rules/persistents/challenge.hpp"
#include "rules/core/spawner.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/enemies/enemy_catalogue.hpp"
#include "rules/market/market.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall::testing {
namespace {

// This starts the challenge as a player would, with its own opening. RuleRun below only adds the
// rule to a standard run, so tests of the cards, the pieces or the market a challenge begins with
// need this one.
RunOptions challenge_run(const std::string& challenge) {
    RunOptions options = seeded("Challenges");
    options.mode = GAME_MODES::challenge;
    options.selection = challenge;
    return options;
}

// A standard run, already started, with one rule added to it. It lets a test set hearts, enemies
// and the rule's state by hand without what the challenge itself does at its start.
struct RuleRun : WiredRun {
    explicit RuleRun(const std::string& rule) : WiredRun(seeded("Challenges"), english()) {
        start_to_game();
        held = main().add_persistent(rule, false);
        // ASSERT cannot be used in a constructor, so a rule that was not created is only reported
        // here and held stays empty.
        EXPECT_TRUE(held) << rule;
    }

    // The arrival comes without the abilities of its kind, so whatever it carries or does
    // differently comes from the rule. The result can be empty, and callers that need the enemy
    // assert it.
    std::shared_ptr<Enemy> arrive(std::int64_t health = 5) {
        SpawnOptions options;
        options.custom_health = health;
        options.abilities = false;
        return main().enemies().spawn_enemy("Lizard", options);
    }
    void fill_row(int count) {
        // The loop only adds enemies. A row that already holds more than count stays as it is, and
        // the guard ends the attempts if arrivals fail, so the caller has to check the number
        // reached.
        for (int guard = 0; guard < 8 && main().enemy_count() < count; ++guard) arrive();
    }

    std::shared_ptr<Token> held;
};

// Places the spawner's piece and counts the triggers performed: originals, copies, and copies
// that said "again".
struct Counted {
    int originals = 0;
    int copies = 0;
    int agains = 0;
};
Counted place_and_count(RuleRun& r, const std::string& kind, BoardIndex cell, int tier = 2) {
    // The piece waits in the spawner before the listener is registered, so the count covers what
    // happens from the placement on.
    r.wait_in_spawner(kind, tier);
    Counted counted;
    const std::string again = r.main().translate("TEXT_AGAIN");
    r.main().runner().on_event_performed([&](const EventPtr& event) {
        // The type is tested first, because the payload is read as a trigger type only for trigger
        // events. Exhaust triggers are left out of all three counts.
        if (event->_type != TYPES::trigger || event->_payload.trigger_type() == TRIGGER_TYPES::exhaust) return;
        if (event->_source_type != SOURCE_TYPES::duplicate) ++counted.originals;
        else ++counted.copies;
        // This counts a subset of the copies, so agains equal to copies means that every copy said
        // it.
        if (event->_source_type == SOURCE_TYPES::duplicate && event->_text == again) ++counted.agains;
    });
    r.place(cell);
    return counted;
}

TEST(ChallengeRules, RepeatOrCancelThePiecesEffects) {
    // The first two both want as many copies as originals and differ in whether the copies say
    // "again". The third wants no trigger at all, the last wants originals without copies.
    enum class Expect { each_once_more, each_once_more_again, none_at_all, untouched };
    struct Case {
        const char* rule;
        const char* kind;  // "One" attacks, "Violin" does not
        bool active;
        int enemies;  // standing in the row (-1: as the run has it)
        Expect expect;
        // The tier matters to the parity rule, whose two rows set it. The other rows leave it at
        // 2.
        int tier = 2;
    };
    const Case cases[] = {
        {"FeastOrFamine", "One", true, -1, Expect::each_once_more},
        {"FeastOrFamine", "Violin", true, -1, Expect::each_once_more},
        {"FeastOrFamine", "Violin", false, -1, Expect::none_at_all},
        // In wave 1 the odd tiers act twice, the even ones not at all.
        {"EvenSteven", "Violin", true, -1, Expect::each_once_more, 3},
        {"EvenSteven", "Violin", true, -1, Expect::none_at_all, 2},
        {"RushHour", "Violin", true, -1, Expect::each_once_more},
        {"RushHour", "One", true, -1, Expect::each_once_more},
        {"NearDeath", "Violin", true, 4, Expect::each_once_more_again},
        {"NearDeath", "Violin", true, 3, Expect::untouched},
        {"NearDeath", "One", true, 4, Expect::untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + c.kind + (c.active ? " active" : " inactive") + ", enemies " +
                     std::to_string(c.enemies));
        RuleRun r(c.rule);
        // The state is forced by hand, so the famine can be tested without playing a feast turn
        // first.
        r.held->activate(c.active);
        if (c.enemies >= 0) {
            r.fill_row(c.enemies);
            // Three enemies and four are the two sides of the near-death threshold, so the exact
            // number must stand before the piece is placed.
            ASSERT_EQ(r.main().enemy_count(), c.enemies);
        }
        // On a corner, where the rush hour leaves a piece awake.
        ASSERT_EQ(r.main().wave(), 1);
        const Counted counted = place_and_count(r, c.kind, {0, 0}, c.tier);
        switch (c.expect) {
            case Expect::each_once_more:
                // Without this check, a piece that did not trigger at all would pass the
                // comparison below as 0 equal to 0.
                EXPECT_GT(counted.originals, 0);
                EXPECT_EQ(counted.copies, counted.originals);
                EXPECT_EQ(counted.agains, 0);
                break;
            case Expect::each_once_more_again:
                EXPECT_GT(counted.originals, 0);
                EXPECT_EQ(counted.copies, counted.originals);
                EXPECT_EQ(counted.agains, counted.copies);
                break;
            case Expect::none_at_all:
                EXPECT_EQ(counted.originals + counted.copies, 0);
                break;
            case Expect::untouched:
                EXPECT_GT(counted.originals, 0);
                EXPECT_EQ(counted.copies, 0);
                break;
        }
    }
}

TEST(ChallengeRules, FeastAndFamineAlternateWithTheTurnsTheFirstOneAFeast) {
    WiredRun r(challenge_run("FeastOrFamine"), english());
    r.start_to_game();
    const std::shared_ptr<Token> rule = r.main().find_persistent("FeastOrFamine");
    ASSERT_TRUE(rule);
    EXPECT_TRUE(rule->_active) << "the first turn is a feast";
    const int turn = r.main().turn_count;
    // The guard bounds the placements, and the assertion after the loop checks that exactly one
    // turn has passed, since two would bring the feast back.
    for (int guard = 0; guard < 8 && r.main().turn_count == turn; ++guard) r.play_one();
    ASSERT_EQ(r.main().turn_count, turn + 1);
    EXPECT_FALSE(rule->_active) << "the second a famine";
}

TEST(ChallengeRules, BullseyeHealsExactKillsPunishesOverkillsAndRefillsEachWave) {
    struct Case {
        // Zero health at death is an exact kill and a negative value an overkill. The last row
        // dies with 4 health left, which neither heals nor punishes.
        int hearts;
        std::int64_t health_at_death;
        int after;
    };
    // An exact kill heals even at 4 (the hearts stay at 4); an overkill costs one.
    const Case cases[] = {{2, 0, 3}, {4, 0, 4}, {3, -2, 2}, {1, -1, 0}, {3, 4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hearts) + " hearts, dead at " + std::to_string(c.health_at_death));
        RuleRun r("Bullseye");
        // The call sets the hearts to this number and does not add to them.
        r.main().change_health(c.hearts);
        const std::shared_ptr<Enemy> enemy = r.arrive();
        ASSERT_TRUE(enemy);
        // The enemy is not really killed: its health is written and the death check sent directly,
        // so the rule is the only thing that can move the hearts.
        enemy->_health = c.health_at_death;
        r.run.persistents().persistent_check(std::any(enemy), TAG_TYPES::die_enemy);
        EXPECT_EQ(r.main().health(), c.after);
    }
    // A fresh run for the refill, so that no heart from the cases above plays a part. One heart
    // must become 4 at the wave's end.
    RuleRun r("Bullseye");
    r.main().change_health(1);
    r.main().add_event({make_event(SOURCE_TYPES::comp, TYPES::wave_end)}, InsertAt::end());
    r.main().runner().run_out();
    EXPECT_EQ(r.main().health(), 4);
}

TEST(ChallengeRules, RushHourPutsThePiecesOffTheCornersToSleepAndCountsTheirChecksTwice) {
    // Two corners, an inner cell and an edge cell that is no corner: the edge counts as off the
    // corners, so a piece on it sleeps like the inner one.
    for (const BoardIndex cell : {BoardIndex{0, 0}, BoardIndex{3, 3}, BoardIndex{1, 1}, BoardIndex{2, 0}}) {
        SCOPED_TRACE(std::to_string(cell.column) + "," + std::to_string(cell.row));
        RuleRun r("RushHour");
        // The helper is used only for its placement here, and its counts are dropped.
        place_and_count(r, "Violin", cell);
        const std::shared_ptr<Token> piece = r.main().board().get_token(cell).get();
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->_active, Board::is_on_corner(cell));
    }
    // A piece's damage check counts twice, asleep or awake, while the rule is active.
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "rule active" : "rule inactive");
        RuleRun r("RushHour");
        const std::shared_ptr<Token> target = [&] {
            r.main().tokens().create_token_manual("One", {3, 3}, 1);
            return r.main().board().get_token({3, 3}).get();
        }();
        // The rule is switched off while the two reference values are read, or the checker's share
        // would already be doubled in them.
        r.held->activate(false);
        const Stat plain = target->get_damage();
        r.main().tokens().create_token_manual("TestOrangeChecker", {1, 1});
        const Stat checked = target->get_damage();
        r.held->activate(active);
        // If the target reads d alone, it reads d + 1 with the checker. The active rule must then
        // give d + 2 and the inactive one d + 1.
        EXPECT_EQ(target->get_damage() - plain, (checked - plain) * (active ? 2 : 1));
        // The checker must really add something, or both sides of the comparison above would be 0
        // in either state.
        EXPECT_GT(checked, plain);
    }
}

TEST(ChallengeRules, EvenStevenDoublesTheAurasOfTheNewWavesParityAndSilencesTheOthers) {
    RuleRun r("EvenSteven");
    EventPtr wave_end = make_event(SOURCE_TYPES::comp, TYPES::wave_end);
    // The payload's 4 sets the parity: tiers 2, 4, 6 and 8 must be active with a factor of 2,
    // tiers 1, 3, 5 and 7 inactive with a factor of 1.
    wave_end->_payload = std::int64_t{4};
    // No runner call follows, so the cards must already have changed when the event is added to
    // the queue.
    r.main().add_event({wave_end}, InsertAt::end());
    for (int tier = 1; tier <= 8; ++tier) {
        SCOPED_TRACE(tier);
        const std::shared_ptr<Token> card = r.main().get_token_reference(tier);
        EXPECT_EQ(card->_active, tier % 2 == 0);
        EXPECT_EQ(card->_token_ability->_doubled, tier % 2 == 0 ? 2 : 1);
    }
}

TEST(ChallengeRules, MonolithMakesEveryPiecesDamageItsTier) {
    RuleRun r("Monolith");
    // A board aura and a buff, which vanish from the result.
    r.main().tokens().create_token_manual("TestOrangeChecker", {1, 1});
    // These cells stay clear of the checker's cell, so its bonus would reach each of the three
    // pieces if the rule did not override it.
    const BoardIndex cells[] = {{3, 3}, {0, 3}, {3, 0}};
    const int tiers[] = {1, 3, 6};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(tiers[i]);
        r.main().tokens().create_token_manual("One", cells[i], tiers[i]);
        const std::shared_ptr<Token> piece = r.main().board().get_token(cells[i]).get();
        ASSERT_TRUE(piece);
        // A tier-3 piece would otherwise read its own damage plus 7 plus 1. The rule must return
        // exactly 3.
        piece->_extra_damage = 7;
        EXPECT_EQ(piece->get_damage(), tiers[i]);
    }
}

TEST(ChallengeRules, BerserkCostsAHeartAtEachWavesEndAndFeedsAnAttackerTheMissingHearts) {
    struct Case {
        int hearts;
        Stat gained;
    };
    // The gain is 4 minus the hearts held before the wave's end takes one: 1 heart gives 3, 3
    // hearts give 1, and 4 give nothing.
    for (const Case c : {Case{1, 3}, Case{3, 1}, Case{4, 0}}) {
        SCOPED_TRACE(c.hearts);
        RuleRun r("Berserk");
        r.main().change_health(c.hearts);
        const int lost = r.main().health_lost;
        // The damage is summed over all eight cards, so the test need not know which attacker the
        // rule picks.
        Stat before = 0;
        for (int tier = 1; tier <= 8; ++tier) before += r.main().get_token_reference(tier)->_token_ability->_damage;
        r.main().add_event({make_event(SOURCE_TYPES::comp, TYPES::wave_end)}, InsertAt::end());
        r.main().runner().run_out();
        Stat after = 0;
        for (int tier = 1; tier <= 8; ++tier) after += r.main().get_token_reference(tier)->_token_ability->_damage;
        EXPECT_EQ(after - before, c.gained);
        // The cards tell the new damage.
        for (int tier = 1; tier <= 8; ++tier) {
            // The text on the card's face is compared with what the token says of itself now, so a
            // face that was not refreshed after the gain fails.
            const std::shared_ptr<Card> card = r.main().cards().get_card_info(tier);
            EXPECT_EQ(card->token_face().description, card->token->get_description()) << tier;
        }
        // In the one-heart case this is 0, and the two checks below make sure that the run still
        // goes on and that the loss is not recorded.
        EXPECT_EQ(r.main().health(), c.hearts - 1);
        EXPECT_FALSE(r.main().is_finished()) << "the lost heart ends no run";
        EXPECT_EQ(r.main().health_lost, lost) << "nor counts as lost";
    }
}

TEST(ChallengeRules, TrashOrTreasureHandsOutAtMostFourMicrobesAndAFirePerWave) {
    RuleRun r("TrashOrTreasure");
    const std::vector<std::string>& spawnables = r.main().card_set().pack_spawnables();
    const auto from_packs = [&](const std::string& name) { return std::ranges::find(spawnables, name) != spawnables.end(); };
    // If a pack could supply these names too, the counts below would mix its pieces with the
    // bag's.
    ASSERT_FALSE(from_packs("Microbe") || from_packs("Fire")) << "the bag's names are told apart from the packs'";
    const auto hand_out = [&](int times) {
        std::map<std::string, int> counts;
        for (int i = 0; i < times; ++i) {
            const std::any supplied = r.held->_token_ability->take_action(*r.held);
            // The pointer form of any_cast gives null for another type where the value form would
            // throw, so a wrong result is reported as a failed check.
            const auto* piece = std::any_cast<std::shared_ptr<Token>>(&supplied);
            // Every call must yield a piece when the packs have spawnables, even after the bag's
            // five pieces are used up. Without spawnables an empty result is accepted.
            if (!spawnables.empty()) {
                EXPECT_TRUE(piece && *piece);
            }
            if (piece && *piece) ++counts[(*piece)->_token_name];
        }
        return counts;
    };
    // 200 calls are far more than the bag's four Microbes and one Fire, so the bag is certain to
    // be exhausted and the counts are its full content.
    std::map<std::string, int> counts = hand_out(200);
    // Indexing the map gives 0 for a name that never came, so a missing kind fails the comparison
    // like any wrong count.
    EXPECT_EQ(counts["Microbe"], 4);
    EXPECT_EQ(counts["Fire"], 1);
    // The bag is refilled only when the wave's last turn ends.
    r.main().enemies().wave_remaining = 0;
    r.main().add_event({make_event(SOURCE_TYPES::comp, TYPES::turn_end)}, InsertAt::end());
    r.main().runner().run_out();
    counts = hand_out(200);
    EXPECT_EQ(counts["Microbe"], 4);
    EXPECT_EQ(counts["Fire"], 1);
}

TEST(ChallengeRules, CocoCabanaTurnsHaveThreeActions) {
    WiredRun r(challenge_run("CocoCabana"), english());
    r.start_to_game();
    EXPECT_EQ(r.main().actions_left(), 3);
    const int turn = r.main().turn_count;
    // Exactly three placements must bring the next turn. A fourth action would leave the turn
    // number unchanged below.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(r.play_one());
    EXPECT_EQ(r.main().turn_count, turn + 1);
    EXPECT_EQ(r.main().actions_left(), 3);
}

TEST(ChallengeRules, NearDeathKeepsOneHeartAndNeverHeals) {
    WiredRun r(challenge_run("NearDeath"), english());
    r.start_to_game();
    EXPECT_FALSE(r.main().healing);
    // The hearts are checked only after a wave has been played, so a single heart must survive the
    // change of waves and not just the start.
    r.play_to_market_of(2);
    ASSERT_FALSE(r.main().is_finished());
    // The assertion above comes first because a finished run says nothing about the hearts the
    // rule keeps.
    EXPECT_EQ(r.main().health(), 1);
    EXPECT_EQ(r.main().health_lost, 0) << "setting the hearts is no loss";
}

}  // namespace
}  // namespace tierfall::testing

namespace tierfall::testing {
namespace {

// Opens the next token market (answering every other question with its default).
bool to_next_token_market(WiredRun& r) {
    // It returns true with the market open and unanswered, so callers must answer it before
    // calling again or they get the same market back. It returns false if the run ends, a
    // placement fails or the 400 steps are used up.
    for (int guard = 0; guard < 400; ++guard) {
        if (r.main().is_finished()) return false;
        // A pending question is settled before the next placement. Defaults are given only as far
        // as a token market, where the next pass of the loop stops.
        if (const std::optional<RunPrompt> pending = r.run.prompt()) {
            if (pending->decision == Decision::token_market) return true;
            r.answer_defaults(Decision::token_market);
            continue;
        }
        if (!r.play_one()) return false;
    }
    return false;
}

// Buys the first offer of the open market.
void buy_first(WiredRun& r) {
    // A purchase takes two answers: the tap selects offer 0, and the choice with index -1 confirms
    // what is selected.
    ASSERT_TRUE(r.run.answer({Choice::tap, 0}));
    ASSERT_TRUE(r.run.answer({Choice::choose, -1}));
}

TEST(ChallengeRules, SelectiveOrderingOffersOneTierPerMarketInOrderAndCannotBeSkipped) {
    WiredRun r(challenge_run("SelectiveOrdering"), english());
    // The run is only started here, not taken as far as the game, so its opening token market is
    // the first one examined.
    r.run.start();
    const std::shared_ptr<Token> rule = r.main().find_persistent("SelectiveOrdering");
    ASSERT_TRUE(rule);
    // The rule keeps the tier it is at in its power. Starting from 7 shows the step from 8 back to
    // 1 within three markets.
    rule->_token_ability->_power = 7;
    for (const int tier : {7, 8, 1}) {
        SCOPED_TRACE(tier);
        ASSERT_TRUE(to_next_token_market(r));
        // Skipping must be refused before the purchase, because buying is what closes this market.
        EXPECT_FALSE(r.run.prompt()->allows({Choice::skip, -1}));
        for (const MarketOffer& offer : r.run.market().cards()) EXPECT_EQ(offer.tier, tier) << offer.name;
        buy_first(r);
    }
}

TEST(ChallengeRules, PocketEightStartsWithATierEightAndTheMarketNeverOffersOne) {
    WiredRun r(challenge_run("PocketEight"), english());
    r.start_to_game();
    const std::shared_ptr<Token> eight = r.main().board().get_token({0, 0}).get();
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->_tier, 8);
    // The piece on the board and the tier-8 card must be the same kind, and the next check makes
    // sure that it is not the basic one.
    EXPECT_EQ(eight->_token_name, r.main().get_token_reference(8)->_token_name);
    EXPECT_NE(eight->_token_name, "Eight") << "the tier-8 card changed";
    for (int market = 0; market < 3; ++market) {
        ASSERT_TRUE(to_next_token_market(r));
        for (const MarketOffer& offer : r.run.market().cards()) EXPECT_NE(offer.tier, 8) << offer.name;
        // The defaults close the market. Left open, it would be found again by the next call, and
        // the three passes would examine one market.
        r.answer_defaults();
    }
    for (const char* power : {"MeteorShower", "DiamondThief", "Paleontology", "OnlineOrder"})
        EXPECT_NE(std::ranges::find(r.run.market().market_blacklist, power), r.run.market().market_blacklist.end());
}

TEST(ChallengeRules, GoldenTicketUpgradesEveryTokenOfferAndTakesAwayTheirReroll) {
    WiredRun r(challenge_run("GoldenTicket"), english());
    r.run.start();
    // With five rerolls in hand, the missing button and the refused answer can only come from the
    // rule and not from a lack of rerolls.
    r.run.market().change_rerolls(5);
    for (int market = 0; market < 2; ++market) {
        ASSERT_TRUE(to_next_token_market(r));
        for (const MarketOffer& offer : r.run.market().cards()) EXPECT_TRUE(offer.upgraded) << offer.name;
        EXPECT_FALSE(r.run.market().reroll_button().visible);
        EXPECT_FALSE(r.run.prompt()->allows({Choice::reroll, -1}));
        r.answer_defaults();
    }
}

TEST(ChallengeRules, ShootingStarPaysAPowerForTheFirstTokenOfEachTier) {
    WiredRun r(challenge_run("ShootingStar"), english());
    r.run.start();
    const std::shared_ptr<Token> rule = r.main().find_persistent("ShootingStar");
    ASSERT_TRUE(rule);
    // The test keeps its own list of tiers that have paid, to predict each purchase independently
    // of the rule's data.
    std::set<std::int64_t> paid;
    for (int market = 0; market < 4; ++market) {
        ASSERT_TRUE(to_next_token_market(r));
        // The offer is copied, because its name and tier are still needed after the purchase has
        // closed the market.
        const MarketOffer offer = r.run.market().cards()[0];
        const std::size_t held = r.persistent_names().size();
        // A token earns a power only if its pack is known and has powers to give.
        const bool has_powers = [&] {
            const std::optional<std::string> pack = r.manifest.get_pack_for_token(offer.name);
            return pack && !r.manifest.get_trinkets_by_pack({*pack}).empty();
        }();
        // A tier whose first bought token has no powers is not used up, so a later token of that
        // tier can still pay.
        const bool pays = has_powers && !paid.contains(offer.tier);
        // Earlier cues are dropped, so a Morph found below was played during this purchase.
        r.stage.clear();
        buy_first(r);
        SCOPED_TRACE(offer.name);
        EXPECT_EQ(r.persistent_names().size(), held + (pays ? 1 : 0));
        if (pays) {
            // The new power acts as it arrives.
            const Token* power = r.run.persistents().persistents().back().get();
            const std::vector<PieceAnimationCue> played = r.stage.of_kind<PieceAnimationCue>();
            EXPECT_TRUE(std::ranges::any_of(played, [&](const PieceAnimationCue& cue) {
                return cue.piece.same_as(power) && cue.name == "Morph";
            }));
        }
        // The rule must remember the tier both in the market that pays and in the later ones, and
        // must not mark a tier that gave nothing.
        EXPECT_EQ(rule->_extra_data.contains(std::int64_t{offer.tier}), pays || paid.contains(offer.tier));
        if (pays) paid.insert(offer.tier);
    }
}

}  // namespace
}  // namespace tierfall::testing

namespace tierfall::testing {
namespace {

TEST(ChallengeRules, TickingTimeWindsEveryCountdownToOneAndRepeatsEachPassive) {
    WiredRun r(challenge_run("TickingTime"), english());
    r.start_to_game();
    // The rule comes first among the persistents, and the bomb is a second one of its own, looked
    // up separately below.
    EXPECT_EQ(r.persistent_names().at(0), "TickingTime");
    const std::shared_ptr<Token> bomb = r.main().find_persistent("TickingTimeBomb");
    ASSERT_TRUE(bomb);
    EXPECT_EQ(bomb->_countdown, 8);
    // The challenge replaces the tier-2 card and also puts a piece of the same kind on the first
    // cell.
    EXPECT_EQ(r.main().get_token_reference(2)->_token_name, "MobilePhone");
    const std::shared_ptr<Token> phone = r.main().board().get_token({0, 0}).get();
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->_token_name, "MobilePhone");

    // A passive trigger of a piece is followed by one copy, which says "again"; the copy is not
    // copied.
    int passives = 0, copies = 0;
    const std::string again = r.main().translate("TEXT_AGAIN");
    r.main().runner().on_event_performed([&](const EventPtr& event) {
        // Only passive triggers are counted, so the appearance of the Printer and other hooks do
        // not disturb the numbers.
        if (event->_type != TYPES::trigger || event->_payload.trigger_type() != TRIGGER_TYPES::passive) return;
        if (event->_source_type == SOURCE_TYPES::duplicate) {
            ++copies;
            EXPECT_EQ(event->_text, again);
        } else {
            ++passives;
        }
    });
    // The Printer is created before the event, which needs an existing piece as its primary.
    r.main().tokens().create_token_manual("Printer", {1, 1});
    // The trigger is built by hand with the piece as its primary, so exactly one passive is
    // started and no real turn has to end.
    EventPtr passive = make_event(SOURCE_TYPES::comp, TYPES::trigger);
    passive->_payload = TRIGGER_TYPES::passive;
    passive->_primary = r.main().board().get_token({1, 1}).get()->as_subject();
    r.main().add_event({passive}, InsertAt::end());
    while (r.main().runner().run_next_event() == StepResult::stepped) {
    }
    EXPECT_EQ(passives, 1);
    // One copy for one original. If the copy were repeated in turn, this count would go past 1.
    EXPECT_EQ(copies, 1);
}

TEST(ChallengeRules, TheTimeBombCostsAHeartAfterEightAttackersInATurn) {
    RuleRun r("TickingTimeBomb");
    EXPECT_EQ(r.held->_countdown, 8);
    // The bomb hears the appearance as it is announced.
    const auto appear_attacker = [&](BoardIndex cell) { r.main().tokens().create_token_manual("One", cell, 1); };
    // Between turns (the action counter at 4) an attacker winds nothing.
    r.main().timer = 4;
    appear_attacker({0, 0});
    EXPECT_EQ(r.held->_countdown, 8);
    r.main().timer = 2;
    const int hearts = r.main().health();
    // The seven cells run from {1, 0} to {3, 1}, following the one already filled, and each
    // arrival takes one off: 8 goes down to 1 without costing a heart.
    for (int i = 1; i <= 7; ++i) appear_attacker({i % 4, i / 4});
    EXPECT_EQ(r.held->_countdown, 1);
    EXPECT_EQ(r.main().health(), hearts);
    // The eighth attacker brings the countdown to zero, which costs the heart and winds the bomb
    // back to 8 in the same step.
    appear_attacker({0, 2});
    EXPECT_EQ(r.held->_countdown, 8);
    EXPECT_EQ(r.main().health(), hearts - 1);
    // A turn's end winds it one back up, never above 8.
    appear_attacker({1, 2});
    EXPECT_EQ(r.held->_countdown, 7);
    r.main().add_event({make_event(SOURCE_TYPES::comp, TYPES::turn_end)}, InsertAt::end());
    // The first turn end takes 7 back to 8 and the second must leave it there. Both are heard as
    // they are queued, so the runner is not stepped.
    r.main().add_event({make_event(SOURCE_TYPES::comp, TYPES::turn_end)}, InsertAt::end());
    EXPECT_EQ(r.held->_countdown, 8);
}

}  // namespace
}  // namespace tierfall::testing

namespace tierfall::testing {
namespace {

// The triggers of one hook performed, by who queued them: the run (the piece's own) or a rule.
struct HookCount {
    int own = 0;
    int by_rule = 0;
};
HookCount count_hook(WiredRun& r, TRIGGER_TYPES hook, const std::function<void()>& act) {
    HookCount counted;
    // The listener is in place before act runs, so triggers performed inside act count as well as
    // those still queued after it.
    r.main().runner().on_event_performed([&](const EventPtr& event) {
        if (event->_type != TYPES::trigger || event->_payload.trigger_type() != hook) return;
        // A trigger queued by a persistent counts for the rule, and any other source counts as the
        // piece's own.
        if (event->_source_type == SOURCE_TYPES::persistent) ++counted.by_rule;
        else ++counted.own;
    });
    act();
    // What act has left in the queue is performed before the counts are returned.
    while (r.main().runner().run_next_event() == StepResult::stepped) {
    }
    return counted;
}

TEST(ChallengeRules, FullMoonSwapsAppearAndDestroyedEffects) {
    struct Case {
        const char* kind;
        bool destroyed;  // else placed
        TRIGGER_TYPES hook;
        int own;
        int by_rule;
    };
    const Case cases[] = {
        // Placed: no appear effect of its own; a destroyed effect instead.
        {"Violin", false, TRIGGER_TYPES::appear, 0, 0},
        {"Joker", false, TRIGGER_TYPES::destroy, 0, 1},
        // Destroyed: no destroyed effect of its own; the appear effect twice instead.
        {"Joker", true, TRIGGER_TYPES::destroy, 0, 0},
        {"Violin", true, TRIGGER_TYPES::appear, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.destroyed ? " destroyed" : " placed"));
        RuleRun r("FullMoon");
        // The piece to be destroyed is created first and its events are run out, so that the
        // effects of its arrival are over before the counting starts.
        if (c.destroyed) {
            r.main().tokens().create_token_manual(c.kind, {1, 1}, 2);
            while (r.main().runner().run_next_event() == StepResult::stepped) {
            }
        }
        const HookCount counted = count_hook(r, c.hook, [&] {
            if (c.destroyed) {
                // Only the destruction happens inside the counted action. For a Violin the appear
                // hook must then run twice by the rule and not once by the piece.
                r.main().tokens().destroy_token(*r.main().board().get_token({1, 1}).get());
            } else {
                // A real placement from the spawner is used here, not a direct creation, because
                // the placed cases ask what placing sets off.
                r.wait_in_spawner(c.kind, 2);
                r.place({1, 1});
            }
        });
        EXPECT_EQ(counted.own, c.own);
        EXPECT_EQ(counted.by_rule, c.by_rule);
    }
}

TEST(ChallengeRules, DoubleTroubleCopiesTheFirstPlacedPieceAndTheFirstArrivalOfATurn) {
    RuleRun r("DoubleTrouble");
    const auto count_of = [&](const std::string& kind) {
        const std::vector<std::string> names = r.board_names();
        return std::ranges::count(names, kind);
    };
    // The first placement of the turn must leave two Violins on the board, the placed one and its
    // copy.
    r.wait_in_spawner("Violin", 2);
    r.place({1, 1});
    EXPECT_EQ(count_of("Violin"), 2);
    // The second placement falls in the same turn, so one Printer shows that the copy is used up.
    r.wait_in_spawner("Printer", 2);
    ASSERT_TRUE(r.play_one());
    EXPECT_EQ(count_of("Printer"), 1) << "once a turn";

    while (r.main().enemy_count() > 0) r.main().enemies().remove_enemy(r.main().enemy_row().enemy_at(0));
    ASSERT_TRUE(r.arrive());
    EXPECT_EQ(r.main().enemy_count(), 2);
    ASSERT_TRUE(r.arrive());
    EXPECT_EQ(r.main().enemy_count(), 3) << "once a turn";
}

TEST(ChallengeRules, JokersStartAtTheThirdWaveWithTwoJokers) {
    WiredRun r(challenge_run("Jokers"), english());
    r.start_to_game();
    EXPECT_EQ(r.main().wave(), 3);
    EXPECT_EQ(r.board_names()[0], "Joker");
    // The names are listed row by row, four to a row, so index 0 is cell {0, 0} and index 15 is
    // cell {3, 3}, two opposite corners.
    EXPECT_EQ(r.board_names()[15], "Joker");
    EXPECT_TRUE(r.main().card_set().spawnable_references().size() > 0);
}

}  // namespace
}  // namespace tierfall::testing

namespace tierfall::testing {
namespace {

// Every built challenge plays its first waves at its difficulty, with its rule first beside the
// board, and never names a kind the game does not know of its own.
TEST(ChallengeRules, EveryBuiltChallengePlaysItsFirstWavesWithoutAnUnknownName) {
    // The names come from the registry, so a newly registered challenge is covered here without a
    // change to the test.
    for (const std::string& name : ChallengeRegistry::instance().names()) {
        SCOPED_TRACE(name);
        WiredRun r(challenge_run(name), english());
        r.start_to_game();
        EXPECT_EQ(r.main().difficulty(), find_challenge(name)->difficulty);
        const std::vector<std::string> held = r.persistent_names();
        EXPECT_NE(std::ranges::find(held, name), held.end());
        r.play_to_market_of(3);
        // A challenge may be lost early under default play, which is accepted. What fails is a run
        // that neither ended nor reached wave 2.
        EXPECT_TRUE(r.main().wave() >= 2 || r.main().is_finished()) << "wave " << r.main().wave();
        for (const std::string& line : r.console.lines) {
            // Only lines that report an unknown name matter, and other console output is skipped.
            if (!line.starts_with("Unknown")) continue;
            // A challenge's name is searched with its quotation marks, so it is not found inside a
            // longer name. The kinds below are searched without them.
            for (const ChallengeRow& row : challenge_rows)
                EXPECT_EQ(line.find("\"" + std::string(row.name) + "\""), std::string::npos) << line;
            for (const char* kind : {"TickingTimeBomb", "Cricket", "Hockey", "Tennis"})
                EXPECT_EQ(line.find(kind), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace tierfall::testing

namespace tierfall::testing {
namespace {

// The names of an enemy's abilities, in order.
std::vector<std::string> ability_names(const Enemy& enemy) {
    std::vector<std::string> names;
    for (const Enemy::NodePtr& node : enemy._abilities) names.push_back(node->name());
    return names;
}

// An enemy of 5 health and no abilities of its kind arrives and leaves again; what it came with.
struct Newcomer {
    // An arrival that failed gives the default values, no abilities and 0 health, which no caller
    // expects as health.
    std::vector<std::string> abilities;
    std::int64_t health = 0;
};
Newcomer arrive_and_leave(RuleRun& r, const std::string& kind, SPAWN_INDICATOR indicator) {
    SpawnOptions options;
    options.custom_health = 5;
    // The abilities of the kind are off, so those read below were given by a rule.
    options.abilities = false;
    options.spawn_indicator = indicator;
    const std::shared_ptr<Enemy> enemy = r.main().enemies().spawn_enemy(kind, options);
    EXPECT_TRUE(enemy) << kind;
    // EXPECT reports the failure but does not leave the function, so the empty pointer is caught
    // here before it is used.
    if (!enemy) return {};
    Newcomer seen{ability_names(*enemy), enemy->_health};
    // A rule that changes the health on arrival must change the starting health with it.
    EXPECT_EQ(enemy->_starting_health, enemy->_health);
    // Removing the enemy at once keeps the row from filling, so the caller can repeat the arrival
    // dozens of times in one run.
    r.main().enemies().remove_enemy(enemy);
    return seen;
}

TEST(ChallengeRules, DisguiseGivesCandyToEveryNewcomerButBossesAndFlies) {
    struct Case {
        const char* kind;
        SPAWN_INDICATOR indicator;
        std::vector<std::string> abilities;
    };
    // A special arrival of the same kind still gets the Candy, while the boss indicator alone is
    // enough to withhold it. The Fly is exempt by its kind.
    const Case cases[] = {
        {"Lizard", SPAWN_INDICATOR::normal, {"Candy"}},
        {"Lizard", SPAWN_INDICATOR::special, {"Candy"}},
        {"Fly", SPAWN_INDICATOR::normal, {}},
        {"Lizard", SPAWN_INDICATOR::boss, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(static_cast<int>(c.indicator)));
        RuleRun r("Disguise");
        const Newcomer seen = arrive_and_leave(r, c.kind, c.indicator);
        EXPECT_EQ(seen.abilities, c.abilities);
        EXPECT_EQ(seen.health, 5);
    }
}

// Half the newcomers carry a bounty; of those, half are a step further along the health
// sequence (5 becomes 8), the others gain one ability of the run's pool. Special arrivals are
// left alone.
TEST(ChallengeRules, BountyHunterMakesHalfTheNewcomersBountiesEachTougherOrWithOneAbilityMore) {
    RuleRun r("BountyHunter");
    // The pool is read from the run itself, because the extra ability has to be one that this run
    // can show.
    const std::vector<std::string> pool = r.main().enemy_row().discovered_abilities();
    int plain = 0, tougher = 0, gifted = 0;
    for (int i = 0; i < 60; ++i) {
        const Newcomer seen = arrive_and_leave(r, "Lizard", SPAWN_INDICATOR::normal);
        if (seen.abilities.empty()) {
            EXPECT_EQ(seen.health, 5);
            // What the newcomer carries tells its group: nothing is plain, Bounty alone must come
            // with 8 health, and Bounty with a second ability keeps 5.
            ++plain;
        } else if (seen.abilities == std::vector<std::string>{"Bounty"}) {
            EXPECT_EQ(seen.health, 8);
            ++tougher;
        } else {
            ASSERT_EQ(seen.abilities.size(), 2u);
            EXPECT_EQ(seen.abilities[0], "Bounty");
            EXPECT_NE(std::ranges::find(pool, seen.abilities[1]), pool.end()) << seen.abilities[1];
            EXPECT_EQ(seen.health, 5);
            ++gifted;
        }
    }
    // Of 60 arrivals about 30 should be plain, 15 tougher and 15 gifted. The limits lie well below
    // that, so an ordinary spread passes while a missing group fails.
    EXPECT_GT(plain, 15);
    EXPECT_GT(tougher, 5);
    EXPECT_GT(gifted, 5);
    for (int i = 0; i < 20; ++i) {
        const Newcomer seen = arrive_and_leave(r, "Lizard", SPAWN_INDICATOR::special);
        EXPECT_TRUE(seen.abilities.empty());
        EXPECT_EQ(seen.health, 5);
    }
    // The sequence's last entry is as tough as it gets, and a health beyond it stays.
    for (const std::int64_t top : {fibbonacci_sequence.back(), int_limit}) {
        // Only about one arrival in four takes the health step, so it is repeated 20 times to make
        // sure that some of them try to go past the end.
        for (int i = 0; i < 20; ++i) {
            SpawnOptions options;
            options.custom_health = top;
            options.abilities = false;
            const std::shared_ptr<Enemy> enemy = r.main().enemies().spawn_enemy("Lizard", options);
            ASSERT_TRUE(enemy);
            EXPECT_EQ(enemy->_health, top);
            r.main().enemies().remove_enemy(enemy);
        }
    }
}

// The first enemy of the run's kinds killed in a turn becomes the spawner's next piece, a token
// of its tier in the enemies pack; later kills in the turn, and kinds that are no token, convert
// nothing. The next turn converts again.
TEST(ChallengeRules, DisguiseTurnsTheFirstKillOfATurnIntoTheNextPiece) {
    WiredRun r(challenge_run("Disguise"), english());
    r.start_to_game();
    const std::shared_ptr<Token> rule = r.main().find_persistent("Disguise");
    ASSERT_TRUE(rule);
    // The kinds are taken from the run's own mapping, and each must also be barred from the
    // market.
    const std::vector<std::string> kinds = r.main().enemy_row().mapped_kinds();
    ASSERT_EQ(kinds.size(), 12u);
    const std::vector<std::string>& blacklist = r.run.market().market_blacklist;
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        EXPECT_NE(std::ranges::find(blacklist, kind), blacklist.end());
        if (kind == "Eternity") continue;
        const std::shared_ptr<Token> reference = r.main().get_spawnable_reference(kind);
        // The catalogue's tier is capped at 8, so an entry of tier 9 is expected as 8. A kind
        // without an entry is expected at 8 as well.
        int expected = 8;
        for (const TokenEntry& entry : r.manifest.enemies_pack())
            if (entry.name == kind) expected = std::min(entry.tier, 8);
        EXPECT_EQ(reference->_tier, expected);
        EXPECT_TRUE(reference->_is_spawnable);
    }
    for (const char* power : {"Paleontology", "RedDragon", "OnlineOrder"})
        EXPECT_NE(std::ranges::find(blacklist, power), blacklist.end()) << power;

    // Each kill starts with a Violin in the spawner, so getting "Violin" back means that nothing
    // was converted and any other name is the converted enemy.
    const auto kill = [&](const std::string& kind) {
        r.wait_in_spawner("Violin", 2);
        SpawnOptions options;
        options.custom_health = 3;
        const std::shared_ptr<Enemy> enemy = r.main().enemies().spawn_enemy(kind, options);
        EXPECT_TRUE(enemy) << kind;
        r.main().enemies().remove_enemy(enemy);
        // The enemy leaves the row first, then its health is written and the death check sent by
        // hand, so one call reports exactly one kill.
        enemy->_health = 0;
        r.run.persistents().persistent_check(std::any(enemy), TAG_TYPES::die_enemy);
        // The rule's change may still be queued, so the events are run out before the spawner is
        // read.
        r.main().run_event_list_out();
        return r.main().spawner().token ? r.main().spawner().token->_token_name : std::string();
    };
    const std::string& first = kinds.front();
    // This kill comes first on purpose: the next one still converts, so a kill that is no token
    // does not use up the turn.
    EXPECT_EQ(kill("Dazed"), "Violin") << "a boss of a difficulty is no token";
    EXPECT_EQ(kill(first), first);
    EXPECT_EQ(r.main().spawner().token->_tier, r.main().get_spawnable_reference(first)->_tier);
    // The rule turns itself off after a conversion, and that state is what blocks the next kill
    // until a turn starts.
    EXPECT_FALSE(rule->_active);
    EXPECT_EQ(kill(first), "Violin") << "once a turn";
    // Only the start of a turn is queued, with no placements, so this event alone must make the
    // rule ready again.
    r.main().add_event({make_event(SOURCE_TYPES::comp, TYPES::turn_start)}, InsertAt::end());
    r.main().runner().run_out();
    EXPECT_EQ(kill("Fly"), "Fly");
}

TEST(ChallengeRules, TheSetCardRulesStartWithTheirPiecesAndKeepTheirCards) {
    struct Case {
        const char* challenge;
        int tier;
        const char* card;
        BoardIndex cell;
        const char* piece;
        bool no_base_damage;
        bool tier_never_offered;
    };
    const Case cases[] = {
        {"GoodAndEvil", 7, "Angel", {1, 1}, "Devil", false, true},
        {"MuscleCity", 3, "Horse", {0, 0}, "Horse", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.challenge);
        WiredRun r(challenge_run(c.challenge), english());
        r.run.start();
        // The defaults stop at the first token market and leave it open for the loop below.
        r.answer_defaults(Decision::token_market);
        EXPECT_EQ(r.main().get_token_reference(c.tier)->_token_name, c.card);
        // The cell is turned into a place in the row-by-row list: {1, 1} becomes 1 * 4 + 1 = 5.
        EXPECT_EQ(r.board_names()[static_cast<std::size_t>(c.cell.row * 4 + c.cell.column)], c.piece);
        // The first market, and those that follow while the run lasts (tokens without base
        // damage lose soon).
        for (int market = 0; market < 3; ++market) {
            // The first market is already open, so the search starts with the second. A run that
            // ends on the way leaves the loop without failing.
            if (market > 0 && !to_next_token_market(r)) break;
            ASSERT_EQ(r.run.prompt()->decision, Decision::token_market);
            for (const MarketOffer& offer : r.run.market().cards()) {
                if (c.tier_never_offered) {
                    EXPECT_NE(offer.tier, c.tier) << offer.name;
                }
                if (c.no_base_damage) {
                    // The comparison is with an optional that holds 0, so an offer on which the
                    // rule set no damage at all fails too.
                    EXPECT_EQ(offer.base_damage, std::optional<std::int64_t>(0)) << offer.name;
                }
            }
            buy_first(r);
            if (c.tier_never_offered) {
                // Buying must not replace this card, which is why its tier may not be offered
                // either.
                EXPECT_EQ(r.main().get_token_reference(c.tier)->_token_name, c.card) << "the card stays";
            }
            // The flag is part of the loop's condition, so the check of all eight cards is skipped
            // for a challenge that leaves damage alone.
            for (int tier = 1; tier <= 8 && c.no_base_damage; ++tier)
                EXPECT_EQ(r.main().get_token_reference(tier)->_token_ability->_damage, 0) << tier;
        }
    }
}

// What a rule makes of the offered kinds shows on the offer and comes with the bought card.
TEST(ChallengeRules, MarketRulesChangeTheOfferedKindsAndTheBoughtCardKeepsIt) {
    struct Case {
        const char* rule;
        const char* kind;  // "Camera" counts down, "Sword" attacks
        int tier;
        // An empty value means that the rule must leave this part of the offer unset, which
        // differs from setting it to 0.
        std::optional<std::int64_t> base_damage;
        std::optional<std::int64_t> countdown;
    };
    const Case cases[] = {
        {"TickingTime", "Camera", 2, std::nullopt, 1},
        {"TickingTime", "Violin", 2, std::nullopt, std::nullopt},
        {"MuscleCity", "Sword", 2, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + c.kind);
        RuleRun r(c.rule);
        // Beside the kind under test stand a power and an empty offer, which the rule has to pass
        // over without touching them.
        MarketCards cards{MarketOffer{.name = c.kind, .tier = c.tier},
                          MarketOffer{.name = "Sixes", .is_power = true}, MarketOffer{}};
        // The check receives a pointer to the offers, so the rule edits this very list and the
        // result is read from it below.
        r.run.persistents().persistent_check(std::any(&cards), TAG_TYPES::market);
        EXPECT_EQ(cards[0].base_damage, c.base_damage);
        EXPECT_EQ(cards[0].countdown, c.countdown);
        EXPECT_FALSE(cards[1].base_damage) << "a power is no kind";
        EXPECT_FALSE(cards[1].countdown);
        // Bought as the market buys it.
        r.main().replace_card(cards[0]);
        const std::shared_ptr<Token> bought = r.main().get_token_reference(c.tier);
        ASSERT_EQ(bought->_token_name, c.kind);
        r.run.persistents().persistent_check(std::vector<std::shared_ptr<Token>>{bought}, TAG_TYPES::card_selected);
        const std::shared_ptr<Card> card = r.main().cards().get_card_info(c.tier);
        EXPECT_EQ(card->token_face().description, bought->get_description()) << "the card tells it";
        if (c.base_damage) {
            EXPECT_EQ(bought->_token_ability->_damage, *c.base_damage);
        }
        if (c.countdown) {
            EXPECT_EQ(bought->_countdown, *c.countdown);
            // The maximum has to change with the countdown, or the card would go back to its old
            // length when it winds up again.
            EXPECT_EQ(bought->_max_countdown, *c.countdown);
        }
    }
}

TEST(ChallengeRules, CocoCabanaOffersNoEndlessPlayAfterAVictory) {
    // RushHour is the counterpart that must still allow endless play, so a prompt that refuses it
    // to every challenge fails.
    for (const char* challenge : {"CocoCabana", "RushHour"}) {
        SCOPED_TRACE(challenge);
        WiredRun r(challenge_run(challenge), english());
        r.start_to_game();
        // The victory is declared directly, and the question it opens is examined without being
        // answered.
        r.main().victory();
        ASSERT_TRUE(r.run.prompt());
        EXPECT_EQ(r.run.prompt()->allows({Choice::endless, -1}), std::string(challenge) != "CocoCabana");
    }
}

// A heart lost to a rule flies from the rule to the health bar as a hit: Bullseye's overkill
// waits for it, the bomb's does not hold up the chain.
TEST(ChallengeRules, AHeartLostToARuleFliesFromItToTheHealthBar) {
    struct Case {
        const char* rule;
        bool waits;
    };
    for (const Case c : {Case{"Bullseye", true}, Case{"TickingTimeBomb", false}}) {
        SCOPED_TRACE(c.rule);
        RuleRun r(c.rule);
        // Cues from the run's start are dropped, so the flights found below belong to the heart
        // lost here.
        r.stage.clear();
        const int hearts = r.main().health();
        if (std::string(c.rule) == "Bullseye") {
            const std::shared_ptr<Enemy> enemy = r.arrive();
            ASSERT_TRUE(enemy);
            // Any health below zero is an overkill and costs one heart, whatever the amount.
            enemy->_health = -3;
            r.run.persistents().persistent_check(std::any(enemy), TAG_TYPES::die_enemy);
        } else {
            // The bomb counts attackers only during a turn, so the action counter is set below 4
            // before the eight arrivals that set it off.
            r.main().timer = 2;
            for (int i = 0; i < 8; ++i) r.main().tokens().create_token_manual("One", {i % 4, i / 4}, 1);
        }
        EXPECT_EQ(r.main().health(), hearts - 1);
        std::vector<Cue> hits;
        // Only flights of the attack kind are kept. Other cues, such as those of the arriving
        // pieces, are ignored.
        for (const Cue& cue : r.stage.cues())
            if (const auto* flight = std::get_if<FlightCue>(&cue.body); flight && flight->kind == FlightCue::Kind::attack)
                hits.push_back(cue);
        // One lost heart must give exactly one flight, and the assertion also protects the access
        // to the first element below.
        ASSERT_EQ(hits.size(), 1u);
        const FlightCue& hit = std::get<FlightCue>(hits[0].body);
        EXPECT_EQ(hit.source, r.held->as_subject());
        ASSERT_EQ(hit.targets.size(), 1u);
        EXPECT_TRUE(hit.targets[0].hearts);
        // The wait belongs to the cue and not to the flight inside it, which is why whole cues
        // were collected.
        EXPECT_EQ(hits[0].wait, c.waits);
    }
}

}  // namespace
}  // namespace tierfall::testing
