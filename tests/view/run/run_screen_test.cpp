// The run screen drawn headless in both layouts: the board's tint and pieces, a card of the
// open deck, the hearts. The frames are kept as PNG files in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "rules/enemies/enemy.hpp"
#include "rules/run/standard_run.hpp"
#include "tests/engine/headless.hpp"
#include "tests/rules/enemies/enemy_doubles.hpp"
#include "tests/view/run/run_fixture.hpp"
#include "tests/view/run/run_on_screen.hpp"
#include "view/run/run_screen.hpp"

namespace {

using namespace tierfall;
using namespace tierfall::view::run;
using tierfall::view::EnemyFigure;
using tierfall::view::EnemyRowView;
using tierfall::engine::testing::count_colourful;
using tierfall::engine::testing::count_drawn;
using tierfall::engine::testing::pixel;
using tierfall::engine::testing::Rgba;

using tierfall::engine::testing::box;

class RunScreenShot : public engine::testing::Headless, public ::testing::WithParamInterface<engine::Layout> {
protected:
    void SetUp() override {
        layout_ = GetParam();
        Headless::SetUp();
    }

    // Draws `frames` frames of the screen's tree and keeps the last as a PNG.
    engine::SurfacePtr shoot(engine::SceneTree& tree, const std::string& file, int frames = 30) {
        for (int i = 0; i < frames; ++i) {
            app.begin_frame();
            tree.frame(1.0 / 60, app.renderer());
        }
        std::string error;
        const auto name = std::string(layout_ == engine::Layout::Phone ? "phone_" : "desktop_") + file;
        EXPECT_TRUE(app.save_screenshot(std::filesystem::current_path() / name, error)) << error;
        return frame();
    }
};

TEST_P(RunScreenShot, ShowsTheTintedBoardItsPiecesTheHeartsAndACard) {
    view::run::testing::SmallRun small;
    small.put({0, 0}, 1);
    small.put({2, 1}, 2);
    small.put({3, 3}, 1);
    engine::SceneTree tree;
    auto& screen = tree.root().make_child<RunScreen>(media, layout_);
    screen.change_theme("RedBoard", false, 3);
    screen.show_board(small.board);
    screen.show_spawner(small.spawner_piece);
    screen.set_cards(small.cards);
    screen.hud().set_health(3);
    const RunLayout& l = screen.layout();

    engine::SurfacePtr shot = shoot(tree, "run_screen.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, static_cast<int>(l.design.x));
    // The frame around the cells takes the red board's tint "#ff6d79".
    const engine::Rect frame = l.board_frame();
    const Rgba edge = pixel(shot.get(), static_cast<int>(frame.x + 6), static_cast<int>(frame.y + 6));
    EXPECT_NEAR(edge.r, 0xff, 8);
    EXPECT_NEAR(edge.g, 0x6d, 8);
    EXPECT_NEAR(edge.b, 0x79, 8);
    // Pieces show their pictures over the cell's plain colour; an empty cell is plain.
    const SDL_Rect empty = box(l.cell_rect({1, 0}), 4);
    const Rgba plain = pixel(shot.get(), empty.x + 2, empty.y + 2);
    EXPECT_EQ(count_drawn(shot.get(), empty, plain), 0);
    EXPECT_GT(count_drawn(shot.get(), box(l.cell_rect({0, 0}), 15), plain), 3000);
    EXPECT_GT(count_drawn(shot.get(), box(l.cell_rect({2, 1}), 15), plain), 3000);
    // The spawner's piece waits in its strip.
    const Rgba strip = pixel(shot.get(), static_cast<int>(l.spawner_panel.x + 6), static_cast<int>(l.spawner_panel.y + 6));
    const engine::Rect slot{l.spawner_slot.x - 40, l.spawner_slot.y - 40, 80, 80};
    EXPECT_GT(count_drawn(shot.get(), box(slot), strip), 3000);
    const SDL_Point button{static_cast<int>(l.deck_button.x + 14), static_cast<int>(l.deck_button.y + l.deck_button.h - 14)};
    const Rgba button_lit = pixel(shot.get(), button.x, button.y);
    // Three red hearts and one dark.
    const auto heart_box = [&](int i) {
        const auto& h = screen.hud().heart(i);
        const engine::Vec2 c = h.position();
        const float s = h.size().x * 0.3f;
        return SDL_Rect{static_cast<int>(c.x - s), static_cast<int>(c.y - s), static_cast<int>(2 * s),
                        static_cast<int>(2 * s)};
    };
    for (int i = 0; i < 3; ++i) EXPECT_GT(count_colourful(shot.get(), heart_box(i)), 100) << i;
    EXPECT_LT(count_colourful(shot.get(), heart_box(3)), 20);
    // The wave bar takes the colour of wave 3.
    const Rgba bar = pixel(shot.get(), static_cast<int>(l.wave_bar.x + 5), static_cast<int>(l.wave_bar.y + 5));
    EXPECT_NEAR(bar.r, 0xb9, 8);
    EXPECT_NEAR(bar.g, 0xcb, 8);

    // The open deck shows the tier cards over the dimmed screen.
    screen.deck().open();
    engine::SurfacePtr deck = shoot(tree, "run_screen_deck.png", 20);
    ASSERT_TRUE(deck);
    const engine::Rect card = l.deck_cards[1];
    const CardView& second = screen.deck().card(2);
    EXPECT_EQ(second.title(), "TWO");
    EXPECT_EQ(second.tier_text(), "2");
    const engine::Vec2 picture = second.picture().position() + card.position();
    // The card's yellow panel, and the kind's picture on it.
    const Rgba middle = pixel(deck.get(), static_cast<int>(card.x + 20), static_cast<int>(card.y + card.h - 20));
    EXPECT_GT(middle.r, 200);
    EXPECT_GT(middle.g, 200);
    EXPECT_LT(middle.b, 200);
    EXPECT_GT(count_drawn(deck.get(), SDL_Rect{static_cast<int>(picture.x - 30), static_cast<int>(picture.y - 30), 60, 60},
                          middle),
              2000);
    // What lies outside the deck's panel is dimmed.
    const Rgba dimmed = pixel(deck.get(), button.x, button.y);
    EXPECT_LT(dimmed.r + dimmed.g, button_lit.r + button_lit.g - 100);
}

// The vignette darkens the edges smoothly, wide or narrowed: from the edge inward every pixel is
// a little lighter than the last, with no steps a card's fill would show as stripes.
TEST_P(RunScreenShot, TheVignetteDarkensTheEdgesWithoutBands) {
    const RunLayout l = RunLayout::for_layout(layout_);
    for (const float radius : {Vignette::kWide, Vignette::kNarrow}) {
        engine::SceneTree tree;
        tree.root().make_child<engine::ColorRect>("Card", l.design, engine::Color::rgb8(255, 241, 168));
        tree.root().make_child<Vignette>(l.design).set_radius(radius);
        engine::SurfacePtr shot = shoot(tree, "vignette.png", 1);
        ASSERT_TRUE(shot);
        const int y = shot->h / 2;
        int steepest = 0;
        for (int x = 0; x + 1 < shot->w / 2; ++x)
            steepest = std::max(steepest, std::abs(pixel(shot.get(), x + 1, y).r - pixel(shot.get(), x, y).r));
        EXPECT_LE(steepest, 2) << radius;
        EXPECT_LT(pixel(shot.get(), 0, y).r, pixel(shot.get(), shot->w / 2, y).r - 8) << radius;
        EXPECT_EQ(pixel(shot.get(), shot->w / 2, y).r, 255) << radius;
        // Towards a corner a pixel is as dark as at the same depth beside the nearer edge alone:
        // the sides meet without darkening each other twice.
        for (int d = 0; d < shot->h / 5; d += 7)
            for (const int along : {d + 3, shot->h / 3}) {
                EXPECT_EQ(pixel(shot.get(), d, along).r, pixel(shot.get(), d, y).r) << radius << " at " << d << "," << along;
                EXPECT_EQ(pixel(shot.get(), shot->w - 1 - along, shot->h - 1 - d).r, pixel(shot.get(), shot->w / 2, shot->h - 1 - d).r)
                    << radius << " at " << d << "," << along;
            }
    }
}

// A piece of a kind the rules do not know stands in inertly: it still shows on its cell, as a
// plain tile with its name, never as an empty cell.
TEST_P(RunScreenShot, APieceOfAnUnknownKindShowsAPlainTile) {
    view::run::testing::SmallRun small;
    auto stranger = small.run.make("NoSuchKind", 1);
    stranger->source = small.board->holder_handle();
    small.board->place_token(stranger, {1, 1});
    engine::SceneTree tree;
    auto& screen = tree.root().make_child<RunScreen>(media, layout_);
    screen.show_board(small.board);
    const RunLayout& l = screen.layout();
    engine::SurfacePtr shot = shoot(tree, "run_screen_unknown_kind.png");
    ASSERT_TRUE(shot);
    const SDL_Rect empty = box(l.cell_rect({0, 1}), 4);
    const Rgba plain = pixel(shot.get(), empty.x + 2, empty.y + 2);
    const SDL_Rect cell = box(l.cell_rect({1, 1}), 10);
    EXPECT_GT(count_drawn(shot.get(), cell, plain), cell.w * cell.h / 3);
    EXPECT_LT(count_colourful(shot.get(), cell), cell.w * cell.h / 20);
    ASSERT_NE(screen.piece_view(stranger), nullptr);
}

// A whole standard run started from its seed (its start's decisions take their defaults) and
// played by mouse: two placements and a merge, a heart lost. The board in the run's colour, the
// pieces where the run put them, the counter, the hearts, the first wave's bar and a card.
TEST_P(RunScreenShot, ShowsAPlayedRunItsPiecesCounterHeartsAndCards) {
    RunOptions options;
    options.board = "RedBoard";
    options.seed = "SCREEN";
    view::run::testing::StartedRun started(media, layout_, options, "STATS_WAVE=Wave {X}\nLABEL_TURN=Turn {X}\n");
    engine::SceneTree& tree = started.tree;
    RunScreen& screen = *started.screen;
    view::run::testing::PointerScript& pointer = *started.pointer;
    const auto settle = [&] { started.settle(); };
    Main& main = started.run->main();
    ASSERT_EQ(main.game_state, GAME_STATES::game);
    const auto put = [&](BoardIndex cell) {
        auto piece = main.cards().get_token(1);
        main.tokens().place_token(piece, cell, false, true);
    };
    put({0, 3});
    put({1, 3});
    pointer.tap(pointer.centre({0, 0}));
    settle();
    pointer.tap(pointer.centre({2, 1}));
    settle();
    pointer.drag(BoardIndex{0, 3}, BoardIndex{1, 3});
    settle();
    main.change_health(3);
    settle();
    ASSERT_TRUE(main.board().get_token({0, 0}).get());
    ASSERT_TRUE(main.board().get_token({2, 1}).get());
    ASSERT_FALSE(main.board().get_token({0, 3}).get());
    ASSERT_EQ(main.health(), 3);
    EXPECT_EQ(screen.hud().actions_text(), std::to_string(main.timer));
    EXPECT_EQ(main.timer, main.timer_max_count - 3);
    EXPECT_EQ(screen.hud().wave_text(), "Wave 1");
    const RunLayout& l = screen.layout();

    engine::SurfacePtr shot = shoot(tree, "run_played.png");
    ASSERT_TRUE(shot);
    // The frame in the red board's colour "#ff6d79", the wave bar in the first wave's "#78ce46".
    const engine::Rect frame = l.board_frame();
    const Rgba edge = pixel(shot.get(), static_cast<int>(frame.x + 6), static_cast<int>(frame.y + 6));
    EXPECT_NEAR(edge.r, 0xff, 8);
    EXPECT_NEAR(edge.g, 0x6d, 8);
    EXPECT_NEAR(edge.b, 0x79, 8);
    // The bar's corner lies under the vignette's top edge, a few per cent darker.
    const Rgba bar = pixel(shot.get(), static_cast<int>(l.wave_bar.x + 5), static_cast<int>(l.wave_bar.y + 5));
    EXPECT_NEAR(bar.r, 0x78, 12);
    EXPECT_NEAR(bar.g, 0xce, 12);
    EXPECT_NEAR(bar.b, 0x46, 12);
    const SDL_Rect empty = box(l.cell_rect({3, 0}), 4);
    const Rgba plain = pixel(shot.get(), empty.x + 2, empty.y + 2);
    EXPECT_EQ(count_drawn(shot.get(), empty, plain), 0);
    EXPECT_EQ(count_drawn(shot.get(), box(l.cell_rect({0, 3}), 4), plain), 0);
    for (BoardIndex cell : {BoardIndex{0, 0}, BoardIndex{2, 1}, BoardIndex{1, 3}})
        EXPECT_GT(count_drawn(shot.get(), box(l.cell_rect(cell), 15), plain), 3000) << cell.reading_position();
    for (int i = 0; i < 4; ++i) {
        const auto& h = screen.hud().heart(i);
        const float s = h.size().x * 0.3f;
        const SDL_Rect heart{static_cast<int>(h.position().x - s), static_cast<int>(h.position().y - s),
                             static_cast<int>(2 * s), static_cast<int>(2 * s)};
        if (i < 3) EXPECT_GT(count_colourful(shot.get(), heart), 100) << i;
        else EXPECT_LT(count_colourful(shot.get(), heart), 20);
    }

    screen.deck().open();
    engine::SurfacePtr deck = shoot(tree, "run_played_deck.png", 20);
    ASSERT_TRUE(deck);
    const engine::Rect card = l.deck_cards[0];
    const CardView& first = screen.deck().card(1);
    EXPECT_EQ(first.tier_text(), "1");
    const engine::Vec2 picture = first.picture().position() + card.position();
    const Rgba middle = pixel(deck.get(), static_cast<int>(card.x + 20), static_cast<int>(card.y + card.h - 20));
    EXPECT_GT(count_drawn(deck.get(), SDL_Rect{static_cast<int>(picture.x - 30), static_cast<int>(picture.y - 30), 60, 60},
                          middle),
              2000);
}

// A standard run on its first wave with three enemies in the row, one of them just hit: the three
// figures stand at the layout's places, the fourth place is empty, and the hit number rises over
// the hit enemy.
TEST_P(RunScreenShot, ShowsARunWithThreeEnemiesAndAHitNumberInFlight) {
    RunOptions options;
    options.seed = "ENEMIES";
    view::run::testing::StartedRun started(media, layout_, options);
    engine::SceneTree& tree = started.tree;
    RunScreen& screen = *started.screen;
    view::run::testing::PointerScript& pointer = *started.pointer;
    Main& main = started.run->main();
    ASSERT_EQ(main.game_state, GAME_STATES::game);
    SpawnOptions tough;
    tough.custom_health = 30;
    // Without their abilities: none of them changes the hit.
    tough.abilities = false;
    for (const char* kind : {"Spider", "T-Rex"})
        if (main.enemies().get_alive_enemies().size() < 3) main.enemies().spawn_enemy(kind, tough);
    started.settle();
    const auto& row = main.enemies().places();
    ASSERT_TRUE(row[0] && row[1] && row[2]);
    ASSERT_FALSE(row[3]);
    ASSERT_EQ(screen.enemy_row().figure_count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const view::EnemyFigure* figure = screen.enemy_row().figure(Handle<Enemy>(row[i]));
        ASSERT_NE(figure, nullptr) << i;
        EXPECT_EQ(figure->global_transform().apply({}), screen.layout().enemy_places[i].center()) << i;
    }
    main.enemies().damage(*row[1], 12, nullptr);
    pointer.frames(4);

    engine::SurfacePtr shot = shoot(tree, "run_enemies_hit.png", 2);
    ASSERT_TRUE(shot);
    const RunLayout& l = screen.layout();
    const engine::Vec2 empty_place = l.enemy_places[3].center();
    const Rgba behind = pixel(shot.get(), static_cast<int>(empty_place.x), static_cast<int>(empty_place.y));
    const auto around = [](engine::Vec2 at, int half) {
        return SDL_Rect{static_cast<int>(at.x) - half, static_cast<int>(at.y) - half, 2 * half, 2 * half};
    };
    // The hit shakes the screen a little: the pictures are looked for around their places.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GT(count_drawn(shot.get(), around(l.enemy_places[i].center(), 50), behind), 2500) << i;
    }
    EXPECT_LT(count_drawn(shot.get(), around(empty_place, 50), behind), 20);
    EXPECT_EQ(screen.enemy_row().figure(Handle<Enemy>(row[1]))->health_label().text(), "18");

    // The number "12" is in flight, drawn in light pixels where it stands.
    const engine::LabelNode* number = nullptr;
    for (const auto& marker : screen.enemy_row().hit_numbers().children())
        for (const auto& child : marker->children())
            if (const auto* label = dynamic_cast<const engine::LabelNode*>(child.get()); label && label->text() == "12")
                number = label;
    ASSERT_NE(number, nullptr);
    const engine::Vec2 at = number->global_transform().apply({});
    const SDL_Rect marker{static_cast<int>(at.x) - 60, static_cast<int>(at.y) - 50, 120, 100};
    int light = 0;
    for (int y = std::max(0, marker.y); y < std::min(shot->h, marker.y + marker.h); ++y)
        for (int x = std::max(0, marker.x); x < std::min(shot->w, marker.x + marker.w); ++x) {
            const Rgba p = pixel(shot.get(), x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++light;
        }
    EXPECT_GT(light, 60);
}

// Of the hearts that change, only the one the rules name pops: from 3 to 1 the second, and a
// heart won back at 3 the third.
// The boss chain on screen: Eternity, hidden in its Smoke, has just called up Chill into its
// place. Both figures stand at their places with their ability icons drawn over them: Chill's Ice
// Cube with its 2 charges, Eternity's Smoke and its next link, Blushing, leftmost.
TEST_P(RunScreenShot, ShowsABossWithItsAbilityIconsBesideTheImmuneEternity) {
    RunOptions options;
    options.seed = "BOSS";
    view::run::testing::StartedRun started(media, layout_, options);
    engine::SceneTree& tree = started.tree;
    RunScreen& screen = *started.screen;
    Main& main = started.run->main();
    ASSERT_EQ(main.game_state, GAME_STATES::game);
    for (const auto& enemy : main.enemies().get_alive_enemies()) main.enemies().runaway(enemy);
    main.enemies().empty_space_fix_animate();
    SpawnOptions first_cycle;
    first_cycle.custom_health = 2584;
    const std::shared_ptr<Enemy> eternity = main.enemies().spawn_enemy("Eternity", first_cycle);
    ASSERT_TRUE(eternity);
    eternity->turn_end();
    main.run_event_list_out();
    main.enemies().take_action();
    started.settle();

    const auto& row = main.enemies().places();
    ASSERT_TRUE(row[0] && row[1]);
    ASSERT_EQ(row[0]->_name, "Chill");
    ASSERT_EQ(row[1], eternity);
    EXPECT_TRUE(row[0]->_is_boss);
    EXPECT_TRUE(eternity->immune);

    struct Expected {
        std::shared_ptr<Enemy> enemy;
        std::vector<std::string> icons;  // left to right
        std::vector<std::int64_t> powers;
    };
    const Expected expected[] = {{row[0], {"IceCube"}, {2}}, {eternity, {"Blushing", "Smoke"}, {0, 0}}};
    engine::SurfacePtr shot = shoot(tree, "run_boss_chain.png", 2);
    ASSERT_TRUE(shot);
    const RunLayout& l = screen.layout();
    const engine::Vec2 empty_place = l.enemy_places[3].center();
    const Rgba behind = pixel(shot.get(), static_cast<int>(empty_place.x), static_cast<int>(empty_place.y));
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].enemy->_name);
        const EnemyFigure* figure = screen.enemy_row().figure(Handle<Enemy>(expected[i].enemy));
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->global_transform().apply({}), l.enemy_places[i].center());
        const auto shown = figure->shown_abilities();
        ASSERT_EQ(shown.size(), expected[i].icons.size());
        for (std::size_t k = 0; k < shown.size(); ++k) {
            EXPECT_EQ(shown[k].name, expected[i].icons[k]);
            EXPECT_EQ(shown[k].power, expected[i].powers[k]);
            // Each icon is drawn where it stands over its enemy.
            const engine::Vec2 at = figure->global_transform().apply({shown[k].x, EnemyFigure::kAbilityRowY});
            const SDL_Rect icon{static_cast<int>(at.x) - 12, static_cast<int>(at.y) - 12, 24, 24};
            EXPECT_GT(count_drawn(shot.get(), icon, behind), 100) << shown[k].name;
        }
    }
}

