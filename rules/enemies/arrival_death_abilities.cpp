// Enemy abilities that act once, when their carrier arrives in the row or when it dies. By the
// time the death abilities act the carrier has left the row: "the others" are the enemies still
// standing with health above 0.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/saturating.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/enemies/enemy_ability.hpp"
#include "rules/enemies/enemy_ability_helpers.hpp"
#include "rules/enemies/enemy_run_seam.hpp"

namespace tierfall {

namespace {

using Tag = ENEMY_TAG_TYPES;

bool run_lost(const Enemy& enemy) {
    const EnemyRunSeam* run = enemy.run();
    return run && run->is_finished() && !run->is_won();
}

// The piece that hurt the carrier last, as its death abilities may still reach it: a piece of
// the player's (no persistent, no enemy) that is not destroyed, and, when `in_play`, not parked
// in the graveyard either. None otherwise.
Subject culprit_piece(const Enemy& carrier, bool in_play) {
    const EnemyRunSeam* run = carrier.run();
    if (!run) return {};
    const PieceFacts facts = run->piece_facts(carrier._last_token_to_damage);
    if (!facts.is_piece || facts.is_persistent || facts.dead || (in_play && facts.in_graveyard)) return {};
    return carrier._last_token_to_damage;
}

// An exhaust trigger on the piece (or the spawner's), animated, from the carrier.
EventPtr exhaust_from(Enemy& carrier, SOURCE_TYPES source_type, Subject piece) {
    EventPtr exhaust = make_event(source_type, TYPES::trigger);
    exhaust->_primary = std::move(piece);
    exhaust->_payload = TRIGGER_TYPES::exhaust;
    exhaust->_animate = true;
    exhaust->_source_token = enemy_subject(carrier);
    return exhaust;
}

// A copy of the carrier's kind into the first free place, shown flying there from the carrier.
std::shared_ptr<Enemy> call_up_copy(Enemy& carrier, RunContext& window, std::string_view projectile,
                                    const SpawnOptions& options) {
    window.records().general_log("create", enemy_subject(carrier), {});
    throw_projectile(carrier, projectile, {row_place(first_free_place(window))});
    std::shared_ptr<Enemy> copy = window.enemy_row().spawn_enemy(carrier._name, options);
    if (copy) copy->act();
    return copy;
}

// A special arrival of that kind at a place of the row, pushing those from there one place back
// (nothing arrives into a full row); the log names it by `shown` when it came.
void split_off(Enemy& carrier, RunContext& window, std::string_view kind, int place, std::int64_t health,
               const std::string& shown) {
    SpawnOptions options;
    options.spawn_place = std::max(carrier._index, 0);
    options.preferred_index = std::max(place, 0);
    options.custom_health = health;
    options.always = false;
    options.spawn_indicator = SPAWN_INDICATOR::special;
    if (window.enemy_row().spawn_enemy(kind, options))
        window.records().general_log("create", enemy_subject(carrier), Subject(shown));
}

}  // namespace

// ---- At arrival -------------------------------------------------------------------------------

// The weakest other enemy (the front-most among equals), or the carrier when it stands alone,
// gains the carrier's starting health; then the bunch is gone.
class BananaBunch final : public TaggedEnemyAbility {
public:
    BananaBunch() : TaggedEnemyAbility({Tag::spawn}) {}

    void spawn(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window) return;
        const std::vector<std::shared_ptr<Enemy>> others = living_others(*window, &carrier);
        const auto weakest = std::min_element(others.begin(), others.end(), [](const auto& a, const auto& b) {
            return a->_health < b->_health;
        });
        Enemy& target = weakest == others.end() ? carrier : **weakest;
        throw_projectile(carrier, "BananaBunch", target);
        window->records().value_log("buff", carrier._starting_health, enemy_subject(carrier), enemy_subject(target));
        heal_enemy(target, carrier._starting_health);
        target.act_animation(false);
        switch_off();
    }

    std::string get_description(Enemy& carrier) override {
        return fill_power(EnemyAbility::get_description(carrier), carrier._starting_health);
    }
};
REGISTER_ENEMY_ABILITY("BananaBunch", BananaBunch)

// Fills the free places of the row with copies of the carrier at its starting health; the copies'
// own arrival abilities do not act.
class Candy final : public TaggedEnemyAbility {
public:
    Candy() : TaggedEnemyAbility({Tag::spawn}) {}

