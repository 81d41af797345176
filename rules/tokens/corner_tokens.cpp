// Corner tokens: they work only on a corner of the board. Placed anywhere else they are
// exhausted as they arrive (before their own Appear effect, which is then dropped) and stay so
// until something wakes them.
#include <algorithm>
#include <memory>
#include <vector>

#include "rules/core/board.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/food_helpers.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// A listener that follows the corner rule as it arrives.
class CornerKind : public HearingKind {
  public:
    using HearingKind::HearingKind;

    void first_appear(Token& piece, std::vector<EventPtr> events) override {
        HearingKind::first_appear(piece, std::move(events));
        apply_corner_rule(*this, piece, CornerRule::wake);
    }
};

// Whenever a token is drawn into the spawner, that token rises power tiers (8 at most); each
// rise spends a use.
class RacingPlane : public CornerKind {
  public:
    static constexpr KindDef kDef{
        "RacingPlane",
        {.tags = {T::passive, T::uses}, .damage = 3, .power = 1, .countdown = 5},
        {.tags = {T::passive, T::uses}, .damage = 3, .power = 2, .countdown = 5}};
    RacingPlane() : CornerKind(kDef) {}

    void passive(Token& piece, const EventPtr&) override {
        add_event(piece, {buff_event(SpawnerSubject{}, BUFF_TYPES::level_up, _power)});
        piece.set_uses(sat_sub(piece._countdown, 1));
    }

  protected:
    bool hears(Token&, const Event& event) override { return event._type == TYPES::spawn; }
};

// Appear: makes power Juice Boxes. At every turn's end, on its corner, every Juice Box on the
// board counts power turns on.
class SailBoat : public CornerKind {
  public:
    static constexpr KindDef kDef{"SailBoat",
                                  {.tags = {T::passive, T::appear}, .power = 1},
                                  {.tags = {T::passive, T::appear}, .power = 2}};
    SailBoat() : CornerKind(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (events.empty())
            events.push_back(
                create_event("JuiceBox", SOURCE_TYPES::destroyed, saturate_to_int(_power)));
        CornerKind::appear(piece, std::move(events));
    }
    void passive(Token& piece, const EventPtr& cause) override {
        RunContext* run = piece.run();
        if (!run || !cause || cause->_type != TYPES::turn_end || !Board::is_on_corner(piece._index))
            return;
        std::vector<EventPtr> steps;
        for (const std::shared_ptr<Token>& box : pieces_named(*run, "JuiceBox")) {
            EventPtr step = trigger_event(box->as_subject(), TRIGGER_TYPES::countdown, true,
                                          SOURCE_TYPES::passive);
            step->_damage = _power;
            steps.push_back(std::move(step));
        }
        add_event(piece, std::move(steps));
    }

  protected:
    bool hears(Token&, const Event& event) override { return event._type == TYPES::turn_end; }
};

// Keeps a copy of the last food it was fed, and feeds it, without using it up, to every token
// that appears next to it: power times a turn, woken again at each turn's start on its corner.
// It arrives with no feeds left, so in its first turn it feeds once and is exhausted.
class Ship : public CornerKind {
  public:
    static constexpr KindDef kDef{"Ship",
                                  {.tags = {T::passive}, .damage = 1, .power = 1},
                                  {.tags = {T::passive}, .damage = 1, .power = 2}};
    Ship() : CornerKind(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!event) return;
        if (event->_type == TYPES::consume && event->_primary.token().same_as(&piece)) {
            EventPtr keep = make_event(SOURCE_TYPES::passive, TYPES::callback);
            keep->_primary = piece.as_subject();
            keep->_payload = event->_secondary;
            add_event(piece, {std::move(keep)}, InsertAt::end());
        } else if (event->_type == TYPES::turn_start) {
            if (!Board::is_on_corner(piece._index)) return;
            piece.activate(true);
            piece._countdown = _power;
        } else if (hears(piece, *event)) {
            // Its meal comes right after the arrival, before what else goes in front.
            event->_no_overtake = true;
            KindAbility::event_check(piece, event, InsertAt::front());
        }
    }
    void callback(Token& piece, const Subject& payload) override {
        if (const std::shared_ptr<Token> food = piece_named(piece, payload))
            piece.change_sub_token(food->clone());
    }
    void passive(Token& piece, const EventPtr& cause) override {
        if (!cause || cause->_type != TYPES::appear || !piece._sub_token) return;
        const std::shared_ptr<Token> arrived = piece_named(piece, cause->_primary);
        if (!arrived) return;
        Token& food = *piece._sub_token;
        std::vector<EventPtr> events{
            throw_event(without_blanks(food._token_name), {arrived->as_subject()}, true)};
        piece._countdown = sat_sub(piece._countdown, 1);
        if (piece._countdown <= 0)
            events.push_back(make_trigger(piece, TRIGGER_TYPES::exhaust, SOURCE_TYPES::appear));
        events.push_back(feed_event(arrived->as_subject(), food.as_subject()));
        add_event(piece, std::move(events));
    }

  protected:
    // A token that is no food nor ingredient appearing next to it.
    bool hears(Token& piece, const Event& event) override {
        RunContext* run = piece.run();
        if (event._type != TYPES::appear || !run) return false;
        const std::shared_ptr<Token> arrived = piece_named(piece, event._primary);
        if (!arrived || arrived->has_tag(T::consumeable) || arrived->has_tag(T::combineable))
            return false;
        const std::vector<std::shared_ptr<Token>> next = adjacent_tokens(*run, piece._index, false);
        return std::find(next.begin(), next.end(), arrived) != next.end();
    }
};

// Whenever another token's Destroyed effect is set off, it is set off once more (twice more
// when upgraded).
class SpeedBoat : public CornerKind {
  public:
    static constexpr KindDef kDef{
        "SpeedBoat", {.tags = {T::passive}, .damage = 0}, {.tags = {T::passive}, .damage = 0}};
    SpeedBoat() : CornerKind(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        CornerKind::event_check(piece, event, InsertAt::front());
    }
    void passive(Token& piece, const EventPtr& cause) override {
        if (!cause || cause->_payload.trigger_type() != TRIGGER_TYPES::destroy) return;
        std::vector<EventPtr> again;
        for (int i = 0; i < (_upgraded ? 2 : 1); ++i) again.push_back(copy_of(piece, *cause, tr(piece, "TEXT_AGAIN")));
        add_event(piece, std::move(again), InsertAt::behind(cause));
    }

  protected:
    bool hears(Token& piece, const Event& event) override {
        if (event._type != TYPES::trigger ||
            event._payload.trigger_type() != TRIGGER_TYPES::destroy ||
            event._source_type == SOURCE_TYPES::duplicate)
            return false;
        const std::shared_ptr<Token> destroyed = piece_named(piece, event._primary);
        return destroyed && destroyed->_token_name != piece._token_name &&
               !destroyed->has_tag(T::enemy);
    }
};

}  // namespace

REGISTER_TOKEN("RacingPlane", RacingPlane)
REGISTER_TOKEN("SailBoat", SailBoat)
REGISTER_TOKEN("Ship", Ship)
REGISTER_TOKEN("SpeedBoat", SpeedBoat)

}  // namespace tierfall
