/*
 * Opens the SDL window and renderer and drives the main loop. run() repeats step() and pace(): a
 * step handles events, ticks the clock, updates, and draws only when the look changed or a redraw
 * is due. Drawing happens in design coordinates between begin_frame() or resume_frame() and
 * end_frame(), normally into an off-screen texture that is then copied into the window's
 * letterbox. in_window_ and shown_in_window_ record when a frame went straight to the window
 * instead, so that read_frame() knows where the pixels are. init() has to succeed before anything
 * that uses the window or renderer.
 */
#include "engine/app.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/console.hpp"
#include "engine/whole_file.hpp"

namespace tierfall::engine {

SDL_Point design_size(Layout layout) {
    return layout == Layout::Phone ? SDL_Point{720, 1340} : SDL_Point{1920, 1080};
}

void FrameClock::start(std::uint64_t counter, std::uint64_t frequency) {
    last_ = counter;
    // At least 1, because tick() divides by it.
    frequency_ = std::max<std::uint64_t>(frequency, 1);
    step_ = elapsed_ = fps_ = 0.0;
    frames_ = 0;
}

double FrameClock::tick(std::uint64_t counter) {
    // A counter that went backwards counts as no time; the unsigned difference would otherwise be
    // huge.
    const std::uint64_t ticks = counter >= last_ ? counter - last_ : 0;
    last_ = counter;
    // After a long stall the game moves on by kMaxStep at most, so elapsed_ can fall behind real
    // time.
    step_ = std::min(static_cast<double>(ticks) / static_cast<double>(frequency_), kMaxStep);
    elapsed_ += step_;
    ++frames_;
    if (step_ > 0.0) {
        const double instant = 1.0 / step_;
        // An exponential average whose weight follows the step, so it settles in about a second.
        const double weight = std::min(1.0, step_);
        // The first reading is taken whole. After that, an average of 60 with a step of 0.02 s (50
        // per second) moves by a weight of 0.02 to 59.8.
        fps_ = fps_ == 0.0 ? instant : fps_ + (instant - fps_) * weight;
    }
    return step_;
}

// Takes things down in reverse: the frame texture belongs to the renderer and the renderer to the
// window, and SDL itself goes last. init() can fail at any stage, hence the tests for what was
// really started.
App::~App() {
    frame_.reset();
    forget_fill_tiles(renderer_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (image_started_) IMG_Quit();
    text_library_.reset();
    if (sdl_started_) SDL_Quit();
}

bool App::windowed_driver(const char* driver) {
    if (!driver) return false;
    const std::string_view name(driver);
    return name != "offscreen" && name != "dummy";
}

// Shrinks by 1.5 until the window fits. A 1920x1080 design starts at 1280x720; on a usable area of
// 1200x700 that is too large, so it becomes 853x480. A screen size of zero means unknown and keeps
// the first size.
SDL_Point App::default_window_size(SDL_Point design, SDL_Point screen) {
    SDL_Point size{static_cast<int>(design.x / 1.5), static_cast<int>(design.y / 1.5)};
    if (screen.x <= 0 || screen.y <= 0) return size;
    while ((size.x > screen.x || size.y > screen.y) && size.x > 1 && size.y > 1) {
        size.x = static_cast<int>(size.x / 1.5);
        size.y = static_cast<int>(size.y / 1.5);
    }
    return size;
}

bool App::init(const AppConfig& config, std::string& error) {
    config_ = config;
    const SDL_Point design = design_size(config.layout);
    // The design size is fitted to itself for now. refresh_letterbox() takes the design size back
    // out of letterbox_, so it has to be stored before the first refresh.
    letterbox_ = Letterbox::fit(design.x, design.y, design.x, design.y, design.x, design.y);
    if (config.headless) {
        // The video driver is chosen inside SDL_Init(), so the hint has to be set before it.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("Tierfall needs a display to open its window, and none was found (") +
                SDL_GetError() + "). Start it from a desktop session, or use --screenshot FILE " +
                "to render one frame without a display.";
        return false;
    }
    // Set at once, so that the destructor shuts SDL down even if a later stage fails.
    sdl_started_ = true;
    // SDL falls back to drivers that draw nowhere when no display answers; the windowed game
    // would then run unseen. The headless path asked for its driver itself.
    if (!config.headless && !windowed_driver(SDL_GetCurrentVideoDriver())) {
        error = std::string("Tierfall needs a display to open its window, and none was found (only SDL's ") +
                SDL_GetCurrentVideoDriver() + " video driver started). Start it from a desktop session, or use " +
                "--screenshot FILE to render one frame without a display.";
        return false;
    }
    text_library_ = TextLibrary::hold();
    if (!text_library_->started()) {
        error = std::string("The text renderer could not start: ") + TTF_GetError();
        text_library_.reset();
        return false;
    }
    // IMG_Init() returns the formats it has ready, so the PNG bit is what tells success.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        error = std::string("The picture loader could not start: ") + IMG_GetError();
        return false;
    }
    image_started_ = true;

    SDL_Point size{config.window_width, config.window_height};
    if (config.headless) {
        // A headless window has the design size whatever the configuration asks for.
        size = design;
    } else if (size.x <= 0 || size.y <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        // A failed query leaves zeros, which default_window_size() reads as an unknown screen.
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
        size = default_window_size(design, SDL_Point{usable.w, usable.h});
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.x, size.y, flags);
    if (!window_) {
        error = std::string("The window could not be opened: ") + SDL_GetError();
        return false;
    }

    // Every frame goes through an off-screen target, so a renderer must support targets.
    const auto supports_targets = [](SDL_Renderer* r) {
        SDL_RendererInfo info;
        return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    };
    if (!config.headless) {
        Uint32 renderer_flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (config.vsync) renderer_flags |= SDL_RENDERER_PRESENTVSYNC;
        renderer_ = SDL_CreateRenderer(window_, -1, renderer_flags);
        // An accelerated renderer without target support is given up here, and the software
        // renderer below takes its place. Headless runs come straight to that one.
        if (renderer_ && !supports_targets(renderer_)) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_ || !supports_targets(renderer_)) {
        error = std::string("No renderer could draw into the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer_, &info);
    // Vsync was only a request; the renderer's own flags tell whether it was granted.
    vsync_active_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    if (info.flags & SDL_RENDERER_SOFTWARE) keep_fill_tiles(renderer_);
    SDL_DisplayMode mode;
    // SDL reports a rate of 0 when it does not know it. Rates outside 30 to 360 leave frame_rate_
    // as it was, and pace() divides by it.
    if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 &&
        mode.refresh_rate >= 30 && mode.refresh_rate <= 360)
        frame_rate_ = mode.refresh_rate;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // The frame is kept in the window's own format when the renderer draws into it, so putting
    // it into the window converts nothing.
    const Uint32 window_format = SDL_GetWindowPixelFormat(window_);
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        // Only a four-byte format is taken over; with any other, frame_format_ keeps its earlier
        // value.
        if (info.texture_formats[i] == window_format && SDL_BYTESPERPIXEL(window_format) == 4) {
            frame_format_ = window_format;
            break;
        }
    }
    // Must come before the frame is made, since ensure_frame_target() takes its size from the
    // letterbox.
    refresh_letterbox();
    // The software renderer draws its first frame straight into the window (see
    // straight_to_window()); its frame is made with the second.
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (!software_ && !ensure_frame_target()) {
        error = std::string("The frame could not be created: ") + SDL_GetError();
        return false;
    }
    if (!config.headless && config.window_mode == WindowMode::Fullscreen) {
        std::string mode_error;
        // Failing to go full screen is not fatal: the game stays in its window and says so on the
        // console.
        if (!set_window_mode(WindowMode::Fullscreen, mode_error)) {
            tierfall::console_line("Full screen is not available: " + mode_error);
        }
    }
    // Started last, so that the time spent opening the window does not count in the first step.
    clock_.start(SDL_GetPerformanceCounter(), SDL_GetPerformanceFrequency());
    return true;
}

void App::refresh_letterbox() {
    int ww = 0;
    int wh = 0;
    int pw = 0;
    int ph = 0;
    // On high-density displays the renderer's output has more pixels than the window has units, so
    // the letterbox is given both sizes.
    SDL_GetWindowSize(window_, &ww, &wh);
    if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0) {
        pw = ww;
        ph = wh;
    }
    letterbox_ = Letterbox::fit(letterbox_.design_width, letterbox_.design_height, ww, wh, pw, ph);
}

