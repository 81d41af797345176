// Everything the screens draw with, loaded from the assets folder in one go: fonts by role
// and locale, text, emoji pictures by content name, panels and picture files.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/emoji.hpp"
#include "engine/fonts.hpp"
#include "engine/image.hpp"
#include "engine/panels.hpp"
#include "engine/text.hpp"

namespace tierfall::engine {

// The lists the media are made of, read from the assets folder with no renderer (so on any
// thread), and the files of the fonts of the default locale found and mapped.
struct MediaFiles {
    std::unique_ptr<Fonts> fonts;
    PanelStyles panels;
    EmojiTable emoji;
};
// The lists read in two parts that may be read side by side, false and `error` (for the player)
// when a list cannot be read: the fonts (assets/fonts.tsv read, the files mapped) and the
// pictures' lists (assets/art/panels.tsv and assets/art/emoji.tsv).
bool read_font_files(const std::filesystem::path& assets, std::unique_ptr<Fonts>& fonts, std::string& error);
bool read_picture_lists(const std::filesystem::path& assets, MediaFiles& files, std::string& error);

class Media {
public:
    Media() = default;
    Media(const Media&) = delete;
    Media& operator=(const Media&) = delete;

    // Reads assets/fonts.tsv, assets/art/emoji.tsv and assets/art/panels.tsv and builds the
    // panels. False and `error` (for the player) when a table cannot be read.
    bool load(SDL_Renderer* renderer, const std::filesystem::path& assets, std::string& error);
    // The same from lists already read.
    void load(SDL_Renderer* renderer, MediaFiles files);

    // The renderer everything is drawn with (null before load).
    SDL_Renderer* renderer() const { return renderer_; }
    Fonts& fonts() { return *fonts_; }
    Text& text() { return *text_; }
    const EmojiTable& emoji_table() const { return emoji_table_; }
    EmojiAtlas& emoji() { return *emoji_; }
    Panels& panels() { return *panels_; }
    ImageCache& images() { return *images_; }

    // Draws the picture of a content name ("Apple") into `box`; false when the name has none.
    bool draw_picture(const std::string& name, const SDL_FRect& box, PictureForm form = PictureForm::Colour,
                      const DrawOptions& options = {});
    // Switches the locale of texts and the theme of panels.
    void set_locale(const std::string& locale) { fonts_->set_locale(locale); }
    void set_theme(Theme theme) { panels_->set_theme(theme); }

    // Call once a frame, after drawing.
    void end_frame() { text_->end_frame(); }

private:
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<Text> text_;
    EmojiTable emoji_table_;
    std::unique_ptr<EmojiAtlas> emoji_;
    std::unique_ptr<Panels> panels_;
    std::unique_ptr<ImageCache> images_;
};

}  // namespace tierfall::engine
