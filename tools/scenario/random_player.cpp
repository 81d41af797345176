/*
 * Plays a run without a person and checks it as it goes. RandomPlayer::step() settles a pending
 * decision first; only without one does it list the board actions worth trying, shuffle them and
 * take the first that counts. play_run() starts the run, then alternates step() with
 * check_invariants() until a rule is broken, the run is over or stuck, or the step limit is
 * reached.
 */
#include "tools/scenario/random_player.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "tools/scenario/actions.hpp"

namespace tierfall::scenario {

namespace {

// Guards the checks that hold only at rest: while the runner is still performing events, a queued
// event, a dead piece or an empty spawner is no sign of a broken run.
bool waits_for_board_action(ScenarioRun& run) {
    Main& main = run.main();
    return !run.prompt() && main.game_state == GAME_STATES::game && !main.runner().running();
}

// The absorb tag is left out here; step() adds it only for merges between two board cells.
bool takes_in(const Token& piece) {
    return piece.has_tag(TAG_TYPES::consumeable) || piece.has_tag(TAG_TYPES::combineable);
}

}  // namespace

PlayerStep RandomPlayer::step(ScenarioRun& run) {
    if (const std::optional<RunPromptView> prompt = run.prompt()) {
        // Shopping comes before the answer mode, so a buying player shops even with
        // Answers::defaults. With no pick on offer, or when the drawn one is refused, the usual
        // answer below is given instead.
        if (shopping_ == Shopping::buys && prompt->kind == "market") {
            std::vector<RunChoice> offers;
            for (const RunChoice& choice : prompt->choices)
                if (choice.kind == RunChoice::Kind::pick) offers.push_back(choice);
            if (!offers.empty() && run.answer(offers[random_.pick_index(offers.size())])) return PlayerStep::answered;
        }
        // Stays empty when the decision offers nothing, which ends in stuck rather than a draw
        // from an empty list.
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

    // Every action the rules may take now, in board order; a refused one changes nothing, so the
    // next is tried. Plain records, not closures: the search runs before every action.
    struct Candidate {
        enum class Kind : std::uint8_t { place, feed_waiting, merge_into_waiting, merge, destroy };
        Kind kind;
        // The cell the waiting piece goes to for place and feed_waiting; for the other kinds, the
        // board piece that is moved or destroyed. Only merge uses onto.
        BoardIndex cell;
        BoardIndex onto = BoardIndex::none();
    };
    // A full board with every action open fills the reserve exactly: each of N cells gives a feed,
    // a merge into the waiting piece, a destruction and N - 1 merges, which is N + 2.
    std::vector<Candidate> candidates;
    // At most: per cell a placement, or a feed, a merge into the waiting piece, one merge onto
    // each other cell and a destruction.
    candidates.reserve(Board::kCells * (Board::kCells + 2));
    const std::span<const std::shared_ptr<Token>> cells = main.board_cells();
    const Token* waiting = main.spawner().token.get();
    const bool waiting_takes_in = waiting && takes_in(*waiting);
    const bool destroys = main.find_persistent("RedBoard") != nullptr;
    // Whether each piece takes others in, and whether it joins any other, asked once per cell
    // rather than once per pair.
    std::array<bool, Board::kCells> takes{};
    std::array<bool, Board::kCells> joins{};
    // The first cell holding a piece of the same name: pairs compare these, not the names.
    std::array<std::size_t, Board::kCells> kind_of{};
    for (std::size_t position = 0; position < Board::kCells; ++position) {
        // An empty cell keeps its own position, so it never shares a kind. With pieces A, B, A on
        // cells 0, 1, 2 the result is 0, 1, 0.
        kind_of[position] = position;
        if (const Token* piece = cells[position].get()) {
            takes[position] = takes_in(*piece);
            joins[position] = takes[position] || piece->has_tag(TAG_TYPES::absorb);
            for (std::size_t earlier = 0; earlier < position; ++earlier) {
                const Token* before = cells[earlier].get();
                // Only the first cell of each name is compared, so kind_of never points at a cell
                // that itself points further back.
                if (before && kind_of[earlier] == earlier && before->_token_name == piece->_token_name) {
                    kind_of[position] = earlier;
                    break;
                }
            }
        }
    }
    for (int position = 0; position < static_cast<int>(Board::kCells); ++position) {
        const BoardIndex cell = BoardIndex::from_reading_position(position);
        const auto at = static_cast<std::size_t>(position);
        const Token* piece = cells[at].get();
        if (!piece) {
            if (waiting) candidates.push_back({Candidate::Kind::place, cell});
            continue;
        }
        if (waiting_takes_in) candidates.push_back({Candidate::Kind::feed_waiting, cell});
        // The waiting piece has no entry in kind_of, so here the names themselves are compared.
        if (waiting && (takes[at] || waiting->_token_name == piece->_token_name))
            candidates.push_back({Candidate::Kind::merge_into_waiting, cell});
        for (int other = 0; other < static_cast<int>(Board::kCells); ++other) {
            const auto onto = static_cast<std::size_t>(other);
            const Token* target = cells[onto].get();
            if (!target || target == piece) continue;
            // The test is the same both ways round, so two pieces that join give two candidates,
            // one for each direction.
            if (joins[at] || joins[onto] || kind_of[onto] == kind_of[at])
                candidates.push_back({Candidate::Kind::merge, cell, BoardIndex::from_reading_position(other)});
        }
        if (destroys) candidates.push_back({Candidate::Kind::destroy, cell});
    }
    // Shuffling weighs single candidates, not kinds: with 2 placements and 6 merges, a merge is
    // tried first three times in four.
    random_.shuffle(candidates);
    for (const Candidate& candidate : candidates) {
        bool counted = false;
        switch (candidate.kind) {
            case Candidate::Kind::place: counted = place(main, candidate.cell); break;
            // No source cell means that the waiting piece is the one moved.
            case Candidate::Kind::feed_waiting: counted = merge(main, std::nullopt, {candidate.cell, false}); break;
            case Candidate::Kind::merge_into_waiting:
                counted = merge(main, candidate.cell, {BoardIndex::none(), true});
                break;
            case Candidate::Kind::merge: counted = merge(main, candidate.cell, {candidate.onto, false}); break;
            case Candidate::Kind::destroy: counted = destroy(main, candidate.cell); break;
        }
        if (counted) return PlayerStep::acted;
    }
    // Reached when there was no candidate at all or every one was refused.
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
    // The opening events are run out before the first check; a run already broken then returns
    // with 0 steps.
    run.start();
    run_out(run.main());
    played.broken = check_invariants(run);
    while (played.broken.empty() && played.steps < max_steps) {
        played.last = player.step(run);
        ++played.steps;
        // Answers and the closing step count as steps only: 3 answers, 5 board actions and a final
        // over give 9 steps and 5 actions.
        if (played.last == PlayerStep::acted) ++played.actions;
        // Checked before the loop may break, so what the last step broke is reported too.
        played.broken = check_invariants(run);
        if (played.last == PlayerStep::over || played.last == PlayerStep::stuck) break;
    }
    return played;
}

}  // namespace tierfall::scenario
