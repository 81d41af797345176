// The cost of one frame of the scene tree (process, draw, frees) with the run screen's node
// count: 16 board pieces, 8 cards and 60 label boxes, drawn by the software renderer at
// 1920x1080. Text itself is drawn by the label nodes; here plain boxes stand in for it.
#include <SDL.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <numbers>
#include <string>

#include "engine/animation.hpp"
#include "engine/area.hpp"
#include "engine/node.hpp"
#include "engine/tween.hpp"

namespace {

using namespace tierfall::engine;

// Owns the drawing target and the scene that both benchmarks run. The surface is a member, so it
// is freed after the destructor body has destroyed the renderer that draws into it.
struct Screen {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{nullptr, &SDL_FreeSurface};
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;
    SceneTree tree;

    Screen() {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888));
        renderer = SDL_CreateSoftwareRenderer(surface.get());
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> image(
            SDL_CreateRGBSurfaceWithFormat(0, 109, 109, 32, SDL_PIXELFORMAT_ARGB8888),
            &SDL_FreeSurface);
        SDL_FillRect(image.get(), nullptr, SDL_MapRGBA(image->format, 220, 60, 40, 255));
        // The texture keeps its own copy of the pixels, so the image can be freed when the
        // constructor ends. It must exist before build(), which hands its pointer to the sprites.
        picture = SDL_CreateTextureFromSurface(renderer, image.get());
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
        build();
    }
    ~Screen() {
        // The texture goes first: destroying a renderer also frees its textures, and a later call
        // would use a freed one.
        SDL_DestroyTexture(picture);
        SDL_DestroyRenderer(renderer);
    }

    void build() {
        AnimationClip idle;
        idle.length = 2.0;
        idle.loop = true;
        // The scale goes from 0.85 to 0.9 at one second and back at two. The first and last keys
        // are equal, so the loop restarts without a jump.
        idle.tracks.push_back({"Icon:scale",
                               false,
                               {{0.0, Vec2{0.85f, 0.85f}, Transition::Quad, Ease::InOut},
                                {1.0, Vec2{0.9f, 0.9f}, Transition::Quad, Ease::InOut},
                                {2.0, Vec2{0.85f, 0.85f}}}});
        auto& board =
            tree.root().make_child<ColorRect>("Board", Vec2{500, 500}, Color::rgb8(86, 140, 92));
        board.set_position({710, 290});
        for (int i = 0; i < 16; ++i) {
            auto& cell = board.make_child<ColorRect>("Cell" + std::to_string(i), Vec2{110, 110},
                                                     Color::rgb8(232, 238, 226));
            // Four cells to a row, 120 apart: cell 5 is at (140, 140), and cell 15 ends at 490,
            // inside the 500 wide board.
            cell.set_position({20.0f + 120.0f * static_cast<float>(i % 4),
                               20.0f + 120.0f * static_cast<float>(i / 4)});
            auto& icon = cell.make_child<Sprite>("Icon", picture);
            icon.set_size({109, 109});
            // Half of 109, so the icon scales about its centre.
            icon.set_pivot({54.5f, 54.5f});
            cell.make_child<Area>("Area", Vec2{110, 110}, 2u);
            auto& player = cell.make_child<AnimationPlayer>();
            player.add_clip("Idle", idle);
            player.play("Idle");
            // Each player starts at another point of the clip, from 0 to 1.5 seconds, so the icons
            // do not all have the same scale in a frame.
            player.seek(0.1 * i);
        }
        for (int i = 0; i < 8; ++i) {
            auto& card = tree.root().make_child<ColorRect>(
                "Card" + std::to_string(i), Vec2{200, 290}, Color::rgb8(250, 230, 160));
            card.set_position({80.0f + 225.0f * static_cast<float>(i), 800});
            // The cards are turned from -0.08 to 0.06; only card 4 stands straight.
            card.set_rotation(0.02f * static_cast<float>(i - 4));
            card.set_pivot({100, 145});
            auto& icon = card.make_child<Sprite>("Icon", picture);
            icon.set_position({45, 30});
            card.make_child<Area>("Area", Vec2{200, 290}, 2u);
        }
        for (int i = 0; i < 60; ++i) {
            auto& label = tree.root().make_child<ColorRect>("Label" + std::to_string(i),
                                                            Vec2{180, 28}, Color{1, 1, 1, 0.8f});
            // Ten boxes to a row in six rows; the last ends at x 1910 and y 248, still on the
            // screen.
            label.set_position({20.0f + 190.0f * static_cast<float>(i % 10),
                                20.0f + 40.0f * static_cast<float>(i / 10)});
        }
    }
};

void BM_SceneFrame(benchmark::State& state) {
    // Built before the loop, so the setup is not part of the measured time.
    Screen screen;
    HoverTracker hover;
    for (auto _ : state) {
        // The step is fixed, so the animation advances alike in each iteration however long the
        // frame takes.
        screen.tree.frame(1.0 / 60.0, screen.renderer);
        // The point lies in cell 0, which covers (730, 310) to (840, 420), so the query has an
        // area to find. The mask is the value the areas were made with.
        hover.update(areas_at(screen.tree, {800, 400}, 2u));
    }
    state.SetLabel("16 pieces, 8 cards, 60 boxes at 1920x1080, software renderer");
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond);

// The tree's own work without drawing: processing, animation tracks, point queries.
void BM_SceneProcessOnly(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        screen.tree.frame(1.0 / 60.0, nullptr);
        benchmark::DoNotOptimize(areas_at(screen.tree, {800, 400}, 2u));
    }
}
BENCHMARK(BM_SceneProcessOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
