/*
 * Keeps a tree of nodes and takes it through each frame. SceneTree::frame() processes the nodes
 * parents first, draws them sorted by z, and only then frees the ones queued during the frame, so
 * a node stays valid until the frame's end. Parents own their children through shared pointers,
 * while the links back to the parent and the tree are plain pointers that attach(), remove_child()
 * and set_tree() must keep in step. Drawing flattens the tree into a list of items with their
 * inherited transform, tint and z. draw_changes() goes further: it hashes each item's look,
 * compares it with the last pass and repaints only the places that differ.
 */
#include "engine/node.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/tween.hpp"

namespace tierfall::engine {

namespace {

// The pixels the renderer draws into: its target's, or its window's.
SDL_Rect output_of(SDL_Renderer* renderer) {
    SDL_Rect output{0, 0, 0, 0};
    // When a query fails the size may stay 0 by 0, which cover() answers with no cover.
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) SDL_QueryTexture(target, nullptr, nullptr, &output.w, &output.h);
    else SDL_GetRendererOutputSize(renderer, &output.w, &output.h);
    return output;
}

// A property over a getter and a setter of one value kind.
template <typename T, typename Get, typename Set>
Property make_property(Get get, Set set) {
    // Both lambdas carry the caller's captures, so a property made from a node's this is usable
    // only while that node lives.
    return Property{[get] { return Value(get()); },
                    [set](const Value& v) {
                        // A value of another kind is refused with false and changes nothing: a
                        // Vec2 given to "position:x", which takes a float, leaves the position
                        // alone.
                        const T* value = std::get_if<T>(&v);
                        if (!value) return false;
                        set(*value);
                        return true;
                    }};
}

}  // namespace

void LookHash::add(std::string_view text) {
    // The length goes in first so that neighbouring texts cannot run together: "ab" then "c"
    // hashes other bytes than "a" then "bc".
    add(text.size());
    add_bytes(text.data(), text.size());
}

void LookHash::add_bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Multiplying after each byte makes the order count, so the same bytes in another order
    // normally give another value; overflow simply wraps, as the arithmetic is unsigned.
    for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 1099511628211ull;
}

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Sequences go first: their waits may still point into this node.
    tasks_.clear();
    tweens_.clear();
    // A child held by someone else outlives this node, so its plain parent pointer must not be
    // left dangling.
    for (auto& child : children_) child->parent_ = nullptr;
}

// --- Tree ---

void Node::attach(std::shared_ptr<Node> child) {
    // The checks come before the first change, so a call that throws leaves both the child and
    // this node as they were.
    if (!child) throw std::invalid_argument("add_child: no node given");
    if (child->freed_)
        throw std::logic_error("add_child: node '" + child->name_ + "' has been freed");
    // The walk starts at this node itself, so adding a node to itself is refused as well as adding
    // one of its ancestors. Either would make a ring of owners that the upward walks never leave.
    for (const Node* n = this; n; n = n->parent_) {
        if (n == child.get())
            throw std::invalid_argument("add_child: a node cannot be its own descendant");
    }
    // A child that has a parent is moved: it leaves its old tree and enters this one, with
    // exit_tree() and enter_tree() run even when both are the same tree. Adding it again to its
    // own parent puts it last among its siblings.
    if (child->parent_) {
        auto keep = child->parent_->remove_child(*child);
        (void)keep;
    }
    // The parent and the child list are set before the tree is, so enter_tree() already finds the
    // node in its place.
    child->parent_ = this;
    children_.push_back(child);
    if (tree_) child->set_tree(tree_);
}

// Hands the ownership to the caller: the node dies with the returned pointer unless someone keeps
// it. Only direct children are looked at, and any other node gives null.
std::shared_ptr<Node> Node::remove_child(Node& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const std::shared_ptr<Node>& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::shared_ptr<Node> out = std::move(*it);
    children_.erase(it);
    // Cleared before the tree is left, so exit_tree() of a removed node sees no parent, unlike one
    // released by free_queued(), which still has it.
    out->parent_ = nullptr;
    if (out->tree_) out->set_tree(nullptr);
    return out;
}

