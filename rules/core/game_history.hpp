// The run-wide records that abilities read and the run saves with itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tierfall {

struct GameHistory {
    // The name of every piece destroyed, in order, repeats included (appended by each kill).
    std::vector<std::string> deaths;
    // Each consumable name consumed at least once, in the order first consumed.
    std::vector<std::string> consumed;
    // The name of the last piece consumed; empty before the first.
    std::string last_consumed;
    // Damage added to attacking or infecting offers in later markets.
    std::int64_t future_market = 0;
    // Kept for saved runs; nothing reads or writes it after creation.
    bool open_market = false;
    // The next market's token offers are all upgraded; the market clears it.
    bool upgraded_next_market = false;
    // Consumptions of the strawberry-and-banana kinds.
    std::int64_t strawberries_and_bananas = 0;

    bool operator==(const GameHistory&) const = default;
};

}  // namespace tierfall
