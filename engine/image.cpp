/*
 * Does its pixel work on plain RGBA arrays in memory and converts between those and SDL surfaces
 * and textures. Scaling and turning both multiply colour by alpha into float buffers, blend there,
 * and divide the alpha out again when they write the result. These functions return new images and
 * leave their input unchanged; an empty image stands for bad input or failure. ImageCache is the
 * one part with state: it keeps the outcome of the first request for a path, a texture or a null,
 * and answers later requests from that.
 */
#include "engine/image.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/console.hpp"

namespace tierfall::engine {

namespace {

// The source cells that make up one destination cell, with their weights (summing to 1).
struct Span {
    // weights[k] belongs to source cell first + k, so a span is one unbroken run of cells inside
    // the source.
    int first = 0;
    std::vector<float> weights;
};

// Spans for `src` cells mapped onto `dst` cells: an area average when shrinking, a blend of the
// two nearest cells when enlarging.
std::vector<Span> spans(int src, int dst) {
    // Both sizes must be above 0; resize_image checks that before it calls. A ratio of exactly 1
    // goes through the averaging branch and gives each cell itself with weight 1, which happens
    // when only one side of an image changes.
    std::vector<Span> out(static_cast<std::size_t>(dst));
    const double ratio = static_cast<double>(src) / dst;
    for (int d = 0; d < dst; ++d) {
        Span& span = out[static_cast<std::size_t>(d)];
        if (ratio < 1.0) {
            // The halves convert between cell edges and cell centres. From 2 cells to 4, cell 1
            // has its centre at 1.5 * 0.5 - 0.5 = 0.25, so it takes 0.75 of source cell 0 and 0.25
            // of cell 1.
            const double centre = (d + 0.5) * ratio - 0.5;
            const int a = static_cast<int>(std::floor(centre));
            const double t = centre - a;
            span.first = std::clamp(a, 0, src - 1);
            const int b = std::clamp(a + 1, 0, src - 1);
            // At the borders both neighbours clamp to the same cell, which then counts in full.
            // From 2 cells to 4, cell 0 has its centre at -0.25, so a is -1 and both ends become
            // cell 0.
            if (b == span.first) {
                span.weights = {1.0f};
            } else {
                span.weights = {static_cast<float>(1.0 - t), static_cast<float>(t)};
            }
            continue;
        }
        // Each source cell counts by the part of it that lies between lo and hi. From 5 cells to 2
        // the ratio is 2.5: cell 0 covers 0 to 2.5 and gets the weights 0.4, 0.4, 0.2; cell 1
        // starts at source cell 2 with 0.2, 0.4, 0.4.
        const double lo = d * ratio;
        const double hi = (d + 1) * ratio;
        span.first = static_cast<int>(std::floor(lo));
        // The limit of src - 1 keeps the last span inside the source even if rounding pushes hi
        // just past the end.
        const int last = std::min(src - 1, static_cast<int>(std::ceil(hi)) - 1);
        for (int s = span.first; s <= last; ++s) {
            const double cover = std::min<double>(hi, s + 1) - std::max<double>(lo, s);
            span.weights.push_back(static_cast<float>(cover / ratio));
        }
    }
    return out;
}

}  // namespace

RgbaImage resize_image(const RgbaImage& image, int w, int h) {
    if (image.empty() || w <= 0 || h <= 0) return RgbaImage{};
    // This copy also keeps the colours stored under fully transparent pixels, which the passes
    // below would turn to black.
    if (w == image.width && h == image.height) return image;
    // Premultiplied floats, then columns, then rows.
    const auto xs = spans(image.width, w);
    const auto ys = spans(image.height, h);
    std::vector<float> pre(static_cast<std::size_t>(image.width) * image.height * 4);
    for (std::size_t i = 0; i < pre.size(); i += 4) {
        // Alpha is a factor of 0 to 1 here but is stored as 0 to 255, so all four channels share
        // one range and the passes can treat them alike.
        const float a = image.pixels[i + 3] / 255.0f;
        pre[i] = image.pixels[i] * a;
        pre[i + 1] = image.pixels[i + 1] * a;
        pre[i + 2] = image.pixels[i + 2] * a;
        pre[i + 3] = a * 255.0f;
    }
    // The first pass changes only the width: this buffer is w wide but still has the source's
    // height. The second pass reads down its columns, so it must run after every row is done.
    std::vector<float> wide(static_cast<std::size_t>(w) * image.height * 4, 0.0f);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < w; ++x) {
            const Span& span = xs[static_cast<std::size_t>(x)];
            float* out = &wide[(static_cast<std::size_t>(y) * w + x) * 4];
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const float* in = &pre[(static_cast<std::size_t>(y) * image.width + span.first + k) * 4];
                for (int c = 0; c < 4; ++c) out[c] += in[c] * span.weights[k];
            }
        }
    }
    RgbaImage result(w, h);
    for (int y = 0; y < h; ++y) {
        const Span& span = ys[static_cast<std::size_t>(y)];
        for (int x = 0; x < w; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const float* in = &wide[((span.first + k) * static_cast<std::size_t>(w) + x) * 4];
                for (int c = 0; c < 4; ++c) acc[c] += in[c] * span.weights[k];
            }
            std::uint8_t* out = result.at(x, y);
            const float a = acc[3];
            // Besides dropping pixels that are all but invisible, this keeps the division by alpha
            // below away from zero.
            if (a <= 0.5f) continue;  // stays transparent black
            // Divides the alpha out again. An opaque pixel with red 200 averaged with a
            // transparent one gives red 100 and alpha 127.5; 100 * 255 / 127.5 restores 200, and
            // alpha rounds to 128.
            for (int c = 0; c < 3; ++c) {
                out[c] = static_cast<std::uint8_t>(std::clamp(acc[c] * 255.0f / a + 0.5f, 0.0f, 255.0f));
            }
            out[3] = static_cast<std::uint8_t>(std::clamp(a + 0.5f, 0.0f, 255.0f));
        }
    }
    return result;
}

