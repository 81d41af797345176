// Property values that tweens and animation tracks move: flags, numbers, points and colours.
#pragma once

#include <functional>
#include <string_view>
#include <variant>

#include "engine/math.hpp"

namespace tierfall::engine {

using Value = std::variant<bool, float, Vec2, Color>;

// The value a fraction `w` of the way from `from` to `to`. Numbers, points and colours move in a
// straight line (w may leave 0..1, as the overshooting easings do); a flag switches half way.
// Values of different kinds give `to`.
Value interpolate(const Value& from, const Value& to, float w);
std::string_view value_kind_name(const Value& v);

// Read and write access to one property of an object. `set` refuses (false) a value of the
// wrong kind.
struct Property {
    std::function<Value()> get;
    std::function<bool(const Value&)> set;
    explicit operator bool() const { return get && set; }
};

}  // namespace tierfall::engine
