// A row of test enemies for the content tests, taking attack events as the attack performer
// does until the real enemy row stands: each performance resolves the targets anew, a
// performance that finds nobody drops the remaining strikes, one of 0 damage or less does
// nothing, an infection (payload true) grows the target's infection instead of hitting it, and
// enemies at 0 health or below leave the row after each strike, the others closing up.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "rules/core/event.hpp"
#include "rules/core/random.hpp"
#include "rules/core/saturating.hpp"

namespace tierfall::token_testing {

struct TestEnemy {
    std::string name;
    Stat health = 0;
    Stat infection = 0;
    // Damage and infection taken, for the tests to read.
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

    TestEnemyRow(int count, Stat health) {
        for (int i = 0; i < count; ++i)
            standing.push_back({"TestEnemy" + std::to_string(i), health});
    }

    // Performs the event `_quantity` times, or until a strike finds nobody.
    Report take(const Event& attack, RandomGenerator& random) {
        Report report;
        for (int i = 0; i < attack._quantity; ++i) {
            std::vector<std::size_t> hit = resolve(attack._targets.places(), random);
            if (hit.empty()) {
                report.found_nobody = true;
                break;
            }
            const Stat damage = attack._damage.value_or(0);
            if (damage <= 0) continue;
            for (std::size_t place : hit) {
                TestEnemy& enemy = standing[place];
                if (attack._payload.is_true()) {
                    enemy.infection = sat_add(enemy.infection, damage);
                    enemy.infected = sat_add(enemy.infected, damage);
                } else {
                    enemy.health = sat_sub(enemy.health, damage);
                    enemy.taken = sat_add(enemy.taken, damage);
                }
            }
            ++report.strikes;
            for (const TestEnemy& enemy : standing)
                if (enemy.health <= 0) {
                    ++report.kills;
                    fallen.push_back(enemy);
                }
            std::erase_if(standing, [](const TestEnemy& enemy) { return enemy.health <= 0; });
        }
        return report;
    }

    // Every enemy the row ever held, standing first (front to back), then the fallen.
    std::vector<TestEnemy> everyone() const {
        std::vector<TestEnemy> all = standing;
        all.insert(all.end(), fallen.begin(), fallen.end());
        return all;
    }

    std::vector<TestEnemy> standing;
    std::vector<TestEnemy> fallen;

private:
    // [0..3] the places that hold an enemy, [-1] one standing enemy drawn at random, [-2] the
    // rearmost; each place once.
    std::vector<std::size_t> resolve(const std::vector<int>& places, RandomGenerator& random) {
        std::vector<std::size_t> hit;
        const auto take_place = [&hit](std::size_t place) {
            if (std::find(hit.begin(), hit.end(), place) == hit.end()) hit.push_back(place);
        };
        if (standing.empty()) return hit;
        for (int place : places) {
            if (place == -1)
                take_place(random.pick_index(standing.size()));
            else if (place == -2)
                take_place(standing.size() - 1);
            else if (place >= 0 && static_cast<std::size_t>(place) < standing.size())
                take_place(static_cast<std::size_t>(place));
        }
        return hit;
    }
};

}  // namespace tierfall::token_testing
