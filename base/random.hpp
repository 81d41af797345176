// The run's random generator and the seed hash.
//
// Every game result drawn at random goes through one RandomGenerator owned by the run, so that a
// run started from the same master seed repeats all of its draws on every machine. The standard
// library's distributions are never used for game results: their output differs between
// standard library implementations.
//
// The generator is PCG32 (O'Neill, "PCG: A Family of Simple Fast Space-Efficient Statistically
// Good Algorithms for Random Number Generation", variant XSH-RR with 64-bit state). Named
// seeding hashes text with FNV-1a (32-bit) over its UTF-8 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace tierfall {

// FNV-1a, 32-bit, over the bytes of `text` (UTF-8 in, so the same text hashes alike everywhere).
constexpr std::uint32_t seed_hash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

class RandomGenerator {
public:
    // The stream selector is fixed: runs differ by their seed only.
    static constexpr std::uint64_t kStream = 54;

    RandomGenerator() { seed(0); }
    explicit RandomGenerator(std::uint64_t initial_state, std::uint64_t stream = kStream) {
        seed(initial_state, stream);
    }

    void seed(std::uint64_t initial_state, std::uint64_t stream = kStream);
    // Seeds with the hash of `text` (see seed_hash).
    void seed_text(std::string_view text) { seed(seed_hash(text)); }

    // The next raw 32-bit output.
    std::uint32_t next_u32();
    // A whole number in the closed range [lo, hi], without modulo bias. The bounds may come in
    // either order.
    std::int64_t randi_range(std::int64_t lo, std::int64_t hi);
    // A number in [0, 1).
    double randf();
    // A uniformly drawn index into a list of `size` elements; size must be above 0.
    std::size_t pick_index(std::size_t size);

    // Fisher-Yates from the back: position i swaps with a position drawn from [0, i].
    template <typename T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            const std::size_t j = pick_index(i);
            using std::swap;
            swap(items[i - 1], items[j]);
        }
    }

    // The generator's whole state, for saving and restoring a run mid-sequence.
    struct State {
        std::uint64_t state = 0;
        std::uint64_t inc = 0;
        bool operator==(const State&) const = default;
    };
    State state() const { return {state_, inc_}; }
    void set_state(State s) {
        state_ = s.state;
        inc_ = s.inc | 1u;
    }

private:
    // Uniform in [0, bound) for bound >= 1, by rejection of the short top interval.
    std::uint64_t bounded(std::uint64_t bound);

    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 1;
};

}  // namespace tierfall
