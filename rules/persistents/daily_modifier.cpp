/*
 * Ties a daily modifier to the run's life: state kept outside it is restored both at the start and
 * on resetup, while `started` runs on the start path alone, so a restored run does not repeat
 * one-time effects such as shuffling extra pieces in.
 */
#include "rules/persistents/daily_modifier.hpp"

#include <memory>
#include <utility>

#include "rules/core/run_context.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/core/token.hpp"
#include "rules/persistents/again.hpp"

namespace tierfall {

void DailyAbility::initialize() {
    KindAbility::initialize();
    // The check keeps the tag single when the row already names it.
    if (!has_tag(TAG_TYPES::daily)) _tags.push_back(TAG_TYPES::daily);
}

void DailyAbility::start_game(Token& modifier) {
    restore(modifier);
    started(modifier);
}

void DailyAbility::resetup(Token& modifier) {
    KindAbility::resetup(modifier);
    restore(modifier);
}

void DailyAbility::damage_check(Token& modifier, StatCheck& check) {
    if (!check.subject) return;
    // No value leaves the check untouched.
    if (const std::optional<double> change = check_change(modifier, *check.subject, check.stat)) check.add(*change);
}

Subject DailyAbility::log_source(const RunContext& run) { return Subject(run.translate("LABEL_DAILY")); }

Subject DailyAbility::log_player(const RunContext& run) { return Subject(run.translate("LOG_YOU")); }

void DailyAbility::copy_right_after(Token& modifier, const EventPtr& event, bool say_again) {
    if (!event || is_copy(*event)) return;
    repeat_again(modifier, event, say_again);
}

Enemy* DailyAbility::arrival_as(const std::any& misc, SPAWN_INDICATOR how) {
    using Arrival = std::pair<std::shared_ptr<Enemy>, SPAWN_INDICATOR>;
    // The pointer form of `any_cast` gives null for another payload type instead of throwing.
    const auto* arrival = std::any_cast<Arrival>(&misc);
    if (!arrival || !arrival->first || arrival->second != how || arrival->first->_is_boss) return nullptr;
    return arrival->first.get();
}

}  // namespace tierfall
