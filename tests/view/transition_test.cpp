// The transition drawn headless in both layouts: it covers a screen with a hint from the
// player's pool, says when the screen is covered and uncovered, and switches the music.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input.hpp"
#include "engine/music.hpp"
#include "engine/node.hpp"
#include "rules/core/translations.hpp"
#include "rules/progression/player_progression.hpp"
#include "tests/assets.hpp"
#include "tests/engine/headless.hpp"
#include "tests/view/recording_sink.hpp"
#include "view/transition.hpp"

namespace tierfall::view {
namespace {

using engine::Vec2;
using engine::testing::count_drawn;
using engine::testing::pixel;
using engine::testing::Rgba;

// Stands in for the music output and keeps the name of each track the player starts, in order.
// Stops leave no trace, so the list is a history of starts and not what is playing now.
struct RecordingMusic : engine::MusicOutput {
    std::vector<std::string> started;
    void start(std::string_view track) override { started.emplace_back(track); }
    void stop() override {}
};

// The first colour is painted by the fixture, the second is the one the cover is expected to have.
// Their channels differ by 18 + 146 + 57 = 221 in sum, so near() cannot take one for the other.
const Rgba kScreen{40, 170, 90, 255};
const Rgba kCover{22, 24, 33, 255};

// Sums the three channel differences and ignores alpha: (26, 28, 36) is 11 away from kCover and
// passes, (26, 28, 37) is 12 away and does not.
bool near(Rgba a, Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 12; }

// Puts a transition over a plain one-colour screen, so how far the cover has come can be read as
// shares of two known colours. Time moves only through advance(), and shot() draws whatever state
// that left.
class TransitionShot : public engine::testing::Headless, public ::testing::WithParamInterface<engine::Layout> {
protected:
    void SetUp() override {
        layout_ = GetParam();
        Headless::SetUp();
        ASSERT_TRUE(english.parse(tierfall::testing::read_asset("i18n/en.txt")));
        const SDL_Point size = engine::design_size(layout_);
        design = Vec2{static_cast<float>(size.x), static_cast<float>(size.y)};
        // Added before the transition, so that the cover is drawn over it.
        tree.root().make_child<engine::ColorRect>(
            "Screen", design, engine::Color::rgb8(static_cast<std::uint8_t>(kScreen.r), static_cast<std::uint8_t>(kScreen.g),
                                                  static_cast<std::uint8_t>(kScreen.b)));
        transition = &tree.root().make_child<Transition>(
            media, design, PlayerProgression().record(),
            [this](std::string_view key) { return english.translate(key); }, &sounds.sink, &music);
        // Counting the signals, and not just noting them, also catches one that is sent twice.
        transition->transitioned_in.connect([this] { ++covered; });
        transition->transitioned_out.connect([this] { ++uncovered; });
    }
    // Steps of a sixtieth of a second, rounded up to whole steps. The 1e-9 keeps rounding errors
    // from adding one: 0.05 seconds is three steps, and so is 0.04.
    void advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) tree.process(1.0 / 60);
    }
    // The screen's rectangle covers the whole view, so each shot draws over the last one.
    engine::SurfacePtr shot() {
        tree.draw(app.renderer());
        return frame();
    }
    // The shares of the screen's pixels that show the screen and the cover.
    std::pair<double, double> shares(SDL_Surface* s) {
        // Samples every seventh pixel both ways, about one in 49. A pixel near neither colour,
        // such as a hint letter, counts only in the total, so the two shares need not add up to 1.
        int screen = 0, cover = 0, all = 0;
        for (int y = 0; y < s->h; y += 7) {
            for (int x = 0; x < s->w; x += 7) {
                const Rgba p = pixel(s, x, y);
                screen += near(p, kScreen);
                cover += near(p, kCover);
                ++all;
            }
        }
        return {static_cast<double>(screen) / all, static_cast<double>(cover) / all};
    }

    TranslationTable english;
    Vec2 design;
    engine::SceneTree tree;
    testing::RecordingSink sounds;
    RecordingMusic music_output;
    engine::MusicPlayer music{music_output};
    Transition* transition = nullptr;
    int covered = 0;
    int uncovered = 0;
};

