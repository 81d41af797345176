// The run object wired to its real board, tier cards, spawner, graveyard, token factory, event
// runner and enemy row, with doubles for the persistents, the market, the emotions, the
// mulligan, the modes, the saver, the progression, the helper, the info panel, the end-of-run
// screen, the log and the clock. The run's own event performers carry the events out. Persistents are plain pieces of the synthetic kinds below,
// renamed after the persistent they stand for.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/main.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/token.hpp"
#include "rules/market/market.hpp"
#include "rules/market/persistent.hpp"
#include "tests/rules/token_fixture.hpp"

namespace tierfall::main_testing {

using T = TAG_TYPES;
// Registered in main_test.cpp for the rules tests, in tests/view/run/run_kinds.cpp for the view's.
inline constexpr KindDef kTestRunBoardPersistent{"TestRunBoardPersistent", {.tags = {T::board}}, {.tags = {T::board}}};
// Has no tags, so a lookup of persistents by tag does not find a piece of this kind.
inline constexpr KindDef kTestRunPersistent{"TestRunPersistent", {.tags = {}}, {.tags = {}}};
// The combineable half of a combination; with the meal below it makes a pair that the run combines
// in either direction.
inline constexpr KindDef kTestRunIngredient{"TestRunIngredient", {.tags = {T::combineable}}, {.tags = {T::combineable}}};
// Can be consumed: moved onto an ordinary piece it is a consumption, moved onto the ingredient it
// is a combination.
inline constexpr KindDef kTestRunMeal{"TestRunMeal", {.tags = {T::consumeable}}, {.tags = {T::consumeable}}};
// Takes in an ordinary piece that is moved onto it.
inline constexpr KindDef kTestRunSponge{"TestRunSponge", {.tags = {T::absorb}}, {.tags = {T::absorb}}};

// One list shared by several doubles through a pointer, so the order of calls across them can be
// read from it. A test looks for exact lines, which means the wording in the doubles and in the
// tests has to agree.
struct Record {
    std::vector<std::string> lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
    // Compares the whole line: "market" does not match "first market".
    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    long count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }
};

// A player's progress with fixed answers. The lists are plain members, so a test can change them
// before the run starts; the methods that would record progress do nothing, apart from counting
// the saves.
struct Progression final : ProgressionSeam {
    std::vector<std::string> forced;
    // Eight packs, of which a run plays five. The three left over are just enough for the mulligan
    // to be offered; a test that wants none offered shortens this list.
    std::vector<std::string> packs = {"Home", "City", "Halloween", "Creativity", "Fruit", "Drinks", "Nature", "Sports"};
    std::vector<std::string> boards = {"GreenBoard", "RedBoard", "PinkBoard", "YellowBoard", "BlueBoard"};
    std::vector<std::string> enemies;
    int saves = 0;
    // Hands out the list itself and not a copy, so the run can take a played pack off it and the
    // test sees the change.
    std::vector<std::string>& forced_packs() override { return forced; }
    std::vector<std::string> unlocked_packs() const override { return packs; }
    std::vector<std::string> unlocked_boards() const override { return boards; }
    std::vector<std::string> unlocked_emotions() const override { return {"StarStruck", "Tired"}; }
    bool is_unlocked(std::string_view) const override { return true; }
    void save_progression() override { ++saves; }
    std::vector<std::string> discovered_tokens() const override { return {}; }
    void discover_token(std::string_view) override {}
    void add_statistic(std::string_view, std::int64_t) override {}
    // Returned by reference, so the list has to be a member and not a temporary.
    const std::vector<std::string>& discovered_enemies() const override { return enemies; }
    void check_discover_enemy(std::string_view) override {}
    std::int64_t finished_runs() const override { return 3; }
    std::int64_t daily_wins() const override { return 0; }
    void record_enemy_progress(std::string_view, std::int64_t) override {}
    void unlock_emotion(std::string_view) override {}
    bool dark_mode() const override { return false; }
    double animation_speed() const override { return 1.0; }
    void raise_statistic(std::string_view, std::int64_t) override {}
};

