/*
 * Runs one enemy: its ordered list of ability nodes, its health, its hits and attacks, its death
 * and its saved record. Hits, turns, arrival, death and running away all reach the abilities
 * through `dispatch`, which copes with hooks that change the list while it is being walked. What
 * the player sees goes out as cues to the holder's stage, and effects on the run go through the
 * holder's run seam. `hit` only lowers the health; the row's death check later finds enemies at 0
 * or below, takes them out and lets them die. Nearly everything here works without a holder too,
 * with cues going to a null stage and run effects skipped.
 */
#include "rules/enemies/enemy.hpp"

#include <algorithm>
#include <utility>

#include "base/console.hpp"
#include "base/saturating.hpp"
#include "rules/core/token.hpp"
#include "rules/core/utils.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy_catalogue.hpp"
#include "rules/enemies/enemy_save.hpp"
#include "rules/enemies/hearts_and_camera.hpp"

namespace tierfall {

namespace {

// More hook calls than this in one pass means abilities keep adding abilities to themselves.
constexpr int kMaxDispatchCalls = 1024;

// One shared stage, built on first use, so an enemy without a holder can send cues with no null
// check at each call.
NullStage& no_stage() {
    static NullStage stage;
    return stage;
}

}  // namespace

// `int_limit` is a marker rather than an amount: it is shown as "NaN", and `hit` takes nothing
// from an enemy that has it.
std::string enemy_health_text(std::int64_t health) {
    return health == int_limit ? std::string("NaN") : std::to_string(health);
}

std::string enemy_key(std::string_view name) { return "ENEMY_" + to_capitals(name); }

// Null while the enemy has no holder; a non-null result therefore also proves that `holder_` can
// be used.
EnemyRunSeam* Enemy::run() const {
    return holder_ ? &holder_->run() : nullptr;
}

RunContext* Enemy::content_window() const {
    EnemyRunSeam* seam = run();
    return seam ? seam->content_window() : nullptr;
}

Stage& Enemy::stage() const {
    return holder_ ? holder_->stage() : no_stage();
}

void Enemy::cue(CueBody body, bool wait) const {
    stage().show(std::move(body), wait);
}

// Sends the whole icon list afresh, without the inactive nodes. An ability object may adjust its
// own icon; a node without one shows just its name and power.
void Enemy::show_abilities() {
    EnemyAbilitiesCue icons;
    icons.enemy = Handle<Enemy>(weak_from_this().lock());
    for (const NodePtr& node : _abilities) {
        if (!node->active()) continue;
        EnemyAbilityIcon icon;
        icon.name = node->name();
        icon.power = node->power();
        if (node->ability()) node->ability()->look(*this, icon);
        icons.icons.push_back(std::move(icon));
    }
    cue(std::move(icons));
}

// A current health that is missing or 0 falls back to the starting health: 7 of 20 gives 7, 0 of
// 20 gives 20. Health is set before the abilities are added, so their setup finds it in place.
// Abilities are appended to the list, not swapped for the old ones.
void Enemy::setup(std::string_view enemy_name, std::int64_t starting_health,
                  const std::vector<std::string>& abilities,
                  std::optional<std::int64_t> current_health) {
    _name = std::string(enemy_name);
    const std::string key = enemy_key(enemy_name);
    _local_name = Utils::get_base_name(run() ? run()->translate(key) : key);
    cue(EnemyKindCue{Handle<Enemy>(weak_from_this().lock()), _name});
    change_health(current_health && *current_health != 0 ? *current_health : starting_health);
    _starting_health = starting_health;
    for (const std::string& ability : abilities) add_ability(ability);
}

// ---- Abilities ------------------------------------------------------------------------------

Enemy::NodePtr Enemy::add_ability(std::string_view name, bool is_first) {
    auto node = std::make_shared<EnemyAbilityNode>(*this);
    if (is_first) {
        _abilities.insert(_abilities.begin(), node);
    } else {
        _abilities.push_back(node);
    }
    // The node is already in the list here, so whatever its setup triggers can find it by name.
    node->setup(name);
    return node;
}

// The first node of that name, active or not; null when there is none.
Enemy::NodePtr Enemy::find_ability(std::string_view name) const {
    for (const NodePtr& node : _abilities)
        if (node->name() == name) return node;
    return nullptr;
}

bool Enemy::has_ready_ability() const {
    return std::any_of(_abilities.begin(), _abilities.end(), [](const NodePtr& node) {
        return node->active() && node->has_tag(ENEMY_TAG_TYPES::ready);
    });
}

// Takes out only the first node of that name and calls no `remove` hook, unlike
// `remove_all_abilities`. An unknown name changes nothing and redraws nothing.
void Enemy::remove_ability(std::string_view name) {
    auto it = std::find_if(_abilities.begin(), _abilities.end(),
                           [name](const NodePtr& node) { return node->name() == name; });
    if (it == _abilities.end()) return;
    _abilities.erase(it);
    show_abilities();
}

// A "Boulder" keeps everything. The `remove` hooks of inactive nodes run as well, since only the
// tag is checked, and `removed` keeps the nodes alive until all hooks are done.
void Enemy::remove_all_abilities() {
    if (_name == "Boulder") return;
    // The list is emptied first, so what a `remove` hook adds stays.
    const std::vector<NodePtr> removed = std::exchange(_abilities, {});
    for (const NodePtr& node : removed) {
        const auto ability = node->ability();
        if (ability && ability->has_tag(ENEMY_TAG_TYPES::remove)) ability->remove(*this);
    }
    show_abilities();
}

// Infection stacks on a single node, added at the front when missing so that it comes first in
// later passes. The sum saturates instead of overflowing.
Enemy::NodePtr Enemy::add_infection(std::int64_t amount) {
    NodePtr node = find_ability("Infection");
    if (!node) node = add_ability("Infection", true);
    node->set_power(sat_add(node->power(), amount));
    return node;
}

// Calls each wanted ability at most once, front to back, searching the live list again after every
// call. With A, B, C: if B removes A, the pass goes on at C; if B removes itself, it restarts at
// the front, skips A as visited and reaches C. A node added behind the current one is still
// called, while one added before it is normally passed over. `wanted` is asked just before each
// call, so a node switched off midway is skipped.
template <typename Wanted, typename Call>
void Enemy::dispatch(Wanted wanted, Call call) {
    // Keeps the enemy alive to the end of the pass, even if a hook drops the last other owner.
    const auto keep_alive = weak_from_this().lock();
    std::vector<NodePtr> visited;
    for (int calls = 0; calls < kMaxDispatchCalls; ++calls) {
        // Checked before every call: once the run is lost, the remaining abilities stay silent,
        // while a won run lets them go on.
        if (const EnemyRunSeam* seam = run(); seam && seam->is_finished() && !seam->is_won()) return;
        // Go on after the node called last, where it stands now; from the front when it is gone.
        std::size_t from = 0;
        if (!visited.empty()) {
            auto last = std::find(_abilities.begin(), _abilities.end(), visited.back());
            if (last != _abilities.end()) from = static_cast<std::size_t>(last - _abilities.begin()) + 1;
        }
        NodePtr next;
        for (std::size_t i = from; i < _abilities.size(); ++i) {
            const NodePtr& node = _abilities[i];
            if (std::find(visited.begin(), visited.end(), node) != visited.end()) continue;
            if (!wanted(*node)) continue;
            next = node;
            break;
        }
        if (!next) return;
        // Holding the node itself, not just its address, keeps a new node from reusing a removed
        // one's address and being taken for visited.
        visited.push_back(next);
        // Held for the call: a hook may replace or take away its own ability.
        const std::shared_ptr<EnemyAbility> ability = next->ability();
        if (ability) call(*ability);
    }
    console_line("enemy " + _name + ": an ability pass stopped after too many calls");
}

void Enemy::dispatch_tag(ENEMY_TAG_TYPES tag, void (EnemyAbility::*hook)(Enemy&)) {
    dispatch([tag](const EnemyAbilityNode& node) { return node.active() && node.has_tag(tag); },
             [this, hook](EnemyAbility& ability) { (ability.*hook)(*this); });
}

// ---- Hits, attacks and the turn -------------------------------------------------------------

std::int64_t Enemy::hit(std::int64_t damage, const EventPtr& event) {
    const std::int64_t incoming = damage;
    std::int64_t amount = damage;
    const auto damage_node = [](bool scarf) {
        return [scarf](const EnemyAbilityNode& node) {
            return node.active() && node.has_tag(ENEMY_TAG_TYPES::damage) && (node.name() == "Scarf") == scarf;
        };
    };
    const auto apply = [this, &amount, &event](EnemyAbility& ability) {
        amount = ability.damage(*this, amount, event);
    };
    // Two passes, so that "Scarf" sees the amount left by all other damage abilities, wherever it
    // stands in the list.
    dispatch(damage_node(false), apply);
    dispatch(damage_node(true), apply);
    // Comes after the abilities, so their hooks still run for an enemy that loses nothing; the
    // clamp below stops a negative result from healing.
    if (_health == int_limit) amount = 0;
    amount = std::max<std::int64_t>(amount, 0);

    // A hit without an event leaves the earlier token in place.
    if (event) _last_token_to_damage = event->_source_token;
    const Handle<Enemy> self(weak_from_this().lock());
    cue(HitNumberCue{self, amount, amount < incoming});
    // Health may go below 0, and the overkill matters to `die`: from 5, a hit of 5 leaves 0 and a
    // hit of 8 leaves -3. The full 8 is returned, not the 5 that were there.
    change_health(sat_sub(_health, amount));
    const HitShake shake = hit_shake(amount);
    cue(EnemyAnimationCue{self, "Hit"});
    cue(EnemySoundCue{self, EnemySoundCue::Sound::hit, shake.volume_db});
    cue(CameraShakeCue{shake.seconds, shake.strength});
    return amount;
}

// Shows a hit without touching the health.
void Enemy::infect() {
    const Handle<Enemy> self(weak_from_this().lock());
    cue(EnemyAnimationCue{self, "Hit"});
    cue(EnemySoundCue{self, EnemySoundCue::Sound::hit, 0.0});
    cue(CameraShakeCue{1.0, 0.1});
}

void Enemy::attack(bool animate, int damage) {
    EnemyRunSeam* seam = run();
    if (!seam) return;
    // Set before the heart is taken, because that loss may end the run and this name is then
    // shown.
    holder_->last_enemy = _name;
    seam->log("LOG_FORMAT_ATTACKED_YOU", {{"{SRC}", _local_name}, {"{PWR}", std::to_string(damage)}});
    const Handle<Enemy> self(weak_from_this().lock());
    cue(EnemyAnimationCue{self, "Attack"}, animate);
    cue(HeartBulletCue{self}, true);
    seam->change_health(seam->health() - damage);
    // A lost run hears no more; the persistents react only while it goes on or has been won.
    if (seam->is_finished() && !seam->is_won()) return;
    seam->persistents_enemy_attack();
}

void Enemy::ready(bool flag) {
    // A dead enemy keeps its old mark, so the ready or idle animation can't replace its death.
    if (_health <= 0) return;
    is_ready = flag;
    if (stage().reads_cues()) cue(EnemyAnimationCue{Handle<Enemy>(weak_from_this().lock()), flag ? "Ready" : "Idle"});
}

// Plays the animation and enters the graveyard once, however often it is called. The graveyard
// then shares ownership until it is freed.
void Enemy::start_death() {
    if (death_started_) return;
    death_started_ = true;
    const auto self = weak_from_this().lock();
    cue(EnemyAnimationCue{Handle<Enemy>(self), "Die"});
    if (holder_ && self) holder_->add_to_graveyard(self);
}

// The enemy enters the graveyard before its death hooks run, and the persistents hear of the death
// last, unless the run is lost by then.
void Enemy::die() {
    const auto self = weak_from_this().lock();
    start_death();
    // A "Fly" splits off only from an overkill.
    dispatch(
        [this](const EnemyAbilityNode& node) {
            return node.active() && node.has_tag(ENEMY_TAG_TYPES::death) && !(node.name() == "Fly" && _health == 0);
        },
        [this](EnemyAbility& ability) { ability.death(*this); });
    EnemyRunSeam* seam = run();
    if (!seam || !self || (seam->is_finished() && !seam->is_won())) return;
    seam->persistents_die_enemy(self);
}

void Enemy::change_health(std::int64_t value) {
    _health = value;
    if (stage().reads_cues()) cue(EnemyHealthCue{Handle<Enemy>(weak_from_this().lock()), value});
}

void Enemy::spawn_animation() {
    cue(EnemyAnimationCue{Handle<Enemy>(weak_from_this().lock()), "Spawn"});
}

void Enemy::act_animation(bool hit) {
    cue(EnemyAnimationCue{Handle<Enemy>(weak_from_this().lock()), hit ? "Hit" : "Hit_noflash"});
    if (!hit) act();
}

void Enemy::act() {
    if (quiet) return;
    cue(EnemySoundCue{Handle<Enemy>(weak_from_this().lock()), EnemySoundCue::Sound::act, 0.0});
}

// `sleeping` is cleared after the hooks, so they can still see it; `turn_start` does the same.
void Enemy::turn_end() {
    dispatch_tag(ENEMY_TAG_TYPES::turn_end, &EnemyAbility::turn_end);
    sleeping = false;
}

void Enemy::turn_start() {
    dispatch_tag(ENEMY_TAG_TYPES::turn_start, &EnemyAbility::turn_start);
    sleeping = false;
}

void Enemy::spawn_abilities() {
    dispatch_tag(ENEMY_TAG_TYPES::spawn, &EnemyAbility::spawn);
}

void Enemy::runaway() {
    // No filter here: inactive and untagged abilities hear it too.
    dispatch([](const EnemyAbilityNode&) { return true; },
             [this](EnemyAbility& ability) { ability.runaway(*this); });
}

// ---- Saved form -----------------------------------------------------------------------------

EnemySave Enemy::save_enemy() const {
    EnemySave save;
    save_enemy(save);
    return save;
}

void Enemy::save_enemy(EnemySave& save) const {
    save._name = _name;
    save._health = _health;
    save._starting_health = _starting_health;
    save._is_boss = _is_boss;
    save._enemy_info = _enemy_info;
    save._abilities.resize(_abilities.size());
    std::size_t disabled = 0;
    for (std::size_t i = 0; i < _abilities.size(); ++i) {
        const NodePtr& node = _abilities[i];
        save._abilities[i] = node->name();
        if (node->active()) continue;
        // Overwrites the old entries and grows only when they run out, so their storage is reused;
        // the resize after the loop cuts leftovers. Three old names and two disabled nodes end as
        // two names.
        if (disabled == save._disabled_abilities.size()) save._disabled_abilities.emplace_back();
        save._disabled_abilities[disabled++] = node->name();
    }
    save._disabled_abilities.resize(disabled);
    const NodePtr infection = find_ability("Infection");
    save._infection = infection ? infection->power() : 0;
}

void Enemy::load_enemy(const EnemySave& save) {
    // Set before `setup`, so that it is there while the abilities are being added.
    _enemy_info = save._enemy_info;
    setup(save._name, save._starting_health, save._abilities, save._health);
    _is_boss = save._is_boss;
    for (const std::string& name : save._disabled_abilities) {
        auto it = std::find_if(_abilities.begin(), _abilities.end(), [&name](const NodePtr& node) {
            // Asking for an active node lets duplicates work: two disabled entries of one name
            // switch off two nodes, not the first one twice.
            return node->active() && node->name() == name;
        });
        if (it != _abilities.end()) (*it)->activate(false);
    }
    // The node itself came back with the ability names; just its power is still to be restored,
    // and 0 means there was nothing to store.
    if (save._infection != 0)
        if (const NodePtr infection = find_ability("Infection")) infection->set_power(save._infection);
}

}  // namespace tierfall