    void spawn(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window) return;
        SpawnOptions copy;
        copy.custom_health = carrier._starting_health;
        copy.always = false;
        copy.spawn_indicator = SPAWN_INDICATOR::special;
        for (int room = EnemiesHolder::kPlaces - first_free_place(*window); room > 0; --room) {
            if (!call_up_copy(carrier, *window, "Candy", copy) || run_lost(carrier)) return;
        }
    }
};
REGISTER_ENEMY_ABILITY("Candy", Candy)

// Two more of the carrier's kind (of its kind's usual health, without abilities) come while there
// is room; for each that finds none, a random active piece of tier 1 to 4 is exhausted.
class Crickets final : public TaggedEnemyAbility {
public:
    static constexpr int kCalls = 2;
    Crickets() : TaggedEnemyAbility({Tag::spawn}) {}

    void spawn(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window) return;
        int left = kCalls;
        SpawnOptions copy;
        copy.spawn_indicator = SPAWN_INDICATOR::special;
        copy.abilities = false;
        while (left > 0 && first_free_place(*window) < EnemiesHolder::kPlaces) {
            if (!call_up_copy(carrier, *window, "Crickets", copy) || run_lost(carrier)) return;
            --left;
        }
        std::vector<EventPtr> exhausts;
        if (left > 0) {
            std::vector<std::shared_ptr<Token>> pieces = board_pieces(*window, false, true);
            window->random().shuffle(pieces);
            for (const std::shared_ptr<Token>& piece : pieces) {
                if (left == 0) break;
                if (piece->_tier < 1 || piece->_tier > 4) continue;
                exhausts.push_back(exhaust_from(carrier, SOURCE_TYPES::appear, piece->as_subject()));
                --left;
            }
        }
        if (!exhausts.empty()) window->add_event(std::move(exhausts), InsertAt::front());
        switch_off();
    }
};
REGISTER_ENEMY_ABILITY("Crickets", Crickets)

// The spawner's piece turns into a Microbe, and the player's queued actions are dropped.
class Disease final : public TaggedEnemyAbility {
public:
    Disease() : TaggedEnemyAbility({Tag::spawn}) {}

    void spawn(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window) return;
        EventPtr infect = make_event(SOURCE_TYPES::appear, TYPES::transform);
        infect->_primary = SpawnerSubject{};
        infect->_secondary = "Microbe";
        infect->_animate = true;
        infect->_source_token = enemy_subject(carrier);
        window->add_event({infect}, InsertAt::end());
        window->pieces().clear_queue();
        switch_off();
    }
};
REGISTER_ENEMY_ABILITY("Disease", Disease)

// The front enemy (the carrier itself when it stands in front) gets a Top Hat. An immune enemy
// in front cannot be reached, and gets none.
class Helmet final : public TaggedEnemyAbility {
public:
    Helmet() : TaggedEnemyAbility({Tag::spawn}) {}

    void spawn(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window) return;
        carrier.act_animation(false);
        const std::vector<std::shared_ptr<Enemy>> front = window->enemy_row().targets({0});
        if (!front.empty()) {
            Enemy& wearer = *front.front();
            if (!carrier.quiet) throw_projectile(carrier, "TopHat", wearer);
            wearer.act_animation(false);
            wearer.add_ability("TopHat");
            log_give(carrier, wearer, "TopHat");
        }
        switch_off();
    }
};
REGISTER_ENEMY_ABILITY("Helmet", Helmet)

// The carrier gains one ability drawn from the run's pool (never an Axe, nor the abilities that
// set the board on fire or hatch T-Rexes); one that acts at arrival acts in the same pass.
class QuestionMark final : public TaggedEnemyAbility {
public:
    static constexpr std::array<std::string_view, 3> kNever = {"Egg", "FireBreath", "Candle"};
    QuestionMark() : TaggedEnemyAbility({Tag::spawn}) {}

    void spawn(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window) return;
        std::vector<std::string> pool = window->enemy_row().discovered_abilities();
        std::erase(pool, "Axe");
        window->random().shuffle(pool);
        const auto drawn = std::find_if(pool.begin(), pool.end(), [](const std::string& name) {
            return std::find(kNever.begin(), kNever.end(), name) == kNever.end();
        });
        if (drawn != pool.end()) carrier.add_ability(*drawn);
        carrier.act_animation(false);
        switch_off();
    }
};
REGISTER_ENEMY_ABILITY("QuestionMark", QuestionMark)

