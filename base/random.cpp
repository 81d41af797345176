/*
 * Advances a 64-bit linear congruential state and scrambles it into 32-bit outputs, from which the
 * ranged draws are made. Every draw passes through next_u32, so the number and order of calls
 * decide all later results. A ranged draw may use more than one output, because bounded discards
 * values that would favour some results.
 */
#include "base/random.hpp"

namespace tierfall {

void RandomGenerator::seed(std::uint64_t initial_state, std::uint64_t stream) {
    state_ = 0;
    // An odd increment gives the state its full period of 2^64; stream 54 gives 109.
    inc_ = (stream << 1u) | 1u;
    next_u32();
    state_ += initial_state;
    next_u32();
}

std::uint32_t RandomGenerator::next_u32() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, undefined when rot is 0, into 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::uint64_t RandomGenerator::bounded(std::uint64_t bound) {
    if (bound <= 1) return 0;
    if (bound <= 0xFFFFFFFFull) {
        const auto b = static_cast<std::uint32_t>(bound);
        // This is 2^32 mod b: for b = 10 it is 6, so outputs 0 to 5 are redrawn.
        const std::uint32_t threshold = (0u - b) % b;
        for (;;) {
            const std::uint32_t r = next_u32();
            if (r >= threshold) return r % b;
        }
    }
    // Wider ranges: two outputs make one 64-bit draw.
    const std::uint64_t threshold = (0ull - bound) % bound;
    for (;;) {
        const std::uint64_t r = (static_cast<std::uint64_t>(next_u32()) << 32u) | next_u32();
        if (r >= threshold) return r % bound;
    }
}

std::int64_t RandomGenerator::randi_range(std::int64_t lo, std::int64_t hi) {
    if (lo > hi) std::swap(lo, hi);
    // The span is computed unsigned so that the full 64-bit range does not overflow.
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    // Here span + 1 would wrap to 0 and bounded would return 0.
    if (span == ~0ull) {
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(next_u32()) << 32u) |
                                         next_u32());
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + bounded(span + 1));
}

double RandomGenerator::randf() { return static_cast<double>(next_u32()) * (1.0 / 4294967296.0); }

std::size_t RandomGenerator::pick_index(std::size_t size) {
    return static_cast<std::size_t>(bounded(size));
}

}  // namespace tierfall
