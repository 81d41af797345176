// The good daily modifiers from 16 to 30, each in a real daily run started with it: the market's
// kinder rules, the cards and the spawner's cycle the run starts with, and what the modifiers do
// at the turn's end, at a wave's start, on triggers and on arrivals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "rules/core/board.hpp"
#include "rules/core/cards.hpp"
#include "rules/core/dishes.hpp"
#include "rules/core/main.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/spawner.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/market/market.hpp"
#include "rules/market/persistent.hpp"
#include "rules/market/persistents_holder.hpp"
#include "rules/tokens/kind_helpers.hpp"
#include "tests/rules/persistents/daily_stand_ins.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall::testing {
namespace {

// Puts the good modifier first in the pair and a bad one second, and DailyRun::good() relies on
// that order. The selection stays "Daily" whatever the seed, so a test can vary the seed alone.
RunOptions daily_with(const std::string& good, const std::string& seed = "Daily") {
    RunOptions options = seeded(seed);
    options.mode = GAME_MODES::daily;
    options.selection = "Daily";
    options.daily = {good, kQuietBad};
    return options;
}

// A daily run in play with the good modifier of the name.
struct DailyRun : WiredRun {
    // The run is started inside the constructor, so whatever the modifier does at a run's start
    // has already happened when a test gets the object. Tests that need a known state must set it
    // up again themselves.
    explicit DailyRun(const std::string& good, const std::string& seed = "Daily")
        : WiredRun(daily_with(good, seed), english()) {
        start_to_game();
    }

