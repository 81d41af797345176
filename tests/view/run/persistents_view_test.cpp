// The persistents beside the board on the run screen: their row in both layouts, their labels,
// a tap on one, the emotions' payout after the wave-8 market, and the row drawn headless (the
// frames are kept as PNG files in the build folder).
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/market/emotions.hpp"
#include "rules/run/standard_run.hpp"
#include "tests/engine/headless.hpp"
#include "tests/rules/market/persistents_fixture.hpp"
#include "tests/rules/token_fixture.hpp"
#include "tests/view/run/run_on_screen.hpp"
#include "view/enemies/enemy_figure.hpp"
#include "view/enemies/projectiles.hpp"
#include "view/run/run_screen.hpp"

namespace tierfall::view::run {
namespace {

// An emotion that, paying out, shows its own name over the emotions' screen.
class NamedEmotion final : public TokenAbility {
public:
    void initialize() override { _tags = {TAG_TYPES::emotion}; }
    // misc can hold anything, so the cast takes its address: that form gives null instead of
    // throwing when something other than an Emotions pointer is inside, and the call then does
    // nothing.
    std::any take_action(Token& persistent, const std::any& misc) override {
        if (auto* screen = std::any_cast<Emotions*>(&misc)) (*screen)->show_text(persistent._token_name);
        return {};
    }
};

}  // namespace
}  // namespace tierfall::view::run

// Both names share one ability, which shows the name of the persistent it is called for. That is
// how the payout test can tell from the text alone which of the two is paying.
REGISTER_PERSISTENT("ViewJoy", tierfall::view::run::NamedEmotion)
REGISTER_PERSISTENT("ViewGloom", tierfall::view::run::NamedEmotion)

namespace {

using namespace tierfall;
using namespace tierfall::view::run;
using tierfall::engine::testing::count_colourful;
using tierfall::engine::testing::pixel;
using tierfall::engine::testing::Rgba;

// Runs its tests once for each layout. They drive the screen without a chain: a test changes the
// persistents, lets Row play the recorded cues, then reads the figures.
class PersistentsOnScreen : public engine::testing::Headless, public ::testing::WithParamInterface<engine::Layout> {
protected:
    void SetUp() override {
        // Set before the base class's SetUp, so that the set-up already finds the layout under
        // test.
        layout_ = GetParam();
        Headless::SetUp();
    }

    // A screen that plays the cues of a small persistents run by hand.
    struct Row {
        // Declared first, so the capture is in place before the run is built and ends only after
        // it. The tree comes after the run for a like reason: the figures go before the
        // persistents they show.
        token_testing::ConsoleCapture console;
        market_testing::PersistentsRun run;
        engine::SceneTree tree;
        RunScreen* screen = nullptr;

