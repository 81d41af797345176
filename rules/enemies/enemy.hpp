// One enemy of the row: its kind, health, abilities and per-enemy state, the damage pipeline
// through its abilities, its attack on the player, its readiness, its death and its saved form.
//
// The run owns its enemies in shared owners (the enemy row holds them, and its graveyard holds
// the dead and departed until the end of the enemy turn); everything else holds a Handle<Enemy>.
// An enemy made without a row (a figure in an info panel) can be set up and read, but shows
// nothing and reaches no run.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/board_index.hpp"
#include "rules/core/extra_data.hpp"
#include "rules/core/event.hpp"
#include "rules/core/stage.hpp"
#include "rules/enemies/enemy_ability.hpp"

namespace tierfall {

class EnemiesHolder;
class EnemyRunSeam;
class RunContext;
struct EnemySave;

// What abilities keep on their enemy, under their own names: whole-number counters ("IceCube",
// "Wishes") or lists of board cells ("Sigil"). Copies of one ability on one enemy share the key.
using EnemyInfo = ExtraData;

// The health text of an enemy: "NaN" at the integer limit, else the number.
std::string enemy_health_text(std::int64_t health);
// The translation key of an enemy kind's entry: "ENEMY_" and the name in capitals.
std::string enemy_key(std::string_view name);

class Enemy : public std::enable_shared_from_this<Enemy> {
public:
    using NodePtr = std::shared_ptr<EnemyAbilityNode>;

    explicit Enemy(EnemiesHolder* holder = nullptr) : holder_(holder) {}
    Enemy(const Enemy&) = delete;
    Enemy& operator=(const Enemy&) = delete;

    // Name, shown name and health (`current_health` when given and not 0, else the starting
    // health), then each ability in order. A second call changes the kind and the health and adds
    // the abilities to those the enemy has.
    void setup(std::string_view enemy_name, std::int64_t starting_health,
               const std::vector<std::string>& abilities = {},
               std::optional<std::int64_t> current_health = std::nullopt);

    // ---- Abilities ------------------------------------------------------------------------

    // A new node of that ability, first or last in the list.
    NodePtr add_ability(std::string_view name, bool is_first = false);
    // The first node of that name, or null.
    NodePtr find_ability(std::string_view name) const;
    // An active node is tagged `ready`.
    bool has_ready_ability() const;
    // Takes away the first node of that name.
    void remove_ability(std::string_view name);
    // Takes away every ability, calling the `remove` hook of those so tagged (active or not).
    // A "Boulder" keeps its abilities.
    void remove_all_abilities();
    // An infecting hit: the "Infection" ability (added first when missing) gains the amount as
    // power. Returns its node.
    NodePtr add_infection(std::int64_t amount);

    // ---- Hits, attacks and the turn -------------------------------------------------------

    // A hit: the damage abilities change the amount (every "Scarf" last; an enemy at the integer
    // limit takes nothing; never below 0), the event's source becomes the last token to have
    // damaged it, the hit number shows, the health falls, and the camera shakes by the amount.
    // Returns the amount taken.
    std::int64_t hit(std::int64_t damage, const EventPtr& event);
    // The visible side of an infecting hit: no damage.
    void infect();
    // The enemy hits the player for `damage` hearts.
    void attack(bool animate = true, int damage = 1);
    // Marks the enemy ready to act (or not); nothing once its health is 0 or below.
    void ready(bool is_ready);
    // Death: the death animation (`start_death`, unless begun already), the death abilities,
    // then the persistents tagged `die_enemy`. The row has taken the enemy out of its place
    // before.
    void die();
    // The death animation begins and the enemy joins the row's graveyard.
    void start_death();
    void change_health(std::int64_t value);
    void spawn_animation();
    // The hit animation; without `hit`, the calm hit and the act sound.
    void act_animation(bool hit = true);
    // The act sound, unless the enemy is quiet.
    void act();
    void turn_end();
    void turn_start();
    void spawn_abilities();
    // Every node's `runaway` hook, active or not.
    void runaway();

    // ---- Saved form -----------------------------------------------------------------------

    EnemySave save_enemy() const;
    // The same record written over `save`: its texts and lists keep their storage.
    void save_enemy(EnemySave& save) const;
    // Restores the per-enemy state first (abilities may read it when they are set up), then sets
    // the enemy up from the record, switches off the abilities that were off and restores the
    // infection.
    void load_enemy(const EnemySave& save);

    // ---- Links ----------------------------------------------------------------------------

    EnemiesHolder* holder() const { return holder_; }
    // The run, or null for an enemy without a row.
    EnemyRunSeam* run() const;
    // The run as content reaches it (run_context.hpp), or null.
    RunContext* content_window() const;
    // Where the enemy's cues go (nowhere without a row).
    Stage& stage() const;
    // Tells the view the icons of the active abilities.
    void show_abilities();

    // ---- Fields ---------------------------------------------------------------------------

    std::string _name;
    // The first field of the kind's translation entry.
    std::string _local_name;
    // 64-bit; may fall below 0 (the overkill).
    std::int64_t _health = 1;
    std::int64_t _starting_health = 1;
    // In order; the order of every dispatch.
    std::vector<NodePtr> _abilities;
    EnemyInfo _enemy_info;
    // The source of the last hit (a piece, persistent or enemy), or none.
    Subject _last_token_to_damage;
    // Its place in the row, 0 the front; -1 outside the row.
    int _index = -1;
    bool _is_boss = false;
    bool is_ready = false;
    // Set by abilities; cleared after each turn-end and turn-start pass.
    bool sleeping = false;
    // Its acting plays no sound (the run's first enemy).
    bool quiet = false;
    // Never chosen as a target.
    bool immune = false;
    // The place the view was last told it stands at; -1 off the row.
    int shown_place = -1;

private:
    // Calls `call` for each node that passes `wanted` at the moment it is reached, in list order,
    // once each; nodes added during the pass are reached too, nodes removed are skipped. Stops
    // when the run is lost.
    template <typename Wanted, typename Call>
    void dispatch(Wanted wanted, Call call);
    void dispatch_tag(ENEMY_TAG_TYPES tag, void (EnemyAbility::*hook)(Enemy&));
    void cue(CueBody body, bool wait = false) const;

    EnemiesHolder* holder_;
    bool death_started_ = false;
};

}  // namespace tierfall
