// The synthetic kinds of the run fixture (tests/rules/main_fixture.hpp), registered once for the
// view tests that play a whole run.
#include "rules/core/kind_def.hpp"
#include "rules/core/registry.hpp"
#include "tests/rules/main_fixture.hpp"

namespace tierfall::main_testing {
namespace {

constexpr KindDef kRows[] = {kTestRunBoardPersistent, kTestRunPersistent, kTestRunIngredient, kTestRunMeal,
                             kTestRunSponge};
REGISTER_TOKEN_ROWS(kRows)

}  // namespace
}  // namespace tierfall::main_testing
