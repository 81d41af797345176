#include "app/startup_files.hpp"

#include <utility>

#include "app/player_data.hpp"
#include "engine/worker.hpp"

namespace tierfall::app {

namespace {

// `read` on a worker thread of its own, off this thread's processor.
template <typename Read>
auto read_beside(Read read) {
    return std::async(std::launch::async, [read = std::move(read)] {
        engine::leave_the_starting_processor();
        return read();
    });
}

}  // namespace

// The fonts, the pictures' lists and the texts are read side by side: together they would take
// longer than the window takes to open. The fonts are opened there too, with the text library
// held here so that it is started and ended on this thread only.
StartupFiles::StartupFiles(std::filesystem::path assets, std::string language)
    : library_(engine::TextLibrary::hold()),
      fonts_(read_beside([assets, library = library_] {
          Fonts read;
          read.ok = engine::read_font_files(assets, read.fonts, read.error);
          if (read.ok) read.fonts->open_ahead(library);
          return read;
      })),
      lists_(read_beside([assets] {
          Lists read;
          read.ok = engine::read_picture_lists(assets, read.files, read.error);
          return read;
      })),
      texts_(read_beside(
          [i18n = assets / "i18n", language = std::move(language)] { return run_texts(i18n, language); })) {}

StartupFiles::~StartupFiles() {
    if (fonts_.valid()) fonts_.wait();
    if (lists_.valid()) lists_.wait();
    if (texts_.valid()) texts_.wait();
}

bool StartupFiles::take(engine::MediaFiles& media, FlowTexts& texts, std::string& error) {
    if (!fonts_.valid() || !lists_.valid() || !texts_.valid()) {
        error = "the start-up files were already taken";
        return false;
    }
    Fonts fonts = fonts_.get();
    Lists lists = lists_.get();
    FlowTexts read_texts = texts_.get();
    if (!fonts.ok || !lists.ok) {
        error = std::move(fonts.ok ? lists.error : fonts.error);
        return false;
    }
    media = std::move(lists.files);
    media.fonts = std::move(fonts.fonts);
    texts = std::move(read_texts);
    return true;
}

}  // namespace tierfall::app
