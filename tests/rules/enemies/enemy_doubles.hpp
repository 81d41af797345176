// A stand-in for the run as the enemy row sees it, and small test abilities.
//
// FakeEnemyRun keeps the run's hearts, flags, generator and progression in plain fields and
// journals what it is asked to do. Events go to a real EventsRunner when one is attached (the
// double is then also the runner's RunSeam), else they are only kept in `queued`.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/console.hpp"
#include "rules/core/events_runner.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy_mapping.hpp"
#include "rules/enemies/hearts_and_camera.hpp"
#include "tests/rules/console_capture.hpp"

namespace tierfall::testing {

class FakeEnemyRun final : public EnemyRunSeam, public RunSeam {
public:
    // The run.
    int difficulty_ = 2;
    int hearts = 4;
    bool finished = false;
    bool won = false;
    bool endgame = false;
    bool endless = false;
    int victories = 0;
    std::string master_seed = "TEST";
    RandomGenerator rng{7};
    int enemies_left_ = 100;
    std::vector<std::int64_t> waves_shown;
    double progress = 100.0;
    // Events.
    EventsRunner* runner = nullptr;
    std::vector<EventPtr> queued;
    std::vector<EventPtr> shown;
    // Persistents.
    int enemy_turn_calls = 0;
    int enemy_attack_calls = 0;
    std::vector<std::string> spawn_seen;  // "<kind> <indicator position>"
    std::vector<std::string> die_seen;
    std::function<void()> on_enemy_turn;
    // Pieces: decides what the enemy side learns about a subject.
    std::function<PieceFacts(const Subject&)> facts;
    // Progression.
    std::vector<std::string> discovered;
    std::int64_t runs = 0;
    std::vector<std::string> unlocked;
    std::vector<std::int64_t> progress_recorded;
    // Text and presentation.
    std::vector<std::string> log_lines;
    RecordingStage recording;
    // The runner's side.
    int actions = 4;
    std::function<void()> on_take_action;

    // ---- EnemyRunSeam ---------------------------------------------------------------------

    int difficulty() const override { return difficulty_; }
    int health() const override { return hearts; }
    void change_health(int value) override {
        const int next = clamp_hearts(value);
        cue_health_change(recording, hearts, next);
        hearts = next;
        if (hearts == 0) finished = true;
    }
    bool is_finished() const override { return finished; }
    bool is_won() const override { return won; }
    void victory() override {
        if (finished) return;
        ++victories;
        finished = true;
        won = true;
        cue_victory_flash(recording);
    }
    bool is_endgame() const override { return endgame; }
    void begin_endgame() override { endgame = true; }
    bool is_endless() const override { return endless; }
    // What the run's endless choice does to the flags.
    void go_endless() {
        endless = true;
        endgame = false;
        finished = false;
    }

    RandomGenerator& random() override { return rng; }
    void generate_seed(std::string_view name) override { rng.seed_text(master_seed + std::string(name)); }
    int enemies_left() const override { return enemies_left_; }
    void change_enemies_left(int count) override { enemies_left_ = count; }
    void change_enemy_wave(std::int64_t wave, bool) override { waves_shown.push_back(wave); }
    void change_enemy_progress(double percent) override { progress = percent; }

    void add_event(std::vector<EventPtr> events, const InsertAt& at) override {
        if (runner) {
            runner->add_event(std::move(events), at);
        } else {
            queued.insert(queued.end(), events.begin(), events.end());
        }
    }
    void show_to_listeners(const EventPtr& event) override {
        shown.push_back(event);
        if (runner) runner->check_event_checks(event);
    }
    bool run_event_list_out() override {
        if (!runner) return !finished;
        for (;;) {
            const StepResult result = runner->run_next_event();
            if (result == StepResult::idle) return true;
            if (result == StepResult::held) return false;
        }
    }

    void persistents_enemy_turn() override {
        ++enemy_turn_calls;
        if (on_enemy_turn) on_enemy_turn();
    }
    void persistents_spawn_enemy(const std::shared_ptr<Enemy>& enemy, SPAWN_INDICATOR indicator) override {
        spawn_seen.push_back(enemy->_name + " " + std::to_string(static_cast<int>(indicator)));
    }
    void persistents_enemy_attack() override { ++enemy_attack_calls; }
    void persistents_die_enemy(const std::shared_ptr<Enemy>& enemy) override { die_seen.push_back(enemy->_name); }

