// What the game reads from its assets before the first frame (the media's lists, the fonts'
// files, the texts of the player's language), read on worker threads while the window and the
// sound open.
#pragma once

#include <filesystem>
#include <future>
#include <string>

#include "app/game_flow.hpp"
#include "engine/media.hpp"

namespace tierfall::app {

class StartupFiles {
public:
    // Starts reading.
    StartupFiles(std::filesystem::path assets, std::string language);
    StartupFiles(const StartupFiles&) = delete;
    StartupFiles& operator=(const StartupFiles&) = delete;
    // Waits for a reading not taken.
    ~StartupFiles();

    // Waits for the reading and hands it over (once): false and `error` (for the player) when a
    // media list could not be read.
    bool take(engine::MediaFiles& media, FlowTexts& texts, std::string& error);

private:
    struct Media {
        bool ok = false;
        std::string error;
        engine::MediaFiles files;
    };
    std::future<Media> media_;
    std::future<FlowTexts> texts_;
};

}  // namespace tierfall::app
