// The first fifteen bad daily modifiers, "Bad_1" to "Bad_15": weaker damage, hearts lost to the
// market and to the enemies, stronger arrivals, a restless enemy row and the changes the run
// goes through at its ninth wave.
#include <algorithm>
#include <any>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/core/manifest.hpp"
#include "rules/core/performer_cues.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/enemies/enemy_ability_helpers.hpp"
#include "rules/enemies/enemy_run_seam.hpp"
#include "rules/market/market.hpp"
#include "rules/market/persistent.hpp"
#include "rules/persistents/daily_modifier.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;
using Arrival = std::pair<std::shared_ptr<Enemy>, SPAWN_INDICATOR>;

// The wave at whose end the late modifiers strike, and before which the rerolls are withheld.
constexpr std::int64_t kTurningWave = 9;

// Where the modifier's flights start: the daily's marker beside the board, or the modifier itself
// while no marker shows.
Subject marker_of(Token& modifier) {
    if (const auto* daily = dynamic_cast<DailyModifier*>(&modifier))
        if (const std::shared_ptr<Persistent> shown = daily->marker.lock()) return shown->as_subject();
    return modifier.as_subject();
}

// The daily takes a heart: "Daily attacked you for 1" in the log and, with `flight`, the hit
// flying from the marker to the health bar (waited for). The daily is what cost the heart when
// the run is lost.
void daily_hits_the_hearts(Token& modifier, RunContext& run, bool flight) {
    if (flight) {
        FlightCue hit;
        hit.kind = FlightCue::Kind::attack;
        hit.source = marker_of(modifier);
        FlightTarget hearts;
        hearts.hearts = true;
        hit.targets.push_back(hearts);
        run.stage().play(Cue{std::move(hit), true});
    }
    run.records().x_log("LOG_FORMAT_ATTACKED_YOU", "", DailyAbility::log_source(run), {}, 1);
    run.enemy_row().set_last_enemy(modifier.get_local_name());
    run.records().change_hearts(run.records().hearts() - 1);
}

// The current wave, read as a modifier's power: 1 outside a run.
Stat wave_or_one(const Token& modifier) {
    const RunContext* run = modifier.run();
    return run ? std::max<Stat>(run->records().wave(), 1) : 1;
}

// ---- Damage checks -----------------------------------------------------------------------------

// Every token of the lowest tier whose set card attacks hits for exactly 2, whatever buffs and
// powers it has. Checks that come after this one in the pipeline are worked out first, on a copy,
// so that the amount still ends at 2.
class FlatLowestAttacker final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_1", {T::damage_check});
    static constexpr double kDamage = 2;
    FlatLowestAttacker() : DailyAbility(kDef) {}

    void damage_check(Token& modifier, StatCheck& check) override {
        RunContext* run = modifier.run();
        if (!run || !check.is_damage() || !check.subject) return;
        const std::optional<int> tier = lowest_attacking_tier(*run);
        if (!tier || check.subject->_tier != *tier) return;
        check.add(kDamage - added_after(modifier, *run, check) - check.amount);
    }

private:
    static std::optional<int> lowest_attacking_tier(const RunContext& run) {
        const std::vector<std::shared_ptr<Token>> cards = run.card_set().set_tokens();
        for (std::size_t at = 0; at < cards.size(); ++at)
            if (cards[at] && cards[at]->has_tag(T::attack)) return static_cast<int>(at) + 1;
        return std::nullopt;
    }

    // What the damage checks of the persistents behind this modifier would add; the subject's
    // aura is left as it was.
    static double added_after(Token& modifier, RunContext& run, const StatCheck& check) {
        const std::vector<std::shared_ptr<Token>> checkers = run.get_persistents(T::damage_check);
        const auto self = std::find_if(checkers.begin(), checkers.end(),
                                       [&](const std::shared_ptr<Token>& checker) { return checker.get() == &modifier; });
        if (self == checkers.end()) return 0;
        const double aura = check.subject->_aura_damage;
        StatCheck trial = check;
        for (auto next = std::next(self); next != checkers.end(); ++next)
            if (*next) (*next)->damage_check(trial);
        check.subject->_aura_damage = aura;
        return trial.amount - check.amount;
    }
};

