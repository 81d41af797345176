// A board cell: (column, row), each 0 to 3, rows from the top. (-1, -1) means no cell.
#pragma once

#include <compare>

namespace tierfall {

struct BoardIndex {
    int column = -1;
    int row = -1;

    static constexpr BoardIndex none() { return {-1, -1}; }
    constexpr bool is_none() const { return column == -1 && row == -1; }
    constexpr bool on_board() const { return column >= 0 && column < 4 && row >= 0 && row < 4; }
    // Position in reading order (0 to 15), or -1 off the board.
    constexpr int reading_position() const { return on_board() ? row * 4 + column : -1; }
    static constexpr BoardIndex from_reading_position(int position) {
        return position >= 0 && position < 16 ? BoardIndex{position % 4, position / 4} : none();
    }
    constexpr auto operator<=>(const BoardIndex&) const = default;
};

}  // namespace tierfall
