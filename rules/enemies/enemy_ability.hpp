// Enemy abilities: the base class every enemy ability derives from, its tags, and the node that
// holds one ability on one enemy (the ability's icon on the enemy).
//
// An ability is known everywhere by one name: its behaviour class (found in the enemy-ability
// registry), its picture and its translation entry "ABILITY_" + the name in capitals. A hook is
// called only on an active node whose ability carries the hook's tag:
//
//   spawn       after the enemy's arrival group has taken its places
//   death       when the enemy dies, after it has left the row ("Fly" skipped at exactly 0 health)
//   damage      every hit on the enemy, in list order, every "Scarf" last; returns the new amount
//   turn_end    the enemy turn, front to back over the row
//   remove      when all the enemy's abilities are taken away (active or not)
//   ready       no hook: the enemy is shown ready to act
//   turn_start  the end of the enemy turn, front to back over the row
//
// `runaway` is called on every node, tagged or not, active or not, when the enemy runs away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/event.hpp"

namespace tierfall {

class Enemy;
class EnemyAbilityNode;
struct EnemyAbilityIcon;

// The order is fixed.
enum class ENEMY_TAG_TYPES : std::uint8_t { spawn, death, damage, turn_end, remove, ready, turn_start };
inline constexpr std::size_t kEnemyTagCount = static_cast<std::size_t>(ENEMY_TAG_TYPES::turn_start) + 1;

std::string_view to_string(ENEMY_TAG_TYPES tag);

class EnemyAbility {
public:
    virtual ~EnemyAbility() = default;

    // Keeps the node. A subclass sets its tags first and then calls this.
    virtual void setup(EnemyAbilityNode& node);

    virtual void spawn(Enemy& enemy);
    virtual void death(Enemy& enemy);
    // The second field of the ability's translation entry.
    virtual std::string get_description(Enemy& enemy);
    virtual void remove(Enemy& enemy);
    virtual void turn_end(Enemy& enemy);
    virtual void turn_start(Enemy& enemy);
    virtual void runaway(Enemy& enemy);
    // The amount after this ability. Every ability tagged `damage` overrides it.
    virtual std::int64_t damage(Enemy& enemy, std::int64_t amount, const EventPtr& event);
    // How its icon looks on the enemy, when not as its name and power alone.
    virtual void look(const Enemy& enemy, EnemyAbilityIcon& icon) const;

    bool has_tag(ENEMY_TAG_TYPES tag) const;

    std::vector<ENEMY_TAG_TYPES> _tags;
    // The owning node; null before set-up. The node outlives every call on its ability.
    EnemyAbilityNode* _token_node = nullptr;
    // A strength of the subclass's own.
    std::int64_t _power = 0;
};

// The translation key of an ability's entry: "ABILITY_" and the name in capitals.
std::string enemy_ability_key(std::string_view name);

// One ability on one enemy. The enemy owns its nodes; the node owns its ability object.
class EnemyAbilityNode {
public:
    explicit EnemyAbilityNode(Enemy& enemy) : _enemy(&enemy) {}
    EnemyAbilityNode(const EnemyAbilityNode&) = delete;
    EnemyAbilityNode& operator=(const EnemyAbilityNode&) = delete;

    // Makes the ability of that name from the enemy-ability registry (an unknown name gives an
    // inert one and a console line),
    // sets it up with this node and activates the node. Called again, it replaces the ability
    // in place: the node keeps its place on the enemy and takes the new name and object.
    void setup(std::string_view ability_name);
    // The same with an ability object made elsewhere (never null; null reads as the inert one).
    void setup(std::string_view ability_name, std::shared_ptr<EnemyAbility> ability);
    // Shows or hides the icon; an inactive node is neither dispatched nor laid out.
    void activate(bool on);
    // Sets the power shown on the icon.
    void set_power(std::int64_t value);

    const std::string& name() const { return _ability_name; }
    bool active() const { return _active; }
    std::int64_t power() const { return _power; }
    const std::shared_ptr<EnemyAbility>& ability() const { return _enemy_ability; }
    Enemy& enemy() const { return *_enemy; }
    bool has_tag(ENEMY_TAG_TYPES tag) const { return _enemy_ability && _enemy_ability->has_tag(tag); }

private:
    std::string _ability_name = "Axe";
    std::shared_ptr<EnemyAbility> _enemy_ability;
    bool _active = true;
    std::int64_t _power = 0;
    Enemy* _enemy;
};

}  // namespace tierfall