    // Takes the front of the pair, which is the good one because daily_with lists it first. Gives
    // null when the run holds no daily modifiers.
    std::shared_ptr<Persistent> good() {
        const std::vector<std::shared_ptr<Persistent>> pair = main().daily_modifiers();
        return pair.empty() ? nullptr : pair.front();
    }
    std::shared_ptr<Token> card(int tier) { return main().get_token_reference(tier); }
    // Entry 0 is tier 1 and entry 7 is tier 8. A tier without a card gives an empty string, so the
    // positions never shift and two lists can be compared whole.
    std::vector<std::string> card_names() {
        std::vector<std::string> names;
        for (int tier = 1; tier <= 8; ++tier) names.push_back(card(tier) ? card(tier)->_token_name : "");
        return names;
    }
    // The market before that wave opens.
    void open_market_before(std::int64_t wave) {
        // The market belongs to the coming wave, so the counter is set one lower:
        // open_market_before(4) leaves the wave at 3 when the market is set.
        main().enemies().wave = wave - 1;
        main().set_market();
    }
    // Sends one enemy with a known health and its own abilities switched off. Damage can then be
    // read as a difference from 50, and an ability found on it afterwards was not part of its
    // normal set.
    std::shared_ptr<Enemy> arrive(SPAWN_INDICATOR indicator = SPAWN_INDICATOR::normal, std::int64_t health = 50) {
        SpawnOptions options;
        options.custom_health = health;
        options.abilities = false;
        options.spawn_indicator = indicator;
        return main().enemies().spawn_enemy("Lizard", options);
    }
    void clear_board() {
        for (const std::shared_ptr<Token>& piece : main().board_cells())
            if (piece) main().board().clear_cell_of(*piece);
    }
    // The run hears a turn's end; what it queued is performed.
    void turn_end() {
        // The event goes behind anything already queued, and the list is then run until empty.
        // Follow-up events from listeners are therefore done on return, and tests may read health,
        // tiers and cues directly.
        main().add_event(make_event(SOURCE_TYPES::comp, TYPES::turn_end), InsertAt::end());
        main().run_event_list_out();
    }
};

// ---- The market ---------------------------------------------------------------------------------

TEST(DailyGoodSecond, MarketModifiersHoldFromTheStartAndInAContinuedRun) {
    struct Case {
        const char* good;
        MarketModifiers modifier;
    };
    const Case cases[] = {{"Good_16", MarketModifiers::DOUBLE_UPGRADE_CHANCE}, {"Good_25", MarketModifiers::FREE_REROLL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.good);
        DailyRun first(c.good);
        EXPECT_TRUE(first.run.market().has_modifier(c.modifier));
        // The save is handed to the second run below through RunSaving, so nothing else passes
        // from the first run to the continued one.
        first.run.saver().save_current_game(false);

        // No daily pair is set here: the modifier can reach the continued run only through the
        // save.
        RunOptions continuing = seeded("Daily");
        continuing.mode = GAME_MODES::load;
        WiredRun continued(continuing, english(), RunSaving{nullptr, first.run.saver().game_save()});
        StandardRun& second = continued.run;
        ASSERT_TRUE(second.start());
        const std::vector<MarketModifiers>& held = second.market().market_modifiers;
        // Exactly one entry is wanted. Zero would mean that loading lost the modifier, and two
        // that the start added it again on top of the restored list.
        EXPECT_EQ(std::count(held.begin(), held.end(), c.modifier), 1);
    }
}

TEST(DailyGoodSecond, DoubledUpgradeChanceAndAFreeFirstReroll) {
    // The market before wave 4: 8 + 4 = 12 percent, doubled.
    DailyRun doubled("Good_16");
    doubled.open_market_before(4);
    // The unlucky timer is taken out of the chance, which leaves the part that is doubled: 2 * (8
    // + 4) = 24.
    EXPECT_DOUBLE_EQ(doubled.run.market().upgrade_chance() - doubled.run.market().unlucky_timer(), 24);

    DailyRun free("Good_25");
    free.open_market_before(4);
    // With no rerolls owned, the button can only be enabled because of the free one.
    free.main().set_rerolls(0);
    RerollButton button = free.run.market().reroll_button();
    EXPECT_TRUE(button.enabled);
    EXPECT_EQ(button.marker, RerollButton::Marker::free);
    ASSERT_TRUE(free.run.answer({Choice::reroll, -1}));
    // The button is held by value, so it must be fetched again to show the state after the reroll.
    button = free.run.market().reroll_button();
    EXPECT_FALSE(button.enabled) << "only the first reroll is free";
    // The free reroll must not be charged either: the count stays at 0 rather than dropping below
    // it.
    EXPECT_EQ(free.main().rerolls(), 0);
}

TEST(DailyGoodSecond, LateTokenOffersDealTwoMoreBaseDamagePerTier) {
    struct Case {
        std::int64_t wave;
        bool stronger;
    };
    // Waves 9 and 10 sit on either side of the step; 4 and 13 check that the rule holds further
    // away from it.
    const Case cases[] = {{4, false}, {9, false}, {10, true}, {13, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("market before wave " + std::to_string(c.wave));
        DailyRun r("Good_17");
        r.open_market_before(c.wave);
        // Wave 10 offers powers first; skipping them brings the tokens.
        if (r.run.prompt() && r.run.prompt()->decision == Decision::power_market) {
            ASSERT_TRUE(r.run.answer({Choice::skip, -1}));
        }
        ASSERT_EQ(r.run.market().phase(), MarketPhase::tokens);
        for (const MarketOffer& offer : r.run.market().cards()) {
            // A slot may hold no offer, and such a slot has no kind to look up.
            if (offer.empty()) continue;
            SCOPED_TRACE(offer.name);
            if (!c.stronger) {
                // Base damage is optional on an offer. Before wave 10 it has to be absent
                // altogether, not merely equal to the usual value.
                EXPECT_FALSE(offer.base_damage);
                continue;
            }
            // The expected damage is worked out from the kind itself. The upgraded flag is set
            // before initialize() so that the values are built for the same state as the offer. A
            // tier 3 offer whose kind deals 10 must show 10 + 2 * 3 = 16.
            std::shared_ptr<TokenAbility> kind = TokenRegistry::instance().find(offer.name);
            ASSERT_TRUE(kind);
            kind->_upgraded = offer.upgraded;
            kind->initialize();
            ASSERT_TRUE(offer.base_damage);
            EXPECT_EQ(*offer.base_damage, kind->_damage + 2 * offer.tier);
        }
        // A reroll's offers are stronger as well.
        r.main().set_rerolls(1);
        if (!c.stronger) continue;
        ASSERT_TRUE(r.run.answer({Choice::reroll, -1}));
        for (const MarketOffer& offer : r.run.market().cards())
            if (!offer.empty()) {
                EXPECT_TRUE(offer.base_damage) << offer.name;
            }
    }
}

TEST(DailyGoodSecond, SkippingThePowersBringsAMagicMirrorUpgradedAsTheyWere) {
    struct Case {
        std::int64_t wave;
        bool skip_powers;
        const char* gained;  // "": no power
        bool upgraded = false;
    };
    // The upgraded mirror's gain runs at once: with no power held before it, it becomes an
    // upgraded Boo.
    const Case cases[] = {{5, true, "MagicMirror"}, {10, true, "Boo", true}, {4, false, ""}, {7, false, ""}};
    // Before waves 5 and 10 the market opens with powers, and before 4 and 7 it goes straight to
    // the tokens. The last two cases show that skipping tokens alone earns nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE("market before wave " + std::to_string(c.wave) + (c.skip_powers ? ", powers skipped" : ""));
        DailyRun r("Good_19");
        r.open_market_before(c.wave);
        if (c.skip_powers) {
            ASSERT_EQ(r.run.prompt()->decision, Decision::power_market);
            ASSERT_TRUE(r.run.answer({Choice::skip, -1}));
        }
        // Then the token offers, skipped too.
        ASSERT_EQ(r.run.prompt()->decision, Decision::token_market);
        ASSERT_TRUE(r.run.answer({Choice::skip, -1}));
        // The run may hold persistents that are not powers, so only those tagged as trinkets are
        // counted.
        std::vector<std::shared_ptr<Token>> powers;
        for (const std::shared_ptr<Token>& held : r.main().held_persistents())
            if (held->has_tag(TAG_TYPES::trinket)) powers.push_back(held);
        if (*c.gained == '\0') {
            EXPECT_TRUE(powers.empty());
            continue;
        }
        ASSERT_EQ(powers.size(), 1u);
        EXPECT_EQ(powers.front()->_token_name, c.gained);
        EXPECT_EQ(powers.front()->_upgraded, c.upgraded);
    }
}

// ---- The cards and the spawner at the start -------------------------------------------------------

TEST(DailyGoodSecond, StartingCardsChangeAsTheModifierSays) {
    const Manifest manifest;
    {
        SCOPED_TRACE("Good_22");
        DailyRun r("Good_22");
        const std::shared_ptr<Token> eight = r.card(8);
        ASSERT_TRUE(eight);
        EXPECT_NE(eight->_token_name, "Eight");
        EXPECT_TRUE(eight->_upgraded);
        // The replacement has to come from tier 8 of the packs this run plays, not just from any
        // tier 8 token.
        const TierGroups groups = manifest.get_manifest(r.main().played_packs());
        const std::vector<TokenEntry>& tier_8 = groups.tier(8);
        EXPECT_NE(std::find(tier_8.begin(), tier_8.end(), TokenEntry{eight->_token_name, 8}), tier_8.end());
    }
    // Several seeds are tried because the rule fixes how many basics are upgraded, not which one:
    // the names stay the basics and exactly one of the eight is upgraded.
    for (const char* seed : {"One", "Two", "Three"}) {
        SCOPED_TRACE(std::string("Good_26, seed ") + seed);
        DailyRun r("Good_26", seed);
        int upgraded_basics = 0;
        for (int tier = 1; tier <= 8; ++tier) {
            ASSERT_TRUE(r.card(tier));
            // The basics are indexed from zero, so tier 1 is entry 0.
            EXPECT_EQ(r.card(tier)->_token_name, Manifest::basics[static_cast<std::size_t>(tier - 1)]);
            if (r.card(tier)->_upgraded) ++upgraded_basics;
        }
        EXPECT_EQ(upgraded_basics, 1);
    }
    {
        SCOPED_TRACE("Good_30");
        DailyRun r("Good_30");
        for (int tier = 1; tier <= 8; ++tier) {
            ASSERT_TRUE(r.card(tier));
            bool converted = false;
            // Name and tier must match in the same entry. A token of the pack standing at another
            // tier does not count.
            for (const TokenEntry& entry : manifest.enemies_pack())
                converted = converted || (entry.name == r.card(tier)->_token_name && entry.tier == tier);
            EXPECT_TRUE(converted) << "tier " << tier << ": " << r.card(tier)->_token_name;
            EXPECT_FALSE(r.card(tier)->_upgraded);
        }
    }
}

// Its start once more over packs the test chooses: only the listed pack that is played lends its
// token; with none of them played nothing changes.
TEST(DailyGoodSecond, APlayedPackLendsItsFavouriteToItsTier) {
    struct Case {
        std::vector<std::string> packs;
        int tier;             // 0: no card changes
        const char* kind = "";
    };
    const Case cases[] = {
        {{"Creativity", "Fruit", "Hobbies", "Science"}, 0},
        {{"Creativity", "Nature", "Science"}, 2, "Rosette"},
        {{"Fruit", "Food"}, 3, "Hippopotamus"},
        {{"Hobbies", "Sports"}, 6, "BronzeMedal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        DailyRun r("Good_24");
        // Assigning through the returned reference replaces the run's own pack list, which the
        // modifier's start then works from.
        r.main().played_packs() = c.packs;
        // The real start has already applied the modifier with the run's own packs. Going back to
        // the basics removes that change, so any difference found later comes from the start made
        // below.
        for (int tier = 1; tier <= 8; ++tier) r.main().cards().set_card(tier, Manifest::basics[static_cast<std::size_t>(tier - 1)], false, true);
        const std::vector<std::string> before = r.card_names();
        r.good()->start_game();
        r.main().run_event_list_out();
        std::vector<std::string> expected = before;
        // At most one position differs from the list before: with tier 2, entry 1 becomes
        // "Rosette" and the other seven must stay as they were.
        if (c.tier) expected[static_cast<std::size_t>(c.tier - 1)] = c.kind;
        EXPECT_EQ(r.card_names(), expected);
        if (c.tier) {
            EXPECT_FALSE(r.card(c.tier)->_upgraded);
        }
    }
}

TEST(DailyGoodSecond, TwoMoreFoursStayInTheSpawnersCycle) {
    // A token of the cycle can be in the deck, in the discard or held ready by the spawner. All
    // three are counted, or the total would drop by one whenever a four is the token held.
    auto fours = [](const Spawner& spawner) {
        return std::count(spawner.deck.begin(), spawner.deck.end(), 4) +
               std::count(spawner.discard.begin(), spawner.discard.end(), 4) +
               (spawner.token && spawner.token->_tier == 4 ? 1 : 0);
    };
    DailyRun plain("Good_18");
    DailyRun more("Good_27");
    // Both runs share a seed, and the test compares them instead of naming a total, so it does not
    // depend on how many fours the usual cycle has.
    EXPECT_EQ(fours(more.main().spawner()), fours(plain.main().spawner()) + 2);
    // Drawing a whole cycle puts them back in the discard, not out of the run.
    for (int draw = 0; draw < 40; ++draw) more.main().spawner().spawn_token();
    EXPECT_EQ(fours(more.main().spawner()), fours(plain.main().spawner()) + 2);
}

TEST(DailyGoodSecond, FoodIsPlayedAndThreeDifferentDishesStartOnTheBoard) {
    DailyRun r("Good_29");
    const std::vector<std::string>& packs = r.main().played_packs();
    EXPECT_NE(std::find(packs.begin(), packs.end(), "Food"), packs.end());
    // A set keeps a repeated dish only once, so a size of 3 proves three different dishes, not
    // just three pieces.
    std::set<std::string> dishes;
    for (const std::string& name : r.board_names())
        if (std::find(kDishesNames.begin(), kDishesNames.end(), name) != kDishesNames.end()) dishes.insert(name);
    EXPECT_EQ(dishes.size(), 3u);
}

// ---- Turn ends, wave starts, triggers and arrivals --------------------------------------------------

TEST(DailyGoodSecond, AFullRowIsStruckForTheWaveNumberAtTheTurnsEnd) {
    struct Case {
        int enemies;
        std::int64_t wave;
        std::int64_t taken;
    };
    // Three enemies do not fill the row and take nothing; four do. The damage follows the wave: 50
    // - 12 = 38 health at wave 12 and 50 - 3 = 47 at wave 3.
    const Case cases[] = {{3, 12, 0}, {4, 12, 12}, {4, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enemies) + " enemies at wave " + std::to_string(c.wave));
        DailyRun r("Good_20");
        r.clear_board();
        // Enemies that came with the start would add to the count and might not have 50 health, so
        // the row is emptied first.
        for (const std::shared_ptr<Enemy>& standing : r.main().enemies().get_alive_enemies()) r.main().enemies().remove_enemy(standing);
        for (int i = 0; i < c.enemies; ++i) r.arrive();
        ASSERT_EQ(r.main().enemy_count(), c.enemies);
        r.main().enemies().wave = c.wave;
        r.turn_end();
        for (const std::shared_ptr<Enemy>& enemy : r.main().enemies().get_alive_enemies())
            EXPECT_EQ(enemy->_health, 50 - c.taken) << enemy->_index;
    }
}

TEST(DailyGoodSecond, AtEachTurnsEndTheSpawnersTokenLevelsUpOrTheDailySaysWhiff) {
    DailyRun r("Good_21");
    r.clear_board();
    int levelled = 0;
    int whiffs = 0;
    for (int turn = 0; turn < 12; ++turn) {
        // A fresh tier 1 token is put in the spawner each turn. Without it, a level gained on one
        // turn would still show on the next, and tier 2 would not tell what this turn did.
        r.wait_in_spawner("One", 1);
        // Drops the cues of earlier turns, so an old whiff is not taken for a new one.
        r.stage.clear();
        r.turn_end();
        const int tier = r.main().spawner().token->_tier;
        const std::vector<PieceTextCue> texts = r.stage.of_kind<PieceTextCue>();
        // The text alone is not enough: the cue must also be attached to the daily marker, because
        // other pieces can show texts too.
        const bool whiffed = std::any_of(texts.begin(), texts.end(), [&](const PieceTextCue& cue) {
            return cue.text == r.main().translate("TEXT_WHIFF") && cue.piece.lock() == r.main().daily_marker();
        });
        // Comparing two booleans for inequality demands exactly one of them. It fails when both
        // happen and also when neither does.
        EXPECT_NE(tier == 2, whiffed) << "turn " << turn << ": one or the other";
        levelled += tier == 2 ? 1 : 0;
        whiffs += whiffed ? 1 : 0;
    }
    // Twelve turns have to show both outcomes, otherwise the check above could pass with just one
    // of them ever happening.
    EXPECT_GT(levelled, 0);
    EXPECT_GT(whiffs, 0);
}

TEST(DailyGoodSecond, EveryWaveStartEnchantsOneFreeCell) {
    DailyRun r("Good_23");
    // Counts enchanted cells on the four by four board. The running index gives column at % 4 and
    // row at / 4, so 6 is cell {2, 1}.
    auto enchanted = [&] {
        int count = 0;
        for (int at = 0; at < 16; ++at)
            if (r.main().pieces().effect_at({at % 4, at / 4}) == Effect::TYPES::Enchantment) ++count;
        return count;
    };
    // Taken after the run has started, so enchantments already on the board do not disturb the
    // count.
    const int before = enchanted();
    for (int wave = 1; wave <= 3; ++wave) {
        r.main().add_event(make_event(SOURCE_TYPES::comp, TYPES::wave_start), InsertAt::end());
        r.main().run_event_list_out();
        // The total must grow by one per wave. That also shows that earlier enchantments remain
        // and that the new one went to a cell without one.
        EXPECT_EQ(enchanted(), before + wave);
    }
}

TEST(DailyGoodSecond, TierFiveTriggersAreCopiedOnceButNotExhaustionsCountdownsOrCopies) {
    struct Case {
        int tier;
        TRIGGER_TYPES hook;
        SOURCE_TYPES source;
        int copies;
    };
    // The last four cases each differ from the first in a single point: the tier, the hook (twice)
    // or the source. The last one matters most, since copying a copy would never end.
    const Case cases[] = {
        {5, TRIGGER_TYPES::appear, SOURCE_TYPES::comp, 1},      {5, TRIGGER_TYPES::passive, SOURCE_TYPES::passive, 1},
        {4, TRIGGER_TYPES::appear, SOURCE_TYPES::comp, 0},      {5, TRIGGER_TYPES::exhaust, SOURCE_TYPES::comp, 0},
        {5, TRIGGER_TYPES::complete_countdown, SOURCE_TYPES::comp, 0}, {5, TRIGGER_TYPES::appear, SOURCE_TYPES::duplicate, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tier " + std::to_string(c.tier) + " " + std::string(to_string(c.hook)) + " from " +
                     std::string(to_string(c.source)));
        DailyRun r("Good_28");
        r.clear_board();
        std::shared_ptr<Token> piece = r.main().tokens().instantiate_token();
        piece->setup({}, "Violin", c.tier);
        r.main().tokens().place_token(piece, {1, 1}, false, true);
        EventPtr trigger = make_event(c.source, TYPES::trigger);
        trigger->_payload = c.hook;
        trigger->_primary = piece->as_subject();
        // The list is deliberately not run afterwards. Copies are made as the trigger is added,
        // and they can be inspected only while they are still waiting.
        r.main().add_event(trigger, InsertAt::end());
        const std::deque<EventPtr>& list = r.main().runner().events();
        // Searched by pointer, so this finds the very event added above and not another trigger of
        // the same kind.
        const auto heard = std::find(list.begin(), list.end(), trigger);
        ASSERT_NE(heard, list.end());
        int copies = 0;
        for (auto it = std::next(heard); it != list.end(); ++it)
            if ((*it)->_type == TYPES::trigger && (*it)->_source_type == SOURCE_TYPES::duplicate) {
                ++copies;
                EXPECT_EQ((*it)->_text, r.main().translate("TEXT_AGAIN"));
                EXPECT_EQ((*it)->_source_token, Subject(r.good()));
                EXPECT_FALSE((*it)->_animate);
            }
        EXPECT_EQ(copies, c.copies);
        if (c.copies) {
            // The copy has to come directly after its original, so that no other queued event is
            // performed between the two.
            ASSERT_NE(std::next(heard), list.end());
            EXPECT_TRUE(is_copy(**std::next(heard))) << "right behind it";
        }
    }
}

TEST(DailyGoodSecond, OnlyTheLastArrivalOfAWaveCarriesABounty) {
    struct Case {
        SPAWN_INDICATOR indicator;
        bool bounty;
    };
    const Case cases[] = {{SPAWN_INDICATOR::wave_last, true},  {SPAWN_INDICATOR::turn_last, false},
                          {SPAWN_INDICATOR::wave_first, false}, {SPAWN_INDICATOR::normal, false},
                          {SPAWN_INDICATOR::special, false},    {SPAWN_INDICATOR::boss, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.indicator));
        DailyRun r("Good_18");
        const std::shared_ptr<Enemy> enemy = r.arrive(c.indicator);
        ASSERT_TRUE(enemy);
        // Arrivals from arrive() come without abilities of their own, so a Bounty here was given
        // by the modifier.
        EXPECT_EQ(static_cast<bool>(enemy->find_ability("Bounty")), c.bounty);
    }

