// The other half of a daily pair in the modifiers' tests: a good and a bad modifier that change
// nothing, so that the modifier under test acts alone (registered once, in daily_stand_ins.cpp).
#pragma once

namespace tierfall::testing {

inline constexpr const char* kQuietGood = "TestQuietGood";
inline constexpr const char* kQuietBad = "TestQuietBad";

}  // namespace tierfall::testing
