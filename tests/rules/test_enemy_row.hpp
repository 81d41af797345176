// The real enemy row (rules/enemies) for the content tests, with a small stand-in for the attack
// performer until the run performs attacks itself: each performance of the event resolves its
// targets anew through the row, a performance that finds nobody drops the remaining strikes, one
// of 0 damage or less does nothing, an infection (payload true) grows the target's "Infection"
// instead of hitting it, and enemies at 0 health or below leave the row after each strike, the
// others closing up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/event.hpp"
#include "base/saturating.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "tests/rules/enemies/enemy_doubles.hpp"

namespace tierfall::token_testing {

// What one enemy of the row went through.
struct TestEnemy {
    std::string name;
    Stat health = 0;
    // Damage and infection taken.
    Stat taken = 0;
    Stat infected = 0;
};

class TestEnemyRow {
public:
    // What the performances of one event did.
    struct Report {
        int strikes = 0;  // performances that hit somebody
        int kills = 0;
        bool found_nobody = false;
    };

    // `count` enemies (at most four) of plain kinds without abilities, each of that health.
    TestEnemyRow(int count, Stat health) {
        static const char* const kKinds[] = {"Ant", "Spider", "Snake", "Shark"};
        std::vector<std::string> kinds;
        for (int i = 0; i < count && i < EnemiesHolder::kPlaces; ++i) kinds.emplace_back(kKinds[i]);
        enemies_ = testing::fill_row(holder_, kinds, health);
    }

    // Performs the event `_quantity` times, or until a strike finds nobody.
    Report take(const EventPtr& event) {
        Report report;
        const Event& attack = *event;
        for (int i = 0; i < attack._quantity; ++i) {
            const std::vector<std::shared_ptr<Enemy>> hit =
                holder_.get_enemies(attack._targets.places());
            if (hit.empty()) {
                report.found_nobody = true;
                break;
            }
            const Stat damage = attack._damage.value_or(0);
            if (damage <= 0) continue;
            for (const std::shared_ptr<Enemy>& enemy : hit) {
                if (attack._payload.is_true())
                    enemy->add_infection(damage);
                else
                    holder_.damage(*enemy, damage, event);
            }
            ++report.strikes;
            for (const std::shared_ptr<Enemy>& enemy : holder_.get_alive_enemies())
                if (enemy->_health <= 0) ++report.kills;
            holder_.death_check();
        }
        return report;
    }

    // Every enemy the row was filled with, front to back as they first stood.
    std::vector<TestEnemy> everyone() const { return seen(enemies_); }
    // The enemies standing now, front to back.
    std::vector<TestEnemy> standing() const { return seen(holder_.get_alive_enemies()); }

    EnemiesHolder& holder() { return holder_; }
    testing::FakeEnemyRun& run() { return run_; }

private:
    static std::vector<TestEnemy> seen(const std::vector<std::shared_ptr<Enemy>>& enemies) {
        std::vector<TestEnemy> all;
        for (const std::shared_ptr<Enemy>& enemy : enemies) {
            TestEnemy one{enemy->_name, enemy->_health};
            one.taken = sat_sub(enemy->_starting_health, enemy->_health);
            if (const auto infection = enemy->find_ability("Infection"))
                one.infected = infection->power();
            all.push_back(std::move(one));
        }
        return all;
    }

    testing::FakeEnemyRun run_;
    EnemiesHolder holder_{run_};
    std::vector<std::shared_ptr<Enemy>> enemies_;
};

}  // namespace tierfall::token_testing
