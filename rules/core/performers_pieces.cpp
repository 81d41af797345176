// The performers that bring pieces onto the board, take them off it, change them into other
// kinds, and feed the sports and the pack research; and the helpers every performer shares.
#include <algorithm>

#include "rules/core/board.hpp"
#include "rules/core/cards.hpp"
#include "rules/core/events_runner.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/performers.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/spawner.hpp"
#include "rules/core/tokens.hpp"
#include "rules/core/utils.hpp"
#include "rules/enemies/enemy.hpp"

namespace tierfall {

// Carries out the events that create, place, destroy, transform and score pieces, and holds the
// small helpers that performers use. install binds event types to member functions; a performer
// then reads its operands from the event's fields, resolves them with piece, and hands the change
// to the services in links_. Follow-up work goes back into the run as new events through queue,
// while visuals go to the stage through fly and cue. Practice and research meet in add_points,
// which stores points in a persistent's _countdown. The setter here clamps that value to 0..max,
// so max must not be negative.
void TokensRunSeam::set_persistent_value(Token& persistent, std::int64_t value, std::int64_t max) {
    persistent._countdown = std::clamp<std::int64_t>(value, 0, max);
}

void Performers::install(PerformerTable& table) {
    const auto set = [this, &table](TYPES type, void (Performers::*perform)(const EventPtr&)) {
        // The stored callable keeps a plain pointer to this object, so the table must not be used
        // after this Performers is gone. The member pointer is captured by value because it is a
        // parameter of set.
        table.set(type, [this, perform](const EventPtr& event) { (this->*perform)(event); });
    };
    set(TYPES::create, &Performers::perform_create);
    set(TYPES::craft, &Performers::perform_craft);
    set(TYPES::place, &Performers::perform_place);
    set(TYPES::destroy, &Performers::perform_destroy);
    set(TYPES::remove, &Performers::perform_remove);
    set(TYPES::kill, &Performers::perform_kill);
    set(TYPES::merge, &Performers::perform_merge);
    set(TYPES::transform, &Performers::perform_transform);
    set(TYPES::practice, &Performers::perform_practice);
    set(TYPES::research, &Performers::perform_research);
    set(TYPES::trigger, &Performers::perform_trigger);
    set(TYPES::animate, &Performers::perform_animate);
    set(TYPES::consume, &Performers::perform_consume);
    set(TYPES::combine, &Performers::perform_combine);
    set(TYPES::callback, &Performers::perform_callback);
    set(TYPES::effect, &Performers::perform_effect);
    set(TYPES::place_effect, &Performers::perform_place_effect);
    set(TYPES::infect, &Performers::perform_infect);
    set(TYPES::attack, &Performers::perform_attack);
    set(TYPES::buff, &Performers::perform_buff);
    set(TYPES::future, &Performers::perform_future);
    set(TYPES::change_card, &Performers::perform_change_card);
    set(TYPES::upgrade, &Performers::perform_upgrade);
}

// ---- Shared helpers --------------------------------------------------------------------------

std::shared_ptr<Token> Performers::piece(const Subject& subject) const {
    // The spawner is a place, so it resolves to whatever piece waits there at this moment, which
    // can be null.
    if (subject.is_spawner()) return links_.spawner.token;
    return links_.run.subject_piece(subject);
}

// An enemy is tried first, then a piece. A source that resolves to neither does nothing, so
// performers may call this before checking the source.
void Performers::act(const Subject& source) {
    if (const std::shared_ptr<Enemy> enemy = source.enemy().lock()) {
        enemy->act_animation(false);
        return;
    }
    if (const std::shared_ptr<Token> actor = piece(source)) actor->act_animation();
}

std::string Performers::display_name(const Subject& subject) const {
    if (const std::shared_ptr<Enemy> enemy = subject.enemy().lock()) return enemy->_local_name;
    if (const std::shared_ptr<Token> named = piece(subject)) return named->get_local_name();
    return {};
}

// 0 stands for "no icon", so the result can be tested directly as a condition. Only a piece held
// by a card and with a set tier gives anything else; a null piece gives 0.
int Performers::tier_icon_of(const std::shared_ptr<Token>& piece) {
    if (!piece || !piece->held_by(HolderKind::card) || !is_set_tier(piece->_tier)) return 0;
    return piece->_tier;
}

// The subject and the piece are passed separately because they can differ: a flight may aim at the
// spawner while the icon comes from the piece waiting in it.
FlightTarget Performers::target_of(const Subject& object, const std::shared_ptr<Token>& piece) {
    return FlightTarget{object, tier_icon_of(piece)};
}

// The source's tier icon is worked out here, but those of the targets must already be filled in,
// normally by target_of.
void Performers::fly(FlightCue::Kind kind, const Subject& source, std::vector<FlightTarget> targets,
                     std::string projectile, bool wait) {
    FlightCue flight;
    flight.kind = kind;
    flight.projectile = std::move(projectile);
    flight.source = source;
    flight.source_tier_icon = tier_icon_of(piece(source));
    flight.targets = std::move(targets);
    cue(std::move(flight), wait);
}

// With in_front the events run ahead of what is already waiting; otherwise they go behind it.
void Performers::queue(std::vector<EventPtr> events, bool in_front) {
    links_.run.add_event(std::move(events), in_front ? InsertAt::front() : InsertAt::end());
}

void Performers::cue(CueBody body, bool wait) {
    links_.run.stage().show(std::move(body), wait);
}

// ---- Creation and placement ------------------------------------------------------------------

void Performers::perform_create(const EventPtr& event) {
    links_.tokens.perform_create(event);
}

// Works in two passes: with no piece of that name on the board it queues a create, and once one
// exists it queues damage buffs instead.
void Performers::perform_craft(const EventPtr& event) {
    const std::string* name = event->_payload.name();
    if (!name) return;
    const PieceList found = links_.board.scan_tokens(TokenScan::name(*name));
    if (found.empty()) {
        // The next repetition finds the new piece and turns what is still owed into a buff.
        EventPtr create = make_event(event->_source_type, TYPES::create);
        create->_payload = *name;
        create->_source_token = event->_source_token;
        // _quantity is left as it is on this path, because the later pass reads it as the size of
        // the buff.
        queue({std::move(create)}, true);
        return;
    }
    // Folds the outstanding quantity into one buff per piece. With _quantity 4 and two pieces
    // found, both get a buff of 4, not 2 each, and _quantity drops to 0 so the amount is not paid
    // out again.
    std::int64_t amount = 1;
    if (event->_quantity > 1) {
        amount = event->_quantity;
        event->_quantity = 0;
    }
    // Each goes in front of the one before: they are performed in reverse reading order.
    for (const std::shared_ptr<Token>& crafted : found) {
        EventPtr buff = make_event(SOURCE_TYPES::comp, TYPES::buff);
        buff->_primary = crafted->as_subject();
        buff->_payload = BUFF_TYPES::damage;
        buff->_damage = amount;
        buff->_source_token = event->_source_token;
        queue({std::move(buff)}, true);
    }
}

void Performers::perform_place(const EventPtr& event) {
    links_.tokens.place_token(piece(event->_primary), event->_index, event->_source_type == SOURCE_TYPES::comp);
}

// ---- Leaving play ----------------------------------------------------------------------------

void Performers::perform_destroy(const EventPtr& event) {
    const std::shared_ptr<Token> target = piece(event->_primary);
    // A second destroy event for a piece that is already dead ends here, before any animation,
    // flight or log entry.
    if (!target || target->dead || target->held_by(HolderKind::graveyard) || target->held_by(HolderKind::card))
        return;
    const Subject& source = event->_source_token;
    const Subject victim = target->as_subject();
    if (!source.is_none()) {
        act(source);
        // Shown before protection is checked, so a protected piece is still seen being targeted.
        if (event->_animate) fly(FlightCue::Kind::destroy, source, {target_of(victim, target)});
    }
    // Two things protect: an event whose _active is false, or the invincible tag, which counts
    // only while the piece itself is active. An inactive invincible piece is destroyed like any
    // other.
    if (!event->_active || (target->has_tag(TAG_TYPES::invincible) && target->_active)) {
        links_.seam.general_log("protect", victim, victim);
        target->protected_die();
        return;
    }
    links_.seam.general_log("destroy", source, victim);
    links_.tokens.destroy_token(*target);
}

// Unlike perform_destroy, this checks neither protection nor the holder and writes no destroy log
// entry.
void Performers::perform_remove(const EventPtr& event) {
    const std::shared_ptr<Token> target = piece(event->_primary);
    if (!target) return;
    if (!event->_source_token.is_none() && event->_animate)
        fly(FlightCue::Kind::destroy, event->_source_token, {target_of(target->as_subject(), target)});
    // The local shared pointer keeps the piece alive through all three calls, even if its holder
    // lets go of it on the way.
    target->return_home();
    target->die();
    links_.tokens.remove_token(*target);
}

void Performers::perform_kill(const EventPtr& event) {
    if (const std::shared_ptr<Token> killed = piece(event->_primary)) links_.tokens.kill_token(*killed);
}

// The primary subject is the piece merged onto and the secondary the one that moves, the reverse
// of merge_token's argument order.
void Performers::perform_merge(const EventPtr& event) {
    const std::shared_ptr<Token> moving = piece(event->_secondary);
    const std::shared_ptr<Token> onto = piece(event->_primary);
    if (!moving || !onto) return;
    links_.tokens.merge_token(*moving, *onto, event->_tertiary.is_true());
}

void Performers::perform_transform(const EventPtr& event) {
    // The event itself is rewritten, so the flight and transform_token both get the waiting piece
    // instead of the spawner. An empty spawner leaves an empty subject.
    if (event->_primary.is_spawner()) {
        const std::shared_ptr<Token> waiting = links_.spawner.token;
        event->_primary = waiting ? waiting->as_subject() : Subject();
    }
    const Subject& source = event->_source_token;
    std::string projectile;
    // For this kind the source acts even when _animate is false; for other kinds this performer
    // does not make it act.
    if (const std::string* into = event->_secondary.name(); into && *into == "Microbe") {
        projectile = "Disease";
        act(source);
    }
    if (event->_animate && !source.is_none()) {
        // The piece is needed only for its tier icon; if it is null the icon is 0 and the flight
        // is still shown.
        const std::shared_ptr<Token> target = piece(event->_primary);
        fly(FlightCue::Kind::transform, source, {target_of(event->_primary, target)}, projectile);
    }
    links_.tokens.transform_token(event->_primary, event->_secondary, source);
}

// ---- Sports and research ---------------------------------------------------------------------

void Performers::add_points(const std::string& name, const std::string& display, std::int64_t points,
                            std::int64_t max, const Subject& source, bool refuse_when_full) {
    std::shared_ptr<Token> persistent = links_.run.find_persistent(name);
    if (!persistent) {
        FlightTarget place;
        // The persistent does not exist yet, so the flight has no subject to aim at and names the
        // next place instead.
        place.next_persistent_place = true;
        fly(FlightCue::Kind::practice, source, {place});
        persistent = links_.seam.create_persistent(name);
        if (!persistent) return;
        // The first points are capped too: 130 points against a max of 100 store 100.
        links_.seam.set_persistent_value(*persistent, std::min(points, max), max);
        persistent->buff();
        return;
    }
    const Subject held = persistent->as_subject();
    const bool full = persistent->_countdown >= max;
    // Practice stops here at the cap, with a message and no flight or buff. Research passes false
    // and carries on.
    if (full && refuse_when_full) {
        links_.seam.x_log("LOG_MAXED_OUT", "", held, {}, 0);
        links_.seam.show_text(held, links_.run.translate("TEXT_MAXED_OUT"));
        return;
    }
    if (full) links_.seam.x_log("LOG_MAXED_OUT", "", Subject(display), {}, 0);
    // A research already at its cap still flies, without being waited for.
    fly(FlightCue::Kind::practice, source, {FlightTarget{held}}, {}, !full);
    // With 95 held, 10 new points and a max of 100, the sum of 105 is stored as 100. At the cap,
    // positive points leave the value unchanged, yet the buff below still plays.
    links_.seam.set_persistent_value(*persistent, std::min(sat_add(persistent->_countdown, points), max), max);
    persistent->buff();
}

void Performers::perform_practice(const EventPtr& event) {
    const Subject& source = event->_source_token;
    act(source);
    const std::string* sport = event->_payload.name();
    if (!sport) return;
    // The translated name is for log entries only; add_points looks the persistent up by the
    // untranslated name.
    const std::string display = Utils::get_base_name(links_.run.translate("SPORT_" + to_capitals(*sport)));
    // A missing amount counts as 0 and still reaches add_points, which can create the persistent
    // with no points.
    const std::int64_t points = event->_damage.value_or(0);
    if (source.is_piece()) links_.seam.value_log("practice", points, source, Subject(display), false, false);
    add_points(*sport, display, points, kMaxSportValue, source, true);
}

void Performers::perform_research(const EventPtr& event) {
    const Subject& source = event->_source_token;
    act(source);
    const std::shared_ptr<Token> researched = piece(event->_primary);
    if (!researched) return;
    // Points go to the pack that holds the piece's kind, not to the piece. A kind with no pack
    // ends here, after the source has already acted.
    const std::optional<std::string> pack = links_.manifest.get_pack_for_token(researched->_token_name);
    if (!pack) return;
    const std::string display = Utils::get_base_name(links_.run.translate("PACK_" + to_capitals(*pack)));
    const std::int64_t points = event->_damage.value_or(0);
    if (source.is_piece()) links_.seam.value_log("research", points, source, Subject(display), false, false);
    add_points(*pack, display, points, kMaxResearchValue, source, false);
}

}  // namespace tierfall
