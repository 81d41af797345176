/*
 * Builds and moves the picture layers behind the run and the menu, and works out the vignette's
 * frame. The run background lays its figures out once on one layer node; later, set_sprites
 * changes only pictures and scales, and process moves only the layer. The menu background makes
 * columns that each keep their own shuffled icons and scroll offset, and derive the icon positions
 * afresh from that offset. Both wrap their offsets with positive_fmod, which keeps them from
 * growing without limit.
 */
#include "view/backgrounds.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "rules/progression/unlock_rules.hpp"

namespace tierfall::view {

using engine::Color;
using engine::Vec2;

namespace {

// The figures sit faintly behind the board.
const Color kFigureTint{1, 1, 1, 0.12f};
const Color kIconTint{1, 1, 1, 0.16f};

// Places left unnamed are empty views, which figure_scale skips; the array holds ten names at
// most, and the last row fills it.
struct FigureScale {
    float scale;
    std::string_view enemies[10];
};

constexpr FigureScale kFigureScales[] = {
    {0.8f, {"Ant", "Ladybug", "Caterpillar"}},
    {0.9f, {"Lizard", "Snail", "Piranha", "Beetle", "Spider", "DeathCap", "Scorpion", "Bee", "Wraith"}},
    {1.0f, {"PufferFish", "Cockroach", "Locusts", "Snake", "Snowman", "NestingDoll"}},
    {1.1f, {"Crocodile", "Blob", "Alienoid", "Shark", "Troll", "EvilMonkey"}},
    {1.3f, {"T-Rex", "Inferno", "OgreMask", "GiantSquid", "BadRobot", "Dragon", "Ninja", "Sauropod", "Djinn",
            "Eternity"}},
};

// std::fmod keeps the sign of the value, so a reverse column at -10 with a period of 1400 is
// brought to 1390. A period of 0, as in a column without icons, gives 0 rather than NaN.
float positive_fmod(float value, float period) {
    if (period <= 0.0f) return 0.0f;
    const float rest = std::fmod(value, period);
    return rest < 0.0f ? rest + period : rest;
}

}  // namespace

RunBackground::RunBackground(engine::Media& media, engine::Layout layout) : Node("Background") {
    const SDL_Point design = engine::design_size(layout);
    const Vec2 view{static_cast<float>(design.x), static_cast<float>(design.y)};
    if (layout == engine::Layout::Phone) {
        const float scale = phone_scale(view);
        set_scale(Vec2{scale, scale});
    }
    // One lattice period of three rows above the view, so the drift can wrap without a gap.
    layer_ = &make_child<engine::Node>("Layer");
    const int columns = static_cast<int>(std::ceil(view.x / kSpacing)) + 1;
    const int rows = static_cast<int>(std::ceil(view.y / kSpacing)) + kGroups;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Neighbours differ in kind: groups run along the diagonals.
            const int group = (row + column) % kGroups;
            const std::string name = std::to_string(group + 1) + "_" + std::to_string(row) + "_" + std::to_string(column);
            auto& figure = layer_->make_child<engine::PictureNode>(name, media, Vec2{kFigureSide, kFigureSide});
            // Every other row is set off by half a step.
            const float x = column * kSpacing + (row % 2 == 0 ? 0.0f : kSpacing / 2);
            // The kGroups extra rows lie above the view: row 0 is at -3 * 260 + 130 = -650, and
            // row 3 is at 130.
            figure.set_position(Vec2{x, (row - kGroups) * kSpacing + kSpacing / 2});
            figure.set_modulate(kFigureTint);
            groups_[group].push_back(&figure);
        }
    }
}

float RunBackground::phone_scale(Vec2 view) {
    constexpr float kCovered = 720.0f / 1340.0f;
    if (view.y <= 0.0f) return 1.0f;
    // A view of 720 by 1200 has the ratio 0.6, against about 0.537 covered, and so is scaled by
    // about 1.117.
    const float ratio = view.x / view.y;
    return ratio > kCovered ? ratio / kCovered : 1.0f;
}

float RunBackground::figure_scale(std::string_view enemy) {
    for (const FigureScale& row : kFigureScales) {
        for (const std::string_view name : row.enemies) {
            if (!name.empty() && name == enemy) return row.scale;
        }
    }
    return 1.0f;
}

