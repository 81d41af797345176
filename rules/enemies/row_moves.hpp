// Moves within the enemy row that several enemy abilities make.
#pragma once

namespace tierfall {

class Enemy;
class RunEnemies;

// The enemy moves behind every enemy standing behind it without a gap, each of those moving one
// place forward; then the row moves into its places on screen. Visits the places from the front,
// swapping the enemy with the next one whenever that place is taken.
void move_behind_followers(RunEnemies& row, const Enemy& enemy);

}  // namespace tierfall
