// The window, the renderer and the frame loop.
//
// The screens are laid out at a fixed design size (desktop 1920x1080, phone 720x1340). Each
// frame is drawn at design coordinates into an off-screen frame as large as the design area's
// share of the window in drawable pixels, then copied into the window with black bars around it
// (see Letterbox); the software renderer's first frame, which has nothing to keep, goes straight
// into the window when the design area fills it. SDL itself never rescales input: mouse and
// touch events arrive in window coordinates and the input code maps them through letterbox().
// Headless mode uses SDL's dummy video driver and the software renderer, so frames can be
// rendered and written to PNG files with no display.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw.hpp"
#include "engine/fonts.hpp"
#include "engine/letterbox.hpp"

namespace tierfall::engine {

enum class Layout { Desktop, Phone };
// 1920x1080 for the desktop layout, 720x1340 for the phone layout.
SDL_Point design_size(Layout layout);

enum class WindowMode { Windowed, Fullscreen };

struct AppConfig {
    std::string title = "Tierfall";
    Layout layout = Layout::Desktop;
    // The window's size in window coordinates; 0 picks two thirds of the design size (1280x720
    // for the desktop layout), shrunk by 1.5 until it fits the screen's usable area.
    int window_width = 0;
    int window_height = 0;
    WindowMode window_mode = WindowMode::Windowed;
    bool headless = false;  // dummy video driver, software renderer, hidden window at design size
    bool vsync = true;
};

// Time between frames from SDL's performance counter. A step longer than kMaxStep (a stall, a
// window being dragged, a debugger stop) counts as kMaxStep, so animations never jump far.
class FrameClock {
public:
    static constexpr double kMaxStep = 0.25;

    void start(std::uint64_t counter, std::uint64_t frequency);
    // Advances to `counter` and returns the step in seconds.
    double tick(std::uint64_t counter);

    double step() const { return step_; }
    double elapsed() const { return elapsed_; }
    std::uint64_t frames() const { return frames_; }
    // Frames per second, smoothed over the last second or so.
    double fps() const { return fps_; }

private:
    std::uint64_t last_ = 0;
    std::uint64_t frequency_ = 1;
    double step_ = 0.0;
    double elapsed_ = 0.0;
    double fps_ = 0.0;
    std::uint64_t frames_ = 0;
};

class App {
public:
    struct Callbacks {
        std::function<void(const SDL_Event&)> event;  // every event, after the app's own handling
        std::function<void(double)> update;           // once a frame, with the step in seconds
        std::function<void()> draw;                   // draws the frame at design coordinates
        SDL_Color background{0, 0, 0, 255};           // what the frame is cleared to
        // What the frame would show (see SceneTree::look), read after update. While it equals
        // the last frame's and the window asks for nothing, the frame is neither drawn nor
        // presented. Without it every frame is drawn.
        std::function<std::uint64_t()> look;
        // The frame starts as the last one drawn (see frame_kept()) instead of cleared, for a
        // draw that redraws only what changed (SceneTree::draw_changes).
        bool keep_frame = false;
    };
    using ResizeListener = std::function<void(SDL_Point window_size)>;

    App() = default;
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    // Opens the window. On failure returns false and fills `error` with a text for the player.
    bool init(const AppConfig& config, std::string& error);

    // Runs frames until a quit is asked for (window closed, request_quit()), at most as many a
    // second as the screen shows (see pace()).
    void run(const Callbacks& callbacks);
    // One frame: events, update, and draw and present unless the look is the last frame's.
    // False once a quit has been asked for.
    bool step(const Callbacks& callbacks);
    // Whether the last step drew and presented its frame.
    bool drew() const { return drew_; }
    // Waits out the rest of the frame that started at `started` (a performance counter), so
    // frames keep to the screen's rate even when presenting does not wait for the display;
    // after a frame that was not drawn, an event ends the wait early.
    void pace(std::uint64_t started);
    // The frames a second that run() keeps to: the screen's refresh rate, 60 when unknown.
    double frame_rate() const { return frame_rate_; }
    void request_quit() { quitting_ = true; }
    bool quitting() const { return quitting_; }

