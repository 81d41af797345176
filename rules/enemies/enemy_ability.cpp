/*
 * Gives abilities their default behaviour and binds each to its node. Setting up a node stores the
 * name, takes the ability object, lets that object keep a bare pointer back to the node, and then
 * activates the node. Changes of a node's activity or power end in the enemy's show_abilities, so
 * the enemy must outlive its nodes.
 */
#include "rules/enemies/enemy_ability.hpp"

#include <algorithm>

#include "base/console.hpp"
#include "rules/core/translations.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/enemy_run_seam.hpp"

namespace tierfall {

std::string_view to_string(ENEMY_TAG_TYPES tag) {
    switch (tag) {
        case ENEMY_TAG_TYPES::spawn: return "spawn";
        case ENEMY_TAG_TYPES::death: return "death";
        case ENEMY_TAG_TYPES::damage: return "damage";
        case ENEMY_TAG_TYPES::turn_end: return "turn_end";
        case ENEMY_TAG_TYPES::remove: return "remove";
        case ENEMY_TAG_TYPES::ready: return "ready";
        case ENEMY_TAG_TYPES::turn_start: return "turn_start";
    }
    // A value without a case above ends here. The switch has no default, so a compiler can warn
    // when a new tag lacks its case.
    return "?";
}

std::string enemy_ability_key(std::string_view name) { return "ABILITY_" + to_capitals(name); }

// ---- EnemyAbility ---------------------------------------------------------------------------

void EnemyAbility::setup(EnemyAbilityNode& node) {
    _token_node = &node;
}

void EnemyAbility::spawn(Enemy&) {}
void EnemyAbility::death(Enemy&) {}
void EnemyAbility::remove(Enemy&) {}
void EnemyAbility::turn_end(Enemy&) {}
void EnemyAbility::turn_start(Enemy&) {}
void EnemyAbility::runaway(Enemy&) {}

std::string EnemyAbility::get_description(Enemy& enemy) {
    // Without a node there is no name to build the key from, so the text is empty before set-up.
    if (!_token_node) return {};
    const EnemyRunSeam* run = enemy.run();
    const std::string key = enemy_ability_key(_token_node->name());
    return second_field(run ? run->translate(key) : key);
}

std::int64_t EnemyAbility::damage(Enemy&, std::int64_t amount, const EventPtr&) {
    return amount;
}

void EnemyAbility::look(const Enemy&, EnemyAbilityIcon&) const {}

bool EnemyAbility::has_tag(ENEMY_TAG_TYPES tag) const {
    return std::find(_tags.begin(), _tags.end(), tag) != _tags.end();
}

// ---- EnemyAbilityNode -----------------------------------------------------------------------

void EnemyAbilityNode::setup(std::string_view ability_name) {
    setup(ability_name, EnemyAbilityRegistry::instance().create(ability_name));
}

void EnemyAbilityNode::setup(std::string_view ability_name, std::shared_ptr<EnemyAbility> ability) {
    _ability_name = std::string(ability_name);
    // Replacing the ability drops this node's share of the old object but leaves the node's
    // `_power` as it was. The name is stored first because a subclass's set-up may read it from
    // the node.
    _enemy_ability = ability ? std::move(ability) : std::make_shared<EnemyAbility>();
    _enemy_ability->setup(*this);
    activate(true);
}

void EnemyAbilityNode::activate(bool on) {
    _active = on;
    _enemy->show_abilities();
}

// The ability's own `_power` is a separate number and stays unchanged.
void EnemyAbilityNode::set_power(std::int64_t value) {
    _power = value;
    _enemy->show_abilities();
}

// ---- The registry's stand-in for an unknown name --------------------------------------------

std::shared_ptr<EnemyAbility> EnemyAbilityKinds::inert() {
    // No tags: no hook is ever called on it.
    return std::make_shared<EnemyAbility>();
}

}  // namespace tierfall
