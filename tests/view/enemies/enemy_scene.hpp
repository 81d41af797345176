// A headless scene with the enemy side of the run screen: the shaken world holding the enemy row,
// the animator and the camera, over a real enemy row of the rules whose cues are recorded.
#pragma once

#include <memory>
#include <vector>

#include "engine/node.hpp"
#include "tests/engine/headless.hpp"
#include "tests/rules/enemies/enemy_doubles.hpp"
#include "view/enemies/enemy_row_view.hpp"

namespace tierfall::view::testing {

class EnemyScene : public engine::testing::Headless {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        Headless::SetUp();
        if (HasFatalFailure()) return;
        presentation = std::make_shared<Presentation>();
        const SDL_Point screen = engine::design_size(layout_);
        world = &tree.root().make_child<engine::Node>("World");
        animator = &tree.root().make_child<Animator>(media, app.renderer(), presentation);
        camera = &tree.root().make_child<Camera>(*world, engine::Vec2{static_cast<float>(screen.x),
                                                                      static_cast<float>(screen.y)},
                                                 presentation);
        row = &world->make_child<EnemyRowView>(media, EnemyRowLayout::for_layout(layout_), presentation, *animator,
                                               *camera);
    }

    // Frames of 1/60 s for that long.
    void advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            tree.process(kFrame);
            tree.free_queued();
        }
    }
    // Plays the cues recorded so far, in order, and forgets them.
    void play_recorded() {
        std::vector<Cue> cues = run.recording.cues();
        run.recording.clear();
        row->start(row->play_cues(std::move(cues)));
    }
    void draw(SDL_Color background = SDL_Color{32, 36, 48, 255}) {
        app.begin_frame(background);
        tree.draw(app.renderer());
    }
    EnemyFigure& figure_of(const std::shared_ptr<Enemy>& enemy) {
        EnemyFigure* figure = row->figure(Handle<Enemy>(enemy));
        EXPECT_NE(figure, nullptr);
        return *figure;
    }

    engine::SceneTree tree;
    PresentationPtr presentation;
    engine::Node* world = nullptr;
    Animator* animator = nullptr;
    Camera* camera = nullptr;
    EnemyRowView* row = nullptr;
    tierfall::testing::FakeEnemyRun run;
    EnemiesHolder holder{run};
};

}  // namespace tierfall::view::testing
