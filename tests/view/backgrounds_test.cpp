// The run and menu backgrounds, the modal dimmer and the title: what they show, how they scroll,
// and their pixels drawn headless in both layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/input.hpp"
#include "engine/node.hpp"
#include "rules/core/manifest.hpp"
#include "rules/progression/player_progression.hpp"
#include "rules/progression/unlock_rules.hpp"
#include "tests/engine/headless.hpp"
#include "view/backgrounds.hpp"
#include "view/dimmer.hpp"
#include "view/title.hpp"

namespace tierfall::view {
namespace {

using engine::Vec2;
using engine::testing::pixel;
using engine::testing::Rgba;

// Figure kinds each have a scale of their own, from 0.8 to 1.3. "Nobody" stands for a name without
// one, which must come back as plain 1.0.
TEST(RunBackground, ScalesFiguresByKindAndCoversWideViews) {
    const std::pair<const char*, float> scales[] = {
        {"Ant", 0.8f}, {"Wraith", 0.9f}, {"Snowman", 1.0f}, {"Troll", 1.1f}, {"T-Rex", 1.3f}, {"Eternity", 1.3f},
        {"Nobody", 1.0f},
    };
    for (const auto& [enemy, scale] : scales) EXPECT_FLOAT_EQ(RunBackground::figure_scale(enemy), scale) << enemy;
    const std::pair<Vec2, float> views[] = {
        {{1080, 1920}, 1.0472f}, {{720, 1340}, 1.0f}, {{600, 1000}, 1.1167f}, {{720, 1600}, 1.0f},
    };
    // The expected values agree with fitting the view to a height of 1340 and dividing its width
    // by 720, never below 1. So 600x1000 becomes 804 wide and gives 804 / 720 = 1.1167, while
    // 720x1600 becomes only 603 wide and stays at 1. For 1080x1920 that sum gives 1.0469, within
    // the tolerance of the 1.0472 listed.
    for (const auto& [view, scale] : views)
        EXPECT_NEAR(RunBackground::phone_scale(view), scale, 1e-3) << view.x << "x" << view.y;
}

TEST(VignetteFrame, GrowsTheViewAndKeepsANarrowViewWideEnough) {
    struct Case {
        Vec2 view, centre;
        engine::Rect frame;
    };
    // Each frame is 1.05 times the view, but its width is at least 0.7 of its own height.
    // 1920x1080 simply grows to 2016x1134; 600x1000 grows to a height of 1050, where 630 would be
    // too narrow, so the width becomes 0.7 * 1050 = 735. The frame sits evenly about the centre
    // given: 300 - 735 / 2 = -67.5.
    const Case cases[] = {
        {{600, 1000}, {300, 500}, {-67.5f, -25, 735, 1050}},
        {{1920, 1080}, {960, 540}, {-48, -27, 2016, 1134}},
        {{720, 1340}, {0, 0}, {-492.45f, -703.5f, 984.9f, 1407}},
    };
    for (const Case& c : cases) {
        const engine::Rect frame = vignette_frame(c.view, c.centre);
        EXPECT_NEAR(frame.x, c.frame.x, 0.01) << c.view.x;
        EXPECT_NEAR(frame.y, c.frame.y, 0.01) << c.view.x;
        EXPECT_NEAR(frame.w, c.frame.w, 0.01) << c.view.x;
        EXPECT_NEAR(frame.h, c.frame.h, 0.01) << c.view.x;
    }
}

// The wave's distinct kinds in the order they first come.
std::vector<std::string> kinds_of(const WaveTable& table, int key) {
    // A vector searched linearly rather than a set, because the position matters: the first kind
    // belongs to group 1, the second to group 2. Entries Ant, Snail, Ant give Ant, Snail.
    std::vector<std::string> kinds;
    for (const WaveEntry& entry : table.wave(key))
        if (std::find(kinds.begin(), kinds.end(), entry.kind) == kinds.end()) kinds.push_back(entry.kind);
    return kinds;
}

// Runs each test once per layout, with a fresh tree every time since gtest builds a new fixture
// object for each test. Tests add nodes sized by `design`, then compare the pixels that shot()
// brings back.
class Backgrounds : public engine::testing::Headless, public ::testing::WithParamInterface<engine::Layout> {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, so that the layout is already chosen when that runs;
        // the design size below is read from it as well.
        layout_ = GetParam();
        Headless::SetUp();
        const SDL_Point size = engine::design_size(layout_);
        design = Vec2{static_cast<float>(size.x), static_cast<float>(size.y)};
    }
    // What the tree draws (over what it drew before: a test's tree covers the whole view).
    engine::SurfacePtr shot() {
        // Only draws, without processing the tree, so a test can take several shots of one moment;
        // time moves on only where it calls process().
        tree.draw(app.renderer());
        return frame();
    }
    Vec2 design;
    engine::SceneTree tree;
};

// Checks which figures the groups take from a wave table first, then that they show up in the
// pixels and move. The drawing is done after the second set_sprites, so it shows the mixed state
// that call leaves behind.
TEST_P(Backgrounds, TheRunBackgroundShowsTheFiguresOfTheWavesEntry) {
    // A known flat colour behind the figures, so that a pixel differing from it must have been
    // drawn by the background.
    const SDL_Color plain{32, 36, 48, 255};
    tree.root().make_child<engine::ColorRect>("Plain", design, engine::Color::rgb8(plain.r, plain.g, plain.b));
    auto& background = tree.root().make_child<RunBackground>(media, GetParam());
    const WaveTable& table = wave_phase_table(WavePhase::wave_phase_1);
    // Wave 16 reads the table's wave 1.
    background.set_sprites(table, 16);
    const std::vector<std::string> kinds = kinds_of(table, 1);
    // Stops the test here if the wave is too short, since kinds[0] to kinds[2] are indexed below.
    ASSERT_GE(kinds.size(), 3u);
    for (int group = 1; group <= 3; ++group) {
        const auto figures = background.group(group);
        ASSERT_FALSE(figures.empty()) << group;
        const float scale = RunBackground::figure_scale(kinds[static_cast<std::size_t>(group - 1)]);
        for (const engine::PictureNode* figure : figures) {
            EXPECT_EQ(figure->picture(), kinds[static_cast<std::size_t>(group - 1)]) << group;
            EXPECT_FLOAT_EQ(figure->scale().x, scale);
            EXPECT_FLOAT_EQ(figure->scale().y, scale);
            EXPECT_EQ(figure->name().front(), static_cast<char>('0' + group));
        }
    }
    // A table entry of two kinds leaves group 3 as it was.
    std::array<std::vector<WaveEntry>, kBossKey> waves;
    // Index 0 of the array is what wave 1 reads. Ant comes twice, so the three entries make only
    // two distinct kinds.
    waves[0] = {{"Ant", 2}, {"Snail", 1}, {"Ant", 1}};
    background.set_sprites(WaveTable(waves), 1);
    EXPECT_EQ(background.group(1).front()->picture(), "Ant");
    EXPECT_EQ(background.group(2).front()->picture(), "Snail");
    EXPECT_EQ(background.group(3).front()->picture(), kinds[2]);

    // The figures are drawn faintly over the whole screen and drift down->
    auto before = shot();
    ASSERT_TRUE(before);
    int marked = 0, cells = 0;
    for (int y = 0; y < before->h; y += 8)
        for (int x = 0; x < before->w; x += 8) {
            const Rgba p = pixel(before.get(), x, y);
            // A sample counts once its three channel differences add up to more than 6, so a shift
            // of 2 in each channel is still taken as plain.
            marked += std::abs(p.r - plain.r) + std::abs(p.g - plain.g) + std::abs(p.b - plain.b) > 6;
            ++cells;
        }
    // The figures must mark more than a fiftieth of the samples but less than a third. A 1920x1080
    // frame gives 240 * 135 = 32400 samples, so between 648 and 10800 of them: enough to be seen,
    // too few to hide the screen.
    EXPECT_GT(marked, cells / 50) << cells;
    EXPECT_LT(marked, cells / 3) << cells;
    std::string error;
    EXPECT_TRUE(app.save_screenshot(::testing::TempDir() + "tierfall_run_background.png", error)) << error;
    // Taken through the global transform, so the drift is seen whether the figure itself moves or
    // a node above it does.
    const Vec2 start = background.group(1).front()->global_transform().apply({0, 0});
    tree.process(1.0);
    const Vec2 moved = background.group(1).front()->global_transform().apply({0, 0});
    EXPECT_GT(moved.y, start.y);
}

// Follows one dimmer through open, hidden, shown again, closed and slowly opened. Half-opaque
// black over a grey of 200 gives 100, so the red channel alone tells the state.
TEST_P(Backgrounds, TheDimmerDarkensEverythingBelowItWhileOpen) {
    auto& below = tree.root().make_child<engine::ColorRect>("Below", design, engine::Color::rgb8(200, 200, 200));
    (void)below;
    auto& dimmer = tree.root().make_child<Screen>(design, engine::Color{0, 0, 0, 0.5f});
    auto& panel = tree.root().make_child<engine::Node>("Panel");
    // The centre and two opposite corners, so a dimmer that misses part of the view is caught. The
    // values are returned as plain ints, which lets the surface passed in be a temporary.
    const auto centre_and_corners = [&](SDL_Surface* s) {
        return std::vector<int>{pixel(s, s->w / 2, s->h / 2).r, pixel(s, 0, 0).r, pixel(s, s->w - 1, s->h - 1).r};
    };
    EXPECT_EQ(centre_and_corners(shot().get()), (std::vector<int>{200, 200, 200}));

    dimmer.open(&panel);
    EXPECT_TRUE(dimmer.is_open());
    EXPECT_EQ(dimmer.next_to_close(), &panel);
    for (const int r : centre_and_corners(shot().get())) EXPECT_NEAR(r, 100, 3);
    // Far larger than the view, centred on the origin.
    EXPECT_FLOAT_EQ(dimmer.size().x, design.x * 16);
    // A span of 16 views that starts 8 views before the origin has its middle at 0; for a height
    // of 1080 the top edge lies at -8640.
    EXPECT_FLOAT_EQ(dimmer.position().y, -design.y * 8);

    // Hiding is not closing: the dimmer stops darkening but still counts as open, while close()
    // also forgets the node it was opened for.
    dimmer.invis(true);
    EXPECT_TRUE(dimmer.is_open());
    EXPECT_EQ(centre_and_corners(shot().get()), (std::vector<int>{200, 200, 200}));
    dimmer.invis(false);
    dimmer.close();
    EXPECT_FALSE(dimmer.is_open());
    EXPECT_EQ(dimmer.next_to_close(), nullptr);
    EXPECT_EQ(centre_and_corners(shot().get()), (std::vector<int>{200, 200, 200}));

    // The slow opening fades in over half a second and then finishes.
    bool opened = false;
    // The lambda captures nothing and takes pointers instead: parameters are copied into the
    // coroutine's frame, whereas captures would live in the closure, a temporary gone before the
    // task resumes.
    tree.root().start([](Screen* screen, bool* done) -> engine::Task<> {
        co_await screen->open_slow();
        *done = true;
    }(&dimmer, &opened));
    tree.process(1.0 / 60);
    // Halfway through, the black is at about 0.25, which leaves 200 * 0.75 = 150. The sixtieth of
    // a second before it may darken that by some 3 more, hence the wider tolerance of 6.
    tree.process(Screen::kSlowSeconds / 2);
    EXPECT_FALSE(opened);
    EXPECT_NEAR(pixel(shot().get(), 5, 5).r, 150, 6);
    // Another full duration overshoots the end, so this also checks that the fade stops at its
    // half opacity and goes no darker.
    tree.process(Screen::kSlowSeconds);
    EXPECT_TRUE(opened);
    EXPECT_NEAR(pixel(shot().get(), 5, 5).r, 100, 3);
}

// The lambda ends each test's name in Phone or Desktop instead of an index, so a failure tells its
// layout.
INSTANTIATE_TEST_SUITE_P(Layouts, Backgrounds, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         [](const auto& param_info) { return param_info.param == engine::Layout::Phone ? "Phone" : "Desktop"; });

// A parent that keeps what its dimmer hands it.
struct Popup : engine::Node, GuiEventHandler {
    // Copies, in the order they arrive, so they can be read after the dispatch is over.
    std::vector<engine::InputEvent> events;
    void handle_gui_event(const engine::InputEvent& event) override { events.push_back(event); }
};

TEST(Screen, TakesPointerInputWhileShownAndHandsItToItsParent) {
    engine::SceneTree tree;
    auto& popup = tree.root().make_child<Popup>();
    auto& dimmer = popup.make_child<Screen>(Vec2{100, 100});
    const engine::InputEvent click{engine::InputEvent::Type::Released, engine::Action::LeftClick,
                                   engine::InputSource::Touch, Vec2{50, 50}};
    const engine::InputEvent key{engine::InputEvent::Type::Pressed, engine::Action::Esc, engine::InputSource::Keyboard,
                                 Vec2{}};
    EXPECT_FALSE(tree.dispatch_input(click));
    dimmer.open();
    EXPECT_TRUE(tree.dispatch_input(click));
    // A key is not pointer input: it passes the open dimmer and never reaches the popup, which is
    // why one event is expected next.
    EXPECT_FALSE(tree.dispatch_input(key));
    ASSERT_EQ(popup.events.size(), 1u);
    EXPECT_EQ(popup.events[0].pointer.x, 50);
    // Without a handling parent the input is still held back from what lies below.
    auto& plain = tree.root().make_child<Screen>(Vec2{100, 100});
    plain.open();
    EXPECT_TRUE(tree.dispatch_input(click));
}

class MenuBackgrounds : public engine::testing::Headless {};

TEST_F(MenuBackgrounds, AColumnFillsTheViewHeightAndWrapsAround) {
    const std::vector<std::string> tokens = {"Apple", "One", "Duck", "Shell", "Fish"};
    // One seeded generator serves both columns in turn, so their orders come out the same on every
    // run of the test.
    RandomGenerator random(3);
    auto down = std::make_shared<MenuBackgroundColumn>(media, 1080, tokens, random);
    auto up = std::make_shared<MenuBackgroundColumn>(media, 1080, tokens, random, true);
    // Offsets 0 to 980, repeating every 1120 pixels.
    ASSERT_EQ(down->icons().size(), 8u);
    // Icons stand 140 apart: seven would cover only 980 of the 1080 pixels, so eight are needed,
    // and 8 * 140 = 1120.
    EXPECT_FLOAT_EQ(down->repeat(), 1120);
    // A multiset, so a token shown twice fails the comparison instead of vanishing into a set.
    std::multiset<std::string> shown;
    int blank = 0;
    for (engine::Node* icon : down->icons()) {
        const auto* picture = icon->find_as<engine::PictureNode>("Icon");
        ASSERT_NE(picture, nullptr);
        if (picture->picture().empty()) ++blank;
        else shown.insert(picture->picture());
    }
    // Each token once; the icons past the end of the list show nothing.
    EXPECT_EQ(shown, std::multiset<std::string>(tokens.begin(), tokens.end()));
    EXPECT_EQ(blank, 3);
    // 80 pixels a second, down or up; an icon leaving one end comes back at the other.
    const std::pair<MenuBackgroundColumn*, std::vector<float>> cases[] = {
        {down.get(), {80, 220, 360, 500, 640, 780, 920, -60}},
        {up.get(), {-80, 60, 200, 340, 480, 620, 760, 900}},
    };
    // After one second the last icon going down is at 980 + 80 = 1060 and wraps to 1060 - 1120 =
    // -60. Going up, the first is at -80, still short of wrapping.
    for (const auto& [column, ys] : cases) {
        column->process(1.0);
        for (std::size_t i = 0; i < ys.size(); ++i)
            EXPECT_NEAR(column->icons()[i]->position().y, ys[i], 1e-3) << column->reverse() << " " << i;
    }
    // With the second already played this makes 15 seconds, or 1200 pixels, which is past one
    // repeat of 1120, so the scroll must have wrapped to stay in range.
    for (int i = 0; i < 14; ++i) down->process(1.0);
    EXPECT_GE(down->scroll(), 0.0f);
    EXPECT_LT(down->scroll(), down->repeat());
}

TEST_F(MenuBackgrounds, ColumnsStandSideBySideEachWithItsOwnShuffle) {
    // The test's own copy of a new player's record; the unlock below changes it in place, and the
    // second token list is read from it afterwards.
    Metaprogression record = PlayerProgression().record();
    const Manifest manifest;
    const std::vector<std::string> starting = menu_background_tokens(record, manifest);
    ASSERT_FALSE(starting.empty());
    EXPECT_EQ(std::find(starting.begin(), starting.end(), "Mermaid"), starting.end());
    ASSERT_TRUE(unlock_unlockable(record, "Drinks"));
    const std::vector<std::string> tokens = menu_background_tokens(record, manifest);
    EXPECT_NE(std::find(tokens.begin(), tokens.end(), "Mermaid"), tokens.end());

    RandomGenerator random(11);
    auto background = std::make_shared<MenuBackground>(media, Vec2{1920, 1080}, tokens, random);
    const auto columns = background->columns();
    // Columns are 140 wide: 13 would reach only 1820 of the 1920 pixels, 14 reach 1960.
    ASSERT_EQ(columns.size(), 14u);
    std::set<std::string> tops;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_FLOAT_EQ(columns[i]->position().x, 140.0f * static_cast<float>(i));
        EXPECT_EQ(columns[i]->reverse(), i % 2 == 1);
        tops.insert(columns[i]->icons().front()->find_as<engine::PictureNode>("Icon")->picture());
    }
    // If every column used the same shuffle, the top icons would all match and the set would hold
    // a single name.
    EXPECT_GT(tops.size(), 3u);
}

