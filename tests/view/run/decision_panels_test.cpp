// A standard run on the run screen with its decision panels, played by mouse in both layouts:
// the first market shows over the dimmed board and keeps the board's clicks, a tapped card and
// skip (or choose) answer the run's prompt and the wave begins; the market before wave 3 spins
// the emotion roulette first; a swap question inside a card change shows the swap modal, which
// hides, shows again and answers. The frames are kept as PNG
// files in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/run/standard_run.hpp"
#include "tests/engine/headless.hpp"
#include "tests/rules/run/swap_question.hpp"
#include "tests/view/run/run_on_screen.hpp"
#include "view/market/market_layout.hpp"
#include "view/run/decision_panels.hpp"
#include "view/run/run_screen.hpp"

namespace {

using namespace tierfall;
using namespace tierfall::view::run;
using tierfall::engine::testing::count_drawn;
using tierfall::engine::testing::pixel;
using tierfall::engine::testing::Rgba;
using tierfall::view::market::MarketLayout;

using tierfall::engine::testing::box;

// Light (text) pixels inside a rectangle.
int light_pixels(SDL_Surface* shot, const engine::Rect& r) {
    int light = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
            const Rgba p = pixel(shot, x, y);
            if (p.r > 200 && p.g > 200) ++light;
        }
    return light;
}

class RunDecisions : public view::run::testing::RunOnScreen {
protected:
    void SetUp() override {
        RunOnScreen::SetUp();
        load_english();
        RunOptions options;
        options.seed = "PANELS";
        options.date = "20000";
        start_run(options);
        places = MarketLayout::for_layout(layout_);
    }

    // Frames until the chain has played and the run waits for the board or shows a panel that
    // has come in; the decisions without panels take their defaults.
    void settle() {
        for (int guard = 0; guard < 3000; ++guard) {
            if (!screen->chain()->busy() && !panels->animating()) {
                const std::optional<RunPrompt> pending = run->prompt();
                if (pending && (pending->decision == Decision::info_panel || pending->decision == Decision::run_over))
                    run->answer(*run->default_answer());
                else if (!pending || panels->shown())
                    break;
            }
            pointer->frames(1);
        }
        pointer->frames(2);
    }
    engine::SurfacePtr shoot(const std::string& file) {
        for (int i = 0; i < 20; ++i) {
            app.begin_frame();
            tree.frame(1.0 / 60, app.renderer());
        }
        std::string error;
        const auto name = std::string(layout_ == engine::Layout::Phone ? "phone_" : "desktop_") + file;
        EXPECT_TRUE(app.save_screenshot(std::filesystem::current_path() / name, error)) << error;
        return frame();
    }

    // Skips the first market by its button and plays until the wave waits for the board.
    void into_first_wave() {
        settle();
        ASSERT_EQ(panels->shown(), Decision::token_market);
        click(places.skip);
        settle();
        ASSERT_FALSE(run->prompt());
        ASSERT_EQ(run->main().game_state, GAME_STATES::game);
    }

    MarketLayout places;
};

TEST_P(RunDecisions, TheFirstMarketShowsOverTheBoardAndATappedCardAndSkipBeginTheWave) {
    settle();
    ASSERT_EQ(panels->shown(), Decision::token_market);
    ASSERT_EQ(run->prompt()->decision, Decision::token_market);
    Main& main = run->main();

    engine::SurfacePtr shot = shoot("run_first_market.png");
    ASSERT_TRUE(shot);
    EXPECT_GT(light_pixels(shot.get(), places.title), 500);
    EXPECT_GT(light_pixels(shot.get(), places.skip), 300);
    // The three offered cards are drawn over the dimmed run screen.
    const Rgba backdrop = pixel(shot.get(), 4, static_cast<int>(places.design.y / 2));
    EXPECT_LT(backdrop.r + backdrop.g + backdrop.b, 200);
    for (const engine::Rect& card : places.cards)
        EXPECT_GT(count_drawn(shot.get(), box(card), backdrop), static_cast<int>(card.w * card.h / 2));

    // The board under the open market takes no click.
    click(screen->layout().cell_rect({3, 3}));
    settle();
    EXPECT_TRUE(main.board().get_token({3, 3}).is_empty());

    // Under the helper's message the market answers nothing.
    main.overlay = true;
    click(places.skip);
    EXPECT_TRUE(run->prompt());
    main.overlay = false;

    click(places.cards[1]);
    EXPECT_EQ(run->market().tapped_card(), 1);
    EXPECT_TRUE(run->prompt()->allows({Choice::choose}));
    click(places.skip);
    EXPECT_FALSE(run->prompt());
    settle();
    // The market before wave 1 leads into it: the actions are counted from the full four.
    EXPECT_EQ(main.wave(), 1);
    EXPECT_EQ(main.game_state, GAME_STATES::game);
    EXPECT_EQ(main.timer, 4);
    EXPECT_FALSE(panels->shown());
    EXPECT_FALSE(panels->market().visible());

    // The board is the player's again: a tap on an empty cell places the spawner's piece.
    const std::string spawned = main.spawner().token->_token_name;
    click(screen->layout().cell_rect({0, 0}));
    settle();
    ASSERT_TRUE(main.board().get_token({0, 0}).get());
    EXPECT_EQ(main.board().get_token({0, 0}).get()->_token_name, spawned);
}

