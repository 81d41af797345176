// A real run with a board to feed on: pieces are set on cells without their rules, the enemy row
// holds enemies of known health and no abilities, and the turn never ends on its own, so each
// feeding is one chain whose outcome the test reads.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "rules/core/token.hpp"
#include "rules/enemies/enemy.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall::testing {

class FoodRun : public ::testing::Test {
public:
    FoodRun() : r(seeded("Foods"), english()) {
        r.start_to_game();
        main().set_timer(100);
        for (const std::shared_ptr<Enemy>& enemy : main().enemies().places())
            if (enemy) main().enemies().runaway(enemy);
        for (int place = 0; place < 16; ++place) clear({place % 4, place / 4});
    }

    Main& main() { return r.main(); }

    // A piece on the cell: a food shares its kind with the run's reference (as a made food
    // does), a tier's card kind with the card; any other kind has an ability of its own.
    std::shared_ptr<Token> put(BoardIndex cell, std::string_view name, int tier = 0) {
        std::shared_ptr<Token> piece;
        const std::shared_ptr<Token> card = main().cards().get_token_reference(tier);
        if (tier == 0) {
            piece = main().cards().get_spawnable_reference(name)->clone();
            piece->source = {};
        } else if (card && card->_token_name == name) {
            piece = main().cards().get_token(tier);
        } else {
            piece = main().tokens().instantiate_token();
            piece->setup({}, name, tier);
        }
        clear(cell);
        main().tokens().place_token(piece, cell, false, true);
        return piece;
    }
    void clear(BoardIndex cell) {
        if (const std::shared_ptr<Token> old = main().board().get_token(cell).get()) main().board().clear_cell_of(*old);
    }
    std::shared_ptr<Token> at(BoardIndex cell) { return main().board().get_token(cell).get(); }
    std::string name_at(BoardIndex cell) {
        const std::shared_ptr<Token> piece = at(cell);
        return piece ? piece->_token_name : "";
    }
    int pieces_named(std::string_view name) {
        int count = 0;
        for (const auto& piece : main().board_cells())
            if (piece && piece->_token_name == name) ++count;
        return count;
    }
    int empty_cells() {
        int count = 0;
        for (const auto& piece : main().board_cells())
            if (!piece) ++count;
        return count;
    }

    // The piece on `from` dropped onto the piece on `onto`, its chain run out; whether it counted.
    bool feed(BoardIndex from, BoardIndex onto) {
        const int before = main().timer;
        const std::shared_ptr<Token> moving = at(from);
        if (!moving) return false;
        r.merge(moving, onto);
        return main().timer != before || !at(from);
    }
    // The piece on `from` dropped onto the spawner's piece.
    void feed_spawner(BoardIndex from) {
        QueueEvent action(QUEUE_TYPES::merge, at(from));
        action._secondary = SpawnerSubject{};
        r.act(std::move(action));
    }
    std::shared_ptr<Token> spawner(std::string_view name, int tier = 0) {
        std::shared_ptr<Token> piece = main().tokens().instantiate_token();
        piece->setup({}, name, tier);
        Spawner& holder = main().spawner();
        piece->source = holder.holder_handle();
        holder.token = piece;
        piece->return_home();
        return piece;
    }

    // An enemy of that health at the place, without abilities.
    std::shared_ptr<Enemy> enemy(int place, std::int64_t health = 1000) {
        SpawnOptions options;
        options.preferred_index = place;
        options.custom_health = health;
        options.abilities = false;
        return main().enemies().spawn_enemy("Lizard", options);
    }

    WiredRun r;
};

}  // namespace tierfall::testing
