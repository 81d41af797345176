// The run object: one per run screen, created when a run starts and dropped when the player
// leaves it. It holds the run's state (mode, selection, difficulty, board, seed, hearts, the
// action counter, rerolls, turns, history), owns the board, the tier cards, the spawner, the
// trash, the graveyard, the token factory, the event runner and the enemy row, and reaches the
// persistents, the market, the emotions, the mulligan, the saver, the progression, the helper,
// the info panel, the end-of-run screen and the log through narrow seams (main_seams.hpp). It
// is the one place where all of them meet.
//
// Nothing here waits. `main` starts or resumes a run and goes as far as it can: where the
// start needs the player (each introduced persistent's info panel, the pack mulligan, the first
// market) it stops with a pending decision (`pending`), and `resume` goes on once the panel or
// the mulligan has been answered. The market keeps its own prompt and calls `begin_wave` when
// the player leaves it.
//
// The player's actions come in as finished `QueueEvent`s (run_queue.hpp): each valid one
// becomes a game event, spends an action and starts a chain of the event runner, which whoever
// paces the run steps to its end; the chain hands back through `take_action`, which ends the
// turn or handles the next queued action.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/board.hpp"
#include "rules/core/cards.hpp"
#include "rules/core/events_runner.hpp"
#include "rules/core/game_history.hpp"
#include "rules/core/main_seams.hpp"
#include "rules/core/main_window.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/performers.hpp"
#include "base/random.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/run_queue.hpp"
#include "rules/core/runner_seams.hpp"
#include "rules/core/spawner.hpp"
#include "rules/core/tokens.hpp"
#include "rules/core/tokens_run_seam.hpp"
#include "rules/core/translations.hpp"
#include "rules/enemies/enemies_holder.hpp"
#include "rules/enemies/enemy_run_seam.hpp"
#include "rules/market/market_run_seam.hpp"
#include "rules/market/swap_decision.hpp"