// Tokens of the even tiers deal 2 less.
class EvenTiersWeaker final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_2", {T::damage_check}, 2);
    EvenTiersWeaker() : DailyAbility(kDef) {}

protected:
    std::optional<double> check_change(Token&, const Token& piece, StatKind stat) override {
        const bool even_tier = piece._tier >= 2 && piece._tier <= 8 && piece._tier % 2 == 0;
        if (stat != StatKind::damage || !even_tier) return std::nullopt;
        return -static_cast<double>(_power);
    }
};

// ---- Hearts ------------------------------------------------------------------------------------

// Skipping a market costs a heart (the hit flies from the marker); every heart an enemy or a
// Mark takes is followed by one more.
struct HeartCostRow {
    KindDef def;
    bool flight;
};
constexpr HeartCostRow kHeartCosts[] = {
    {daily_def("Bad_4", {T::skipped}), true},
    {daily_def("Bad_14", {T::enemy_attack}), false},
};

template <std::size_t Row>
class HeartCost final : public DailyAbility {
public:
    HeartCost() : DailyAbility(kHeartCosts[Row].def) {}

    std::any take_action(Token& modifier, const std::any&) override {
        if (RunContext* run = modifier.run()) daily_hits_the_hearts(modifier, *run, kHeartCosts[Row].flight);
        return {};
    }
};

// Buying an upgraded token costs a heart.
class UpgradesCostAHeart final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_6", {T::card_selected});
    UpgradesCostAHeart() : DailyAbility(kDef) {}

    std::any take_action(Token& modifier, const std::any& misc) override {
        RunContext* run = modifier.run();
        const auto* bought = std::any_cast<std::vector<std::shared_ptr<Token>>>(&misc);
        if (!run || !bought || bought->empty() || !bought->front() || !bought->front()->_upgraded) return {};
        daily_hits_the_hearts(modifier, *run, false);
        return {};
    }
};

// Once the wave has sent its last enemy, a full row costs a heart at every enemy turn.
class FullRowCostsAHeart final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_15", {T::enemy_turn});
    static constexpr int kFullRow = 4;
    FullRowCostsAHeart() : DailyAbility(kDef) {}

    std::any take_action(Token& modifier, const std::any&) override {
        RunContext* run = modifier.run();
        if (!run || run->records().enemies_to_send() != 0 || run->records().is_endgame() ||
            run->enemy_count() != kFullRow)
            return {};
        daily_hits_the_hearts(modifier, *run, true);
        return {};
    }
};

// ---- Arrivals ----------------------------------------------------------------------------------

// A modifier that changes the new enemies that are no bosses and have abilities.
class ArrivalModifier : public DailyAbility {
public:
    using DailyAbility::DailyAbility;

    std::any take_action(Token&, const std::any& misc) override {
        const auto* arrival = std::any_cast<Arrival>(&misc);
        if (!arrival || !arrival->first) return {};
        Enemy& enemy = *arrival->first;
        if (enemy._is_boss || arrival->second == SPAWN_INDICATOR::boss || enemy._abilities.empty() ||
            !enemy._abilities.front())
            return {};
        arrive(enemy, arrival->second);
        return {};
    }

protected:
    virtual void arrive(Enemy& enemy, SPAWN_INDICATOR indicator) = 0;
};

// The last enemy of every wave has its first ability twice.
class LastArrivalDoubled final : public ArrivalModifier {
public:
    static constexpr KindDef kDef = daily_def("Bad_5", {T::spawn_enemy});
    LastArrivalDoubled() : ArrivalModifier(kDef) {}

private:
    void arrive(Enemy& enemy, SPAWN_INDICATOR indicator) override {
        if (indicator != SPAWN_INDICATOR::wave_last) return;
        const std::string first(enemy._abilities.front()->name());
        enemy.add_ability(first);
    }
};