        Row(engine::Media& media, engine::Layout layout) {
            screen = &tree.root().make_child<RunScreen>(media, layout);
        }
        std::shared_ptr<Persistent> make(std::string_view name) { return run.holder->create_persistent(name); }
        // Plays the cues recorded since the last call, all at once and without waiting for any,
        // then clears them so that none is played twice. The sixty frames give one second for
        // figures to reach their places; a change to a persistent is looked for on screen only
        // after this.
        void show() {
            for (const Cue& cue : run.recorded.cues()) screen->play(cue);
            run.recorded.clear();
            for (int i = 0; i < 60; ++i) tree.process(1.0 / 60);
        }
        // For a persistent whose figure must exist. A test that expects no figure asks the view
        // itself and compares with null.
        PersistentFigure& figure(const std::shared_ptr<Persistent>& persistent) {
            PersistentFigure* found = screen->persistents().figure(persistent->handle());
            EXPECT_NE(found, nullptr);
            return *found;
        }
        // The index counts in the holder's list, and the position is in the row's own coordinates,
        // not the screen's.
        engine::Vec2 at(std::size_t index) { return figure(run.holder->persistents()[index]).position(); }
    };
};

// ---- The row's places --------------------------------------------------------------------------

// On phones the row stands between the hearts and the enemies' ability icons, covering neither.
TEST(PersistentsPlacesTest, ThePhoneRowLeavesTheHeartsAndTheAbilityIconsClear) {
    const PersistentsPlaces places = PersistentsPlaces::for_layout(engine::Layout::Phone);
    const RunLayout run = RunLayout::for_layout(engine::Layout::Phone);
    // kPanelSide is the size before scaling, so the row's scale has to go in before the result can
    // be compared with places on the screen.
    const float half = PersistentFigure::kPanelSide / 2 * places.scale;
    EXPECT_GE(places.origin.y - half, run.health_bar.y + run.health_bar.h);
    // The icon row is measured from the centre of an enemy's place, and the icons are centred on
    // it, so half an icon more gives their top edge.
    const float icons_top = run.enemy_places[0].center().y + view::EnemyFigure::kAbilityRowY -
                            view::EnemyFigure::kAbilityIconSize / 2;
    EXPECT_LE(places.origin.y + half, icons_top);
}

TEST_P(PersistentsOnScreen, StandsEachPersistentAtItsPlaceOfTheRow) {
    struct Case {
        engine::Layout layout;
        std::size_t held;
        std::size_t index;  // of the persistent looked at
        engine::Vec2 offset;  // from the row's first place
    };
    // Desktop columns hold five, 100 apart, and further columns go to the left: index 17 is three
    // full columns and two more, so {-300, 200}. On phones the row runs to the right, 100 apart,
    // up to seven; the seventh stands at 600. With eight the same 600 is split into seven gaps,
    // about 85.7 each.
    const Case cases[] = {
        {engine::Layout::Desktop, 5, 4, {0, 400}},
        {engine::Layout::Desktop, 6, 5, {-100, 0}},   // the sixth tops the second column
        {engine::Layout::Desktop, 11, 10, {-200, 0}},  // the eleventh the third
        {engine::Layout::Desktop, 18, 17, {-300, 200}},
        {engine::Layout::Phone, 7, 6, {600, 0}},
        {engine::Layout::Phone, 8, 7, {600, 0}},  // eight squeezed: the last at 600
        {engine::Layout::Phone, 8, 1, {600.0f / 7, 0}},
    };
    for (const Case& c : cases) {
        // The table covers both layouts, and each run of the test takes only the lines of its own.
        if (c.layout != layout_) continue;
        Row row(media, layout_);
        for (std::size_t i = 0; i < c.held; ++i) row.make("Power" + std::to_string(i));
        row.show();
        // Offsets are taken from the row's origin, so the table still holds if the whole row is
        // moved.
        const engine::Vec2 first = row.screen->persistents().places().origin;
        const engine::Vec2 seen = row.at(c.index);
        EXPECT_NEAR(seen.x, first.x + c.offset.x, 0.5) << c.held << " " << c.index;
        EXPECT_NEAR(seen.y, first.y + c.offset.y, 0.5) << c.held << " " << c.index;
    }
}

// The rules tell what a persistent is; its panel shows it in that style.
TEST_P(PersistentsOnScreen, ThePanelStyleShowsWhatThePersistentIs) {
    Row row(media, layout_);
    const auto held = row.make("Angry");
    row.show();
    // Research, trinket and power share one style, so the style alone does not tell these three
    // apart.
    const std::pair<PersistentPanel, const char*> cases[] = {
        {PersistentPanel::challenge, "PanelChallengeYellow"}, {PersistentPanel::nightmare, "PanelEvolutionRed"},
        {PersistentPanel::gold_medal, "PanelGold"},           {PersistentPanel::silver_medal, "PanelSilver"},
        {PersistentPanel::bronze_medal, "PanelBronze"},       {PersistentPanel::research, "PanelTrinket"},
        {PersistentPanel::trinket, "PanelTrinket"},           {PersistentPanel::emotion, "PanelEmotion"},
        {PersistentPanel::spent_emotion, "PanelGrey"},        {PersistentPanel::power, "PanelTrinket"},
    };
    // The cue goes straight to the screen with no rule behind it, and one figure is restyled again
    // and again, so each case has to replace the style left by the one before.
    for (const auto& [panel, style] : cases) {
        row.screen->play(Cue{PersistentPanelCue{held->handle(), panel}});
        EXPECT_EQ(row.figure(held).panel().style(), style) << static_cast<int>(panel);
    }
}

TEST_P(PersistentsOnScreen, SkipsTheDeadKeepsAPayingEmotionAndFliesTheNextWhereItWillStand) {
    Row row(media, layout_);
    const auto first = row.make("Angry");
    const auto second = row.make("Cheeky");
    const auto third = row.make("Curious");
    row.show();
    // Remembered while the third persistent stands here. Once the second is dead, the fourth moves
    // up to this place.
    const engine::Vec2 place3 = row.at(2);

    // The next one's flight lands where it then stands.
    const engine::Vec2 next = row.screen->persistents().get_next_location();
    // The next place was asked for before this one existed; asked afterwards, it would be the
    // place of a fifth.
    const auto fourth = row.make("Ecstatic");
    row.show();
    EXPECT_EQ(row.figure(fourth).position(), next);

    // One kept in place stays there and keeps its place; a dead one takes none.
    third->move_override = true;
    // Moved by hand to a point that is no place of the row, so that any attempt to line it up
    // again would show.
    row.figure(third).set_position({5, 5});
    second->dead = true;
    first->return_home();
    row.show();
    EXPECT_EQ(row.screen->persistents().figure(second->handle()), nullptr);
    EXPECT_EQ(row.figure(third).position(), (engine::Vec2{5, 5}));
    // The dead one is skipped, but the one kept at {5, 5} still counts as second, so the fourth
    // stands third. If the kept one gave up its place, the fourth would be at the second.
    EXPECT_EQ(row.figure(fourth).position(), place3);
    // Focus squares of 120 centred on each figure in the row.
    const std::vector<engine::Rect> focus = row.screen->persistents().get_all_positions();
    // Four were made and one is dead; the one held out of line still has its focus square.
    ASSERT_EQ(focus.size(), 3u);
    EXPECT_EQ(focus[0].center(), row.at(0));
    EXPECT_EQ(focus[0].w, 120);
}

// A power's projectile starts where the power stands; a newcomer's flight lands where it will
// stand, a flight to a place of the enemy row at that place, and one to the hearts on the health
// bar.
TEST_P(PersistentsOnScreen, FlightsStartAtAPersistentAndLandOnTheNextPlace) {
    FlightTarget cell;
    cell.cell = BoardIndex{1, 1};
    FlightTarget newcomer;
    newcomer.next_persistent_place = true;
    // A free place of the enemy row, where an enemy's copy will stand.
    FlightTarget place;
    place.enemy_place = 2;
    FlightTarget hearts;
    hearts.hearts = true;
    // Each target gets a row of its own, so the persistent thrown from is always the only one
    // there and no earlier projectile can be found by name.
    for (const FlightTarget& target : {cell, newcomer, place, hearts}) {
        Row row(media, layout_);
        const auto held = row.make("Angry");
        row.show();
        // Applying the transform to the zero point gives the figure's own origin on the screen.
        // Start, path and end are all compared in those coordinates.
        const engine::Vec2 from = row.figure(held).global_transform().apply({});
        PersistentsView& persistents = row.screen->persistents();
        // The next location is given in the row's coordinates, so the row's transform is applied
        // before it is compared with the projectile's path.
        const engine::Vec2 next = persistents.global_transform().apply(persistents.get_next_location());
        FlightCue flight;
        flight.kind = FlightCue::Kind::trigger;
        flight.source = held->as_subject();
        flight.targets = {target};
        const PlayingCue played = row.screen->play(Cue{flight, true});
        ASSERT_FALSE(played.done()) << "a flight from the persistent";
        auto* projectile = row.screen->find_as<view::Projectile>("Projectile");
        ASSERT_NE(projectile, nullptr);
        EXPECT_EQ(projectile->global_transform().apply({}), from);
        // The projectile may be gone once it has landed. The handle then gives null, where the
        // plain pointer would dangle, and last keeps the final position seen.
        const Handle<view::Projectile> thrown = projectile->handle<view::Projectile>();
        engine::Vec2 last = from;
        // At most two seconds; a flight that never ends fails the check after the loop instead of
        // hanging the test.
        for (int i = 0; i < 120 && !played.done(); ++i) {
            row.tree.process(1.0 / 60);
            if (const view::Projectile* flying = thrown.get()) last = flying->global_transform().apply({});
        }
        EXPECT_TRUE(played.done());
        // Mirrors the kinds of target set up above; the cell is the fallback, so it is looked at
        // only when none of the others is set.
        const engine::Vec2 end = target.next_persistent_place ? next
                                 : target.hearts          ? row.screen->layout().health_bar.center()
                                 : target.enemy_place >= 0
                                     ? row.screen->layout().enemy_places[static_cast<std::size_t>(target.enemy_place)].center()
                                     : row.screen->layout().cell_centre(target.cell);
        // last is where the projectile was last seen, which may be just short of the end, so a
        // pixel is allowed.
        EXPECT_NEAR(last.x, end.x, 1);
        EXPECT_NEAR(last.y, end.y, 1);
    }
}

// ---- Labels ------------------------------------------------------------------------------------

TEST_P(PersistentsOnScreen, LabelsFollowTheValueAndTheCountdown) {
    Row row(media, layout_);
    const auto sport = row.make("Hockey");
    const auto clock = row.make("Clock");
    clock->_max_countdown = 3;
    // The figures are put up before the values change, so the second show tests that labels
    // already standing are updated.
    row.show();
    sport->set_persistent_value(12);
    clock->set_countdown(2);
    row.show();
    // The label is not always the plain value: 12 reads as 10 here, while 4 further down reads as
    // 4.
    EXPECT_EQ(row.figure(sport).piece().countdown_text(), "10");
    EXPECT_EQ(row.figure(clock).piece().countdown_text(), "2");
    // Lowered after the higher value, to check that the label also comes down again.
    sport->set_persistent_value(4);
    row.show();
    EXPECT_EQ(row.figure(sport).piece().countdown_text(), "4");
}

TEST_P(PersistentsOnScreen, TheEmotionsScreenShowsItsTextsAndWhiffs) {
    Row row(media, layout_);
    std::vector<std::string> sounds;
    row.screen->sounds().connect([&](std::string_view effect, double, double) { sounds.emplace_back(effect); });
    for (const std::string text : {"Whif", "Yay"}) {
        const PlayingCue shown = row.screen->play(Cue{ScreenTextCue{"Emotions", text, text == "Whif" ? "whiff" : ""}, true});
        EXPECT_EQ(row.screen->persistents().screen_text(), text);
        // The cue must hold the chain while its text is up, and let go within the seventy frames
        // below, a little over a second.
        EXPECT_FALSE(shown.done());
        for (int i = 0; i < 70; ++i) row.tree.process(1.0 / 60);
        EXPECT_TRUE(shown.done());
    }
    // The list spans both texts, so a second whiff or a sound during the other text would fail
    // here.
    EXPECT_EQ(sounds, std::vector<std::string>{"whiff"});
}

// ---- On a played run ---------------------------------------------------------------------------

class PersistentsOfARun : public engine::testing::Headless, public ::testing::WithParamInterface<engine::Layout> {
protected:
    void SetUp() override {
        layout_ = GetParam();
        Headless::SetUp();
        RunOptions options;
        // A fixed seed, so both layouts and every test here start from the same run.
        options.seed = "ROW";
        started.emplace(media, layout_, options);
        run = started->run.get();
        screen = started->screen;
        pointer = &*started->pointer;
    }
    // Plays the run's cues out, taking the default answer of every decision.
    void settle() { started->settle(); }

