// A saved run given up for a new one: what the history and the unlock records keep of it.
#pragma once

#include "rules/progression/game_save.hpp"
#include "rules/progression/metaprogression.hpp"

namespace tierfall {

// The saved run as the history keeps it: an endless run as a win with the endless score, any
// other as a loss of ten points a wave; its set of tiers in saved order and its powers in the
// record's power order.
Recording abandoned_recording(const GameSave& save);

// Records a saved run that a new run replaces: a loss ends the selection's win streak, a lost
// daily takes one daily win back (not below 0), and a run with a selection goes first in the
// history. No run is counted and no statistic changes.
void abandon_saved_run(Metaprogression& record, const GameSave& save);

}  // namespace tierfall
