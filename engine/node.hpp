// The scene tree: nodes with names, a local transform, visibility, modulate and z order,
// groups, pausing, deferred freeing, tweens and owned sequences.
//
// Nodes are owned by their parent through shared pointers (make them with std::make_shared or
// make_child, never on the stack); everything else refers to a node by a Handle, which tells
// when it has gone. A
// node is freed with queue_free(): it stays valid until the end of the frame, then leaves the
// tree, its sequences are cancelled and the callbacks connected for it are cut.
//
// One frame (SceneTree::frame) processes every node that may run (tree order, parents before
// children), draws the visible nodes ordered by z index (tree order among equal z), then frees
// the nodes queued for freeing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/draw_context.hpp"
#include "engine/math.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"
#include "engine/value.hpp"
#include "base/handle.hpp"

namespace tierfall::engine {

class SceneTree;
class Tween;
struct InputEvent;

// What a frame's drawing depends on, folded into one number (FNV-1a over the values added), so
// that a frame equal to the last one need not be drawn at all.
class LookHash {
public:
    template <typename T>
        requires std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>
    void add(T value) {
        add_bytes(&value, sizeof value);
    }
    void add(std::string_view text);
    void add(Vec2 v) { add(v.x), add(v.y); }
    void add(const Rect& r) { add(r.x), add(r.y), add(r.w), add(r.h); }
    void add(const Color& c) { add(c.r), add(c.g), add(c.b), add(c.a); }
    void add(const Transform2D& t) { add(t.a), add(t.b), add(t.c), add(t.d), add(t.tx), add(t.ty); }
    void add_bytes(const void* data, std::size_t size);
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

// Whether a node runs while the tree is paused. Inherit takes the parent's mode; the root's
// Inherit means Pausable.
enum class ProcessMode { Inherit, Pausable, Always };

class Node : public std::enable_shared_from_this<Node> {
public:
    explicit Node(std::string name = {});
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    // --- Name and tree ---
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    Node* parent() const { return parent_; }
    SceneTree* tree() const { return tree_; }
    bool inside_tree() const { return tree_ != nullptr; }
    const std::vector<std::shared_ptr<Node>>& children() const { return children_; }

    // Adds `child` as the last child, taking it from its old parent. Throws
    // std::invalid_argument for a null child, this node or one of its ancestors, and
    // std::logic_error for a node that has been freed.
    template <typename T>
    T& add_child(std::shared_ptr<T> child) {
        T* added = child.get();
        attach(std::move(child));
        return *added;
    }
    template <typename T, typename... A>
    T& make_child(A&&... args) {
        return add_child(std::make_shared<T>(std::forward<A>(args)...));
    }
    // Takes a child out of the tree without freeing it; null when it is not a child.
    [[nodiscard]] std::shared_ptr<Node> remove_child(Node& child);
    // Moves a child to another place among its siblings (clamped to the last place).
    void move_child(Node& child, std::size_t index);

    // The first descendant with that name, depth first in child order; null when there is none.
    Node* find(std::string_view name) const;
    template <typename T>
    T* find_as(std::string_view name) const {
        return dynamic_cast<T*>(find(name));
    }
    // A node by a path of child names, "Board/Cell3/Icon"; "" and "." are this node, ".." the
    // parent. Null when a step is missing.
    Node* get_node(std::string_view path);

    // --- Groups ---
    void add_to_group(std::string group);
    void remove_from_group(std::string_view group);
    bool in_group(std::string_view group) const;

    // --- Lifetime ---
    // Frees this node and its subtree at the end of the frame. A node outside a tree is freed
    // at the end of the first frame of the tree it enters. The root is never freed.
    void queue_free();
    bool queued_for_free() const { return queued_free_; }
    bool freed() const { return freed_; }
    // A weak reference; empty when the node is not owned by a shared pointer or is not a T.
    template <typename T = Node>
    Handle<T> handle() {
        return Handle<T>(std::dynamic_pointer_cast<T>(weak_from_this().lock()));
    }
    // Callbacks connected through this list are cut when the node is freed.
    ConnectionList& connections() { return connections_; }
    template <typename... A, typename F>
    Connection listen(Signal<A...>& signal, F&& callback) {
        return signal.connect(connections_, std::forward<F>(callback));
    }
    // Takes a sequence into this node and runs it up to its first wait. It is cancelled when
    // the node is freed. A sequence that throws lets its exception out of the tree's next
    // process() or this node's next start(), whichever comes first.
    void start(Task<> task);
    // Sequences started here that have not finished.
    std::size_t running_tasks() const;