RgbaImage fit_into_square(const RgbaImage& image, int size) {
    if (image.empty() || size <= 0) return RgbaImage{};
    const double scale = std::min(static_cast<double>(size) / image.width,
                                  static_cast<double>(size) / image.height);
    // The lower limit keeps very thin pictures visible: 1000 x 2 into 64 has the scale 0.064, and
    // the height of 0.128 would round to 0, which resize_image answers with an empty image.
    const int w = std::clamp(static_cast<int>(std::lround(image.width * scale)), 1, size);
    const int h = std::clamp(static_cast<int>(std::lround(image.height * scale)), 1, size);
    const RgbaImage scaled = resize_image(image, w, h);
    RgbaImage square(size, size);
    // An odd remainder goes to the right or the bottom: a height of 31 in 64 leaves 16 rows above
    // and 17 below.
    const int ox = (size - w) / 2;
    const int oy = (size - h) / 2;
    for (int y = 0; y < h; ++y) {
        std::memcpy(square.at(ox, oy + y), scaled.at(0, y), static_cast<std::size_t>(w) * 4);
    }
    return square;
}

RgbaImage turn_image(const RgbaImage& image, double radians) {
    if (image.empty()) return RgbaImage{};
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    // The small subtraction absorbs rounding noise: at a quarter turn the cosine is not quite 0,
    // and a side of 50 plus a tiny remainder would otherwise be rounded up to 51.
    const int side = static_cast<int>(std::ceil(image.width * std::fabs(cs) + image.height * std::fabs(sn) - 1e-6));
    const int other = static_cast<int>(std::ceil(image.width * std::fabs(sn) + image.height * std::fabs(cs) - 1e-6));
    const int size = std::max({side, other, 1});
    RgbaImage out(size, size);
    // Premultiplied, with a transparent border of one pixel so that every sample has its four
    // neighbours.
    const int pw = image.width + 2;
    const int ph = image.height + 2;
    std::vector<float> pre(static_cast<std::size_t>(pw) * ph * 4, 0.0f);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.at(x, y);
            float* q = &pre[(static_cast<std::size_t>(y + 1) * pw + x + 1) * 4];
            // Alpha stays at 0 to 255 here, unlike in resize_image, so colours reach 255 * 255 and
            // dividing by the blended alpha alone brings them back.
            const float a = p[3];
            q[0] = p[0] * a, q[1] = p[1] * a, q[2] = p[2] * a, q[3] = a;
        }
    }
    const float fcs = static_cast<float>(cs), fsn = static_cast<float>(sn);
    // The border moves the centre by 1 and counting from pixel centres moves it back by 0.5, hence
    // width / 2 + 0.5.
    const float in_cx = image.width / 2.0f + 0.5f, in_cy = image.height / 2.0f + 0.5f;  // in the bordered image
    const float out_c = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Back from the turned pixel's centre to the source, in pixel-centre coordinates.
            const float dx = static_cast<float>(x) + 0.5f - out_c, dy = static_cast<float>(y) + 0.5f - out_c;
            // This is the inverse rotation: starting from the output gives every output pixel one
            // sample and leaves no holes. At a quarter turn, a point 10 below the centre reads the
            // source 10 to the right of its centre, so the right side ends up at the bottom.
            const float u = fcs * dx + fsn * dy + in_cx;
            const float v = -fsn * dx + fcs * dy + in_cy;
            // Below pw - 1 and ph - 1, the neighbours at u0 + 1 and v0 + 1 still lie in the
            // buffer.
            if (u < 0 || v < 0 || u >= static_cast<float>(pw - 1) || v >= static_cast<float>(ph - 1)) continue;
            const int u0 = static_cast<int>(u), v0 = static_cast<int>(v);
            const float fu = u - static_cast<float>(u0), fv = v - static_cast<float>(v0);
            const float* a = &pre[(static_cast<std::size_t>(v0) * pw + u0) * 4];
            const float* b = a + static_cast<std::size_t>(pw) * 4;
            float acc[4];
            for (int c = 0; c < 4; ++c)
                acc[c] = (a[c] * (1 - fu) + a[c + 4] * fu) * (1 - fv) + (b[c] * (1 - fu) + b[c + 4] * fu) * fv;
            if (acc[3] < 0.5f) continue;  // stays transparent black
            std::uint8_t* q = out.at(x, y);
            for (int c = 0; c < 3; ++c) q[c] = static_cast<std::uint8_t>(std::clamp(acc[c] / acc[3] + 0.5f, 0.0f, 255.0f));
            q[3] = static_cast<std::uint8_t>(std::clamp(acc[3] + 0.5f, 0.0f, 255.0f));
        }
    }
    return out;
}

