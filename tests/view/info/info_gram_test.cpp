// The run's info panel on the run screen of a standard run, in both layouts: the start's new
// persistent appears at once without the pop and the player's release closes it and lets the
// run go on; a tap on a piece opens the panel with "Appear" and the pop, a release during the
// animation does nothing and the next one closes it; a press held too long or a piece that has
// gone opens nothing; one frame of the open panel is checked by its pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "rules/info/description.hpp"
#include "rules/persistents/daily_modifier.hpp"
#include "rules/run/standard_run.hpp"
#include "tests/engine/headless.hpp"
#include "tests/view/run/run_on_screen.hpp"
#include "view/info/info_gram.hpp"
#include "view/run/card_view.hpp"
#include "view/run/decision_panels.hpp"
#include "view/run/run_screen.hpp"

namespace {

using namespace tierfall;
using namespace tierfall::view::run;
using tierfall::engine::testing::count_drawn;
using tierfall::engine::testing::pixel;
using tierfall::engine::testing::Rgba;
using tierfall::view::info::InfoGram;

using tierfall::engine::testing::box;

class InfoPanelOnScreen : public view::run::testing::RunOnScreen {
protected:
    void SetUp() override {
        RunOnScreen::SetUp();
        load_english();
        language.emplace(translations);
        language->set_locales();
        RunOptions options;
        options.seed = "INFO";
        options.date = "20000";
        // A board drawn at random is introduced at the start.
        options.board = "Random";
        start_run(options, [this] {
            set_description_language(tree.root(), *language);
            screen->info().pop_sound.connect([this] { ++pops; });
        });
    }

    InfoGram& info() { return screen->info(); }
    // Answers the decisions after the start's introductions until the wave waits for the board.
    void into_first_wave() {
        for (int guard = 0; guard < 3000; ++guard) {
            if (!screen->chain()->busy()) {
                const std::optional<RunPrompt> pending = run->prompt();
                if (!pending) break;
                run->answer(*run->default_answer());
            }
            pointer->frames(1);
        }
        pointer->frames(2);
        ASSERT_FALSE(run->prompt());
        ASSERT_EQ(run->main().game_state, GAME_STATES::game);
    }
    engine::Vec2 spawner() const { return screen->layout().spawner_slot; }

