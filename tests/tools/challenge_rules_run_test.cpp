// The challenges' rules that answer the enemies, each joined to a seeded standard run by the
// driver's persistent fixture, plain and upgraded (a rule reads the same either way), and
// checked through the real run: arrivals changed as they come, a kill turned into the next piece.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/console.hpp"
#include "tools/scenario/script.hpp"

namespace tierfall::scenario {
namespace {

using nlohmann::json;

struct RuleCase {
    const char* mechanism;
    const char* rule;
    // The steps after the rule has joined the run, with their expectations.
    const char* steps;
};

// In the run of seed "bounty" one enemy stands at place 0 before the newcomers.
const RuleCase kCases[] = {
    // The candy fills the free places with copies; the Fly arriving into the full row sends the
    // front enemy away and brings none.
    {"each newcomer but a Fly brings candy", "Disguise", R"([
        {"op": "arrive", "name": "Lizard", "health": 5},
        {"op": "arrive", "name": "Fly", "health": 1},
        {"op": "state", "expect": {"enemies": [
            {"place": 0, "name": "Lizard", "health": 5, "abilities": [{"name": "Fly"}, {"name": "Candy"}]},
            {"place": 1, "name": "Lizard", "health": 5, "abilities": [{"name": "Fly"}, {"name": "Candy"}]},
            {"place": 2, "name": "Lizard", "health": 5, "abilities": [{"name": "Fly"}, {"name": "Candy"}]},
            {"place": 3, "name": "Fly", "abilities": []}]}}])"},
    {"the first kill of a turn becomes the next piece, once a turn", "Disguise", R"([
        {"op": "arrive", "name": "Fly", "health": 1},
        {"op": "arrive", "name": "Fly", "health": 1},
        {"op": "spawner", "token": "Violin", "tier": 2},
        {"op": "remove_enemy", "place": 1},
        {"op": "state", "expect": {"spawner": {"name": "Fly"}, "persistents": [{}, {"name": "Disguise", "active": false}]}},
        {"op": "spawner", "token": "Violin", "tier": 2},
        {"op": "remove_enemy", "place": 1},
        {"op": "state", "expect": {"spawner": {"name": "Violin"}}}])"},
    {"half the newcomers carry a bounty, a step tougher or with one ability more", "BountyHunter", R"([
        {"op": "arrive", "name": "Lizard", "health": 5},
        {"op": "arrive", "name": "Lizard", "health": 5},
        {"op": "arrive", "name": "Lizard", "health": 5},
        {"op": "state", "expect": {"enemies": [{},
            {"health": 5, "abilities": [{"name": "Fly"}, {"name": "Bounty"}, {"name": "Vest"}]},
            {"health": 8, "abilities": [{"name": "Fly"}, {"name": "Bounty"}]},
            {"health": 5, "abilities": [{"name": "Fly"}]}]}}])"},
};

TEST(ChallengeRulesInARun, AnswerTheEnemiesPlainAndUpgraded) {
    const ConsoleSink previous = set_console_sink({});
    for (const RuleCase& c : kCases) {
        for (const bool upgraded : {false, true}) {
            SCOPED_TRACE(std::string(c.rule) + ": " + c.mechanism + (upgraded ? ", upgraded" : ", plain"));
            json steps = json::array({
                {{"op", "start"}, {"seed", "bounty"}, {"board", "GreenBoard"}, {"language", "en"}},
                {{"op", "auto"}, {"expect", {{"prompt", nullptr}}}},
                {{"op", "persistent"}, {"name", c.rule}, {"upgraded", upgraded}},
            });
            for (const json& step : json::parse(c.steps)) steps.push_back(step);
            for (const std::string& failure : run_script({{"steps", steps}})) ADD_FAILURE() << failure;
        }
    }
    set_console_sink(previous);
}

}  // namespace
}  // namespace tierfall::scenario
