/*
 * Tests canvas points against transformed rectangles and turns successive hit lists into hover
 * signals. areas_at() walks the tree's draw order to build such a list, and HoverTracker::update()
 * compares the list it is given with the handles kept from its previous call.
 */
#include "engine/area.hpp"

#include <algorithm>

namespace tierfall::engine {

bool Area::contains(Vec2 canvas_point) const {
    const Transform2D t =
        (tree() ? tree()->canvas_transform() : Transform2D{}) * global_transform();
    // The point is brought into local space, so rotation needs no extra work: an unrotated,
    // unscaled 100x50 area at (200, 100) sees canvas point (250, 120) as (50, 20). Without an
    // inverse nothing is hit.
    const auto inverse = t.inverse();
    if (!inverse) return false;
    return Rect{0, 0, size_.x, size_.y}.contains(inverse->apply(canvas_point));
}

Property Area::property(std::string_view name) {
    if (name == "size") {
        return Property{[this] { return Value(size_); },
                        [this](const Value& v) {
                            const Vec2* s = std::get_if<Vec2>(&v);
                            if (s) size_ = *s;
                            return s != nullptr;
                        }};
    }
    return Node::property(name);
}

std::vector<Area*> areas_at(SceneTree& tree, Vec2 point, std::uint32_t mask) {
    std::vector<Area*> out;
    for (Node* n : tree.draw_order()) {
        auto* area = dynamic_cast<Area*>(n);
        if (area && area->enabled() && (area->layers() & mask) != 0 && area->contains(point))
            out.push_back(area);
    }
    return out;
}

void HoverTracker::update(const std::vector<Area*>& hits) {
    std::vector<Handle<Area>> now;
    now.reserve(hits.size());
    for (Area* a : hits) {
        if (a) now.push_back(a->handle<Area>());
    }
    auto contains = [](const std::vector<Handle<Area>>& list, const Handle<Area>& h) {
        return std::find(list.begin(), list.end(), h) != list.end();
    };
    // The ones left first, so that a move from one area onto another leaves before it enters.
    const auto before = std::move(hovered_);
    // Stored before any signal goes out, so a listener calling hovered() sees the new set; the
    // loops use local lists, which a nested update() leaves alone.
    hovered_ = now;
    for (const auto& h : before) {
        if (contains(now, h)) continue;
        if (auto area = h.lock(); area && !area->freed()) {
            area->hover.emit(false);
            area->hover_changed.emit(false);
        }
    }
    for (const auto& h : now) {
        auto area = h.lock();
        if (!area || area->freed()) continue;
        // Going from {A, B} to {B, C}, B gets only hover(true), while C gets hover_changed(true)
        // first.
        if (!contains(before, h)) area->hover_changed.emit(true);
        area->hover.emit(true);
    }
}

std::vector<Area*> HoverTracker::hovered() const {
    std::vector<Area*> out;
    for (const auto& h : hovered_) {
        if (Area* a = h.get()) out.push_back(a);
    }
    return out;
}

}  // namespace tierfall::engine
