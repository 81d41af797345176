// The enemy row drawn headless in both layouts: three enemies and a hit number in flight.
#include <gtest/gtest.h>

#include "tests/view/enemies/enemy_scene.hpp"

using namespace tierfall;
using namespace tierfall::view;
using engine::testing::count_colourful;
using engine::testing::count_drawn;

namespace {

class EnemyRowScreenshot : public view::testing::EnemyScene, public ::testing::WithParamInterface<engine::Layout> {
protected:
    void SetUp() override {
        layout_ = GetParam();
        EnemyScene::SetUp();
    }
};

SDL_Rect box_around(engine::Vec2 centre, int half) {
    return SDL_Rect{static_cast<int>(centre.x) - half, static_cast<int>(centre.y) - half, 2 * half, 2 * half};
}

TEST_P(EnemyRowScreenshot, ShowsThreeEnemiesTheirHealthAndAHitNumber) {
    const auto enemies = tierfall::testing::fill_row(holder, {"Ant", "Spider", "T-Rex"}, 30);
    play_recorded();
    advance(2.0);
    holder.damage(*enemies[1], 12, nullptr);
    play_recorded();
    advance(0.1);
    draw(SDL_Color{0, 0, 0, 255});
    auto shot = frame();
    ASSERT_TRUE(shot);
    const EnemyRowLayout& places = row->layout();
    const engine::testing::Rgba background{0, 0, 0, 255};
    for (int i = 0; i < 3; ++i) {
        // The picture fills its place; the health pill under it is drawn.
        const engine::Vec2 at = places.places[static_cast<std::size_t>(i)];
        EXPECT_GT(count_drawn(shot.get(), box_around(at, 50), background), 2500) << i;
        EXPECT_GT(count_drawn(shot.get(), box_around(at + engine::Vec2{0, EnemyFigure::kHealthY}, 18), background),
                  400)
            << i;
    }
    // The T-Rex is a colour picture.
    EXPECT_GT(count_colourful(shot.get(), box_around(places.places[2], 50)), 1500);
    // The fourth place is empty.
    EXPECT_LT(count_drawn(shot.get(), box_around(places.places[3], 60), background), 20);
    // The hit number stands above and beside the hit enemy, in light pixels.
    const engine::Vec2 hit = places.places[1] + engine::Vec2{0, HitNumbers::kHeightOffset - 12};
    const SDL_Rect number{static_cast<int>(hit.x) - 80, static_cast<int>(hit.y) - 40, 160, 70};
    int light = 0;
    for (int y = number.y; y < number.y + number.h; ++y)
        for (int x = number.x; x < number.x + number.w; ++x) {
            const auto p = engine::testing::pixel(shot.get(), x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++light;
        }
    EXPECT_GT(light, 60);
    std::string error;
    const std::string name = GetParam() == engine::Layout::Phone ? "phone" : "desktop";
    EXPECT_TRUE(app.save_screenshot(::testing::TempDir() + "tierfall_enemy_row_" + name + ".png", error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Layouts, EnemyRowScreenshot, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         [](const auto& param_info) { return param_info.param == engine::Layout::Phone ? "Phone" : "Desktop"; });

}  // namespace
