// The enemy row: four places (0 the front) that stay compact toward the front, the waves that
// fill them, the enemy turn, deaths, the victory, and the targets of attacks.
//
// A turn of the enemies (`end_enemy_turn`), called by the run once the player's turn is over:
//
//    1. the dead leave the row
//    2. the persistents tagged `enemy_turn` act
//    3. front to back over the row as it stands now, each enemy's turn-end abilities, the event
//       list run out after each; gaps closed
//    4. heat: an empty row raises it by 1, else it falls by 2 (never below 0)
//    5. in the end game: the turn-start abilities (8), and nothing more
//    6. one arrival while the wave has any left; in heat, with room and arrivals left, a second
//       one when heat is above 4 or the run is endless, and a third when heat is above 8
//    7. once wave 15 has sent everyone (outside endless mode), the end game begins
//    8. front to back, each enemy's turn-start abilities; gaps closed
//    9. the wave is recorded as the selection's furthest progress
//   10. the graveyard is freed
//
// When the run is won or lost in the middle, the turn stands still where it is; after a victory
// the run's endless mode lets it go on (`end_enemy_turn` again).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/event.hpp"
#include "rules/core/runner_seams.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/enemies/enemy_catalogue.hpp"
#include "rules/enemies/enemy_mapping.hpp"
#include "rules/enemies/enemy_run_seam.hpp"
#include "rules/enemies/enemy_save.hpp"
#include "rules/enemies/waves.hpp"

namespace tierfall {

struct SpawnOptions {
    // The place whose screen position the enemy starts at; none: the spawn point right of the
    // row. Ignored with a preferred place.
    std::optional<int> spawn_place;
    // Replaces the health of the kind when not 0.
    std::int64_t custom_health = 0;
    // False: nothing arrives into a full row.
    bool always = true;
    // The place it pops in at, pushing the enemies from there one place back.
    std::optional<int> preferred_index;
    SPAWN_INDICATOR spawn_indicator = SPAWN_INDICATOR::normal;
    // False: it arrives without its kind's abilities.
    bool abilities = true;
};

enum class EnemyTurnResult : std::uint8_t {
    done,
    held,  // the run was won or lost; call end_enemy_turn again to go on once it continues
};

class EnemiesHolder final : public EnemyRowSeam {
public:
    static constexpr int kPlaces = 4;

    explicit EnemiesHolder(EnemyRunSeam& run);
    EnemiesHolder(const EnemiesHolder&) = delete;
    EnemiesHolder& operator=(const EnemiesHolder&) = delete;

    // ---- Set-up and waves -----------------------------------------------------------------

    // Chooses the wave table by the difficulty and sets the run's variants up
    // (`setup_wave_phase`). `is_loaded` changes nothing: a restored mapping (`mapped`) does.
    void setup(bool is_loaded = false);
    // Unless a saved mapping was restored: seeds the generator with "ENEMY_SETUP" and chooses the
    // mapping. Then the run's table is rewritten with it and every kind in it is discovered.
    void setup_wave_phase();
    // A saved run's mapping; `setup` then keeps it.
    void restore_mapping(EnemyMapping saved);
    // The next wave: its number, log line and music, its arrivals drawn from the table, the wave
    // bar, the ready marks.
    void new_wave(bool animate = true);
    // The run's first enemy: the kind that stands for "Lizard", quiet, with its arrival
    // abilities. Before the first wave (wave 0).
    std::shared_ptr<Enemy> spawn_initial();

    // ---- Arrivals -------------------------------------------------------------------------

    // A new enemy of that kind into the row; none when `always` is false and the row is full, or
    // for a name that is no enemy kind. Into a full row, the front enemy hits the player for a
    // heart and runs away first.
    std::shared_ptr<Enemy> spawn_enemy(std::string_view enemy_name, const SpawnOptions& options = {});
    // One arrival of the current wave (a group, cut to the free places), its arrival abilities,
    // then the event list run out. False when the run stood still before the end.
    bool create_enemy(bool is_first = true);

    // ---- The enemy turn -------------------------------------------------------------------

    EnemyTurnResult end_enemy_turn();
    bool enemy_turn_in_progress() const { return turn_.step != TurnStep::idle; }

    // ---- What the event runner calls ------------------------------------------------------

    int enemies_to_send() const override { return wave_remaining; }
    // Every enemy at 0 health or below leaves the row at once (each removal checks for the
    // victory), then dies; then gaps are closed without moving anyone on screen.
    void death_check() override;
    // The enemies slide forward into their places and the ready marks are set again.
    void take_action() override;

    // ---- Targets and damage ---------------------------------------------------------------

