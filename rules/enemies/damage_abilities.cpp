// Enemy abilities that defend their carrier by changing the damage of each hit. The enemy's hit
// runs them in its list order, every "Scarf" after the others, each seeing what the one before
// left; the hit then raises a negative amount to 0.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/enemies/enemy_ability.hpp"
#include "rules/enemies/enemy_ability_helpers.hpp"
#include "rules/enemies/enemy_run_seam.hpp"

namespace tierfall {

namespace {

// The piece or persistent a hit came from, while it lives; null for an enemy's hit or none.
std::shared_ptr<Token> hit_source(const Enemy& enemy, const EventPtr& event) {
    const RunContext* window = enemy.content_window();
    if (!window || !event) return nullptr;
    return window->subject_piece(event->_source_token);
}

// The piece a hit came from when it is a piece of the player's (not a persistent, not an enemy).
std::shared_ptr<Token> hitting_piece(const Enemy& enemy, const EventPtr& event) {
    std::shared_ptr<Token> piece = hit_source(enemy, event);
    const EnemyRunSeam* run = enemy.run();
    if (!piece || !run || run->piece_facts(event->_source_token).is_persistent) return nullptr;
    return piece;
}

// The reduction of "Gi" and "Vest": the whole part of the starting health raised to 0.333 (not a
// third, so 8 gives 1 and 27 gives 2).
std::int64_t cube_root_reduction(std::int64_t starting_health) {
    if (starting_health <= 0) return 0;
    return static_cast<std::int64_t>(std::floor(std::pow(static_cast<double>(starting_health), 0.333)));
}

// A third of the starting health, rounded up.
std::int64_t third_up(std::int64_t starting_health) {
    std::int64_t third = starting_health / 3;
    if (starting_health % 3 > 0) ++third;
    return third;
}

}  // namespace

// A base for the abilities that carry only the damage tag.
class DamageTaggedAbility : public EnemyAbility {
public:
    void setup(EnemyAbilityNode& node) override {
        _tags = {ENEMY_TAG_TYPES::damage};
        EnemyAbility::setup(node);
    }
};

// "Gi" and "Vest": each hit loses the cube root of the carrier's starting health.
class CubeRootArmour final : public DamageTaggedAbility {
public:
    std::int64_t damage(Enemy& enemy, std::int64_t amount, const EventPtr&) override {
        return amount - cube_root_reduction(enemy._starting_health);
    }
    std::string get_description(Enemy& enemy) override {
        return fill_power(EnemyAbility::get_description(enemy), cube_root_reduction(enemy._starting_health));
    }
};
REGISTER_ENEMY_ABILITY("Gi", CubeRootArmour)
REGISTER_ENEMY_ABILITY("Vest", CubeRootArmour)

// Hits from pieces of the kind now waiting in the spawner deal a quarter (rounded down).
class NoLittering final : public DamageTaggedAbility {
public:
    std::int64_t damage(Enemy& enemy, std::int64_t amount, const EventPtr& event) override {
        const std::shared_ptr<Token> source = hit_source(enemy, event);
        RunContext* window = enemy.content_window();
        if (!source || !window) return amount;
        const std::shared_ptr<Token> waiting = window->pieces().spawner_piece();
        if (!waiting || waiting->_token_name != source->_token_name) return amount;
        return amount / 4;
    }
};
REGISTER_ENEMY_ABILITY("NoLittering", NoLittering)

// Pieces of odd tiers (while the carrier's value is 1) or of even tiers (0) deal nothing; the
// value flips at each of its turn ends. Persistents' and tier-0 pieces' hits always pass.
class Polarity final : public EnemyAbility {
public:
    static inline const std::string kKey = "Polarity";