// Makes the frame texture as large as the letterbox content in pixels, and again whenever that
// size changes. A texture that already fits is kept along with its picture, which resume_frame()
// depends on.
bool App::ensure_frame_target() {
    const SDL_Point want{letterbox_.content.w, letterbox_.content.h};
    if (frame_ && want.x == frame_size_.x && want.y == frame_size_.y) return true;
    frame_.reset(SDL_CreateTexture(renderer_, frame_format_, SDL_TEXTUREACCESS_TARGET, want.x, want.y));
    // The window's own format may be refused as a target. The switch to ARGB8888 is lasting, so
    // later frames do not try the refused format again.
    if (!frame_ && frame_format_ != SDL_PIXELFORMAT_ARGB8888) {
        frame_format_ = SDL_PIXELFORMAT_ARGB8888;
        frame_.reset(SDL_CreateTexture(renderer_, frame_format_, SDL_TEXTUREACCESS_TARGET, want.x, want.y));
    }
    frame_size_ = frame_ ? want : SDL_Point{0, 0};
    // A new texture holds no picture yet, so resume_frame() must not report one as kept.
    frame_drawn_ = false;
    // Told once, as this would otherwise repeat with every frame.
    if (!frame_ && !told_no_frame_) {
        tierfall::console_line(std::string("The frame could not be created: ") + SDL_GetError());
        told_no_frame_ = true;
    }
    return frame_ != nullptr;
}

