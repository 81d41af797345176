/*
 * Builds the parts of one run, ties them to the run object and steers the player's decisions
 * through it. Construction wires the parts while the run object is being built; `start` then
 * either restores the saved run or begins a new one. From there `prompt` works out the open
 * decision from the current state of the parts, and `answer` checks a choice against that same
 * prompt before handing it to the part concerned and letting the run go on. `left_` is shared by
 * these steps: once set, no decision is offered and no answer is accepted.
 */
#include "rules/run/standard_run.hpp"

#include <utility>

#include "base/console.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/persistents/challenge_catalogue.hpp"

namespace tierfall {

// Members are built in the order the class declares them, not the order of this list. `main_` must
// stay declared after the parts: its construction calls `wire`, which links them and stores into
// `holder_`, `market_` and `mulligan_`. Declared later, those three would be initialised
// afterwards and lose what `wire` put there. `options` is moved away first, so later initialisers
// read `options_`.
StandardRun::StandardRun(const Manifest& manifest, const TranslationTable& translations, Stage& stage,
                         RunOptions options, PlayerProgression* progression, PlatformService* service,
                         RunSaving saving)
    : options_(std::move(options)),
      own_progression_(progression ? nullptr : std::make_unique<PlayerProgression>()),
      progression_(progression ? *progression : *own_progression_),
      saver_(saving.sink, std::move(saving.saved)),
      helper_(progression_, options_.hints),
      end_screen_(progression_, saver_),
      log_(translations),
      achievements_(progression_, service),
      clock_(options_.date, options_.entropy),
      main_(manifest, translations, stage, [this](Main& run) { return wire(run); }) {
    // An empty seed is passed on as it is; a continued run overwrites both values in `start`.
    main_.master_seed = options_.seed;
    main_.chosen_board = options_.board;
}

StandardRun::~StandardRun() = default;

// Runs inside the construction of `main_`, so the run is only passed along here. The holder comes
// first because the market, modes and saver take a reference to it, and the saver also needs the
// market.
MainLinks StandardRun::wire(Main& run) {
    holder_ = PersistentsHolder::create(run, run);
    market_ = std::make_unique<Market>(run, *holder_);
    mulligan_ = std::make_unique<PackMulligan>(run);
    modes_.link(run, *holder_, progression_, clock_);
    log_.link(run);
    end_screen_.link(run, &achievements_);
    saver_.link(run, *holder_, *market_, &modes_);
    achievements_.link(run);
    return MainLinks{progression_, saver_,   *holder_, *market_, market_->emotions(), *mulligan_, modes_,
                     helper_,      info_,    end_screen_, log_, achievements_,       clock_};
}

std::string run_refusal(const RunOptions& options) {
    if (options.mode == GAME_MODES::challenge && !find_challenge(options.selection))
        return "\"" + options.selection + "\" is no challenge";
    if (!options.daily.empty() && options.mode != GAME_MODES::daily) return "only a daily run carries daily modifiers";
    if (std::string refused = daily_choice_refusal(options.daily); !refused.empty()) return refused;
    return {};
}

// Refusals come before anything is changed, so a refused start leaves the saved run as it was.
bool StandardRun::start() {
    if (const std::string refused = run_refusal(options_); !refused.empty()) {
        console_line("run: " + refused + "; the run is not started");
        return false;
    }
    if (options_.mode == GAME_MODES::load) {
        if (!saver_.is_save()) {
            console_line("run: there is no saved run to continue");
            return false;
        }
        // The saved run brings its own seed and board: nothing is drawn before it is restored.
        main_.master_seed = saver_.game_save().master_seed;
        main_.chosen_board = saver_.game_save().board;
        main_.main(GAME_MODES::load);
        return true;
    }
    // The old save goes only once the new run is certain to start. The chosen modifiers are handed
    // over before `main` runs, since the daily set-up depends on them; an empty list leaves the
    // draw to the day.
    saver_.reset_save();
    modes_.choose_daily(options_.daily);
    main_.main(options_.mode, options_.selection, options_.board);
    return true;
}

bool StandardRun::retry_offered() const {
    return end_screen_.outcome() == EndScreen::Outcome::lost && main_.game_mode != GAME_MODES::daily;
}

// `left_` also guards against recording twice: a second call, or one after a retry or return to
// the menu, does nothing.
void StandardRun::abandon() {
    if (left_) return;
    left_ = true;
    end_screen_.record_abandoned();
}

bool StandardRun::endless_offered() const {
    return end_screen_.outcome() == EndScreen::Outcome::won && main_.difficulty() >= 2 &&
           !main_.held_persistent_where(&TokenAbility::forbids_endless);
}

// Mode and selection come from the run itself, because a continued run's own options say `load`.
// With seed "A" given at the start, `same_seed` true keeps "A"; false, or a run that was not
// seeded, gives an empty seed.
RunOptions StandardRun::retry_options(bool same_seed) const {
    RunOptions again = options_;
    again.mode = main_.game_mode;
    again.selection = main_.current_unlockable;
    again.board = main_.random_board ? "Random" : main_.chosen_board;
    again.seed = same_seed && main_.is_seeded ? main_.master_seed : std::string();
    // Zero is only a placeholder: the caller must supply entropy before starting an unseeded run.
    again.entropy = 0;
    // `run_refusal` turns down modifiers outside the daily mode.
    if (again.mode != GAME_MODES::daily) again.daily.clear();
    return again;
}

std::optional<RunPrompt> StandardRun::prompt() const {
    if (left_) return std::nullopt;
    // The swap question is asked first, because it interrupts a chain and must be settled before
    // the run's other waits.
    if (std::optional<Prompt> swap = main_.swap().prompt()) return swap;
    switch (main_.pending()) {
        case RunPending::info_panel:
            return RunPrompt{Decision::info_panel, {{Choice::close}}};
        case RunPending::mulligan:
            return mulligan_->prompt();
        case RunPending::market:
            return market_->prompt();
        case RunPending::run_over: {
            RunPrompt over{Decision::run_over, {}};
            // Menu is added unconditionally, so the end of a run can always be answered.
            if (retry_offered()) over.choices.push_back({Choice::retry});
            if (endless_offered()) over.choices.push_back({Choice::endless});
            over.choices.push_back({Choice::menu});
            return over;
        }
        case RunPending::none:
            return std::nullopt;
    }
    return std::nullopt;
}

// The prompt is worked out afresh, so a choice that was valid for an earlier decision is refused.
bool StandardRun::answer(const RunAnswer& choice) {
    const std::optional<RunPrompt> pending = prompt();
    if (!pending || !pending->allows(choice)) return false;
    switch (pending->decision) {
        case Decision::swap:
            main_.swap().answer(choice);
            // The chain that stood still for the question runs on.
            if (!main_.swap().is_open()) main_.runner().run_out();
            return true;
        case Decision::info_panel:
            info_.close(false);
            main_.resume();
            return true;
        case Decision::mulligan:
            mulligan_->answer(choice);
            if (!mulligan_->is_open()) main_.resume();
            return true;
        case Decision::token_market:
        case Decision::power_market:
        case Decision::emotion:
            return market_->answer(choice);
        case Decision::run_over:
            // Endless is the one choice here that leaves `left_` unset, so the run can keep asking
            // for decisions.
            if (choice.choice == Choice::endless) {
                end_screen_.play_endless();
                main_.endless();
            } else if (choice.choice == Choice::retry) {
                // The new run is started by whoever shows this one (`retry_options`).
                left_ = true;
                saver_.reset_save();
            } else {
                // The menu checks what the run has made due.
                left_ = true;
                progression_.check_unlockables();
                achievements_.check_unlock_achievement();
            }
            return true;
    }
    return false;
}

std::optional<RunAnswer> StandardRun::default_answer() const {
    const std::optional<RunPrompt> pending = prompt();
    if (!pending) return std::nullopt;
    // Takes the first wanted choice on offer, so the order of each list is its preference; -1
    // stands for no card index.
    const auto first_of = [&](std::initializer_list<Choice> wanted) -> std::optional<RunAnswer> {
        for (const Choice choice : wanted)
            if (pending->allows({choice, -1})) return RunAnswer{choice, -1};
        return std::nullopt;
    };
    switch (pending->decision) {
        case Decision::swap:
            return first_of({Choice::change, Choice::show});
        case Decision::info_panel:
            return first_of({Choice::close});
        case Decision::mulligan:
            return first_of({Choice::play});
        case Decision::token_market:
        case Decision::power_market:
            // A market that cannot be skipped takes its first card.
            if (auto answer = first_of({Choice::skip, Choice::show, Choice::choose})) return answer;
            // Tapping comes last, so `choose`, once offered, wins over tapping card 0 again.
            if (pending->allows({Choice::tap, 0})) return RunAnswer{Choice::tap, 0};
            return std::nullopt;
        case Decision::emotion:
            return first_of({Choice::take});
        case Decision::run_over:
            return first_of({Choice::menu});
    }
    return std::nullopt;
}

}  // namespace tierfall
