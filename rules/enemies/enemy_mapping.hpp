// Which variant stands for each base kind in a run, and how a new run chooses them.
//
// Each of the twelve base kinds that the wave tables name may be played in a run by itself or by
// one of its two variants. The player meets variants in a fixed order as finished runs pile up
// (the discovery track); once met, a variant can be drawn at random in later runs.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/random.hpp"
#include "rules/enemies/waves.hpp"

namespace tierfall {

struct MappingPair {
    std::string base;
    std::string kind;

    bool operator==(const MappingPair&) const = default;
};

// Base kind -> the kind that stands for it in this run, for the twelve base kinds in their fixed
// order. Saved with the run.
class EnemyMapping {
  public:
    // Every base stands for itself.
    EnemyMapping();

    // The kind that stands for `name` when it is a base kind; any other name stands for itself.
    std::string_view kind_for(std::string_view name) const;
    // Lets `kind` stand for `base`. Refused (false, nothing changed) when `base` is not one of
    // the twelve base kinds or `kind` is not an enemy kind.
    bool set(std::string_view base, std::string_view kind);
    std::span<const MappingPair> pairs() const { return pairs_; }

    bool operator==(const EnemyMapping&) const = default;

  private:
    std::vector<MappingPair> pairs_;
};

// What the progression and the run's difficulty tell the set-up.
struct EnemySetupFacts {
    int difficulty = 0;
    // The progression's discovered enemies, in their stored order.
    std::span<const std::string> discovered_enemies;
    // The progression's count of finished runs.
    std::int64_t runs = 0;
    bool dazed_unlocked = false;  // the difficulty "Dazed" is unlocked
    bool evil_unlocked = false;   // the difficulty "Evil" is unlocked
};

// Seeds the run's generator by name (the run's master seed joined with the name).
using SeedByName = std::function<void(std::string_view name)>;
// Base kind -> kind, in the order the run's rules wrote them; applied last, over every choice.
using ForcedMapping = std::vector<std::pair<std::string, std::string>>;

// Chooses a new run's mapping. Seeds the generator with "ENEMY_SETUP" through `seed_by_name`, so
// a seeded run repeats every draw. Appends the abilities of the discovered kinds to
// `discovered_abilities`, adds one of "Piranha" or "Ladybug" to `blacklist` (which the caller has
// filled with the run's rules before), draws a variant for each base among those discovered and
// not blacklisted, lets the discovery track introduce new variants, and applies `forced_mapping`.
// A continued run does not call this: it restores its saved mapping.
EnemyMapping choose_enemy_mapping(RandomGenerator& rng, const SeedByName& seed_by_name,
                                  const EnemySetupFacts& facts, const ForcedMapping& forced_mapping,
                                  std::vector<std::string>& blacklist,
                                  std::vector<std::string>& discovered_abilities);

// Rewrites the run's table in place (every wave and the boss): each entry's kind becomes the kind
// that stands for it. Returns the table's kinds after the rewrite, each once, in table order; the
// caller marks them discovered, so the late waves' kinds and the boss count as met from the start.
std::vector<std::string> apply_enemy_mapping(WaveTable& table, const EnemyMapping& mapping);

// Adds `name` to the discovered enemies when it is not there yet; true when it was added (the
// caller then saves the progression).
bool discover_enemy(std::vector<std::string>& discovered_enemies, std::string_view name);

}  // namespace tierfall
