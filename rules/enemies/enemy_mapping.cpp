#include "rules/enemies/enemy_mapping.hpp"

#include <algorithm>

#include "base/console.hpp"
#include "rules/enemies/enemy_catalogue.hpp"

namespace tierfall {

namespace {

template <typename List>
bool contains(const List& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The abilities of kinds the player has met join the pool that random ability picks draw from,
// except those of the base kinds, the boss-chain stages, the dragon's variants and the Ninja.
void add_discovered_abilities(std::span<const std::string> discovered_enemies,
                              std::vector<std::string>& discovered_abilities) {
    for (const std::string& name : discovered_enemies) {
        const EnemyKind* kind = find_enemy_kind(name);
        if (!kind || contains(not_discovers, name)) continue;
        if (base_of_variant(name) == "Dragon" || name == "Ninja") continue;
        for (std::string_view ability : kind->ability.names())
            discovered_abilities.emplace_back(ability);
    }
}

// The track introduces one variant every two finished runs, in its fixed order. The dragon's
// variants wait until "Evil" is unlocked and take no place in the count until then. A base takes
// at most one variant from the track per run, the earliest.
void apply_discovery_track(const EnemySetupFacts& facts, EnemyMapping& mapping) {
    std::int64_t threshold = 2;
    std::vector<std::string_view> claimed;
    for (std::string_view entry : discover_track) {
        if (!contains(facts.discovered_enemies, entry) && threshold <= facts.runs) {
            if ((entry == "Djinn" || entry == "Sauropod") && !facts.evil_unlocked) continue;
            const std::string_view base = base_of_variant(entry);
            if (!contains(claimed, base)) {
                claimed.push_back(base);
                mapping.set(base, entry);
            }
        }
        threshold += 2;
    }
}

}  // namespace

EnemyMapping::EnemyMapping() {
    pairs_.reserve(enemy_mapping.size());
    for (const EnemyVariants& row : enemy_mapping)
        pairs_.push_back({std::string(row.base), std::string(row.base)});
}

std::string_view EnemyMapping::kind_for(std::string_view name) const {
    for (const MappingPair& pair : pairs_) {
        if (pair.base == name) return pair.kind;
    }
    return name;
}

bool EnemyMapping::set(std::string_view base, std::string_view kind) {
    if (!is_enemy_kind(kind)) return false;
    for (MappingPair& pair : pairs_) {
        if (pair.base == base) {
            pair.kind = std::string(kind);
            return true;
        }
    }
    return false;
}

EnemyMapping choose_enemy_mapping(RandomGenerator& rng, const SeedByName& seed_by_name,
                                  const EnemySetupFacts& facts, const ForcedMapping& forced_mapping,
                                  std::vector<std::string>& blacklist,
                                  std::vector<std::string>& discovered_abilities) {
    if (seed_by_name) seed_by_name("ENEMY_SETUP");

    add_discovered_abilities(facts.discovered_enemies, discovered_abilities);

    // On the two easiest difficulties every base plays as itself.
    const std::span<const std::string> candidates =
        facts.difficulty <= 1 ? std::span<const std::string>() : facts.discovered_enemies;

    // A run never meets both of these.
    blacklist.emplace_back(rng.randi_range(0, 1) == 1 ? "Piranha" : "Ladybug");

    EnemyMapping mapping;
    for (const EnemyVariants& row : enemy_mapping) {
        std::vector<std::string_view> choices = {row.base};
        for (std::string_view variant : row.variants()) {
            if (contains(candidates, variant) && !contains(blacklist, variant))
                choices.push_back(variant);
        }
        mapping.set(row.base, choices[rng.pick_index(choices.size())]);
    }

    if (facts.dazed_unlocked && facts.difficulty >= 2) apply_discovery_track(facts, mapping);

    for (const auto& [base, kind] : forced_mapping) {
        if (!mapping.set(base, kind)) {
            console_line("enemy mapping: cannot force \"" + base + "\" to \"" + kind +
                         "\"; ignored");
        }
    }
    return mapping;
}

std::vector<std::string> apply_enemy_mapping(WaveTable& table, const EnemyMapping& mapping) {
    std::vector<std::string> kinds;
    for (int key = 1; key <= kBossKey; ++key) {
        for (WaveEntry& entry : table.wave(key)) {
            // The mapped name may be the entry's own: copied before it is written over.
            if (const std::string_view kind = mapping.kind_for(entry.kind); kind != entry.kind)
                entry.kind = std::string(kind);
            if (!contains(kinds, entry.kind)) kinds.push_back(entry.kind);
        }
    }
    return kinds;
}

bool discover_enemy(std::vector<std::string>& discovered_enemies, std::string_view name) {
    if (contains(discovered_enemies, name)) return false;
    discovered_enemies.emplace_back(name);
    return true;
}

}  // namespace tierfall