    // Starts a frame cleared to a colour; drawing goes to design coordinates until
    // end_frame(), which puts the frame into the window and presents it.
    void begin_frame(SDL_Color background = SDL_Color{0, 0, 0, 255});
    // Starts a frame that still holds the last one drawn, when it does (frame_kept()).
    void resume_frame();
    // Whether the frame being drawn started as the last frame drawn: false after the frame was
    // cleared, made anew (a resize) or lost.
    bool frame_kept() const { return frame_kept_; }
    void end_frame();
    // Points drawing at the frame again with its design scale, for code that drew into a target
    // of its own in between (setting a render target resets SDL's scale).
    void bind_frame();

    // Writes the frame being drawn, or else the last one drawn, to a PNG file at the design
    // area's size in pixels (the design size when headless). The file is written whole or not
    // at all (through a temporary file renamed over it). False and `error` on failure.
    bool save_screenshot(const std::filesystem::path& file, std::string& error);
    // The same frame as a surface (ABGR8888), or null with `error`.
    SurfacePtr read_frame(std::string& error);

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    Layout layout() const { return config_.layout; }
    int design_width() const { return letterbox_.design_width; }
    int design_height() const { return letterbox_.design_height; }
    const Letterbox& letterbox() const { return letterbox_; }
    const FrameClock& clock() const { return clock_; }
    bool headless() const { return config_.headless; }
    // Whether the renderer was asked to wait for the display when presenting (not every system
    // honours it; run() paces frames by the clock all the same).
    bool vsync_active() const { return vsync_active_; }

    WindowMode window_mode() const;
    // Exclusive full screen at the desktop's resolution, or a window. False and `error` when
    // the system refused.
    bool set_window_mode(WindowMode mode, std::string& error);
    // The window's size in window coordinates; setting it applies to windowed mode.
    SDL_Point window_size() const;
    void set_window_size(int width, int height);
    // The desktop size of the screen the window is on.
    SDL_Point screen_size() const;
    // Called with the new window size whenever the window's size changes. Returns an id for
    // remove_resize_listener(); a listener may remove itself while it is called.
    int add_resize_listener(ResizeListener listener);
    void remove_resize_listener(int id);

    // The default window size for a design size on a screen area: two thirds of the design
    // size, divided by 1.5 again until it fits.
    static SDL_Point default_window_size(SDL_Point design, SDL_Point screen);
    // Whether a video driver shows a window to anyone: SDL's offscreen and dummy drivers do
    // not, so the windowed game refuses them.
    static bool windowed_driver(const char* driver);

private:
    void refresh_letterbox();
    bool ensure_frame_target();
    // Whether the next frame is drawn straight into the window rather than into the frame.
    bool straight_to_window() const;
    // Points drawing at the next frame; false when a frame is being drawn or cannot be.
    bool start_frame();
    SurfacePtr read_window(std::string& error);
    void handle_event(const SDL_Event& event);

    AppConfig config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    TexturePtr frame_;
    SDL_Point frame_size_{0, 0};
    bool in_frame_ = false;
    bool frame_drawn_ = false;
    bool frame_kept_ = false;
    Uint32 frame_format_ = SDL_PIXELFORMAT_ARGB8888;
    bool software_ = false;
    // The frame being drawn goes straight into the window; the last one drawn did.
    bool in_window_ = false;
    bool shown_in_window_ = false;
    bool told_no_frame_ = false;
    bool started_frame_ = false;
    Letterbox letterbox_;
    FrameClock clock_;
    bool vsync_active_ = false;
    double frame_rate_ = 60.0;
    // The look of the frame on the screen, and whether it must be drawn whatever the look.
    std::uint64_t shown_look_ = 0;
    bool redraw_ = true;
    bool drew_ = false;
    bool quitting_ = false;
    bool sdl_started_ = false;
    std::shared_ptr<const TextLibrary> text_library_;
    bool image_started_ = false;
    int next_listener_id_ = 1;
    std::vector<std::pair<int, ResizeListener>> resize_listeners_;
};

}  // namespace tierfall::engine
