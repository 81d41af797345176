#include "engine/text.hpp"

namespace tierfall::engine {

TextLabel::~TextLabel() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void TextLabel::set(TTF_Font* font, const std::string& text, SDL_Color color) {
    if (font == font_ && text == text_ && color.r == color_.r && color.g == color_.g &&
        color.b == color_.b && color.a == color_.a) {
        return;
    }
    font_ = font;
    text_ = text;
    color_ = color;
    dirty_ = true;
}

SDL_Point TextLabel::draw(SDL_Renderer* renderer, int x, int y) {
    if (dirty_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        dirty_ = false;
        if (font_ && !text_.empty()) {
            if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, text_.c_str(), color_)) {
                texture_ = SDL_CreateTextureFromSurface(renderer, surface);
                SDL_FreeSurface(surface);
            }
        }
    }
    if (!texture_) return SDL_Point{0, 0};
    int w = 0;
    int h = 0;
    SDL_QueryTexture(texture_, nullptr, nullptr, &w, &h);
    const SDL_Rect dst{x, y, w, h};
    SDL_RenderCopy(renderer, texture_, nullptr, &dst);
    return SDL_Point{w, h};
}

}  // namespace tierfall::engine
