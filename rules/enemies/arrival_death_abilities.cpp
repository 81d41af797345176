// Enemy abilities that act once, when their carrier arrives in the row or when it dies.
#include <string>

#include "rules/core/registry.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/enemies/enemy_ability.hpp"
#include "rules/enemies/enemy_run_seam.hpp"

namespace tierfall {

namespace {

Subject as_source(Enemy& enemy) {
    return Subject(Handle<Enemy>(enemy.weak_from_this().lock()));
}

}  // namespace

// The infection an enemy has gathered (its node's power, raised by every infecting hit). When
// the carrier dies it passes on: one random living, non-immune enemy other than the carrier is
// struck for that amount and gathers it into its own "Infection".
class Infection final : public EnemyAbility {
public:
    void setup(EnemyAbilityNode& node) override {
        _tags = {ENEMY_TAG_TYPES::death};
        EnemyAbility::setup(node);
    }

    void death(Enemy& enemy) override {
        EnemyRunSeam* run = enemy.run();
        if (!run || !_token_node) return;
        auto spread = make_event(SOURCE_TYPES::comp, TYPES::infect);
        spread->_damage = _token_node->power();
        spread->_targets = SharedTargets{-1};
        spread->_source_token = as_source(enemy);
        run->add_event({spread}, InsertAt::end());
    }

    std::string get_description(Enemy& enemy) override {
        std::string text = EnemyAbility::get_description(enemy);
        const std::string power = std::to_string(_token_node ? _token_node->power() : 0);
        for (auto at = text.find("{PWR}"); at != std::string::npos; at = text.find("{PWR}", at + power.size()))
            text.replace(at, 5, power);
        return text;
    }
};
REGISTER_ENEMY_ABILITY("Infection", Infection)

// When the carrier dies, the piece that hurt it last is destroyed (not a persistent, not one
// already dead).
class Poison final : public EnemyAbility {
public:
    void setup(EnemyAbilityNode& node) override {
        _tags = {ENEMY_TAG_TYPES::death};
        EnemyAbility::setup(node);
    }

    void death(Enemy& enemy) override {
        EnemyRunSeam* run = enemy.run();
        if (!run) return;
        const Subject& culprit = enemy._last_token_to_damage;
        const PieceFacts facts = run->piece_facts(culprit);
        if (!facts.is_piece || facts.is_persistent || facts.dead) return;
        auto destroy = make_event(SOURCE_TYPES::death, TYPES::destroy);
        destroy->_primary = culprit;
        destroy->_source_token = as_source(enemy);
        destroy->_animate = true;
        run->add_event({destroy}, InsertAt::end());
    }
};
REGISTER_ENEMY_ABILITY("Poison", Poison)

}  // namespace tierfall
