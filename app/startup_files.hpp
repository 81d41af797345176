// What the game reads from its assets before the first frame (the media's lists, the fonts'
// files and their fonts opened, the texts of the player's language), read on worker threads
// while the window and the sound open.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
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
    struct Fonts {
        bool ok = false;
        std::string error;
        std::unique_ptr<engine::Fonts> fonts;
    };
    struct Lists {
        bool ok = false;
        std::string error;
        engine::MediaFiles files;
    };
    // Let go last, after the fonts not taken.
    std::shared_ptr<const engine::TextLibrary> library_;
    std::future<Fonts> fonts_;
    std::future<Lists> lists_;
    std::future<FlowTexts> texts_;
};

}  // namespace tierfall::app
