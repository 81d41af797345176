/*
 * Gathers the figures and the pieces that the stat eye displays. The overload taking a Main only
 * collects the spawnables' damages and passes them on with the run's history, so the choice and
 * order of the rows are decided in the other overload, which needs no live run. eye_things lists
 * the pieces separately.
 */
#include "rules/info/stat_eye.hpp"

#include "rules/core/cards.hpp"
#include "rules/core/main.hpp"
#include "rules/core/spawner.hpp"
#include "rules/core/token.hpp"

namespace tierfall {

namespace {

// The spawnables whose damage the panel shows, and the damage above which it does.
struct SpawnableRow {
    // A row's picture is a string view of this name. The names are literals, so the rows stay
    // valid after the damages list they were matched against is gone.
    std::string_view name;
    std::int64_t plain;
};
constexpr SpawnableRow kSpawnableRows[] = {
    {"Strawberry", 2}, {"Beer", 1}, {"Stout", 1}, {"Coconut", 1}, {"Skeleton", 1},
};

}  // namespace

std::vector<EyeStatistic> eye_statistics(const GameHistory& history, const SpawnableDamages& spawnables) {
    std::vector<EyeStatistic> rows;
    const auto count = [&](std::string_view picture, std::int64_t value) {
        if (value != 0) rows.push_back({picture, std::to_string(value)});
    };
    count("Skull", static_cast<std::int64_t>(history.deaths.size()));
    count("Bento", static_cast<std::int64_t>(history.consumed.size()));
    count("Scales", history.future_market);
    if (history.upgraded_next_market) rows.push_back({"Compass", "*"});
    // The table is the outer loop, so the rows follow its order and not that of the spawnables.
    // The comparison is strict: a Strawberry damage of 2 gives no row, 3 gives "3". Only the first
    // entry of a name counts.
    for (const SpawnableRow& row : kSpawnableRows)
        for (const auto& [name, damage] : spawnables)
            if (name == row.name) {
                if (damage > row.plain) count(row.name, damage);
                break;
            }
    return rows;
}

std::vector<EyeStatistic> eye_statistics(Main& run) {
    SpawnableDamages damages;
    // A name whose reference is null has no damage to read and is left out.
    for (const auto& [name, reference] : run.cards().spawnables())
        if (reference) damages.emplace_back(name, reference->get_damage());
    return eye_statistics(run.history(), damages);
}

std::vector<std::shared_ptr<Token>> eye_things(Main& run) {
    std::vector<std::shared_ptr<Token>> things;
    // The ordered tokens can include null places, which are skipped so that the result holds real
    // pieces only.
    for (const std::shared_ptr<Token>& piece : run.board().get_ordered_tokens())
        if (piece) things.push_back(piece);
    if (const std::shared_ptr<Token>& waiting = run.spawner().token) things.push_back(waiting);
    for (const std::shared_ptr<Token>& persistent : run.get_persistents(std::nullopt)) things.push_back(persistent);
    return things;
}

}  // namespace tierfall
