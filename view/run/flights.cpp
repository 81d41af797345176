/*
 * Turns one rules cue into the animations that show it. flights_of looks at which kind of cue it
 * holds, finds its start through start_of or the screen's Locate, finds the ends through end_of,
 * and asks the Animator for one task per drawn target. The tasks are handed back together, so the
 * caller decides how to run and await them. A place that cannot be found is a normal case: its
 * flight is left out and the rest still go.
 */
#include "view/run/flights.hpp"

namespace tierfall::view::run {

using engine::Task;
using engine::Vec2;

namespace {

// A positive tier icon wins over the source itself, so a flight can leave from the icon even when
// the source is not drawn.
std::optional<Vec2> start_of(const Subject& source, int tier_icon, const RunLayout& layout, const Locate& locate) {
    if (tier_icon > 0) return layout.tier_icon(tier_icon).center();
    return locate(source);
}

// The first test that applies decides, so their order is a priority: a target with both a tier
// icon and a board cell ends at the icon.
std::optional<Vec2> end_of(const FlightTarget& target, const RunLayout& layout, const Locate& locate,
                           Vec2 next_persistent_place) {
    if (target.tier_icon > 0) return layout.tier_icon(target.tier_icon).center();
    if (target.cell.on_board()) return layout.cell_centre(target.cell);
    if (target.next_persistent_place) return next_persistent_place;
    if (target.hearts) return layout.health_bar.center();
    // The upper bound keeps the index inside the layout's places; a place outside it falls through
    // to locating the target object.
    if (target.enemy_place >= 0 && target.enemy_place < static_cast<int>(layout.enemy_places.size()))
        return layout.enemy_places[static_cast<std::size_t>(target.enemy_place)].center();
    return locate(target.object);
}

Task<> fly(Animator& animator, const FlightCue& flight, Vec2 from, Vec2 to) {
    using Kind = FlightCue::Kind;
    switch (flight.kind) {
        case Kind::destroy: return animator.destroy_animation(from, to);
        case Kind::transform: return animator.transform_animation(from, to, flight.projectile);
        case Kind::practice: return animator.practice_animation(from, to);
        case Kind::trigger: return animator.trigger_animation(from, to);
        case Kind::countdown: return animator.countdown_animation(from, to);
        case Kind::exhaust: return animator.exhaust_animation(from, to);
        case Kind::awake: return animator.awake_animation(from, to);
        case Kind::upgrade: return animator.upgrade_animation(from, to);
        case Kind::downgrade: return animator.downgrade_animation(from, to);
        case Kind::buff: return animator.buff_animation(from, to);
        // A flight cue of this kind carries no damage here, so the bullet is always shown with 1;
        // real damage travels in an AttackCue.
        case Kind::attack: return animator.attack_animation(from, to, 1);
        // Leaves the switch for the general throw below, which needs the cue's own picture, emoji
        // and gentle flag.
        case Kind::projectile: break;
    }
    return animator.throw_projectile(flight.projectile, from, to, flight.emoji, flight.gentle);
}

}  // namespace

std::vector<Task<>> flights_of(const CueBody& body, Animator& animator, const RunLayout& layout,
                               const Locate& locate, Vec2 next_persistent_place) {
    std::vector<Task<>> flights;
    if (const auto* attack = std::get_if<AttackCue>(&body)) {
        const auto from = start_of(attack->source, attack->source_tier_icon, layout, locate);
        if (!from) return flights;
        for (const Handle<Enemy>& enemy : attack->enemies)
            if (const auto to = locate(Subject(enemy)))
                flights.push_back(animator.attack_animation(*from, *to, attack->damage, attack->infecting));
    } else if (const auto* flight = std::get_if<FlightCue>(&body)) {
        const auto source = start_of(flight->source, flight->source_tier_icon, layout, locate);
        if (!source) return flights;
        for (const FlightTarget& target : flight->targets) {
            const auto end = end_of(target, layout, locate, next_persistent_place);
            if (!end) continue;
            // Reverse swaps the two points and nothing else, so with several targets the flights
            // converge on the source.
            flights.push_back(flight->reverse ? fly(animator, *flight, *end, *source)
                                              : fly(animator, *flight, *source, *end));
        }
    } else if (const auto* create = std::get_if<CreateFlightCue>(&body)) {
        const auto from = locate(create->source);
        // A created piece needs both a drawn source and a real cell, since cell_centre is asked
        // for that cell.
        if (from && create->cell.on_board())
            flights.push_back(animator.create_animation(*from, layout.cell_centre(create->cell), create->icon));
    }
    return flights;
}

}  // namespace tierfall::view::run
