// The first screen: the empty 4 by 4 board with a few pieces and the game's name. The run
// screen takes its place once a run can be played.
#pragma once

#include <SDL.h>

#include <array>
#include <string>

#include "engine/media.hpp"

namespace tierfall::view {

class BoardPreview {
public:
    static constexpr int kCell = 110;
    static constexpr int kGap = 10;
    static constexpr int kCells = 4;

    BoardPreview(SDL_Renderer* renderer, engine::Media& media);

    void draw(int design_width, int design_height);

    // Where cell (column, row) lies on a design-size screen.
    static SDL_Rect cell_rect(int column, int row, int design_width, int design_height);

private:
    struct Piece {
        int column;
        int row;
        std::string name;
    };

    SDL_Renderer* renderer_;
    engine::Media& media_;
    std::array<Piece, 4> pieces_;
};

}  // namespace tierfall::view
