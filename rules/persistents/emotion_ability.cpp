/*
 * Splits an emotion's single hook into paying out and listening, and supplies what the payouts
 * build on. A call that carries the screen pays out, or is voided when the persistent is inactive;
 * other calls go to `listen`. The counting variant keeps what is left in the token's `_countdown`,
 * and `failed` refuses while that is above zero. Among the free functions, the event builders
 * leave queueing to the caller, while `gain_power` changes the run at once.
 */
#include "rules/persistents/emotion_ability.hpp"

#include <algorithm>

#include "rules/core/manifest.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/market/emotions.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {

std::any EmotionAbility::take_action(Token& persistent, const std::any& misc) {
    Emotions* const* screen = std::any_cast<Emotions*>(&misc);
    RunContext* run = persistent.run();
    // The payload's type picks the path: anything but an `Emotions*`, and a null one too, goes to
    // `listen`, which therefore has to check `misc` itself.
    if (!screen || !*screen) {
        listen(persistent, misc);
        return {};
    }
    if (!run) return {};
    if (!persistent._active) {
        voided(persistent, *run, **screen);
        return {};
    }
    pay_out(persistent, *run, **screen);
    return {};
}

void EmotionAbility::listen(Token&, const std::any&) {}

void EmotionAbility::voided(Token&, RunContext& run, Emotions& screen) { whiff(run, screen); }

void EmotionAbility::say(RunContext& run, Emotions& screen, std::string_view key) {
    screen.show_text(run.translate(key));
}

void EmotionAbility::pay_or_whiff(Token& persistent, RunContext& run, Emotions& screen,
                                  std::vector<EventPtr> events, std::string_view key) {
    // An empty list must stop here, or the screen would announce a payout that queues nothing.
    if (events.empty()) return whiff(run, screen);
    say(run, screen, key);
    persistent.add_events(std::move(events));
}

void EmotionAbility::void_emotion(Token& persistent) {
    if (RunContext* run = persistent.run()) persistent.show_text(run->translate("TEXT_WHIFF"));
    // Deactivating stands outside the run check, so it happens even when no text can be shown;
    // from then on `take_action` takes the `voided` path.
    persistent.activate(false);
}

void CountingEmotion::setup(Token& persistent) {
    EmotionAbility::setup(persistent);
    persistent._max_countdown = count_;
    show_count(persistent, count_);
}

void CountingEmotion::resetup(Token& persistent) {
    EmotionAbility::resetup(persistent);
    persistent._max_countdown = count_;
    // A restored count is kept but held within the range: with `count_` 3, a stored 5 becomes 3
    // and a stored -1 becomes 0. `count_` must not be negative, as `std::clamp` needs ordered
    // bounds.
    show_count(persistent, std::clamp<Stat>(persistent._countdown, 0, count_));
}

void CountingEmotion::count_one(Token& persistent) {
    // Stops at zero, so further calls change nothing; the step from 1 to 0 hides the countdown.
    if (persistent._countdown > 0) show_count(persistent, persistent._countdown - 1);
}

void CountingEmotion::show_count(Token& persistent, Stat left) {
    persistent._countdown = left;
    if (left > 0)
        persistent.show_persistent_value(left);
    else
        persistent.hide_countdown();
}

// Returns true when the count was not finished, having already whiffed and deactivated the
// persistent, so the caller should pay nothing. `_countdown` itself keeps its value.
bool CountingEmotion::failed(Token& persistent, RunContext& run, Emotions& screen) {
    if (persistent._countdown <= 0) return false;
    whiff(run, screen);
    persistent.hide_countdown();
    persistent.activate(false);
    return true;
}

// ---- What the payouts read ---------------------------------------------------------------------

std::vector<std::shared_ptr<Token>> set_cards(RunContext& run, bool include_basics) {
    std::vector<std::shared_ptr<Token>> cards = run.card_set().set_tokens(include_basics);
    // Null entries are dropped, so callers may dereference every card.
    std::erase(cards, nullptr);
    return cards;
}

std::optional<std::string> pack_of(const RunContext& run, std::string_view name) {
    const Manifest* catalogue = run.card_set().catalogue();
    return catalogue ? catalogue->get_pack_for_token(name) : std::nullopt;
}

