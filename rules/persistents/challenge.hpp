// A challenge as a run start sees it: made from its name, it sets the run's difficulty, adds its
// set-up extras (packs, names kept off the enemy variants, nightmares) and creates its rule
// persistent, which carries the rule for the rest of the run. The object lives only while the
// run starts (or while a chooser reads its rating and description).
//
// Every challenge is a row of the catalogue; its rule is a persistent of the same name. A rule
// file registers both at once with REGISTER_CHALLENGE_RULE.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "rules/core/registry.hpp"
#include "rules/core/kind_def.hpp"
#include "rules/persistents/challenge_catalogue.hpp"

namespace tierfall {

class TranslationTable;

// What a challenge changes while the run starts.
class ChallengeSetup {
public:
    virtual ~ChallengeSetup() = default;
    virtual void set_difficulty(int difficulty) = 0;
    // Appends the pack to the played packs unless it is there already.
    virtual void add_pack(std::string_view pack) = 0;
    virtual void blacklist_enemy(std::string_view name) = 0;
    virtual void add_random_nightmare() = 0;
    virtual void create_persistent(std::string_view name) = 0;
    // Shuffles names with the run's generator.
    virtual void shuffle(std::vector<std::string_view>& names) = 0;
};

class Challenge {
public:
    Challenge() = default;
    explicit Challenge(const ChallengeRow& row)
        : challenge_name(row.name), difficulty(row.difficulty), challenge_difficulty(row.rating), row_(&row) {}
    virtual ~Challenge() = default;

    std::string challenge_name = "ChallengeName";
    int difficulty = 1;
    int challenge_difficulty = 1;

    // The second field of the challenge's English entry.
    std::string get_description(const TranslationTable& translations) const;
    // The extras first, then the rule persistent; the run's difficulty becomes the challenge's.
    void setup_game(ChallengeSetup& run) const;
    virtual void setup() {}

private:
    const ChallengeRow* row_ = nullptr;
};

// A rule persistent's row: the same tags (and power) plain and upgraded, as a rule is always
// created plain.
constexpr KindDef challenge_rule_def(std::string_view name, FixedList<TAG_TYPES, 16> tags, Stat power = 0) {
    return {name, {.tags = tags, .power = power}, {.tags = tags, .power = power}};
}

// The challenge of that name (its registered class, else the catalogue's row), or null for a name
// that is no challenge.
std::shared_ptr<Challenge> create_challenge(std::string_view name);

// Registers the rule persistent and the challenge of its catalogue row together.
bool register_challenge(std::string_view name);

}  // namespace tierfall

#define REGISTER_CHALLENGE_RULE(name, Class)                                                       \
    REGISTER_PERSISTENT(name, Class)                                                               \
    namespace {                                                                                    \
    [[maybe_unused]] const bool TIERFALL_REGISTRY_JOIN(tierfall_challenge_, __COUNTER__) =         \
        ::tierfall::register_challenge(name);                                                      \
    }
