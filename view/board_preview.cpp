#include "view/board_preview.hpp"

namespace tierfall::view {

BoardPreview::BoardPreview(SDL_Renderer* renderer, engine::FontCache& fonts,
                           const engine::EmojiTable& emoji)
    : renderer_(renderer),
      fonts_(fonts),
      emoji_table_(emoji),
      emoji_(renderer, fonts),
      pieces_{{{0, 0, "Apple"}, {1, 1, "Squirrel"}, {2, 2, "One"}, {3, 3, "Bike"}}} {}

SDL_Rect BoardPreview::cell_rect(int column, int row, int design_width, int design_height) {
    const int board = kCells * kCell + (kCells - 1) * kGap;
    const int left = (design_width - board) / 2;
    const int top = (design_height - board) / 2;
    return SDL_Rect{left + column * (kCell + kGap), top + row * (kCell + kGap), kCell, kCell};
}

void BoardPreview::draw(int design_width, int design_height) {
    SDL_SetRenderDrawColor(renderer_, 32, 36, 48, 255);
    SDL_RenderClear(renderer_);

    // The board's frame, tinted with the default board's green.
    const SDL_Rect first = cell_rect(0, 0, design_width, design_height);
    const int board = kCells * kCell + (kCells - 1) * kGap;
    const SDL_Rect frame{first.x - 20, first.y - 20, board + 40, board + 40};
    SDL_SetRenderDrawColor(renderer_, 86, 140, 92, 255);
    SDL_RenderFillRect(renderer_, &frame);

    for (int row = 0; row < kCells; ++row) {
        for (int column = 0; column < kCells; ++column) {
            const SDL_Rect cell = cell_rect(column, row, design_width, design_height);
            SDL_SetRenderDrawColor(renderer_, 232, 238, 226, 255);
            SDL_RenderFillRect(renderer_, &cell);
        }
    }
    for (const Piece& piece : pieces_) {
        SDL_Rect cell = cell_rect(piece.column, piece.row, design_width, design_height);
        const SDL_Rect picture{cell.x + 12, cell.y + 12, cell.w - 24, cell.h - 24};
        emoji_.draw(emoji_table_.emoji_for(piece.name), picture);
    }

    title_.set(fonts_.get("NotoSans-Bold.ttf", 72), "Tierfall", SDL_Color{245, 240, 225, 255});
    title_.draw(renderer_, frame.x, frame.y - 130);
}

}  // namespace tierfall::view
