/*
 * Keeps the row of persistents in creation order and turns the tag of a moment into calls on the
 * persistents that carry it. Adding, removing or returning a piece ends in `position_anomolies`,
 * which hands the stage the whole row afresh. Dispatch runs over a copied list and asks `holds`
 * before each call, so a hook may create or remove persistents while it runs. The day's modifiers
 * are read from the seam at each query and not stored here, so they take part in dispatch but not
 * in name search or removal.
 */
#include "rules/market/persistents_holder.hpp"

#include <algorithm>

#include "base/console.hpp"
#include "rules/core/run_context.hpp"
#include "rules/market/persistent_hooks.hpp"

namespace tierfall {

// ---- Layout ------------------------------------------------------------------------------------

namespace {
constexpr double kStep = 100;
constexpr std::size_t kColumnHeight = 5;
constexpr std::size_t kLastColumn = 3;
constexpr std::size_t kPhoneColumns = 7;
}  // namespace

std::vector<RowOffset> row_offsets(std::size_t counted, std::size_t in_all, RowLayout layout) {
    std::vector<RowOffset> offsets;
    offsets.reserve(counted);
    for (std::size_t index = 0; index < counted; ++index) {
        const double offset = kStep * static_cast<double>(index);
        if (layout == RowLayout::desktop) {
            // The column stops at 3, so the fourth one takes everything from index 15 on and grows
            // past five items: index 7 gives {-100, 200}, index 22 gives {-300, 700}.
            const std::size_t column = std::min(index / kColumnHeight, kLastColumn);
            const double shift = kStep * static_cast<double>(kColumnHeight * column);
            offsets.push_back({-kStep * static_cast<double>(column), offset - shift});
        } else {
            // More than seven in all: squeezed so that the last one stands at 600.
            const double x = in_all > kPhoneColumns
                                 ? offset * static_cast<double>(kPhoneColumns - 1) /
                                       static_cast<double>(in_all - 1)
                                 : offset;
            // With 11 in all, index 10 stands at 1000 * 6 / 10 = 600. If two of the 11 are dead,
            // the last counted index is 8 and stands at 480, so the row is narrower while they are
            // still in the list.
            offsets.push_back({x, 0});
        }
    }
    return offsets;
}

RowOffset next_row_offset(std::size_t index, RowLayout layout) {
    if (layout == RowLayout::phone)
        return {kStep * static_cast<double>(std::min(index, kPhoneColumns)), 0};
    // Column times five is at most `index`, so the unsigned subtraction below cannot wrap. Index 6
    // gives column 1 and {-100, 100}.
    const std::size_t column = std::min(index / kColumnHeight, kLastColumn);
    return {-kStep * static_cast<double>(column),
            kStep * static_cast<double>(index - kColumnHeight * column)};
}

// ---- The held persistents ----------------------------------------------------------------------

std::shared_ptr<PersistentsHolder> PersistentsHolder::create(RunContext& run,
                                                             PersistentsRunSeam& seam) {
    return std::make_shared<PersistentsHolder>(run, seam);
}

std::shared_ptr<Persistent> PersistentsHolder::create_persistent(std::string_view name,
                                                                 bool upgraded) {
    // It joins the row before `setup`, so anything setup calls already finds it held.
    // `shared_from_this` needs a holder owned by a shared_ptr and throws std::bad_weak_ptr
    // otherwise.
    auto persistent = Persistent::create(&run_);
    add_persistent(persistent);
    persistent->setup(shared_from_this(), name, 0, upgraded);
    return persistent;
}

void PersistentsHolder::presetup(Token& persistent) {
    if (auto* held = dynamic_cast<Persistent*>(&persistent)) held->presetup();
}

void PersistentsHolder::take_action(Token& persistent, const std::any& misc) {
    if (auto* held = dynamic_cast<Persistent*>(&persistent)) held->take_action(misc);
}

void PersistentsHolder::set_persistent_value(Token& persistent, std::int64_t value, std::int64_t max) {
    if (auto* held = dynamic_cast<Persistent*>(&persistent)) held->set_persistent_value(value, nullptr, max);
}

void PersistentsHolder::add_persistent(std::shared_ptr<Persistent> persistent) {
    // Null is ignored, but a persistent already in the row is not detected and would be listed
    // twice.
    if (!persistent) return;
    persistents_.push_back(persistent);
    persistent->spawn();
    position_anomolies();
}

std::shared_ptr<Persistent> PersistentsHolder::find_persistent(std::string_view name) const {
    for (const auto& persistent : persistents_)
        if (persistent->_token_name == name) return persistent;
    return nullptr;
}

void PersistentsHolder::remove_persistent(const std::shared_ptr<Persistent>& persistent) {
    const auto found = std::find(persistents_.begin(), persistents_.end(), persistent);
    if (found == persistents_.end()) return;
    // Held here until it has played its death, whatever the row does meanwhile.
    const std::shared_ptr<Persistent> leaving = *found;
    // `persistent` may refer to an element of this very list, which the erase shifts or ends, so
    // only `leaving` is used from here on. Erasing before `die` means that whatever the death sets
    // off no longer finds it held.
    persistents_.erase(found);
    leaving->die();
    position_anomolies();
}

std::vector<std::shared_ptr<Persistent>> PersistentsHolder::get_persistents(
    std::optional<TAG_TYPES> tag) const {
    std::vector<std::shared_ptr<Persistent>> found;
    each_persistent(tag, [&](const std::shared_ptr<Persistent>& persistent) { found.push_back(persistent); });
    return found;
}

// Compares by address, not by name, so a new persistent with the name of a removed one does not
// count as the old one.
bool PersistentsHolder::holds(const Persistent& persistent) const {
    const auto same = [&](const std::shared_ptr<Persistent>& held) {
        return held.get() == &persistent;
    };
    if (std::any_of(persistents_.begin(), persistents_.end(), same)) return true;
    const auto& modifiers = seam_.daily_modifiers();
    return std::any_of(modifiers.begin(), modifiers.end(), same);
}

void PersistentsHolder::remove_sports() {
    // Collected first because `remove_persistent` erases from `persistents_`, which would
    // invalidate a loop running over it.
    std::vector<std::shared_ptr<Persistent>> sports;
    for (const auto& persistent : persistents_)
        if (persistent->has_tag(TAG_TYPES::practiced)) sports.push_back(persistent);

    const std::shared_ptr<Persistent> research = find_persistent("Sports");
    if (research && research->_token_ability && research->_token_ability->_power >= 3) {
        research->show_text(run_.translate("TEXT_RETAIN"));
        for (const auto& sport : sports) {
            // Halves upwards: 7 points become 3 + 1 = 4, and a sport with 1 point stays at 1.
            const Stat points = sport->_countdown;
            sport->set_persistent_value(points / 2 + points % 2);
        }
        return;
    }
    for (const auto& sport : sports) remove_persistent(sport);
}

std::shared_ptr<Persistent> PersistentsHolder::choose_random_nightmare() {
    seam_.generate_seed("NIGHTMARE");
    seam_.random().shuffle(nightmares_);
    std::optional<std::string_view> chosen;
    // There is no break, so each free name replaces the one before and the last free one wins: if
    // the order ends in Abacus, Swarm, OneShot and OneShot is held, Swarm is chosen.
    for (std::string_view name : nightmares_)
        if (!find_persistent(name)) chosen = name;
    if (!chosen) {
        console_line("Every nightmare is held already; none is added");
        return nullptr;
    }
    return create_persistent(*chosen);
}

RowOffset PersistentsHolder::get_next_location(RowLayout layout) const {
    // The two modifiers count as one place, because the row shows the single daily marker in their
    // stead.
    const std::size_t daily = seam_.daily_modifiers().empty() ? 0 : 1;
    return next_row_offset(persistents_.size() + daily, layout);
}

// ---- Hooks by tag ------------------------------------------------------------------------------

std::vector<std::shared_ptr<Persistent>> PersistentsHolder::snapshot(TAG_TYPES tag) const {
    return get_persistents(tag);
}

void PersistentsHolder::persistent_check(const std::any& misc, TAG_TYPES tag) {
    persistent_check(misc, tag, {});
}

void PersistentsHolder::persistent_check(const std::any& misc, TAG_TYPES tag,
                                         const EachPersistent& around) {
    const std::optional<TakeActionMoment> moment = take_action_moment(tag);
    if (!moment || moment->call == HookCall::itself) return;
    // The copied list shares ownership, so a persistent removed by an earlier hook is still a
    // valid object when `holds` is asked about it. Tags are read only when the list is made, not
    // again before each call.
    for (const std::shared_ptr<Persistent>& persistent : snapshot(tag)) {
        if (!holds(*persistent)) continue;
        if (around.before) around.before(*persistent);
        persistent->take_action(misc);
        // Events are run only for `each_then_events`. When the run stands still, the whole check
        // ends here: the remaining persistents do not act, and `after` is not called even for the
        // one that just did.
        if (moment->call == HookCall::each_then_events && !seam_.run_event_list_out()) return;
        if (around.after) around.after(*persistent);
    }
}

void PersistentsHolder::attain(Persistent& power) {
    // Called directly because `persistent_check` refuses moments marked `itself`. It does not ask
    // whether the power is held.
    if (power.has_tag(TAG_TYPES::attain)) power.take_action();
}

void PersistentsHolder::start_game() {
    // Uses the same copy and `holds` check as `persistent_check`, but calls a different hook, so
    // the moment table is not consulted.
    for (const std::shared_ptr<Persistent>& persistent : snapshot(TAG_TYPES::start_game))
        if (holds(*persistent)) persistent->start_game();
}

void PersistentsHolder::collect_listeners(ListenerGroup group, ListenerList& out) {
    TAG_TYPES tag{};
    // Every case must set the tag or return. A new group without a case would go on with the
    // value-initialised tag and collect by that.
    switch (group) {
        case ListenerGroup::start_passive:
            tag = TAG_TYPES::start_passive;
            break;
        case ListenerGroup::end_passive:
            tag = TAG_TYPES::end_passive;
            break;
        case ListenerGroup::after_passive:
            tag = TAG_TYPES::after_passive;
            break;
        case ListenerGroup::board:
        case ListenerGroup::set_cards:
            return;
    }
    each_persistent(tag, [&](const std::shared_ptr<Persistent>& persistent) { out.push_back(persistent); });
}

// ---- Saving ------------------------------------------------------------------------------------

void PersistentsHolder::save_persistents(std::vector<TokenSave>& saves) const {
    refill_records(saves, persistents_, [](const Token& persistent, TokenSave& record) { persistent.save_token(record, true); });
}

void PersistentsHolder::save_daily(std::vector<TokenSave>& saves) const {
    // Written apart from the held persistents because `load_persistents` turns each record it gets
    // into a held one.
    refill_records(saves, seam_.daily_modifiers(),
                   [](const Token& modifier, TokenSave& record) { modifier.save_token(record, true); });
}

// The row is not emptied first, so loading while persistents are held adds to them. Each one goes
// through the full creation, spawn included, before its saved state is laid over it.
void PersistentsHolder::load_persistents(const std::vector<TokenSave>& saves) {
    for (const TokenSave& save : saves)
        create_persistent(save._token_name)->load_persistent(save);
}

// ---- TokenHolder -------------------------------------------------------------------------------

void PersistentsHolder::return_home(Token&) {
    position_anomolies();
}

void PersistentsHolder::remove_token(Token& piece) {
    const auto found = std::find_if(persistents_.begin(), persistents_.end(),
                                    [&](const auto& held) { return held.get() == &piece; });
    if (found == persistents_.end()) return;
    // The erase may drop the last reference and destroy `piece`, so it must not be touched after
    // this.
    persistents_.erase(found);
    position_anomolies();
}

void PersistentsHolder::position_anomolies() {
    PersistentsRowCue row;
    if (const std::shared_ptr<Persistent> marker = seam_.daily_marker()) {
        row.items.push_back({marker, marker->move_override});
        ++row.in_all;
    }
    // Dead persistents add to `in_all` but not to `items`, which are the two counts `row_offsets`
    // takes. A marker and eight held persistents, one of them dead, give 8 items and 9 in all.
    for (const auto& persistent : persistents_) {
        ++row.in_all;
        if (!persistent->dead) row.items.push_back({persistent, persistent->move_override});
    }
    run_.stage().play(Cue{std::move(row), false});
}

}  // namespace tierfall