bool App::straight_to_window() const {
    // Making the frame costs the software renderer a clear of a whole window's pixels (about a
    // millisecond at 1920x1080); the first frame, which has nothing to keep, goes without it.
    // The window's own pixels stay until the next present, so it can still be read.
    if (!software_ || started_frame_) return false;
    int pw = 0, ph = 0;
    if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0) return false;
    const SDL_Rect& c = letterbox_.content;
    // Drawing straight to the window paints no bars, so it is used only when the content covers
    // the whole output.
    return c.x == 0 && c.y == 0 && c.w == pw && c.h == ph;
}

// Opens a frame, or returns false when one is already open or no target could be made. in_frame_
// is set only on success.
bool App::start_frame() {
    if (in_frame_) return false;
    in_window_ = straight_to_window();
    // Set after straight_to_window() has looked at it, so only the first frame can take the direct
    // way.
    started_frame_ = true;
    if (!in_window_ && !ensure_frame_target()) return false;
    bind_frame();
    in_frame_ = true;
    return true;
}

void App::bind_frame() {
    if (in_window_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetScale(renderer_, static_cast<float>(letterbox_.content.w) / letterbox_.design_width,
                           static_cast<float>(letterbox_.content.h) / letterbox_.design_height);
        return;
    }
    SDL_SetRenderTarget(renderer_, frame_.get());
    // The scale turns design units into pixels: a frame 960 wide for a design width of 1920 draws
    // at 0.5.
    SDL_RenderSetScale(renderer_, static_cast<float>(frame_size_.x) / letterbox_.design_width,
                       static_cast<float>(frame_size_.y) / letterbox_.design_height);
}

void App::begin_frame(SDL_Color background) {
    if (!start_frame()) return;
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    SDL_RenderClear(renderer_);
    frame_kept_ = false;
}

void App::resume_frame() {
    if (!start_frame()) return;
    // Unlike begin_frame(), nothing is cleared. frame_kept_ is true only when the texture still
    // holds an earlier frame; after the first frame or a change of size it is false and everything
    // has to be drawn again.
    frame_kept_ = !in_window_ && frame_drawn_;
}