// Changes only the order among siblings, and with it the drawing and processing order; the child
// neither leaves nor enters the tree.
void Node::move_child(Node& child, std::size_t index) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const std::shared_ptr<Node>& c) { return c.get() == &child; });
    if (it == children_.end()) return;
    std::shared_ptr<Node> keep = std::move(*it);
    children_.erase(it);
    // The index counts the children without the moved one: in A B C, moving A to 1 gives B A C. An
    // index past the end means last.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(keep));
}

// Changing straight from one tree to another runs both halves, so a node has left the old tree
// before it enters the new one.
void Node::set_tree(SceneTree* tree) {
    if (tree_ == tree) return;
    if (tree_) {
        // Leaving: children first, as they entered last.
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->set_tree(nullptr);
        exit_tree();
        tree_ = nullptr;
    }
    if (tree) {
        tree_ = tree;
        enter_tree();
        // queue_free() on a node outside a tree can only set its flag; the node joins the queue
        // here, when it enters one.
        if (queued_free_ && !tree->tearing_down_) tree->free_queue_.push_back(weak_from_this());
        // Counted by index because enter_tree() may add children, which would invalidate
        // iterators. Such a child has its tree already from attach(), and set_tree() returns at
        // once for it.
        for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->set_tree(tree);
    }
}

// Searches depth first and leaves this node itself out: a match deep under the first child wins
// over the second child of the same name.
Node* Node::find(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
        if (Node* found = child->find(name)) return found;
    }
    return nullptr;
}

// Paths are relative to this node: an empty path gives the node itself, and "../door" a sibling
// named door. A step that leads nowhere, ".." above the root included, ends the walk with null.
Node* Node::get_node(std::string_view path) {
    Node* node = this;
    while (node && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty steps are skipped, so "a//b" equals "a/b" and a leading slash does not mean the
        // root.
        if (step.empty() || step == ".") continue;
        if (step == "..") {
            node = node->parent_;
            continue;
        }
        Node* next = nullptr;
        for (const auto& child : node->children_) {
            if (child->name_ == step) {
                next = child.get();
                break;
            }
        }
        node = next;
    }
    return node;
}

// --- Groups ---

void Node::add_to_group(std::string group) {
    // A group is listed once however often it is added, so one removal is enough.
    if (!in_group(group)) groups_.push_back(std::move(group));
}

void Node::remove_from_group(std::string_view group) {
    std::erase_if(groups_, [&](const std::string& g) { return g == group; });
}

