/*
 * Looks up rows of the constant enemy tables by name or position, and works out the health and
 * abilities of a new spawn. For health, the wave cycle, the kind's base index and the boss
 * increments add up to one index, which the Fibonacci table turns into a value. Nothing here
 * changes shared state, so the functions need no set order of calls. Returned pointers and views
 * point into tables that last as long as the program.
 */
#include "rules/enemies/enemy_catalogue.hpp"

#include <algorithm>

namespace tierfall {

namespace {

// Sums and products that would overflow are held at the nearest 64-bit limit instead, so that
// the health index of a very late endless wave only ever grows.
std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // Addition overflows only when both operands have the same sign, so the sign of b alone
        // tells which limit was passed.
        return b > 0 ? int_limit : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

std::int64_t saturating_mul(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) {
        return (a < 0) == (b < 0) ? int_limit : std::numeric_limits<std::int64_t>::min();
    }
    return product;
}

// The last arrival of a wave that is a positive multiple of 15, and everyone after it in that
// wave. Wave 0 (the lone enemy that waits before the first wave) is a multiple of 15 too, but it
// is not a boss wave.
bool wave_boss_rule(const SpawnFacts& facts) {
    return facts.wave > 0 && facts.wave % 15 == 0 && facts.wave_remaining == 0;
}

}  // namespace

const EnemyKind* find_enemy_kind(std::string_view name) {
    const auto it = std::find_if(enemies_metadata.begin(), enemies_metadata.end(),
                                 [name](const EnemyKind& kind) { return kind.name == name; });
    return it == enemies_metadata.end() ? nullptr : &*it;
}

bool is_enemy_kind(std::string_view name) {
    return find_enemy_kind(name) != nullptr;
}

int enemy_position(std::string_view name) {
    const EnemyKind* kind = find_enemy_kind(name);
    // The subtraction is valid because the lookup returns a pointer into this same array, never to
    // a copy.
    return kind ? static_cast<int>(kind - enemies_metadata.data()) : -1;
}

const EnemyKind* enemy_kind_at(std::int64_t position) {
    if (position < 0 || position >= static_cast<std::int64_t>(kEnemyKindCount)) return nullptr;
    return &enemies_metadata[static_cast<std::size_t>(position)];
}

bool is_base_kind(std::string_view name) {
    return std::any_of(enemy_mapping.begin(), enemy_mapping.end(),
                       [name](const EnemyVariants& row) { return row.base == name; });
}

std::span<const std::string_view> variants_of(std::string_view base) {
    // The row must stay a reference: the returned span views the row's own slots, and a copy would
    // be gone on return. An empty span does not prove an unknown name, since "Eternity" has no
    // variants.
    for (const EnemyVariants& row : enemy_mapping) {
        if (row.base == base) return row.variants();
    }
    return {};
}

std::string_view base_of_variant(std::string_view variant) {
    for (const EnemyVariants& row : enemy_mapping) {
        for (std::string_view candidate : row.variants()) {
            if (candidate == variant) return row.base;
        }
    }
    return {};
}

std::int64_t get_fibbonacci(std::int64_t index) {
    constexpr auto count = static_cast<std::int64_t>(kFibonacciCount);
    if (index >= count) return int_limit;
    // Index -1 becomes 93, the last entry, while -100 becomes -6 and is raised to 0.
    if (index < 0) index = std::max<std::int64_t>(index + count, 0);
    return fibbonacci_sequence[static_cast<std::size_t>(index)];
}

std::int64_t fibbonacci_steps_up(std::int64_t health, std::int64_t steps) {
    // The search skips entry 0 so that the step back below ends at 0 at the lowest; an index of -1
    // would be read from the table's end. Health 6 finds 8 at index 6, steps back to 5, and one
    // step up gives 8.
    const auto at = std::lower_bound(fibbonacci_sequence.begin() + 1, fibbonacci_sequence.end(), health);
    std::int64_t index = at - fibbonacci_sequence.begin();
    if (index >= static_cast<std::int64_t>(kFibonacciCount) || fibbonacci_sequence[static_cast<std::size_t>(index)] != health)
        --index;
    return get_fibbonacci(saturating_add(index, steps));
}

std::int64_t wave_cycle(std::int64_t wave) {
    return wave <= 0 ? 0 : (wave - 1) / 15;
}

bool is_boss_spawn(const SpawnFacts& facts) {
    return wave_boss_rule(facts) || facts.boss_indicator;
}

std::int64_t enemy_health_index(const EnemyKind& kind, const SpawnFacts& facts) {
    std::int64_t index = saturating_mul(wave_cycle(facts.wave), 8);
    index = saturating_add(index, std::int64_t{kind.health} + 1);

    const std::int64_t above_seven = facts.difficulty > 7 ? std::int64_t{facts.difficulty} - 7 : 0;
    // "T-Rex" (9) as last arrival of wave 30 at difficulty 9 gets 8 + 10 + 2 + 2 = 22, so 17711
    // health.
    if (wave_boss_rule(facts)) {
        if (facts.difficulty >= 3) index = saturating_add(index, 2);
        index = saturating_add(index, above_seven);
    }
    if (facts.boss_indicator) index = saturating_add(index, above_seven);
    return index;
}

std::int64_t enemy_health(const EnemyKind& kind, const SpawnFacts& facts,
                          std::int64_t custom_health) {
    // Zero means no custom value, so it cannot be used to ask for zero health.
    if (custom_health != 0) return custom_health;
    return get_fibbonacci(enemy_health_index(kind, facts));
}

std::vector<std::string> spawn_abilities(const EnemyKind& kind, const SpawnFacts& facts) {
    std::vector<std::string> abilities;
    if (kind.ability.empty()) return abilities;
    const bool given = facts.difficulty >= 2 || kind.name == "T-Rex" ||
                       (facts.difficulty == 1 && facts.wave_remaining == 0);
    if (!given) return abilities;

    // A boss-chain stage above difficulty 7 brings one more copy of its abilities for every two
    // steps of difficulty.
    std::int64_t copies = 1;
    if (facts.boss_indicator && facts.difficulty > 7)
        copies += (std::int64_t{facts.difficulty} - 7) / 2;
    for (std::int64_t i = 0; i < copies; ++i) {
        for (std::string_view name : kind.ability.names()) abilities.emplace_back(name);
    }
    return abilities;
}

}  // namespace tierfall
