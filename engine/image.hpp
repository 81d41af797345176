// Pictures in memory and on the graphics card: a plain RGBA image type with the pixel work the
// engine needs (scaling, silhouettes), conversions to SDL surfaces and textures, and PNG files
// loaded once and kept.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/draw.hpp"

namespace tierfall::engine {

// Straight (not premultiplied) RGBA, 8 bits a channel, rows from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes: R, G, B, A

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* at(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* at(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

// Scales to `w` x `h` by averaging the source area under each pixel, in premultiplied alpha so
// that transparent pixels do not darken the edges.
RgbaImage resize_image(const RgbaImage& image, int w, int h);
// Scales to fit a `size` x `size` square keeping the aspect ratio, centred on transparency.
RgbaImage fit_into_square(const RgbaImage& image, int size);
// Turned clockwise (screen y grows downward) about its centre by `radians`, sampled
// bilinearly in premultiplied alpha, into the smallest square that holds the turned image.
RgbaImage turn_image(const RgbaImage& image, double radians);
// The same outline in one flat colour: the colour of `tint`, the image's alpha times tint's.
RgbaImage silhouette(const RgbaImage& image, SDL_Color tint);

// The pixel format of the engine's textures: the one the frame uses, so that the software
// renderer copies them on its fast path.
inline constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
// Writes an image into (part of) a texture of kTextureFormat.
bool upload_image(SDL_Texture* texture, const SDL_Rect* area, const RgbaImage& image);

// Conversions. image_from_surface accepts any pixel format; an empty image on failure.
RgbaImage image_from_surface(SDL_Surface* surface);
SurfacePtr surface_from_image(const RgbaImage& image);
TexturePtr texture_from_image(SDL_Renderer* renderer, const RgbaImage& image);

// PNG (or any format SDL_image reads) files by path, loaded on first use and kept.
class ImageCache {
public:
    explicit ImageCache(SDL_Renderer* renderer) : renderer_(renderer) {}

    // The texture of a file, or null (with one console line per file) when it cannot be read.
    SDL_Texture* get(const std::filesystem::path& file);
    // Draws a file's picture into `dst`; false when there is nothing to draw.
    bool draw(const std::filesystem::path& file, const SDL_FRect& dst, const DrawOptions& options = {});
    // Reads a file into memory without a renderer; false and `error` when it cannot be read.
    static bool load(const std::filesystem::path& file, RgbaImage& out, std::string& error);

private:
    SDL_Renderer* renderer_;
    std::map<std::filesystem::path, TexturePtr> textures_;
};

}  // namespace tierfall::engine