bool Node::in_group(std::string_view group) const {
    return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

// --- Lifetime ---

void Node::queue_free() {
    // Further calls do nothing, so a node is not queued twice by asking twice.
    if (queued_free_ || freed_) return;
    queued_free_ = true;
    // The root is flagged but never queued. The queue holds weak pointers, so a node destroyed
    // earlier by other means is simply skipped.
    if (tree_ && !tree_->tearing_down_ && this != tree_->root_.get()) {
        tree_->free_queue_.push_back(weak_from_this());
    }
}

// Ends a subtree for good, children first, without unlinking it: the nodes stay attached to each
// other, and the caller takes the top one out of its parent.
void Node::release_subtree() {
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->release_subtree();
    if (freed_) return;
    if (tree_) {
        exit_tree();
        tree_ = nullptr;
    }
    // Set before the tasks are destroyed, so that anything their cleanup tries to start on this
    // node is dropped by start().
    freed_ = true;
    // Moved to a local list first: destroying a suspended task can run code that reaches this
    // node, which then finds tasks_ empty instead of half cleared.
    auto tasks = std::move(tasks_);
    tasks_.clear();
    tasks.clear();
    tweens_.clear();
    connections_.disconnect_all();
}

void Node::start(Task<> task) {
    if (freed_) return;  // a freed node runs nothing; the task is dropped unstarted
    // An error left by an earlier finished task surfaces here, and the new task is then dropped
    // unstarted.
    if (auto error = reap_tasks()) std::rethrow_exception(error);
    if (!task.valid()) return;
    tasks_.push_back(std::move(task));
    // The task may start others on this node while it runs, moving it inside tasks_; start()
    // touches the Task object only before the task runs.
    tasks_.back().start();
}

std::size_t Node::running_tasks() const {
    std::size_t n = 0;
    for (const auto& t : tasks_) n += t.done() ? 0 : 1;
    return n;
}

// Returns the first error in starting order and removes every finished task; errors of the others
// finished in the same round are lost.
std::exception_ptr Node::reap_tasks() {
    std::exception_ptr first;
    for (auto& t : tasks_) {
        if (t.done() && t.error() && !first) first = t.error();
    }
    std::erase_if(tasks_, [](const Task<>& t) { return t.done(); });
    return first;
}

// --- Processing ---

bool Node::can_process() const {
    if (!tree_ || freed_) return false;
    if (!tree_->paused_) return true;
    // While paused, the nearest node upwards with a mode of its own decides. A menu set to Always
    // runs under a Pausable world, and so do its children that leave their mode unset. Without any
    // such node the answer is no.
    for (const Node* n = this; n; n = n->parent_) {
        if (n->process_mode_ == ProcessMode::Always) return true;
        if (n->process_mode_ == ProcessMode::Pausable) return false;
    }
    return false;
}

void Node::advance(double dt) {
    internal_process(dt);
    // internal_process() may have freed this node, and process() must not run on it then.
    if (freed_) return;
    process(dt);
    if (tweens_.empty()) return;
    // Tweens made during this pass start with the next frame.
    const std::size_t count = tweens_.size();
    // The second bound matters when a step frees the node, as release_subtree() empties tweens_ in
    // the middle of this loop.
    for (std::size_t i = 0; i < count && i < tweens_.size(); ++i) {
        // The copy keeps the tween alive through its own step, even if the list is cleared or
        // grows meanwhile.
        std::shared_ptr<Tween> tween = tweens_[i];
        tween->step(dt);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->running(); });
}

// --- Transform and look ---

Transform2D Node::local_transform() const {
    // Read from right to left: the pivot goes to the origin, is scaled and turned about, then
    // moved into place, so the pivot point itself stays at position + pivot. With position (100,
    // 50), pivot (10, 10) and scale 2, the point (10, 10) lands on (110, 60) and (0, 0) on (90,
    // 40).
    return Transform2D::translation(position_ + pivot_) * Transform2D::rotation(rotation_) *
           Transform2D::scaling(scale_) * Transform2D::translation(-pivot_);
}

Transform2D Node::global_transform() const {
    Transform2D t = local_transform();
    // Each ancestor is applied from the left, outside what is gathered so far; the tree's canvas
    // transform is not part of the result.
    for (const Node* n = parent_; n; n = n->parent_) t = n->local_transform() * t;
    return t;
}

bool Node::visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

Color Node::global_modulate() const {
    // Tints multiply channel by channel: a node at alpha 0.5 under a parent at 0.5 comes out at
    // 0.25.
    Color c = modulate_;
    for (const Node* n = parent_; n; n = n->parent_) c = n->modulate_ * c;
    return c;
}

int Node::global_z_index() const {
    int z = 0;
    // Z adds up along the ancestors: a child at -1 under a parent at 10 is drawn at 9, below that
    // parent.
    for (const Node* n = this; n; n = n->parent_) z += n->z_index_;
    return z;
}

