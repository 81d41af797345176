// The damage of each hit on an enemy, as a small number that pops up beside the enemy and fades.
// Its timings are its own: they do not follow the animation speed.
#pragma once

#include <cstdint>

#include "engine/media.hpp"
#include "engine/node.hpp"
#include "base/random.hpp"
#include "engine/widgets.hpp"
#include "view/enemies/presentation.hpp"

namespace tierfall::view {

class HitNumbers : public engine::Node {
public:
    static constexpr float kHeightOffset = -80;
    static constexpr float kWidthOffset = 30;
    static constexpr float kRise = 24;
    static constexpr double kHalf = 0.25;
    static constexpr const char* kNormalColour = "#ffffff";
    // The "LabelBlocked" style of a hit the enemy's abilities made smaller.
    static constexpr const char* kBlockedColour = "#4fa3ff";

    HitNumbers(engine::Media& media, PresentationPtr presentation, std::uint64_t seed = 0x417);

    // A number at `position` (the enemy's, in this node's coordinates); nothing with hit numbers
    // off. Returns the marker, or null.
    engine::LabelNode* display_number(std::int64_t value, engine::Vec2 position, bool is_blue = false);

    // 1 for 0, 1.5 for 100, growing toward 2.
    static float scale_for(std::int64_t value);

private:
    engine::Media& media_;
    PresentationPtr presentation_;
    RandomGenerator random_;
};

}  // namespace tierfall::view