TEST_P(RunDecisions, ChoosingATappedTokenReplacesItsTiersSetCardAndBeginsTheWave) {
    settle();
    ASSERT_EQ(panels->shown(), Decision::token_market);
    const MarketOffer offer = run->market().cards()[0];
    click(places.cards[0]);
    click(places.choose);
    settle();
    EXPECT_FALSE(run->prompt());
    EXPECT_EQ(run->main().game_state, GAME_STATES::game);
    EXPECT_EQ(run->main().cards().get_token_reference(offer.tier)->_token_name, offer.name);
}

TEST_P(RunDecisions, ASwapQuestionShowsTheSwapModalWhoseClicksAnswerIt) {
    into_first_wave();
    Main& main = run->main();
    const SwapQuestion asked = queue_swap_question(main, manifest);
    ASSERT_FALSE(asked.offered.empty());
    const std::string& offered = asked.offered;
    main.runner().run_events();
    for (int guard = 0; guard < 600 && panels->shown() != Decision::swap; ++guard) pointer->frames(1);
    ASSERT_EQ(panels->shown(), Decision::swap);
    EXPECT_TRUE(panels->swap().panel_shown());

    const MarketLayout::Swap& modal = places.swap;
    engine::SurfacePtr shot = shoot("run_swap_question.png");
    ASSERT_TRUE(shot);
    EXPECT_GT(light_pixels(shot.get(), modal.change) + light_pixels(shot.get(), modal.keep), 300);

    // Hidden, the question stays and only its show button answers.
    click(modal.hide);
    EXPECT_EQ(run->prompt(), (RunPrompt{Decision::swap, {{Choice::show, -1}}}));
    EXPECT_FALSE(panels->swap().panel_shown());
    click(modal.change);
    EXPECT_TRUE(run->prompt());
    // The board waits with the question: a tap on an empty cell places nothing, then or later.
    ASSERT_FALSE(main.board().get_token({0, 0}).get());
    const int actions = main.timer;
    click(screen->layout().cell_rect({0, 0}));
    click(modal.hide);
    EXPECT_TRUE(panels->swap().panel_shown());

    click(modal.change);
    EXPECT_FALSE(run->prompt());
    settle();
    EXPECT_FALSE(panels->shown());
    EXPECT_FALSE(main.runner().running());
    EXPECT_EQ(main.cards().get_token_reference(3)->_token_name, offered);
    EXPECT_FALSE(main.board().get_token({0, 0}).get());
    EXPECT_EQ(main.timer, actions);
}

TEST_P(RunDecisions, TheMarketBeforeWaveThreeSpinsTheEmotionRouletteWhoseTakeOpensTheOffers) {
    into_first_wave();
    Main& main = run->main();
    main.enemies().wave = 2;
    main.set_market();
    settle();
    ASSERT_EQ(panels->shown(), Decision::emotion);
    for (int guard = 0; guard < 600 && panels->market().roulette().spinning(); ++guard) pointer->frames(1);
    ASSERT_FALSE(panels->market().roulette().spinning());
    // Nothing but the roulette takes a click: the board's cell stays empty.
    click(screen->layout().cell_rect({0, 0}));
    EXPECT_TRUE(main.board().get_token({0, 0}).is_empty());
    EXPECT_EQ(run->emotions().rolled(), 1);

    engine::SurfacePtr shot = shoot("run_emotion_roulette.png");
    ASSERT_TRUE(shot);
    const MarketLayout::Roulette& roulette = places.roulette;
    EXPECT_GT(light_pixels(shot.get(), roulette.take), 300);
    EXPECT_FALSE(panels->market().roulette().title().empty());

    click(roulette.take);
    ASSERT_TRUE(run->prompt());
    EXPECT_EQ(run->prompt()->decision, Decision::token_market);
    settle();
    EXPECT_EQ(panels->shown(), Decision::token_market);
    EXPECT_TRUE(panels->market().title_shown());
}