// Looks up a property by name for callers such as tweens; an unknown name gives an empty Property.
// Derived nodes check their own names first and fall back to this one.
Property Node::property(std::string_view name) {
    if (name == "position")
        return make_property<Vec2>([this] { return position_; }, [this](Vec2 v) { position_ = v; });
    if (name == "position:x")
        return make_property<float>([this] { return position_.x; },
                                    [this](float v) { position_.x = v; });
    if (name == "position:y")
        return make_property<float>([this] { return position_.y; },
                                    [this](float v) { position_.y = v; });
    if (name == "scale")
        return make_property<Vec2>([this] { return scale_; }, [this](Vec2 v) { scale_ = v; });
    if (name == "scale:x")
        return make_property<float>([this] { return scale_.x; }, [this](float v) { scale_.x = v; });
    if (name == "scale:y")
        return make_property<float>([this] { return scale_.y; }, [this](float v) { scale_.y = v; });
    if (name == "rotation")
        return make_property<float>([this] { return rotation_; },
                                    [this](float v) { rotation_ = v; });
    if (name == "pivot")
        return make_property<Vec2>([this] { return pivot_; }, [this](Vec2 v) { pivot_ = v; });
    if (name == "modulate")
        return make_property<Color>([this] { return modulate_; },
                                    [this](Color v) { modulate_ = v; });
    if (name == "modulate:r")
        return make_property<float>([this] { return modulate_.r; },
                                    [this](float v) { modulate_.r = v; });
    if (name == "modulate:g")
        return make_property<float>([this] { return modulate_.g; },
                                    [this](float v) { modulate_.g = v; });
    if (name == "modulate:b")
        return make_property<float>([this] { return modulate_.b; },
                                    [this](float v) { modulate_.b = v; });
    if (name == "modulate:a")
        return make_property<float>([this] { return modulate_.a; },
                                    [this](float v) { modulate_.a = v; });
    if (name == "visible")
        return make_property<bool>([this] { return visible_; }, [this](bool v) { visible_ = v; });
    if (name == "z_index") {
        // Offered as a float so that it can be animated like the others, but stored rounded:
        // writing 2.6 stores 3, and reading gives 3 back.
        return make_property<float>(
            [this] { return static_cast<float>(z_index_); },
            [this](float v) { z_index_ = static_cast<int>(std::lround(v)); });
    }
    return {};
}

Tween& Node::create_tween() {
    // The tween is held by pointer, so the returned reference survives growth of the list. It ends
    // when advance() drops the finished tween or the node is released.
    tweens_.push_back(std::make_shared<Tween>(*this));
    return *tweens_.back();
}

// --- Tree ---

SceneTree::SceneTree() : root_(std::make_shared<Node>("root")) {
    // The root has no parent to enter through, so its tree is set directly.
    root_->set_tree(this);
}

SceneTree::~SceneTree() {
    // Must come first: from here on queue_free() and set_tree() add nothing to the queue while the
    // nodes are released.
    tearing_down_ = true;
    // Releasing also clears each node's tree pointer, so nodes held elsewhere do not point to a
    // tree that is gone.
    root_->release_subtree();
    free_queue_.clear();
}

void SceneTree::frame(double dt, SDL_Renderer* renderer) {
    process(dt);
    if (renderer) draw(renderer);
    free_queued();
}