    PieceFacts piece_facts(const Subject& subject) const override {
        return facts ? facts(subject) : PieceFacts{};
    }

    const std::vector<std::string>& discovered_enemies() const override { return discovered; }
    void check_discover_enemy(std::string_view name) override { discover_enemy(discovered, name); }
    std::int64_t finished_runs() const override { return runs; }
    bool is_unlocked(std::string_view name) const override {
        return std::find(unlocked.begin(), unlocked.end(), name) != unlocked.end();
    }
    void record_enemy_progress(std::int64_t wave) override { progress_recorded.push_back(wave); }

    std::string translate(std::string_view key) const override { return std::string(key); }
    void log(std::string_view format, LogFields fields) override {
        std::string line(format);
        for (const auto& [name, value] : fields) line += " " + name + "=" + value;
        log_lines.push_back(line);
    }
    Stage& stage() override { return recording; }

    // ---- RunSeam (for an attached runner) -------------------------------------------------

    int actions_left() const override { return actions; }
    void set_user_waiting() override {}
    double player_animation_speed() const override { return 1.0; }
    void take_action() override {
        if (on_take_action) on_take_action();
    }
};

// A test ability with hooks given as functions; it carries the tags it is given.
class ScriptedAbility final : public EnemyAbility {
public:
    explicit ScriptedAbility(std::vector<ENEMY_TAG_TYPES> tags) : tags_(std::move(tags)) {}
    std::function<void(Enemy&)> on_spawn, on_death, on_turn_end, on_turn_start, on_remove, on_runaway;
    std::function<std::int64_t(Enemy&, std::int64_t)> on_damage;

    void setup(EnemyAbilityNode& node) override {
        _tags = tags_;
        EnemyAbility::setup(node);
    }
    void spawn(Enemy& e) override { call(on_spawn, e); }
    void death(Enemy& e) override { call(on_death, e); }
    void turn_end(Enemy& e) override { call(on_turn_end, e); }
    void turn_start(Enemy& e) override { call(on_turn_start, e); }
    void remove(Enemy& e) override { call(on_remove, e); }
    void runaway(Enemy& e) override { call(on_runaway, e); }
    std::int64_t damage(Enemy& e, std::int64_t amount, const EventPtr&) override {
        return on_damage ? on_damage(e, amount) : amount;
    }

private:
    static void call(const std::function<void(Enemy&)>& hook, Enemy& e) {
        if (hook) hook(e);
    }
    std::vector<ENEMY_TAG_TYPES> tags_;
};

// Gives the enemy a scripted ability under a name (last in its list) and returns the ability.
inline std::shared_ptr<ScriptedAbility> give(Enemy& enemy, const std::string& name,
                                             std::vector<ENEMY_TAG_TYPES> tags) {
    auto ability = std::make_shared<ScriptedAbility>(std::move(tags));
    auto node = std::make_shared<EnemyAbilityNode>(enemy);
    enemy._abilities.push_back(node);
    node->setup(name, ability);
    return ability;
}

// The kinds in the row, front to back, "-" for an empty place.
// The names of the enemy's abilities, in its order.
inline std::vector<std::string> ability_names(const Enemy& enemy) {
    std::vector<std::string> names;
    for (const auto& node : enemy._abilities) names.push_back(node->name());
    return names;
}

inline std::vector<std::string> row_names(const EnemiesHolder& holder) {
    std::vector<std::string> names;
    for (const auto& enemy : holder.places()) names.push_back(enemy ? enemy->_name : "-");
    return names;
}

// A row filled directly with enemies of the given kinds and health (no arrivals, no cues).
inline std::vector<std::shared_ptr<Enemy>> fill_row(EnemiesHolder& holder,
                                                    const std::vector<std::string>& kinds,
                                                    std::int64_t health = 10) {
    std::vector<std::shared_ptr<Enemy>> made;
    for (const std::string& kind : kinds) {
        SpawnOptions options;
        options.custom_health = health;
        options.abilities = false;
        made.push_back(holder.spawn_enemy(kind, options));
    }
    return made;
}

}  // namespace tierfall::testing