RgbaImage silhouette(const RgbaImage& image, SDL_Color tint) {
    RgbaImage out = image;
    for (std::size_t i = 0; i < out.pixels.size(); i += 4) {
        out.pixels[i] = tint.r;
        out.pixels[i + 1] = tint.g;
        out.pixels[i + 2] = tint.b;
        // Adding 127 rounds the product to the nearest value instead of cutting it off: alpha 255
        // with tint alpha 128 gives 128.
        out.pixels[i + 3] = static_cast<std::uint8_t>((out.pixels[i + 3] * tint.a + 127) / 255);
    }
    return out;
}

RgbaImage image_from_surface(SDL_Surface* surface) {
    if (!surface) return RgbaImage{};
    // RGBA32 names the byte order R, G, B, A on any machine, matching RgbaImage. The caller keeps
    // its own surface; the converted copy is freed on return.
    SurfacePtr converted(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) return RgbaImage{};
    RgbaImage image(converted->w, converted->h);
    if (SDL_MUSTLOCK(converted.get())) SDL_LockSurface(converted.get());
    // Copied row by row because a surface's pitch may be longer than width * 4.
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(image.at(0, y), static_cast<const std::uint8_t*>(converted->pixels) + y * converted->pitch,
                    static_cast<std::size_t>(image.width) * 4);
    }
    if (SDL_MUSTLOCK(converted.get())) SDL_UnlockSurface(converted.get());
    return image;
}

SurfacePtr surface_from_image(const RgbaImage& image) {
    if (image.empty()) return nullptr;
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return nullptr;
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch, image.at(0, y),
                    static_cast<std::size_t>(image.width) * 4);
    }
    return surface;
}

bool upload_image(SDL_Texture* texture, const SDL_Rect* area, const RgbaImage& image) {
    if (!texture || image.empty()) return false;
    std::vector<Uint32> argb(static_cast<std::size_t>(image.width) * image.height);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint8_t* p = &image.pixels[i * 4];
        // Packed as whole 32-bit values, as ARGB8888 is defined, so byte order does not matter: R
        // 255, G 128, B 0, A 255 becomes 0xFFFF8000.
        argb[i] = (Uint32{p[3]} << 24) | (Uint32{p[0]} << 16) | (Uint32{p[1]} << 8) | Uint32{p[2]};
    }
    // SDL reads as many rows and columns as the area has, so the area must not be larger than the
    // image; a null area means the whole texture.
    return SDL_UpdateTexture(texture, area, argb.data(), image.width * 4) == 0;
}

TexturePtr texture_from_image(SDL_Renderer* renderer, const RgbaImage& image) {
    if (!renderer || image.empty()) return nullptr;
    TexturePtr texture(SDL_CreateTexture(renderer, kTextureFormat, SDL_TEXTUREACCESS_STATIC, image.width, image.height));
    if (!texture || !upload_image(texture.get(), nullptr, image)) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    return texture;
}

bool ImageCache::load(const std::filesystem::path& file, RgbaImage& out, std::string& error) {
    SurfacePtr surface(IMG_Load(file.string().c_str()));
    if (!surface) {
        error = "cannot read the picture " + file.string() + ": " + IMG_GetError();
        return false;
    }
    // From here on `out` is overwritten, even if the conversion fails; a file that cannot be read
    // leaves it as it was.
    out = image_from_surface(surface.get());
    if (out.empty()) {
        error = "cannot convert the picture " + file.string() + ": " + SDL_GetError();
        return false;
    }
    return true;
}

SDL_Texture* ImageCache::get(const std::filesystem::path& file) {
    // A null texture found here is an earlier failure: the file is not tried again, and no second
    // line is printed.
    if (auto it = textures_.find(file); it != textures_.end()) return it->second.get();
    TexturePtr texture;
    SurfacePtr surface(IMG_Load(file.string().c_str()));
    if (surface) texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (texture) {
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    } else {
        tierfall::console_line("The picture " + file.string() + " could not be loaded: " +
                               (surface ? SDL_GetError() : IMG_GetError()));
    }
    // Taken before the move below empties `texture`. The map keeps ownership, so callers must not
    // destroy the pointer.
    SDL_Texture* raw = texture.get();
    textures_.emplace(file, std::move(texture));
    return raw;
}

bool ImageCache::draw(const std::filesystem::path& file, const SDL_FRect& dst, const DrawOptions& options) {
    // The first draw of a file also reads it from disk, through get.
    return draw_texture(renderer_, get(file), nullptr, dst, options);
}

}  // namespace tierfall::engine