void SceneTree::process(double dt) {
    if (dt < 0) dt = 0;
    // Emitted before the nodes are gathered: nodes added by its listeners take part in this pass,
    // while nodes added during the pass wait for the next frame.
    process_frame.emit();
    pass_.clear();
    // Tree order, parents before children; held so that nothing goes during the pass.
    std::vector<Node*> stack{root_.get()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        pass_.push_back(n->shared_from_this());
        // Pushed in reverse, so the first child is popped first.
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    std::exception_ptr error;
    auto pass = std::move(pass_);
    for (auto& n : pass) {
        // Checked again for each node, since one processed earlier may have removed, freed or
        // paused it.
        if (n->tree_ == this && n->can_process()) n->advance(dt);
    }
    // A task may end while another node runs (a timer resumes its owner's sequence): the
    // finished ones are collected after the pass.
    for (auto& n : pass) {
        if (auto e = n->reap_tasks(); e && !error) error = e;
    }
    // Drops the references held for the pass; a node removed during it may be destroyed here. The
    // emptied list is handed back to reuse its memory.
    pass.clear();
    pass_ = std::move(pass);
    // Thrown only after every node's tasks were collected. frame() then skips drawing and freeing,
    // and the queue keeps its nodes for a later frame.
    if (error) std::rethrow_exception(error);
}

// Appends to draw_list_, which callers clear first. Carrying the inherited values down saves each
// node the walk up its ancestors, and a hidden node leaves out its whole subtree.
void SceneTree::collect(Node& node, const Transform2D& parent, const Color& modulate, int z,
                        bool include_hidden) {
    if (!node.visible_ && !include_hidden) return;
    const Transform2D t = parent * node.local_transform();
    const Color m = modulate * node.modulate_;
    const int nz = z + node.z_index_;
    draw_list_.push_back(DrawItem{nz, &node, t, m});
    for (const auto& child : node.children_) collect(*child, t, m, nz, include_hidden);
}

void SceneTree::sort_draw_list() {
    // The sort must be stable: items of equal z keep tree order, so children lie over their parent
    // and later siblings over earlier ones.
    std::stable_sort(draw_list_.begin(), draw_list_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.z < b.z; });
}

void SceneTree::draw(SDL_Renderer* renderer) {
    draw_list_.clear();
    collect(*root_, canvas_, Color{}, 0, false);
    sort_draw_list();
    // Taken out while drawing, so that a node may query the tree from draw().
    auto list = std::move(draw_list_);
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(renderer, &sx, &sy);
    // Items below a cover of the whole frame could not be seen, so drawing starts at the cover.
    for (std::size_t i = cover(list, output_of(renderer), sx, sy).value_or(0); i < list.size(); ++i) {
        const DrawItem& item = list[i];
        // A fully transparent modulate hides the node and, as it multiplies down, its subtree.
        if (item.modulate.a <= 0.0f) continue;
        DrawContext ctx{renderer, item.transform, item.modulate};
        item.node->draw(ctx);
    }
    list.clear();
    draw_list_ = std::move(list);
}

// Finds the topmost item that hides everything below it. Searching from the top leaves the fewest
// items to draw.
std::optional<std::size_t> SceneTree::cover(const std::vector<DrawItem>& list, const SDL_Rect& output, float sx,
                                            float sy) {
    if (output.w <= 0 || output.h <= 0 || sx <= 0 || sy <= 0) return std::nullopt;
    // Items are measured in design pixels, so the output is converted: 1920 pixels at scale 1.5
    // are a frame 1280 wide.
    const float frame_w = static_cast<float>(output.w) / sx;
    const float frame_h = static_cast<float>(output.h) / sy;
    for (std::size_t i = list.size(); i-- > 0;) {
        const DrawItem& item = list[i];
        if (item.modulate.a < 1.0f || !item.transform.axis_aligned()) continue;
        const std::optional<Rect> opaque = item.node->opaque_rect();
        if (!opaque) continue;
        const SDL_FRect r = around(item.transform, *opaque);
        if (r.x <= 0 && r.y <= 0 && r.x + r.w >= frame_w && r.y + r.h >= frame_h) return i;
    }
    return std::nullopt;
}

std::uint64_t SceneTree::item_look(const DrawItem& item, const Node* below) const {
    LookHash look;
    look.add(item.node);
    // The item underneath is part of the look, so a change of order alone, with no property
    // changed, still counts as a change.
    look.add(below);
    look.add(item.z);
    look.add(item.transform);
    look.add(item.modulate);
    // A fully transparent item is not drawn, so changes to its content do not count until it shows
    // again.
    if (item.modulate.a > 0.0f) item.node->add_look(look);
    return look.value();
}

