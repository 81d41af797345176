// Pointer areas: rectangles that point queries find by layer, and the hover that follows the
// pointer over them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/node.hpp"

namespace tierfall::engine {

// A rectangle of `size` at the local origin on one or more pointer layers (a bit mask: layer
// 2 is the bit of value 2). It follows its node's global transform, rotation included.
class Area : public Node {
public:
    explicit Area(std::string name = "Area", Vec2 size = {}, std::uint32_t layers = 1)
        : Node(std::move(name)), size_(size), layers_(layers) {}

    Vec2 size() const { return size_; }
    void set_size(Vec2 s) { size_ = s; }
    std::uint32_t layers() const { return layers_; }
    void set_layers(std::uint32_t layers) { layers_ = layers; }
    // A disabled area is never found.
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }

    // Whether a point of the tree's canvas (after the canvas transform) lies on the area.
    bool contains(Vec2 canvas_point) const;

    // From the hover tracker: true every update while the pointer is on the area, false once
    // when it has left.
    Signal<bool> hover;
    // True when the pointer comes onto the area, false when it leaves.
    Signal<bool> hover_changed;

    Property property(std::string_view name) override;

private:
    Vec2 size_;
    std::uint32_t layers_;
    bool enabled_ = true;
};

// The enabled areas under a point of the canvas (design pixels) on any layer of `mask`, in
// draw order (the topmost last). Areas in hidden subtrees are not found.
std::vector<Area*> areas_at(SceneTree& tree, Vec2 point, std::uint32_t mask);

// Hover enter and leave over the areas that a query found, frame after frame.
class HoverTracker {
public:
    // Every area of `hits` gets hover(true) (and hover_changed(true) when it is new); every
    // area hovered before and not now gets hover(false) and hover_changed(false), unless it has
    // gone.
    void update(const std::vector<Area*>& hits);
    // Everything hovered is left.
    void clear() { update({}); }
    // Areas hovered now, in the order of the last update.
    std::vector<Area*> hovered() const;

private:
    std::vector<Handle<Area>> hovered_;
};

}  // namespace tierfall::engine