// Keeps no run: it says whether a save exists and where it was made, and notes each request to
// save.
struct Saver final : RunSaverSeam {
    bool saved = false;
    // Only matters when a saved run is loaded: it decides whether load_current_game gives a market
    // back.
    bool saved_in_market = false;
    std::vector<bool> saves;  // the market flag of each save
    bool is_save() const override { return saved; }
    // No value means the run was saved during a wave and goes on there; a market save, here an
    // empty one, sends it back into the market.
    std::optional<MarketSave> load_current_game() override {
        if (!saved_in_market) return std::nullopt;
        return MarketSave{};
    }
    void save_current_game(bool in_market) override { saves.push_back(in_market); }
    void reset_save() override { saved = false; }
};

// Creates real Persistent pieces and keeps them, but leaves out most of the rules around them:
// where a rule would run, it usually only notes the call or does nothing. Its `run` and `record`
// are set by TestRun before the run is started, and creating a piece needs both.
struct Persistents final : RunPersistentsSeam {
    Main* run = nullptr;
    Record* record = nullptr;
    // Owns the pieces in the order of their creation, which is also the order of the lookups
    // below.
    std::vector<std::shared_ptr<Persistent>> held;

    // Sets the piece up as a registered kind and then gives it the requested name. "GreenBoard"
    // becomes a TestRunBoardPersistent called GreenBoard, "Swarm" a TestRunPersistent called
    // Swarm, and "TestRunRefundRule" keeps its own ability because that name is registered. A
    // TestRun name that is not registered falls back to the plain kinds. The unnamed flag is
    // ignored.
    std::shared_ptr<Persistent> create_persistent(std::string_view name, bool = false) override {
        auto piece = Persistent::create(run);
        // The ending of the name alone makes it a board, so a new board name in a test has to end
        // in "Board" to get the tag.
        const bool board = std::string_view(name).ends_with("Board");
        // A token kind stands in for the persistent's ability: a synthetic rule of that name, else
        // a plain board or persistent.
        const bool synthetic = std::string_view(name).starts_with("TestRun") && TokenRegistry::instance().contains(name);
        piece->Token::setup({}, synthetic ? name : board ? kTestRunBoardPersistent.name : kTestRunPersistent.name, 0);
        piece->_token_name = std::string(name);
        held.push_back(piece);
        record->add("create " + std::string(name));
        return piece;
    }
    void presetup(Token& persistent) override { record->add("presetup " + persistent._token_name); }
    // Gives the first match, so of two persistents with the same name the older one is found; null
    // when there is none.
    std::shared_ptr<Persistent> find_persistent(std::string_view name) const override {
        for (const auto& piece : held)
            if (piece->_token_name == name) return piece;
        return nullptr;
    }
    // Without a tag the filter is off and the whole list is returned, untagged pieces included.
    std::vector<std::shared_ptr<Persistent>> get_persistents(std::optional<TAG_TYPES> tag) const override {
        std::vector<std::shared_ptr<Persistent>> found;
        for (const auto& piece : held)
            if (!tag || piece->has_tag(*tag)) found.push_back(piece);
        return found;
    }
    // Not random here: the name is fixed so that a test can expect it. The piece is of the
    // untagged kind, so a lookup by the nightmare tag does not return it.
    std::shared_ptr<Persistent> choose_random_nightmare() override { return create_persistent("Swarm"); }
    void start_game() override { record->add("start_game"); }
    // Only the end of a wave is noted. Its value has to be a std::int64_t exactly, as
    // std::any_cast throws for another type, even another integer.
    void persistent_check(const std::any& misc, TAG_TYPES tag) override {
        if (tag == T::wave_end) record->add("wave_end persistents " + std::to_string(std::any_cast<std::int64_t>(misc)));
    }
    // Notes the call before the ability runs. The ability gets an empty value instead of the one
    // passed in, so a test rule cannot rely on it.
    void take_action(Token& persistent, const std::any&) override {
        record->add("action of " + persistent._token_name);
        if (persistent._token_ability) persistent._token_ability->take_action(persistent, {});
    }
    // Writes the value straight into the countdown, without limits; the last argument is ignored.
    void set_persistent_value(Token& persistent, std::int64_t value, std::int64_t) override {
        persistent._countdown = value;
    }
    void remove_sports() override {}
    // Adds no listeners, so these persistents hear no events through this path.
    void collect_listeners(ListenerGroup, ListenerList&) override {}
};

