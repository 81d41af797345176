// Measures of synthesised sample buffers for the sound and music tests.
#pragma once

#include <cstddef>
#include <vector>

namespace tierfall::engine::testing {

// How often the samples change sign between `from` and `to`: twice the pitch of a tone.
inline int zero_crossings(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t i = from + 1; i < to && i < samples.size(); ++i) {
        count += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f);
    }
    return count;
}

}  // namespace tierfall::engine::testing