    // The enemies an attack with these target places reaches, never an immune one: [-2] the
    // rearmost; [-1] one drawn among the living other than `left_out` (none when there is none);
    // any other list: the enemy at each listed place, in the list's order (places outside 0..3
    // ignored).
    std::vector<std::shared_ptr<Enemy>> get_enemies(const std::vector<int>& targets,
                                                    const Enemy* left_out = nullptr);
    std::shared_ptr<Enemy> pick_random_enemy(const Enemy* left_out = nullptr);
    // The occupied places, front to back.
    std::vector<std::shared_ptr<Enemy>> get_alive_enemies() const;
    int enemy_count() const;
    // A hit on the enemy (see Enemy::hit); returns the amount taken.
    std::int64_t damage(Enemy& enemy, std::int64_t amount, const EventPtr& event);

    // ---- Leaving the row ------------------------------------------------------------------

    // Takes the enemy out of its place, checks for the victory, then lets it die.
    void remove_enemy(const std::shared_ptr<Enemy>& enemy);
    // The enemy leaves for the graveyard without dying; its abilities hear it. An empty row in
    // the end game is the victory, however its last enemy left.
    void runaway(const std::shared_ptr<Enemy>& enemy);
    // The enemies at two places change places (either may be empty); nothing moves on screen.
    void swap_places(int a, int b);
    // Every enemy moves to the frontmost empty place before it, order kept.
    void empty_space_fix();
    // The same, and every enemy not standing at its place moves there on screen.
    void empty_space_fix_animate();
    // With a full row and arrivals left the front enemy is ready (the next arrival makes it
    // attack); every other enemy is ready when it has an active `ready` ability.
    void check_ready();
    // In the end game, once the row is empty and the run not yet won: a game-end event at the
    // end of the list and the victory.
    void check_victory();

    // ---- Saved form -----------------------------------------------------------------------

    // The occupied places, front to back.
    std::vector<EnemySave> save_enemies() const {
        std::vector<EnemySave> saves;
        save_enemies(saves);
        return saves;
    }
    // The same records written over `saves`: a record already there keeps its storage.
    void save_enemies(std::vector<EnemySave>& saves) const;
    // Each record into the first empty place; everyone stands at their place at once.
    void load_enemies(const std::vector<EnemySave>& saves);

    // ---- Links ----------------------------------------------------------------------------

    EnemyRunSeam& run() const { return run_; }
    Stage& stage() const { return run_.stage(); }
    // The place of each enemy; empty places are null.
    const std::array<std::shared_ptr<Enemy>, kPlaces>& places() const { return _enemies; }
    // Enemies that died or ran away, freed at the end of the enemy turn.
    const std::vector<std::shared_ptr<Enemy>>& graveyard() const { return graveyard_; }
    void add_to_graveyard(const std::shared_ptr<Enemy>& enemy);

    // ---- State (saved with the run) --------------------------------------------------------

    // Filled by the run's rules before `setup`.
    std::vector<std::string> blacklist;
    ForcedMapping forced_mapping;
    // The pool that random ability picks draw from (take a copy).
    std::vector<std::string> discovered_abilities;

    EnemyMapping mapping;
    bool mapped = false;
    WavePhase wave_phase = WavePhase::wave_phase_1;
    // The run's table, rewritten with the mapping.
    WaveTable table;

    std::int64_t wave = 0;
    int wave_max = 0;
    int wave_remaining = 0;
    // The wave's arrivals still to come, first next.
    std::vector<WaveEntry> options;
    std::int64_t heat = 0;
    // Whatever last cost the player a heart, shown when the run is lost.
    std::string last_enemy = "Ant";

private:
    enum class TurnStep : std::uint8_t {
        idle, death_check, persistents, turn_end, heat, arrivals, endgame, turn_start, finish,
    };
    struct TurnState {
        TurnStep step = TurnStep::idle;
        std::vector<Handle<Enemy>> snapshot;
        std::size_t next = 0;
        bool drain_pending = false;
        bool in_heat = false;
        int arrivals = 0;
        bool stop_after_turn_start = false;
    };
    bool in_turn_call_ = false;

    EnemyTurnResult run_enemy_turn();
    SpawnFacts spawn_facts(bool boss_indicator) const;
    // One arrival without running the list out. False when the run stood still.
    bool arrive(bool is_first);
    bool wants_arrival(int number) const;
    void place_at_preferred(const std::shared_ptr<Enemy>& enemy, int place);
    void free_graveyard();
    // Empties the enemy's place, if it has one.
    void vacate(const Enemy& enemy);
    int first_empty_place() const;
    void cue(CueBody body, bool wait = false) const;

    EnemyRunSeam& run_;
    std::array<std::shared_ptr<Enemy>, kPlaces> _enemies{};
    std::vector<std::shared_ptr<Enemy>> graveyard_;
    TurnState turn_;
};

}  // namespace tierfall
