// What the enemy row, its enemies and their abilities need of the run they belong to.
//
// The run object implements this; tests use a double. Every call is synchronous: where the game
// would wait for an animation, the run hands the Stage a cue and returns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/core/event.hpp"
#include "rules/core/events_runner.hpp"
#include "rules/core/log_fields.hpp"
#include "base/random.hpp"
#include "rules/core/stage.hpp"

namespace tierfall {

class RunContext;

class Enemy;

// How an enemy came into the row; the persistents tagged `spawn_enemy` and some abilities read
// it. The order is fixed.
enum class SPAWN_INDICATOR : std::uint8_t {
    wave_first,  // the first arrival of a wave
    turn_first,  // the first of a turn's first arrival group
    turn_last,   // the last member of an arrival group
    wave_last,   // the last member of a wave's last arrival
    normal,
    special,     // made by an ability (a copy, a split, a hatchling)
    boss,        // a stage of the boss chain
};

// What the enemy side may ask about the piece an event came from (the token that last hurt an
// enemy).
struct PieceFacts {
    bool is_piece = false;       // a piece or persistent that still exists
    bool is_persistent = false;  // a persistent beside the board (or a daily modifier)
    bool dead = false;           // destroyed, waiting to be freed
    bool in_graveyard = false;   // left play this action
};

class EnemyRunSeam {
public:
    virtual ~EnemyRunSeam() = default;

    // ---- The run --------------------------------------------------------------------------

    // 0 "Chill" to 7 "Existential", higher above.
    virtual int difficulty() const = 0;
    // The player's hearts, 0 to 4.
    virtual int health() const = 0;
    // Sets the hearts (clamped to 0..4) with their shake, flash and heart cues; at 0 the run is
    // lost.
    virtual void change_health(int value) = 0;
    // The run has been won or lost. While it has, the enemy side stands still where it is; after
    // a victory, endless mode lets it go on.
    virtual bool is_finished() const = 0;
    virtual bool is_won() const = 0;
    // The run is won (ignored once finished).
    virtual void victory() = 0;
    // Wave 15 has sent all its enemies: nobody arrives any more and the last death wins.
    virtual bool is_endgame() const = 0;
    virtual void begin_endgame() = 0;
    virtual bool is_endless() const = 0;

    // The run's one generator, and its seeding by name (the run's master seed joined with it).
    virtual RandomGenerator& random() = 0;
    virtual void generate_seed(std::string_view name) = 0;

    // The count of enemies still to come in the run, and its label.
    virtual int enemies_left() const = 0;
    virtual void change_enemies_left(int count) = 0;
    // The wave bar: the new wave's number and colour (moved in and out when animated), and the
    // share of the wave's enemies still to come.
    virtual void change_enemy_wave(std::int64_t wave, bool animate) = 0;
    virtual void change_enemy_progress(double percent) = 0;

    // ---- Events ---------------------------------------------------------------------------

    // The run's insertion rule; a list keeps its order.
    virtual void add_event(std::vector<EventPtr> events, const InsertAt& at) = 0;
    // Shows an event to the listeners without queueing it (an arriving enemy's summon).
    virtual void show_to_listeners(const EventPtr& event) = 0;
    // Performs the queued events one by one until the list is empty, without the phases of an
    // action or a turn. False when the run stood still (it was won or lost) before the end.
    virtual bool run_event_list_out() = 0;

    // ---- Persistents beside the board -----------------------------------------------------

    // Those tagged `enemy_turn` act, one after another.
    virtual void persistents_enemy_turn() = 0;
    // Those tagged `spawn_enemy` see a new enemy before its summon is shown.
    virtual void persistents_spawn_enemy(const std::shared_ptr<Enemy>& enemy,
                                         SPAWN_INDICATOR indicator) = 0;
    // Those tagged `enemy_attack` act after an enemy took a heart.
    virtual void persistents_enemy_attack() = 0;
    // Those tagged `die_enemy` act after a dying enemy's death abilities.
    virtual void persistents_die_enemy(const std::shared_ptr<Enemy>& enemy) = 0;

    // ---- Pieces ---------------------------------------------------------------------------

    virtual PieceFacts piece_facts(const Subject& subject) const = 0;

    // ---- Progression ----------------------------------------------------------------------

    // The enemies the player has met, in their stored order.
    virtual const std::vector<std::string>& discovered_enemies() const = 0;
    // Adds the name to the discovered enemies when it is new, and saves the progression.
    virtual void check_discover_enemy(std::string_view name) = 0;
    virtual std::int64_t finished_runs() const = 0;
    // An unlockable of that name (a difficulty such as "Dazed" or "Evil") is unlocked.
    virtual bool is_unlocked(std::string_view name) const = 0;
    // Raises the run's selection's furthest progress to the wave.
    virtual void record_enemy_progress(std::int64_t wave) = 0;

    // ---- Text and presentation ------------------------------------------------------------

    // The translation entry of a key (fields separated by "|"), or the key itself.
    virtual std::string translate(std::string_view key) const = 0;
    // A line of the run log, by its format key.
    virtual void log(std::string_view format, LogFields fields) = 0;
    virtual Stage& stage() = 0;

    // ---- The content's window ---------------------------------------------------------------

    // The rest of the run as content reaches it (the board, the spawner, the tier cards, the
    // records ...): what an enemy ability reads and changes beyond the calls above. Null for a
    // run that keeps no board.
    virtual RunContext* content_window() { return nullptr; }
};

}  // namespace tierfall
