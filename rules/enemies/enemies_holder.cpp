/*
 * Keeps the row of enemies, place 0 at the front, feeds it from the drawn wave and runs the enemy
 * turn as a list of steps. The array `_enemies` owns the enemies; each enemy's `_index` repeats
 * its place, and its `shown_place` is the place last cued to the stage. Changes to the row
 * therefore end in closing the gaps, cueing the moves and judging readiness again. The turn's
 * state lives in `turn_`, so a turn that is held goes on from the same point at the next call.
 * Enemies leave by dying, by running away or by being pushed out at the back, and an empty row in
 * the end game wins the run.
 */
#include "rules/enemies/enemies_holder.hpp"

#include <algorithm>
#include <utility>

#include "base/console.hpp"
#include "rules/core/token_save.hpp"
#include "rules/enemies/enemy_catalogue.hpp"

namespace tierfall {

EnemiesHolder::EnemiesHolder(EnemyRunSeam& run) : run_(run) {
    discovered_abilities.assign(starting_discovered_abilities.begin(), starting_discovered_abilities.end());
}

void EnemiesHolder::cue(CueBody body, bool wait) const {
    stage().show(std::move(body), wait);
}

// ---- Set-up and waves -----------------------------------------------------------------------

void EnemiesHolder::setup(bool) {
    wave_phase = wave_phase_for_difficulty(run_.difficulty());
    setup_wave_phase();
}

// The mapping is drawn only when none was restored, so `restore_mapping` has to come before this
// to have an effect. The table is built afresh either way, since `apply_enemy_mapping` works on a
// table of the current phase.
void EnemiesHolder::setup_wave_phase() {
    if (!mapped) {
        EnemySetupFacts facts;
        facts.difficulty = run_.difficulty();
        facts.discovered_enemies = run_.discovered_enemies();
        facts.runs = run_.finished_runs();
        facts.dazed_unlocked = run_.is_unlocked("Dazed");
        facts.evil_unlocked = run_.is_unlocked("Evil");
        mapping = choose_enemy_mapping(
            run_.random(), [this](std::string_view name) { run_.generate_seed(name); }, facts,
            forced_mapping, blacklist, discovered_abilities);
    }
    table = wave_phase_table(wave_phase);
    // Every kind of the run's table counts as met from the start, the late waves' and the boss's
    // too.
    for (const std::string& kind : apply_enemy_mapping(table, mapping)) run_.check_discover_enemy(kind);
}

void EnemiesHolder::restore_mapping(EnemyMapping saved) {
    mapping = std::move(saved);
    mapped = true;
}

void EnemiesHolder::new_wave(bool animate) {
    // Stops at `int_limit` instead of overflowing in a very long run.
    wave = wave < int_limit ? wave + 1 : wave;
    run_.log("STATS_WAVE", {{"{X}", std::to_string(wave)}});
    cue(WaveMusicCue{wave});
    WaveDraw draw = draw_wave(table, wave, run_.random());
    options = std::move(draw.options);
    wave_max = draw.wave_max;
    wave_remaining = draw.wave_remaining;
    run_.change_enemy_wave(wave, animate);
    // A full row with a spent wave has no forced attack at its front; the new arrivals can bring
    // one, so readiness is judged again.
    check_ready();
}

// `spawn_enemy` only puts an enemy in the row; making its arrival abilities act is left to the
// caller, as here. `quiet` is set first so that it already holds while they act.
std::shared_ptr<Enemy> EnemiesHolder::spawn_initial() {
    auto enemy = spawn_enemy(mapping.kind_for("Lizard"));
    if (!enemy) return nullptr;
    enemy->quiet = true;
    enemy->spawn_abilities();
    return enemy;
}

// ---- Arrivals -------------------------------------------------------------------------------

SpawnFacts EnemiesHolder::spawn_facts(bool boss_indicator) const {
    SpawnFacts facts;
    facts.wave = wave;
    facts.wave_remaining = wave_remaining;
    facts.difficulty = run_.difficulty();
    facts.boss_indicator = boss_indicator;
    return facts;
}

int EnemiesHolder::first_empty_place() const {
    for (int place = 0; place < kPlaces; ++place)
        if (!_enemies[static_cast<std::size_t>(place)]) return place;
    return -1;
}

// Two ways in: with `preferred_index` the enemy takes that place and pushes the others back,
// otherwise it joins behind the last. Null comes back for an unknown kind, for a full row without
// `always`, when the front enemy's attack loses the run, and when no place comes free, so callers
// must test the result.
std::shared_ptr<Enemy> EnemiesHolder::spawn_enemy(std::string_view enemy_name, const SpawnOptions& options_in) {
    const EnemyKind* kind = find_enemy_kind(enemy_name);
    if (!kind) {
        console_line("enemy row: \"" + std::string(enemy_name) + "\" is no enemy kind; nothing arrives");
        return nullptr;
    }
    run_.check_discover_enemy(kind->name);
    if (!options_in.always && enemy_count() == kPlaces) return nullptr;

    const SpawnFacts facts = spawn_facts(options_in.spawn_indicator == SPAWN_INDICATOR::boss);
    auto enemy = std::make_shared<Enemy>(this);
    std::vector<std::string> abilities;
    if (options_in.abilities) abilities = spawn_abilities(*kind, facts);
    enemy->setup(kind->name, enemy_health(*kind, facts, options_in.custom_health), abilities);
    enemy->_is_boss = is_boss_spawn(facts);

    // Persistents and listeners are told while the enemy is set up but not yet in the row: it can
    // be changed here, but it holds no place and the row's count does not include it.
    run_.persistents_spawn_enemy(enemy, options_in.spawn_indicator);
    auto summon = make_event(SOURCE_TYPES::comp, TYPES::summon);
    summon->_primary = Handle<Enemy>(enemy);
    run_.show_to_listeners(summon);

    if (options_in.preferred_index) {
        place_at_preferred(enemy, std::clamp(*options_in.preferred_index, 0, kPlaces - 1));
        check_ready();
        return enemy;
    }

    // Only the starting point of the arrival cue; it does not choose the place. -1 means none was
    // given.
    const int from = options_in.spawn_place ? std::clamp(*options_in.spawn_place, 0, kPlaces - 1) : -1;
    int place = first_empty_place();
    if (place < 0) {
        // A full row: the front enemy hits the player and makes room.
        const std::shared_ptr<Enemy> front = _enemies[0];
        // `front` is a copy of the pointer, so the enemy outlives the emptying of its place. The
        // attack can end the run, and a lost run takes no newcomer.
        front->attack();
        if (run_.is_finished() && !run_.is_won()) return nullptr;
        run_.log("LOG_FULL_BOARD_ATTACKED", {{"{SRC}", front->_local_name}});
        runaway(front);
        // Closing the gap before looking for a place sends the newcomer to the back: A B C D loses
        // A, becomes B C D, and the last place is free. Without this the newcomer would get place
        // 0.
        empty_space_fix_animate();
        place = first_empty_place();
        if (place < 0) {
            console_line("enemy row: no place freed for \"" + enemy->_name + "\"; it does not arrive");
            return nullptr;
        }
    }
    _enemies[static_cast<std::size_t>(place)] = enemy;
    enemy->_index = place;
    cue(EnemyArriveCue{Handle<Enemy>(enemy), from, place, false}, true);
    // Records what the cue has shown, so the next `empty_space_fix_animate` does not move the
    // enemy again.
    enemy->shown_place = place;
    check_ready();
    return enemy;
}

// Inserts by passing the displaced enemy along. With four places, X put at place 1 of A B C gives
// A X B C; in a full A B C D it gives the same row and leaves D in `carried`.
void EnemiesHolder::place_at_preferred(const std::shared_ptr<Enemy>& enemy, int place) {
    std::shared_ptr<Enemy> carried = std::exchange(_enemies[static_cast<std::size_t>(place)], enemy);
    enemy->_index = place;
    cue(EnemyArriveCue{Handle<Enemy>(enemy), place, place, true}, true);
    enemy->shown_place = place;
    // Those from the place backwards each move one place back, until an empty place takes the
    // last of them.
    for (int i = place + 1; i < kPlaces && carried; ++i)
        carried = std::exchange(_enemies[static_cast<std::size_t>(i)], carried);
    // Also renumbers the shifted enemies, whose `_index` is still the old one. A gap before the
    // preferred place closes here, which can free the last place for `carried`: from an empty
    // place 0 and B C D, X at place 1 first gives X B C behind the gap, then X B C in front and D
    // back at the end.
    empty_space_fix();
    if (carried) {
        if (!_enemies[kPlaces - 1]) {
            _enemies[kPlaces - 1] = carried;
            carried->_index = kPlaces - 1;
        } else {
            // Pushed out of the row: freed without dying.
            carried->_index = -1;
            cue(EnemyFreedCue{Handle<Enemy>(carried)});
        }
    }
    empty_space_fix_animate();
}

// Sends one arrival and runs its events at once; the enemy turn calls `arrive` itself and drains
// through `drain_pending`. False means the run was lost or the event list did not run out.
bool EnemiesHolder::create_enemy(bool is_first) {
    if (!arrive(is_first)) return false;
    return run_.run_event_list_out();
}

bool EnemiesHolder::arrive(bool is_first) {
    if (wave_remaining <= 0) return true;
    if (options.empty()) {
        console_line("enemy row: wave " + std::to_string(wave) + " has arrivals left but nothing to send");
        // With the count at 0 the wave is spent, so the end game is not kept waiting for arrivals
        // that cannot come.
        wave_remaining = 0;
        run_.change_enemy_progress(0.0);
        return true;
    }
    const WaveEntry entry = options.front();
    options.erase(options.begin());
    // Lowered before anything is spawned, because `spawn_facts`, `check_ready` and the indicators
    // below read the count without this entry.
    --wave_remaining;
    run_.change_enemy_progress(wave_max > 0 ? 100.0 * wave_remaining / wave_max : 0.0);

    // A "Ladybug" arrives alone; a group takes only the free places, but at least one comes.
    int group = entry.kind == "Ladybug" ? 1 : entry.group_size;
    // With two enemies in four places a group of 3 is cut to 2. In a full row the free places are
    // 0 and the group is raised to 1, the case where `spawn_enemy` has to make room.
    group = std::max(1, std::min(group, kPlaces - enemy_count()));
    std::vector<std::shared_ptr<Enemy>> spawned;
    for (int i = 0; i < group; ++i) {
        SpawnOptions spawn;
        const bool last = i == group - 1;
        // The first entry of a wave is the one that leaves `wave_max - 1`. The order of the tests
        // decides when several fit: in a wave of one entry with a group of 2, the first enemy is
        // `wave_first` and the second `wave_last`; a lone one is `wave_first`.
        if (i == 0 && wave_remaining == wave_max - 1) {
            spawn.spawn_indicator = SPAWN_INDICATOR::wave_first;
        } else if (wave_remaining == 0 && last) {
            spawn.spawn_indicator = SPAWN_INDICATOR::wave_last;
        } else if (i == 0 && is_first) {
            spawn.spawn_indicator = SPAWN_INDICATOR::turn_first;
        } else if (last) {
            spawn.spawn_indicator = SPAWN_INDICATOR::turn_last;
        }
        auto enemy = spawn_enemy(entry.kind, spawn);
        if (run_.is_finished() && !run_.is_won()) return false;
        if (enemy) spawned.push_back(std::move(enemy));
        run_.change_enemies_left(run_.enemies_left() - 1);
    }
    // Arrival abilities wait until the whole group has been placed, so they act on the finished
    // row. `spawned` keeps each enemy alive even if an earlier one's ability removes it.
    for (const auto& enemy : spawned) {
        enemy->spawn_abilities();
        if (run_.is_finished() && !run_.is_won()) return false;
    }
    return true;
}

// ---- The enemy turn -------------------------------------------------------------------------

bool EnemiesHolder::wants_arrival(int number) const {
    // The first arrival needs only a wave with entries left. More come only if the row was empty
    // at the heat step and still has room: a second from heat 5, or at any heat in endless, and a
    // third from heat 9. There is never a fourth.
    if (wave_remaining <= 0) return false;
    if (number == 0) return true;
    if (!turn_.in_heat || enemy_count() >= kPlaces) return false;
    if (number == 1) return heat > 4 || run_.is_endless();
    if (number == 2) return heat > 8;
    return false;
}

EnemyTurnResult EnemiesHolder::end_enemy_turn() {
    // A call made from inside a running step would work on the same `turn_`, so it is turned away
    // without touching it.
    if (in_turn_call_) {
        console_line("enemy row: the enemy turn cannot begin again from inside itself");
        return EnemyTurnResult::held;
    }
    in_turn_call_ = true;
    const EnemyTurnResult result = run_enemy_turn();
    in_turn_call_ = false;
    return result;
}

// Each pass does one small piece of work and stores where it stands. `held` leaves `turn_` as it
// is, so the next call resumes there; only a turn that reaches its end clears it and returns
// `done`.
EnemyTurnResult EnemiesHolder::run_enemy_turn() {
    if (turn_.step == TurnStep::idle) {
        turn_ = TurnState{};
        turn_.step = TurnStep::death_check;
    }
    // The enemies that will act are fixed when a step begins, so one arriving during the step gets
    // no action in it. The list does not own them: an enemy freed meanwhile fails to lock and is
    // passed over.
    const auto take_snapshot = [this] {
        turn_.snapshot.clear();
        for (const auto& enemy : get_alive_enemies()) turn_.snapshot.emplace_back(enemy);
        turn_.next = 0;
    };
    while (turn_.step != TurnStep::idle) {
        if (run_.is_finished()) return EnemyTurnResult::held;
        // Events left by the previous piece of work run before the next enemy acts or arrives. If
        // they cannot run out, the flag stays set and the drain is tried again on resuming,
        // without repeating the action that caused them.
        if (turn_.drain_pending) {
            if (!run_.run_event_list_out()) return EnemyTurnResult::held;
            turn_.drain_pending = false;
            continue;
        }
        switch (turn_.step) {
            case TurnStep::death_check:
                death_check();
                turn_.step = TurnStep::persistents;
                break;
            case TurnStep::persistents:
                run_.persistents_enemy_turn();
                // Taken after the persistents have acted, so enemies they bring in or remove are
                // already accounted for.
                take_snapshot();
                turn_.step = TurnStep::turn_end;
                break;
            case TurnStep::turn_end:
                // An enemy that has left the row meanwhile still takes its turn.
                if (turn_.next < turn_.snapshot.size()) {
                    if (auto enemy = turn_.snapshot[turn_.next++].lock()) {
                        // `next` has already moved on, so a hold during the drain cannot give this
                        // enemy a second turn end.
                        enemy->turn_end();
                        turn_.drain_pending = true;
                    }
                } else {
                    empty_space_fix_animate();
                    turn_.step = TurnStep::heat;
                }
                break;
            case TurnStep::heat:
                // Judged after the turn ends and before the arrivals. An empty row adds 1, any
                // other takes off 2 but stops at 0: from 4, an empty row gives 5 and so a second
                // arrival; a turn with enemies then gives 3.
                turn_.in_heat = enemy_count() == 0;
                heat = turn_.in_heat ? heat + 1 : std::max<std::int64_t>(heat - 2, 0);
                if (run_.is_endgame()) {
                    // Nobody arrives in the end game.
                    turn_.stop_after_turn_start = true;
                    take_snapshot();
                    turn_.step = TurnStep::turn_start;
                } else {
                    turn_.step = TurnStep::arrivals;
                }
                break;
            case TurnStep::arrivals:
                if (wants_arrival(turn_.arrivals)) {
                    const bool is_first = turn_.arrivals == 0;
                    // Counted before the arrival, and the step stays the same: after the drain the
                    // loop comes back here and asks about the next number.
                    ++turn_.arrivals;
                    if (!arrive(is_first)) return EnemyTurnResult::held;
                    turn_.drain_pending = true;
                } else {
                    turn_.step = TurnStep::endgame;
                }
                break;
            case TurnStep::endgame:
                // Looked at after the arrivals, so the end game can begin in the same turn that
                // sends the last entry of the last wave.
                if (wave == kWavesPerCycle && wave_remaining == 0 && !run_.is_endgame() && !run_.is_endless())
                    run_.begin_endgame();
                // A new snapshot, so this turn's arrivals take part in the turn start although
                // they had no turn end.
                take_snapshot();
                turn_.step = TurnStep::turn_start;
                break;
            case TurnStep::turn_start:
                if (turn_.next < turn_.snapshot.size()) {
                    if (auto enemy = turn_.snapshot[turn_.next++].lock()) enemy->turn_start();
                } else {
                    empty_space_fix_animate();
                    turn_.step = turn_.stop_after_turn_start ? TurnStep::idle : TurnStep::finish;
                }
                break;
            case TurnStep::finish:
                run_.record_enemy_progress(wave);
                free_graveyard();
                turn_.step = TurnStep::idle;
                break;
            case TurnStep::idle:
                break;
        }
    }
    turn_ = TurnState{};
    return EnemyTurnResult::done;
}

// ---- What the event runner calls ------------------------------------------------------------

void EnemiesHolder::death_check() {
    // Holds the dead alive once `vacate` has dropped the row's own pointers; `start_death` and
    // `die` still need them.
    std::vector<std::shared_ptr<Enemy>> dead;
    for (const auto& enemy : _enemies)
        if (enemy && enemy->_health <= 0) dead.push_back(enemy);
    // All leave at once: every place is emptied and every death animation begun before the
    // first death abilities act.
    for (const auto& enemy : dead) {
        vacate(*enemy);
        // Victory is judged before the death abilities act, and can come only with the last enemy
        // to leave, when the count reaches 0.
        check_victory();
        enemy->start_death();
    }
    for (const auto& enemy : dead) enemy->die();
    // Closes the gaps without cues; the moves are shown by the next `empty_space_fix_animate`,
    // which finds them by `shown_place`.
    empty_space_fix();
}

void EnemiesHolder::take_action() {
    empty_space_fix_animate();
    check_ready();
}

// ---- Targets and damage ---------------------------------------------------------------------

std::vector<std::shared_ptr<Enemy>> EnemiesHolder::get_enemies(const std::vector<int>& targets,
                                                               const Enemy* left_out) {
    // A list of just -2 asks for the rearmost enemy that can be targeted, and just -1 for a random
    // one, the only case that uses `left_out`. Any other list is read as places: empty, immune and
    // out-of-range ones are skipped, order is kept, and a place named twice gives its enemy twice.
    std::vector<std::shared_ptr<Enemy>> found;
    if (targets.size() == 1 && targets[0] == -2) {
        for (int place = kPlaces - 1; place >= 0; --place) {
            const auto& enemy = _enemies[static_cast<std::size_t>(place)];
            if (enemy && !enemy->immune) return {enemy};
        }
        return found;
    }
    if (targets.size() == 1 && targets[0] == -1) {
        if (auto enemy = pick_random_enemy(left_out)) found.push_back(std::move(enemy));
        return found;
    }
    for (int place : targets) {
        if (place < 0 || place >= kPlaces) continue;
        const auto& enemy = _enemies[static_cast<std::size_t>(place)];
        if (enemy && !enemy->immune) found.push_back(enemy);
    }
    return found;
}

std::shared_ptr<Enemy> EnemiesHolder::pick_random_enemy(const Enemy* left_out) {
    std::vector<std::shared_ptr<Enemy>> candidates;
    for (const auto& enemy : _enemies)
        if (enemy && enemy->_health > 0 && !enemy->immune && enemy.get() != left_out) candidates.push_back(enemy);
    // Returns before `pick_index`, so it is never asked to choose from nothing and no random
    // number is spent.
    if (candidates.empty()) return nullptr;
    return candidates[run_.random().pick_index(candidates.size())];
}

// Goes by places, not health: an enemy at 0 health is included until `death_check` takes it out.
std::vector<std::shared_ptr<Enemy>> EnemiesHolder::get_alive_enemies() const {
    std::vector<std::shared_ptr<Enemy>> alive;
    for (const auto& enemy : _enemies)
        if (enemy) alive.push_back(enemy);
    return alive;
}

int EnemiesHolder::enemy_count() const {
    return static_cast<int>(std::count_if(_enemies.begin(), _enemies.end(),
                                          [](const auto& enemy) { return enemy != nullptr; }));
}

std::int64_t EnemiesHolder::damage(Enemy& enemy, std::int64_t amount, const EventPtr& event) {
    return enemy.hit(amount, event);
}

// ---- Leaving the row ------------------------------------------------------------------------

void EnemiesHolder::vacate(const Enemy& enemy) {
    for (auto& place : _enemies)
        if (place.get() == &enemy) place.reset();
}

// The pointer passed must not be the row's own element, because `vacate` resets that one and `die`
// is called through `enemy` afterwards.
void EnemiesHolder::remove_enemy(const std::shared_ptr<Enemy>& enemy) {
    if (!enemy) return;
    vacate(*enemy);
    check_victory();
    enemy->die();
}

void EnemiesHolder::runaway(const std::shared_ptr<Enemy>& enemy) {
    if (!enemy) return;
    enemy->_last_token_to_damage = Subject();
    // The graveyard keeps the enemy alive after it leaves its place, until the finish step frees
    // it.
    add_to_graveyard(enemy);
    cue(EnemyRunAwayCue{Handle<Enemy>(enemy)}, true);
    enemy->shown_place = -1;
    // Unlike a dying enemy, which acts after its place is emptied, a fleeing one acts while it
    // still stands in the row.
    enemy->runaway();
    vacate(*enemy);
    // However the last enemy left, an empty row in the end game is the victory.
    check_victory();
}

void EnemiesHolder::add_to_graveyard(const std::shared_ptr<Enemy>& enemy) {
    // An enemy is kept once, so it gets a single freed cue.
    if (std::find(graveyard_.begin(), graveyard_.end(), enemy) == graveyard_.end()) graveyard_.push_back(enemy);
}

void EnemiesHolder::free_graveyard() {
    for (const auto& enemy : graveyard_) cue(EnemyFreedCue{Handle<Enemy>(enemy)});
    graveyard_.clear();
}

// Either place may be empty. `shown_place` is left alone, so the next `empty_space_fix_animate`
// cues both moves.
void EnemiesHolder::swap_places(int a, int b) {
    if (a < 0 || b < 0 || a >= kPlaces || b >= kPlaces || a == b) return;
    auto& first = _enemies[static_cast<std::size_t>(a)];
    auto& second = _enemies[static_cast<std::size_t>(b)];
    std::swap(first, second);
    if (first) first->_index = a;
    if (second) second->_index = b;
}

// Moves everyone forward and keeps their order: A, gap, C, gap becomes A, C. `next` never passes
// `place`, and when they differ the place at `next` is empty, so no enemy is overwritten.
void EnemiesHolder::empty_space_fix() {
    int next = 0;
    for (int place = 0; place < kPlaces; ++place) {
        auto& enemy = _enemies[static_cast<std::size_t>(place)];
        if (!enemy) continue;
        if (place != next) _enemies[static_cast<std::size_t>(next)] = std::move(enemy);
        // Asked after every event: an enemy already in its place is left untouched.
        if (Enemy& moved = *_enemies[static_cast<std::size_t>(next)]; moved._index != next) moved._index = next;
        ++next;
    }
}

void EnemiesHolder::empty_space_fix_animate() {
    empty_space_fix();
    std::vector<std::shared_ptr<Enemy>> moving;
    for (const auto& enemy : _enemies)
        if (enemy && enemy->shown_place != enemy->_index) moving.push_back(enemy);
    // All moves start together; waiting for the last is waiting for all of them.
    for (std::size_t i = 0; i < moving.size(); ++i) {
        cue(EnemyMoveCue{Handle<Enemy>(moving[i]), moving[i]->_index, false}, i + 1 == moving.size());
        moving[i]->shown_place = moving[i]->_index;
    }
}

void EnemiesHolder::check_ready() {
    // Matches the full-row case of `spawn_enemy`: with arrivals left and no free place, the front
    // enemy is the one that will attack. Anything that changes the row or `wave_remaining`
    // therefore has to lead back here.
    const bool front_must_attack = enemy_count() == kPlaces && wave_remaining > 0;
    for (int place = 0; place < kPlaces; ++place) {
        const auto& enemy = _enemies[static_cast<std::size_t>(place)];
        if (enemy) enemy->ready((front_must_attack && place == 0) || enemy->has_ready_ability());
    }
}

void EnemiesHolder::check_victory() {
    // The check for a finished run keeps a second call from winning again, since several ways of
    // leaving the row end here.
    if (!run_.is_endgame() || enemy_count() != 0 || run_.is_finished()) return;
    run_.add_event({make_event(SOURCE_TYPES::comp, TYPES::game_end)}, InsertAt::end());
    run_.victory();
}

// ---- Saved form -----------------------------------------------------------------------------

void EnemiesHolder::save_enemies(std::vector<EnemySave>& saves) const {
    refill_records(saves, _enemies, [](const Enemy& enemy, EnemySave& record) { enemy.save_enemy(record); });
}

void EnemiesHolder::load_enemies(const std::vector<EnemySave>& saves) {
    for (const EnemySave& save : saves) {
        // Places come from the order of the saves, each taking the first free one.
        const int place = first_empty_place();
        if (place < 0) {
            console_line("enemy row: more than four saved enemies; \"" + save._name + "\" is left out");
            continue;
        }
        auto enemy = std::make_shared<Enemy>(this);
        enemy->load_enemy(save);
        // Set after loading, so the place given here holds whatever `load_enemy` put there.
        enemy->_index = place;
        _enemies[static_cast<std::size_t>(place)] = std::move(enemy);
    }
    empty_space_fix();
    for (const auto& enemy : _enemies) {
        if (!enemy) continue;
        cue(EnemyMoveCue{Handle<Enemy>(enemy), enemy->_index, true});
        enemy->shown_place = enemy->_index;
    }
    check_ready();
}

}  // namespace tierfall
