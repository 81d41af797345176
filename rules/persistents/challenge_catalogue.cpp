/*
 * Finds challenge rows by exact name and builds their translation keys.
 */
#include "rules/persistents/challenge_catalogue.hpp"

#include <algorithm>

#include "rules/core/token.hpp"

namespace tierfall {

const ChallengeRow* find_challenge(std::string_view name) {
    const auto it = std::ranges::find(challenge_rows, name, &ChallengeRow::name);
    // The pointer aims into the constant table, so callers never own it.
    return it == challenge_rows.end() ? nullptr : &*it;
}

std::string challenge_key(std::string_view name) {
    return "CHALLENGE_" + to_capitals(name);
}

}  // namespace tierfall
