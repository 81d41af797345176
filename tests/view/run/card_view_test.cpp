// A card shows its description as rich text: the markers become colours, the trigger and the
// numbers are bold, and no marker is left to read.
#include <gtest/gtest.h>

#include "rules/core/card.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/translations.hpp"
#include "rules/info/description.hpp"
#include "tests/engine/headless.hpp"
#include "tests/rules/token_fixture.hpp"
#include "view/run/card_view.hpp"

namespace {

using namespace tierfall;
using tierfall::engine::testing::pixel;

// Pixels of a box in the damage colour (far redder than the card's yellow).
int count_damage_red(SDL_Surface* s, const engine::Rect& r) {
    int count = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
            const auto p = pixel(s, x, y);
            // The damage colour #FF4400 is (255, 68, 0) and passes all three limits; the purple
            // #b65dff is (182, 93, 255) and fails on blue.
            if (p.r > 180 && p.g < 130 && p.b < 90) ++count;
        }
    return count;
}

class CardViewTest : public engine::testing::Headless {
protected:
    CardViewTest() {
        run.translations["TOKEN_ONE"] = "One|Appear: Deal #{DMG}# damage, then @2@ more.";
        EXPECT_TRUE(texts.parse("KEYWORD_APPEAR=Appear\nKEYWORD_DESTROY=Destroy\n"));
    }
    // A view of a card of "One", its description in `language`.
    view::run::CardView& shown_card() {
        // Each call adds another view under the root and leaves the earlier ones there, so the
        // second case of the size test runs with two. The language is set from the root once the
        // view is in the tree and has its card.
        auto card = Card::create(&run, &manifest);
        card->setup("One", 1);
        auto& view = tree.root().make_child<view::run::CardView>(media, speed, engine::Vec2{220, 320});
        view.set_card(card);
        view::run::set_description_language(tree.root(), language);
        return view;
    }

    token_testing::ConsoleCapture console;
    token_testing::FakeRun run;
    Manifest manifest;
    TranslationTable texts;
    // Built from texts, which must stay declared above it. At this point texts holds no keywords
    // yet, as the constructor body parses them after all members exist.
    DescriptionLanguage language{texts};
    engine::AnimationSpeed speed;
    // Declared last, so it is destroyed first, while the run, manifest and speed its views were
    // built with still exist.
    engine::SceneTree tree;
};

std::string shown_text(const engine::RichText& label) {
    std::string shown;
    for (const engine::RichSpan& span : label.spans()) shown += span.text;
    return shown;
}

TEST_F(CardViewTest, ShowsTheDescriptionFormattedWithoutItsMarkers) {
    auto& view = shown_card();

    const engine::RichText& label = view.description();
    EXPECT_EQ(shown_text(label).find_first_of("#@^$["), std::string::npos) << shown_text(label);
    // Finds the first span whose whole text matches, so "Appear:" must be one span with its colon.
    // A missing span fails the test but returns a default one, letting the later checks still run.
    const auto span_of = [&](std::string_view text) {
        for (const engine::RichSpan& span : label.spans())
            if (span.text == text) return span;
        ADD_FAILURE() << "no span " << text;
        return engine::RichSpan{};
    };
    EXPECT_TRUE(span_of("Appear:").bold);
    EXPECT_EQ(span_of("1").colour, engine::Color::from_hex("#FF4400"));
    EXPECT_EQ(span_of("2").colour, engine::Color::from_hex("#b65dff"));

    app.begin_frame(SDL_Color{0, 0, 0, 255});
    tree.draw(app.renderer());
    auto shot = frame();
    ASSERT_TRUE(shot);
    EXPECT_GT(count_damage_red(shot.get(), label.box()), 20);
    // The strip above the description, across the card's width of 220, must hold no damage red, so
    // the red counted before comes from the text.
    EXPECT_EQ(count_damage_red(shot.get(), engine::Rect{0, 0, 220, label.box().y}), 0);
}

}  // namespace

TEST_F(CardViewTest, ALongDescriptionTakesASmallerSizeInsideTheCard) {
    const std::pair<const char*, bool> cases[] = {
        {"One|Appear: Deal #{DMG}# damage.", false},
        {"One|Appear: Deal #{DMG}# damage to the first enemy, then @2@ more to every other enemy. Whenever a "
         "token next to it is destroyed, it gains +1 damage until the end of the turn, and the spawner draws "
         "again.",
         true},
    };
    for (const auto& [text, shrinks] : cases) {
        run.translations["TOKEN_ONE"] = text;
        auto& view = shown_card();
        const engine::RichText& label = view.description();
        // A short text keeps a size of 20 or more; a long one must go below 20 but not under 12.
        EXPECT_EQ(label.font_size() < 20, shrinks) << text;
        EXPECT_GE(label.font_size(), 12);
        // Lays the spans out again at the label's own size to measure their height. The cast can
        // only narrow the width, so the text gets no extra room here.
        const engine::RichLayout laid = engine::lay_out_rich_text(
            label.spans(), static_cast<int>(label.box().w), engine::rich_metrics(media, label.font_size()));
        EXPECT_LE(laid.height, label.box().h) << text;
    }
}
