/*
 * Paints a fixed picture of the board: background, frame, cells, pieces and title, in that order,
 * because later shapes cover earlier ones. cell_rect is the one source of the board's position, so
 * the frame, cells and pieces stay aligned whatever the design size. The pieces are set in the
 * constructor.
 */
#include "view/board_preview.hpp"

namespace tierfall::view {

BoardPreview::BoardPreview(SDL_Renderer* renderer, engine::Media& media)
    : renderer_(renderer), media_(media), pieces_{{{0, 0, "Apple"}, {1, 1, "Squirrel"}, {2, 2, "One"}, {3, 3, "Bike"}}} {}

SDL_Rect BoardPreview::cell_rect(int column, int row, int design_width, int design_height) {
    // Four cells and three gaps make 470 pixels; on a 720 by 1280 design the board starts at (125,
    // 405), and cell (1, 0) at (245, 405).
    const int board = kCells * kCell + (kCells - 1) * kGap;
    const int left = (design_width - board) / 2;
    const int top = (design_height - board) / 2;
    return SDL_Rect{left + column * (kCell + kGap), top + row * (kCell + kGap), kCell, kCell};
}

void BoardPreview::draw(int design_width, int design_height) {
    engine::fill_rect(renderer_, SDL_FRect{0, 0, static_cast<float>(design_width), static_cast<float>(design_height)},
                      SDL_Color{32, 36, 48, 255});

    // The board's frame, tinted with the default board's green.
    const SDL_Rect first = cell_rect(0, 0, design_width, design_height);
    const int board = kCells * kCell + (kCells - 1) * kGap;
    // Cell (0, 0) starts at the board's corner, so a margin of 20 all round gives a frame of 510
    // by 510.
    const SDL_Rect frame{first.x - 20, first.y - 20, board + 40, board + 40};
    const auto area = [](const SDL_Rect& r) {
        return SDL_FRect{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)};
    };
    engine::fill_rect(renderer_, area(frame), SDL_Color{86, 140, 92, 255});

    for (int row = 0; row < kCells; ++row) {
        for (int column = 0; column < kCells; ++column) {
            const SDL_Rect cell = cell_rect(column, row, design_width, design_height);
            engine::fill_rect(renderer_, area(cell), SDL_Color{232, 238, 226, 255});
        }
    }
    for (const Piece& piece : pieces_) {
        const SDL_Rect cell = cell_rect(piece.column, piece.row, design_width, design_height);
        // An inset of 12 on each side leaves 86 by 86 for the picture in a cell of 110.
        const SDL_FRect picture{static_cast<float>(cell.x + 12), static_cast<float>(cell.y + 12),
                                static_cast<float>(cell.w - 24), static_cast<float>(cell.h - 24)};
        media_.draw_picture(piece.name, picture);
    }

    const engine::TextStyle title{engine::FontRole::Display, 72};
    media_.text().draw("Tierfall", title, static_cast<float>(frame.x), static_cast<float>(frame.y - 130),
                       SDL_Color{245, 240, 225, 255});
}

}  // namespace tierfall::view
