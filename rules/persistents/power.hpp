// The powers: persistents tagged `trinket`, offered plain in the power market of wave 5 and
// upgraded in that of wave 10 (or made by another persistent), and held to the end of the run.
//
// A power is a row (its tags and numbers, plain and upgraded, and the card it changes when it is
// taken) read by a `PowerAbility`; a power with a rule of its own derives from it with its row
// and overrides one or two hooks:
//
//   attained       it was just taken (tag attain); the base changes the row's card, if any
//   event_check    it heard an event (start_passive, end_passive: as the event is queued;
//                  after_passive: once it was performed); the base hears nothing
//   damage_check   a stat is read (damage_check, power_check, multistrike_check)
//
// A power queues through its ability (`add_event`): an event without a source gets the power as
// its source, an attack gains the power's multistrike, and a performed event's text shows over
// its source. Copies made to repeat an event carry the source type `duplicate`, and no power
// repeats a copy, so repeats never chain.
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/event.hpp"
#include "rules/core/kind_def.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {

class RunContext;
class Token;

// A power's row.
struct PowerDef {
    KindDef kind;
    // The tier card that taking the power changes (0: none), and the kind it becomes, plain or
    // upgraded as the power.
    int card_tier = 0;
    std::string_view card = {};
    // How many copies, triggers or creations the plain and the upgraded power make, where that
    // number is not the power's own `_power`.
    int plain_count = 1;
    int upgraded_count = 2;
    // Kinds described beside the power besides its card's.
    FixedList<std::string_view, 2> others = {};
};

// A power's kind whose two editions differ only in `_power` (a power deals no damage of its own
// unless its row says so).
constexpr KindDef power_kind(std::string_view name, FixedList<TAG_TYPES, 16> tags, Stat plain = 0, Stat upgraded = 0) {
    return {name, {.tags = tags, .damage = 0, .power = plain}, {.tags = tags, .damage = 0, .power = upgraded}};
}

// How a repeat's copies differ from the heard event. They always carry the source type
// `duplicate`.
struct CopyStyle {
    // The copies' text (translated), or empty: the heard event's text is kept.
    std::string_view text_key = "TEXT_AGAIN";
    // Keep the heard event's animation flag (else the copies are not animated).
    bool keep_animate = false;
    // The copies' source: the power, the heard event's, or the heard event's unless it has none.
    enum class Source : std::uint8_t { power, kept, kept_or_power };
    Source source = Source::power;
};

class PowerAbility : public KindAbility {
public:
    explicit PowerAbility(const PowerDef& def) : KindAbility(def.kind), def_(&def) {}

    // Without `misc` the power was just taken; other moments (tags) go to `act`.
    std::any take_action(Token& power, const std::any& misc) override;
    // Hears nothing: a power answers only the events it matches. (A countdown power that matched
    // one takes the base listener's step, `TokenAbility::event_check`, which queues its countdown
    // trigger.)
    void event_check(Token& power, const EventPtr& event, const InsertAt& at) override;
    std::vector<std::string> get_others() override;

    const PowerDef& power_def() const { return *def_; }

    // Whether a subject is a persistent (or names a piece held beside the board).
    static bool is_persistent(const Subject& subject);
    // The piece an event would take away, when it is an active destroy of a piece that is no
    // enemy or an exhaust of an active piece; else null.
    static std::shared_ptr<Token> threatened_piece(RunContext& run, const Event& event);

protected:
    // Taking the power: the base changes the row's card.
    virtual void attained(Token& power);
    // A moment of another tag; `misc` as persistent_hooks.hpp says.
    virtual void act(Token& power, const std::any& misc);

    // The row's count for the power's edition.
    int count() const { return _upgraded ? def_->upgraded_count : def_->plain_count; }

    // A card change of the tier into the named kind, plain or upgraded as the power, animated;
    // queued in front it is performed before the chain goes on.
    EventPtr card_change(int tier, std::string_view name) const;
    // `copies` copies of the heard event, each a copy of the one before; and the same queued
    // right behind the heard event, in order.
    std::vector<EventPtr> copies_of(Token& power, const EventPtr& heard, int copies, const CopyStyle& style = {}) const;
    void repeat(Token& power, const EventPtr& heard, int copies, const CopyStyle& style = {});
    // Cancels the heard event and says so on the power.
    void protect(Token& power, Event& heard);
    // A callback event (source type `appear`) aimed at the power: performed, it calls the power's
    // `callback`.
    static EventPtr own_callback(Token& power);
    // A trigger of that kind on a subject (a piece or the spawner).
    static EventPtr trigger(const Subject& target, TRIGGER_TYPES kind, SOURCE_TYPES source_type, bool animate = false);
    // The piece a subject names (the spawner's piece for the spawner), or null.
    static std::shared_ptr<Token> piece_of(RunContext& run, const Subject& subject);
    // The translated text of a key.
    std::string text(Token& power, std::string_view key) const { return tr(power, key); }

private:
    const PowerDef* def_;
};

// Registers every row as a power of its own name, each made by `Kind` (a class deriving from
// PowerAbility whose constructor takes the row). The rows must be a constant table at namespace
// scope.
template <typename Kind, std::size_t N>
bool register_power_rows_as(const PowerDef (&rows)[N]) {
    bool all = true;
    for (const PowerDef& row : rows) {
        const PowerDef* kept = &row;
        all = PersistentRegistry::instance().add(row.kind.name, [kept]() -> std::shared_ptr<TokenAbility> {
            return std::make_shared<Kind>(*kept);
        }) && all;
    }
    return all;
}

}  // namespace tierfall

#define REGISTER_POWER_ROWS_AS(Kind, rows)                                                          \
    namespace {                                                                                     \
    [[maybe_unused]] const bool TIERFALL_REGISTRY_JOIN(tierfall_power_rows_, __COUNTER__) =         \
        ::tierfall::register_power_rows_as<Kind>(rows);                                             \
    }
