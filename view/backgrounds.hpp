// The decorative backgrounds behind the run and the menu, each shown or hidden as a whole by the
// player's background option.
//
// The run background drifts faint figures of the current wave's enemies behind the board, in
// three groups, one per enemy kind of the wave. The menu background is a row of columns of the
// player's unlocked token pictures, scrolling slowly down (or up) and wrapping around.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/random.hpp"
#include "engine/app.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/widgets.hpp"
#include "rules/core/manifest.hpp"
#include "rules/enemies/waves.hpp"
#include "rules/progression/metaprogression.hpp"

namespace tierfall::view {

class RunBackground : public engine::Node {
public:
    // The figures' lattice and their drift in pixels a second: slow, so that a screen left alone
    // is seldom drawn again.
    static constexpr float kSpacing = 260.0f;
    static constexpr float kFigureSide = 120.0f;
    static constexpr float kDriftSpeed = 4.0f;
    static constexpr int kGroups = 3;

    RunBackground(engine::Media& media, engine::Layout layout);

    // How much the background is scaled on a phone view so that a view wider than 720 by 1340
    // is still covered: the view's width-to-height ratio over 720/1340, or 1 when not above it.
    static float phone_scale(engine::Vec2 view);
    // The drawing scale of an enemy's figure; 1 for one the table does not list.
    static float figure_scale(std::string_view enemy);

    // The figures of wave `wave` of the run's table (the wave of the cycle it plays): the first,
    // second and third enemy kinds of its entry, in the order they first appear, go to groups 1,
    // 2 and 3; with fewer than three kinds, group 3 keeps what it showed.
    void set_sprites(const WaveTable& table, std::int64_t wave);

    // The figures of group 1, 2 or 3.
    std::vector<engine::PictureNode*> group(int number) const;

    void process(double dt) override;

private:
    engine::Node* layer_ = nullptr;
    std::vector<engine::PictureNode*> groups_[kGroups];
    float drift_ = 0.0f;
};

class MenuBackgroundColumn : public engine::Node {
public:
    static constexpr float kSeparation = 140.0f;
    static constexpr float kSpeed = 80.0f;
    static constexpr float kIconSide = 96.0f;

    // Icons every 140 pixels down a view of `view_height`, showing `tokens` shuffled by `random`
    // (each at most once; icons past the end of the list show nothing).
    MenuBackgroundColumn(engine::Media& media, float view_height, std::vector<std::string> tokens,
                         RandomGenerator& random, bool reverse = false);

    // The pixels after which the column repeats: its icons times 140.
    float repeat() const { return static_cast<float>(icons_.size()) * kSeparation; }
    const std::vector<engine::Node*>& icons() const { return icons_; }
    float scroll() const { return scroll_; }
    bool reverse() const { return reverse_; }

    void process(double dt) override;

private:
    void place_icons();

    std::vector<engine::Node*> icons_;
    bool reverse_;
    float scroll_ = 0.0f;
};

class MenuBackground : public engine::Node {
public:
    // Columns side by side across the view, every other one scrolling upward; each shuffles
    // the tokens its own way.
    MenuBackground(engine::Media& media, engine::Vec2 view, const std::vector<std::string>& tokens,
                   RandomGenerator& random);

    std::vector<MenuBackgroundColumn*> columns() const;
};

// Where the vignette's frame lies: 1.05 times the visible view, at least 0.7 times as wide as it
// is high (a narrow view keeps dark sides), centred on the camera's centre.
engine::Rect vignette_frame(engine::Vec2 view, engine::Vec2 centre);

// The tokens of every unlocked pack, as the menu background shows them.
std::vector<std::string> menu_background_tokens(const Metaprogression& record, const Manifest& manifest);

}  // namespace tierfall::view
