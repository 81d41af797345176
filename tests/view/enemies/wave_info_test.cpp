/*
 * Checks the wave information screen: rule texts, the face, fifteen wave panels and the enemy
 * preview that opens on hover. The fixture feeds it a small translation table, so expected texts
 * do not depend on the game's language files; one test loads the real English file to measure its
 * texts. setup() chooses the wave table from the difficulty, and open() then shows the set of
 * waves around a given wave. Hovering has an effect only after open().
 */
#include "view/enemies/wave_info.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "rules/core/translations.hpp"
#include "tests/assets.hpp"
#include "tests/engine/headless.hpp"
#include "tests/view/recording_sink.hpp"

using namespace tierfall;
using namespace tierfall::view;

namespace {

class WaveInfoTest : public engine::testing::Headless {
protected:
    void SetUp() override {
        Headless::SetUp();
        if (HasFatalFailure()) return;
        // Each value holds two texts split by a bar: the name comes before it and the rule or
        // description after it. Chill, for instance, gives the label, and Relaxed rules the rule
        // text. The difficulties run from 0 for Chill to 7 for Existential.
        translations.parse(
            "DIFFICULTY_CHILL=Chill|Relaxed rules\n"
            "DIFFICULTY_BLUSHING=Blushing|Abilities on last enemies\n"
            "DIFFICULTY_WORRIED=Worried|Every enemy has abilities\n"
            "DIFFICULTY_DAZED=Dazed|Rule two\n"
            "DIFFICULTY_ANNOYED=Annoyed|Rule three\n"
            "DIFFICULTY_MAD=Mad|Rule four\n"
            "DIFFICULTY_EVIL=Evil|Rule five\n"
            "DIFFICULTY_EXISTENTIAL=Existential|Rule six\n"
            "ENEMY_ANT=Ant|An ant\n"
            "ABILITY_CANDY=Candy|Drops candy\n");
        info = &tree.root().make_child<WaveInfo>(media, layout_, [this](std::string_view key) {
            return translations.translate(key);
        });
    }
    void setup(int difficulty, std::int64_t wave) {
        info->setup(wave_phase_table(wave_phase_for_difficulty(difficulty)), difficulty, wave);
    }