    // Holds the run, the screen and the pointer; the three plain pointers below reach into it and
    // are good only as long as it is.
    std::optional<view::run::testing::StartedRun> started;
    StandardRun* run = nullptr;
    RunScreen* screen = nullptr;
    view::run::testing::PointerScript* pointer = nullptr;
};

TEST_P(PersistentsOfARun, ATapOnAPersistentOpensItsInformation) {
    // The test never creates this persistent; the run holds it from the start.
    const auto board = run->persistents().find_persistent("GreenBoard");
    ASSERT_TRUE(board);
    const PersistentFigure* figure = screen->persistents().figure(board->handle());
    ASSERT_NE(figure, nullptr);
    // Checked first, so that the open panel afterwards can only come from the tap.
    ASSERT_FALSE(run->info().is_open());
    // The figure's position in the row is used as the point on the screen, which fits only while
    // the row itself is neither moved nor scaled.
    pointer->tap(figure->position());
    EXPECT_TRUE(run->info().is_open());
    EXPECT_TRUE(run->info().item() == board->as_subject());
}

TEST_P(PersistentsOfARun, EmotionsPayOutOneAfterTheOtherAndGoBackGrey) {
    // The order of creation matters: the list of what was seen expects the first one made to pay
    // out first.
    const auto joy = run->persistents().create_persistent("ViewJoy");
    const auto gloom = run->persistents().create_persistent("ViewGloom");
    // The figures come with the cues, so these have to be played out before the figures are looked
    // up and their places noted.
    settle();
    PersistentsView& row = screen->persistents();
    PersistentFigure* joy_figure = row.figure(joy->handle());
    PersistentFigure* gloom_figure = row.figure(gloom->handle());
    ASSERT_TRUE(joy_figure && gloom_figure);
    const engine::Vec2 joy_place = joy_figure->position();
    const engine::Vec2 gloom_place = gloom_figure->position();

    // After the wave-8 market.
    run->main().enemies().wave = 8;
    run->emotions().trigger_emotions();
    // What the screen shows frame by frame: who pays out, and the text over the screen.
    std::vector<std::string> seen;
    // Drops a state equal to the one before, so many frames of the same picture give one entry,
    // while a state that returns after another is listed again.
    const auto note = [&](std::string what) {
        if (seen.empty() || seen.back() != what) seen.push_back(std::move(what));
    };
    // Runs until the chain has nothing left to do, with twenty seconds as the limit so that a
    // stuck payout cannot hang the test.
    for (int frame = 0; frame < 1200 && screen->chain()->busy(); ++frame) {
        ASSERT_FALSE(joy_figure->paying_out() && gloom_figure->paying_out());
        const PersistentFigure* paying = joy_figure->paying_out() ? joy_figure : gloom_figure->paying_out() ? gloom_figure : nullptr;
        if (paying) {
            std::string what = paying == joy_figure ? "ViewJoy over the screen" : "ViewGloom over the screen";
            // The text is added only while it is up. Each emotion therefore passes through three
            // states: over the screen, over it with its text, and over it again once the text has
            // gone.
            if (row.screen_text_showing()) {
                what += ", text " + row.screen_text();
                // Standing over the emotions' screen at one and a half times its size.
                EXPECT_LT((paying->position() - row.places().payout_spot).length(), 1.0f);
                EXPECT_FLOAT_EQ(paying->scale().x, row.places().scale * PersistentFigure::kPayoutScale);
                EXPECT_FALSE(paying->panel().visible());
            }
            note(std::move(what));
        }
        // One frame at a time, so that a short state is not stepped over between two looks.
        pointer->frames(1);
    }
    // Half a second more after the chain has ended, so the last figure is home before places are
    // compared.
    pointer->frames(30);
    EXPECT_EQ(seen, (std::vector<std::string>{"ViewJoy over the screen", "ViewJoy over the screen, text ViewJoy",
                                              "ViewJoy over the screen", "ViewGloom over the screen",
                                              "ViewGloom over the screen, text ViewGloom", "ViewGloom over the screen"}));
    EXPECT_EQ(joy_figure->position(), joy_place);
    EXPECT_EQ(gloom_figure->position(), gloom_place);
    // Grey is the style of a spent emotion, as the panel test above shows, so both are marked as
    // having paid.
    EXPECT_EQ(joy_figure->panel().style(), "PanelGrey");
    EXPECT_EQ(gloom_figure->panel().style(), "PanelGrey");
    EXPECT_TRUE(joy_figure->panel().visible());
    EXPECT_EQ(joy_figure->scale(), gloom_figure->scale());
}

// GoogleTest builds each test's full name from what this function returns, so a failure tells the
// layout it happened in.
INSTANTIATE_TEST_SUITE_P(Layouts, PersistentsOfARun, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         [](const auto& param_info) { return param_info.param == engine::Layout::Phone ? "Phone" : "Desktop"; });

// ---- Drawn ---------------------------------------------------------------------------------------

TEST_P(PersistentsOnScreen, DrawsTheRowWithPicturesOnTheirPanels) {
    {
        const engine::Layout layout = layout_;
        Row row(media, layout);
        // Seven is the most a phone row holds before it is squeezed, and on desktop it is enough
        // to start a second column.
        const std::vector<std::string> names{"Angry", "Cheeky", "Curious", "Ecstatic", "Flirty", "Greedy", "Hungry"};
        for (const std::string& name : names) row.make(name);
        row.show();
        // Index 2 is given the grey style by hand, with no rule behind it; the colour checks below
        // single out the same index.
        row.figure(row.run.holder->persistents()[2]).set_style("PanelGrey");
        for (int i = 0; i < 30; ++i) {
            app.begin_frame();
            row.tree.frame(1.0 / 60, app.renderer());
        }
        std::string error;
        // The layout goes into the file name, or the second run would overwrite the first one's
        // picture.
        const auto file = std::string(layout == engine::Layout::Phone ? "phone_" : "desktop_") + "persistents.png";
        EXPECT_TRUE(app.save_screenshot(std::filesystem::current_path() / file, error)) << error;
        engine::SurfacePtr shot = frame();
        ASSERT_TRUE(shot);
        const float half = PersistentFigure::kPanelSide / 2 * row.screen->persistents().places().scale;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const engine::Vec2 c = row.at(i);
            // The picture in the middle, the panel's fill inside its corner.
            const SDL_Rect middle{static_cast<int>(c.x - half / 2), static_cast<int>(c.y - half / 2),
                                  static_cast<int>(half), static_cast<int>(half)};
            // The square looked at is half a panel wide and centred on the figure, so the panel's
            // border plays no part in the count.
            EXPECT_GT(count_colourful(shot.get(), middle), 200) << names[i];
            // Six pixels in from the left edge at mid height: on the panel, but outside the square
            // just counted.
            const Rgba fill = pixel(shot.get(), static_cast<int>(c.x - half + 6), static_cast<int>(c.y));
            // The grey panel, or the emotions' light pink (#F7C6E0, a little darker near the
            // screen's edge).
            if (i == 2) {
                // 0x9a is 154, so red may lie between 142 and 166; blue close to red rules out a
                // tinted panel.
                EXPECT_NEAR(fill.r, 0x9a, 12) << names[i];
                EXPECT_NEAR(fill.b, fill.r, 6) << names[i];
            } else {
                EXPECT_GT(fill.r, 190) << names[i];
                // In #F7C6E0 red leads green by 49 and blue leads it by 26. Asking for more than
                // 30 and 10 leaves room for the darkening, yet a grey, with all three about equal,
                // cannot pass.
                EXPECT_GT(fill.r, fill.g + 30) << names[i];
                EXPECT_GT(fill.b, fill.g + 10) << names[i];
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PersistentsOnScreen, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         [](const auto& param_info) { return param_info.param == engine::Layout::Phone ? "Phone" : "Desktop"; });

}  // namespace