void RunBackground::set_sprites(const WaveTable& table, std::int64_t wave) {
    std::vector<std::string_view> kinds;
    for (const WaveEntry& entry : table.wave(cycle_wave(wave))) {
        if (std::find(kinds.begin(), kinds.end(), entry.kind) == kinds.end()) kinds.push_back(entry.kind);
    }
    // With a single kind, groups 2 and 3 both keep their earlier pictures and scales; a fourth
    // kind is not shown.
    for (std::size_t group = 0; group < static_cast<std::size_t>(kGroups) && group < kinds.size(); ++group) {
        const float scale = figure_scale(kinds[group]);
        for (engine::PictureNode* figure : groups_[group]) {
            figure->set_picture(std::string(kinds[group]));
            figure->set_scale(Vec2{scale, scale});
        }
    }
}

std::vector<engine::PictureNode*> RunBackground::group(int number) const {
    if (number < 1 || number > kGroups) return {};
    return groups_[number - 1];
}

void RunBackground::process(double dt) {
    // drift_ keeps its fraction and only the position is floored: at 60 frames a second a step is
    // about 0.07 pixels, so flooring the stored value would hold the layer still.
    drift_ = positive_fmod(drift_ + kDriftSpeed * static_cast<float>(dt), kGroups * kSpacing);
    // Whole pixels only: the screen need not be drawn again for a part of one.
    layer_->set_position(Vec2{0.0f, std::floor(drift_)});
}

MenuBackgroundColumn::MenuBackgroundColumn(engine::Media& media, float view_height, std::vector<std::string> tokens,
                                           RandomGenerator& random, bool reverse)
    : Node("BackgroundColumn"), reverse_(reverse) {
    // The list is this column's own copy, so it can be shuffled and emptied without touching its
    // neighbours' lists.
    random.shuffle(tokens);
    std::size_t next = 0;
    // A height of 1340 gives offsets 0 to 1260, hence ten icons and a repeat of 1400, never
    // shorter than the view.
    for (float offset = 0.0f; offset < view_height; offset += kSeparation) {
        auto& icon = make_child<engine::Node>("BackgroundIcon");
        auto& picture = icon.make_child<engine::PictureNode>("Icon", media, Vec2{kIconSide, kIconSide});
        picture.set_position(Vec2{kSeparation / 2, kSeparation / 2});
        picture.set_modulate(kIconTint);
        if (next < tokens.size()) picture.set_picture(std::move(tokens[next++]));
        icons_.push_back(&icon);
    }
    // Must follow the loop, since repeat() depends on the final number of icons.
    place_icons();
}

void MenuBackgroundColumn::process(double dt) {
    const float step = kSpeed * static_cast<float>(dt);
    scroll_ = positive_fmod(scroll_ + (reverse_ ? -step : step), repeat());
    place_icons();
}

void MenuBackgroundColumn::place_icons() {
    // An icon that scrolls off one end comes back at the other; the one straddling the top
    // edge shows above it.
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        const float y = positive_fmod(static_cast<float>(i) * kSeparation + scroll_, repeat());
        // With ten icons and a scroll of 30, icon 9 comes to 1290, past 1260, and is placed at
        // -110, one step above icon 0 at 30.
        icons_[i]->set_position(Vec2{0.0f, y > repeat() - kSeparation ? y - repeat() : y});
    }
}

MenuBackground::MenuBackground(engine::Media& media, Vec2 view, const std::vector<std::string>& tokens,
                               RandomGenerator& random)
    : Node("MenuBackground") {
    const int count = static_cast<int>(std::ceil(view.x / MenuBackgroundColumn::kSeparation));
    for (int i = 0; i < count; ++i) {
        auto& column = add_child(std::make_shared<MenuBackgroundColumn>(media, view.y, tokens, random, i % 2 == 1));
        column.set_position(Vec2{i * MenuBackgroundColumn::kSeparation, 0.0f});
    }
}

std::vector<MenuBackgroundColumn*> MenuBackground::columns() const {
    std::vector<MenuBackgroundColumn*> out;
    for (const auto& child : children()) {
        if (auto* column = dynamic_cast<MenuBackgroundColumn*>(child.get())) out.push_back(column);
    }
    return out;
}

engine::Rect vignette_frame(Vec2 view, Vec2 centre) {
    const Vec2 grown = view * 1.05f;
    // For 720 by 1340 the grown view is 756 by 1407, and 0.7 * 1407 = 984.9 becomes the width.
    const Vec2 size{std::max(grown.x, 0.7f * grown.y), grown.y};
    return engine::Rect{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
}

std::vector<std::string> menu_background_tokens(const Metaprogression& record, const Manifest& manifest) {
    return manifest.get_tokens_by_packs(get_unlocked_packs(record));
}

}  // namespace tierfall::view
