// Kinds as table rows.
//
// Many kinds differ from one another only in their tags and numbers. Such a kind is one row of a
// table, with its plain and its upgraded edition, read by `initialize`; it needs no class of its
// own. A kind with behaviour of its own derives from `KindAbility` with its row and overrides
// only its hooks.
//
//     constexpr KindDef kRows[] = {
//         {"Plum", {.tags = {TAG_TYPES::appear, TAG_TYPES::attack}, .damage = 3},
//                  {.tags = {TAG_TYPES::appear, TAG_TYPES::attack}, .damage = 6}},
//     };
//     REGISTER_TOKEN_ROWS(kRows)
//
// Rows are constants: they are ready before any registration runs.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "base/saturating.hpp"
#include "rules/core/tags.hpp"

namespace tierfall {

// A short list with a fixed capacity, usable in constant tables.
template <typename T, std::size_t Capacity>
class FixedList {
public:
    constexpr FixedList() = default;
    constexpr FixedList(std::initializer_list<T> items) {
        if (items.size() > Capacity) throw std::length_error("FixedList: too many items");
        for (const T& item : items) items_[size_++] = item;
    }

    constexpr std::size_t size() const { return size_; }
    constexpr bool empty() const { return size_ == 0; }
    constexpr const T* begin() const { return items_.data(); }
    constexpr const T* end() const { return items_.data() + size_; }
    std::vector<T> to_vector() const { return std::vector<T>(begin(), end()); }

private:
    std::array<T, Capacity> items_{};
    std::size_t size_ = 0;
};

// One edition of a kind.
struct KindStats {
    // In the order the kind lists them (saved runs keep this order).
    FixedList<TAG_TYPES, 16> tags;
    Stat damage = 1;
    Stat power = 0;
    Stat multistrike = 0;
    FixedList<int, 8> targets = {0};
    // Countdown kinds: the countdown (or uses) every set-up of a piece starts from, and its
    // maximum. 0: the kind has none.
    Stat countdown = 0;
};

struct KindDef {
    std::string_view name;
    KindStats plain;
    KindStats upgraded;

    constexpr const KindStats& edition(bool is_upgraded) const {
        return is_upgraded ? upgraded : plain;
    }
};

}  // namespace tierfall

namespace tierfall {

// Registers every row as a token kind of its own name (a `KindAbility` reading that row). The
// rows must live as long as the program: a constant table at namespace scope.
bool register_token_rows(const KindDef* rows, std::size_t count);
template <std::size_t N>
bool register_token_rows(const KindDef (&rows)[N]) {
    return register_token_rows(rows, N);
}

}  // namespace tierfall

#define REGISTER_TOKEN_ROWS(rows)                                                      \
    namespace {                                                                        \
    [[maybe_unused]] const bool TIERFALL_KIND_ROWS_JOIN(tierfall_rows_, __COUNTER__) = \
        ::tierfall::register_token_rows(rows);                                         \
    }
#define TIERFALL_KIND_ROWS_JOIN2(a, b) a##b
#define TIERFALL_KIND_ROWS_JOIN(a, b) TIERFALL_KIND_ROWS_JOIN2(a, b)