void App::end_frame() {
    // Does nothing when the frame was never opened.
    if (!in_frame_) return;
    in_frame_ = false;
    if (in_window_) {
        in_window_ = false;
        shown_in_window_ = true;
        SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
        SDL_RenderPresent(renderer_);
        return;
    }
    frame_drawn_ = true;
    shown_in_window_ = false;
    // The target goes back to the window and the scale to 1, because the letterbox rectangle below
    // is in pixels.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
    // Black bars around the frame, when it does not fill the window.
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    const SDL_Rect& c = letterbox_.content;
    if (c.x > 0 || c.y > 0 || c.w < pw || c.h < ph) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // The frame replaces what is under it; blending would let its alpha values mix in the window's
    // old pixels.
    SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, frame_.get(), nullptr, &letterbox_.content);
    SDL_RenderPresent(renderer_);
}

void App::handle_event(const SDL_Event& event) {
    if (event.type == SDL_QUIT) {
        // Only noted here: the step under way still finishes, and run() stops after it.
        quitting_ = true;
    } else if (event.type == SDL_WINDOWEVENT && SDL_GetWindowFromID(event.window.windowID) == window_ &&
               event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // Done before the listeners are called, so that they find the new letterbox in place.
        refresh_letterbox();
        // A frame drawn straight into the window went with its old pixels.
        shown_in_window_ = false;
        const SDL_Point size = window_size();
        // A copy, so that listeners may add or remove listeners while they are called.
        const auto listeners = resize_listeners_;
        for (const auto& [id, listener] : listeners) {
            // A listener removed by an earlier one in the same round is no longer called, and one
            // added during the round waits for the next resize.
            const bool still_there =
                std::any_of(resize_listeners_.begin(), resize_listeners_.end(),
                            [id = id](const auto& entry) { return entry.first == id; });
            if (still_there && listener) listener(size);
        }
    } else if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
        // The texture's picture, or the texture itself, is lost after such a reset. Dropping it
        // makes ensure_frame_target() create a new one for the next frame.
        frame_.reset();
        frame_size_ = SDL_Point{0, 0};
    }
    // The window's pixels may be gone or misplaced: the next frame is drawn whatever its look.
    if (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET ||
        event.type == SDL_RENDER_DEVICE_RESET)
        redraw_ = true;
}

bool App::step(const Callbacks& callbacks) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The app sees each event first, so the callback already works with the new window size.
        handle_event(event);
        if (callbacks.event) callbacks.event(event);
    }
    const double dt = clock_.tick(SDL_GetPerformanceCounter());
    if (callbacks.update) callbacks.update(dt);
    // A number standing for what would be drawn: when it equals the one last shown and no redraw
    // is due, the step ends without drawing. Without this callback every step draws.
    const std::uint64_t look = callbacks.look ? callbacks.look() : 0;
    drew_ = !callbacks.look || redraw_ || look != shown_look_;
    if (!drew_) return !quitting_;
    if (callbacks.keep_frame) resume_frame();
    else begin_frame(callbacks.background);
    if (callbacks.draw) callbacks.draw();
    end_frame();
    shown_look_ = look;
    redraw_ = false;
    return !quitting_;
}

void App::pace(std::uint64_t started) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - started) / frequency;
    const double rest = 1.0 / frame_rate_ - spent;
    // A presented frame that waited for the display has spent its time already.
    if (rest < 0.001) return;
    const int ms = static_cast<int>(rest * 1000.0);
    // After a drawn frame the full delay keeps the rate even. After a skipped one the wait ends as
    // soon as an event arrives; the null pointer leaves that event in the queue for step() to
    // poll.
    if (drew_) SDL_Delay(static_cast<Uint32>(ms));
    else SDL_WaitEventTimeout(nullptr, ms);
}

void App::run(const Callbacks& callbacks) {
    while (!quitting_) {
        const Uint64 started = SDL_GetPerformanceCounter();
        step(callbacks);
        pace(started);
    }
}

