// The main menu's hint panel headless in both layouts: where it lies and that its text stays
// inside it, a click (or the controller's press) showing another hint with the white flash, and
// the hints of something unlocked after the menu was made.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "rules/info/hints.hpp"
#include "tests/view/menu/menu_fixture.hpp"
#include "view/menu/menu.hpp"

namespace tierfall::view::menu::testing {
namespace {

using engine::testing::box;
using engine::testing::pixel;
using engine::testing::Rgba;

// Pixels of `box` within a little of `colour`.
int count_near(SDL_Surface* shot, const SDL_Rect& area, Rgba colour) {
    int count = 0;
    for (int y = std::max(0, area.y); y < std::min(shot->h, area.y + area.h); ++y)
        for (int x = std::max(0, area.x); x < std::min(shot->w, area.x + area.w); ++x) {
            const Rgba p = pixel(shot, x, y);
            if (std::abs(p.r - colour.r) + std::abs(p.g - colour.g) + std::abs(p.b - colour.b) < 60) ++count;
        }
    return count;
}

class HintPanelTest : public MenuViewTest {
  protected:
    static constexpr Rgba kInk{40, 36, 32};

    Menu& open_menu() { return tree.root().make_child<Menu>(media, layout, context()); }
    // The translated texts of the hints, those needing `unlockable` (empty: nothing).
    std::set<std::string> hints_needing(std::string_view unlockable) const {
        std::set<std::string> texts_of;
        for (const Hint& hint : HintDatabase::get_database())
            if (hint._unlockable_name == unlockable) texts_of.insert(texts.translate(hint._text));
        return texts_of;
    }
    // A point of the panel's fill, between its border and its text.
    engine::Vec2 fill_point(const engine::Rect& panel) const { return {panel.x + 14, panel.y + panel.h / 2}; }
    Rgba fill_at(SDL_Surface* shot, const engine::Rect& panel) const {
        const engine::Vec2 at = fill_point(panel);
        return pixel(shot, static_cast<int>(at.x), static_cast<int>(at.y));
    }
};

TEST_P(HintPanelTest, ThePanelLiesBelowTheButtonsWithAHintInsideIt) {
    Menu& m = open_menu();
    HintPanel& panel = m.hint();
    const engine::Rect& rect = panel.rect();
    EXPECT_EQ(rect, layout.hint);
    EXPECT_GE(rect.x, 0);
    EXPECT_GE(rect.y, 0);
    EXPECT_LE(rect.x + rect.w, layout.design.x);
    EXPECT_LE(rect.y + rect.h, layout.design.y);
    // The focus frame is drawn 6 pixels around each, so they keep more than that apart.
    const auto apart = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x + a.w + 12 <= b.x || b.x + b.w + 12 <= a.x || a.y + a.h + 12 <= b.y || b.y + b.h + 12 <= a.y;
    };
    for (const engine::Rect& other : {layout.title, layout.play_menu, layout.collection, layout.options, layout.quit,
                                      layout.credits, layout.language, layout.review})
        EXPECT_TRUE(apart(rect, other)) << other.x << "," << other.y;
    EXPECT_TRUE(hints_needing("").contains(panel.text())) << "'" << panel.text() << "' is a starting hint";
    EXPECT_EQ(panel.style(), HintPanel::kStyle);

    engine::SurfacePtr shot = shoot("menu_hint.png");
    const Rgba fill = fill_at(shot.get(), rect);
    EXPECT_EQ((std::vector<int>{fill.r, fill.g, fill.b}), (std::vector<int>{0xE8, 0xE2, 0xF4})) << "PanelSecondary";

