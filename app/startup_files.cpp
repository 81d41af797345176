#include "app/startup_files.hpp"

#include <utility>

#include "app/player_data.hpp"

namespace tierfall::app {

StartupFiles::StartupFiles(std::filesystem::path assets, std::string language)
    : reading_(std::async(std::launch::async, [assets = std::move(assets), language = std::move(language)] {
          Read read;
          read.ok = engine::read_media_files(assets, read.media, read.error);
          read.texts = run_texts(assets / "i18n", language);
          return read;
      })) {}

StartupFiles::~StartupFiles() {
    if (reading_.valid()) reading_.wait();
}

bool StartupFiles::take(engine::MediaFiles& media, FlowTexts& texts, std::string& error) {
    if (!reading_.valid()) {
        error = "the start-up files were already taken";
        return false;
    }
    Read read = reading_.get();
    if (!read.ok) {
        error = std::move(read.error);
        return false;
    }
    media = std::move(read.media);
    texts = std::move(read.texts);
    return true;
}

}  // namespace tierfall::app
