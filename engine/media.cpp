#include "engine/media.hpp"

namespace tierfall::engine {

bool Media::load(SDL_Renderer* renderer, const std::filesystem::path& assets, std::string& error) {
    FontTable table;
    if (!table.load(assets / "fonts.tsv", error)) return false;
    PanelStyles styles;
    if (!styles.load(assets / "art" / "panels.tsv", error)) return false;
    EmojiTable emoji;
    if (!emoji.load(assets / "art" / "emoji.tsv", error)) return false;

    renderer_ = renderer;
    fonts_ = std::make_unique<Fonts>(std::move(table));
    text_ = std::make_unique<Text>(renderer, *fonts_);
    emoji_table_ = std::move(emoji);
    emoji_ = std::make_unique<EmojiAtlas>(renderer, *fonts_);
    panels_ = std::make_unique<Panels>(renderer, std::move(styles));
    images_ = std::make_unique<ImageCache>(renderer);
    return true;
}

bool Media::draw_picture(const std::string& name, const SDL_FRect& box, PictureForm form,
                         const DrawOptions& options) {
    return emoji_->draw(emoji_table_.emoji_for(name), box, form, options);
}

}  // namespace tierfall::engine
