// Registers the synthetic kinds of the piece and ability tests.
#include "rules/core/registry.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::token_testing {
namespace {
constexpr KindDef kRows[] = {kTestBasic, kTestStriker, kTestCounter, kTestUses,
                             kTestFood,  kTestBuffer,  kTestPlain};
}  // namespace
REGISTER_TOKEN_ROWS(kRows)
REGISTER_TOKEN("TestAura", TestAura)
REGISTER_TOKEN("TestShift", TestShift)
}  // namespace tierfall::token_testing