namespace tierfall {

// Numbered from 0 in this order; only GAME_MODES values are stored (saved runs, progression).
enum class GAME_STATES : std::uint8_t { game, market, finished, paused, start };
enum class USER_STATES : std::uint8_t { playing, waiting, helped };
enum class GAME_MODES : std::uint8_t { standard, wild, tutorial, challenge, load, daily };

// The difficulty names, position = difficulty number.
inline constexpr std::array<std::string_view, 8> kDifficulties = {
    "Chill", "Blushing", "Worried", "Dazed", "Annoyed", "Mad", "Evil", "Existential"};

// The pack mulligan is offered when at least this many unlocked packs were left out.
inline constexpr std::size_t kMulliganLeftOut = 3;

// What the start of a run, or the run, waits for.
enum class RunPending : std::uint8_t {
    none,
    info_panel,  // a persistent is introduced in the info panel (`introduced`)
    mulligan,    // the pack mulligan waits for the player to press play
    market,      // the market (its own prompt) is open
    run_over,    // the run was lost or won; the end-of-run screen decides
};

// Callbacks told when something happens in the run.
class RunSignal {
public:
    void connect(std::function<void()> callback) { callbacks_.push_back(std::move(callback)); }
    void emit() {
        for (std::size_t i = 0; i < callbacks_.size(); ++i) {
            const auto callback = callbacks_[i];
            if (callback) callback();
        }
    }

private:
    std::vector<std::function<void()>> callbacks_;
};

class Main final : public RunContext,
                   public RunSeam,
                   public EnemyRunSeam,
                   public TokensRunSeam,
                   public BoardRunSeam,
                   public CardsRunSeam,
                   public ListenerSource,
                   public PieceSeam,
                   public MarketRunSeam {
public:
    // All of them outlive the run object.
    Main(const Manifest& manifest, const TranslationTable& translations, Stage& stage, MainLinks links);
    // The parts that are wired to the run object itself (the persistents holder, the market,
    // the mulligan) are made by `wire`, which is called once, as the run object is being built:
    // it may keep references to it, but not call it yet.
    using Wiring = std::function<MainLinks(Main&)>;
    Main(const Manifest& manifest, const TranslationTable& translations, Stage& stage, const Wiring& wire);
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;
    ~Main() override;

    // ---- Starting a run ------------------------------------------------------------------------

    // Starts a new run, or resumes the saved one when the mode is `load` and a run is saved. A
    // board, when given, replaces `chosen_board`; a mode `game_mode`; a selection
    // `current_unlockable`. Goes as far as it can; see `pending`.
    void main(std::optional<GAME_MODES> mode = std::nullopt,
              std::optional<std::string> selection = std::nullopt,
              std::optional<std::string> board = std::nullopt);
    // Goes on with the start once the info panel has closed or the mulligan has been played.
    void resume();
    RunPending pending() const;
    // The persistent the info panel introduces while the start waits for it.
    std::shared_ptr<Token> introduced() const { return introducing_.lock(); }
    // Seeds the run's generator with the hash of the master seed followed by `addon`.
    void generate_seed(std::string_view addon) override;
    void setup_packs();
    // The nightmare at difficulty 6 or more, then the introductions (the first one opens).
    void handle_anomolies();
    // The played packs start empty.
    void reset() { played_packs_.clear(); }
    void close_modals();
    // Tints the board and the spawner panel by the board (unless it is still "Random") or dark
    // mode, and the wave bar by the current wave.
    void change_theme(bool dark_mode = false);

    // ---- Player actions ------------------------------------------------------------------------

    // A finished gesture's action joins the queue: a placement drops the placements queued
    // before it, and while a chain runs the board shows the spawner's piece as a ghost.
    void add_queue_event(QueueEvent action);
    // Handles queued actions until one counts or the queue is empty.
    void run_queue();
    // One action; true when it counted (an action spent, a chain started).
    bool handle_queue_event(const QueueEvent& action);
    // Every queued piece (and the dragged one) goes back to its place; the queue is emptied.
    void clear_queue();
    void cancel_queue(const Handle<Token>& item);
    void remove_place_queue_events();
    // Every board piece that no queued action holds, and that the player does not hold, goes back
    // to its place.
    void reset_non_queue();
    // The helper's blocking messages: the queue is cleared, the held piece let go, and the
    // board takes no input until `allow_play` (0.5 s later, paced by the view).
    void stop_play();
    void allow_play();
    const std::deque<QueueEvent>& queue() const { return queue_; }
    bool queue_running() const { return queue_running_; }

    // ---- The pointer's gesture (the view recognises it) -----------------------------------------

    // The primary button went down on a piece (a board piece, the spawner's, a persistent).
    // Refused while the market shows (unless it hides to show the board) and under the helper's
    // blocking message; otherwise the player holds the piece and the pieces it could act on are
    // highlighted, with the spawner when the piece could go there.
    bool press_item(const std::shared_ptr<Token>& item);
    // A drag began: the held piece, or the spawner's piece picked up by a press on an empty cell,
    // moves with the pointer.
    void drag_item(const Handle<Token>& item);
    // The press was dropped before the button came up (a panel opened over it): nothing is held;
    // the highlights stay until the release.
    void let_go();
    // The button came up: the highlights go and nothing is held.
    void release_item();
    // The piece the player holds, pressed or dragged. A held piece does not go home at the end of
    // an action; a dragged one goes home when the queue is cleared; a held piece that is destroyed
    // is let go.
    const Handle<Token>& held_item() const { return held_; }
    bool dragging() const { return dragging_; }
    // A short tap on an item opens its info panel; while hinted, only if the helper allows it.
    void tap_item(const std::shared_ptr<Token>& item);
    bool info_panel_open() const { return links_.info.is_open(); }
    // The run log's entries, oldest first.
    const std::vector<LogEntry>& log_entries() const { return links_.log.entries(); }
    bool mulligan_open() const { return links_.mulligan.is_open(); }
    bool emotions_open() const { return links_.emotions.is_open(); }
    bool market_hiding() const { return links_.market.is_hiding(); }
    // The run's board lets the player destroy a board piece by dropping it on the spawner.
    bool destroys_at_spawner() const;

    // ---- Turns, health, waves ------------------------------------------------------------------

    // The action counter, never below 0 (a turn ends at 0).
    void set_timer(int value);
    void turn_start();
    void new_turn(bool first = false);
    void end_turn();
    // Clamped to 0..4; a loss adds to `health_lost` unless `ignore_damage`; at 0 the run is lost
    // at once (unless it was already won).
    void change_health(int value, bool ignore_damage);
    void change_health(int value) override { change_health(value, false); }
    // Cut to 0..4 and shown; no loss is counted and 0 hearts do not end the run.
    void set_health_directly(int value);
    void set_market(bool first = false);
    void victory() override;
    // Continues a won run.
    void endless();
    // Each persistent and daily modifier tagged so acts with the subject, in the holder's order.
    void persistent_check(const std::any& misc, TAG_TYPES tag);
    void change_enemies_left(int count) override;
    void change_enemy_wave(std::int64_t wave, bool animate) override;
    void change_enemy_progress(double percent) override { change_enemy_progress(percent, 0.25); }
    void change_enemy_progress(double percent, double seconds);
    void set_wave_colour(std::int64_t wave);
    void do_vignette(bool narrow);

    // ---- What the market, the emotions and the mulligan call (MarketRunSeam) ----------------

    const Manifest& manifest() const override { return manifest_; }
    int unlocked_pack_count() const override;
    bool healing_allowed() const override { return healing; }
    int rerolls() const override { return rerolls_; }
    void set_rerolls(int count) override { rerolls_ = count < 0 ? 0 : count; }
    bool emotions_active() const override { return links_.emotions.active(); }
    std::int64_t future_market() const override { return history_.future_market; }
    bool upgraded_next_market() const override { return history_.upgraded_next_market; }
    void clear_upgraded_next_market() override { history_.upgraded_next_market = false; }
    // The enemy row begins the next wave.
    void setup_next_wave(bool animate) override { enemies_.new_wave(animate); }
    // The run is saved with the market flag.
    void save_run() override { links_.saver.save_current_game(true); }
    // The player has left the market: the game goes on with the wave's first turn, once a
    // running chain is over.
    void begin_wave() override;
    // An offered token is shown to the set card of its tier when that kind is tagged `replace`;
    // the offered token keeps what the card changed on it until it is bought.
    void check_replacement(MarketOffer& offer) override;
    void replace_card(const MarketOffer& offer) override;
    void move_set_card(int from_tier, int to_tier) override;
    const std::vector<std::shared_ptr<Persistent>>& daily_modifiers() const override {
        return links_.modes.daily_modifiers();
    }
    std::shared_ptr<Persistent> daily_marker() const override { return links_.modes.daily_marker(); }
    std::vector<std::string>& played_packs() override { return played_packs_; }
    const std::vector<std::string>& played_packs() const { return played_packs_; }
    // Performs the queued events one by one until the list is empty, without the phases.
    bool run_event_list_out() override;
    std::int64_t wave() const override { return enemies_.wave; }

    // The swap question of a card change that asks first.
    SwapDecision& swap() { return swap_; }
    const SwapDecision& swap() const { return swap_; }

    // ---- State ---------------------------------------------------------------------------------

    GAME_STATES game_state = GAME_STATES::paused;
    USER_STATES user_state = USER_STATES::playing;
    GAME_MODES game_mode = GAME_MODES::standard;
    std::string current_unlockable = "Dazed";
    std::string chosen_board = "GreenBoard";
    bool random_board = false;
    std::string master_seed;
    bool is_seeded = false;
    std::string date;
    bool healing = true;
    bool overlay = false;
    bool hinted = false;
    int timer = 4;
    int timer_max_count = 4;
    int health_lost = 0;
    int turn_count = 1;
    bool endgame = false;
    bool endless_mode = false;  // true after the player chose to continue a won run (`is_endless`)
    bool won = false;
    // The run's best single hit.
    BestHit mvp;
    // The wave information is open (the wave bar tells).
    bool wave_info_open = false;

    int health() const override { return health_; }
    int difficulty() const override { return difficulty_; }
    void set_difficulty(int value) { difficulty_ = value; }
    int enemies_left() const override { return enemies_left_; }
    int actions_left() const override { return timer; }
    bool is_finished() const override { return game_state == GAME_STATES::finished; }
    bool is_won() const override { return won; }
    bool is_endgame() const override { return endgame; }
    bool is_endless() const override { return endless_mode; }
    void begin_endgame() override { endgame = true; }

    // The frozen packs (placed by the mode or the board) and the packs left out of the run.
    const std::vector<std::string>& frozen_packs() const { return frozen_packs_; }
    const std::vector<std::string>& remaining_packs() const { return remaining_packs_; }

    // ---- Parts of the run ----------------------------------------------------------------------

    EventsRunner& runner() { return runner_; }
    const EventsRunner& runner() const { return runner_; }
    Board& board() { return *board_; }
    Cards& cards() { return *cards_; }
    const Cards& cards() const { return *cards_; }
    Tokens& tokens() { return tokens_; }
    Performers& performers() { return performers_; }
    Spawner& spawner() { return *spawner_; }
    Trash& trash() { return trash_; }
    Graveyard& graveyard() { return *graveyard_; }
    EnemiesHolder& enemies() { return enemies_; }
    const EnemiesHolder& enemies() const { return enemies_; }
    GameHistory& history() { return history_; }

    RunSignal turn_started;
    RunSignal turn_ended;
    RunSignal action_ended;
    RunSignal run_ended;
    RunSignal endless_started;

    // ---- RunContext ----------------------------------------------------------------------------

    std::span<const std::shared_ptr<Token>> board_cells() const override { return board_->cells(); }
    std::vector<std::shared_ptr<Token>> get_persistents(std::optional<TAG_TYPES> tag) const override;
    std::shared_ptr<Token> find_persistent(std::string_view name) const override;
    std::vector<std::shared_ptr<Token>> held_persistents() const override;
    std::shared_ptr<Token> add_persistent(std::string_view name, bool upgraded) override;
    void change_persistent_value(Token& persistent, std::int64_t value, std::int64_t max) override {
        links_.persistents.set_persistent_value(persistent, value, max);
    }
    std::shared_ptr<Token> get_token_reference(int tier) override { return cards_->get_token_reference(tier); }
    std::shared_ptr<Token> get_spawnable_reference(std::string_view name) override;
    std::shared_ptr<Token> get_tier_9_reference(std::string_view name) override;
    void add_event(std::vector<EventPtr> events, const InsertAt& at) override;
    void add_event(EventPtr event, const InsertAt& at = InsertAt::end());
    std::string translate(std::string_view key) const override { return translations_.translate(key); }
    void unlock_emotion(std::string_view name) override { links_.progression.unlock_emotion(name); }
    Stage& stage() override { return stage_; }
    int enemy_count() const override { return enemies_.enemy_count(); }
    RandomGenerator& random() override { return random_; }
    // A piece, or a held persistent or daily modifier, while it lives.
    std::shared_ptr<Token> subject_piece(const Subject& subject) const override;
    RunPieces& pieces() override { return pieces_window_; }
    RunCards& card_set() override { return cards_window_; }
    RunEnemies& enemy_row() override { return enemies_window_; }
    RunRecords& records() override { return records_window_; }
    std::shared_ptr<Token> add_random_emotion() override { return links_.emotions.create_random_emotion(); }
    std::shared_ptr<Token> add_random_nightmare() override;
    void introduce(const std::shared_ptr<Token>& persistent) override;
    // The market part the run is wired to.
    RunMarketSeam& market_seam() { return links_.market; }

    // ---- RunSeam -------------------------------------------------------------------------------

    void set_user_waiting() override { user_state = USER_STATES::waiting; }
    bool awaiting_answer() const override { return swap_.is_open(); }
    double player_animation_speed() const override { return links_.progression.animation_speed(); }
    // The end of every chain: the graveyard is freed, the pieces go home, and the turn ends or
    // the next queued action is handled.
    void take_action() override;

    // ---- EnemyRunSeam --------------------------------------------------------------------------

    void show_to_listeners(const EventPtr& event) override { runner_.check_event_checks(event); }
    void persistents_enemy_turn() override;
    void persistents_spawn_enemy(const std::shared_ptr<Enemy>& enemy, SPAWN_INDICATOR indicator) override;
    void persistents_enemy_attack() override;
    void persistents_die_enemy(const std::shared_ptr<Enemy>& enemy) override;
    PieceFacts piece_facts(const Subject& subject) const override;
    const std::vector<std::string>& discovered_enemies() const override;
    void check_discover_enemy(std::string_view name) override;
    std::int64_t finished_runs() const override;
    bool is_unlocked(std::string_view name) const override;
    void record_enemy_progress(std::int64_t wave) override;
    void log(std::string_view format, LogFields fields) override;
    RunContext* content_window() override { return this; }

    // ---- TokensRunSeam -------------------------------------------------------------------------

    GameHistory& game_history() override { return history_; }
    const std::deque<EventPtr>& queued_events() const override { return runner_.events(); }
    void show_text(const Subject& source, const std::string& text) override;
    void let_go_if_dragged(const Token& piece) override;
    void add_statistic(std::string_view name, std::int64_t amount) override;
    void discover_token(std::string_view name) override;
    void add_log(std::string line) override;
    void general_log(std::string_view verb, const Subject& source, const Subject& target) override;
    void value_log(std::string_view verb, std::int64_t amount, const Subject& source,
                   const Subject& target, bool everywhere, bool future) override;
    void x_log(std::string_view key, std::string_view x, const Subject& source, const Subject& target,
               std::int64_t amount) override;
    void attack_log(std::string_view verb, std::int64_t damage, const Subject& source,
                    const std::string& target_text) override {
        links_.log.attack_log(verb, damage, source, target_text);
    }
    BestHit best_hit() const override { return mvp; }
    void set_best_hit(const BestHit& hit) override { mvp = hit; }
    std::shared_ptr<Token> create_persistent(std::string_view name) override;
    std::optional<bool> ask_swap(const EventPtr& event, const Token& current, const SwapOffer& offered,
                                 const std::string& changer) override;
    void set_persistent_value(Token& persistent, std::int64_t value, std::int64_t max) override {
        links_.persistents.set_persistent_value(persistent, value, max);
    }

    // ---- BoardRunSeam, CardsRunSeam, ListenerSource, PieceSeam --------------------------------

    void set_last_enemy(std::string_view name) override { enemies_.last_enemy = std::string(name); }
    void run_events() override { runner_.run_events(); }
    void collect_listeners(ListenerGroup group, ListenerList& out) override;
    void status_check(const Subject& subject) override;

private:
    enum class StartStep : std::uint8_t { none, introducing, mulligan, done };

    void start_new_run();
    void resume_saved_run();
    // The emotion choice offers the unlocked emotions of the played packs.
    void setup_emotions();
    // The rest of the start once the introductions are over.
    void after_introductions();
    void after_mulligan();
    // The first enemy, the first wave's end and the first market, once the start-of-game hooks
    // and the introductions they asked for are over.
    void after_start_game();
    // The run's board may add packs once the packs are chosen.
    void board_packs_chosen();
    void introduce_next();
    // The turn's end once the enemy turn is over.
    void finish_end_turn(int noted_remaining);
    void end_run(bool victory);
    // The piece a subject names (the spawner: its piece), alive.
    std::shared_ptr<Token> piece_of(const Subject& subject);
    // Takes a piece off its holder at once (a consumption or combination queued with it); the
    // run keeps it alive until the action is over.
    void lift(const std::shared_ptr<Token>& piece);
    bool handle_place(const QueueEvent& action, Token& subject);
    bool handle_merge(const QueueEvent& action, const std::shared_ptr<Token>& subject);
    bool handle_destroy(const QueueEvent& action, Token& subject);
    void do_highlights(const Token& pressed);
    void cue(CueBody body, bool wait = false) { stage_.show(std::move(body), wait); }

    MainLinks links_;
    const Manifest& manifest_;
    SwapDecision swap_;
    // Offered tokens that a set card tagged `replace` has changed, newest last.
    std::vector<std::shared_ptr<Token>> replacements_;
    const TranslationTable& translations_;
    Stage& stage_;

    RandomGenerator random_;
    GameHistory history_;
    std::vector<std::string> played_packs_;
    std::vector<std::string> frozen_packs_;
    std::vector<std::string> remaining_packs_;
    int health_ = 4;
    int difficulty_ = 6;
    int rerolls_ = 0;
    int enemies_left_ = 100;

    std::deque<QueueEvent> queue_;
    bool queue_running_ = false;
    // Pieces taken off their holder by a queued consumption or combination.
    std::vector<std::shared_ptr<Token>> lifted_;
    Handle<Token> held_;
    bool dragging_ = false;

    StartStep start_step_ = StartStep::none;
    std::vector<Handle<Token>> introductions_;
    std::size_t next_introduction_ = 0;
    Handle<Token> introducing_;
    // The introductions are those the start-of-game hooks asked for.
    bool introducing_at_start_game_ = false;
    // The player left the market while a chain ran: the wave begins when it hands back.
    bool begin_wave_pending_ = false;
    // An enemy turn stood still when the run was won; endless mode finishes it.
    std::optional<int> held_end_turn_;

    EnemiesHolder enemies_;
    std::shared_ptr<Board> board_;
    Tokens tokens_;
    std::shared_ptr<Cards> cards_;
    std::shared_ptr<Spawner> spawner_;
    Trash trash_;
    std::shared_ptr<Graveyard> graveyard_;
    EventsRunner runner_;
    Performers performers_;
    MainPieces pieces_window_{*this};
    MainCards cards_window_{*this};
    MainEnemies enemies_window_{*this};
    MainRecords records_window_{*this};
};

}  // namespace tierfall