std::vector<std::shared_ptr<Token>> board_pieces(const RunContext& run, bool no_combinables) {
    std::vector<std::shared_ptr<Token>> pieces = ordered_tokens(run);
    std::erase_if(pieces, [no_combinables](const std::shared_ptr<Token>& piece) {
        return piece->has_tag(TAG_TYPES::consumeable) || (no_combinables && piece->has_tag(TAG_TYPES::combineable));
    });
    return pieces;
}

// One pass keeps the pieces tied for the highest tier. Tiers 2, 5, 3, 5 go: 2 is kept, 5 clears
// it, 3 is skipped, the second 5 joins. The result is the first 5, or a drawn one; the run's
// generator advances only for `at_random`. Pieces below tier 1 never count, and null means none
// qualified.
std::shared_ptr<Token> highest_piece(RunContext& run, bool at_random) {
    std::vector<std::shared_ptr<Token>> highest;
    for (const std::shared_ptr<Token>& piece : board_pieces(run)) {
        if (piece->_tier < 1) continue;
        if (!highest.empty() && piece->_tier < highest.front()->_tier) continue;
        if (!highest.empty() && piece->_tier > highest.front()->_tier) highest.clear();
        highest.push_back(piece);
    }
    if (highest.empty()) return nullptr;
    return at_random ? highest[run.random().pick_index(highest.size())] : highest.front();
}

bool attacks_or_infects(const Token& piece) {
    return piece.has_tag(TAG_TYPES::attack) || piece.has_tag(TAG_TYPES::infect);
}

// The tag is the outer loop, so attackers come first, each group in board order. A piece with both
// tags appears twice.
std::vector<std::shared_ptr<Token>> attackers_then_infecters(const RunContext& run) {
    std::vector<std::shared_ptr<Token>> chosen;
    for (const TAG_TYPES tag : {TAG_TYPES::attack, TAG_TYPES::infect})
        for (const std::shared_ptr<Token>& piece : ordered_tokens(run))
            if (piece->has_tag(tag)) chosen.push_back(piece);
    return chosen;
}

// ---- The events the payouts queue ---------------------------------------------------------------

EventPtr emotion_upgrade(Token& card, bool animate) {
    EventPtr upgrade = make_event(SOURCE_TYPES::destroyed, TYPES::upgrade);
    upgrade->_primary = card.as_subject();
    upgrade->_animate = animate;
    return upgrade;
}

std::vector<EventPtr> upgrade_events(const std::vector<std::shared_ptr<Token>>& cards) {
    std::vector<EventPtr> events;
    for (const std::shared_ptr<Token>& card : cards) {
        // Cards already upgraded add neither a flight nor an upgrade, so the list can be empty,
        // which `pay_or_whiff` turns into a whiff.
        if (card->_upgraded) continue;
        EventPtr flight = throw_event("Upgrade", {card->as_subject()});
        flight->_source_type = SOURCE_TYPES::destroyed;
        events.push_back(std::move(flight));
        events.push_back(emotion_upgrade(*card, false));
    }
    return events;
}

// One shared throw leads, then each piece's triggers stand together: pieces A and B with `times` 2
// give throw, A, A, B, B.
std::vector<EventPtr> trigger_all_events(const std::vector<std::shared_ptr<Token>>& pieces, int times,
                                         SOURCE_TYPES source) {
    if (pieces.empty()) return {};
    std::vector<EventPtr> events{throw_event("Trigger", subjects_of(pieces))};
    for (const std::shared_ptr<Token>& piece : pieces)
        for (int time = 0; time < times; ++time)
            events.push_back(trigger_event(piece->as_subject(), TRIGGER_TYPES::all, false, source));
    return events;
}

void gain_power(RunContext& run, std::string_view name, bool upgraded, bool attain) {
    const std::shared_ptr<Token> power = run.add_persistent(name, upgraded);
    if (!power) return;
    power->act_animation();
    // The power is called directly with an empty payload, so its `take_action` must cope with a
    // `misc` that holds nothing.
    if (attain && power->has_tag(TAG_TYPES::attain)) power->_token_ability->take_action(*power, {});
}

// Without a catalogue the list is empty and the run's generator is not touched; otherwise the
// shuffle advances it, which shifts later draws.
std::vector<std::string> shuffled_pack_powers(RunContext& run) {
    const Manifest* catalogue = run.card_set().catalogue();
    if (!catalogue) return {};
    std::vector<std::string> powers = catalogue->get_trinkets_by_pack(run.card_set().played_packs());
    run.random().shuffle(powers);
    return powers;
}

}  // namespace tierfall
