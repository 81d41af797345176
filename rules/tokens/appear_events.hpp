// What the kinds that act when they appear build alike: the events they queue (destructions,
// creations, buffs, triggers, thrown pictures), a base whose hooks gather a kind's events from
// the board at the moment they run, and a base for the listeners that hear through a filter.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "rules/core/event.hpp"
#include "rules/core/token_ability.hpp"

namespace tierfall {

class RunContext;
class Token;

// A kind whose appear (and destroy) hook reads the run when it runs and queues what it finds in
// front. Given events (a listener's), a hook queues those instead, as the base does.
class AppearKind : public KindAbility {
public:
    using KindAbility::KindAbility;

    void appear(Token& piece, std::vector<EventPtr> events = {}) override;
    void destroy(Token& piece, std::vector<EventPtr> events = {}) override;

protected:
    virtual std::vector<EventPtr> on_appear(Token& piece, RunContext& run);
    // The default does nothing: most of these kinds act only when they appear.
    virtual std::vector<EventPtr> on_destroy(Token& piece, RunContext& run);
};

// A kind that does alike when it appears and, when tagged destroy, when destroyed.
class AppearAndDestroyKind : public AppearKind {
public:
    using AppearKind::AppearKind;

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) final;
    std::vector<EventPtr> on_destroy(Token& piece, RunContext& run) final;
    virtual std::vector<EventPtr> act(Token& piece, RunContext& run, bool destroyed) = 0;
};

// A listener whose filter is a rule on the queued event: each event it hears goes to the base
// listener (its passive or countdown trigger, at `at`); it ignores the rest.
class HearingKind : public KindAbility {
public:
    using KindAbility::KindAbility;

    void event_check(Token& piece, const EventPtr& event, const InsertAt& at) override;

protected:
    virtual bool hears(Token& piece, const Event& event) = 0;
};

// The source type of a hook that acts both when its piece appears and when it is destroyed.
inline SOURCE_TYPES hook_source(bool destroyed) {
    return destroyed ? SOURCE_TYPES::destroyed : SOURCE_TYPES::appear;
}

EventPtr destroy_event(Token& target, SOURCE_TYPES source_type = SOURCE_TYPES::appear);
// A creation of what the subject names (a kind's name, a tier, the spawner's piece, a piece to
// copy), repeated `quantity` times, on `cell` while it is empty, else on a random empty cell.
EventPtr create_event(Subject what, SOURCE_TYPES source_type = SOURCE_TYPES::appear, int quantity = 1,
                      BoardIndex cell = BoardIndex::none());
// `count` separate creations of the same thing, each on a random empty cell, added to `events`.
// No more than the board holds are queued: the rest could only find it full.
void create_each(std::vector<EventPtr>& events, const Subject& what, Stat count,
                 SOURCE_TYPES source_type = SOURCE_TYPES::appear);
// A craft of "Whiskey" or "Cocktail" repeated `quantity` times.
EventPtr craft_event(std::string name, Stat quantity, SOURCE_TYPES source_type = SOURCE_TYPES::appear);
// A buff of the stat on the subject (none: the whole set).
EventPtr buff_event(Subject target, BUFF_TYPES buff_type, Stat amount,
                    SOURCE_TYPES source_type = SOURCE_TYPES::appear, bool animate = true);
EventPtr trigger_event(Subject target, TRIGGER_TYPES trigger_type, bool animate,
                       SOURCE_TYPES source_type = SOURCE_TYPES::appear);
// A picture thrown from the source at every target; `emoji` draws it as that kind's picture.
// Null for no target.
EventPtr throw_event(std::string projectile, const std::vector<Subject>& targets, bool emoji = false);
// The eater eats the food without using it up and without the eating animation.
EventPtr feed_event(Subject eater, Subject food);
EventPtr research_event(Token& target, Stat amount, SOURCE_TYPES source_type = SOURCE_TYPES::appear);
EventPtr practice_event(std::string sport, Stat amount, SOURCE_TYPES source_type = SOURCE_TYPES::appear);
// The attacking offers of the markets to come deal that much more damage.
EventPtr future_event(Stat amount, SOURCE_TYPES source_type = SOURCE_TYPES::appear);

// Throws a "Trigger" (or the projectile given) at the chosen and sets off one hook of each,
// without further animation: once, twice when upgraded. Nothing for none chosen.
std::vector<EventPtr> trigger_all_of(const std::vector<std::shared_ptr<Token>>& chosen, TRIGGER_TYPES hook,
                                     bool upgraded, std::string projectile = "Trigger",
                                     SOURCE_TYPES source_type = SOURCE_TYPES::appear);
// A buff of the stat on every token of the tier group of the tier (see `tier_group`).
void buff_group(std::vector<EventPtr>& events, RunContext& run, int tier, BUFF_TYPES buff_type, Stat amount,
                SOURCE_TYPES source_type = SOURCE_TYPES::appear);

// The medals' award: one tier among 1 to 8 whose card attacks, drawn with the run's generator,
// and a buff of the stat on each of its tier group; nothing without an attacking card.
std::vector<EventPtr> medal_award(RunContext& run, BUFF_TYPES buff_type, Stat amount,
                                  SOURCE_TYPES source_type = SOURCE_TYPES::appear);
// The points of the "Sports" research (0 without it).
Stat sports_points(const RunContext& run);
// A change of the tier's set card into the kind, plain or upgraded (no swap question).
EventPtr card_change_event(std::int64_t tier, std::string kind, bool upgraded, bool animate = true,
                           SOURCE_TYPES source_type = SOURCE_TYPES::appear);
// The change of the card's tier to another medal, not upgraded.
EventPtr medal_change(const Token& card, std::string medal);

// A random tier-9 reference of the run, then the board's pieces in an order drawn with the run's
// generator, and the first of them of the lowest tier (1 to `highest_tier`): its transformation
// into that reference (source type `destroyed`). None without either.
EventPtr lowest_into_tier_9(RunContext& run, int highest_tier);

// The subjects of the pieces, in order.
std::vector<Subject> subjects_of(const std::vector<std::shared_ptr<Token>>& pieces);
// The neighbours (consumables left out) in the order right, left, below, above, shuffled with
// the run's generator when asked.
std::vector<std::shared_ptr<Token>> neighbours(RunContext& run, const Token& piece, bool shuffled);

}  // namespace tierfall