// Opening it begins the next wave, as the market does; `leave` is the player leaving it.
struct Market final : RunMarketSeam {
    // Set by TestRun before the run starts; opening and leaving the market both call back into it.
    Main* run = nullptr;
    Record* record = nullptr;
    bool hiding = false;
    std::vector<std::int64_t> opened_at;  // the wave each opening began
    void setup() override { record->add("market setup"); }
    // The wave is set up before it is noted, so opened_at holds the wave that is about to begin:
    // the first opening gives 1, the next one 2.
    void open(bool first) override {
        run->setup_next_wave(!first);
        opened_at.push_back(run->wave());
        record->add(first ? "first market" : "market");
    }
    void restore(const MarketSave&) override { record->add("market reopened"); }
    bool is_hiding() const override { return hiding; }
    // The count replaces the present number of rerolls; it is not added to it.
    void change_rerolls(int count) override { run->set_rerolls(count); }
    // Never has a card to give, so a caller always gets the empty answer.
    std::optional<DrawnCard> draw_card(std::optional<int>, const std::vector<std::string>&, bool) override {
        return std::nullopt;
    }
    void add_to_market_blacklist(std::string_view name) override { record->add("blacklisted " + std::string(name)); }
    void set_health_card(bool flag) override { record->add(flag ? "hearts pay rerolls" : "hearts pay no rerolls"); }
    // Hands control back to the run, which runs the events that were waiting and begins the wave.
    void leave() { run->begin_wave(); }
};

// Once set up it counts as active but never as open, so the run has no emotion screen to wait for.
struct Emotions final : RunEmotionsSeam {
    Record* record = nullptr;
    bool is_active = false;
    std::vector<std::string> pool;
    void setup(std::vector<std::string> offered) override {
        is_active = true;
        pool = std::move(offered);
        record->add("emotions setup");
    }
    bool active() const override { return is_active; }
    bool is_open() const override { return false; }
};

// Opens itself on setup and stays open until a test sets `open` to false, so the run can be looked
// at while it waits. The two lists show what the run offered.
struct Mulligan final : RunMulliganSeam {
    Record* record = nullptr;
    bool open = false;
    std::vector<std::string> benched, frozen;
    void setup(std::vector<std::string> b, std::vector<std::string> f) override {
        benched = std::move(b);
        frozen = std::move(f);
        open = true;
        record->add("mulligan");
    }
    bool is_open() const override { return open; }
    // Leaves `open` as it is, so a call from the run does not end the wait.
    void hide() override {}
};

struct Modes final : RunModesSeam {
    Main* run = nullptr;
    // Any challenge gets difficulty 4. CocoCabana also changes the turn's counter, and sets both
    // the maximum and the present count, so the first turn already has 3 actions.
    void setup_challenge(std::string_view name) override {
        run->set_difficulty(4);
        if (name == "CocoCabana") {
            run->timer_max_count = 3;
            run->set_timer(3);
        }
    }
    void setup_daily() override { run->set_difficulty(2); }
    // Returns a reference, which is why the empty list is a member.
    const std::vector<std::shared_ptr<Persistent>>& daily_modifiers() const override { return no_modifiers; }
    std::shared_ptr<Persistent> daily_marker() const override { return nullptr; }
    std::vector<std::shared_ptr<Persistent>> no_modifiers;
};

