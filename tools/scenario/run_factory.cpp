// The scenario run: the run object with headless stand-ins for the parts around it. The info
// panel, the pack mulligan and the market each wait for one answer (close, play, skip).
#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "rules/market/persistent.hpp"
#include "tools/scenario/scenario_run.hpp"

namespace tierfall::scenario {
namespace {

struct DefaultProgression final : ProgressionSeam {
    std::vector<std::string> forced;
    std::vector<std::string> discovered;
    std::vector<std::string> enemies;
    std::vector<std::string>& forced_packs() override { return forced; }
    std::vector<std::string> unlocked_packs() const override {
        return {"Home", "City", "Halloween", "Creativity", "Fruit", "Drinks", "Nature", "Sports"};
    }
    std::vector<std::string> unlocked_boards() const override { return {"GreenBoard"}; }
    bool is_unlocked(std::string_view) const override { return true; }
    void save_progression() override {}
    std::vector<std::string> discovered_tokens() const override { return discovered; }
    void discover_token(std::string_view name) override { discovered.emplace_back(name); }
    void add_statistic(std::string_view, std::int64_t) override {}
    const std::vector<std::string>& discovered_enemies() const override { return enemies; }
    void check_discover_enemy(std::string_view name) override {
        if (std::find(enemies.begin(), enemies.end(), name) == enemies.end()) enemies.emplace_back(name);
    }
    std::int64_t finished_runs() const override { return 0; }
    void record_enemy_progress(std::string_view, std::int64_t) override {}
    void unlock_emotion(std::string_view) override {}
    bool dark_mode() const override { return false; }
    double animation_speed() const override { return 1.0; }
    void raise_statistic(std::string_view, std::int64_t) override {}
};

struct NoSaver final : RunSaverSeam {
    bool is_save() const override { return false; }
    bool load_current_game() override { return false; }
    void save_current_game(bool) override {}
};

struct Persistents final : RunPersistentsSeam {
    Main* run = nullptr;
    std::vector<std::shared_ptr<Token>> held;

    std::shared_ptr<Token> create_persistent(std::string_view name, bool upgraded = false) override {
        auto piece = Persistent::create(run);
        piece->setup({}, name, 0, upgraded);
        held.push_back(piece);
        return piece;
    }
    void presetup(Token&) override {}
    std::shared_ptr<Token> find_persistent(std::string_view name) const override {
        for (const auto& piece : held)
            if (piece->_token_name == name) return piece;
        return nullptr;
    }
    std::vector<std::shared_ptr<Token>> get_persistents(std::optional<TAG_TYPES> tag) const override {
        std::vector<std::shared_ptr<Token>> found;
        for (const auto& piece : held)
            if (!tag || piece->has_tag(*tag)) found.push_back(piece);
        return found;
    }
    void choose_random_nightmare() override {}
    void start_game() override {}
    void persistent_check(const std::any&, TAG_TYPES) override {}
    void take_action(Token&, const std::any&) override {}
    bool daily_active() const override { return false; }
    std::shared_ptr<Token> daily_panel() const override { return nullptr; }
    void set_persistent_value(Token& persistent, std::int64_t value, std::int64_t max) override {
        persistent._countdown = std::clamp<std::int64_t>(value, 0, max);
    }
    void remove_sports() override {}
    void collect_listeners(ListenerGroup, ListenerList&) override {}
};

struct MarketStandIn final : RunMarketSeam {
    Main* run = nullptr;
    bool open_now = false;
    void setup() override {}
    void open(bool first) override {
        run->setup_next_wave(!first);
        open_now = true;
    }
    void reopen() override { open_now = true; }
    bool is_hiding() const override { return false; }
};

struct EmotionsStandIn final : RunEmotionsSeam {
    bool is_active = false;
    void setup() override { is_active = true; }
    bool active() const override { return is_active; }
    bool is_open() const override { return false; }
};

struct MulliganStandIn final : RunMulliganSeam {
    bool open = false;
    void setup(std::vector<std::string>, std::vector<std::string>) override { open = true; }
    bool is_open() const override { return open; }
    void hide() override { open = false; }
};

struct ModesStandIn final : RunModesSeam {
    void setup_challenge(std::string_view) override {}
    void setup_daily() override {}
};

struct NoHelper final : HelperSeam {
    void setup_main() override {}
    bool check_first() override { return false; }
    bool check_action(const QueueEvent&) override { return true; }
    void check_turn(int) override {}
    void check_action_end() override {}
};

struct InfoStandIn final : InfoPanelSeam {
    bool open_now = false;
    void open(const Subject&) override { open_now = true; }
    void close(bool) override { open_now = false; }
    bool is_open() const override { return open_now; }
};

struct NoEndScreen final : EndScreenSeam {
    void game_over() override {}
    void victory() override {}
};

struct LogLines final : RunLogSeam {
    std::vector<std::string> lines;
    void add_log(std::string line) override { lines.push_back(std::move(line)); }
    void log(std::string_view format, LogFields) override { lines.emplace_back(format); }
    void general_log(std::string_view verb, const Subject&, const Subject&) override { lines.emplace_back(verb); }
    void value_log(std::string_view verb, std::int64_t, const Subject&, const Subject&, bool, bool) override {
        lines.emplace_back(verb);
    }
    void x_log(std::string_view key, std::string_view, const Subject&, const Subject&, std::int64_t) override {
        lines.emplace_back(key);
    }
    void attack_log(std::string_view verb, std::int64_t, const Subject&, const std::string&) override {
        lines.emplace_back(verb);
    }
};

struct NoAchievements final : AchievementSeam {
    void check_event_achievement(const EventPtr&) override {}
};

struct FixedClock final : ClockSeam {
    std::uint64_t clock_seed() override { return 1; }
    std::int64_t local_day() override { return 0; }
};

class HeadlessRun final : public ScenarioRun {
public:
    HeadlessRun(const Manifest& manifest, const TranslationTable& translations, Stage& stage,
                const ScenarioOptions& options)
        : options_(options),
          main_(manifest, translations, stage,
                MainLinks{progression_, saver_, persistents_, market_, emotions_, mulligan_, modes_, helper_, info_,
                          end_screen_, log_, achievements_, clock_}) {
        persistents_.run = &main_;
        market_.run = &main_;
        main_.master_seed = options.seed;
    }