    std::optional<DescriptionLanguage> language;
    int pops = 0;
};

TEST_P(InfoPanelOnScreen, TheStartsNewPersistentAppearsAtOnceAndTheReleaseClosesItAndAnswers) {
    ASSERT_TRUE(run->prompt());
    ASSERT_EQ(run->prompt()->decision, Decision::info_panel);
    ASSERT_TRUE(info().is_open());
    EXPECT_EQ(info().view(), InfoGram::View::persistent);
    EXPECT_EQ(info().current_animation(), "AppearInstant");
    EXPECT_FALSE(info().animating());
    EXPECT_EQ(pops, 0);
    EXPECT_EQ(info().title(), tierfall::info::info_title(run->main().introduced()->get_local_name(), false));
    EXPECT_FALSE(info().pack_shown());
    EXPECT_FALSE(info().tier_shown());

    int closed = 0;
    info().close_signal.connect([&] { ++closed; });
    pointer->tap(spawner());
    EXPECT_FALSE(info().is_open());
    pointer->frames(30);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(info().visible());
    // The run went on past its introduction.
    ASSERT_TRUE(!run->prompt() || run->prompt()->decision != Decision::info_panel);
}

TEST_P(InfoPanelOnScreen, ATapOpensWithThePopAReleaseDuringAppearDoesNothingTheNextCloses) {
    pointer->tap(spawner());
    pointer->frames(30);
    into_first_wave();
    const auto waiting = run->main().spawner().token;
    ASSERT_TRUE(waiting);
    const int actions = run->main().timer;

    pointer->tap(spawner());
    ASSERT_TRUE(info().is_open());
    EXPECT_EQ(info().view(), InfoGram::View::token);
    EXPECT_EQ(info().current_animation(), "Appear");
    EXPECT_EQ(pops, 1);
    EXPECT_TRUE(info().dimmed());
    EXPECT_TRUE(info().tier_shown());

    // Still appearing: the release is kept and changes nothing.
    ASSERT_TRUE(info().animating());
    pointer->tap(screen->layout().cell_centre({3, 3}));
    EXPECT_TRUE(info().is_open());
    pointer->frames(30);
    // The open panel keeps the board's clicks: the release closes it and places nothing.
    pointer->tap(screen->layout().cell_centre({3, 3}));
    EXPECT_FALSE(info().is_open());
    pointer->frames(30);
    EXPECT_FALSE(info().visible());
    EXPECT_TRUE(run->main().board().get_token({3, 3}).is_empty());
    EXPECT_EQ(run->main().timer, actions);

    // A press held past the tap's length opens nothing.
    pointer->send(SDL_MOUSEBUTTONDOWN, spawner());
    pointer->frames(30);
    pointer->send(SDL_MOUSEBUTTONUP, spawner());
    EXPECT_FALSE(info().is_open());
    // Its animations found every node they move.
    for (const std::string& line : console.lines) EXPECT_EQ(line.find("no node at"), std::string::npos) << line;
}

TEST_P(InfoPanelOnScreen, APieceGoneBeforeTheReleaseOpensNothing) {
    pointer->tap(spawner());
    pointer->frames(30);
    ASSERT_FALSE(info().is_open());
    auto gone = Token::create(&run->main());
    const Subject item(gone->handle());
    info().start_hold();
    gone.reset();
    info().check_hold(item);
    EXPECT_FALSE(info().is_open());

    // The same tap on a live piece opens it; after the tap's length it would not.
    auto live = run->main().spawner().token;
    ASSERT_TRUE(live);
    info().start_hold();
    pointer->frames(30);
    info().check_hold(Subject(live->handle()));
    EXPECT_FALSE(info().is_open());
    info().start_hold();
    info().check_hold(Subject(live->handle()));
    EXPECT_TRUE(info().is_open());
}

TEST_P(InfoPanelOnScreen, TheOpenPanelDimsTheScreenAndShowsItsBoxesInTheLayout) {
    // The introduced board: drawn over the dimmed screen.
    ASSERT_TRUE(info().is_open());
    for (int i = 0; i < 20; ++i) {
        app.begin_frame();
        tree.frame(1.0 / 60, app.renderer());
    }
    std::string error;
    const std::string name = std::string(layout_ == engine::Layout::Phone ? "phone_" : "desktop_") + "info_panel.png";
    EXPECT_TRUE(app.save_screenshot(std::filesystem::current_path() / name, error)) << error;
    engine::SurfacePtr shot = frame();
    ASSERT_TRUE(shot);
    const auto& l = info().layout();
    // The info box is light (the light theme's panel, seen below its text) and holds its title's
    // text.
    const Rgba inside = pixel(shot.get(), static_cast<int>(l.info_box.x + 30), static_cast<int>(l.info_box.y + l.info_box.h - 30));
    EXPECT_GT(inside.r + inside.g + inside.b, 600);
    EXPECT_GT(count_drawn(shot.get(), box(l.title), inside), 200);
    // Outside it the screen is dimmed.
    const Rgba corner = pixel(shot.get(), 3, static_cast<int>(l.design.y) - 3);
    EXPECT_LT(corner.r + corner.g + corner.b, 150);
    // Each definition stands in its box of the layout.
    const std::vector<engine::Rect> rects = info().box_rects();
    ASSERT_EQ(rects.size(), info().boxes().size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].position(), l.boxes[i].position());
        const Rgba tint = pixel(shot.get(), static_cast<int>(rects[i].x + 6), static_cast<int>(rects[i].center().y));
        EXPECT_GT(tint.r, 200) << i;
    }
}