// Every enemy that arrives by the wave has a mystery for its first ability.
class FirstAbilityMystery final : public ArrivalModifier {
public:
    static constexpr KindDef kDef = daily_def("Bad_8", {T::spawn_enemy});
    static constexpr std::string_view kMystery = "QuestionMark";
    FirstAbilityMystery() : ArrivalModifier(kDef) {}

private:
    void arrive(Enemy& enemy, SPAWN_INDICATOR indicator) override {
        if (indicator == SPAWN_INDICATOR::special) return;
        enemy._abilities.front()->setup(kMystery);
        enemy.show_abilities();
    }
};

// ---- The enemy turn ----------------------------------------------------------------------------

// At every enemy turn the row is shuffled; an Eternity always goes to the back.
class RowShuffled final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_9", {T::enemy_turn});
    static constexpr std::string_view kLast = "Eternity";
    RowShuffled() : DailyAbility(kDef) {}

    std::any take_action(Token& modifier, const std::any&) override {
        RunContext* run = modifier.run();
        if (!run) return {};
        RunEnemies& row = run->enemy_row();
        std::vector<std::shared_ptr<Enemy>> order = row.living_enemies();
        if (order.empty()) return {};
        run->random().shuffle(order);
        std::stable_partition(order.begin(), order.end(),
                              [](const std::shared_ptr<Enemy>& enemy) { return enemy->_name != kLast; });
        for (std::size_t place = 0; place < order.size(); ++place) {
            const int to = static_cast<int>(place);
            if (order[place]->_index != to) row.swap_places(to, order[place]->_index);
        }
        row.move_into_places();
        return {};
    }
};

// At every enemy turn the front enemy heals by the wave's number.
class FrontEnemyHeals final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_13", {T::enemy_turn});
    static constexpr std::string_view kProjectile = "Heal";
    FrontEnemyHeals() : DailyAbility(kDef) {}

    Stat get_power(Token& modifier) override { return wave_or_one(modifier); }

    std::any take_action(Token& modifier, const std::any&) override {
        RunContext* run = modifier.run();
        if (!run) return {};
        const std::shared_ptr<Enemy> front = run->enemy_row().enemy_at(0);
        if (!front || front->_health <= 0) return {};
        const Stat amount = wave_or_one(modifier);
        run->records().value_log("buff", amount, log_source(*run), enemy_subject(*front));
        FlightCue heal;
        heal.projectile = std::string(kProjectile);
        heal.source = marker_of(modifier);
        heal.targets.push_back(FlightTarget{enemy_subject(*front)});
        run->stage().play(Cue{std::move(heal), true});
        heal_enemy(*front, amount);
        front->act_animation(false);
        return {};
    }
};

// ---- Waves -------------------------------------------------------------------------------------

// The run starts one wave later.
class StartOneWaveLater final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_3", {T::start_game});
    StartOneWaveLater() : DailyAbility(kDef) {}

protected:
    void started(Token& modifier) override {
        if (RunContext* run = modifier.run()) run->records().set_wave(run->records().wave() + 1);
    }
};

// On the last turn of every wave a Tea fills each empty cell.
class TeaAtTheWavesEnd final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_7", {T::end_passive});
    static constexpr std::string_view kTea = "Tea";
    TeaAtTheWavesEnd() : DailyAbility(kDef) {}

    void event_check(Token& modifier, const EventPtr& event, const InsertAt&) override {
        RunContext* run = modifier.run();
        if (!run || !event || event->_type != TYPES::turn_end || run->records().enemies_to_send() != 0 ||
            run->records().is_endgame())
            return;
        const int empty = static_cast<int>(empty_cells(*run).size());
        if (empty == 0) return;
        EventPtr teas = make_event(SOURCE_TYPES::persistent, TYPES::create);
        teas->_payload = std::string(kTea);
        teas->_quantity = empty;
        add_event(modifier, {std::move(teas)});
    }
};