    // --- Processing ---
    void set_process_mode(ProcessMode mode) { process_mode_ = mode; }
    ProcessMode process_mode() const { return process_mode_; }
    // True when the node is in a tree and the tree is not paused or the node runs always.
    bool can_process() const;

    // --- Transform: local = translate(position + pivot) * rotate * scale * translate(-pivot) ---
    Vec2 position() const { return position_; }
    void set_position(Vec2 p) { position_ = p; }
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    float rotation() const { return rotation_; }  // radians, clockwise on screen
    void set_rotation(float radians) { rotation_ = radians; }
    Vec2 pivot() const { return pivot_; }  // the local point that rotation and scale keep still
    void set_pivot(Vec2 p) { pivot_ = p; }
    Transform2D local_transform() const;
    // Local coordinates to the tree's canvas (before the tree's canvas transform).
    Transform2D global_transform() const;

    // --- Look ---
    bool visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }
    // Visible itself and all its ancestors.
    bool visible_in_tree() const;
    Color modulate() const { return modulate_; }
    void set_modulate(Color c) { modulate_ = c; }
    // This node's modulate times its ancestors'.
    Color global_modulate() const;
    // Drawing order: higher draws later (on top); relative to the parent's z index.
    int z_index() const { return z_index_; }
    void set_z_index(int z) { z_index_ = z; }
    int global_z_index() const;

    // --- Animation ---
    // A named property for tweens and animation tracks, or an empty Property when the node has
    // none of that name. Nodes: "position", "position:x", "position:y", "scale", "scale:x",
    // "scale:y", "rotation", "pivot", "modulate", "modulate:r", "modulate:g", "modulate:b",
    // "modulate:a", "visible", "z_index". Subclasses add theirs and fall back to this one.
    virtual Property property(std::string_view name);
    // A tween bound to this node: it runs while the node may process, from the next frame on,
    // and goes with the node. The node drops it in the frame it finishes or after it has been
    // killed; the reference is valid until then (keep tween.handle() to ask later).
    Tween& create_tween();

    // --- Called by the tree ---
    // Every frame while the node may process.
    virtual void process(double dt) { (void)dt; }
    // Draws the node itself in local coordinates; children draw themselves.
    virtual void draw(DrawContext& ctx) { (void)ctx; }
    // Adds what draw() shows besides the node's transform, modulate and z index (its text, its
    // picture, its size, its colour): a node that draws must add everything its drawing reads,
    // or a change of it may not reach the screen.
    virtual void add_look(LookHash& look) const { (void)look; }
    // The local rectangle draw() covers in fully opaque colour, if it does: nothing drawn
    // before it shows through there.
    virtual std::optional<Rect> opaque_rect() const { return std::nullopt; }
    // An input event, topmost node first; return true to take it (later nodes do not see it).
    virtual bool input(const InputEvent& event) {
        (void)event;
        return false;
    }
    virtual void enter_tree() {}
    virtual void exit_tree() {}

protected:
    // Engine nodes (timers, animation players) advance here, before process().
    virtual void internal_process(double dt) { (void)dt; }

private:
    friend class SceneTree;

    void attach(std::shared_ptr<Node> child);
    void set_tree(SceneTree* tree);
    void release_subtree();
    void advance(double dt);
    std::exception_ptr reap_tasks();

    std::string name_;
    Node* parent_ = nullptr;
    SceneTree* tree_ = nullptr;
    std::vector<std::shared_ptr<Node>> children_;
    std::vector<std::string> groups_;

    Vec2 position_;
    Vec2 scale_{1, 1};
    float rotation_ = 0;
    Vec2 pivot_;
    bool visible_ = true;
    Color modulate_;
    int z_index_ = 0;
    ProcessMode process_mode_ = ProcessMode::Inherit;

    bool queued_free_ = false;
    bool freed_ = false;

    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<Task<>> tasks_;
    ConnectionList connections_;
};

class SceneTree {
public:
    SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;
    // Frees every node: sequences are cancelled and connections cut before any node goes.
    ~SceneTree();

    Node& root() { return *root_; }

    void set_paused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // Applied to everything drawn and undone for point queries (a camera, a shake).
    void set_canvas_transform(const Transform2D& t) { canvas_ = t; }
    const Transform2D& canvas_transform() const { return canvas_; }

