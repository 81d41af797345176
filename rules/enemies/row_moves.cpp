/*
 * Carries one enemy back through its row by neighbour swaps.
 */
#include "rules/enemies/row_moves.hpp"

#include "rules/core/run_window.hpp"
#include "rules/enemies/enemies_holder.hpp"

namespace tierfall {

void move_behind_followers(RunEnemies& row, const Enemy& enemy) {
    // After a swap the enemy stands at the place tested next, so one pass is enough.
    for (int place = 0; place + 1 < EnemiesHolder::kPlaces; ++place)
        if (row.enemy_at(place).get() == &enemy && row.enemy_at(place + 1)) row.swap_places(place, place + 1);
    row.move_into_places();
}

}  // namespace tierfall