TEST_P(TransitionShot, CoversTheScreenWithAHintAndUncoversIt) {
    transition->transition_in_with_hint();
    EXPECT_EQ(transition->state(), Transition::State::FadingIn);
    EXPECT_EQ(sounds.names(), std::vector<std::string>{"swoosh"});
    EXPECT_EQ(music_output.started, std::vector<std::string>{"nature"});
    // The hint is the English text of one of a new player's hints.
    std::vector<std::string> texts;
    // Any unlocked hint may be picked, so the text is looked for among all of them instead of
    // being fixed.
    for (const Hint& hint : transition->hints().unlocked_hints) texts.push_back(english.translate(hint._text));
    EXPECT_NE(std::find(texts.begin(), texts.end(), transition->hint_text()), texts.end()) << transition->hint_text();

    // Halfway the cover has come in from the top-left corner only.
    advance(Transition::kFadeSeconds / 2);
    EXPECT_EQ(covered, 0);
    auto half = shot();
    ASSERT_TRUE(half);
    const auto [screen_half, cover_half] = shares(half.get());
    EXPECT_GT(screen_half, 0.2);
    EXPECT_GT(cover_half, 0.01);
    // The middle of the first cell must already be covered while the opposite corner still shows
    // the screen, which pins the direction of the fade.
    const int cell = static_cast<int>(transition->cover().cell());
    EXPECT_TRUE(near(pixel(half.get(), cell / 2, cell / 2), kCover));
    EXPECT_TRUE(near(pixel(half.get(), half->w - 3, half->h - 3), kScreen));

    // The extra 0.05 seconds is three more steps, so step rounding cannot leave the fade just
    // short of its end.
    advance(Transition::kFadeSeconds / 2 + 0.05);
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(transition->state(), Transition::State::Covered);
    auto full = shot();
    ASSERT_TRUE(full);
    // Nothing of the screen shows; the hint stands in light letters inside its box.
    EXPECT_EQ(shares(full.get()).first, 0.0);
    const engine::Rect& box = transition->hint_label().box();
    EXPECT_GT(count_drawn(full.get(), engine::testing::box(box), kCover), 300);
    // From the top of the view to 10 pixels above the hint's box there may be nothing but the
    // exact cover colour.
    EXPECT_EQ(count_drawn(full.get(), SDL_Rect{0, 0, full->w, static_cast<int>(box.y) - 10}, kCover), 0);
    EXPECT_LE(box.x + box.w, design.x);
    std::string error;
    // The layout is part of the file name, so the two runs of this test keep separate pictures.
    const std::string name = GetParam() == engine::Layout::Phone ? "phone" : "desktop";
    EXPECT_TRUE(app.save_screenshot(::testing::TempDir() + "tierfall_transition_" + name + ".png", error)) << error;

    transition->transition_out_with_hint();
    advance(Transition::kFadeSeconds + 0.05);
    EXPECT_EQ(uncovered, 1);
    EXPECT_EQ(transition->state(), Transition::State::Idle);
    EXPECT_TRUE(transition->hint_text().empty());
    auto after = shot();
    ASSERT_TRUE(after);
    EXPECT_EQ(shares(after.get()).first, 1.0);
}

// Sends one and the same press before, during and after a transition, so the answer can change
// only with the transition's state.
TEST_P(TransitionShot, KeepsRunningWhileTheGameIsPausedAndHoldsInputMeanwhile) {
    const engine::InputEvent press{engine::InputEvent::Type::Pressed, engine::Action::LeftClick,
                                   engine::InputSource::Mouse, Vec2{10, 10}};
    EXPECT_FALSE(tree.dispatch_input(press));
    tree.set_paused(true);
    transition->transition_in();
    // The press is taken as soon as the transition has been asked for, before any step has run.
    EXPECT_TRUE(tree.dispatch_input(press));
    advance(Transition::kFadeSeconds + 0.05);
    EXPECT_EQ(covered, 1);
    // Without a hint nothing but the cover shows.
    auto full = shot();
    ASSERT_TRUE(full);
    EXPECT_EQ(count_drawn(full.get(), SDL_Rect{0, 0, full->w, full->h}, kCover), 0);
    transition->transition_out();
    advance(Transition::kFadeSeconds + 0.05);
    EXPECT_EQ(uncovered, 1);
    // The tree is still paused here, so it was the transition and not the pause that held the
    // press.
    EXPECT_FALSE(tree.dispatch_input(press));
}

INSTANTIATE_TEST_SUITE_P(Layouts, TransitionShot, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         [](const auto& param_info) { return param_info.param == engine::Layout::Phone ? "Phone" : "Desktop"; });

}  // namespace
}  // namespace tierfall::view
