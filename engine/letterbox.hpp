// Where the fixed design area lies in the window.
//
// Screens are laid out at a design size (1920x1080 on the desktop layout, 720x1340 on the phone
// layout). The design area is scaled uniformly to the largest size that fits the window's
// drawable and centred; what is left shows as black bars. The window has two sizes on high-DPI
// screens: window coordinates (what SDL's mouse events use) and drawable pixels. Touch events
// use 0..1 of the window. This struct maps between all of them and design coordinates.
#pragma once

#include <SDL.h>

namespace tierfall::engine {

struct Letterbox {
    int design_width = 1920;
    int design_height = 1080;
    int window_width = 1920;   // window coordinates
    int window_height = 1080;
    int pixel_width = 1920;    // drawable pixels
    int pixel_height = 1080;
    float scale = 1.0f;        // drawable pixels per design unit
    SDL_Rect content{0, 0, 1920, 1080};  // the design area, in drawable pixels

    // The fit for a design size in a window. A window of no size (minimised) keeps a scale of 1
    // so that the mapping stays finite.
    static Letterbox fit(int design_width, int design_height, int window_width, int window_height,
                         int pixel_width, int pixel_height);

    // A point in window coordinates (mouse events, SDL_GetMouseState) to design coordinates.
    // Points on the bars map outside 0..design size.
    SDL_FPoint window_to_design(float x, float y) const;
    // A design point to window coordinates (to warp the mouse there).
    SDL_FPoint design_to_window(float x, float y) const;
    // A touch position (0..1 of the window, as in SDL_TouchFingerEvent) to design coordinates.
    SDL_FPoint touch_to_design(float nx, float ny) const;
    // A point in drawable pixels to design coordinates, and back.
    SDL_FPoint pixel_to_design(float x, float y) const;
    SDL_FPoint design_to_pixel(float x, float y) const;
    // Whether a design point lies on the design area (not on a bar).
    bool contains(SDL_FPoint design) const;
};

}  // namespace tierfall::engine
