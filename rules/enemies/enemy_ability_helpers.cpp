/*
 * Carries out the small steps that enemy abilities share. Counters and cell lists live in the
 * enemy's `_enemy_info`, so they outlast the ability object that wrote them, while throws and log
 * lines go through the enemy's stage and run. A key holds either a counter or a list: writing one
 * kind replaces the other.
 */
#include "rules/enemies/enemy_ability_helpers.hpp"

#include <algorithm>
#include <utility>

#include "base/saturating.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/utils.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/enemies/enemy_catalogue.hpp"
#include "rules/enemies/enemy_run_seam.hpp"

namespace tierfall {

// For an enemy that no shared owner holds, lock() gives a null pointer, where shared_from_this
// would throw.
Subject enemy_subject(Enemy& enemy) { return Subject(Handle<Enemy>(enemy.weak_from_this().lock())); }

void throw_projectile(Enemy& from, std::string_view projectile, std::vector<FlightTarget> targets) {
    if (targets.empty()) return;
    FlightCue flight;
    flight.kind = FlightCue::Kind::projectile;
    flight.projectile = std::string(projectile);
    flight.source = enemy_subject(from);
    flight.targets = std::move(targets);
    from.stage().play(Cue{std::move(flight), true});
}

void throw_projectile(Enemy& from, std::string_view projectile, Enemy& to) {
    throw_projectile(from, projectile, {FlightTarget{enemy_subject(to)}});
}

// The sum stops at the integer limit instead of wrapping to a negative health.
void heal_enemy(Enemy& enemy, std::int64_t amount) { enemy.change_health(sat_add(enemy._health, amount)); }

std::int64_t enemy_counter(Enemy& enemy, const std::string& key, std::int64_t first) {
    Value& held = enemy._enemy_info[key];
    // A held value that is not a whole number is replaced too. After set_enemy_counter stored 1, a
    // call with `first` 3 still returns 1.
    if (!held.whole()) held = Value(first);
    return *held.whole();
}

void set_enemy_counter(Enemy& enemy, const std::string& key, std::int64_t value) {
    enemy._enemy_info[key] = Value(value);
}

std::vector<BoardIndex> enemy_cells(const Enemy& enemy, const std::string& key) {
    std::vector<BoardIndex> cells;
    // Looking up with find keeps a mere read from adding an empty entry to the enemy's state.
    const auto held = enemy._enemy_info.find(key);
    if (held == enemy._enemy_info.end() || !held->second.list()) return cells;
    for (const Value& item : *held->second.list())
        if (const BoardIndex* cell = item.cell()) cells.push_back(*cell);
    return cells;
}

void add_enemy_cell(Enemy& enemy, const std::string& key, BoardIndex cell) {
    Value& held = enemy._enemy_info[key];
    if (!held.list()) held = Value(Value::List{});
    // Duplicates are kept: adding one cell twice lists it twice.
    held.list()->emplace_back(cell);
}

std::vector<std::shared_ptr<Enemy>> living_others(RunContext& window, const Enemy* left_out) {
    std::vector<std::shared_ptr<Enemy>> living = window.enemy_row().living_enemies();
    std::erase_if(living, [left_out](const std::shared_ptr<Enemy>& other) {
        // The null test must come first, as the health test dereferences. With a null `left_out`
        // nobody living is left out.
        return !other || other.get() == left_out || other->_health <= 0;
    });
    return living;
}

// Enemies at places 0, 1 and 2 give 3. Unlike living_others, this does not filter by health
// itself.
int first_free_place(RunContext& window) { return static_cast<int>(window.enemy_row().living_enemies().size()); }

std::vector<std::shared_ptr<Token>> board_pieces(const RunContext& window, bool with_consumables, bool only_active) {
    std::vector<std::shared_ptr<Token>> pieces;
    for (const std::shared_ptr<Token>& piece : window.board_cells()) {
        if (!piece) continue;
        // Either tag is enough to leave the piece out.
        if (!with_consumables && (piece->has_tag(TAG_TYPES::consumeable) || piece->has_tag(TAG_TYPES::combineable)))
            continue;
        if (only_active && !piece->_active) continue;
        pieces.push_back(piece);
    }
    return pieces;
}

std::string shown_name(const Enemy& enemy, const std::string& key) {
    const EnemyRunSeam* run = enemy.run();
    return Utils::get_base_name(run ? run->translate(key) : key);
}

std::string fill_power(std::string text, std::int64_t power) {
    return replace_all(std::move(text), "{PWR}", std::to_string(power));
}

void log_give(Enemy& giver, const Enemy& receiver, std::string_view ability) {
    EnemyRunSeam* run = giver.run();
    // Only the giver's run is asked; without one nothing is logged.
    if (!run) return;
    run->log("LOG_FORMAT_GIVE", {{"{SRC}", giver._local_name},
                                 {"{DST}", receiver._local_name},
                                 {"{X}", shown_name(giver, enemy_ability_key(ability))}});
}

FlightTarget row_place(int place) {
    // Only the place is set, so the flight can land where no enemy stands.
    FlightTarget target;
    target.enemy_place = place;
    return target;
}

std::optional<std::int64_t> fibonacci_position(std::int64_t value) {
    const auto found = std::find(fibbonacci_sequence.begin(), fibbonacci_sequence.end(), value);
    if (found == fibbonacci_sequence.end()) return std::nullopt;
    // Position 0 is a real result, so callers must test the optional itself, not its number.
    return found - fibbonacci_sequence.begin();
}

}  // namespace tierfall