// Stands in for the guide of a first run. By default it is not a first run and no action is
// refused.
struct Helper final : HelperSeam {
    bool first = false;
    // One answer for whatever action is asked about; set it to false to have them refused.
    bool allow = true;
    std::vector<int> turns;
    void setup_main() override {}
    bool check_first() override { return first; }
    bool check_action(const QueueEvent&) override { return allow; }
    // Keeps the number of each turn announced to the helper, in order.
    void check_turn(int turn) override { turns.push_back(turn); }
    void check_action_end() override {}
};

// Like the mulligan it stays open until the test, or a call to close, ends it. The run's
// introductions wait on this.
struct Info final : InfoPanelSeam {
    Record* record = nullptr;
    bool open_now = false;
    void open(const Subject& item) override {
        open_now = true;
        // The subject may outlive its piece, so the handle is locked first; a piece that is gone
        // is noted as "?".
        const auto piece = item.token().lock();
        record->add("info " + (piece ? piece->_token_name : std::string("?")));
    }
    void close(bool) override { open_now = false; }
    bool is_open() const override { return open_now; }
};

// Only notes which ending was reached, so a test can count how often each one was announced.
struct EndScreen final : EndScreenSeam {
    Record* record = nullptr;
    void game_over() override { record->add("game over"); }
    void victory() override { record->add("victory"); }
};

// Keeps whole lines from add_log and only the format's key from log. The fields are dropped, and
// the general, value, x and attack lines are not kept at all.
struct Log final : RunLogSeam {
    std::vector<std::string> lines;
    void add_log(std::string line) override { lines.push_back(std::move(line)); }
    void log(std::string_view format, LogFields) override { lines.emplace_back(format); }
    void general_log(std::string_view, const Subject&, const Subject&) override {}
    void value_log(std::string_view, std::int64_t, const Subject&, const Subject&, bool, bool) override {}
    void x_log(std::string_view, std::string_view, const Subject&, const Subject&, std::int64_t) override {}
    void attack_log(std::string_view, std::int64_t, const Subject&, const std::string&) override {}
};

struct Achievements final : AchievementSeam {
    void check_event_achievement(const EventPtr&) override {}
};

// Fixed answers in place of the time. A run without a seed makes one from 99, and the test of that
// case repeats the calculation, so the two numbers have to stay equal.
struct Clock final : ClockSeam {
    std::uint64_t clock_seed() override { return 99; }
    std::int64_t local_day() override { return 20000; }
};

// One run with its doubles.
struct TestRun {
    // Passing no stage selects the recording one, whose cues the tests read back.
    explicit TestRun(std::string seed = "SEED") : TestRun(std::move(seed), nullptr) {}
    // The run's cues go to `shown_on` (a screen's stage) instead of the recording stage.
    TestRun(std::string seed, Stage* shown_on) : used_stage(shown_on ? shown_on : &stage) {
        // The doubles get their pointers here, once the members exist. They are still null while
        // Main's constructor runs, so a double has to be wired before the run calls it.
        for (auto* r : {&persistents.run, &market.run, &modes.run}) *r = &main;
        persistents.record = market.record = emotions.record = mulligan.record = info.record = end_screen.record =
            &record;
        // Has to be set before main() is called. An empty string lets the run make its own seed.
        main.master_seed = std::move(seed);
    }

