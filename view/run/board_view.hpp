// The board's grid as the player sees it: the frame and cells tinted with the board's colour
// (see `board_tint`), the cell highlighter under the pointer, the highlight grid of the
// pieces a pressed piece could act on, the placement ghost and the board effects. The pieces
// themselves are the run screen's piece views, drawn above it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media.hpp"
#include "engine/node.hpp"
#include "rules/core/board_cues.hpp"
#include "view/run/run_layout.hpp"
#include "engine/animation_speed.hpp"
#include "engine/widgets.hpp"

namespace tierfall::view::run {

class BoardView : public engine::Node {
public:
    BoardView(engine::Media& media, const RunLayout& layout, engine::AnimationSpeed& speed);

    void set_tint(engine::Color tint);
    engine::Color tint() const { return frame_->color(); }

    // The highlighter over the cell under the pointer, or faded out (0.25 s) with none.
    void highlight(std::optional<BoardIndex> cell);
    // Marks these cells and unmarks the rest; none restores all and fades the grid out (0.35 s).
    void highlight_cells(const std::optional<std::vector<BoardIndex>>& cells);
    bool cell_marked(BoardIndex cell) const;
    // The picture of the piece about to be placed over a cell; an empty picture hides it, no
    // cell only changes the picture (shown only while a placement with its cell waits).
    void place(const std::string& picture, std::optional<BoardIndex> cell = std::nullopt);
    const engine::PictureNode& ghost() const { return *ghost_; }
    // A board effect appears, dies, or throws its attack at the hearts. Returns how long the
    // change takes (seconds at speed 1).
    double effect(const BoardEffectCue& cue);
    bool has_effect(BoardIndex cell) const;

private:
    engine::Media& media_;
    const RunLayout& layout_;
    engine::AnimationSpeed& speed_;
    engine::ColorRect* frame_ = nullptr;
    std::array<engine::ColorRect*, 16> cells_{};
    engine::Node* highlight_grid_ = nullptr;
    std::array<engine::ColorRect*, 16> marks_{};
    engine::ColorRect* highlighter_ = nullptr;
    engine::PictureNode* ghost_ = nullptr;
    // The cell of the placement that waits while a chain runs.
    std::optional<BoardIndex> ghost_cell_;
    std::array<Handle<engine::PictureNode>, 16> effects_{};
};

}  // namespace tierfall::view::run