TEST_P(InfoPanelOnScreen, AnOpenTokenShowsItsFormattedTextAndItsKeywordsInTheBoxes) {
    pointer->tap(spawner());
    pointer->frames(30);
    auto cactus = Token::create(&run->main());
    cactus->setup({}, "Cactus", 0);
    info().open_piece(cactus);
    ASSERT_TRUE(info().is_open());

    // The description area draws rich text: the trigger bold, the extra strikes in their colour,
    // and no marker left over.
    const std::string& text = info().description();
    EXPECT_EQ(text.rfind("[center]", 0), 0u) << text;
    EXPECT_NE(text.find("[b]Appear:[/b]"), std::string::npos) << text;
    EXPECT_NE(text.find("[color=#b65dff]"), std::string::npos) << text;
    EXPECT_EQ(text.find('@'), std::string::npos) << text;
    EXPECT_EQ(text.find('$'), std::string::npos) << text;
    bool bold = false, coloured = false;
    for (const engine::RichSpan& span : info().description_label().spans()) {
        bold = bold || span.bold;
        coloured = coloured || span.colour.has_value();
        EXPECT_EQ(span.text.find('['), std::string::npos) << span.text;
    }
    EXPECT_TRUE(bold);
    EXPECT_TRUE(coloured);
    // Drawn, the coloured stretch stands out of the dark ink on the light box.
    for (int i = 0; i < 20; ++i) {
        app.begin_frame();
        tree.frame(1.0 / 60, app.renderer());
    }
    std::string error;
    const std::string name = std::string(layout_ == engine::Layout::Phone ? "phone_" : "desktop_") + "info_token.png";
    EXPECT_TRUE(app.save_screenshot(std::filesystem::current_path() / name, error)) << error;
    engine::SurfacePtr shot = frame();
    ASSERT_TRUE(shot);
    EXPECT_GT(engine::testing::count_colourful(shot.get(), box(info().layout().description)), 40);

    // The appear keyword's meaning stands in a box, its keyword bold.
    const std::string meaning = "[b]" + to_upper_text(translations.translate("KEYWORD_APPEAR")) + "[/b] : " +
                                translations.translate("DEFINITION_APPEAR");
    std::optional<std::size_t> at;
    for (std::size_t i = 0; i < info().boxes().size(); ++i)
        if (info().boxes()[i].text == meaning) at = i;
    ASSERT_TRUE(at) << meaning;
    const engine::RichText& label = info().box_label(*at);
    EXPECT_EQ(label.text(), meaning);
    ASSERT_FALSE(label.spans().empty());
    EXPECT_TRUE(label.spans().front().bold);
    EXPECT_EQ(label.spans().front().text, to_upper_text(translations.translate("KEYWORD_APPEAR")));
}

TEST_P(InfoPanelOnScreen, ACardOfTheOpenDeckIsExplainedInTheDecksPanelUntilTheDeckCloses) {
    pointer->tap(spawner());
    pointer->frames(30);
    into_first_wave();
    DeckView& deck = screen->deck();
    InfoGram& panel = deck.info();
    const engine::Vec2 button = screen->layout().deck_button.center();
    pointer->tap(button);
    ASSERT_TRUE(deck.is_open());
    const std::shared_ptr<Token> first = deck.card(1).card()->token;
    ASSERT_TRUE(first);
    const engine::Vec2 on_card = deck.card(1).rect().center();
    const engine::Vec2 off_cards = screen->layout().deck_panel.position() + engine::Vec2{4, 4};

    if (layout_ == engine::Layout::Desktop) {
        // Resting on a card shows the market layout; leaving it closes it.
        pointer->send(SDL_MOUSEMOTION, on_card);
        EXPECT_EQ(panel.view(), InfoGram::View::market);
        EXPECT_EQ(panel.selected_token(), first);
        EXPECT_FALSE(panel.is_open());
        pointer->send(SDL_MOUSEMOTION, off_cards);
        EXPECT_FALSE(panel.selected_token());
        EXPECT_FALSE(panel.visible());
        pointer->send(SDL_MOUSEMOTION, on_card);
        ASSERT_EQ(panel.selected_token(), first);
        // The release closes the deck, and the deck its panel.
        pointer->tap(on_card);
        EXPECT_FALSE(deck.is_open());
    } else {
        // Without the button held the pointer does not rest anywhere.
        pointer->send(SDL_MOUSEMOTION, on_card);
        EXPECT_FALSE(panel.visible());
        // Holding a card opens the full panel on it; the release after it appeared closes it
        // and, the hold being long, leaves the deck open.
        pointer->send(SDL_MOUSEBUTTONDOWN, on_card);
        ASSERT_TRUE(panel.is_open());
        EXPECT_EQ(panel.view(), InfoGram::View::token);
        EXPECT_EQ(panel.title(), tierfall::info::info_title(first->get_local_name(), first->_upgraded));
        EXPECT_FALSE(screen->info().is_open());
        pointer->frames(40);
        pointer->send(SDL_MOUSEBUTTONUP, on_card);
        EXPECT_FALSE(panel.is_open());
        EXPECT_TRUE(deck.is_open());
        pointer->frames(30);
        EXPECT_FALSE(panel.visible());
        // Open again, a quick tap closes the deck and the deck its panel at once.
        pointer->send(SDL_MOUSEBUTTONDOWN, on_card);
        ASSERT_TRUE(panel.is_open());
        pointer->send(SDL_MOUSEBUTTONUP, on_card);
        EXPECT_FALSE(deck.is_open());
    }
    pointer->frames(30);
    EXPECT_FALSE(panel.visible());
    EXPECT_FALSE(panel.is_open());
    EXPECT_FALSE(panel.selected_token());
}

