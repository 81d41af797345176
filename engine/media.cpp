/*
 * Reads the font, panel and emoji lists from the assets folder and builds the drawing objects from
 * them. Reading is kept apart from building: the first load() does both, the second takes lists
 * read beforehand.
 */
#include "engine/media.hpp"

namespace tierfall::engine {

bool read_font_files(const std::filesystem::path& assets, std::unique_ptr<Fonts>& fonts, std::string& error) {
    FontTable table;
    if (!table.load(assets / "fonts.tsv", error)) return false;
    fonts = std::make_unique<Fonts>(std::move(table));
    fonts->map_files();
    return true;
}

bool read_picture_lists(const std::filesystem::path& assets, MediaFiles& files, std::string& error) {
    // The emoji list is not read when the panels fail, so error keeps the first reason.
    return files.panels.load(assets / "art" / "panels.tsv", error) &&
           files.emoji.load(assets / "art" / "emoji.tsv", error);
}

bool Media::load(SDL_Renderer* renderer, const std::filesystem::path& assets, std::string& error) {
    MediaFiles files;
    // The lists go into a local first, so a failure leaves this Media as it was.
    if (!read_font_files(assets, files.fonts, error) || !read_picture_lists(assets, files, error)) return false;
    load(renderer, std::move(files));
    return true;
}

void Media::load(SDL_Renderer* renderer, MediaFiles files) {
    renderer_ = renderer;
    // The fonts come first because the text and the emoji atlas are built on *fonts_.
    fonts_ = std::move(files.fonts);
    text_ = std::make_unique<Text>(renderer, *fonts_);
    emoji_table_ = std::move(files.emoji);
    emoji_ = std::make_unique<EmojiAtlas>(renderer, *fonts_);
    panels_ = std::make_unique<Panels>(renderer, std::move(files.panels));
    images_ = std::make_unique<ImageCache>(renderer);
}

bool Media::draw_picture(const std::string& name, const SDL_FRect& box, PictureForm form,
                         const DrawOptions& options) {
    return emoji_->draw(emoji_table_.emoji_for(name), box, form, options);
}

}  // namespace tierfall::engine
