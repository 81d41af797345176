// The scenario driver: a console over the rules. It takes one JSON command at a time and answers
// each with one JSON reply carrying "ok": true, or "ok": false and an "error" saying why; a bad
// command changes nothing and the driver goes on with the next. The commands are described in
// tools/README.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "rules/core/manifest.hpp"
#include "rules/core/stage.hpp"
#include "rules/core/translations.hpp"
#include "tools/scenario/scenario_run.hpp"

namespace tierfall {
class PlayerProgression;
class SavedRunSink;
namespace platform {
class LocalService;
class SavedRunFile;
class StoredProgression;
}  // namespace platform
}  // namespace tierfall

namespace tierfall::scenario {

// The `prompt` and the `state` of the driver's replies, read from a run played by the driver or
// elsewhere.
nlohmann::json run_prompt(const ScenarioRun& run);
nlohmann::json run_state(ScenarioRun& run);

class ScenarioDriver {
public:
    // Longer command lines are refused unread.
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;
    // A command nested deeper (objects and lists inside one another) is refused unread: no
    // command needs more than a few levels, and a deep one would exhaust the stack of whatever
    // walks it.
    static constexpr int kMaxNesting = 16;
    // The performed events kept for the next `events` reply; older ones are dropped (and counted).
    static constexpr std::size_t kMaxKeptEvents = 10000;
    // The log lines a `state` reply shows.
    static constexpr std::size_t kLogLines = 20;

    // Every run plays a new player's progression in memory.
    ScenarioDriver();
    // Every run plays the progression kept in the data folder, loaded here and saved as the
    // game saves it.
    explicit ScenarioDriver(const std::filesystem::path& data);
    ~ScenarioDriver();
    ScenarioDriver(const ScenarioDriver&) = delete;
    ScenarioDriver& operator=(const ScenarioDriver&) = delete;

    // One command line in, one reply out. Never throws.
    nlohmann::json handle_line(std::string_view line);
    // The reply to a command line as one line of text, always valid JSON: bytes of the line that
    // are not UTF-8 and are quoted back (in a "bad JSON" error) are replaced by U+FFFD.
    std::string reply_line(std::string_view line);
    nlohmann::json handle(const nlohmann::json& command);

    // The run being played, or null before the first start.
    ScenarioRun* run() { return run_.get(); }

private:
    nlohmann::json dispatch(const nlohmann::json& command);
    nlohmann::json start(const nlohmann::json& command);
    nlohmann::json auto_answer();
    nlohmann::json answer(const nlohmann::json& command);
    nlohmann::json action(const nlohmann::json& command, std::string_view op);
    nlohmann::json fixture(const nlohmann::json& command, std::string_view op);
    nlohmann::json enemy_fixture(const nlohmann::json& command, std::string_view op);
    nlohmann::json destroy_piece(const nlohmann::json& command);
    nlohmann::json set_field(const nlohmann::json& command);
    nlohmann::json state();
    nlohmann::json events();
    nlohmann::json progression();
    nlohmann::json save();
    nlohmann::json export_string();
    nlohmann::json import_string(const nlohmann::json& command);
    // The progression the current run plays, or the kept one; null when there is none.
    PlayerProgression* played_progression();
    Main& main();
    nlohmann::json prompt_json() const;

    Manifest manifest_;
    TranslationTable translations_;
    NullStage stage_;
    std::unique_ptr<ScenarioRun> run_;
    std::deque<nlohmann::json> performed_;
    std::size_t dropped_events_ = 0;
    // The progression's daily wins, for this run and the ones started after it.
    std::int64_t daily_wins_ = 0;
    // With a data folder: the local service, the stored record and the progression every run plays.
    std::unique_ptr<platform::LocalService> service_;
    std::unique_ptr<platform::StoredProgression> store_;
    std::unique_ptr<PlayerProgression> progression_;
    // The saved run: the data folder's file `last_save`, else kept in memory between runs.
    std::unique_ptr<platform::SavedRunFile> saved_file_;
    std::unique_ptr<SavedRunSink> kept_run_;
};

}  // namespace tierfall::scenario