    void setup(EnemyAbilityNode& node) override {
        _tags = {ENEMY_TAG_TYPES::damage, ENEMY_TAG_TYPES::turn_end};
        EnemyAbility::setup(node);
        enemy_counter(node.enemy(), kKey, 1);
    }
    std::int64_t damage(Enemy& enemy, std::int64_t amount, const EventPtr& event) override {
        const std::shared_ptr<Token> piece = hitting_piece(enemy, event);
        if (!piece || piece->_tier <= 0) return amount;
        return piece->_tier % 2 == enemy_counter(enemy, kKey, 1) ? 0 : amount;
    }
    void turn_end(Enemy& enemy) override {
        set_enemy_counter(enemy, kKey, enemy_counter(enemy, kKey, 1) == 1 ? 0 : 1);
        enemy.show_abilities();
    }
    // The magnet stands while odd; while even it shows its north pole, turned over.
    void look(const Enemy& enemy, EnemyAbilityIcon& icon) const override {
        const auto held = enemy._enemy_info.find(kKey);
        if (held == enemy._enemy_info.end() || held->second.whole_or(1) == 1) return;
        icon.picture = "NorthPolarity";
        icon.turned = true;
    }
    std::string get_description(Enemy& enemy) override {
        const std::string word = enemy_counter(enemy, kKey, 1) == 1 ? "WORD_ODD" : "WORD_EVEN";
        const EnemyRunSeam* run = enemy.run();
        const std::string parity = run ? run->translate(word) : word;
        return replace_all(EnemyAbility::get_description(enemy), "{X}", parity);
    }
};
REGISTER_ENEMY_ABILITY("Polarity", Polarity)

// No hit deals more than a third of the carrier's starting health (rounded up, at least 1).
class Scarf final : public DamageTaggedAbility {
public:
    std::int64_t damage(Enemy& enemy, std::int64_t amount, const EventPtr&) override {
        const std::int64_t cap = std::max<std::int64_t>(1, third_up(enemy._starting_health));
        return std::max<std::int64_t>(std::min(amount, cap), 0);
    }
    std::string get_description(Enemy& enemy) override {
        return fill_power(EnemyAbility::get_description(enemy), third_up(enemy._starting_health));
    }
};
REGISTER_ENEMY_ABILITY("Scarf", Scarf)

// Blocks the whole of the first hit that would deal anything, then is used up.
class TopHat final : public DamageTaggedAbility {
public:
    std::int64_t damage(Enemy&, std::int64_t amount, const EventPtr&) override {
        if (amount <= 0 || !_token_node) return amount;
        _token_node->activate(false);
        return 0;
    }
};
REGISTER_ENEMY_ABILITY("TopHat", TopHat)

// Each piece that hits it is exhausted; every hit melts one of its 2 charges (shown on the
// icon), and at none left it is gone. Copies on one enemy melt the same charges.
class IceCube final : public DamageTaggedAbility {
public:
    static inline const std::string kKey = "IceCube";
    static constexpr std::int64_t kCharges = 2;

    void setup(EnemyAbilityNode& node) override {
        DamageTaggedAbility::setup(node);
        node.set_power(enemy_counter(node.enemy(), kKey, kCharges));
    }
    std::int64_t damage(Enemy& enemy, std::int64_t amount, const EventPtr& event) override {
        if (amount < 1 || !_token_node) return amount;
        EnemyRunSeam* run = enemy.run();
        if (const std::shared_ptr<Token> piece = hitting_piece(enemy, event); piece && run) {
            auto exhaust = make_event(SOURCE_TYPES::enemy, TYPES::trigger);
            exhaust->_primary = piece->as_subject();
            exhaust->_payload = TRIGGER_TYPES::exhaust;
            exhaust->_animate = true;
            exhaust->_source_token = enemy_subject(enemy);
            run->add_event({exhaust}, InsertAt::front());
        }
        const std::int64_t charges = enemy_counter(enemy, kKey, kCharges) - 1;
        set_enemy_counter(enemy, kKey, charges);
        _token_node->set_power(charges);
        if (charges <= 0) _token_node->activate(false);
        return amount;
    }
};
REGISTER_ENEMY_ABILITY("IceCube", IceCube)

}  // namespace tierfall
