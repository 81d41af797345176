// What several enemy abilities do alike, written once: naming their carrier as a source, their
// throws, heals and log lines, the counters and cell lists they keep on their enemy, and the
// enemies and pieces they look at.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/core/board_index.hpp"
#include "rules/core/event.hpp"
#include "rules/core/performer_cues.hpp"
#include "rules/enemies/enemy_ability.hpp"

namespace tierfall {

class Enemy;
class RunContext;
class Token;

// An ability whose tags are fixed by its class.
class TaggedEnemyAbility : public EnemyAbility {
public:
    explicit TaggedEnemyAbility(std::vector<ENEMY_TAG_TYPES> tags) : tags_(std::move(tags)) {}
    void setup(EnemyAbilityNode& node) override {
        _tags = tags_;
        EnemyAbility::setup(node);
    }

protected:
    // The node becomes inactive: its icon is hidden and it never acts again.
    void switch_off() {
        if (_token_node) _token_node->activate(false);
    }

private:
    std::vector<ENEMY_TAG_TYPES> tags_;
};

// The enemy as an event's or a flight's subject.
Subject enemy_subject(Enemy& enemy);

// A projectile of that name thrown from the enemy to the targets, all at once, waited for.
void throw_projectile(Enemy& from, std::string_view projectile, std::vector<FlightTarget> targets);
// The same to one enemy (which may be the thrower itself).
void throw_projectile(Enemy& from, std::string_view projectile, Enemy& to);

// The enemy's health rises by the amount, saturating.
void heal_enemy(Enemy& enemy, std::int64_t amount);

// A per-enemy counter kept under the ability's name: written at the first set-up only when
// missing, so that a restored enemy resumes where it was.
std::int64_t enemy_counter(Enemy& enemy, const std::string& key, std::int64_t first);
void set_enemy_counter(Enemy& enemy, const std::string& key, std::int64_t value);
// A per-enemy list of board cells kept under the ability's name; empty while there is none.
std::vector<BoardIndex> enemy_cells(const Enemy& enemy, const std::string& key);
void add_enemy_cell(Enemy& enemy, const std::string& key, BoardIndex cell);

// The enemies standing in the row with health above 0, front to back, without `left_out`.
std::vector<std::shared_ptr<Enemy>> living_others(RunContext& window, const Enemy* left_out);
// The first free place of the row: the number of enemies standing (the row has no gaps then).
int first_free_place(RunContext& window);

// The board's pieces in reading order; without consumables and ingredients unless asked, and
// only the active ones when asked.
std::vector<std::shared_ptr<Token>> board_pieces(const RunContext& window, bool with_consumables,
                                                 bool only_active = false);

// The first field of a translation entry (a shown name), read through the enemy's run.
std::string shown_name(const Enemy& enemy, const std::string& key);
// The text with every {PWR} filled with the number.
std::string fill_power(std::string text, std::int64_t power);
// The log line "LOG_FORMAT_GIVE": the giver gave the ability (by its shown name) to the receiver.
void log_give(Enemy& giver, const Enemy& receiver, std::string_view ability);
// A flight's landing on a place of the enemy row.
FlightTarget row_place(int place);

// The first position of the value in the Fibonacci table, or none.
std::optional<std::int64_t> fibonacci_position(std::int64_t value);

}  // namespace tierfall
