// The modal dimmer behind panels and dialogs: a plain colour over everything below, far larger
// than the view so no camera move shows its edge. While it shows, it takes the pointer and
// touch input of the screens below and hands it to its parent when the parent handles it.
#pragma once

#include "engine/input.hpp"
#include "engine/node.hpp"
#include "engine/task.hpp"

namespace tierfall::view {

// A parent that wants the pointer and touch input that falls on its dimmer.
class GuiEventHandler {
public:
    virtual ~GuiEventHandler() = default;
    virtual void handle_gui_event(const engine::InputEvent& event) = 0;
};

class Screen : public engine::ColorRect {
public:
    static constexpr double kSlowSeconds = 0.5;

    explicit Screen(engine::Vec2 view, engine::Color colour = engine::Color{0, 0, 0, 0.6f});

    // Fits the dimmer to the view's size (when made, and whenever the window's size changes):
    // 16 times the view, centred on the origin.
    void resize(engine::Vec2 view);

    // Shown at full opacity at once; `panel` is the panel that opened it.
    void open(engine::Node* panel = nullptr);
    // Fades in over half a second; finishes when it has.
    engine::Task<> open_slow();
    void close();
    // Hidden and transparent, or shown and opaque, whether open or not.
    void invis(bool hidden);

    bool is_open() const { return is_open_; }
    // The panel that opened it, until it closes.
    engine::Node* next_to_close() const { return next_to_close_.get(); }

    bool input(const engine::InputEvent& event) override;

private:
    bool is_open_ = false;
    Handle<engine::Node> next_to_close_;
};

}  // namespace tierfall::view
