// The run object: its parts, the seeding, the start of a run, and what the other parts ask of it.
// The player's actions are in run_actions.cpp, the turns and waves in turns.cpp.
#include "rules/core/main.hpp"

#include <algorithm>
#include <utility>

#include "base/console.hpp"
#include "rules/core/token.hpp"
#include "rules/market/emotions.hpp"
#include "rules/market/market.hpp"
#include "rules/market/persistent.hpp"

namespace tierfall {

namespace {

bool contains(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

// Wraps the finished links in a callable that ignores the run object, so both ways of building a
// run go through the one constructor below.
Main::Main(const Manifest& manifest, const TranslationTable& translations, Stage& stage, MainLinks links)
    : Main(manifest, translations, stage, [links](Main&) { return links; }) {}

// Members are initialised in the order the header declares them, not the order written here.
// `links_` comes first because `tokens_` reads the progression through it. `random_` is declared
// ahead of the board and the cards that take it, and `runner_` and `performers_` come last because
// they take the parts before them. Moving a member in the header can hand a part something not yet
// built.
Main::Main(const Manifest& manifest, const TranslationTable& translations, Stage& stage, const Wiring& wire)
    : links_(wire(*this)),
      manifest_(manifest),
      translations_(translations),
      stage_(stage),
      enemies_(*this),
      board_(Board::create(*this, random_, *this)),
      tokens_(*this, *this, manifest.get_undiscovered_tokens(links_.progression.discovered_tokens())),
      cards_(Cards::create(*this, random_, manifest, tokens_, *this)),
      spawner_(Spawner::create(*this, *this, *cards_)),
      trash_(*this),
      graveyard_(Graveyard::create(*this, *this)),
      runner_(RunnerLinks{*this, enemies_, links_.persistents, *board_, *this, *this, links_.achievements, stage}),
      performers_(Performers::Links{*this, *this, links_.progression, tokens_, *board_, *cards_, *spawner_, enemies_,
                                    runner_, manifest}) {
    // The factory is built before the cards, the spawner and the graveyard, and the cards take the
    // factory in turn, so it learns of its holders only here.
    tokens_.link(*board_, *cards_, *spawner_, *graveyard_);
    // The performers need the runner to be built and the runner needs the performers to act, so
    // this second half of the knot is tied once both exist.
    performers_.install(runner_.performers());
}

// The destructor body runs before any member is destroyed, so the board, the cards and the spawner
// all still exist during the cull.
Main::~Main() {
    // Pieces refer to their holders by handle; free the parked ones while the holders live.
    graveyard_->cull();
}

// Reseeding makes the draws that follow depend only on the two texts, not on how much was drawn
// before: master seed "42" with addon "board" seeds from "42board". Changing an addon changes what
// existing seeds produce.
void Main::generate_seed(std::string_view addon) {
    std::string text = master_seed;
    text += addon;
    random_.seed_text(text);
}

// The start step is asked first: during the introductions and the mulligan of a new run
// `game_state` is still `start`, which by itself would read as nothing pending.
RunPending Main::pending() const {
    if (start_step_ == StartStep::introducing) return RunPending::info_panel;
    if (start_step_ == StartStep::mulligan) return RunPending::mulligan;
    if (game_state == GAME_STATES::finished) return RunPending::run_over;
    if (game_state == GAME_STATES::market) return RunPending::market;
    return RunPending::none;
}

// ---- The start of a run ---------------------------------------------------------------------------

void Main::main(std::optional<GAME_MODES> mode, std::optional<std::string> selection,
                std::optional<std::string> board) {
    // Without a preset seed, the clock seeds the generator once and the first 32-bit draw, written
    // in decimal, becomes the master seed. Later seedings all build on that text, so it must be
    // settled before the first `generate_seed`. A seed that was already set marks the run as
    // seeded.
    if (master_seed.empty()) {
        random_.seed(links_.clock.clock_seed());
        master_seed = std::to_string(random_.next_u32());
    } else {
        is_seeded = true;
    }

    // `setup_packs` only adds to the played packs and counts them towards its limit, so leftovers
    // here would take up room in the new run.
    reset();
    links_.mulligan.hide();

    if (board) chosen_board = std::move(*board);
    // The drawn name replaces "Random", and only then is the theme changed, since `change_theme`
    // passes on no board name while the choice is open. An empty list gets the fixed board, so the
    // index is never drawn from zero choices.
    if (chosen_board == "Random") {
        // Drawn after a seeding of its own, so that a seeded run repeats its board.
        generate_seed("board");
        const std::vector<std::string> boards = links_.progression.unlocked_boards();
        if (boards.empty()) {
            console_line("run: no board is unlocked; the run plays on \"GreenBoard\"");
            chosen_board = "GreenBoard";
        } else {
            chosen_board = boards[random_.pick_index(boards.size())];
        }
        // Remembered because the name itself no longer tells: `handle_anomolies` introduces a
        // board that was drawn, but not one the player picked.
        random_board = true;
        change_theme(links_.progression.dark_mode());
    }

    if (mode) game_mode = *mode;
    if (selection) current_unlockable = std::move(*selection);

    game_state = GAME_STATES::start;
    set_wave_colour(0);
    links_.helper.setup_main();

    // Mode `load` with nothing saved falls through to a new run, where it is treated like a
    // standard one and `current_unlockable` is read as a difficulty name.
    if (game_mode == GAME_MODES::load && links_.saver.is_save())
        resume_saved_run();
    else
        start_new_run();
}

void Main::resume_saved_run() {
    // Loading comes first because the steps below read the turn count, the wave, the board and the
    // played packs. The result has a value when the run was saved in the market.
    const std::optional<MarketSave> in_market = links_.saver.load_current_game();
    // The screen shows the restored run: its turn and its board's colours.
    cue(TurnLabelCue{turn_count});
    change_theme(links_.progression.dark_mode());
    game_state = GAME_STATES::game;
    enemies_.setup(true);
    setup_emotions();
    links_.market.setup();
    cards_->set_pack_spawnables(played_packs_);
    cue(WaveMusicCue{wave(), true});
    // A run saved in the market goes back to its offers and waits there. Otherwise the turn starts
    // straight away.
    if (in_market) {
        game_state = GAME_STATES::market;
        links_.market.restore(*in_market);
    } else {
        turn_start();
        do_vignette(false);
    }
    cue(MenuButtonsCue{true});
    start_step_ = StartStep::done;
}

// The order matters: the mode and the board may place packs first, those are noted as frozen, the
// rest are drawn, and only then are the cards set up and the left-out packs listed. The run then
// either takes the guided path or goes on through the introductions.
void Main::start_new_run() {
    date = std::to_string(links_.clock.local_day());
    cue(MenuButtonsCue{false});
    cue(WaveMusicCue{0, true});

    switch (game_mode) {
        case GAME_MODES::challenge:
            links_.modes.setup_challenge(current_unlockable);
            break;
        case GAME_MODES::daily:
            links_.modes.setup_daily();
            break;
        default: {
            // The position in the table is the difficulty number, so "Dazed" gives 3. An unknown
            // name leaves `difficulty_` as it was.
            const auto found = std::find(kDifficulties.begin(), kDifficulties.end(), current_unlockable);
            if (found != kDifficulties.end())
                difficulty_ = static_cast<int>(found - kDifficulties.begin());
            else
                console_line("run: \"" + current_unlockable + "\" is no difficulty; the difficulty stays");
            break;
        }
    }

    if (const std::shared_ptr<Persistent> board = links_.persistents.create_persistent(chosen_board))
        links_.persistents.presetup(*board);

    enemies_.setup(false);
    // This copy must be taken between the board's `presetup` and `setup_packs`. Taken later, it
    // would also hold the drawn packs, and the mulligan would be given those as frozen.
    frozen_packs_ = played_packs_;
    setup_packs();
    cards_->setup();
    // Unlocked packs that are not in play. Their number decides in `after_introductions` whether a
    // mulligan is offered.
    remaining_packs_.clear();
    for (const std::string& pack : links_.progression.unlocked_packs())
        if (!contains(played_packs_, pack)) remaining_packs_.push_back(pack);

    const bool easy = current_unlockable == "Chill" || current_unlockable == "Blushing";
    // `check_first` is asked only on the two lowest difficulties. This path returns before the
    // introductions, the mulligan, the start-of-game hooks and the first market, so it must do the
    // set-up steps of `after_mulligan` itself and begin the wave directly.
    if (easy && links_.helper.check_first()) {
        // The guided first run: the guide leads the player from the first turn.
        game_state = GAME_STATES::game;
        enemies_.new_wave(false);
        do_vignette(false);
        board_packs_chosen();
        setup_emotions();
        links_.market.setup();
        cards_->post_setup(played_packs_);
        spawner_->spawn_token();
        cue(MenuButtonsCue{true});
        start_step_ = StartStep::done;
        return;
    }

    do_vignette(true);
    handle_anomolies();
}

// Fills the played packs up to five, on top of what the mode and the board have placed. At most
// one forced pack is used per call. It is taken off the progression's own list, through the
// reference, and saved at once, so that it is not forced again. If it is already in play, it stays
// on the list.
void Main::setup_packs() {
    std::vector<std::string>& forced = links_.progression.forced_packs();
    if (!forced.empty() && !contains(played_packs_, forced.front())) {
        played_packs_.push_back(forced.front());
        forced.erase(forced.begin());
        links_.progression.save_progression();
    }

    generate_seed("pack_shuffle");
    std::vector<std::string> shuffled = links_.progression.unlocked_packs();
    random_.shuffle(shuffled);
    // With one pack from the board and one forced, three more are taken in shuffled order. If five
    // or more are already in play, none is added and none removed.
    for (const std::string& pack : shuffled) {
        if (played_packs_.size() >= 5) break;
        if (!contains(played_packs_, pack)) played_packs_.push_back(pack);
    }
}

// The nightmare is chosen before the persistents are walked, so that it can be introduced with
// them. The daily marker goes first, and persistents tagged `daily` are left out of the walk.
void Main::handle_anomolies() {
    if (difficulty_ >= 6) links_.persistents.choose_random_nightmare();

    introductions_.clear();
    next_introduction_ = 0;
    if (const std::shared_ptr<Persistent> panel = daily_marker()) introductions_.emplace_back(panel);
    for (const std::shared_ptr<Persistent>& persistent : links_.persistents.get_persistents()) {
        if (persistent->has_tag(TAG_TYPES::board) && !random_board) continue;
        if (persistent->has_tag(TAG_TYPES::researched) || persistent->has_tag(TAG_TYPES::daily)) continue;
        introductions_.emplace_back(persistent);
    }
    introduce_next();
}

// Opens one panel and returns without moving the index; `resume` advances it after the panel has
// closed. Entries whose persistent has gone are skipped. When none is left, the start goes on from
// here, possibly within the same call.
void Main::introduce_next() {
    while (next_introduction_ < introductions_.size()) {
        const std::shared_ptr<Token> persistent = introductions_[next_introduction_].lock();
        if (!persistent) {
            ++next_introduction_;
            continue;
        }
        start_step_ = StartStep::introducing;
        introducing_ = persistent;
        links_.info.open(persistent->as_subject());
        return;
    }
    introducing_ = {};
    if (introductions_.empty()) links_.info.close(true);
    // This function serves two rounds. The flag marks the second, asked for by the start-of-game
    // hooks, which leads to the first market; without it the start would offer the mulligan again.
    // It is cleared before going on.
    if (introducing_at_start_game_) {
        introducing_at_start_game_ = false;
        start_step_ = StartStep::done;
        after_start_game();
        return;
    }
    after_introductions();
}

// Only adds to the list and opens nothing: `after_mulligan` looks at the list once the hooks have
// run. A null persistent is ignored.
void Main::introduce(const std::shared_ptr<Token>& persistent) {
    if (persistent) introductions_.emplace_back(persistent);
}

// Calling this while the panel or the mulligan is still open changes nothing, and neither does a
// call before the start or after it is done, so it may be called repeatedly.
void Main::resume() {
    switch (start_step_) {
        case StartStep::introducing:
            if (links_.info.is_open()) return;
            ++next_introduction_;
            introduce_next();
            return;
        case StartStep::mulligan:
            if (links_.mulligan.is_open()) return;
            after_mulligan();
            return;
        case StartStep::none:
        case StartStep::done:
            return;
    }
}

void Main::after_introductions() {
    // Three packs left out lead to the mulligan, two go straight on. The mulligan may also be
    // closed again right after its `setup`, in which case nobody would call back, so the start
    // continues at once.
    if (remaining_packs_.size() >= kMulliganLeftOut) {
        start_step_ = StartStep::mulligan;
        links_.mulligan.setup(remaining_packs_, frozen_packs_);
        if (links_.mulligan.is_open()) return;
    }
    after_mulligan();
}

void Main::board_packs_chosen() {
    if (const std::shared_ptr<Token> board = find_persistent(chosen_board); board && board->_token_ability)
        board->_token_ability->packs_chosen(*board, played_packs_);
}

void Main::after_mulligan() {
    // Set before the rest because the second round of introductions below may put it back to
    // `introducing`.
    start_step_ = StartStep::done;
    setup_emotions();
    // The board may add packs here, so this must come before the cards read the played packs in
    // `post_setup`.
    board_packs_chosen();
    cards_->post_setup(played_packs_);
    spawner_->spawn_token();
    cue(MenuButtonsCue{true});
    links_.market.setup();
    // The first round's entries are dropped before the hooks run, so that whatever is in the list
    // afterwards was asked for by `start_game` through `introduce`.
    introductions_.clear();
    next_introduction_ = 0;
    links_.persistents.start_game();
    if (!introductions_.empty()) {
        // Must be set before the call: if every entry has already gone, `introduce_next` runs
        // through to its end at once and reads the flag there.
        introducing_at_start_game_ = true;
        introduce_next();
        return;
    }
    after_start_game();
}

void Main::after_start_game() {
    enemies_.spawn_initial();
    // The wave end goes onto the event list before the first market opens, so the run enters that
    // market as if a wave had just been finished.
    EventPtr wave_end = make_event(SOURCE_TYPES::comp, TYPES::wave_end);
    wave_end->_payload = 1;
    add_event(wave_end, InsertAt::end());
    set_market(true);
}

void Main::close_modals() {
    cards_->close_deck();
    wave_info_open = false;
    links_.info.close(true);
    links_.mulligan.hide();
    cue(CloseModalsCue{});
}

void Main::change_theme(bool dark_mode) {
    // An empty name tells the view that no board is settled yet.
    std::optional<std::string> board;
    if (chosen_board != "Random") board = chosen_board;
    cue(BoardTintCue{std::move(board), dark_mode});
    cue(WaveColourCue{wave(), dark_mode});
}

// ---- The event list --------------------------------------------------------------------------------

void Main::add_event(std::vector<EventPtr> events, const InsertAt& at) { runner_.add_event(std::move(events), at); }

void Main::add_event(EventPtr event, const InsertAt& at) { runner_.add_event(std::move(event), at); }

// Returns true once the list is empty and false when the runner is held, in which case events may
// remain and the caller must not take them as performed.
bool Main::run_event_list_out() {
    // Run out here at once, where the player has no end-events button to press: a list that keeps
    // itself going is dropped as a player would drop it.
    for (int steps = 1;; ++steps) {
        switch (runner_.run_next_event()) {
            case StepResult::stepped:
                // The count starts at 1, so the first drop comes after a full
                // `kStepsBeforeDroppingTheRest` steps and not on the first one. The loop then
                // carries on until the runner reports idle or held.
                if (steps % EventsRunner::kStepsBeforeDroppingTheRest == 0) runner_.drop_the_rest();
                continue;
            case StepResult::idle:
                return true;
            case StepResult::held:
                return false;
        }
    }
}

// ---- Lookups ---------------------------------------------------------------------------------------

std::vector<std::shared_ptr<Token>> Main::get_persistents(std::optional<TAG_TYPES> tag) const {
    // Held in a local so that both iterators come from the same list; the copy then turns each
    // pointer into one to the base class.
    const std::vector<std::shared_ptr<Persistent>> held = links_.persistents.get_persistents(tag);
    return {held.begin(), held.end()};
}

std::shared_ptr<Token> Main::find_persistent(std::string_view name) const {
    return links_.persistents.find_persistent(name);
}

// Daily modifiers are recognised by being the same object, not by name, so a held persistent that
// shares a modifier's name is kept.
std::vector<std::shared_ptr<Token>> Main::held_persistents() const {
    const std::vector<std::shared_ptr<Persistent>>& daily = links_.modes.daily_modifiers();
    std::vector<std::shared_ptr<Token>> held;
    for (const std::shared_ptr<Persistent>& persistent : links_.persistents.get_persistents())
        if (std::find(daily.begin(), daily.end(), persistent) == daily.end()) held.push_back(persistent);
    return held;
}

std::shared_ptr<Token> Main::add_persistent(std::string_view name, bool upgraded) {
    return links_.persistents.create_persistent(name, upgraded);
}

std::shared_ptr<Token> Main::add_random_nightmare() { return links_.persistents.choose_random_nightmare(); }

std::shared_ptr<Token> Main::create_persistent(std::string_view name) {
    return links_.persistents.create_persistent(name);
}

// Gives null once the piece is gone. Unlike `piece_of`, it is not given the spawner and so does
// not look up the spawner's waiting piece.
std::shared_ptr<Token> Main::subject_piece(const Subject& subject) const {
    if (subject.holds<Handle<Persistent>>()) return subject.persistent().lock();
    return subject.token().lock();
}

// The event is the key to the question. The first call opens it and returns no value, meaning
// undecided rather than refused; a later call with the same event picks up the answer. While a
// question is open, no second one is asked.
std::optional<bool> Main::ask_swap(const EventPtr& event, const Token& current, const SwapOffer& offered,
                                   const std::string& changer) {
    if (const std::optional<bool> answer = swap_.take_answer(event)) return answer;
    if (!swap_.is_open())
        swap_.ask(event, {current._token_name, current._upgraded}, {offered.name, offered.upgraded}, changer);
    return std::nullopt;
}

int Main::unlocked_pack_count() const { return static_cast<int>(links_.progression.unlocked_packs().size()); }

void Main::setup_emotions() {
    links_.emotions.setup(emotion_pool(links_.progression.unlocked_emotions(), pack_emotions(), played_packs_));
}

std::shared_ptr<Token> Main::get_spawnable_reference(std::string_view name) {
    return cards_->get_spawnable_reference(name);
}

std::shared_ptr<Token> Main::get_tier_9_reference(std::string_view name) {
    return cards_->get_tier_9_reference(name);
}

void Main::collect_listeners(ListenerGroup group, ListenerList& out) {
    switch (group) {
        case ListenerGroup::board:
            board_->collect_listeners(out);
            return;
        case ListenerGroup::set_cards:
            cards_->collect_listeners(out);
            return;
        // One holder serves all three passive groups, so it is passed the group to tell them
        // apart.
        case ListenerGroup::start_passive:
        case ListenerGroup::end_passive:
        case ListenerGroup::after_passive:
            links_.persistents.collect_listeners(group, out);
            return;
    }
}

std::shared_ptr<Token> Main::piece_of(const Subject& subject) {
    // The full qualification is needed: inside the class the plain name finds this member, not the
    // free function.
    return ::tierfall::piece_of(subject, spawner_.get());
}

void Main::show_text(const Subject& source, const std::string& text) {
    // Enemies show no texts of their own.
    if (const std::shared_ptr<Token> piece = piece_of(source)) piece->show_text(text);
}

void Main::status_check(const Subject& subject) {
    if (const std::shared_ptr<Token> piece = piece_of(subject)) piece->status_check();
}

// Despite the name, this also lets go of a piece that is pressed but not yet dragged, since
// `held_` covers both. Any other piece leaves the player's hold alone.
void Main::let_go_if_dragged(const Token& piece) {
    if (held_.same_as(&piece)) let_go();
}

// ---- Enemy row, progression, log -------------------------------------------------------------------

void Main::persistents_enemy_turn() { persistent_check(std::any(), TAG_TYPES::enemy_turn); }

// Whoever reads the payload must cast to exactly a pair of `std::shared_ptr<Enemy>` and
// `SPAWN_INDICATOR`, as `std::any` does no conversions. The death check carries the bare shared
// pointer, and the turn and attack checks carry nothing.
void Main::persistents_spawn_enemy(const std::shared_ptr<Enemy>& enemy, SPAWN_INDICATOR indicator) {
    persistent_check(std::any(std::make_pair(enemy, indicator)), TAG_TYPES::spawn_enemy);
}

void Main::persistents_enemy_attack() { persistent_check(std::any(), TAG_TYPES::enemy_attack); }

void Main::persistents_die_enemy(const std::shared_ptr<Enemy>& enemy) {
    persistent_check(std::any(enemy), TAG_TYPES::die_enemy);
}

PieceFacts Main::piece_facts(const Subject& subject) const {
    PieceFacts facts;
    // A persistent handle is answered by whether it is alive; the dead and graveyard facts keep
    // their defaults.
    if (subject.holds<Handle<Persistent>>()) {
        facts.is_piece = facts.is_persistent = subject.persistent().alive();
        return facts;
    }
    const std::shared_ptr<Token> piece = subject.token().lock();
    if (!piece) return facts;
    facts.is_piece = true;
    // A persistent can also be named by a plain token handle, so its holder is checked too. Daily
    // modifiers count as persistents here.
    facts.is_persistent = piece->held_by(HolderKind::persistents) || piece->held_by(HolderKind::daily);
    facts.dead = piece->dead;
    facts.in_graveyard = piece->held_by(HolderKind::graveyard);
    return facts;
}

const std::vector<std::string>& Main::discovered_enemies() const { return links_.progression.discovered_enemies(); }
void Main::check_discover_enemy(std::string_view name) { links_.progression.check_discover_enemy(name); }
std::int64_t Main::finished_runs() const { return links_.progression.finished_runs(); }
bool Main::is_unlocked(std::string_view name) const { return links_.progression.is_unlocked(name); }
void Main::record_enemy_progress(std::int64_t wave) {
    // Progress is filed under the run's selection, which is a challenge's name in challenge mode
    // and otherwise usually a difficulty.
    links_.progression.record_enemy_progress(current_unlockable, wave);
}
void Main::add_statistic(std::string_view name, std::int64_t amount) { links_.progression.add_statistic(name, amount); }
void Main::discover_token(std::string_view name) { links_.progression.discover_token(name); }

void Main::log(std::string_view format, LogFields fields) { links_.log.log(format, std::move(fields)); }
void Main::add_log(std::string line) { links_.log.add_log(std::move(line)); }
void Main::general_log(std::string_view verb, const Subject& source, const Subject& target) {
    links_.log.general_log(verb, source, target);
}
void Main::value_log(std::string_view verb, std::int64_t amount, const Subject& source, const Subject& target,
                     bool everywhere, bool future) {
    links_.log.value_log(verb, amount, source, target, everywhere, future);
}
void Main::x_log(std::string_view key, std::string_view x, const Subject& source, const Subject& target,
                 std::int64_t amount) {
    links_.log.x_log(key, x, source, target, amount);
}

}  // namespace tierfall