// A release on the wave bar opens the information at the current wave (at wave 17 the second set
// of waves, its second panel highlighted) with a pop; the run's flag follows; the tap that closes
// it places nothing on the board. A press held past the hold time keeps it open on a phone only.
// The run closing its overlays, and the market opening, close it.
TEST_P(RunDecisions, TheWaveBarOpensTheInformationAtTheCurrentWaveAndTheRunClosesIt) {
    into_first_wave();
    Main& main = run->main();
    std::vector<std::string> sounds;
    screen->sounds().connect([&](std::string_view effect, double, double) { sounds.emplace_back(effect); });
    main.enemies().wave = 17;
    const RunLayout& l = screen->layout();
    view::WaveInfo& info = screen->wave_info();
    // The spawner's piece (picked by a press on an empty cell) dragged onto the bar goes home;
    // the bar stays shut.
    pointer->drag(l.cell_rect({0, 0}).center(), l.wave_bar.center());
    EXPECT_FALSE(info.is_open());
    EXPECT_FALSE(screen->piece_view(main.spawner().token)->dragged());
    click(l.wave_bar);
    ASSERT_TRUE(info.is_open());
    EXPECT_TRUE(main.wave_info_open);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "pop"), 1);
    EXPECT_EQ(info.panel_style(1), view::WaveInfo::kHighlighted);
    EXPECT_EQ(info.panel_style(0), view::WaveInfo::kPlain);
    EXPECT_EQ(info.panel_label(0), "16");
    EXPECT_EQ(info.panel_label(14), "30");

    click(l.cell_rect({0, 0}));
    EXPECT_FALSE(info.is_open());
    EXPECT_FALSE(main.wave_info_open);
    settle();
    EXPECT_TRUE(main.board().get_token({0, 0}).is_empty());

    click(l.wave_bar);
    ASSERT_TRUE(info.is_open());
    const engine::Vec2 at = l.cell_rect({1, 1}).center();
    pointer->send(SDL_MOUSEBUTTONDOWN, at);
    pointer->frames(40);
    pointer->send(SDL_MOUSEBUTTONUP, at);
    EXPECT_EQ(info.is_open(), layout_ == engine::Layout::Phone);

    click(l.wave_bar);
    if (!info.is_open()) click(l.wave_bar);
    ASSERT_TRUE(info.is_open());
    main.close_modals();
    pointer->frames(1);
    EXPECT_FALSE(info.is_open());
    EXPECT_FALSE(screen->wave_bar().is_open());

    click(l.wave_bar);
    ASSERT_TRUE(info.is_open());
    main.set_market();
    pointer->frames(1);
    EXPECT_FALSE(info.is_open());
}

// The market's enemies button opens the information over the market on the coming wave; the
// click that closes it answers nothing of the market. Hidden, the market leaves the wave bar to
// the player. The mulligan's button opens it too, its buttons blocked until it closes.
TEST_P(RunDecisions, TheEnemiesButtonsOpenTheInformationOverTheirPanels) {
    settle();
    ASSERT_EQ(panels->shown(), Decision::token_market);
    view::WaveInfo& info = screen->wave_info();
    click(places.enemies);
    ASSERT_TRUE(info.is_open());
    EXPECT_EQ(info.panel_style(0), view::WaveInfo::kHighlighted);
    click(places.skip);
    EXPECT_FALSE(info.is_open());
    ASSERT_TRUE(run->prompt()) << "the click that closed the information skipped nothing";

    click(places.hide);
    ASSERT_TRUE(run->market().is_hiding());
    click(screen->layout().wave_bar);
    ASSERT_TRUE(info.is_open());
    click(places.hide);
    EXPECT_FALSE(info.is_open());
    EXPECT_TRUE(run->market().is_hiding());
    click(places.hide);
    click(places.skip);
    settle();
    ASSERT_FALSE(run->prompt());

    panels->mulligan().enemies_pressed.emit();
    ASSERT_TRUE(info.is_open());
    EXPECT_TRUE(panels->mulligan().blocked());
    click(screen->layout().cell_rect({0, 0}));
    EXPECT_FALSE(info.is_open());
    EXPECT_FALSE(panels->mulligan().blocked());
}

// Opened from the market, the information shows over a dark backdrop that hides the market's
// offers beside its own panels.
TEST_P(RunDecisions, TheInformationOverTheMarketHidesTheMarketBehindItsBackdrop) {
    settle();
    ASSERT_EQ(panels->shown(), Decision::token_market);
    const engine::Rect card = places.cards[2];
    const SDL_Point beside = layout_ == engine::Layout::Phone
                                 ? SDL_Point{static_cast<int>(card.x + 12), static_cast<int>(card.y + 145)}
                                 : SDL_Point{static_cast<int>(card.x + card.w - 20), static_cast<int>(card.y + card.h - 60)};
    engine::SurfacePtr market = shoot("run_market_before_information.png");
    const Rgba offer = pixel(market.get(), beside.x, beside.y);
    ASSERT_GT(offer.r + offer.g + offer.b, 400) << "a light offer card under the point";
    click(places.enemies);
    ASSERT_TRUE(screen->wave_info().is_open());
    engine::SurfacePtr shot = shoot("run_market_information.png");
    const Rgba covered = pixel(shot.get(), beside.x, beside.y);
    EXPECT_LT(covered.r + covered.g + covered.b, 90) << covered.r << "," << covered.g << "," << covered.b;
}

INSTANTIATE_TEST_SUITE_P(Layouts, RunDecisions, ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         [](const auto& param) { return param.param == engine::Layout::Phone ? "Phone" : "Desktop"; });

}  // namespace
