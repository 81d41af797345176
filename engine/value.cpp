/*
 * Blends two values of one kind component by component, and names kinds for messages.
 */
#include "engine/value.hpp"

namespace tierfall::engine {

namespace {
float lerp(float a, float b, float w) {
    return a + (b - a) * w;
}
}  // namespace

Value interpolate(const Value& from, const Value& to, float w) {
    if (from.index() != to.index()) return to;
    if (const auto* a = std::get_if<float>(&from)) return lerp(*a, std::get<float>(to), w);
    if (const auto* a = std::get_if<Vec2>(&from)) {
        const Vec2 b = std::get<Vec2>(to);
        return Vec2{lerp(a->x, b.x, w), lerp(a->y, b.y, w)};
    }
    if (const auto* a = std::get_if<Color>(&from)) {
        const Color b = std::get<Color>(to);
        return Color{lerp(a->r, b.r, w), lerp(a->g, b.g, w), lerp(a->b, b.b, w),
                     lerp(a->a, b.a, w)};
    }
    // Only flags get here: `from` below 0.5, `to` from 0.5 on.
    return w < 0.5f ? from : to;
}

std::string_view value_kind_name(const Value& v) {
    // The cases follow the order of the alternatives in `Value`; changing that order or adding a
    // kind means changing them too.
    switch (v.index()) {
        case 0:
            return "flag";
        case 1:
            return "number";
        case 2:
            return "point";
        default:
            return "colour";
    }
}

}  // namespace tierfall::engine