// At the end of the ninth wave one card of the set that is not upgraded falls back to its basic
// token.
class CardFallsBack final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_10", {T::wave_end});
    static constexpr std::string_view kProjectile = "Transform";
    CardFallsBack() : DailyAbility(kDef) {}

    std::any take_action(Token& modifier, const std::any& misc) override {
        RunContext* run = modifier.run();
        const auto* ended = std::any_cast<std::int64_t>(&misc);
        if (!run || !ended || *ended != kTurningWave) return {};
        const std::vector<std::shared_ptr<Token>> cards = run->card_set().set_tokens();
        std::vector<int> tiers;
        for (std::size_t at = 0; at < cards.size() && at < Manifest::basics.size(); ++at)
            if (cards[at] && !cards[at]->_upgraded && !is_basic_name(cards[at]->_token_name))
                tiers.push_back(static_cast<int>(at) + 1);
        if (tiers.empty()) return {};
        const int tier = tiers[run->random().pick_index(tiers.size())];
        FlightCue transform;
        transform.projectile = std::string(kProjectile);
        transform.source = marker_of(modifier);
        FlightTarget icon{cards[static_cast<std::size_t>(tier - 1)]->as_subject()};
        icon.tier_icon = tier;
        transform.targets.push_back(icon);
        run->stage().play(Cue{std::move(transform), true});
        run->card_set().set_card(tier, Manifest::basics[static_cast<std::size_t>(tier - 1)], false, true);
        return {};
    }
};

// At the end of the ninth wave the enemies evolve: one more nightmare.
class NightmareAtTheNinth final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_11", {T::end_passive});
    NightmareAtTheNinth() : DailyAbility(kDef) {}

    void event_check(Token& modifier, const EventPtr& event, const InsertAt&) override {
        RunContext* run = modifier.run();
        if (!run || !event || event->_type != TYPES::wave_end || run->records().wave() != kTurningWave) return;
        modifier.show_text(run->translate("TEXT_EVOLVE"));
        run->add_random_nightmare();
    }
};

// No rerolls are earned until the market before wave 9: the restriction is lifted at the end of
// wave 8, and a run continued from wave 9 on is not restricted again.
class NoRerollsBeforeTheNinth final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def("Bad_12", {T::start_game, T::end_passive});
    static constexpr std::int64_t kLastRestricted = kTurningWave - 1;
    NoRerollsBeforeTheNinth() : DailyAbility(kDef) {}

    void event_check(Token& modifier, const EventPtr& event, const InsertAt&) override {
        RunContext* run = modifier.run();
        if (!run || !event || event->_type != TYPES::wave_end || run->records().wave() != kLastRestricted) return;
        run->records().set_market_modifier(MarketModifiers::NO_REROLLS, false);
    }

protected:
    void restore(Token& modifier) override {
        RunContext* run = modifier.run();
        if (run && run->records().wave() < kTurningWave)
            run->records().set_market_modifier(MarketModifiers::NO_REROLLS, true);
    }
};

}  // namespace
}  // namespace tierfall

REGISTER_DAILY("Bad_1", tierfall::FlatLowestAttacker)
REGISTER_DAILY("Bad_2", tierfall::EvenTiersWeaker)
REGISTER_DAILY("Bad_3", tierfall::StartOneWaveLater)
REGISTER_DAILY("Bad_4", tierfall::HeartCost<0>)
REGISTER_DAILY("Bad_5", tierfall::LastArrivalDoubled)
REGISTER_DAILY("Bad_6", tierfall::UpgradesCostAHeart)
REGISTER_DAILY("Bad_7", tierfall::TeaAtTheWavesEnd)
REGISTER_DAILY("Bad_8", tierfall::FirstAbilityMystery)
REGISTER_DAILY("Bad_9", tierfall::RowShuffled)
REGISTER_DAILY("Bad_10", tierfall::CardFallsBack)
REGISTER_DAILY("Bad_11", tierfall::NightmareAtTheNinth)
REGISTER_DAILY("Bad_12", tierfall::NoRerollsBeforeTheNinth)
REGISTER_DAILY("Bad_13", tierfall::FrontEnemyHeals)
REGISTER_DAILY("Bad_14", tierfall::HeartCost<1>)
REGISTER_DAILY("Bad_15", tierfall::FullRowCostsAHeart)
