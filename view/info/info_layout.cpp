#include "view/info/info_layout.hpp"

namespace tierfall::view::info {

namespace {

InfoLayout desktop() {
    InfoLayout l;
    l.layout = engine::Layout::Desktop;
    l.design = {1920, 1080};
    l.info_box = {240, 170, 860, 740};
    l.title = {280, 200, 780, 70};
    l.picture = {570, 290, 200, 200};
    l.tier_label = {900, 300, 160, 50};
    l.pack_picture = {290, 300, 80, 80};
    l.description = {290, 520, 760, 360};
    for (std::size_t i = 0; i < l.boxes.size(); ++i)
        l.boxes[i] = {1130.0f, 170.0f + 125.0f * static_cast<float>(i), 560, 115};
    // Left of the market's three cards and above its reroll button: the right of them holds the
    // set card that a tapped offer would replace.
    for (std::size_t i = 0; i < l.market_boxes.size(); ++i)
        l.market_boxes[i] = {15.0f, 120.0f + 150.0f * static_cast<float>(i), 265, 140};
    // Right of the wave information's panels.
    for (std::size_t i = 0; i < l.preview_boxes.size(); ++i)
        l.preview_boxes[i] = {1645.0f, 120.0f + 150.0f * static_cast<float>(i), 265, 140};
    return l;
}

InfoLayout phone() {
    InfoLayout l;
    l.layout = engine::Layout::Phone;
    l.design = {720, 1340};
    l.info_box = {20, 110, 680, 620};
    l.title = {40, 130, 640, 64};
    l.picture = {270, 200, 180, 180};
    l.tier_label = {520, 210, 160, 44};
    l.pack_picture = {50, 210, 70, 70};
    l.description = {40, 400, 640, 310};
    for (std::size_t i = 0; i < l.boxes.size(); ++i)
        l.boxes[i] = {20.0f, 745.0f + 95.0f * static_cast<float>(i), 680, 88};
    // Under the market's choose button, beside the set card that a tapped offer would replace
    // and above the reroll and skip buttons; the market layout shows boxes from the second on.
    for (std::size_t i = 0; i < l.market_boxes.size(); ++i)
        l.market_boxes[i] = {20.0f, 592.0f + 98.0f * static_cast<float>(i), 425, 88};
    // Two columns under the wave information's panels.
    for (std::size_t i = 0; i < l.preview_boxes.size(); ++i)
        l.preview_boxes[i] = {20.0f + 345.0f * static_cast<float>(i % 2), 1025.0f + 105.0f * static_cast<float>(i / 2),
                              335, 100};
    return l;
}

}  // namespace

InfoLayout InfoLayout::for_layout(engine::Layout layout) {
    return layout == engine::Layout::Phone ? phone() : desktop();
}

}  // namespace tierfall::view::info
