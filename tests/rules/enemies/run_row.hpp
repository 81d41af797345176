// A real run's enemy row emptied for a test: the run is started and waits for the board, its
// first enemy has left, and the test fills the row with enemies of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/tokens.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall::testing {

class RunRowTest : public ::testing::Test {
protected:
    explicit RunRowTest(const std::string& seed) : r(seeded(seed), english()) {
        r.start_to_game();
        clear_row();
    }

    EnemiesHolder& row() { return r.main().enemies(); }

    // An enemy of that kind and starting health with exactly these abilities, in order, at the
    // first free place.
    std::shared_ptr<Enemy> enemy(const std::string& kind, std::int64_t health,
                                 const std::vector<std::string>& abilities) {
        SpawnOptions bare;
        bare.custom_health = health;
        bare.abilities = false;
        std::shared_ptr<Enemy> made = row().spawn_enemy(kind, bare);
        for (const std::string& name : abilities) made->add_ability(name);
        return made;
    }
    // A piece of that kind and tier on the cell, placed silently.
    std::shared_ptr<Token> piece(const std::string& name, int tier, BoardIndex cell) {
        std::shared_ptr<Token> made = r.main().tokens().instantiate_token();
        made->setup({}, name, tier, false);
        r.main().tokens().place_token(made, cell, false, true);
        return made;
    }
    // Everyone leaves the row.
    void clear_row() {
        for (const auto& standing : row().get_alive_enemies()) row().runaway(standing);
        row().empty_space_fix();
    }

    WiredRun r;
};

}  // namespace tierfall::testing