TEST_P(RunScreenShot, OnlyTheHeartTheRulesNamePops) {
    engine::SceneTree tree;
    auto& screen = tree.root().make_child<RunScreen>(media, layout_);
    screen.hud().set_health(3);
    const auto scales = [&] {
        std::vector<float> seen;
        for (int i = 0; i < 4; ++i) seen.push_back(screen.hud().heart(i).scale().x);
        return seen;
    };
    EXPECT_EQ(scales(), (std::vector<float>{1, 1, 1, 1}));
    screen.play(Cue{HeartsCue{1, -2, 1}, true});
    EXPECT_EQ(scales(), (std::vector<float>{1, 1.4f, 1, 1}));
    EXPECT_EQ(screen.hud().health(), 1);
    for (int i = 0; i < 30; ++i) tree.process(1.0 / 60);
    screen.play(Cue{HeartsCue{3, 2, 2}, true});
    EXPECT_EQ(scales(), (std::vector<float>{1, 1, 1.4f, 1}));
}

// The rules tell the board and the wave; the screen picks their colours: each board its own tint,
// one grey for every board in dark mode, and no change while the board is still "Random" or names
// no board. The wave bar takes a colour per wave 1 to 15, black beyond, dark grey in dark mode.
TEST_P(RunScreenShot, TheThemeCuesTintTheBoardAndTheWaveBarByTheBoardTheWaveAndDarkMode) {
    engine::SceneTree tree;
    auto& screen = tree.root().make_child<RunScreen>(media, layout_);
    const auto hex = [](const char* text) { return *engine::Color::from_hex(text); };
    struct TintCase {
        BoardTintCue cue;
        const char* tint;
    };
    const TintCase tints[] = {
        {{"RedBoard", false}, "#ff6d79"},   {{std::nullopt, false}, "#ff6d79"}, {{"Swarm", false}, "#ff6d79"},
        {{"TealBoard", false}, "#72ccb4"},  {{std::nullopt, true}, "#595959"},  {{"BlueBoard", true}, "#595959"},
        {{"MagentaBoard", false}, "#ff4381"},
    };
    for (const TintCase& c : tints) {
        screen.play(Cue{c.cue});
        EXPECT_EQ(screen.board_view().tint(), hex(c.tint)) << c.cue.board.value_or("none") << " " << c.cue.dark_mode;
    }
    struct WaveCase {
        WaveColourCue cue;
        const char* fill;
    };
    const WaveCase waves[] = {
        {{0, false}, "#000000"}, {{1, false}, "#78ce46"},  {{8, false}, "#c56239"},
        {{15, false}, "#b337a3"}, {{16, false}, "#000000"}, {{4, true}, "#212121"},
    };
    for (const WaveCase& c : waves) {
        screen.play(Cue{c.cue});
        EXPECT_EQ(screen.hud().wave_fill(), hex(c.fill)) << c.cue.wave << " " << c.cue.dark_mode;
    }
}

