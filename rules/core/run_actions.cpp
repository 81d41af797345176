// The player's actions: the queue of finished gestures, each action turned into a game event
// that spends one of the turn's actions, and the end of every chain.
#include <algorithm>

#include "rules/core/main.hpp"
#include "rules/core/token.hpp"

namespace tierfall {

namespace {

// Used by reset_non_queue to spot pieces that must stay where they are because a queued action
// still needs them.
bool holds_piece(const QueueEvent& action) {
    return action._type == QUEUE_TYPES::place || action._type == QUEUE_TYPES::merge ||
           action._type == QUEUE_TYPES::destroy;
}

}  // namespace

// A new placement replaces an older queued one and goes to the back, so at most one placement is
// queued after a placement is added; merges and destroys pile up in order.
void Main::add_queue_event(QueueEvent action) {
    if (action._type == QUEUE_TYPES::place) {
        remove_place_queue_events();
        // Only while a chain is running does the action have to wait, so only then does the cell
        // get a preview of the piece.
        if (user_state == USER_STATES::waiting)
            if (const std::shared_ptr<Token> piece = action._primary.lock())
                board_->set_place_picture(without_blanks(piece->_token_name));
    } else if (user_state == USER_STATES::waiting) {
        if (const std::shared_ptr<Token> piece = action._primary.lock()) piece->show_queued(true);
    }
    queue_.push_back(std::move(action));
}

// Tries actions until one counts. With a merge that fails followed by a valid placement, the merge
// is dropped and the placement runs in the same call. Once one counts, the rest stay queued and
// the state stays waiting; it returns to playing only if none counted.
void Main::run_queue() {
    user_state = USER_STATES::waiting;
    bool counted = false;
    while (!queue_.empty() && !counted) {
        queue_running_ = true;
        // Taken out of the queue before it is handled, so a handler that changes or clears queue_
        // cannot invalidate the action it is working on.
        const QueueEvent action = std::move(queue_.front());
        queue_.pop_front();
        counted = handle_queue_event(action);
    }
    queue_running_ = false;
    if (!counted) user_state = USER_STATES::playing;
}

// Returns whether the action counted. A piece that has died since the gesture, a veto by the
// helper or a refusing handler all give false, and then no action is spent and no events are run.
bool Main::handle_queue_event(const QueueEvent& action) {
    const std::shared_ptr<Token> subject = action._primary.lock();
    if (!subject) return false;
    subject->show_queued(false);
    if (hinted && !links_.helper.check_action(action)) {
        subject->return_home();
        return false;
    }

    bool acted = false;
    switch (action._type) {
        case QUEUE_TYPES::place:
            acted = handle_place(action, *subject);
            break;
        case QUEUE_TYPES::merge:
            acted = handle_merge(action, subject);
            break;
        case QUEUE_TYPES::destroy:
            // Asked when the action runs, not when it was queued, because the board may have
            // become inactive in between.
            if (destroys_at_spawner()) {
                acted = handle_destroy(action, *subject);
                if (const std::shared_ptr<Token> board = find_persistent(chosen_board)) board->activate(false);
            } else {
                subject->return_home();
            }
            break;
        default:
            subject->return_home();
            break;
    }
    if (!acted) return false;
    // Each counted action costs one here, so a handler that wants to give it back adds one first:
    // with timer 3, a combination sets 4 and this line sets 3 again. The chain below then runs
    // with the count already settled.
    set_timer(timer - 1);
    runner_.run_events();
    return true;
}

// Clears the preview first, so it disappears on refusal too. The cell must still be empty and the
// subject must still be the very piece in the spawner, compared by address and not by name.
bool Main::handle_place(const QueueEvent& action, Token& subject) {
    board_->set_place_picture({});
    const CellContent<Token> cell = board_->get_token(action._placement);
    if (!cell.is_empty() || spawner_->token.get() != &subject) {
        subject.return_home();
        return false;
    }
    EventPtr place = make_event(SOURCE_TYPES::user, TYPES::place);
    place->_primary = subject.as_subject();
    place->_index = action._placement;
    add_event(place, InsertAt::end());
    subject.act_animation();
    return true;
}

// The target is looked up now, so it may differ from the one under the pointer at release.
// Consumables and ingredients are settled entirely in the first block, which returns on every
// path; the code after it sees only plain pieces.
bool Main::handle_merge(const QueueEvent& action, const std::shared_ptr<Token>& subject) {
    const std::shared_ptr<Token> target =
        action._secondary.is_spawner() ? spawner_->token : board_->get_token(action._placement).get();
    const bool from_spawner = spawner_->token == subject;
    const auto fail = [&] {
        subject->return_home();
        return false;
    };

    if (subject->has_tag(TAG_TYPES::consumeable) || subject->has_tag(TAG_TYPES::combineable)) {
        if (!target) return fail();
        if (subject->has_tag(TAG_TYPES::combineable) || target->has_tag(TAG_TYPES::combineable)) {
            // The partner of the ingredient: the target if the subject is an ingredient, else the
            // subject. When both are ingredients the target is checked. A dish as partner is
            // refused from either side.
            const Token& consumable = subject->has_tag(TAG_TYPES::combineable) ? *target : *subject;
            if (!(consumable.has_tag(TAG_TYPES::combineable) || consumable.has_tag(TAG_TYPES::consumeable)) ||
                is_dish(consumable._token_name))
                return fail();
            EventPtr combine = make_event(SOURCE_TYPES::consume, TYPES::combine);
            combine->_primary = target->as_subject();
            combine->_secondary = subject->as_subject();
            add_event(combine, InsertAt::end());
            lift(subject);
            // The action comes back: a combination spends none.
            set_timer(timer + 1);
            return true;
        }
        // An ingredient as target was dealt with above, so the target here is a plain piece; a
        // consumable dropped on another consumable falls through to the refusal.
        if (subject->has_tag(TAG_TYPES::consumeable) && !target->has_tag(TAG_TYPES::consumeable)) {
            EventPtr consume = make_event(SOURCE_TYPES::user, TYPES::consume);
            consume->_primary = target->as_subject();
            consume->_secondary = subject->as_subject();
            add_event(consume, InsertAt::end());
            lift(subject);
            // A refund takes precedence: while a held persistent refunds, the ones that act on
            // consumption are not asked.
            if (held_persistent_where(&TokenAbility::refunds_consumption)) {
                set_timer(timer + 1);
            } else if (const std::shared_ptr<Token> actor = held_persistent_where(&TokenAbility::acts_on_consumption)) {
                links_.persistents.take_action(*actor, std::any());
            }
            return true;
        }
        return fail();
    }

    // The spawner's piece may be consumed or combined but never merged this way; it has to be
    // placed first.
    if (!target || target == subject || from_spawner || target->has_tag(TAG_TYPES::immovable)) return fail();
    EventPtr merge = make_event(SOURCE_TYPES::user, TYPES::merge);
    merge->_primary = target->as_subject();
    merge->_secondary = subject->as_subject();
    if (target->_token_name == subject->_token_name) {
        add_event(merge, InsertAt::front());
        return true;
    }
    // Reached only when the names differ, so an absorbing piece merges with its own kind as usual.
    // The _tertiary flag is what tells the two merge events apart.
    if (target->has_tag(TAG_TYPES::absorb) && target->_active && !subject->has_tag(TAG_TYPES::enemy) &&
        !subject->has_tag(TAG_TYPES::immovable)) {
        merge->_tertiary = true;
        add_event(merge, InsertAt::front());
        return true;
    }
    return fail();
}

// Checks nothing itself: the caller must have asked destroys_at_spawner first.
bool Main::handle_destroy(const QueueEvent&, Token& subject) {
    EventPtr destroy = make_event(SOURCE_TYPES::user, TYPES::destroy);
    destroy->_primary = subject.as_subject();
    destroy->_animate = false;
    if (const std::shared_ptr<Token> board = find_persistent(chosen_board)) destroy->_source_token = board->as_subject();
    add_event(destroy, InsertAt::front());
    return true;
}

// Both the highlight of the spawner and the handling of a destroy rely on this answer, so a change
// here affects what is shown and what happens.
bool Main::destroys_at_spawner() const {
    const std::shared_ptr<Token> board = find_persistent(chosen_board);
    return board && board->_active && board->_token_ability && board->_token_ability->destroys_at_spawner(*board);
}

// The piece leaves its holder at once, but lifted_ keeps it alive for the events that name it
// until take_action clears the list.
void Main::lift(const std::shared_ptr<Token>& piece) {
    lifted_.push_back(piece);
    if (const std::shared_ptr<TokenHolder> holder = piece->source.lock()) holder->remove_token(*piece);
}

void Main::clear_queue() {
    // A piece that is only pressed, not dragged, has not left its place and is skipped.
    if (const std::shared_ptr<Token> dragged = dragging_ ? held_.lock() : nullptr) dragged->return_home();
    for (const QueueEvent& action : queue_) {
        if (action._type != QUEUE_TYPES::place && action._type != QUEUE_TYPES::merge) continue;
        if (const std::shared_ptr<Token> piece = action._primary.lock()) {
            piece->show_queued(false);
            piece->return_home();
            board_->set_place_picture({});
        }
    }
    queue_.clear();
}

// Leaves queue_ untouched; an expired handle does nothing.
void Main::cancel_queue(const Handle<Token>& item) {
    if (const std::shared_ptr<Token> piece = item.lock()) piece->return_home();
}

void Main::remove_place_queue_events() {
    std::erase_if(queue_, [](const QueueEvent& action) { return action._type == QUEUE_TYPES::place; });
}

void Main::reset_non_queue() {
    // Sending a piece home only cues its way back: a stage that reads no cues needs none of it,
    // and the board itself, in reading order, needs no copy.
    if (!stage_.reads_cues()) return;
    for (const std::shared_ptr<Token>& piece : board_->cells()) {
        if (!piece) continue;
        const bool queued = std::any_of(queue_.begin(), queue_.end(), [&](const QueueEvent& action) {
            return holds_piece(action) && action._primary.same_as(piece.get());
        });
        // Queued pieces and the one in the player's hand keep their position; sending them home
        // would pull them away in the middle of a gesture.
        if (queued || held_.same_as(piece.get())) continue;
        piece->return_home();
    }
}

bool Main::press_item(const std::shared_ptr<Token>& item) {
    if (!item || overlay || (game_state == GAME_STATES::market && !links_.market.is_hiding())) return false;
    // Pressing the held piece again succeeds without resetting dragging_ or redoing the
    // highlights.
    if (held_.same_as(item.get())) return true;
    held_ = item;
    dragging_ = false;
    do_highlights(*item);
    return true;
}

// An empty handle ends the drag as well as the hold.
void Main::drag_item(const Handle<Token>& item) {
    held_ = item;
    dragging_ = static_cast<bool>(item);
}

void Main::let_go() {
    held_ = {};
    dragging_ = false;
}

// Only a preview: handle_merge decides for itself and never reads the marks. A pressed consumable
// marks pieces that are not consumable, though a dish leaves out ingredients; a pressed ingredient
// marks other ingredients and consumables that are not dishes; a plain piece marks its namesakes
// and active absorbers.
void Main::do_highlights(const Token& pressed) {
    if (pressed.held_by(HolderKind::persistents) || pressed.held_by(HolderKind::daily)) return;
    const auto tagged = [](const Token& piece, TAG_TYPES tag) { return piece.has_tag(tag); };
    const bool consumable = tagged(pressed, TAG_TYPES::consumeable);
    const bool ingredient = tagged(pressed, TAG_TYPES::combineable);
    const bool dish = is_dish(pressed._token_name);
    PieceList marked;
    for (const std::shared_ptr<Token>& piece : board_->get_ordered_tokens()) {
        if (piece.get() == &pressed) continue;
        const bool other_consumable = tagged(*piece, TAG_TYPES::consumeable);
        const bool other_ingredient = tagged(*piece, TAG_TYPES::combineable);
        bool mark = false;
        if (consumable)
            mark = !other_consumable && !(dish && other_ingredient);
        else if (ingredient)
            mark = (other_consumable || other_ingredient) && !(other_consumable && is_dish(piece->_token_name));
        else
            mark = piece->_token_name == pressed._token_name || (tagged(*piece, TAG_TYPES::absorb) && piece->_active);
        if (mark) marked.push_back(piece);
    }
    board_->highlight_tokens(marked);
    bool spawner = false;
    // The spawner is judged apart from the board and needs a waiting piece other than the pressed
    // one. A plain piece lights it up only when it could be destroyed there, and an ingredient
    // never does.
    if (const std::shared_ptr<Token> waiting = spawner_->token; waiting && waiting.get() != &pressed) {
        if (consumable)
            spawner = !tagged(*waiting, TAG_TYPES::consumeable) && !tagged(*waiting, TAG_TYPES::combineable);
        else if (!ingredient)
            spawner = destroys_at_spawner();
    }
    if (spawner) spawner_->highlight(true);
}

void Main::release_item() {
    tokens_.remove_highlights();
    spawner_->highlight(false);
    let_go();
}

// Takes effect at once, without entering the queue or spending an action; the event is built only
// to ask the helper.
void Main::tap_item(const std::shared_ptr<Token>& item) {
    if (!item) return;
    if (hinted && !links_.helper.check_action(QueueEvent(QUEUE_TYPES::tap, item))) return;
    links_.info.open(item->as_subject());
}

void Main::stop_play() {
    // Must come before let_go, which empties held_ and dragging_ and would leave the dragged piece
    // stranded.
    clear_queue();  // sends the dragged piece home
    let_go();
    overlay = true;
}

void Main::allow_play() { overlay = false; }

// The chain is over, so the lifted pieces can be released before the next step is chosen.
// Listeners of action_ended are told even when the run has just finished.
void Main::take_action() {
    graveyard_->cull();
    lifted_.clear();
    reset_non_queue();
    action_ended.emit();
    if (is_finished()) return;
    // A pending wave goes before the timer check: even at timer 0 a new turn starts and end_turn
    // is not called. The flag is cleared first so that a later chain does not start the wave
    // again.
    if (begin_wave_pending_) {
        begin_wave_pending_ = false;
        new_turn(true);
        return;
    }
    if (timer <= 0)
        end_turn();
    else if (game_state == GAME_STATES::game)
        turn_start();
}

}  // namespace tierfall
