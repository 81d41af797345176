/*
 * Builds the frame, cells, marks, highlighter and ghost once in the constructor; later calls
 * recolour, move, show or fade them. Effect pictures are made and freed while the board lives, so
 * they are held through handles that can go dead. Marks and effects share one index, the cell's
 * reading position, and off-board cells are turned away before it is used.
 */
#include "view/run/board_view.hpp"

#include <utility>

#include "engine/tween.hpp"
#include "view/run/theme.hpp"

namespace tierfall::view::run {

using engine::Color;
using engine::Vec2;

namespace {

Color lighter(Color c, float share) {
    return {c.r + (1 - c.r) * share, c.g + (1 - c.g) * share, c.b + (1 - c.b) * share, 1};
}

// Callers check on_board() first, because the result indexes sixteen entries unchecked.
std::size_t slot(BoardIndex cell) { return static_cast<std::size_t>(cell.reading_position()); }

}  // namespace

BoardView::BoardView(engine::Media& media, const RunLayout& layout, engine::AnimationSpeed& speed)
    : Node("Board"), media_(media), layout_(layout), speed_(speed) {
    const engine::Rect f = layout_.board_frame();
    frame_ = &make_child<engine::ColorRect>("Frame", f.size(), Color{});
    frame_->set_position(f.position());
    for (int i = 0; i < 16; ++i) {
        const engine::Rect r = layout_.cell_rect(BoardIndex::from_reading_position(i));
        cells_[i] = &make_child<engine::ColorRect>("Cell" + std::to_string(i), r.size(), Color{});
        cells_[i]->set_position(r.position());
    }
    highlight_grid_ = &make_child<engine::Node>("HighlightGrid");
    // The grid hides through its own alpha while its marks stay visible, so one tween can fade
    // them together.
    highlight_grid_->set_modulate({1, 1, 1, 0});
    for (int i = 0; i < 16; ++i) {
        const engine::Rect r = layout_.cell_rect(BoardIndex::from_reading_position(i));
        marks_[i] = &highlight_grid_->make_child<engine::ColorRect>("Mark" + std::to_string(i), r.size(),
                                                                    Color{1, 1, 0.55f, 0.55f});
        marks_[i]->set_position(r.position());
    }
    highlighter_ = &make_child<engine::ColorRect>("Highlighter", Vec2{RunLayout::kCell, RunLayout::kCell},
                                                  Color{1, 1, 1, 0.35f});
    highlighter_->set_modulate({1, 1, 1, 0});
    ghost_ = &make_child<engine::PictureNode>("Ghost", media_, Vec2{RunLayout::kCell * 0.85f, RunLayout::kCell * 0.85f});
    ghost_->set_modulate({1, 1, 1, 0.5f});
    ghost_->set_visible(false);
    // Must follow the creation of the frame and cells, which set_tint writes to.
    set_tint(*board_tint("GreenBoard", false));
}

void BoardView::set_tint(Color tint) {
    frame_->set_color(tint);
    for (auto* cell : cells_) cell->set_color(lighter(tint, 0.55f));
}

void BoardView::highlight(std::optional<BoardIndex> cell) {
    if (cell && cell->on_board()) {
        highlighter_->set_position(layout_.cell_rect(*cell).position());
        highlighter_->set_modulate({1, 1, 1, 1});
        return;
    }
    // Once the highlighter has faded out, further calls without a cell start no new tween.
    if (highlighter_->modulate().a > 0)
        speed_.tween(*this).property(*highlighter_, "modulate:a", 0.0f, 0.25);
}

// An empty list differs from none: it hides every mark at once and leaves the grid opaque, with no
// fade.
void BoardView::highlight_cells(const std::optional<std::vector<BoardIndex>>& cells) {
    if (!cells) {
        for (auto* mark : marks_) mark->set_visible(true);
        speed_.tween(*this).property(*highlight_grid_, "modulate:a", 0.0f, 0.35);
        return;
    }
    for (auto* mark : marks_) mark->set_visible(false);
    for (BoardIndex cell : *cells)
        if (cell.on_board()) marks_[slot(cell)]->set_visible(true);
    highlight_grid_->set_modulate({1, 1, 1, 1});
}

bool BoardView::cell_marked(BoardIndex cell) const {
    return cell.on_board() && highlight_grid_->modulate().a > 0 && marks_[slot(cell)]->visible();
}

// An off-board cell counts as no cell. An empty picture with a cell still records that cell, so a
// later picture without one appears there; an empty picture without a cell forgets it.
void BoardView::place(const std::string& picture, std::optional<BoardIndex> cell) {
    // A new picture without a cell only changes the ghost of a waiting placement (the spawner's
    // piece turned into another kind); with no placement waiting nothing shows.
    if (cell && cell->on_board()) {
        ghost_cell_ = *cell;
        ghost_->set_position(layout_.cell_centre(*cell));
    } else if (picture.empty()) {
        ghost_cell_.reset();
    }
    ghost_->set_picture(picture);
    ghost_->set_visible(!picture.empty() && ghost_cell_.has_value());
}

double BoardView::effect(const BoardEffectCue& cue) {
    if (!cue.cell.on_board()) return 0;
    auto& held = effects_[slot(cue.cell)];
    switch (cue.change) {
        case BoardEffectCue::Change::placed: {
            // A second effect on the same cell replaces the first, which would otherwise stay in
            // the tree with no handle to it.
            if (auto old = held.lock()) old->queue_free();
            auto& picture = make_child<engine::PictureNode>("Effect", media_, Vec2{60, 60});
            picture.set_picture(cue.type);
            picture.set_position(layout_.cell_centre(cue.cell));
            picture.set_scale({0, 0});
            speed_.tween(*this).property(picture, "scale", Vec2{1, 1}, 0.25, engine::Transition::Back, engine::Ease::Out);
            held = picture.handle<engine::PictureNode>();
            return 0.25;
        }
        case BoardEffectCue::Change::dying: {
            auto picture = held.lock();
            // The slot is emptied before the fade, so has_effect is false at once and an effect
            // placed during the 0.3 s is not mistaken for the dying one.
            held = {};
            if (!picture) return 0;
            auto& t = speed_.tween(*this);
            t.property(*picture, "modulate:a", 0.0f, 0.3);
            // The callback keeps a handle, not a pointer, since the picture may already be gone
            // when the fade ends.
            t.callback([p = picture->handle()] {
                if (auto node = p.lock()) node->queue_free();
            });
            return 0.3;
        }
        case BoardEffectCue::Change::attack: {
            auto picture = held.lock();
            if (!picture) return 0;
            speed_.tween(*this)
                .property(*picture, "scale", Vec2{1.5f, 1.5f}, 0.2)
                .property(*picture, "position", layout_.health_bar.center(), 0.3, engine::Transition::Quad,
                          engine::Ease::In);
            // The two steps run in turn: 0.2 s of growing plus 0.3 s of flight. The slot keeps its
            // handle, so the picture can still die afterwards.
            return 0.5;
        }
    }
    return 0;
}

bool BoardView::has_effect(BoardIndex cell) const {
    return cell.on_board() && effects_[slot(cell)].alive();
}

}  // namespace tierfall::view::run
