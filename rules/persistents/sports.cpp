// The sports: persistents that grow with practice during a wave and repeat one kind of effect
// (or multiply every attack) as many times as their points. They leave at the wave's end (the
// persistents holder's `remove_sports`).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "rules/core/registry.hpp"
#include "rules/core/event.hpp"
#include "rules/core/kind_def.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/persistents/again.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

constexpr KindStats kSportStats = {.tags = {T::start_passive, T::practiced}};

class Sport : public KindAbility {
public:
    using KindAbility::KindAbility;

    void setup(Token& persistent) override {
        persistent._countdown = 0;
        KindAbility::setup(persistent);
    }
    std::string get_description(Token& persistent) override {
        return replace_all(TokenAbility::get_description(persistent), "{CNT}", std::to_string(persistent._countdown));
    }
};

// ---- Cricket and Hockey -------------------------------------------------------------------------

// Which effect a sport repeats, and whether the copies name the sport as their source.
struct RepeatRow {
    KindDef kind;
    TRIGGER_TYPES hook;
    TAG_TYPES tag;
    bool copies_from_sport;
};

constexpr RepeatRow kRepeats[] = {
    {{"Cricket", kSportStats, kSportStats}, TRIGGER_TYPES::appear, T::appear, false},
    {{"Hockey", kSportStats, kSportStats}, TRIGGER_TYPES::destroy, T::destroy, true},
};

// A matching trigger is followed by "again" on the sport and by one copy performed as many
// times as the sport's points.
template <std::size_t Row>
class RepeatSport final : public Sport {
public:
    RepeatSport() : Sport(kRepeats[Row].kind) {}

    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        const RepeatRow& row = kRepeats[Row];
        RunContext* run = persistent.run();
        if (!run || !event || !event->_active || event->_type != TYPES::trigger ||
            event->_payload.trigger_type() != row.hook || event->_source_type == SOURCE_TYPES::duplicate)
            return;
        const std::shared_ptr<Token> piece = run->subject_piece(event->_primary);
        if (!piece || !piece->has_tag(row.tag)) return;
        EventPtr again = make_event(SOURCE_TYPES::persistent, TYPES::nothing);
        again->_source_token = persistent.as_subject();
        again->_text = run->translate("TEXT_AGAIN");
        EventPtr copy = again_copy(*run, event, row.copies_from_sport ? &persistent : nullptr, false);
        copy->_quantity = static_cast<int>(persistent._countdown);
        // Straight to the run, so that a copy keeps the source its trigger had (none, say).
        run->add_event({std::move(again), std::move(copy)}, InsertAt::behind(event));
    }
};

// ---- Tennis -------------------------------------------------------------------------------------

// Every attack (not an infecting one) and every infection is multiplied by the points plus one.
class Tennis final : public Sport {
public:
    static constexpr KindDef kDef = {"Tennis", kSportStats, kSportStats};
    Tennis() : Sport(kDef) {}

    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        RunContext* run = persistent.run();
        if (!run || !event || !event->_active) return;
        const bool infect = event->_type == TYPES::infect;
        if (!infect && (event->_type != TYPES::attack || !event->_payload.is_none())) return;
        const std::int64_t points = persistent._countdown;
        const std::optional<std::int64_t> multiplier = event->_tertiary.number();
        event->_tertiary = multiplier ? *multiplier + points : points + 1;
        const std::string keyword = run->translate("KEYWORD_ATTACK");
        if (infect)
            run->records().x_log("LOG_FORMAT_MULTIPLY", keyword, persistent.as_subject(),
                                 Subject(run->translate("KEYWORD_INFECTION")), points + 1);
        else if (!event->_source_token.is_none())
            run->records().x_log("LOG_FORMAT_MULTIPLY", keyword, persistent.as_subject(), event->_source_token,
                                 points + 1);
    }
};

using Cricket = RepeatSport<0>;
using Hockey = RepeatSport<1>;

}  // namespace
}  // namespace tierfall

REGISTER_PERSISTENT("Cricket", tierfall::Cricket)
REGISTER_PERSISTENT("Hockey", tierfall::Hockey)
REGISTER_PERSISTENT("Tennis", tierfall::Tennis)
