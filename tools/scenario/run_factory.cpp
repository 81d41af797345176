// The scenario run is the standard run with every real part; this file speaks its decisions in
// the driver's words.
#include <memory>
#include <random>
#include <string>

#include "rules/run/standard_run.hpp"
#include "tools/scenario/actions.hpp"
#include "tools/scenario/scenario_run.hpp"

namespace tierfall::scenario {
namespace {

using K = RunChoice::Kind;

// Translates between a StandardRun and the driver. prompt() turns the pending decision into a
// view, and answer() turns a choice from that view back into one or two answers for the run;
// ours() and theirs() hold the two directions of the wording. The run is either owned or lent, and
// everything goes through run_, so the methods need not know which.
class StandardScenarioRun final : public ScenarioRun {
public:
    StandardScenarioRun(const Manifest& manifest, const TranslationTable& translations, Stage& stage,
                        const ScenarioOptions& options)
        : owned_(std::make_unique<StandardRun>(manifest, translations, stage, run_options(options),
                                               options.progression, options.service,
                                               RunSaving{options.saved_runs, options.saved})),
          run_(*owned_) {
        // A kept progression has its own daily wins.
        if (!options.progression) owned_->progression().set_daily_wins(options.daily_wins);
    }
    // A lent run leaves owned_ null, and its progression and daily wins are left as they are.
    explicit StandardScenarioRun(StandardRun& played) : run_(played) {}

    Main& main() override { return run_.main(); }
    PersistentsHolder& persistents() override { return run_.persistents(); }
    PlayerProgression& progression() override { return run_.progression(); }
    void start() override { run_.start(); }

    // Built afresh on each call from the state of the run, so a view kept across an answer may be
    // out of date.
    std::optional<RunPromptView> prompt() const override {
        const std::optional<RunPrompt> pending = run_.prompt();
        if (!pending) return std::nullopt;
        RunPromptView view;
        view.kind = kind_name(pending->decision);
        // The cards are copied into the view, for the market decisions only.
        if (pending->decision == Decision::token_market || pending->decision == Decision::power_market)
            view.offers.assign(run_.market().cards().begin(), run_.market().cards().end());
        if (pending->decision == Decision::run_over) {
            view.score = run_.end_screen().score();
            view.breakdown = run_.end_screen().breakdown();
        }
        for (const RunAnswer& choice : pending->choices) {
            // The run names a pack by its index, the driver by its name: the choice becomes a swap
            // carrying the name, and answer() looks the index up again.
            if (pending->decision == Decision::mulligan && choice.choice == Choice::pick_pack) {
                // A pack is offered for a swap while none has been swapped and it may leave.
                const auto& packs = run_.main().played_packs();
                const std::string& pack = packs[static_cast<std::size_t>(choice.index)];
                if (!mulligan().mulliganed() && !mulligan().is_frozen(pack) && !run_.main().remaining_packs().empty())
                    view.choices.push_back({K::swap, -1, pack});
                continue;
            }
            // Choices that ours() has no word for are dropped, so the view may show fewer choices
            // than the run offers.
            if (auto mine = ours(pending->decision, choice)) view.choices.push_back(*mine);
        }
        return view;
    }

    // A choice is held against a fresh prompt before the run is touched, so the limits prompt()
    // puts on pack swaps bind here as well.
    bool answer(const RunChoice& choice) override {
        const auto view = prompt();
        if (!view || !view->allows(choice)) return false;
        // The cases return from this lambda, not from answer(), so run_out follows a refusal as
        // well as a success.
        const bool answered = [&] {
            switch (choice.kind) {
                // Picking card 2 sends tap 2, then choose. If choose is refused, tap -1 follows
                // and the pick reports false.
                case K::pick:
                    // A card is tapped, then chosen; a card that cannot be chosen is let go.
                    if (!run_.answer({Choice::tap, choice.index})) return false;
                    if (run_.answer({Choice::choose, -1})) return true;
                    run_.answer({Choice::tap, -1});
                    return false;
                // Takes two answers as well: with played packs "a" and "b", swapping "b" sends
                // pick_pack 1, then swap_pack. The second is sent only if the first is accepted.
                case K::swap: {
                    const auto& packs = run_.main().played_packs();
                    for (std::size_t i = 0; i < packs.size(); ++i)
                        if (packs[i] == choice.pack)
                            return run_.answer({Choice::pick_pack, static_cast<int>(i)}) &&
                                   run_.answer({Choice::swap_pack, -1});
                    return false;
                }
                default:
                    // The decision is still pending here, since prompt() found it above and
                    // nothing has been answered in between.
                    return run_.answer(theirs(run_.prompt()->decision, choice.kind));
            }
        }();
        run_out(run_.main());
        return answered;
    }

