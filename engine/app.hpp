// The window, the renderer and the frame loop.
//
// The screens are laid out at a fixed design size; the renderer scales that size to the window
// and letterboxes what is left. Headless mode uses SDL's dummy video driver and the software
// renderer, so a frame can be rendered and written to a PNG with no display.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>

namespace tierfall::engine {

struct AppConfig {
    std::string title = "Tierfall";
    int design_width = 1920;
    int design_height = 1080;
    int window_width = 1280;
    int window_height = 720;
    bool headless = false;  // dummy video driver, software renderer, window at design size
};

class App {
public:
    App() = default;
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    // Opens the window. On failure returns false and fills `error` with a text for the player.
    bool init(const AppConfig& config, std::string& error);

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    int design_width() const { return config_.design_width; }
    int design_height() const { return config_.design_height; }

    // Runs frames until the window is closed. `frame` draws one frame at design size; it gets
    // the seconds since the previous frame.
    void run(const std::function<void(double)>& frame);

    // Clears, lets `draw` draw, and presents one frame.
    void render_frame(const std::function<void()>& draw);
    void begin_frame();
    void end_frame();

    // Writes what has been drawn since begin_frame() to a PNG; call it before end_frame().
    // Returns false and fills `error` on failure.
    bool save_screenshot(const std::filesystem::path& file, std::string& error) const;

private:
    AppConfig config_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool sdl_started_ = false;
    bool ttf_started_ = false;
    bool image_started_ = false;
};

}  // namespace tierfall::engine
