// A small run for the run screen's tests: a board, the set of tier cards with the basic kinds
// and a spawner piece, on the pieces' test run context. Kinds without behaviour stand in (their
// names only choose pictures), so the console notes are captured.
#pragma once

#include <memory>

#include "rules/core/board.hpp"
#include "rules/core/cards.hpp"
#include "rules/core/manifest.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::view::run::testing {

struct QuietBoardSeam final : BoardRunSeam {
    int hearts = 4;
    int health() const override { return hearts; }
    void change_health(int value) override { hearts = value; }
    bool is_finished() const override { return false; }
    void set_last_enemy(std::string_view) override {}
    void persistents_enemy_attack() override {}
    void log(std::string_view, LogFields) override {}
};

struct NoFactory final : TokenFactorySeam {
    std::shared_ptr<Token> spawner_token() override { return nullptr; }
    void transform_token(Token&, const std::shared_ptr<Token>&) override {}
};

struct NoRunSeam final : CardsRunSeam {
    void set_user_waiting() override {}
    void run_events() override {}
};

struct SmallRun {
    token_testing::ConsoleCapture console;
    token_testing::FakeRun run;
    RandomGenerator random{7};
    QuietBoardSeam seam;
    Manifest manifest;
    NoFactory factory;
    NoRunSeam cards_seam;
    std::shared_ptr<Board> board = Board::create(run, random, seam);
    std::shared_ptr<Cards> cards = Cards::create(run, random, manifest, factory, cards_seam);
    std::shared_ptr<Token> spawner_piece;

    SmallRun() {
        run.translations["TOKEN_ONE"] = "One|Deals {DMG} damage.";
        run.translations["TOKEN_TWO"] = "Two|Deals {DMG} damage.";
        cards->setup();
        spawner_piece = cards->get_token(1);
    }
    // A piece of the tier's kind on a cell.
    std::shared_ptr<Token> put(BoardIndex cell, int tier) {
        auto piece = cards->get_token(tier);
        piece->source = board->holder_handle();
        board->place_token(piece, cell);
        return piece;
    }
};

}  // namespace tierfall::view::run::testing