// Sums up the frame in one number without drawing, so a caller can compare frames; hidden nodes
// take no part.
std::uint64_t SceneTree::look() {
    draw_list_.clear();
    collect(*root_, canvas_, Color{}, 0, false);
    sort_draw_list();
    LookHash look;
    const Node* below = nullptr;
    for (const DrawItem& item : draw_list_) {
        look.add(item_look(item, below));
        below = item.node;
    }
    return look.value();
}

namespace {

// Whole output pixels around a rectangle of design pixels at a scale, a pixel wider on every side
// for the smoothing of scaled pictures.
SDL_Rect output_pixels(const SDL_FRect& r, float sx, float sy) {
    // For x 10, width 5 and scale 1.5 the edges 15 and 22.5 become 14 and 24, a width of 10.
    const int x0 = static_cast<int>(std::floor(r.x * sx)) - 1;
    const int y0 = static_cast<int>(std::floor(r.y * sy)) - 1;
    const int x1 = static_cast<int>(std::ceil((r.x + r.w) * sx)) + 1;
    const int y1 = static_cast<int>(std::ceil((r.y + r.h) * sy)) + 1;
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

bool overlap(const SDL_Rect& a, const SDL_Rect& b) {
    // Strict comparisons: rectangles that merely share an edge do not overlap.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

SDL_Rect joined(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

}  // namespace

// Works in two rounds, first gathering the places that changed, then repainting them, and returns
// the share of the frame repainted (0 when nothing changed, 1 for the whole). With `kept` false
// the previous picture cannot be built on and the whole frame is drawn. A node's draw() may run
// several times in one call, once to measure and once for each place it touches, so it must not
// advance any state.
double SceneTree::draw_changes(SDL_Renderer* renderer, bool kept, SDL_Color background) {
    // Changes in more places than this, or over more than this share of the frame, draw it whole.
    constexpr std::size_t kMostPlaces = 24;
    constexpr double kMostShare = 0.5;
    draw_list_.clear();
    collect(*root_, canvas_, Color{}, 0, false);
    sort_draw_list();
    auto list = std::move(draw_list_);
    ++draw_pass_;
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(renderer, &sx, &sy);
    const SDL_Rect output = output_of(renderer);

    // What changed, and where it was and is.
    std::vector<std::uint64_t> looks(list.size());
    std::vector<DrawnArea> areas(list.size());
    std::vector<SDL_Rect> places;
    bool whole = !kept || output.w != drawn_output_.x || output.h != drawn_output_.y || sx != drawn_scale_.x ||
                 sy != drawn_scale_.y;
    drawn_output_ = SDL_Point{output.w, output.h};
    drawn_scale_ = SDL_FPoint{sx, sy};
    const auto add_place = [&](const DrawnArea& area) {
        if (!area.any || whole) return;
        SDL_Rect place = output_pixels(area.rect, sx, sy);
        if (!SDL_IntersectRect(&place, &output, &place)) return;
        // Places that touch become one.
        for (std::size_t i = 0; i < places.size();) {
            if (overlap(places[i], place)) {
                place = joined(places[i], place);
                places.erase(places.begin() + static_cast<std::ptrdiff_t>(i));
                // The joined rectangle is larger and may now overlap places already passed, so the
                // search starts again. This keeps the places free of overlaps.
                i = 0;
            } else {
                ++i;
            }
        }
        places.push_back(place);
        if (places.size() > kMostPlaces) whole = true;
    };
    const Node* below = nullptr;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DrawItem& item = list[i];
        looks[i] = item_look(item, below);
        below = item.node;
        auto found = drawn_.find(item.node);
        if (found != drawn_.end()) {
            // The stamp marks the node as still listed; entries without it are swept out below.
            found->second.pass = draw_pass_;
            if (found->second.look == looks[i]) {
                areas[i] = found->second.area;
                continue;
            }
            // The old area needs repainting too, or a moved item would leave its former picture
            // behind.
            add_place(found->second.area);
        }
        if (item.modulate.a > 0.0f && !whole) {
            // This run only finds the area the item takes. It is skipped once the whole frame is
            // due, as no places are needed then.
            DrawContext measure{renderer, item.transform, item.modulate, &areas[i], true};
            item.node->draw(measure);
            add_place(areas[i]);
        }
    }
    // These nodes were removed or hidden since the last pass. Their keys may point to destroyed
    // nodes, so they are only compared and erased, never followed.
    for (auto it = drawn_.begin(); it != drawn_.end();) {
        if (it->second.pass != draw_pass_) {
            add_place(it->second.area);
            it = drawn_.erase(it);
        } else {
            ++it;
        }
    }
    double changed = 0;
    // Places do not overlap, so the sum counts no pixel twice.
    for (const SDL_Rect& place : places) changed += static_cast<double>(place.w) * place.h;
    // At least 1, so that an output without size does not divide by zero.
    const double frame_pixels = std::max(1.0, static_cast<double>(output.w) * output.h);
    if (changed > kMostShare * frame_pixels) whole = true;
    if (whole) {
        places.assign(1, output);
        changed = frame_pixels;
    }

    // Each place is cleared and everything over it drawn again, clipped to it; under a cover of
    // the whole frame, from the cover on.
    const std::optional<std::size_t> covered = cover(list, output, sx, sy);
    for (const SDL_Rect& place : places) {
        const SDL_FRect design{place.x / sx, place.y / sy, place.w / sx, place.h / sy};
        // The place is in output pixels, so the clip and the clearing need scale 1; the design
        // scale returns before the nodes draw.
        SDL_RenderSetScale(renderer, 1.0f, 1.0f);
        SDL_RenderSetClipRect(renderer, &place);
        // A cover paints every pixel of the place itself, so clearing would be wasted.
        if (!covered) {
            SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
            SDL_GetRenderDrawBlendMode(renderer, &mode);
            // The background has to replace the old pixels rather than blend with them; the former
            // mode is restored afterwards.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, 255);
            SDL_RenderFillRect(renderer, &place);
            SDL_SetRenderDrawBlendMode(renderer, mode);
        }
        SDL_RenderSetScale(renderer, sx, sy);
        for (std::size_t i = covered.value_or(0); i < list.size(); ++i) {
            const DrawItem& item = list[i];
            if (item.modulate.a <= 0.0f) continue;
            // The areas may be unmeasured when the whole frame is drawn, so items are skipped by
            // area only in a partial repaint.
            if (!whole) {
                if (!areas[i].any) continue;
                const SDL_FRect& a = areas[i].rect;
                if (a.x >= design.x + design.w || design.x >= a.x + a.w || a.y >= design.y + design.h ||
                    design.y >= a.y + a.h)
                    continue;
            }
            DrawnArea area;
            DrawContext ctx{renderer, item.transform, item.modulate, &area, false};
            item.node->draw(ctx);
            areas[i] = area;
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    // Undrawn items are recorded too, so the next pass can tell whether they changed.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Drawn& drawn = drawn_[list[i].node];
        drawn.look = looks[i];
        drawn.area = areas[i];
        drawn.pass = draw_pass_;
    }
    list.clear();
    draw_list_ = std::move(list);
    return changed / frame_pixels;
}

// The pointers own nothing and hold only while the nodes live; dispatch_input() therefore takes
// shared ones before calling any handler.
std::vector<Node*> SceneTree::draw_order(bool include_hidden) {
    draw_list_.clear();
    collect(*root_, canvas_, Color{}, 0, include_hidden);
    sort_draw_list();
    std::vector<Node*> out;
    out.reserve(draw_list_.size());
    for (const DrawItem& item : draw_list_) out.push_back(item.node);
    return out;
}

void SceneTree::free_queued() {
    // Freeing may queue more (a cancelled wait frees its timer): go on until none is left.
    while (!free_queue_.empty()) {
        auto batch = std::move(free_queue_);
        free_queue_.clear();
        for (auto& weak : batch) {
            std::shared_ptr<Node> n = weak.lock();
            // Skips nodes already destroyed, released along with a queued ancestor, or moved out
            // of this tree since they were queued.
            if (!n || n->freed_ || n->tree_ != this || !n->queued_free_) continue;
            // Released while still attached, so exit_tree() can reach the parent.
            n->release_subtree();
            if (Node* p = n->parent_) {
                auto gone = p->remove_child(*n);
                (void)gone;
            }
        }
    }
}

// Offers the event from the topmost node down until one takes it. Hidden nodes are asked as well,
// while those that may not process, as in a pause, are passed over.
bool SceneTree::dispatch_input(const InputEvent& event) {
    std::vector<std::shared_ptr<Node>> order;
    for (Node* n : draw_order(true)) order.push_back(n->shared_from_this());
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Node& n = **it;
        // A handler higher up may have removed or freed this node after the order was taken.
        if (n.tree_ != this || !n.can_process()) continue;
        if (n.input(event)) return true;
    }
    return false;
}

// Walks the whole tree on each call and returns the members in tree order, hidden ones included.
std::vector<Node*> SceneTree::group(std::string_view name) const {
    std::vector<Node*> out;
    std::vector<Node*> stack{root_.get()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->in_group(name)) out.push_back(n);
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return out;
}

// --- Drawn nodes ---

Property ColorRect::property(std::string_view name) {
    if (name == "size")
        return make_property<Vec2>([this] { return size_; }, [this](Vec2 v) { size_ = v; });
    if (name == "color")
        return make_property<Color>([this] { return color_; }, [this](Color v) { color_ = v; });
    return Node::property(name);
}

void ColorRect::draw(DrawContext& ctx) {
    ctx.fill_rect(Rect{0, 0, size_.x, size_.y}, color_);
}

std::optional<Rect> ColorRect::opaque_rect() const {
    // Only the rectangle's own colour is judged here; cover() checks the inherited tint.
    if (color_.a < 1.0f) return std::nullopt;
    return Rect{0, 0, size_.x, size_.y};
}

// Whatever draw() depends on must be added here, or draw_changes() would leave the old picture
// standing.
void ColorRect::add_look(LookHash& look) const {
    look.add(size_);
    look.add(color_);
}

Vec2 Sprite::drawn_size() const {
    // One axis other than zero makes the size explicit: (64, 0) is taken as it is, and nothing is
    // drawn out to the texture's height. Otherwise the source rectangle decides, then the texture.
    if (size_.x != 0 || size_.y != 0) return size_;
    if (has_source_) return Vec2{static_cast<float>(source_.w), static_cast<float>(source_.h)};
    int w = 0, h = 0;
    if (texture_ && SDL_QueryTexture(texture_, nullptr, nullptr, &w, &h) == 0) {
        return Vec2{static_cast<float>(w), static_cast<float>(h)};
    }
    return {};
}

Property Sprite::property(std::string_view name) {
    if (name == "size")
        return make_property<Vec2>([this] { return size_; }, [this](Vec2 v) { size_ = v; });
    return Node::property(name);
}

void Sprite::add_look(LookHash& look) const {
    look.add(texture_);
    look.add(has_source_);
    look.add(Rect{static_cast<float>(source_.x), static_cast<float>(source_.y), static_cast<float>(source_.w),
                  static_cast<float>(source_.h)});
    look.add(size_);
}

void Sprite::draw(DrawContext& ctx) {
    if (!texture_) return;
    const Vec2 s = drawn_size();
    // A null source stands for the whole texture, stretched to the drawn size.
    ctx.draw_texture(texture_, has_source_ ? &source_ : nullptr, Rect{0, 0, s.x, s.y});
}

}  // namespace tierfall::engine
