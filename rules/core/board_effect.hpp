// A board effect: a mark left on a cell that acts on the next piece placed there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tierfall {

struct Effect {
    // Saved runs store the type by its position here: never reorder.
    enum class TYPES : std::uint8_t { Mark, Enchantment };
    static constexpr std::size_t kTypeCount = 2;

    explicit Effect(TYPES effect_type) : type(effect_type) {}

    TYPES type;
    // Set once its dying animation has begun.
    bool dead = false;
};

// "Mark" or "Enchantment": the type's name, which also names its picture.
std::string_view to_string(Effect::TYPES type);
// The type stored at a position, or none.
std::optional<Effect::TYPES> effect_type_from_position(std::int64_t position);

}  // namespace tierfall
