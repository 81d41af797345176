// Registers the synthetic kinds of the board, card and tier-card tests.
#include "rules/core/registry.hpp"
#include "tests/rules/board_fixture.hpp"

namespace tierfall::board_testing {
namespace {
constexpr KindDef kRows[] = {kTestIngredient, kTestEnemy, kTestOngoing};
}  // namespace
REGISTER_TOKEN_ROWS(kRows)
REGISTER_TOKEN("TestReplacer", TestReplacer)
}  // namespace tierfall::board_testing