// The rules' enemy cues, played through the run screen, reach its enemy row and its camera.
TEST_P(RunScreenShot, PlaysTheEnemyCuesOnItsEnemyRowInTheLayoutsPlaces) {
    tierfall::testing::FakeEnemyRun enemy_run;
    EnemiesHolder holder{enemy_run};
    engine::SceneTree tree;
    auto& screen = tree.root().make_child<RunScreen>(media, layout_);
    const auto enemies = tierfall::testing::fill_row(holder, {"Ant", "Spider"}, 20);
    const auto play_all = [&] {
        std::vector<PlayingCue> playing;
        for (const Cue& cue : enemy_run.recording.cues()) playing.push_back(screen.play(cue));
        enemy_run.recording.clear();
        return playing;
    };
    const auto advance = [&](double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) tree.process(1.0 / 60);
    };

    std::vector<PlayingCue> arrivals = play_all();
    ASSERT_FALSE(arrivals.empty());
    // The walk in takes its time, and the cue is over when it is.
    EXPECT_TRUE(std::any_of(arrivals.begin(), arrivals.end(), [](const PlayingCue& c) { return !c.done(); }));
    advance(EnemyRowView::kMoveSeconds + 0.2);
    EXPECT_TRUE(std::all_of(arrivals.begin(), arrivals.end(), [](const PlayingCue& c) { return c.done(); }));
    ASSERT_EQ(screen.enemy_row().figure_count(), 2u);
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        const EnemyFigure* figure = screen.enemy_row().figure(Handle<Enemy>(enemies[i]));
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->global_transform().apply({}), screen.layout().enemy_places[i].center()) << i;
    }

    // A hit shakes the whole screen, and at 3.0 or faster it no longer does: the row follows the
    // screen's speed.
    holder.damage(*enemies[0], 7, nullptr);
    play_all();
    EXPECT_EQ(screen.enemy_row().figure(Handle<Enemy>(enemies[0]))->health_label().text(), "13");
    EXPECT_TRUE(screen.camera().shaking());
    advance(1.0);
    EXPECT_FALSE(screen.camera().shaking());
    screen.play(Cue{AnimationSpeedCue{3.0}, false});
    EXPECT_EQ(screen.enemy_row().presentation().speed.value(), 3.0);
    holder.damage(*enemies[1], 3, nullptr);
    play_all();
    EXPECT_FALSE(screen.camera().shaking());
}

INSTANTIATE_TEST_SUITE_P(Layouts, RunScreenShot, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         [](const auto& param_info) { return param_info.param == engine::Layout::Phone ? "Phone" : "Desktop"; });

}  // namespace