// Two modifiers for a daily run on screen: the good one explains a token kind.
template <bool Good>
class ShownModifier final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def(Good ? "TestShownGood" : "TestShownBad", {});
    ShownModifier() : DailyAbility(kDef) {}
    std::string get_description(Token&) override { return Good ? "Every @Cactus@ deals #2# more$" : "Enemies heal"; }
    std::vector<std::string> get_others() override { return Good ? std::vector<std::string>{"Cactus"} : std::vector<std::string>{}; }
};
REGISTER_DAILY("TestShownGood", ShownModifier<true>)
REGISTER_DAILY("TestShownBad", ShownModifier<false>)

class DailyInfoOnScreen : public view::run::testing::RunOnScreen {
protected:
    void SetUp() override {
        RunOnScreen::SetUp();
        load_english();
        RunOptions options;
        options.seed = "DAILY";
        options.date = "20000";
        options.mode = GAME_MODES::daily;
        options.selection = "Daily";
        options.daily = {"TestShownGood", "TestShownBad"};
        start_run(options);
    }
    InfoGram& info() { return screen->info(); }
};

// The run starts on the daily marker: the daily view, its two modifiers in place of the
// description, without their markers, and the good one's definitions in the boxes.
TEST_P(DailyInfoOnScreen, TheStartOpensTheDailyViewOnTheMarkerFirst) {
    ASSERT_TRUE(run->prompt());
    ASSERT_EQ(run->prompt()->decision, Decision::info_panel);
    ASSERT_TRUE(info().is_open());
    EXPECT_EQ(info().view(), InfoGram::View::daily);
    EXPECT_EQ(info().current_animation(), "AppearInstant");
    EXPECT_EQ(info().title(), tierfall::info::info_title(translations.translate("BUTTON_DAILY"), false));
    EXPECT_TRUE(info().daily_shown());
    EXPECT_FALSE(info().description_label().visible());
    EXPECT_FALSE(info().pack_shown());
    EXPECT_FALSE(info().tier_shown());
    EXPECT_EQ(info().daily_good().text(), "[center]Every Cactus deals 2 more");
    EXPECT_EQ(info().daily_bad().text(), "[center]Enemies heal");
    ASSERT_FALSE(info().boxes().empty());
    EXPECT_NE(info().boxes().front().text.find("Cactus"), std::string::npos) << info().boxes().front().text;

    // Drawn: the good text above the bad one, both inside the info box, in their colours.
    for (int i = 0; i < 20; ++i) {
        app.begin_frame();
        tree.frame(1.0 / 60, app.renderer());
    }
    engine::SurfacePtr shot = frame();
    ASSERT_TRUE(shot);
    const auto& l = info().layout();
    const engine::Rect good = info().daily_good().box();
    const engine::Rect bad = info().daily_bad().box();
    EXPECT_LE(good.y + good.h, bad.y);
    for (const engine::Rect& r : {good, bad}) {
        EXPECT_GE(r.x, l.info_box.x);
        EXPECT_LE(r.x + r.w, l.info_box.x + l.info_box.w);
        EXPECT_LE(r.y + r.h, l.info_box.y + l.info_box.h);
    }
    const Rgba paper = pixel(shot.get(), static_cast<int>(l.info_box.x + 30), static_cast<int>(l.info_box.y + l.info_box.h - 30));
    EXPECT_GT(count_drawn(shot.get(), box(good), paper), 100);
    EXPECT_GT(count_drawn(shot.get(), box(bad), paper), 100);

    // Closed, the run goes on to the first wave: the modifiers are not introduced one by one.
    pointer->tap(screen->layout().spawner_slot);
    pointer->frames(30);
    EXPECT_FALSE(info().daily_shown() && info().is_open());
}

INSTANTIATE_TEST_SUITE_P(Layouts, DailyInfoOnScreen, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         [](const auto& param_info) { return param_info.param == engine::Layout::Phone ? "Phone" : "Desktop"; });

INSTANTIATE_TEST_SUITE_P(Layouts, InfoPanelOnScreen, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         [](const auto& param_info) { return param_info.param == engine::Layout::Phone ? "Phone" : "Desktop"; });

}  // namespace