    // The longest hint, and a text twice as long (a wordier language), stay inside the panel.
    std::string longest;
    for (const Hint& hint : HintDatabase::get_database())
        if (const std::string text = texts.translate(hint._text); text.size() > longest.size()) longest = text;
    int size = 0;
    for (const std::string& text : {longest, longest + " " + longest}) {
        SCOPED_TRACE(text);
        panel.set_text(text);
        if (size) {
            EXPECT_LT(panel.label().font_size(), size) << "drawn smaller";
        }
        size = panel.label().font_size();
        shot = shoot("menu_hint_long.png", 1);
        const SDL_Rect inside = box(rect, 6);
        const int letters = count_near(shot.get(), inside, kInk);
        EXPECT_GT(letters, 800) << "the hint's letters";
        EXPECT_EQ(letters, count_near(shot.get(), box(panel.label().box()), kInk)) << "no letter outside the text's box";
        const SDL_Rect band = box(engine::Rect{rect.x - 24, rect.y + rect.h, rect.w + 48, 24});
        EXPECT_EQ(count_near(shot.get(), band, kInk), 0) << "nothing runs out below the panel";
    }
}

TEST_P(HintPanelTest, InTheDarkThemeTheHintIsWrittenLight) {
    media.panels().set_theme(engine::Theme::Dark);
    Menu& m = open_menu();
    engine::SurfacePtr shot = shoot("menu_hint_dark.png");
    const SDL_Rect inside = box(m.hint().rect(), 6);
    EXPECT_GT(count_near(shot.get(), inside, Rgba{240, 236, 226}), 400);
    EXPECT_EQ(count_near(shot.get(), inside, kInk), 0);
}

TEST_P(HintPanelTest, AClickSoundsShowsAnotherHintAndFlashesThePanelWhite) {
    Menu& m = open_menu();
    HintPanel& panel = m.hint();
    const std::set<std::string> pool = hints_needing("");
    std::set<std::string> shown{panel.text()};
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(click(panel.rect()));
        EXPECT_TRUE(pool.contains(panel.text())) << panel.text();
        shown.insert(panel.text());
        draw_frames(12);
    }
    EXPECT_GT(shown.size(), 3u) << "each click draws a hint";
    EXPECT_EQ(recorded.named(sfx::kPress).size(), 6u);

    click(fill_point(panel.rect()));
    EXPECT_EQ(panel.style(), HintPanel::kFlashStyle);
    engine::SurfacePtr shot = shoot("menu_hint_flash.png", 3);
    Rgba fill = fill_at(shot.get(), panel.rect());
    EXPECT_EQ((std::vector<int>{fill.r, fill.g, fill.b}), (std::vector<int>{255, 255, 255})) << "white";
    shot = shoot("menu_hint_back.png", 4);
    EXPECT_EQ(panel.style(), HintPanel::kStyle) << "after a tenth of a second";
    fill = fill_at(shot.get(), panel.rect());
    EXPECT_EQ((std::vector<int>{fill.r, fill.g, fill.b}), (std::vector<int>{0xE8, 0xE2, 0xF4}));

    // A click during the flash starts it again.
    click(panel.rect());
    draw_frames(4);
    click(panel.rect());
    draw_frames(4);
    EXPECT_EQ(panel.style(), HintPanel::kFlashStyle);
    draw_frames(4);
    EXPECT_EQ(panel.style(), HintPanel::kStyle);
}

// The menu draws from the unlock records as they stand at each pick: a pack unlocked after the
// menu was made (a progression brought in, say) has its hint in the next pick.
TEST_P(HintPanelTest, EachPickSeesWhatWasUnlockedSinceTheMenuWasMade) {
    use_record(with_unlocks({"Worried"}));
    Menu& m = open_menu();
    HintPanel& panel = m.hint();
    const std::set<std::string> sports = hints_needing("Sports");
    ASSERT_EQ(sports.size(), 1u);
    std::set<std::string> allowed = hints_needing("");
    allowed.merge(hints_needing("Worried"));
    std::set<std::string> shown;
    for (int i = 0; i < 300; ++i) {
        m.press_hint();
        ASSERT_TRUE(allowed.contains(panel.text())) << "'" << panel.text() << "' is not unlocked yet";
        shown.insert(panel.text());
    }
    EXPECT_EQ(shown, allowed) << "every allowed hint comes in time";

    progression->import_record(with_unlocks({"Sports"}));
    ASSERT_TRUE(progression->is_unlocked("Sports"));
    bool came = false;
    for (int i = 0; i < 300 && !came; ++i) {
        m.press_hint();
        came = sports.contains(panel.text());
    }
    EXPECT_TRUE(came) << "the new pack's hint";
}

INSTANTIATE_TEST_SUITE_P(Layouts, HintPanelTest, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         layout_name);

}  // namespace
}  // namespace tierfall::view::menu::testing
