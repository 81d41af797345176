#include "engine/app.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <memory>

namespace tierfall::engine {

App::~App() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (image_started_) IMG_Quit();
    if (ttf_started_) TTF_Quit();
    if (sdl_started_) SDL_Quit();
}

bool App::init(const AppConfig& config, std::string& error) {
    config_ = config;
    if (config.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("Tierfall needs a display to open its window, and none was found (") +
                SDL_GetError() + "). Start it from a desktop session, or use --screenshot FILE " +
                "to render one frame without a display.";
        return false;
    }
    sdl_started_ = true;
    if (TTF_Init() != 0) {
        error = std::string("The text renderer could not start: ") + TTF_GetError();
        return false;
    }
    ttf_started_ = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        error = std::string("The picture loader could not start: ") + IMG_GetError();
        return false;
    }
    image_started_ = true;

    const int w = config.headless ? config.design_width : config.window_width;
    const int h = config.headless ? config.design_height : config.window_height;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               w, h, flags);
    if (!window_) {
        error = std::string("The window could not be opened: ") + SDL_GetError();
        return false;
    }
    const Uint32 renderer_flags =
        config.headless ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, renderer_flags);
    if (!renderer_ && !config.headless) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("No renderer could draw into the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetLogicalSize(renderer_, config.design_width, config.design_height);
    return true;
}

void App::begin_frame() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void App::end_frame() { SDL_RenderPresent(renderer_); }

void App::render_frame(const std::function<void()>& draw) {
    begin_frame();
    draw();
    end_frame();
}

void App::run(const std::function<void(double)>& frame) {
    Uint64 last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = static_cast<double>(now - last) / frequency;
        last = now;
        render_frame([&] { frame(dt); });
    }
}

bool App::save_screenshot(const std::filesystem::path& file, std::string& error) const {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        error = SDL_GetError();
        return false;
    }
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888), &SDL_FreeSurface);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels,
                             surface->pitch) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
        error = std::string("could not write ") + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace tierfall::engine
