// Where the info panel's parts lie, in design pixels, for the desktop layout (1920x1080) and the
// phone layout (720x1340): the info box with its title, picture, description, tier label and pack
// picture, the six definition boxes beside it, and the bar of boxes of the market layout (beside
// the market's cards on a desktop, under them on a phone), and the boxes of the enemy preview.
#pragma once

#include <array>

#include "engine/app.hpp"
#include "engine/math.hpp"
#include "rules/info/info_definitions.hpp"

namespace tierfall::view::info {

struct InfoLayout {
    engine::Layout layout = engine::Layout::Desktop;
    engine::Vec2 design{1920, 1080};

    engine::Rect info_box;
    engine::Rect title;
    engine::Rect picture;
    engine::Rect description;
    engine::Rect tier_label;
    engine::Rect pack_picture;
    std::array<engine::Rect, tierfall::info::kDefinitionBoxes> boxes{};
    std::array<engine::Rect, tierfall::info::kDefinitionBoxes> market_boxes{};
    // The enemy preview's boxes beside the wave information (under its wave panels on a phone).
    std::array<engine::Rect, tierfall::info::kDefinitionBoxes> preview_boxes{};

    static InfoLayout for_layout(engine::Layout layout);
};

}  // namespace tierfall::view::info
