// The challenges' rule persistents that change the enemies as they arrive, and what becomes of
// them when they die.
#include <algorithm>
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/random.hpp"
#include "rules/core/event.hpp"
#include "rules/core/kind_def.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/enemies/enemy_catalogue.hpp"
#include "rules/enemies/enemy_run_seam.hpp"
#include "rules/persistents/challenge.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;
using Arrival = std::pair<std::shared_ptr<Enemy>, SPAWN_INDICATOR>;

bool one_in_two(RunContext& run) { return run.random().randi_range(0, 1) == 1; }

// ---- BountyHunter -------------------------------------------------------------------------------

// Half the enemies arrive with a bounty on them; of those, half one step further along the
// health sequence, the others with one more ability of the run's pool.
class BountyHunter final : public KindAbility {
public:
    static constexpr KindDef kDef = challenge_rule_def("BountyHunter", {T::spawn_enemy, T::challenge});
    BountyHunter() : KindAbility(kDef) {}

    std::any take_action(Token& persistent, const std::any& misc) override {
        RunContext* run = persistent.run();
        const auto* arrival = std::any_cast<Arrival>(&misc);
        if (!run || !arrival || !arrival->first || arrival->second == SPAWN_INDICATOR::special) return {};
        if (!one_in_two(*run)) return {};
        Enemy& enemy = *arrival->first;
        enemy.add_ability("Bounty");
        if (one_in_two(*run)) {
            // The sequence's last entry is as far as it goes; a health beyond it stays.
            const std::int64_t stronger = std::min(fibbonacci_steps_up(enemy._health, 1), fibbonacci_sequence.back());
            if (stronger <= enemy._health) return {};
            enemy._starting_health = stronger;
            enemy.change_health(stronger);
            return {};
        }
        const std::vector<std::string> pool = run->enemy_row().discovered_abilities();
        if (!pool.empty()) enemy.add_ability(pool[run->random().pick_index(pool.size())]);
        return {};
    }
};

// ---- Disguise -----------------------------------------------------------------------------------

// Once a turn the first enemy killed becomes the spawner's next piece: the run's enemy kinds are
// tokens of their tier in the enemies pack (8 at most), which the market never offers. Every
// enemy but the bosses and the flies brings candy.
class Disguise final : public KindAbility {
public:
    static constexpr KindDef kDef =
        challenge_rule_def("Disguise", {T::spawn_enemy, T::challenge, T::die_enemy, T::end_passive, T::start_game});
    static constexpr std::string_view kKeptOut[] = {"Paleontology", "RedDragon", "OnlineOrder"};
    static constexpr std::string_view kNeverToken = "Eternity";
    static constexpr std::string_view kFly = "Fly";
    static constexpr int kHighestTier = 8;
    Disguise() : KindAbility(kDef) {}

    // The references are made at the start; a continued run brings them back with its saved
    // spawnables, in their order.
    void start_game(Token& persistent) override {
        RunContext* run = persistent.run();
        if (!run) return;
        for (const std::string& name : run->enemy_row().mapped_kinds()) {
            if (name == kNeverToken) continue;
            const std::shared_ptr<Token> reference = run->card_set().create_spawnable(name);
            if (!reference) continue;
            reference->_tier = tier_of(*run, name);
            reference->_is_spawnable = true;
        }
        run->card_set().create_spawnable(kFly);
        resetup(persistent);
    }
    void resetup(Token& persistent) override {
        RunContext* run = persistent.run();
        if (!run) return;
        for (const std::string_view name : kKeptOut) run->records().add_to_market_blacklist(name);
        for (const std::string& name : run->enemy_row().mapped_kinds()) run->records().add_to_market_blacklist(name);
    }

    std::any take_action(Token& persistent, const std::any& misc) override {
        RunContext* run = persistent.run();
        if (!run) return {};
        if (const auto* arrival = std::any_cast<Arrival>(&misc)) {
            if (arrival->first && !arrival->first->_is_boss && arrival->first->_name != kFly)
                arrival->first->add_ability("Candy");
        } else if (const auto* dead = std::any_cast<std::shared_ptr<Enemy>>(&misc)) {
            if (*dead && persistent._active) convert(persistent, *run, (*dead)->_name);
        }
        return {};
    }

    void callback(Token& persistent, const Subject&) override { persistent.activate(false); }

    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        if (event && event->_type == TYPES::turn_start) persistent.activate(true);
    }

private:
    // The kind's tier in the enemies pack when listed there at 8 or below, else 8.
    static int tier_of(RunContext& run, std::string_view name) {
        if (const Manifest* catalogue = run.card_set().catalogue())
            for (const TokenEntry& entry : catalogue->enemies_pack())
                if (entry.name == name) return std::min(entry.tier, kHighestTier);
        return kHighestTier;
    }

    // Only a kind the rule made a token of is converted (not the bosses of a difficulty, nor
    // "Eternity"): any other kill leaves the rule waiting for the next one.
    static bool convertible(RunContext& run, std::string_view name) {
        if (name == kFly) return true;
        if (name == kNeverToken) return false;
        const std::vector<std::string> kinds = run.enemy_row().mapped_kinds();
        return std::ranges::find(kinds, name) != kinds.end();
    }

    void convert(Token& persistent, RunContext& run, const std::string& name) {
        if (!convertible(run, name) || !run.pieces().spawner_piece()) return;
        persistent.activate(false);
        persistent.show_text(run.translate("TEXT_CONVERT"));
        EventPtr transform = make_event(SOURCE_TYPES::persistent, TYPES::transform);
        transform->_primary = SpawnerSubject{};
        transform->_secondary = name;
        EventPtr rest = make_event(SOURCE_TYPES::persistent, TYPES::callback);
        rest->_primary = persistent.as_subject();
        persistent.add_events({std::move(transform), std::move(rest)}, InsertAt::front());
    }
};

}  // namespace
}  // namespace tierfall

REGISTER_CHALLENGE_RULE("BountyHunter", tierfall::BountyHunter)
REGISTER_CHALLENGE_RULE("Disguise", tierfall::Disguise)