    Main& main() override { return main_; }

    void start() override {
        main_.main(options_.mode, options_.selection, options_.board);
    }

    std::optional<RunPromptView> prompt() const override {
        using K = RunChoice::Kind;
        if (left_) return std::nullopt;
        switch (main_.pending()) {
            case RunPending::none: return std::nullopt;
            case RunPending::info_panel: return RunPromptView{"info_panel", {{K::close}}};
            case RunPending::mulligan: return RunPromptView{"mulligan", {{K::play}}};
            case RunPending::market:
                if (!market_.open_now) return std::nullopt;
                return RunPromptView{"market", {{K::skip}}};
            case RunPending::run_over:
                if (main_.won) return RunPromptView{"run_over", {{K::endless}, {K::menu}}};
                return RunPromptView{"run_over", {{K::menu}}};
        }
        return std::nullopt;
    }

    bool answer(const RunChoice& choice) override {
        const auto pending = prompt();
        if (!pending || !pending->allows(choice)) return false;
        using K = RunChoice::Kind;
        switch (choice.kind) {
            case K::close:
                info_.open_now = false;
                main_.resume();
                break;
            case K::play:
                mulligan_.open = false;
                main_.resume();
                break;
            case K::skip:
                market_.open_now = false;
                main_.begin_wave();
                break;
            case K::endless: main_.endless(); break;
            case K::menu: left_ = true; break;
            default: return false;
        }
        main_.runner().run_out();
        return true;
    }

    std::optional<RunChoice> default_answer() const override {
        const auto pending = prompt();
        if (!pending || pending->choices.empty()) return std::nullopt;
        // After a victory the default leaves for the menu.
        return pending->choices.back();
    }

    std::vector<std::string> log_lines() const override { return log_.lines; }

private:
    ScenarioOptions options_;
    bool left_ = false;
    DefaultProgression progression_;
    NoSaver saver_;
    Persistents persistents_;
    MarketStandIn market_;
    EmotionsStandIn emotions_;
    MulliganStandIn mulligan_;
    ModesStandIn modes_;
    NoHelper helper_;
    InfoStandIn info_;
    NoEndScreen end_screen_;
    LogLines log_;
    NoAchievements achievements_;
    FixedClock clock_;
    Main main_;
};

}  // namespace

std::unique_ptr<ScenarioRun> make_scenario_run(const Manifest& manifest, const TranslationTable& translations,
                                               Stage& stage, const ScenarioOptions& options) {
    return std::make_unique<HeadlessRun>(manifest, translations, stage, options);
}

}  // namespace tierfall::scenario
