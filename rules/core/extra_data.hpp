// The per-piece and per-kind memory of an ability (`_extra_data`): a small tree of plain values.
//
// Abilities keep counters, remembered names, cells and flags here, keyed by a name or a whole
// number ("beer_count", or a tier number mapped to true). Every value keeps its type through a
// save and a load: a whole number stays a whole number, a real a real, a whole-number key a
// whole-number key. Copies are deep.
#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "rules/core/board_index.hpp"

namespace tierfall {

class Value {
public:
    using Key = std::variant<std::int64_t, std::string>;
    using List = std::vector<Value>;
    using Map = std::map<Key, Value>;
    using Data = std::variant<std::monostate, bool, std::int64_t, double, std::string, BoardIndex,
                              List, Map>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool flag) : data_(flag) {}
    template <std::integral N>
    requires(!std::same_as<N, bool>) Value(N number) : data_(static_cast<std::int64_t>(number)) {}
    Value(double real) : data_(real) {}
    Value(const char* text) : data_(std::string(text ? text : "")) {}
    Value(std::string text) : data_(std::move(text)) {}
    Value(std::string_view text) : data_(std::string(text)) {}
    Value(BoardIndex cell) : data_(cell) {}
    Value(List list) : data_(std::move(list)) {}
    Value(Map map) : data_(std::move(map)) {}

    const Data& data() const { return data_; }
    template <typename T>
    bool holds() const {
        return std::holds_alternative<T>(data_);
    }
    bool is_none() const { return holds<std::monostate>(); }

    // The held value of that type, or null when the value holds another type.
    const bool* flag() const { return std::get_if<bool>(&data_); }
    const std::int64_t* whole() const { return std::get_if<std::int64_t>(&data_); }
    const double* real() const { return std::get_if<double>(&data_); }
    const std::string* text() const { return std::get_if<std::string>(&data_); }
    const BoardIndex* cell() const { return std::get_if<BoardIndex>(&data_); }
    const List* list() const { return std::get_if<List>(&data_); }
    List* list() { return std::get_if<List>(&data_); }
    const Map* map() const { return std::get_if<Map>(&data_); }
    Map* map() { return std::get_if<Map>(&data_); }

    // The whole number held, or `fallback` when the value is no whole number.
    std::int64_t whole_or(std::int64_t fallback) const {
        const std::int64_t* held = whole();
        return held ? *held : fallback;
    }

    bool operator==(const Value& other) const { return data_ == other.data_; }

private:
    Data data_;
};

// An ability's or a piece's `_extra_data`.
using ExtraData = Value::Map;

// Nesting deeper than this is refused when a saved value is read back.
inline constexpr int kMaxValueDepth = 32;

}  // namespace tierfall