// At arrival and again at death, the spawner's piece is exhausted.
class Gust final : public TaggedEnemyAbility {
public:
    Gust() : TaggedEnemyAbility({Tag::spawn, Tag::death}) {}

    void spawn(Enemy& carrier) override { blow(carrier); }
    void death(Enemy& carrier) override { blow(carrier); }

private:
    static void blow(Enemy& carrier) {
        if (RunContext* window = carrier.content_window())
            window->add_event({exhaust_from(carrier, SOURCE_TYPES::enemy, SpawnerSubject{})}, InsertAt::front());
    }
};
REGISTER_ENEMY_ABILITY("Gust", Gust)

// ---- At death ---------------------------------------------------------------------------------

// Every other enemy gains as much health as it started with.
class Bandage final : public TaggedEnemyAbility {
public:
    Bandage() : TaggedEnemyAbility({Tag::death}) {}

    void death(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window) return;
        const std::vector<std::shared_ptr<Enemy>> others = living_others(*window, &carrier);
        std::vector<FlightTarget> targets;
        for (const std::shared_ptr<Enemy>& other : others) targets.push_back(FlightTarget{enemy_subject(*other)});
        throw_projectile(carrier, "Bandage", std::move(targets));
        for (const std::shared_ptr<Enemy>& other : others) {
            // The line names what each one gains: its own starting health.
            window->records().value_log("buff", other->_starting_health, enemy_subject(carrier), enemy_subject(*other));
            heal_enemy(*other, other->_starting_health);
            other->act_animation(false);
        }
    }
};
REGISTER_ENEMY_ABILITY("Bandage", Bandage)

// A reward: something helpful happens for the player, as a helpful piece would do it.
class Bounty final : public TaggedEnemyAbility {
public:
    Bounty() : TaggedEnemyAbility({Tag::death}) {}

    void death(Enemy& carrier) override {
        if (RunContext* window = carrier.content_window()) window->pieces().do_something_helpful(enemy_subject(carrier));
    }
};
REGISTER_ENEMY_ABILITY("Bounty", Bounty)

// The piece that hit the carrier last rises two tiers.
class Cog final : public TaggedEnemyAbility {
public:
    static constexpr std::int64_t kTiers = 2;
    Cog() : TaggedEnemyAbility({Tag::death}) {}

    void death(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        const Subject culprit = culprit_piece(carrier, true);
        if (!window || culprit.is_none()) return;
        EventPtr level = make_event(SOURCE_TYPES::death, TYPES::buff);
        level->_primary = culprit;
        level->_payload = BUFF_TYPES::level_up;
        level->_damage = kTiers;
        level->_source_token = enemy_subject(carrier);
        window->add_event({level}, InsertAt::end());
    }
};
REGISTER_ENEMY_ABILITY("Cog", Cog)

// Killed with damage to spare, the carrier leaves a Fly in its place with the overkill as its
// health. (The enemy's death pass never calls it at exactly 0 health.)
class Fly final : public TaggedEnemyAbility {
public:
    Fly() : TaggedEnemyAbility({Tag::death}) {}

    void death(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window || carrier._health >= 0) return;
        split_off(carrier, *window, "Fly", carrier._index, sat_sub(0, carrier._health),
                  shown_name(carrier, enemy_key("Fly")));
    }
};
REGISTER_ENEMY_ABILITY("Fly", Fly)

// The infection an enemy has gathered (its node's power, raised by every infecting hit). When
// the carrier dies it passes on: one random living, non-immune enemy other than the carrier is
// struck for that amount and gathers it into its own "Infection".
class Infection final : public TaggedEnemyAbility {
public:
    Infection() : TaggedEnemyAbility({Tag::death}) {}

    void death(Enemy& enemy) override {
        EnemyRunSeam* run = enemy.run();
        if (!run || !_token_node) return;
        auto spread = make_event(SOURCE_TYPES::comp, TYPES::infect);
        spread->_damage = _token_node->power();
        spread->_targets = SharedTargets{-1};
        spread->_source_token = enemy_subject(enemy);
        run->add_event({spread}, InsertAt::end());
    }

    std::string get_description(Enemy& enemy) override {
        return fill_power(EnemyAbility::get_description(enemy), _token_node ? _token_node->power() : 0);
    }
};
REGISTER_ENEMY_ABILITY("Infection", Infection)

