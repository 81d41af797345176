// Synthetic kinds for the tests of the kinds that act when they appear.
#include "tests/rules/tokens/appear_fixture.hpp"

namespace tierfall::token_testing {
namespace {

constexpr KindDef kAppearTestKinds[] = {
    // A destroy effect and nothing else.
    {"TestBomb", {.tags = {T::destroy}, .damage = 0}, {.tags = {T::destroy}, .damage = 0}},
    // An appear effect and nothing else.
    {"TestArrival", {.tags = {T::appear}, .damage = 0}, {.tags = {T::appear}, .damage = 0}},
    // A passive attacker.
    {"TestTurret", {.tags = {T::passive, T::attack}, .damage = 2}, {.tags = {T::passive, T::attack}, .damage = 4}},
};

}  // namespace
REGISTER_TOKEN_ROWS(kAppearTestKinds)
}  // namespace tierfall::token_testing
