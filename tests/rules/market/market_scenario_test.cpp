// A seeded run through its markets: the first market before wave 1, a pick, and a market at the
// end of each of the first three waves, played with the basic tokens; the whole record repeats
// for the seed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/rules/market/market_fixture.hpp"

namespace tierfall::market_testing {
namespace {

std::vector<std::string> play_markets(const std::string& seed) {
    MarketRun run;
    run.master_seed = seed;
    run.emotions = true;
    run.market.emotions().setup({"TestEmotion", "TestMarket", "TestPower"});
    std::vector<std::string> record;
    const auto note_offers = [&] {
        std::string line = "wave " + std::to_string(run.wave_number) + ":";
        for (const MarketOffer& card : run.market.cards())
            line += " " + card.name + "/" + std::to_string(card.tier) + (card.upgraded ? "+" : "");
        record.push_back(line);
    };

    run.wave_number = 0;
    run.market.open(true);
    EXPECT_EQ(run.wave_number, 1);
    note_offers();
    for (const MarketOffer& card : run.market.cards()) EXPECT_LE(card.tier, 4);
    // The first pick: the first card.
    EXPECT_TRUE(run.market.answer({Choice::tap, 0}));
    EXPECT_TRUE(run.market.answer({Choice::choose}));
    EXPECT_EQ(run.waves_begun, 1);

    for (std::int64_t ended = 1; ended <= 3; ++ended) {
        // The wave is played out with the set cards; its end opens the market.
        run.market.open();
        EXPECT_EQ(run.wave_number, ended + 1);
        if (run.market.phase() == MarketPhase::emotion) {
            record.push_back("emotion " + run.market.emotions().landed());
            EXPECT_TRUE(run.market.answer({Choice::take}));
        }
        note_offers();
        if (ended == 2) {
            EXPECT_TRUE(run.market.answer({Choice::skip}));
        } else {
            EXPECT_TRUE(run.market.answer({Choice::tap, 1}));
            EXPECT_TRUE(run.market.answer({Choice::choose}));
        }
        EXPECT_EQ(run.waves_begun, ended + 1);
    }
    for (int tier = 1; tier <= 8; ++tier) record.push_back(run.set_cards[tier]->_token_name);
    EXPECT_EQ(run.replaced.size(), 3u);
    return record;
}

TEST(MarketScenario, FirstMarketAndThreeWaveEndsRepeatForTheSeed) {
    const auto record = play_markets("4242");
    EXPECT_EQ(play_markets("4242"), record);
    EXPECT_NE(play_markets("4243"), record);
    // The market before wave 3 opened the roulette first.
    EXPECT_EQ(record[2].rfind("emotion ", 0), 0u) << record[2];
}

}  // namespace
}  // namespace tierfall::market_testing