    // Through the arrivals of a whole wave, the row emptied before each: the very last one only.
    DailyRun r("Good_18", "Arrivals");
    EnemiesHolder& row = r.main().enemies();
    std::vector<std::shared_ptr<Enemy>> arrived;
    // The guard ends the loop after 40 rounds even if the number still to send never reaches zero.
    for (int guard = 0; guard < 40 && row.enemies_to_send() > 0; ++guard) {
        // Emptying the row makes room for the next arrival and also means each enemy is recorded
        // once, since only the newcomers stand there afterwards.
        for (const std::shared_ptr<Enemy>& standing : row.get_alive_enemies()) row.remove_enemy(standing);
        r.main().run_event_list_out();
        // Here the holder sends the enemy itself, so it decides which arrival is the wave's last;
        // the cases above were told through the indicator.
        ASSERT_TRUE(row.create_enemy(false));
        for (const std::shared_ptr<Enemy>& standing : row.get_alive_enemies()) arrived.push_back(standing);
    }
    // With a single arrival, first and last would be the same and the loop below would prove
    // nothing.
    ASSERT_GE(arrived.size(), 2u);
    for (std::size_t i = 0; i < arrived.size(); ++i)
        EXPECT_EQ(static_cast<bool>(arrived[i]->find_ability("Bounty")), i + 1 == arrived.size()) << arrived[i]->_name << " " << i;
}

}  // namespace
}  // namespace tierfall::testing