    // Starts the run and answers the start's decisions until the first market is open.
    void start_to_market(std::optional<std::string> board = std::nullopt, std::string selection = "Dazed") {
        // Goes as far as the first thing the player has to answer, or straight to the market when
        // there is nothing to answer.
        main.main(GAME_MODES::standard, selection, std::move(board));
        // Each pass closes whatever may be open and lets the run go on to its next stop. The limit
        // of 20 turns a run that never reaches the market into a failed check instead of an
        // endless loop.
        for (int guard = 0; guard < 20 && main.pending() != RunPending::market; ++guard) {
            info.open_now = false;
            mulligan.open = false;
            main.resume();
        }
        ASSERT_EQ(main.pending(), RunPending::market);
    }
    // ... and leaves the first market into the wave's first turn.
    void start_to_game() {
        start_to_market();
        // This also runs the events left waiting at the market, so a test starts from an empty
        // chain with the first turn's full counter.
        market.leave();
        ASSERT_EQ(main.game_state, GAME_STATES::game);
    }

    // A piece of that kind on the cell, as if it had stood there.
    std::shared_ptr<Token> put(BoardIndex cell, std::string_view name) {
        // Puts a piece of a named kind on the board directly: it is no action, so it goes through
        // no queue and costs nothing. The named kind has to be registered.
        auto p = main.tokens().instantiate_token();
        p->setup(main.board().holder_handle(), name, 1);
        main.tokens().place_token(p, cell, false, true);
        return p;
    }
    // Chosen when a number is given instead of a name: the piece comes from the run's own cards of
    // that tier.
    std::shared_ptr<Token> put(BoardIndex cell, int tier) {
        auto p = main.cards().get_token(tier);
        main.tokens().place_token(p, cell, false, true);
        return p;
    }

    // The player's actions, as a finished gesture gives them.
    void place(BoardIndex cell) {
        // Takes the spawner's piece as it is at this moment, so a second call after the first has
        // finished places the next piece.
        QueueEvent action(QUEUE_TYPES::place, main.spawner().token);
        action._placement = cell;
        act(std::move(action));
    }
    void merge(const std::shared_ptr<Token>& moving, BoardIndex onto) {
        QueueEvent action(QUEUE_TYPES::merge, moving);
        action._placement = onto;
        // The piece on the target cell as it is when the gesture ends. For an empty cell this is
        // whatever the board gives for it, which lets a test try a merge onto nothing.
        action._secondary = main.board().get_token(onto).get();
        act(std::move(action));
    }
    void act(QueueEvent action) {
        main.add_queue_event(std::move(action));
        // While the run is waiting, the action only joins the queue, and the chain in progress
        // takes it from there. Either way the chain is then run to its end, so a test sees the
        // finished result, including the end of the turn after the last action.
        if (main.user_state != USER_STATES::waiting) main.run_queue();
        main.runner().run_out();
    }
    // A turn whose last action is over: the chain runs the turn's end.
    void end_turn_by_chain() {
        // Setting the counter alone ends nothing; the turn's end comes from running the chain
        // while the counter is at 0.
        main.set_timer(0);
        main.runner().run_events();
        main.runner().run_out();
    }

    // Declared first, so it exists before the other members are built and goes after they are
    // gone; console output from the run's construction and destruction falls within it.
    token_testing::ConsoleCapture console;
    Record record;
    Progression progression;
    Saver saver;
    Persistents persistents;
    Market market;
    Emotions emotions;
    Mulligan mulligan;
    Modes modes;
    Helper helper;
    Info info;
    EndScreen end_screen;
    Log log;
    Achievements achievements;
    Clock clock;
    Manifest manifest;
    TranslationTable translations;
    RecordingStage stage;
    // Has to stay above `main`, which is built from it: members are initialised in the order of
    // their declaration. For the same reason it comes after `stage`, whose address it may hold.
    Stage* used_stage;
    // Last on purpose: it receives references to the members above, so they have to be built
    // before it and destroyed after it. The links follow the order of MainLinks' fields.
    Main main{manifest, translations, *used_stage,
              MainLinks{progression, saver, persistents, market, emotions, mulligan, modes, helper, info, end_screen,
                        log, achievements, clock}};
};

}  // namespace tierfall::main_testing
