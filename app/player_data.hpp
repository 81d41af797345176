// What the game keeps of the player and reads at start-up: the texts of the player's language,
// and the player's data (progression, saved run, options, the platform's service) in the data
// folder, or a new player's in memory.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/game_flow.hpp"
#include "platform/storage/options_file.hpp"
#include "platform/storage/platform_services.hpp"
#include "platform/storage/progression_store.hpp"
#include "platform/storage/saved_run_file.hpp"
#include "rules/core/translations.hpp"
#include "rules/progression/game_save.hpp"
#include "rules/progression/options_config.hpp"
#include "rules/progression/player_progression.hpp"

namespace tierfall::app {

// The whole text of a file, or none.
std::optional<std::string> read_text(const std::filesystem::path& path);

// The local day number (days since 1970-01-01 in local time).
std::string local_day();

// The texts of the player's language (English fills what it lacks); English when the language
// has no table yet. What cannot be read is said on the console, with what is shown instead.
FlowTexts run_texts(const std::filesystem::path& i18n, const std::string& language);

// The player's progression: loaded from the data folder at start-up (joined with the local cloud
// copy) and saved there at every change; a new player's in memory when there is no folder. The
// saved run and the options live in the same folder; both files are written back at once, so
// they exist from the first start.
struct PlayerData {
    std::unique_ptr<PlatformService> service;
    std::unique_ptr<platform::StoredProgression> store;
    std::unique_ptr<PlayerProgression> progression;
    std::unique_ptr<platform::SavedRunFile> saved_run;
    GameSave saved;
    std::unique_ptr<platform::OptionsFile> options_file;
    OptionsConfig options;

    void save_options();
    // The saved run as the file holds it now (a run may have changed it).
    void reload_saved_run();
    // What the runs are played with.
    FlowPlayer flow_player();
};

PlayerData player_data(const std::optional<std::filesystem::path>& folder);

}  // namespace tierfall::app
