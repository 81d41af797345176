#include "tools/scenario/random_player.hpp"

#include <functional>
#include <memory>
#include <optional>

#include "tools/scenario/actions.hpp"

namespace tierfall::scenario {

namespace {

bool waits_for_board_action(ScenarioRun& run) {
    Main& main = run.main();
    return !run.prompt() && main.game_state == GAME_STATES::game && !main.runner().running();
}

bool takes_in(const Token& piece) {
    return piece.has_tag(TAG_TYPES::consumeable) || piece.has_tag(TAG_TYPES::combineable);
}

}  // namespace

PlayerStep RandomPlayer::step(ScenarioRun& run) {
    if (const std::optional<RunPromptView> prompt = run.prompt()) {
        if (shopping_ == Shopping::buys && prompt->kind == "market") {
            std::vector<RunChoice> offers;
            for (const RunChoice& choice : prompt->choices)
                if (choice.kind == RunChoice::Kind::pick) offers.push_back(choice);
            if (!offers.empty() && run.answer(offers[random_.pick_index(offers.size())])) return PlayerStep::answered;
        }
        std::optional<RunChoice> choice;
        if (answers_ == Answers::defaults)
            choice = run.default_answer();
        else if (!prompt->choices.empty())
            choice = prompt->choices[random_.pick_index(prompt->choices.size())];
        if (!choice || !run.answer(*choice)) return PlayerStep::stuck;
        return PlayerStep::answered;
    }
    Main& main = run.main();
    if (main.is_finished() || main.game_state != GAME_STATES::game) return PlayerStep::over;

    // Every action the rules may take now; a refused one changes nothing, so the next is tried.
    std::vector<std::function<bool()>> candidates;
    const std::shared_ptr<Token> waiting = main.spawner().token;
    for (int position = 0; position < static_cast<int>(Board::kCells); ++position) {
        const BoardIndex cell = BoardIndex::from_reading_position(position);
        const std::shared_ptr<Token> piece = main.board().get_token(cell).get();
        if (!piece) {
            if (waiting) candidates.push_back([&main, cell] { return place(main, cell); });
            continue;
        }
        if (waiting && takes_in(*waiting))
            candidates.push_back([&main, cell] { return merge(main, std::nullopt, {cell, false}); });
        if (waiting && (waiting->_token_name == piece->_token_name || takes_in(*piece)))
            candidates.push_back([&main, cell] { return merge(main, cell, {BoardIndex::none(), true}); });
        for (int other = 0; other < static_cast<int>(Board::kCells); ++other) {
            const BoardIndex onto = BoardIndex::from_reading_position(other);
            const std::shared_ptr<Token> target = main.board().get_token(onto).get();
            if (!target || target == piece) continue;
            if (target->_token_name == piece->_token_name || takes_in(*piece) || takes_in(*target) ||
                piece->has_tag(TAG_TYPES::absorb) || target->has_tag(TAG_TYPES::absorb))
                candidates.push_back([&main, cell, onto] { return merge(main, cell, {onto, false}); });
        }
        if (main.find_persistent("RedBoard"))
            candidates.push_back([&main, cell] { return destroy(main, cell); });
    }
    random_.shuffle(candidates);
    for (const auto& candidate : candidates)
        if (candidate()) return PlayerStep::acted;
    return PlayerStep::stuck;
}

std::vector<std::string> check_invariants(ScenarioRun& run) {
    std::vector<std::string> broken;
    Main& main = run.main();
    const auto cells = main.board_cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::shared_ptr<Token>& piece = cells[i];
        if (!piece) continue;
        const BoardIndex cell = BoardIndex::from_reading_position(static_cast<int>(i));
        if (piece->_index != cell)
            broken.push_back("the piece on cell " + std::to_string(i) + " thinks it stands on " +
                             std::to_string(piece->_index.reading_position()));
        if (!piece->held_by(HolderKind::board))
            broken.push_back("the piece on cell " + std::to_string(i) + " is not held by the board");
        if (piece->dead && waits_for_board_action(run))
            broken.push_back("the piece on cell " + std::to_string(i) + " waits for a destruction never performed");
    }
    if (main.health() < 0 || main.health() > 4) broken.push_back("hearts " + std::to_string(main.health()));
    if (main.timer < 0 || main.timer > main.timer_max_count)
        broken.push_back("action counter " + std::to_string(main.timer) + " of " +
                         std::to_string(main.timer_max_count));
    if (waits_for_board_action(run)) {
        if (!main.runner().events().empty())
            broken.push_back(std::to_string(main.runner().events().size()) +
                             " events left queued while the run waits for the player");
        if (!main.spawner().token) broken.push_back("the spawner is empty while the run waits for the player");
    }
    return broken;
}

PlayedRun play_run(ScenarioRun& run, RandomPlayer& player, int max_steps) {
    PlayedRun played;
    run.start();
    run_out(run.main());
    played.broken = check_invariants(run);
    while (played.broken.empty() && played.steps < max_steps) {
        played.last = player.step(run);
        ++played.steps;
        if (played.last == PlayerStep::acted) ++played.actions;
        played.broken = check_invariants(run);
        if (played.last == PlayerStep::over || played.last == PlayerStep::stuck) break;
    }
    return played;
}

}  // namespace tierfall::scenario
