#include "app/startup_files.hpp"

#include <utility>

#include "app/player_data.hpp"
#include "engine/worker.hpp"

namespace tierfall::app {

// The media's lists and the texts are read side by side: each takes about as long as the window.
StartupFiles::StartupFiles(std::filesystem::path assets, std::string language)
    : media_(std::async(std::launch::async, [assets] {
          engine::leave_the_starting_processor();
          Media read;
          read.ok = engine::read_media_files(assets, read.files, read.error);
          return read;
      })),
      texts_(std::async(std::launch::async, [i18n = assets / "i18n", language = std::move(language)] {
          engine::leave_the_starting_processor();
          return run_texts(i18n, language);
      })) {}

StartupFiles::~StartupFiles() {
    if (media_.valid()) media_.wait();
    if (texts_.valid()) texts_.wait();
}

bool StartupFiles::take(engine::MediaFiles& media, FlowTexts& texts, std::string& error) {
    if (!media_.valid() || !texts_.valid()) {
        error = "the start-up files were already taken";
        return false;
    }
    Media read = media_.get();
    FlowTexts read_texts = texts_.get();
    if (!read.ok) {
        error = std::move(read.error);
        return false;
    }
    media = std::move(read.files);
    texts = std::move(read_texts);
    return true;
}

}  // namespace tierfall::app
