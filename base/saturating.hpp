// Whole-number stat arithmetic that saturates at the ends of the 64-bit range instead of
// overflowing: a damage doubled past the largest value stays at the largest value.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tierfall {

using Stat = std::int64_t;

inline constexpr Stat kStatMax = std::numeric_limits<Stat>::max();
inline constexpr Stat kStatMin = std::numeric_limits<Stat>::min();

constexpr Stat sat_add(Stat a, Stat b) {
    Stat result = 0;
    if (__builtin_add_overflow(a, b, &result)) return b > 0 ? kStatMax : kStatMin;
    return result;
}

constexpr Stat sat_sub(Stat a, Stat b) {
    Stat result = 0;
    if (__builtin_sub_overflow(a, b, &result)) return b < 0 ? kStatMax : kStatMin;
    return result;
}

constexpr Stat sat_mul(Stat a, Stat b) {
    Stat result = 0;
    if (__builtin_mul_overflow(a, b, &result)) return (a < 0) != (b < 0) ? kStatMin : kStatMax;
    return result;
}

// A real cut toward zero to a whole number, held inside the 64-bit range (NaN gives 0).
inline Stat truncate_to_stat(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 is the first double past the range; everything from there on is the largest value.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (value >= kTwoTo63) return kStatMax;
    if (value <= -kTwoTo63) return kStatMin;
    return static_cast<Stat>(std::trunc(value));
}

// Narrows a stat to an int (counts, quantities), saturating.
constexpr int saturate_to_int(Stat value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

}  // namespace tierfall
