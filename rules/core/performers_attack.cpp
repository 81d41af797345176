// The performers that hit the enemy row, raise the stats of pieces, add to later markets, and
// change the player's tier cards.
#include "rules/core/board.hpp"
#include "rules/core/cards.hpp"
#include "rules/core/events_runner.hpp"
#include "rules/core/performers.hpp"
#include "rules/core/run_context.hpp"
#include "base/saturating.hpp"
#include "rules/core/spawner.hpp"
#include "rules/core/statistics_seam.hpp"
#include "rules/core/tokens.hpp"
#include "rules/enemies/enemies_holder.hpp"

namespace tierfall {

namespace {

// The damage times the event's whole-number multiplier, when it has one.
std::int64_t multiplied(const Event& event, std::int64_t damage) {
    // Without a number in `_tertiary` the damage stays as it is. The product saturates instead of
    // overflowing: 7 with a multiplier of 3 gives 21, and a multiplier of 0 gives 0, which ends an
    // attack before it strikes.
    if (const auto multiplier = event._tertiary.number()) return sat_mul(damage, *multiplier);
    return damage;
}

// One of the two tags is enough. The whole-set buff picks its cards and board pieces with this,
// and the single-target buff uses it again when each copy runs.
bool attacks_or_infects(const Token& piece) {
    return piece.has_tag(TAG_TYPES::attack) || piece.has_tag(TAG_TYPES::infect);
}

}  // namespace

std::string Performers::target_text(const std::vector<int>& places) const {
    if (places.size() == 1 && places[0] == -1) return links_.run.translate("TARGET_RANDOM");
    if (places.size() == 1 && places[0] == -2) return links_.run.translate("TARGET_LAST_ENEMY");
    // Only the number of places counts here, not which ones they are: [0, 2] puts 2 into {NUM}.
    if (places.size() == 2 || places.size() == 3)
        return replace_all(links_.run.translate("TARGET_EXTRA_ENEMIES"), "{NUM}", std::to_string(places.size()));
    if (places.size() == 4) return links_.run.translate("TARGET_ALL_ENEMIES");
    // No places at all, or one ordinary place such as [0], names no special target, so the attack
    // log receives an empty text.
    return {};
}

// ---- The enemy row ---------------------------------------------------------------------------

void Performers::perform_infect(const EventPtr& event) {
    const Subject& source = event->_source_token;
    // Null when the source is not an enemy or that enemy no longer exists; the search below then
    // has nobody to exclude.
    const std::shared_ptr<Enemy> infecter = source.enemy().lock();
    // An enemy never infects itself at random.
    const std::vector<std::shared_ptr<Enemy>> found =
        links_.enemies.get_enemies(event->_targets.places(), infecter.get());
    const std::int64_t amount = event->_damage.value_or(0);
    // Checked before anything is shown, so an infection without a victim or without a positive
    // amount plays no animation and writes no log.
    if (found.empty() || amount <= 0) return;
    act(source);
    // Only the first enemy found is infected, even when the places yield several. `found` shares
    // ownership, so the reference stays valid while the damage is applied.
    const std::shared_ptr<Enemy>& infected = found.front();
    fly(FlightCue::Kind::projectile, source, {FlightTarget{Subject(infected)}}, "Infection");
    links_.enemies.damage(*infected, multiplied(*event, amount), event);
    infected->add_infection(amount);
    links_.seam.x_log("LOG_SPREAD_INFECTION", "", source, Subject(infected), amount);
}

// Carries out one strike: finds the enemies, cues the animation, applies damage or infection to
// each, updates the records, then queues a post_attack event. The source may be a piece or an
// enemy; `attacker` is null when no piece stands behind it, and each step that needs a piece is
// skipped.
void Performers::perform_attack(const EventPtr& event) {
    const Subject& source = event->_source_token;
    const std::shared_ptr<Token> attacker = piece(source);
    const bool keep_buffs = event->_secondary.is_true();
    // A list of its own with shared ownership, so the loops below do not depend on what the damage
    // does to the row.
    const std::vector<std::shared_ptr<Enemy>> found = links_.enemies.get_enemies(event->_targets.places());
    if (found.empty()) {
        // Nobody to hit: the attacker keeps or loses its buffs as after an attack, and the
        // remaining strikes are dropped.
        if (attacker) attacker->post_attack(false, 0, keep_buffs);
        event->_quantity = 0;
        return;
    }
    const std::int64_t damage = multiplied(*event, event->_damage.value_or(0));
    if (damage <= 0) return;
    const bool infecting = event->_payload.is_true();

    if (attacker) attacker->attack_animation();
    AttackCue strike{source, tier_icon_of(attacker), {}, damage, infecting};
    for (const std::shared_ptr<Enemy>& enemy : found) strike.enemies.emplace_back(enemy);
    // Cued before any damage is applied, so the strike is shown on every enemy found, including
    // those it is about to beat.
    cue(std::move(strike), true);

    int beaten = 0;
    int overkilled = 0;
    for (const std::shared_ptr<Enemy>& enemy : found) {
        if (infecting) {
            // The infection acts later: no health is lost now.
            enemy->add_infection(damage);
            enemy->infect();
        } else {
            links_.enemies.damage(*enemy, damage, event);
        }
        // An enemy left at exactly 0 health counts as beaten only; one left at -3 counts as beaten
        // and as overkilled.
        if (enemy->_health <= 0) ++beaten;
        if (enemy->_health < 0) ++overkilled;
    }

    // Built from this strike's results but queued only at the end. It links back to the attack
    // through `_secondary_event` and carries the beaten count as payload, the damage after the
    // multiplier, and whether the strike infected.
    EventPtr post = make_event(SOURCE_TYPES::comp, TYPES::post_attack);
    post->_secondary_event = event;
    post->_primary = source;
    post->_source_token = source;
    post->_payload = beaten;
    post->_damage = damage;
    post->_targets = event->_targets;
    post->_tertiary = infecting;
    links_.runner.enemy_deaths += beaten;

    // Compares the damage dealt to each enemy, not the sum: 12 on four enemies counts as 12. An
    // equal hit leaves the earlier record standing. The name comes from the piece, else from the
    // enemy, else stays blank.
    if (damage > links_.seam.best_hit().damage) {
        BestHit best;
        if (attacker) {
            best.name = attacker->_token_name;
            best.upgraded = attacker->_upgraded;
        } else if (const std::shared_ptr<Enemy> enemy = source.enemy().lock()) {
            best.name = enemy->_name;
        }
        best.damage = damage;
        links_.seam.set_best_hit(best);
    }

    links_.seam.attack_log(infecting ? "infect" : "attack", damage, source, target_text(event->_targets.places()));
    // Infecting strikes do not feed this statistic.
    if (!infecting) links_.statistics.raise_statistic("Highest Attack", damage);

    // Comes after the loop because it needs the final beaten and overkilled counts.
    if (attacker) attacker->post_attack(true, beaten, keep_buffs, overkilled);
    // Goes to the front of the queue, so the reaction to this strike is handled ahead of events
    // already waiting.
    queue({std::move(post)}, true);
}

// ---- Buffs and markets -----------------------------------------------------------------------

void Performers::perform_buff(const EventPtr& event) {
    // Works in two passes. Without a target in `_primary` the event buffs the whole set: it queues
    // one copy per target and ends. Each copy names its target, so when the runner reaches it this
    // same method takes the single-target path further down.
    const Subject& source = event->_source_token;
    act(source);
    const std::optional<BUFF_TYPES> buff = event->_payload.buff_type();
    if (!buff) return;

    if (event->_primary.is_none()) {
        // The whole set: a copy for each attacking card, board piece and the spawner's piece.
        if (event->_source_type != SOURCE_TYPES::comp && !source.is_none()) {
            const std::string_view verb = *buff == BUFF_TYPES::permanent_damage ? "improve" : "buff";
            links_.seam.value_log(verb, event->_damage.value_or(0), source,
                                  Subject(links_.run.translate("LOG_TOKEN_SET")), true, false);
        }
        std::vector<std::pair<Subject, std::shared_ptr<Token>>> targets;
        for (int tier = Cards::kLowestTier; tier <= Cards::kHighestTier; ++tier) {
            const std::shared_ptr<Token> card_token = links_.cards.get_token_reference(tier);
            if (card_token && attacks_or_infects(*card_token)) targets.emplace_back(card_token->as_subject(), card_token);
        }
        for (const std::shared_ptr<Token>& on_board : links_.board.get_ordered_tokens(false))
            if (is_set_tier(on_board->_tier) && attacks_or_infects(*on_board))
                targets.emplace_back(on_board->as_subject(), on_board);
        // The spawner is added without a tag check, and as the spawner rather than as its piece.
        // The piece is looked up when the copy runs, and that pass drops the copy if there is no
        // piece or it does not qualify.
        const Subject spawner_subject = SpawnerSubject{};
        targets.emplace_back(spawner_subject, links_.spawner.token);

        std::vector<EventPtr> copies;
        for (const auto& [subject, target] : targets) {
            EventPtr copy = event->clone();
            copy->_source_type = SOURCE_TYPES::comp;
            copy->_primary = subject;
            // -2: each target gains as much as it has.
            if (event->_damage == -2) copy->_damage = target ? target->get_damage() : 0;
            copies.push_back(std::move(copy));
        }
        // Queued behind the events already waiting, in the order cards by tier, board pieces,
        // spawner.
        queue(std::move(copies), false);
        return;
    }

    const std::shared_ptr<Token> target = piece(event->_primary);
    if (!target) return;
    // Level changes and base power reach any piece. Other buffs need a piece that attacks, infects
    // or is consumeable; the rest end here without effect.
    const bool levels = *buff == BUFF_TYPES::level_up || *buff == BUFF_TYPES::level_up_9;
    if (!levels && *buff != BUFF_TYPES::base_power && !attacks_or_infects(*target) &&
        !target->has_tag(TAG_TYPES::consumeable))
        return;

    if (event->_animate) {
        const FlightTarget aimed = target_of(event->_primary.is_spawner() ? event->_primary : target->as_subject(), target);
        if (levels) {
            // For level buffs a true `_secondary` marks a downgrade; it picks the flight here and
            // is passed on to `buff_token` below.
            fly(event->_secondary.is_true() ? FlightCue::Kind::downgrade : FlightCue::Kind::upgrade, source, {aimed});
        } else {
            fly(FlightCue::Kind::buff, source, {aimed});
            // The icon is nonzero only for a tier card's token, so pieces elsewhere get the flight
            // without a pulse.
            if (aimed.tier_icon) cue(TierIconPulseCue{aimed.tier_icon});
        }
    }
    const Subject credited = event->_source_type == SOURCE_TYPES::comp ? Subject() : source;
    links_.tokens.buff_token(*target, event->_damage.value_or(0), *buff, credited, false, event->_secondary);
}

void Performers::perform_future(const EventPtr& event) {
    GameHistory& history = links_.seam.game_history();
    // The bonus accumulates over events and saturates instead of overflowing; an event without an
    // amount adds 0.
    history.future_market = sat_add(history.future_market, event->_damage.value_or(0));
    if (!event->_source_token.is_none())
        links_.seam.show_text(event->_source_token, links_.run.translate("TEXT_MARKET_PLUS"));
}

// ---- Tier cards ------------------------------------------------------------------------------

void Performers::perform_change_card(const EventPtr& event) {
    // The card is named either by a piece, whose tier is used, or by a plain number. Anything else
    // leaves 0, which the range check rejects.
    std::int64_t tier = 0;
    if (const std::shared_ptr<Token> named = piece(event->_primary))
        tier = named->_tier;
    else if (const auto number = event->_primary.number())
        tier = *number;
    if (!is_set_tier(tier)) return;
    const std::string* name = event->_payload.name();
    if (!name) return;
    // The range check above has limited the tier to 1 to 8, so narrowing it to int loses nothing.
    const int card_tier = static_cast<int>(tier);
    const bool upgraded = event->_secondary.is_true();
    const Subject& source = event->_source_token;
    const std::shared_ptr<Token> current = links_.cards.get_token_reference(card_tier);
    if (!current) return;

    if (event->_tertiary.is_true()) {
        // Nothing happens before the question: this runs again once the player has answered.
        const std::optional<bool> change =
            links_.seam.ask_swap(event, *current, SwapOffer{*name, upgraded}, display_name(source));
        // No value means the answer is still pending; false means the player declined. Both leave
        // the card, the log and the animation untouched.
        if (!change || !*change) return;
    }
    if (!source.is_none())
        links_.seam.x_log("LOG_FORMAT_CHANGE", *name + (upgraded ? "+" : ""), source,
                          Subject(std::to_string(card_tier)), 0);
    if (event->_animate) {
        EventPtr flight = make_event(SOURCE_TYPES::comp, TYPES::animate);
        flight->_primary = Subject::List{current->as_subject()};
        flight->_source_token = source;
        flight->_payload = "Transform";
        // Performed directly rather than queued, so the flight is cued at the current token before
        // `set_card` changes the card.
        perform_animate(flight);
    }
    links_.cards.set_card(card_tier, *name, upgraded, false, piece(source));
    // Looked up again instead of reusing `current`, so the buff animation plays on whatever token
    // the card holds after the change.
    if (const std::shared_ptr<Token> changed = links_.cards.get_token_reference(card_tier)) changed->buff();
}

// Upgrades a tier card, or takes the upgrade away when the payload is true, by setting the card
// again under the same name with the opposite flag.
void Performers::perform_upgrade(const EventPtr& event) {
    const std::shared_ptr<Token> card_token = piece(event->_primary);
    if (!card_token || !is_set_tier(card_token->_tier)) return;
    const bool remove = event->_payload.is_true();
    // Stops when there is nothing to change: an upgrade needs a card that is not upgraded, a
    // removal one that is. With `remove` false and an upgraded card, true differs from false and
    // the method returns.
    if (card_token->_upgraded != remove) return;
    const int tier = card_token->_tier;
    links_.cards.set_card(tier, card_token->_token_name, !remove, false, piece(event->_source_token));
    if (const std::shared_ptr<Token> changed = links_.cards.get_token_reference(tier)) changed->buff();
}

}  // namespace tierfall
