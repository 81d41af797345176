// Every kind that acts when it appears, plain and upgraded, placed in the middle of a crowded
// board of a real seeded run: its whole chain runs out through the real performers and leaves
// the run as the player may find it (the random player's invariants), and the kind is known.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/console.hpp"
#include "tools/scenario/driver.hpp"
#include "tools/scenario/random_player.hpp"

namespace tierfall::scenario {
namespace {

using nlohmann::json;

constexpr std::string_view kAppearKinds[] = {
    "Coffin", "Dragon", "Duck", "Eagle", "Ghost", "MagnifyingGlass", "Microbe", "Monkey", "Penguin", "Pickaxe",
    "Eye", "Knife", "Magnet", "Snake", "Tooth", "TidalWaveOld", "Beaver", "Brush", "Deer", "Dog", "FilmCamera",
    "Flamingo", "GuideDog", "Llama", "Notepad", "Paddle", "Parrot", "Record", "Rooster", "Sauropod", "SeaOtter",
    "Scales", "Squirrel", "Tiger", "Turtle", "Trophy", "Basket", "Bouquet", "Caterpillar", "Diamond", "EvilMonkey",
    "FishingPole", "GoldMedal", "Horn", "Invader", "Jockey", "Microscope", "MobilePhone", "Painting", "Puck",
    "ElectricGuitar", "Robin", "SilverMedal", "SoundBoard", "Scrapbook", "ShowerHead", "Wraith", "WaterCup",
    "Violin", "X-Ray", "Yarn",
};

// Around (1,1): attackers, a destroy effect, an appear effect, tier-1 tokens and an empty cell.
constexpr const char* kCrowd[] = {
    R"({"op":"put","cell":[0,0],"token":"One"})",
    R"({"op":"put","cell":[1,0],"token":"Tape"})",
    R"({"op":"put","cell":[2,0],"token":"Sword"})",
    R"({"op":"put","cell":[0,1],"token":"Vampire","tier":2})",
    R"({"op":"put","cell":[2,1],"token":"One"})",
    R"({"op":"put","cell":[3,1],"token":"Three","tier":3})",
    R"({"op":"put","cell":[0,2],"token":"Two","tier":2})",
    R"({"op":"put","cell":[2,2],"token":"Bike","tier":4})",
};

TEST(AppearKindsInARun, EachPlacedOnACrowdedBoardRunsOutCleanly) {
    for (const std::string_view kind : kAppearKinds) {
        for (const bool upgraded : {false, true}) {
            SCOPED_TRACE(std::string(kind) + (upgraded ? " upgraded" : " plain"));
            std::vector<std::string> unknown;
            ConsoleSink previous = set_console_sink([&](std::string_view line) {
                if (line.find("Unknown token kind") != std::string_view::npos &&
                    line.find("\"" + std::string(kind) + "\"") != std::string_view::npos)
                    unknown.emplace_back(line);
            });
            ScenarioDriver driver;
            const auto ok = [&driver](const std::string& line) {
                const json reply = driver.handle_line(line);
                EXPECT_EQ(reply["ok"], true) << line << " -> " << reply.dump();
                return reply;
            };
            ok(R"({"op":"start","seed":"appear","board":"GreenBoard"})");
            ok(R"({"op":"auto"})");
            for (const char* line : kCrowd) ok(line);
            ok(std::string(R"({"op":"spawner","token":")") + std::string(kind) + R"(","tier":5,"upgraded":)" +
               (upgraded ? "true" : "false") + "}");
            EXPECT_EQ(ok(R"({"op":"place","cell":[1,1]})")["counted"], true);
            if (driver.run()->prompt()) ok(R"({"op":"auto"})");
            EXPECT_EQ(check_invariants(*driver.run()), std::vector<std::string>{});
            EXPECT_EQ(unknown, std::vector<std::string>{});
            set_console_sink(std::move(previous));
        }
    }
}

}  // namespace
}  // namespace tierfall::scenario