    // Members are destroyed in reverse order, so the table outlives the tree. The widget in the
    // tree translates through a callback that reads this table, so the order matters.
    TranslationTable translations;
    engine::SceneTree tree;
    WaveInfo* info = nullptr;
};

TEST_F(WaveInfoTest, TheGentlestDifficultyHasOneRuleAndNoInfoPanel) {
    setup(0, 1);
    EXPECT_EQ(info->rule_texts(), (std::vector<std::string>{"Relaxed rules"}));
    EXPECT_EQ(info->face(), "Chill");
    EXPECT_EQ(info->difficulty_label(), "Chill");
    info->open(1);
    info->hover(0, true);
    EXPECT_FALSE(info->info_visible());
    setup(1, 1);
    EXPECT_EQ(info->rule_texts(), (std::vector<std::string>{"Abilities on last enemies"}));
}

TEST_F(WaveInfoTest, EachDifficultyAddsARuleUpToSix) {
    // Difficulties 0 and 1 show one rule of their own. From 2 on the rules add up, starting with
    // the one for 2: difficulty 4 shows those of 2, 3 and 4, which makes three, and 7 shows six.
    // Higher values such as 9 keep the six rules and the face of 7.
    const std::pair<int, std::size_t> cases[] = {{2, 1}, {4, 3}, {7, 6}, {9, 6}};
    for (const auto& [difficulty, rules] : cases) {
        setup(difficulty, 1);
        const auto texts = info->rule_texts();
        ASSERT_EQ(texts.size(), rules) << difficulty;
        EXPECT_EQ(texts.front(), "Every enemy has abilities");
    }
    setup(7, 1);
    EXPECT_EQ(info->rule_texts().back(), "Rule six");
    EXPECT_EQ(info->face(), "Existential");
    // The final panel shows the set's final enemy fourth and first among its enemies.
    EXPECT_EQ(info->panel_pictures(14).back(), "Eternity");
    EXPECT_EQ(info->panel_enemies(14).front(), "Eternity");
    setup(9, 1);
    EXPECT_EQ(info->face(), "Existential");
}

TEST_F(WaveInfoTest, PanelsListEachWavesEnemiesOnceInTableOrder) {
    setup(3, 1);
    const WaveTable& table = wave_phase_table(wave_phase_for_difficulty(3));
    for (int panel = 0; panel < WaveInfo::kPanels; ++panel) {
        // Panels count from 0 and waves from 1, hence panel + 1. Repeated kinds are dropped but
        // the first appearance keeps its place, so Ant, Ant, Spider becomes Ant, Spider; a sorted
        // set would lose that order.
        std::vector<std::string> expected;
        for (const WaveEntry& entry : table.wave(panel + 1))
            if (std::find(expected.begin(), expected.end(), entry.kind) == expected.end()) expected.push_back(entry.kind);
        // The last panel also names the set's final enemy. It is put in front only if the wave's
        // own entries lack it, so it is not listed twice.
        if (panel == 14 && std::find(expected.begin(), expected.end(), "T-Rex") == expected.end())
            expected.insert(expected.begin(), "T-Rex");
        EXPECT_EQ(info->panel_enemies(panel), expected) << panel;
    }
}

TEST_F(WaveInfoTest, TheCurrentSetLabelsThePanelsAndTheCurrentWaveIsHighlighted) {
    setup(3, 17);
    info->open(17);
    // Waves are shown in sets of fifteen. Wave 17 belongs to the set from 16 to 30, so panel 0 is
    // labelled 16 and the highlight falls on panel 17 - 16 = 1.
    EXPECT_EQ(info->panel_label(0), "16");
    EXPECT_EQ(info->panel_label(14), "30");
    EXPECT_EQ(info->panel_style(1), WaveInfo::kHighlighted);
    EXPECT_EQ(info->panel_style(0), WaveInfo::kPlain);
    // Before the first wave the first set shows, its first wave ahead.
    info->open(0);
    EXPECT_EQ(info->panel_label(0), "1");
    EXPECT_EQ(info->panel_style(0), WaveInfo::kHighlighted);
}

TEST_F(WaveInfoTest, HoveringAPanelShowsItsEnemiesUntilThePointerLeaves) {
    setup(3, 1);
    info->hover(0, true);
    EXPECT_FALSE(info->info_visible());  // closed information: nothing
    view::testing::RecordingSink recorded;
    info->set_sounds(&recorded.sink);
    info->open(1);
    // The sink is local to this test, while the widget lives in the fixture's tree and outlasts
    // it. Detaching it here leaves no dangling pointer and limits the recording to the sound of
    // opening.
    info->set_sounds(nullptr);
    EXPECT_EQ(recorded.names(), std::vector<std::string>{"pop"}) << "it opens with a pop";
    info->hover(0, true);
    EXPECT_TRUE(info->info_visible());
    EXPECT_EQ(info->last_panel(), 0);
    // The information's own panel shows the enemy preview: one line per enemy with abilities,
    // its picture and its first ability's text.
    EXPECT_EQ(info->preview().view(), tierfall::view::info::InfoGram::View::enemy_preview);
    ASSERT_FALSE(info->info_lines().empty());
    // A search from the end limited to position 0 matches only at the very start, so this tests
    // that the line begins with the picture tag.
    EXPECT_EQ(info->info_lines()[0].rfind("[img=30]Ant[/img]:", 0), 0u) << info->info_lines()[0];
    EXPECT_NE(info->info_lines()[0].find("Drops candy"), std::string::npos);
    EXPECT_EQ(info->preview().boxes().size(), info->info_lines().size());
    // A third of a second is processed and drawn before the pixel is read. The sample is taken 6
    // pixels inside the left edge of the first box, halfway down.
    for (int i = 0; i < 20; ++i) {
        app.begin_frame();
        tree.frame(1.0 / 60, app.renderer());
    }
    std::string error;
    EXPECT_TRUE(app.save_screenshot(std::filesystem::current_path() / "wave_info_preview.png", error)) << error;
    // The preview's first box stands beside the wave panels, its tint over the dimmed screen.
    engine::SurfacePtr shot = frame();
    ASSERT_TRUE(shot);
    const engine::Rect first = info->preview().layout().preview_boxes[0];
    const engine::testing::Rgba tint = engine::testing::pixel(shot.get(), static_cast<int>(first.x + 6),
                                                              static_cast<int>(first.center().y));
    EXPECT_GT(tint.r, 200);
    // Leaving another panel changes nothing; leaving this one closes the info panel.
    info->hover(1, false);
    EXPECT_TRUE(info->info_visible());
    info->hover(0, false);
    EXPECT_FALSE(info->info_visible());
    EXPECT_EQ(info->last_panel(), -1);
    bool closed = false;
    // The handler must have run by the time close() returns, since no frame passes before the
    // check.
    info->closed.connect([&] { closed = true; });
    info->close();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(info->is_open());
}

// The game's own rule texts fit their boxes in both layouts, borders left clear.
TEST_F(WaveInfoTest, TheEnglishRulesFitTheirBoxes) {
    TranslationTable english;
    ASSERT_TRUE(english.parse(tierfall::testing::read_asset("i18n/en.txt")));
    for (const engine::Layout layout : {engine::Layout::Desktop, engine::Layout::Phone}) {
        engine::SceneTree own;
        auto& shown = own.root().make_child<WaveInfo>(media, layout, [&](std::string_view key) {
            return english.translate(key);
        });
        // Difficulty 7 is used because it shows all six rules at once. Each layout gets a tree of
        // its own, destroyed before the next, and the table the callback refers to outlives both.
        shown.setup(wave_phase_table(wave_phase_for_difficulty(7)), 7, 1);
        ASSERT_EQ(shown.rule_texts().size(), 6u);
        for (int i = 0; i < 6; ++i) {
            const engine::LabelNode& label = shown.rule_label(i);
            const engine::TextImage& drawn = media.text().image(label.text(), label.style());
            const engine::Rect& box = shown.rule_box(i).box();
            // The text is measured as drawn, in the label's own style, and must leave 6 pixels
            // free in each direction. A longer translation or a larger font fails here.
            EXPECT_LE(drawn.height, box.h - 6) << label.text();
            EXPECT_LE(drawn.width, box.w - 6) << label.text();
        }
    }
}

TEST_F(WaveInfoTest, OffersFifteenPanelRectanglesOnScreen) {
    setup(3, 1);
    const auto rects = info->get_all_positions();
    for (const engine::Rect& r : rects) {
        EXPECT_GT(r.w, 0);
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.w, 1920);
        EXPECT_LE(r.y + r.h, 1080);
    }
    // The fifteenth panel, the one for the set's last wave, is wider than the first.
    EXPECT_GT(rects[14].w, rects[0].w);
}

}  // namespace
