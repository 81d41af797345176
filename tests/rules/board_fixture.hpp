// A run for the tests of the board, the tier cards and the cards: the piece tests' run, with its
// board cells and references answered by a real Board and a real set of tier cards when the test
// wires them, and small doubles of the seams those need.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rules/core/board.hpp"
#include "rules/core/cards.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::board_testing {

using token_testing::ConsoleCapture;

// Synthetic kinds of these tests (registered in board_test_kinds.cpp).
inline constexpr KindDef kTestIngredient{"TestIngredient",
                                         {.tags = {TAG_TYPES::combineable}, .damage = 0},
                                         {.tags = {TAG_TYPES::combineable}, .damage = 0}};
inline constexpr KindDef kTestEnemy{"TestEnemy",
                                    {.tags = {TAG_TYPES::enemy}, .damage = 1},
                                    {.tags = {TAG_TYPES::enemy}, .damage = 2}};
inline constexpr KindDef kTestOngoing{"TestOngoing",
                                      {.tags = {TAG_TYPES::ongoing}, .damage = 1},
                                      {.tags = {TAG_TYPES::ongoing}, .damage = 1}};

// A kind whose card, when it leaves the set, strengthens the kind that takes its place by 1
// damage and sends it down by its own power (0 for the plain edition, 2 upgraded), as the kinds
// that lower an arriving card do.
class TestReplacer : public KindAbility {
public:
    static constexpr KindDef kDef{"TestReplacer",
                                  {.tags = {TAG_TYPES::replace}, .damage = 1, .power = 0},
                                  {.tags = {TAG_TYPES::replace}, .damage = 1, .power = 2}};
    TestReplacer() : KindAbility(kDef) {}
    bool replace(Token&, Token& new_piece) override {
        if (new_piece._token_ability) new_piece._token_ability->_extra_damage += 1;
        new_piece._tier -= static_cast<int>(_power);
        ++calls;
        return true;
    }
    static inline int calls = 0;
};

struct FakeBoardRunSeam final : BoardRunSeam {
    int hearts = 4;
    std::vector<std::string> last_enemies;
    int enemy_attacks = 0;
    std::vector<std::pair<std::string, LogFields>> log_lines;

    int health() const override { return hearts; }
    void change_health(int value) override { hearts = value < 0 ? 0 : (value > 4 ? 4 : value); }
    bool is_finished() const override { return hearts == 0; }
    void set_last_enemy(std::string_view name) override { last_enemies.emplace_back(name); }
    void persistents_enemy_attack() override { ++enemy_attacks; }
    void log(std::string_view format, LogFields fields) override {
        log_lines.emplace_back(std::string(format), std::move(fields));
    }
};

struct FakeFactory final : TokenFactorySeam {
    std::shared_ptr<Token> waiting;
    // The pieces turned at once, with the name of the kind they took.
    std::vector<std::pair<Token*, std::string>> transformed;
    std::shared_ptr<Token> spawner_token() override { return waiting; }
    void transform_token(Token& piece, const std::shared_ptr<Token>& kind) override {
        transformed.emplace_back(&piece, kind->_token_name);
        piece.resetup(*kind);
    }
};

struct FakeCardsRunSeam final : CardsRunSeam {
    int waiting_calls = 0;
    int run_calls = 0;
    void set_user_waiting() override { ++waiting_calls; }
    void run_events() override { ++run_calls; }
};

// Board cells come from `grid` and references from `set` once they are wired; until then the
// piece tests' run answers.
class BoardRun : public token_testing::FakeRun {
public:
    std::shared_ptr<Board> grid;
    std::shared_ptr<Cards> set;

    std::span<const std::shared_ptr<Token>> board_cells() const override {
        return grid ? grid->cells() : FakeRun::board_cells();
    }
    std::shared_ptr<Token> get_token_reference(int tier) override {
        return set ? set->get_token_reference(tier) : FakeRun::get_token_reference(tier);
    }
    std::shared_ptr<Token> get_spawnable_reference(std::string_view name) override {
        return set ? set->get_spawnable_reference(name) : FakeRun::get_spawnable_reference(name);
    }
    std::shared_ptr<Token> get_tier_9_reference(std::string_view name) override {
        return set ? set->get_tier_9_reference(name) : FakeRun::get_tier_9_reference(name);
    }
};

}  // namespace tierfall::board_testing
