// The synthetic attackers of listener_fixture.hpp.
#include "rules/core/kind_def.hpp"

namespace tierfall::token_testing {
namespace {
using T = TAG_TYPES;
// The two halves of each row are alike, so a test gets the same tags and damage whichever half its
// piece uses; a change to one half belongs in the other too.
constexpr KindDef kQuietListenerTestKinds[] = {
    {"TestSentry", {.tags = {T::passive, T::attack}, .damage = 2}, {.tags = {T::passive, T::attack}, .damage = 2}},
    {"TestAmbusher", {.tags = {T::appear, T::attack}, .damage = 3}, {.tags = {T::appear, T::attack}, .damage = 3}},
    {"TestWrecker", {.tags = {T::attack, T::destroy}, .damage = 4}, {.tags = {T::attack, T::destroy}, .damage = 4}},
    {"TestTicker",
     {.tags = {T::countdown, T::attack}, .damage = 1, .countdown = 3},
     {.tags = {T::countdown, T::attack}, .damage = 1, .countdown = 3}},
};
}  // namespace
// Kept outside the unnamed namespace but inside token_testing, where the array's bare name is
// still visible.
REGISTER_TOKEN_ROWS(kQuietListenerTestKinds)
}  // namespace tierfall::token_testing
