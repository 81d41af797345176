// The enemy row on screen: four places (0 the front) and the spawn point right of them, a figure
// for every enemy the rules' cues name, the hit numbers beside them, and what their cues ask of
// the animator (the bullets to the hearts) and the camera (shakes and flashes).
//
// The figure of an enemy is made at the first cue that names it, hidden; it shows with its
// arrival (or when a restored row puts it at its place) and goes with its "freed" cue. Cues
// carry what they show, so the row never reads the rules' state.
#pragma once

#include <array>
#include <vector>

#include "engine/app.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/task.hpp"
#include "base/random.hpp"
#include "rules/core/stage.hpp"
#include "view/enemies/camera.hpp"
#include "view/enemies/enemy_figure.hpp"
#include "view/enemies/hit_numbers.hpp"
#include "view/enemies/presentation.hpp"
#include "view/enemies/projectiles.hpp"

namespace tierfall {
class Enemy;
}

namespace tierfall::view {

struct EnemyRowLayout {
    // The places' centres, front first, and where arrivals come from, in the row's coordinates.
    std::array<engine::Vec2, 4> places{};
    engine::Vec2 spawn_point;
    // Runaways leave for this x at the row's height.
    float runaway_x = 0;
    // Where bullets at the player's hearts land, in screen coordinates.
    engine::Vec2 hearts;

    static EnemyRowLayout for_layout(engine::Layout layout);
};

class EnemyRowView : public engine::Node {
public:
    static constexpr double kMoveSeconds = 0.5;
    static constexpr double kFadeSeconds = 0.4;
    static constexpr float kMoveSoundDistance = 500;

    // The animator and the camera are the screen's; the row keeps handles to them.
    EnemyRowView(engine::Media& media, EnemyRowLayout layout, PresentationPtr presentation, Animator& animator,
                 Camera& camera, std::uint64_t seed = 0xe7e);

    // Whether the cue is one the row plays.
    static bool handles(const CueBody& body);
    // Plays one cue; finishes when what it shows is over (at once for what does not take time).
    // Run it on this node, or await it from a sequence of a node this row outlives.
    engine::Task<> play(Cue cue);
    // Plays cues in order: a waiting cue is awaited, the others run alongside what follows.
    engine::Task<> play_cues(std::vector<Cue> cues);

    // The figure of an enemy, or null when no cue has named it (or it has been freed).
    EnemyFigure* figure(const Handle<Enemy>& enemy) const;
    std::size_t figure_count() const;
    // The enemy whose figure lies under a point of the screen, or an empty handle.
    Handle<Enemy> enemy_at(engine::Vec2 screen_point) const;
    // The four places' rectangles on the screen, front first (for the controller focus).
    std::array<engine::Rect, 4> get_all_positions() const;

    const EnemyRowLayout& layout() const { return layout_; }
    HitNumbers& hit_numbers() { return *hit_numbers_; }
    Presentation& presentation() { return *presentation_; }

    // The pointer came onto (true) or left (false) an enemy.
    engine::Signal<Handle<Enemy>, bool> hovered;

private:
    struct Entry {
        Handle<Enemy> enemy;
        Handle<EnemyFigure> figure;
        Handle<engine::Tween> move;
    };
    Entry* entry(const Handle<Enemy>& enemy);
    EnemyFigure& figure_for(const Handle<Enemy>& enemy);
    engine::Vec2 place_position(int place) const;
    engine::Vec2 screen_position(const EnemyFigure& figure) const;
    engine::Task<> move_to(Handle<Enemy> enemy, engine::Vec2 target, float alpha);

    engine::Media& media_;
    EnemyRowLayout layout_;
    PresentationPtr presentation_;
    Handle<Animator> animator_;
    Handle<Camera> camera_;
    HitNumbers* hit_numbers_ = nullptr;
    engine::Node* figures_ = nullptr;
    std::vector<Entry> entries_;
    RandomGenerator random_;
};

}  // namespace tierfall::view
