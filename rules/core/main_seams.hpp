// What the run object needs of the parts of a run that live outside the run core: the
// persistents beside the board, the market with its emotions and the pack mulligan, the
// challenge and daily set-up, the saver and the progression record, the helper character, the
// info panel, the end-of-run screen, the run log and the clock.
//
// Each is a narrow interface: the real part implements it (named beside each), tests use
// doubles. Every call is synchronous; where the game waits for the player, the part keeps
// its own pending prompt and the run object asks it whether it is still open.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/event.hpp"
#include "rules/core/log_fields.hpp"
#include "rules/core/run_window.hpp"
#include "rules/core/runner_seams.hpp"
#include "rules/core/statistics_seam.hpp"
#include "rules/core/tags.hpp"

namespace tierfall {

class Persistent;
class Token;
struct MarketSave;
struct QueueEvent;

// The persistents holder (PersistentsHolder). Its tagged groups (start_passive, end_passive,
// after_passive) reach the event runner through `collect_listeners`; the board and set-card
// groups are the run's.
class RunPersistentsSeam : public PersistentsSeam, public ListenerSource {
public:
    // A new persistent of that name in the next place of the row, set up.
    virtual std::shared_ptr<Persistent> create_persistent(std::string_view name, bool upgraded = false) = 0;
    // The persistent's `presetup` (a board adds its pack to the played packs).
    virtual void presetup(Token& persistent) = 0;
    // The first held persistent of that name (daily modifiers are not searched), or null.
    virtual std::shared_ptr<Persistent> find_persistent(std::string_view name) const = 0;
    // The held persistents in order, then the daily modifiers while the daily mode is active;
    // with a tag, only those whose ability carries it.
    virtual std::vector<std::shared_ptr<Persistent>> get_persistents(
        std::optional<TAG_TYPES> tag = std::nullopt) const = 0;
    // Seeds "NIGHTMARE" and creates one nightmare not yet held (null when all are).
    virtual std::shared_ptr<Persistent> choose_random_nightmare() = 0;
    // `start_game` of each persistent (then daily modifier) tagged start_game, in order.
    virtual void start_game() = 0;
    // Each persistent (then daily modifier) whose ability carries the tag acts with `misc`.
    virtual void persistent_check(const std::any& misc, TAG_TYPES tag) = 0;
    // The persistent's own action with `misc` (the "PinkBoard" after a consumption).
    virtual void take_action(Token& persistent, const std::any& misc) = 0;
    // A persistent's points, cut to 0..`max`, told to its ability and shown.
    virtual void set_persistent_value(Token& persistent, std::int64_t value, std::int64_t max) = 0;
};

// The market between waves (Market). Opening it heals, sets up the next wave, earns the
// rerolls, opens the emotion choice before wave 3 and saves with the market flag, all through
// the run object (MarketRunSeam); leaving it calls `begin_wave` of the run.
class RunMarketSeam {
public:
    virtual ~RunMarketSeam() = default;
    // The offer tables of the played packs (a new run, or a loaded one).
    virtual void setup() = 0;
    virtual void open(bool first) = 0;
    // A run saved in the market: the market opens again with the cards that were shown.
    virtual void restore(const MarketSave& save) = 0;
    // The player has hidden the market to look at the board.
    virtual bool is_hiding() const = 0;
    // The rerolls become the count (never below 0), shown on the reroll button.
    virtual void change_rerolls(int count) = 0;
    // A token card drawn as the market draws an offer (see Market::get_random_card); none when
    // the pool is empty.
    virtual std::optional<DrawnCard> draw_card(std::optional<int> force_tier,
                                               const std::vector<std::string>& added_blacklist,
                                               bool always) = 0;
    // The market never offers that name again in this run.
    virtual void add_to_market_blacklist(std::string_view name) = 0;
    // Rerolls may be paid with a heart.
    virtual void set_health_card(bool flag) = 0;
    // The market never offers tokens of that tier again in this run.
    virtual void add_blacklisted_tier(int tier) { (void)tier; }
    // A modifier of the market switched on or off for the run.
    virtual void set_market_modifier(MarketModifiers modifier, bool on) { (void)modifier, (void)on; }
    // The skip button, and the reroll button of the token offers, taken out of the market.
    virtual void set_skip_hidden(bool hidden) { (void)hidden; }
    virtual void set_reroll_hidden(bool hidden) { (void)hidden; }
    // The list of the powers the market may offer in this run (null: none kept).
    virtual std::vector<std::string>* offerable_powers() { return nullptr; }
};

// The emotion choice (Emotions).
class RunEmotionsSeam {
public:
    virtual ~RunEmotionsSeam() = default;
    // The choice offers the pool (the unlocked emotions of the played packs) and becomes active.
    virtual void setup(std::vector<std::string> pool) = 0;
    virtual bool active() const = 0;
    // Visible and open for choosing.
    virtual bool is_open() const = 0;
    // A random emotion of the pool, created; null for an empty pool.
    virtual std::shared_ptr<Token> create_random_emotion() { return nullptr; }
};

// The pack mulligan panel (PackMulligan). The played packs are the run's own list, which a swap
// changes.
class RunMulliganSeam {
public:
    virtual ~RunMulliganSeam() = default;
    virtual void setup(std::vector<std::string> benched, std::vector<std::string> frozen) = 0;
    // Shown and waiting for the player to press play.
    virtual bool is_open() const = 0;
    virtual void hide() = 0;
};

// The challenge and daily set-up of a new run.
class RunModesSeam {
public:
    virtual ~RunModesSeam() = default;
    // The challenge class of the name: creates its persistent, sets the run's difficulty and
    // may add packs to the played packs.
    virtual void setup_challenge(std::string_view name) = 0;
    // The daily mode: the day's good and bad modifiers, the difficulty from the daily wins.
    virtual void setup_daily() = 0;
    // The day's two modifiers, good then bad, once the daily mode is set up; else none.
    virtual std::vector<std::shared_ptr<Persistent>> daily_modifiers() const = 0;
    // The daily marker beside the board (the daily mode's own persistent) while it shows; else
    // null.
    virtual std::shared_ptr<Persistent> daily_marker() const = 0;
};

// The saved run.
class RunSaverSeam {
public:
    virtual ~RunSaverSeam() = default;
    // A run is saved.
    virtual bool is_save() const = 0;
    // Restores the saved run into the run object; the market as it was shown when the run was
    // saved in it, else none.
    virtual std::optional<MarketSave> load_current_game() = 0;
    virtual void save_current_game(bool in_market) = 0;
    // The saved run is gone (the run has ended, or a new one starts).
    virtual void reset_save() = 0;
};

// The progression record, the unlock catalogue and the player's options.
class ProgressionSeam : public StatisticsSeam {
public:
    // Newly unlocked packs are put at its front.
    virtual std::vector<std::string>& forced_packs() = 0;
    // The unlocked packs without "Enemies", in the order they were unlocked; the unlocked boards,
    // in catalogue order.
    virtual std::vector<std::string> unlocked_packs() const = 0;
    virtual std::vector<std::string> unlocked_boards() const = 0;
    // The emotions the player may be offered, in the emotions table's order.
    virtual std::vector<std::string> unlocked_emotions() const = 0;
    virtual bool is_unlocked(std::string_view name) const = 0;
    virtual void save_progression() = 0;
    virtual std::vector<std::string> discovered_tokens() const = 0;
    virtual void discover_token(std::string_view name) = 0;
    virtual void add_statistic(std::string_view name, std::int64_t amount) = 0;
    virtual const std::vector<std::string>& discovered_enemies() const = 0;
    virtual void check_discover_enemy(std::string_view name) = 0;
    virtual std::int64_t finished_runs() const = 0;
    // Daily runs won, less those lost (never below 0).
    virtual std::int64_t daily_wins() const = 0;
    virtual void record_enemy_progress(std::string_view selection, std::int64_t wave) = 0;
    virtual void unlock_emotion(std::string_view name) = 0;
    // Options.
    virtual bool dark_mode() const = 0;
    virtual double animation_speed() const = 0;
};

// The helper character and its guides.
class HelperSeam {
public:
    virtual ~HelperSeam() = default;
    virtual void setup_main() = 0;
    // Starts the first-run guide and answers true when hints are on and it was never shown.
    virtual bool check_first() = 0;
    // While `hinted`: the action matches what the guided step allows.
    virtual bool check_action(const QueueEvent& action) = 0;
    virtual void check_turn(int turn) = 0;
    virtual void check_action_end() = 0;
};

// The information panel of the run.
class InfoPanelSeam {
public:
    virtual ~InfoPanelSeam() = default;
    virtual void open(const Subject& item) = 0;
    virtual void close(bool force) = 0;
    virtual bool is_open() const = 0;
};

// The end-of-run screen.
class EndScreenSeam {
public:
    virtual ~EndScreenSeam() = default;
    virtual void game_over() = 0;
    virtual void victory() = 0;
};

// The run log. Sources and targets are pieces, persistents, enemies or texts.
class RunLogSeam {
public:
    virtual ~RunLogSeam() = default;
    virtual void add_log(std::string line) = 0;
    // A line by its format key with its placeholders.
    virtual void log(std::string_view format, LogFields fields) = 0;
    virtual void general_log(std::string_view verb, const Subject& source, const Subject& target) = 0;
    virtual void value_log(std::string_view verb, std::int64_t amount, const Subject& source,
                           const Subject& target, bool everywhere, bool future) = 0;
    virtual void x_log(std::string_view key, std::string_view x, const Subject& source,
                       const Subject& target, std::int64_t amount) = 0;
    virtual void attack_log(std::string_view verb, std::int64_t damage, const Subject& source,
                            const std::string& target_text) = 0;
    // The entries kept, oldest first, for the log panel.
    virtual const std::vector<LogEntry>& entries() const {
        static const std::vector<LogEntry> none;
        return none;
    }
};

// The machine's clock, which the rules never read themselves.
class ClockSeam {
public:
    virtual ~ClockSeam() = default;
    // Entropy for a run started without a master seed.
    virtual std::uint64_t clock_seed() = 0;
    // The local day number.
    virtual std::int64_t local_day() = 0;
};

// Everything the run object is wired to. All of them outlive it.
struct MainLinks {
    ProgressionSeam& progression;
    RunSaverSeam& saver;
    RunPersistentsSeam& persistents;
    RunMarketSeam& market;
    RunEmotionsSeam& emotions;
    RunMulliganSeam& mulligan;
    RunModesSeam& modes;
    HelperSeam& helper;
    InfoPanelSeam& info;
    EndScreenSeam& end_screen;
    RunLogSeam& log;
    AchievementSeam& achievements;
    ClockSeam& clock;
};

}  // namespace tierfall