    // One frame: process(dt), draw (when a renderer is given), free_queued().
    void frame(double dt, SDL_Renderer* renderer);
    // Emits process_frame, then runs timers, animation players, process() and tweens of every
    // node that may process, in tree order. Nodes added during the pass run from the next
    // frame. A negative dt counts as 0.
    void process(double dt);
    // Draws the visible nodes; a hidden node hides its subtree.
    void draw(SDL_Renderer* renderer);
    // What draw() would show now: equal looks draw equal frames.
    std::uint64_t look();
    // Draws into a frame that may still hold the one this tree drew last (`kept`): only the
    // places where a node appeared, went, moved or changed its look are cleared to `background`
    // and drawn again, clipped to them. A frame not kept, or changes all over, are cleared and
    // drawn whole. Under an opaque node that covers the whole frame nothing is cleared and only
    // what comes from it on is drawn. Returns the share of the frame drawn again.
    double draw_changes(SDL_Renderer* renderer, bool kept, SDL_Color background);
    void free_queued();
    // Offers an event to the nodes that may process, topmost (last drawn) first, until one
    // takes it; true when one did.
    bool dispatch_input(const InputEvent& event);

    // The nodes of a group in tree order.
    std::vector<Node*> group(std::string_view name) const;
    // The nodes in draw order, bottom first: by z index, tree order among equal z. Hidden
    // subtrees are left out unless asked for.
    std::vector<Node*> draw_order(bool include_hidden = false);

    // Emitted at the start of every process(): `co_await tree.process_frame` waits a frame.
    Signal<> process_frame;

private:
    friend class Node;

    struct DrawItem {
        int z;
        Node* node;
        Transform2D transform;
        Color modulate;
    };
    // A node as it was last drawn by draw_changes(): its look and the area it covered.
    struct Drawn {
        std::uint64_t look = 0;
        DrawnArea area;
        std::uint64_t pass = 0;
    };
    std::uint64_t item_look(const DrawItem& item, const Node* below) const;
    void collect(Node& node, const Transform2D& parent, const Color& modulate, int z,
                 bool include_hidden);
    void sort_draw_list();
    // The last item of a sorted draw list that covers the whole frame (`output` pixels at a
    // scale) with opaque colour, if one does: nothing before it shows, nor the frame's background.
    static std::optional<std::size_t> cover(const std::vector<DrawItem>& list, const SDL_Rect& output, float sx,
                                            float sy);

    std::shared_ptr<Node> root_;
    bool paused_ = false;
    bool tearing_down_ = false;
    Transform2D canvas_;
    std::vector<std::weak_ptr<Node>> free_queue_;
    std::vector<std::shared_ptr<Node>> pass_;
    std::vector<DrawItem> draw_list_;
    std::unordered_map<const Node*, Drawn> drawn_;
    std::uint64_t draw_pass_ = 0;
    // The output and scale of the last draw_changes(): another one is drawn whole.
    SDL_Point drawn_output_{0, 0};
    SDL_FPoint drawn_scale_{0, 0};
};

// `co_await next_frame(tree)` resumes at the start of the next frame's process().
inline SignalAwaiter<> next_frame(SceneTree& tree) {
    return SignalAwaiter<>(tree.process_frame);
}

// A filled rectangle of `size` at the local origin.
class ColorRect : public Node {
public:
    explicit ColorRect(std::string name = {}, Vec2 size = {}, Color color = {})
        : Node(std::move(name)), size_(size), color_(color) {}

    Vec2 size() const { return size_; }
    void set_size(Vec2 s) { size_ = s; }
    Color color() const { return color_; }
    void set_color(Color c) { color_ = c; }

    // Adds "size" and "color".
    Property property(std::string_view name) override;
    void draw(DrawContext& ctx) override;
    void add_look(LookHash& look) const override;
    std::optional<Rect> opaque_rect() const override;

private:
    Vec2 size_;
    Color color_;
};

// A part of a texture (not owned) drawn onto a rectangle of `size` at the local origin; a zero
// size means the size of the part.
class Sprite : public Node {
public:
    explicit Sprite(std::string name = {}, SDL_Texture* texture = nullptr)
        : Node(std::move(name)), texture_(texture) {}

    SDL_Texture* texture() const { return texture_; }
    void set_texture(SDL_Texture* texture) { texture_ = texture; }
    // The part of the texture drawn; the whole texture when none is set.
    void set_source(const SDL_Rect& source) { source_ = source, has_source_ = true; }
    void clear_source() { has_source_ = false; }
    Vec2 size() const { return size_; }
    void set_size(Vec2 s) { size_ = s; }
    // The size drawn: `size`, else the source part's, else the texture's.
    Vec2 drawn_size() const;

    // Adds "size".
    Property property(std::string_view name) override;
    void draw(DrawContext& ctx) override;
    void add_look(LookHash& look) const override;

private:
    SDL_Texture* texture_ = nullptr;
    SDL_Rect source_{};
    bool has_source_ = false;
    Vec2 size_;
};

}  // namespace tierfall::engine
