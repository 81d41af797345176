// Synthetic kinds for the tests of the listening kinds.
#include "tests/rules/tokens/listener_fixture.hpp"

namespace tierfall::token_testing {
namespace {

constexpr KindDef kListenerTestKinds[] = {
    // A merge effect and nothing else.
    {"TestListenedSupport", {.tags = {T::support}, .damage = 0}, {.tags = {T::support}, .damage = 0}},
};

}  // namespace
REGISTER_TOKEN_ROWS(kListenerTestKinds)
}  // namespace tierfall::token_testing