    // Also none when the run's default has no word in ours(); a RandomPlayer playing defaults then
    // reports stuck.
    std::optional<RunChoice> default_answer() const override {
        const std::optional<RunPrompt> pending = run_.prompt();
        const std::optional<RunAnswer> answer = run_.default_answer();
        if (!pending || !answer) return std::nullopt;
        return ours(pending->decision, *answer);
    }

    void save() override { run_.saver().save_current_game(run_.main().game_state == GAME_STATES::market); }

    std::vector<std::string> log_lines() const override {
        std::vector<std::string> lines;
        // A line logged three times in a row of the log's own counting reads "text x3"; a count of
        // 1 adds nothing.
        for (const RunLog::Line& line : run_.log().lines())
            lines.push_back(line.count > 1 ? line.text + " x" + std::to_string(line.count) : line.text);
        return lines;
    }

private:
    // Static because the constructor calls it while owned_ is still being made. With a seed given,
    // no entropy is drawn here.
    static RunOptions run_options(const ScenarioOptions& options) {
        RunOptions run;
        run.mode = options.mode;
        run.selection = options.selection;
        run.board = options.board;
        run.seed = options.seed;
        run.hints = options.hints;
        run.daily = options.daily;
        // A run started without a seed draws one of its own.
        if (options.seed.empty()) run.entropy = std::random_device{}();
        return run;
    }

    // Both markets share one word, and RandomPlayer::step() compares against "market" to know when
    // to shop, so the two must change together.
    static std::string kind_name(Decision decision) {
        switch (decision) {
            case Decision::token_market:
            case Decision::power_market: return "market";
            case Decision::emotion: return "emotion";
            case Decision::mulligan: return "mulligan";
            case Decision::swap: return "swap";
            case Decision::info_panel: return "info_panel";
            case Decision::run_over: return "run_over";
        }
        return "?";
    }

    // The decision's choice in the driver's words; none for the choices the driver does not
    // make (hiding the market, tapping no card, choosing after a tap, looking at a pack).
    static std::optional<RunChoice> ours(Decision decision, const RunAnswer& choice) {
        switch (choice.choice) {
            // A tap with a negative index means no card, which is not a pick.
            case Choice::tap:
                if (choice.index >= 0) return RunChoice{K::pick, choice.index};
                return std::nullopt;
            case Choice::skip: return RunChoice{K::skip};
            case Choice::reroll: return RunChoice{K::reroll};
            case Choice::take: return RunChoice{K::take};
            case Choice::play: return RunChoice{K::play};
            case Choice::keep: return RunChoice{K::no};
            case Choice::change: return RunChoice{K::yes};
            case Choice::close: return RunChoice{K::close};
            case Choice::endless: return RunChoice{K::endless};
            case Choice::menu: return RunChoice{K::menu};
            // The driver plays one run: a new one is its own "start".
            case Choice::retry:
            case Choice::choose:
            case Choice::hide:
            case Choice::show:
            case Choice::pick_pack:
            case Choice::swap_pack: break;
        }
        (void)decision;
        return std::nullopt;
    }

    // The reverse of ours() for choices that need a single answer and no index, hence the -1. A
    // word changed in one must be changed in the other, or a choice that was offered would reach
    // the run as a different one. Pick and swap are handled in answer() before this is called.
    static RunAnswer theirs(Decision, K kind) {
        switch (kind) {
            case K::close: return {Choice::close, -1};
            case K::play: return {Choice::play, -1};
            case K::skip: return {Choice::skip, -1};
            case K::reroll: return {Choice::reroll, -1};
            case K::take: return {Choice::take, -1};
            case K::yes: return {Choice::change, -1};
            case K::no: return {Choice::keep, -1};
            case K::endless: return {Choice::endless, -1};
            case K::menu: return {Choice::menu, -1};
            case K::pick:
            case K::swap: break;
        }
        return {Choice::tap, -1};
    }

    const PackMulligan& mulligan() const { return run_.mulligan(); }

    // Must stay declared before run_: members are initialised in this order, and the owning
    // constructor binds run_ to *owned_.
    std::unique_ptr<StandardRun> owned_;
    StandardRun& run_;
};

}  // namespace

std::unique_ptr<ScenarioRun> make_scenario_run(const Manifest& manifest, const TranslationTable& translations,
                                               Stage& stage, const ScenarioOptions& options) {
    return std::make_unique<StandardScenarioRun>(manifest, translations, stage, options);
}

// The result only refers to the run, so the run must outlive it.
std::unique_ptr<ScenarioRun> scenario_run_over(StandardRun& run) { return std::make_unique<StandardScenarioRun>(run); }

}  // namespace tierfall::scenario
