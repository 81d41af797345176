// The boss chain: Eternity hides in its "Smoke" and calls up, one at a time, the seven enemies
// named after the difficulties, its second ability passing from link to link ("Chill" to "Evil")
// until it becomes an "Axe". When "Evil" dies its "Exchange" turns Eternity's "Smoke" into a
// second "Axe", and Eternity can be hit at last.
//
// The chain keeps no counter: its progress is the name of the link's node, saved with the
// enemy's ability names, so a restored Eternity resumes at the same link (and its "Smoke" makes
// it immune again as it is set up).
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/utils.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/enemies/enemy_ability.hpp"
#include "rules/enemies/enemy_ability_helpers.hpp"
#include "rules/enemies/enemy_catalogue.hpp"
#include "rules/enemies/enemy_run_seam.hpp"
#include "rules/enemies/row_moves.hpp"

namespace tierfall {

namespace {

// One link of the chain: it calls up the enemy of its own name, whose health lies `offset`
// places before the carrier's starting health in the Fibonacci table, then becomes `next`.
struct ChainLink {
    std::string_view name;
    int offset = 0;
    // The called-up enemy's arrival abilities act ("Blushing" fills the row with its Candy,
    // "Mad" marks cells with its Sigil); the others' do not.
    bool arrival_abilities = false;
    std::string_view next;
};

constexpr std::array<ChainLink, 7> kChain = {{
    {"Chill", 7, false, "Blushing"},
    {"Blushing", 6, true, "Worried"},
    {"Worried", 5, false, "Dazed"},
    {"Dazed", 4, false, "Annoyed"},
    {"Annoyed", 3, false, "Mad"},
    {"Mad", 2, true, "Evil"},
    {"Evil", 1, false, "Axe"},
}};

const ChainLink* chain_link(std::string_view name) {
    const auto found = std::find_if(kChain.begin(), kChain.end(), [name](const ChainLink& link) {
        return link.name == name;
    });
    return found == kChain.end() ? nullptr : &*found;
}

// The health of the enemy a link calls up: the Fibonacci value `offset` places before the
// carrier's starting health (its first place in the table); the carrier's own starting health
// when that is no Fibonacci value. 0 gives no health, so the kind's own is taken; so does a
// carrier too weak to have a value that many places before its own.
std::int64_t called_up_health(std::int64_t starting_health, int offset) {
    const std::optional<std::int64_t> place = fibonacci_position(starting_health);
    if (!place) return starting_health;
    if (*place < offset) return 0;
    return get_fibbonacci(*place - offset);
}

}  // namespace

// At each turn end: with any other enemy in the row the carrier attacks you for a heart; alone,
// it calls up the link's enemy into its own place (itself moving one place back) and the link
// becomes the next one.
class BossChainLink final : public EnemyAbility {
public:
    void setup(EnemyAbilityNode& node) override {
        _tags = {ENEMY_TAG_TYPES::turn_end, ENEMY_TAG_TYPES::ready};
        EnemyAbility::setup(node);
    }

    void turn_end(Enemy& enemy) override {
        RunContext* window = enemy.content_window();
        const ChainLink* link = _token_node ? chain_link(_token_node->name()) : nullptr;
        if (!window || !link) return;
        RunEnemies& row = window->enemy_row();
        if (row.living_enemies().size() > 1) {
            enemy.attack();
            return;
        }
        // A carrier that has left the row has nothing to hand over.
        if (enemy._index < 0 || row.enemy_at(enemy._index).get() != &enemy) return;
        enemy.act_animation(false);

        SpawnOptions options;
        options.spawn_place = enemy._index;
        options.custom_health = called_up_health(enemy._starting_health, link->offset);
        options.always = false;
        options.preferred_index = enemy._index;
        options.spawn_indicator = SPAWN_INDICATOR::boss;
        const std::shared_ptr<Enemy> called = row.spawn_enemy(link->name, options);
        if (called && link->arrival_abilities) called->spawn_abilities();
        EnemyRunSeam* run = enemy.run();
        if (run && run->is_finished() && !run->is_won()) return;
        // Replaces this ability object: nothing of it may be touched after.
        _token_node->setup(link->next);
    }
};
REGISTER_ENEMY_ABILITY("Chill", BossChainLink)
REGISTER_ENEMY_ABILITY("Blushing", BossChainLink)
REGISTER_ENEMY_ABILITY("Worried", BossChainLink)
REGISTER_ENEMY_ABILITY("Dazed", BossChainLink)
REGISTER_ENEMY_ABILITY("Annoyed", BossChainLink)
REGISTER_ENEMY_ABILITY("Mad", BossChainLink)
REGISTER_ENEMY_ABILITY("Evil", BossChainLink)

// At each turn end the carrier attacks you for a heart.
class Axe final : public EnemyAbility {
public:
    void setup(EnemyAbilityNode& node) override {
        _tags = {ENEMY_TAG_TYPES::turn_end, ENEMY_TAG_TYPES::ready};
        EnemyAbility::setup(node);
    }
    void turn_end(Enemy& enemy) override { enemy.attack(); }
};
REGISTER_ENEMY_ABILITY("Axe", Axe)

// The carrier cannot be targeted and takes no damage; at each turn start it moves behind the
// enemies standing behind it.
class Smoke final : public EnemyAbility {
public:
    void setup(EnemyAbilityNode& node) override {
        _tags = {ENEMY_TAG_TYPES::damage, ENEMY_TAG_TYPES::turn_start};
        EnemyAbility::setup(node);
        node.enemy().immune = true;
    }
    std::int64_t damage(Enemy&, std::int64_t, const EventPtr&) override { return 0; }
    void turn_start(Enemy& enemy) override {
        if (RunContext* window = enemy.content_window()) move_behind_followers(window->enemy_row(), enemy);
    }
};
REGISTER_ENEMY_ABILITY("Smoke", Smoke)

// When the carrier dies while an Eternity lives, it throws Eternity an "Axe": Eternity's "Smoke"
// becomes an "Axe" and Eternity can be hit from then on.
class Exchange final : public EnemyAbility {
public:
    void setup(EnemyAbilityNode& node) override {
        _tags = {ENEMY_TAG_TYPES::death};
        EnemyAbility::setup(node);
    }

    void death(Enemy& enemy) override {
        RunContext* window = enemy.content_window();
        EnemyRunSeam* run = enemy.run();
        if (!window || !run) return;
        std::shared_ptr<Enemy> eternity;
        for (const std::shared_ptr<Enemy>& other : window->enemy_row().living_enemies()) {
            if (other.get() != &enemy && other->_health > 0 && other->_name == "Eternity") {
                eternity = other;
                break;
            }
        }
        if (!eternity) return;
        log_give(enemy, *eternity, "Axe");
        throw_projectile(enemy, "Axe", *eternity);
        const Enemy::NodePtr smoke = eternity->find_ability("Smoke");
        if (!smoke) return;
        smoke->setup("Axe");
        eternity->immune = false;
        eternity->act();
    }
};
REGISTER_ENEMY_ABILITY("Exchange", Exchange)

}  // namespace tierfall