TEST_F(MenuBackgrounds, ATitleTakesItsDefaultsAndKeepsItsTextOnOneLineOfItsBox) {
    const engine::TextStyle style{engine::FontRole::Display, 48, 0, engine::TextAlign::Centre};
    auto plain = std::make_shared<Title>(media, engine::Rect{0, 0, 300, 60}, style, Vec2{340, 30}, 50);
    auto named =
        std::make_shared<Title>(media, engine::Rect{0, 0, 300, 60}, style, Vec2{340, 30}, 50, "Collection", "Book");
    EXPECT_TRUE(plain->label().text().empty());
    EXPECT_TRUE(plain->icon().picture().empty());
    EXPECT_EQ(named->label().text(), "Collection");
    EXPECT_EQ(named->icon().picture(), "Book");
    EXPECT_EQ(named->label().font_size(), 48);
    named->label().set_text("A title far too long for the box it was given");
    // "Collection" fits at the style's 48, so that size is kept; the long text must shrink instead
    // of wrapping, and its width is then measured at the reduced size against the box's 300.
    EXPECT_LT(named->label().font_size(), 48);
    EXPECT_LT(media.text().line_width(named->label().text(), engine::FontRole::Display, named->label().font_size()), 300);
}

}  // namespace
}  // namespace tierfall::view
