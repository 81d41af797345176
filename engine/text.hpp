// A line of text kept as a texture until its text, font or colour changes.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace tierfall::engine {

class TextLabel {
public:
    TextLabel() = default;
    TextLabel(const TextLabel&) = delete;
    TextLabel& operator=(const TextLabel&) = delete;
    ~TextLabel();

    void set(TTF_Font* font, const std::string& text, SDL_Color color);
    // Draws with its top-left corner at (x, y); returns the size drawn (0x0 when nothing).
    SDL_Point draw(SDL_Renderer* renderer, int x, int y);

private:
    TTF_Font* font_ = nullptr;
    std::string text_;
    SDL_Color color_{255, 255, 255, 255};
    SDL_Texture* texture_ = nullptr;
    bool dirty_ = true;
};

}  // namespace tierfall::engine