// Killed with damage to spare, the carrier leaves two Lizards: one at the front, one in its own
// place.
class Lizard final : public TaggedEnemyAbility {
public:
    Lizard() : TaggedEnemyAbility({Tag::death}) {}

    void death(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window || carrier._health >= 0) return;
        const std::string shown = shown_name(carrier, enemy_ability_key("Lizard"));
        split_off(carrier, *window, "Lizard", 0, 0, shown);
        split_off(carrier, *window, "Lizard", carrier._index, 0, shown);
    }
};
REGISTER_ENEMY_ABILITY("Lizard", Lizard)

// Killed exactly (health falling to 0, not below), the carrier stings the player for a heart.
class Needle final : public TaggedEnemyAbility {
public:
    Needle() : TaggedEnemyAbility({Tag::death}) {}

    void death(Enemy& carrier) override {
        if (carrier._health == 0) carrier.attack(false);
    }
};
REGISTER_ENEMY_ABILITY("Needle", Needle)

// When the carrier dies, the piece that hurt it last is destroyed (not a persistent, not one
// already dead).
class Poison final : public TaggedEnemyAbility {
public:
    Poison() : TaggedEnemyAbility({Tag::death}) {}

    void death(Enemy& enemy) override {
        EnemyRunSeam* run = enemy.run();
        const Subject culprit = culprit_piece(enemy, false);
        if (!run || culprit.is_none()) return;
        auto destroy = make_event(SOURCE_TYPES::death, TYPES::destroy);
        destroy->_primary = culprit;
        destroy->_source_token = enemy_subject(enemy);
        destroy->_animate = true;
        run->add_event({destroy}, InsertAt::end());
    }
};
REGISTER_ENEMY_ABILITY("Poison", Poison)

// A random other enemy that is no boss and not poisoned yet loses its abilities for a Poison.
class PoisonApple final : public TaggedEnemyAbility {
public:
    PoisonApple() : TaggedEnemyAbility({Tag::death}) {}

    void death(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window) return;
        std::vector<std::shared_ptr<Enemy>> candidates = living_others(*window, &carrier);
        std::erase_if(candidates, [](const std::shared_ptr<Enemy>& other) {
            return other->_is_boss || other->find_ability("Poison") != nullptr;
        });
        if (candidates.empty()) return;
        Enemy& victim = *candidates[window->random().pick_index(candidates.size())];
        log_give(carrier, victim, "Poison");
        throw_projectile(carrier, "Poison", victim);
        victim.remove_all_abilities();
        victim.add_ability("Poison");
        victim.act_animation(false);
    }
};
REGISTER_ENEMY_ABILITY("PoisonApple", PoisonApple)

// However the carrier dies it takes a heart with it; and at its turn end it runs away.
class PureHeart final : public TaggedEnemyAbility {
public:
    PureHeart() : TaggedEnemyAbility({Tag::death, Tag::turn_end}) {}

    void death(Enemy& carrier) override { carrier.attack(false); }

    void turn_end(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window) return;
        RunEnemies& row = window->enemy_row();
        // One that has left the row already has nothing to run from.
        const std::shared_ptr<Enemy> standing = row.enemy_at(carrier._index);
        if (standing.get() == &carrier) row.runaway(standing);
    }
};
REGISTER_ENEMY_ABILITY("PureHeart", PureHeart)

// A random other enemy gains the carrier's starting health.
class Repair final : public TaggedEnemyAbility {
public:
    Repair() : TaggedEnemyAbility({Tag::death}) {}

    void death(Enemy& carrier) override {
        RunContext* window = carrier.content_window();
        if (!window) return;
        const std::vector<std::shared_ptr<Enemy>> others = living_others(*window, &carrier);
        if (others.empty()) return;
        Enemy& patient = *others[window->random().pick_index(others.size())];
        window->records().value_log("buff", carrier._starting_health, enemy_subject(carrier), enemy_subject(patient));
        throw_projectile(carrier, "Heal", patient);
        heal_enemy(patient, carrier._starting_health);
        patient.act();
    }

    std::string get_description(Enemy& carrier) override {
        return fill_power(EnemyAbility::get_description(carrier), carrier._starting_health);
    }
};
REGISTER_ENEMY_ABILITY("Repair", Repair)

}  // namespace tierfall