// Works inside an open frame as well as between frames. The surface has the frame's size in
// pixels, which follows the window and can differ from the design size.
SurfacePtr App::read_frame(std::string& error) {
    if (in_window_ || (!in_frame_ && shown_in_window_)) return read_window(error);
    if (!frame_ || (!in_frame_ && !frame_drawn_)) {
        error = "no frame has been drawn";
        return nullptr;
    }
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, frame_size_.x, frame_size_.y, 32, SDL_PIXELFORMAT_ABGR8888));
    if (!surface) {
        error = SDL_GetError();
        return nullptr;
    }
    // In an open frame the texture is already the target, so only the scale is saved and put back
    // for the drawing that follows. Otherwise the texture is bound just for the read and the
    // window is bound again after it.
    const bool bound = in_frame_;
    float sx = 1.0f;
    float sy = 1.0f;
    if (bound) {
        SDL_RenderGetScale(renderer_, &sx, &sy);
    } else {
        SDL_SetRenderTarget(renderer_, frame_.get());
    }
    // Read in pixels: the scale would otherwise shrink the rectangle read.
    SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
    const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888,
                                          surface->pixels, surface->pitch);
    if (bound) {
        SDL_RenderSetScale(renderer_, sx, sy);
    } else {
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    if (read != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    return surface;
}

// Reads a frame that was drawn straight into the window. read_frame() sends such frames here, as
// the texture does not hold them.
SurfacePtr App::read_window(std::string& error) {
    const SDL_Rect& c = letterbox_.content;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ABGR8888));
    if (!surface) {
        error = SDL_GetError();
        return nullptr;
    }
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
    const int read = SDL_RenderReadPixels(renderer_, &c, SDL_PIXELFORMAT_ABGR8888, surface->pixels, surface->pitch);
    SDL_RenderSetScale(renderer_, sx, sy);
    if (read != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    return surface;
}

bool App::save_screenshot(const std::filesystem::path& file, std::string& error) {
    SurfacePtr surface = read_frame(error);
    if (!surface) return false;
    // Encoded whole before the file is touched, then written whole or not at all.
    const std::optional<std::string> png = encode_png(surface.get(), error);
    return png && write_whole_file(file, *png, error);
}

WindowMode App::window_mode() const {
    // Asks SDL instead of remembering the mode. SDL's desktop full screen flag contains this bit,
    // so it counts as full screen too.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0 ? WindowMode::Fullscreen
                                                                       : WindowMode::Windowed;
}

bool App::set_window_mode(WindowMode mode, std::string& error) {
    if (mode == window_mode()) return true;
    if (mode == WindowMode::Fullscreen) {
        // Exclusive full screen at the screen's own resolution, not at the window's size.
        SDL_DisplayMode desktop;
        // SDL gives a negative index when it cannot tell the display; the first display is used
        // then.
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        if (SDL_GetDesktopDisplayMode(display, &desktop) == 0) SDL_SetWindowDisplayMode(window_, &desktop);
    }
    if (SDL_SetWindowFullscreen(window_, mode == WindowMode::Fullscreen ? SDL_WINDOW_FULLSCREEN : 0) != 0) {
        error = SDL_GetError();
        return false;
    }
    // The output size may have changed, so the next frame gets a texture of the new size.
    refresh_letterbox();
    return true;
}

SDL_Point App::window_size() const {
    SDL_Point size{0, 0};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

void App::set_window_size(int width, int height) {
    // A width or height of zero or less is ignored and the window stays as it is.
    if (width <= 0 || height <= 0) return;
    SDL_SetWindowSize(window_, width, height);
    refresh_letterbox();
}

SDL_Point App::screen_size() const {
    SDL_DisplayMode mode;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    // Zero by zero stands for an unknown screen.
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) return SDL_Point{0, 0};
    return SDL_Point{mode.w, mode.h};
}

int App::add_resize_listener(ResizeListener listener) {
    // Ids count upwards and are not given out again on removal, so an old id cannot remove a newer
    // listener.
    const int id = next_listener_id_++;
    resize_listeners_.emplace_back(id, std::move(listener));
    return id;
}

void App::remove_resize_listener(int id) {
    std::erase_if(resize_listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace tierfall::engine
