#include "tools/scenario/actions.hpp"

#include "rules/core/registry.hpp"
#include "rules/core/token.hpp"

namespace tierfall::scenario {

namespace {

// As the view hands a finished gesture over: it queues, and the queue runs unless a chain does.
bool act(Main& run, QueueEvent action) {
    run.add_queue_event(std::move(action));
    bool counted = false;
    if (run.user_state != USER_STATES::waiting) {
        run.run_queue();
        // The queue leaves the player waiting only when an action started a chain.
        counted = run.user_state == USER_STATES::waiting;
    }
    run_out(run);
    return counted;
}

}  // namespace

// A chain that goes on by itself is dropped as the player drops it on screen, with the
// end-events button (see EventsRunner::kStepsBeforeDroppingTheRest).
void run_out(Main& run) {
    EventsRunner& runner = run.runner();
    for (int steps = 1;; ++steps) {
        if (runner.step() != StepResult::stepped) return;
        if (steps % EventsRunner::kStepsBeforeDroppingTheRest == 0) runner.press_end_events();
    }
}

bool place(Main& run, BoardIndex cell) {
    QueueEvent action(QUEUE_TYPES::place, run.spawner().token);
    action._placement = cell;
    return act(run, std::move(action));
}

bool merge(Main& run, std::optional<BoardIndex> from, const MergeTarget& to) {
    const std::shared_ptr<Token> moving = from ? run.board().get_token(*from).get() : run.spawner().token;
    if (!moving) return false;
    QueueEvent action(QUEUE_TYPES::merge, moving);
    if (to.spawner) {
        action._secondary = SpawnerSubject{};
    } else {
        action._placement = to.cell;
        action._secondary = run.board().get_token(to.cell).get();
    }
    return act(run, std::move(action));
}

bool destroy(Main& run, BoardIndex from) {
    const std::shared_ptr<Token> piece = run.board().get_token(from).get();
    if (!piece) return false;
    QueueEvent action(QUEUE_TYPES::destroy, piece);
    action._secondary = SpawnerSubject{};
    return act(run, std::move(action));
}

bool is_token_kind(std::string_view name) {
    return !name.empty() && TokenRegistry::instance().contains(without_blanks(name));
}

std::shared_ptr<Token> make_piece(Main& run, std::string_view name, int tier, bool upgraded) {
    const std::shared_ptr<Token> card = run.cards().get_token_reference(tier);
    if (!upgraded && tier >= Cards::kLowestTier && tier <= Cards::kHighestTier && card &&
        card->_token_name == name && !card->_upgraded)
        return run.cards().get_token(tier);
    // A spawnable (a food, an ingredient ...) shares its kind with the run's reference, as a
    // created one does: what improves the kind improves it.
    if (!upgraded && tier == 0) {
        if (const std::shared_ptr<Token> reference = run.cards().get_spawnable_reference(name)) {
            auto copy = reference->clone();
            copy->source = {};
            return copy;
        }
    }
    auto piece = run.tokens().instantiate_token();
    piece->setup({}, name, tier, upgraded);
    return piece;
}

void put(Main& run, BoardIndex cell, const std::shared_ptr<Token>& piece) {
    clear(run, cell);
    run.tokens().place_token(piece, cell, false, true);
}

void clear(Main& run, BoardIndex cell) {
    // The board owned it: once its cell is empty nothing holds it, and handles report it gone.
    if (const std::shared_ptr<Token> old = run.board().get_token(cell).get()) run.board().clear_cell_of(*old);
}

void set_spawner(Main& run, const std::shared_ptr<Token>& piece) {
    Spawner& spawner = run.spawner();
    piece->source = spawner.holder_handle();
    spawner.token = piece;
    piece->return_home();
}

}  // namespace tierfall::scenario
