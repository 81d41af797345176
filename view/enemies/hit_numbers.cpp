/*
 * Builds a short-lived marker with a label for a hit and lets a tween move, fade and finally free
 * it. Seeded random numbers choose the side and the jitter, and with hit numbers off none are
 * drawn.
 */
#include "view/enemies/hit_numbers.hpp"

#include <array>
#include <string>

#include "engine/tween.hpp"

namespace tierfall::view {

using engine::Ease;
using engine::Transition;
using engine::Vec2;

HitNumbers::HitNumbers(engine::Media& media, PresentationPtr presentation, std::uint64_t seed)
    : Node("HitNumbers"), media_(media), presentation_(std::move(presentation)), random_(seed) {
    set_z_index(60);
}

float HitNumbers::scale_for(std::int64_t value) {
    const double v = static_cast<double>(std::max<std::int64_t>(value, 0));
    // Zero gives 2 - 1 = 1, and 300 gives 2 - 100 / 400 = 1.75; the clamp above keeps -100 from
    // dividing by zero.
    return static_cast<float>(2.0 - 100.0 / (100.0 + v));
}

engine::LabelNode* HitNumbers::display_number(std::int64_t value, Vec2 position, bool is_blue) {
    if (!presentation_->options.hit_numbers) return nullptr;
    const float r = static_cast<float>(random_.randi_range(-8, 8));
    std::vector<float> sides{-1.0f, 1.0f};
    random_.shuffle(sides);
    const float side = sides[0];
    const float scale = scale_for(value);

    auto& marker = make_child<engine::Node>("Marker");
    // One jitter serves both axes: side -1 and r 5 put the marker at x - 25, y - 75.
    marker.set_position(position + Vec2{kWidthOffset * side + r, kHeightOffset + r});
    marker.set_scale(Vec2{scale, scale});
    const engine::TextStyle style{engine::FontRole::Display, 40, 0, engine::TextAlign::Centre};
    auto& label = marker.make_child<engine::LabelNode>("Label", media_, std::to_string(value), style,
                                               *engine::Color::from_hex(is_blue ? kBlockedColour : kNormalColour));

    engine::Tween& motion = label.create_tween();
    motion.set_parallel(true);
    motion.property(label, "position:y", -kRise, kHalf, Transition::Quad, Ease::Out);
    // Runs beside the rise but waits until that has ended, and starts from its peak.
    motion.property(label, "position:y", 0.0f, kHalf, Transition::Quad, Ease::In).from(-kRise).delay(kHalf);
    motion.property(label, "position:x", kRise * side, 2 * kHalf, Transition::Quad, Ease::In);
    motion.property(label, "modulate:a", 0.0f, kHalf).delay(kHalf);
    const Handle<engine::Node> owner = marker.handle();
    // Back to sequential, so the marker is freed after the movements and not along with them. The
    // label goes with it, so the returned pointer must not be kept.
    motion.set_parallel(false);
    motion.callback([owner] {
        if (engine::Node* done = owner.get()) done->queue_free();
    });
    return &label;
}

}  // namespace tierfall::view
