// The market screen headless in both layouts: the frame of a token market with three offers,
// and clicks on its cards and buttons that reach the market.
#include <gtest/gtest.h>

#include "tests/view/market/market_view_fixture.hpp"
#include "tests/view/recording_sink.hpp"
#include "view/info/info_gram.hpp"
#include "view/info/info_layout.hpp"
#include "view/market/market_screen.hpp"

namespace tierfall::view::market::testing {
namespace {

using engine::testing::count_colourful;
using engine::testing::count_drawn;
using engine::testing::pixel;
using engine::testing::Rgba;
using view::testing::RecordingSink;

// Keeps a run with its market and the screen that shows it. The tests change the run or the market
// directly and then call refresh() so that the screen reads the change; clicks go the other way,
// through the screen into the market.
class MarketScreenTest : public MarketViewTest {
  protected:
    // The token market before wave 2, one reroll in hand.
    MarketScreen& open_market(std::int64_t wave = 2) {
        // A single reroll makes the button read "Reroll 1" and lets a test use it up with one
        // click.
        run.reroll_count = 1;
        // The market opens before its screen is made, so the screen finds offers to show as soon
        // as it is built.
        run.open_before(wave);
        // The run screen under the market stands in as a plain green.
        tree.root().make_child<engine::ColorRect>("RunScreen", engine::Vec2{1920, 1340},
                                                  engine::Color::rgb8(40, 160, 60));
        // Made after the green rectangle, so the market is drawn over it. The tree holds the node
        // and the fixture keeps only a pointer to it.
        screen = &tree.root().make_child<MarketScreen>(media, layout_, run.market, &run.catalogue);
        return *screen;
    }
    // Returns whether the screen took the click. The time is passed in by the test in seconds,
    // which lets a test step past the reroll's wait without drawing frames.
    bool click(engine::Vec2 point, double now = 0) {
        return screen->pointer_event(click_at(point), now);
    }
    // Aims at the middle of the rectangle, so the layout's own rectangles can be clicked directly.
    bool click(const engine::Rect& rect, double now = 0) { return click(rect.center(), now); }

    ViewMarketRun run;
    // Null until open_market() or a test makes the screen; click() must not be called before that.
    MarketScreen* screen = nullptr;
};

// The frames drawn and the times given with the events are kept in step at 60 frames a second: 15
// frames go with 0.25 and 36 frames with the 0.6 between 1 and 1.6. Change both together.
TEST_P(MarketScreenTest, OnPhonesHoldingACardMagnifiesItUntilTheRelease) {
    open_market();
    const info::InfoGram& magnified = screen->magnified_panel();
    const engine::Vec2 card = screen->cards().view(1).rect().center();
    // A click_at event acts as the release, so the press is the same event with its type changed.
    const auto press_at = [](engine::Vec2 point) {
        engine::InputEvent event = click_at(point);
        event.type = engine::InputEvent::Type::Pressed;
        return event;
    };
    // Half the hold, then a release: nothing magnified.
    screen->pointer_event(press_at(card), 0);
    // 15 frames are a quarter of a second, half of the hold that magnifies a card.
    draw_frames(15);
    EXPECT_FALSE(magnified.is_open());
    screen->pointer_event(click_at(card), 0.25);
    // Together with the first 15 frames this passes the full hold, so a hold that went on counting
    // after the release would show up here.
    draw_frames(30);
    EXPECT_FALSE(magnified.is_open());

    screen->pointer_event(press_at(card), 1);
    // 36 frames are 0.6 seconds, a little more than the hold needs.
    draw_frames(36);
    // On the desktop a held card opens nothing, and the rest of the test is for phones only.
    if (!phone()) {
        EXPECT_FALSE(magnified.visible());
        return;
    }
    ASSERT_TRUE(magnified.is_open());
    EXPECT_TRUE(magnified.dimmed());
    // The expected title is taken from the token the card shows, with its upgrade mark, since the
    // offers are drawn by the run and not fixed here.
    const Card& offer = screen->cards().card(1);
    const std::shared_ptr<Token>& shown = offer.shown();
    EXPECT_EQ(magnified.title(), tierfall::info::info_title(shown->get_local_name(), shown->_upgraded));
    screen->pointer_event(click_at(card), 1.6);
    // The panel counts as closed at the release, but it stays visible until its closing animation
    // has run, hence the 30 frames before the next check.
    EXPECT_FALSE(magnified.is_open());
    draw_frames(30);
    EXPECT_FALSE(magnified.visible());

    // A press beside the cards magnifies nothing.
    screen->pointer_event(press_at({4, 4}), 3);
    draw_frames(36);
    EXPECT_FALSE(magnified.visible());
}

TEST_P(MarketScreenTest, ShowsThreeOffersTheTitleAndTheButtons) {
    MarketScreen& s = open_market();
    // Fixed offers replace the drawn ones, so the pictures checked below do not depend on the
    // draw; refresh() brings them onto the cards.
    run.offer({"Bell", "Cat", "Hammer"});
    s.refresh();
    const MarketLayout& l = s.layout();
    EXPECT_EQ(s.title(), "Pick a token");
    EXPECT_EQ(s.title_icon(), MarketScreen::kTokenIcon);
    EXPECT_EQ(s.reroll_button().text(), "Reroll 1");
    // There is nothing to choose until a card is tapped.
    EXPECT_FALSE(s.choose_button().visible_in_tree());

    engine::SurfacePtr shot = shoot("market.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, static_cast<int>(l.design.x));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const engine::Rect& card = l.cards[static_cast<std::size_t>(i)];
        // The card's yellow panel, and the offer's picture on it.
        const Rgba face = pixel(shot.get(), static_cast<int>(card.x + 20),
                                static_cast<int>(card.y + card.h - 20));
        // Yellow is high red and green with less blue. This colour is also the ground against
        // which the picture's pixels are counted below.
        EXPECT_GT(face.r, 200);
        EXPECT_GT(face.g, 200);
        EXPECT_LT(face.b, 200);
        const CardView& view = s.cards().view(i);
        // The picture's position is relative to its card, so the card's own position is added to
        // get a point on the screen.
        const engine::Vec2 picture = view.picture().position() + card.position();
        EXPECT_GT(count_drawn(shot.get(), square(picture, 50), face), 500);
    }
    // The title's shopping bag, the dark backdrop, the hide button's panel.
    EXPECT_GT(count_colourful(shot.get(), box(l.title_icon, 8)), 200);
    // A point by the lower left edge, away from the cards and buttons. The green behind adds up to
    // 260 (40 + 160 + 60), so a sum below 120 shows that the backdrop darkens it.
    const Rgba corner = pixel(shot.get(), 4, static_cast<int>(l.design.y) - 4);
    EXPECT_LT(corner.r + corner.g + corner.b, 120);
    const Rgba hide = pixel(shot.get(), static_cast<int>(l.hide.x + 12),
                            static_cast<int>(l.hide.y + l.hide.h / 2));
    EXPECT_GT(hide.r, 230);
    EXPECT_GT(hide.g, 190);

    // Hidden, the screen is see-through: the run shows, with only the show button over it.
    ASSERT_TRUE(click(l.hide));
    // Hiding is a state of the market, which the screen follows; the market stays open with its
    // offers.
    EXPECT_TRUE(run.market.is_hiding());
    EXPECT_EQ(s.hide_button().text(), "Show");
    EXPECT_FALSE(s.backdrop_shown());
    EXPECT_FALSE(s.cards().view(0).visible_in_tree());
    EXPECT_FALSE(s.title_shown());
    engine::SurfacePtr hidden = shoot("market_hidden.png", 5);
    ASSERT_TRUE(hidden);
    // The same point as the dark corner above: with the backdrop gone it shows the run's green,
    // whose green part is 160.
    const Rgba green = pixel(hidden.get(), 4, static_cast<int>(l.design.y) - 4);
    EXPECT_GT(green.g, 140);
    // Zero differing pixels means that nothing of the middle card is left over the run.
    EXPECT_EQ(count_drawn(hidden.get(), box(l.cards[1]), green), 0);
    // A card cannot be tapped while the market is hidden.
    EXPECT_FALSE(click(l.cards[1]));
    // The same button in the same place brings the market back.
    ASSERT_TRUE(click(l.hide));
    EXPECT_FALSE(run.market.is_hiding());
    EXPECT_TRUE(s.cards().view(0).visible_in_tree());
    EXPECT_EQ(s.hide_button().text(), "Hide");
}

TEST_P(MarketScreenTest, ClicksTapChooseAndRerollThroughTheMarket) {
    MarketScreen& s = open_market();
    const MarketLayout& l = s.layout();
    // Kept to show later that the reroll really changed the offers.
    const auto before = run.offer_names();

    // An event with its type left as made serves as a pointer move here; only the position is
    // filled in.
    engine::InputEvent move;
    move.pointer = l.cards[1].center();
    s.pointer_event(move, 0);
    EXPECT_TRUE(s.cards().view(1).hovered());
    EXPECT_FALSE(s.cards().view(2).hovered());
    EXPECT_EQ(run.market.tapped_card(), std::nullopt) << "hovering taps nothing";

    ASSERT_TRUE(click(l.cards[2]));
    EXPECT_EQ(run.market.tapped_card(), 2);
    // Tapping raises the card and leaves the others down, so the tapped offer can be told apart.
    EXPECT_TRUE(s.cards().card(2).raised);
    EXPECT_FALSE(s.cards().card(0).raised);
    ASSERT_TRUE(s.choose_button().visible_in_tree());
    // The button shows the name in capitals on its second line, so the expected name is converted
    // the same way.
    const std::string name = to_capitals(s.cards().card(2).token->get_local_name());
    EXPECT_EQ(s.choose_button().text(), "Choose\n" + name);
    // The preview shows the set card of the offer's tier.
    const int tier = run.market.cards()[2].tier;
    ASSERT_TRUE(s.replacement().visible_in_tree());
    EXPECT_EQ(s.replacement().card()->token->_token_name,
              run.set_cards[static_cast<std::size_t>(tier)]->_token_name);

    // A reroll spends the reroll, draws three new offers and clears the tap; a second press in
    // the sticky wait is ignored.
    ASSERT_TRUE(click(l.reroll, 1.0));
    EXPECT_EQ(run.reroll_count, 0);
    // Each reroll adds one to this count, so it already stood at 1 when the market was open and
    // not yet rerolled.
    EXPECT_EQ(run.market.rerolled(), 2);
    EXPECT_NE(run.offer_names(), before);
    EXPECT_FALSE(run.market.tapped_card());
    EXPECT_FALSE(s.choose_button().visible_in_tree());
    EXPECT_FALSE(s.replacement().visible_in_tree());
    EXPECT_EQ(s.reroll_button().text(), "Reroll 0");
    // With no reroll left the button stays in sight but is disabled.
    EXPECT_FALSE(s.reroll_button().enabled());
    // A new reroll is handed out so that the next press can fail only because of the wait, not for
    // want of a reroll.
    run.reroll_count = 1;
    s.refresh();
    // 0.1 seconds after the reroll at 1.0 is still inside the wait; the press at 1.5 is past it.
    // The result of the click is left unchecked, as only the market's count matters.
    click(l.reroll, 1.1);
    EXPECT_EQ(run.market.rerolled(), 2) << "within the sticky wait";
    click(l.reroll, 1.5);
    EXPECT_EQ(run.market.rerolled(), 3);

    // Choosing replaces the set card of the offer's tier and begins the wave.
    const MarketOffer chosen = run.market.cards()[0];
    // A tap has to come first, because the choose button shows only while a card is tapped.
    ASSERT_TRUE(click(l.cards[0]));
    ASSERT_TRUE(click(l.choose));
    ASSERT_EQ(run.replaced.size(), 1u);
    EXPECT_EQ(run.replaced.front().name, chosen.name);
    EXPECT_EQ(run.market.phase(), MarketPhase::closed);
    // The wave begins through the market's choice itself, with no further call from the test.
    EXPECT_EQ(run.waves_begun, 1);
    // The screen goes with its close animation.
    EXPECT_FALSE(s.is_open());
    // The screen is closed at once but visible until the animation ends, which 20 frames are
    // enough for.
    draw_frames(20);
    EXPECT_FALSE(s.visible());
}

// The keyword boxes that explain a hovered or tapped offer cover neither the set card it would
// replace nor the offers and buttons of the market, and stay on the screen.
TEST_P(MarketScreenTest, TheKeywordBoxesLeaveTheReplacedCardAndTheControlsFree) {
    MarketScreen& s = open_market();
    // The tap brings up the card to be replaced, whose place is one of those the boxes must leave
    // free.
    ASSERT_TRUE(click(s.layout().cards[1]));
    ASSERT_TRUE(s.replacement().visible_in_tree());
    // The comparisons are strict, so rectangles that only touch do not overlap: one ending at x =
    // 100 and one starting at x = 100 pass.
    const auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    const MarketLayout& l = s.layout();
    // Buttons give the rectangles they really have on the screen. A control added to the market
    // needs an entry here to be guarded against the boxes.
    std::vector<std::pair<std::string, engine::Rect>> taken = {
        {"replaced card", engine::Rect{s.replacement().position().x, s.replacement().position().y, l.replacement.w,
                                       l.replacement.h}},
        {"choose", s.choose_button().rect()}, {"skip", s.skip_button().rect()},
        {"reroll", s.reroll_button().rect()}, {"hide", s.hide_button().rect()},
        {"enemies", s.enemies_button().rect()}, {"title", l.title}};
    for (int i = 0; i < 3; ++i) taken.emplace_back("offer " + std::to_string(i), l.cards[static_cast<std::size_t>(i)]);
    const info::InfoLayout boxes = info::InfoLayout::for_layout(layout_);
    // The market layout shows its boxes from the second on.
    for (std::size_t k = 1; k <= tierfall::info::kMarketDefinitionBoxes; ++k) {
        // The index starts at 1, so market_boxes must hold one entry more than
        // kMarketDefinitionBoxes.
        const engine::Rect& box = boxes.market_boxes[k];
        EXPECT_GE(box.x, 0) << k;
        EXPECT_GE(box.y, 0) << k;
        EXPECT_LE(box.x + box.w, l.design.x) << k;
        EXPECT_LE(box.y + box.h, l.design.y) << k;
        for (const auto& [what, rect] : taken) EXPECT_FALSE(overlap(box, rect)) << "box " << k << " covers the " << what;
    }
}

TEST_P(MarketScreenTest, SkipBeginsTheWaveAndAnOverlayBlocksEveryControl) {
    MarketScreen& s = open_market();
    const MarketLayout& l = s.layout();
    // This panel lives outside the market screen and is handed to it, so the test can see whether
    // a card under the overlay still explains itself there.
    auto& info = tree.root().make_child<info::InfoGram>(media, layout_, [this](std::string_view key) {
        return run.translate(key);
    });
    s.set_info_panel(&info);
    s.set_overlay(true);
    // The card refuses the press even when it is asked directly, without going through the
    // screen's pointer handling.
    EXPECT_FALSE(s.cards().press_card(1)) << "a card pressed under an overlay is not tapped";
    EXPECT_FALSE(click(l.cards[1]));
    EXPECT_FALSE(click(l.skip));
    EXPECT_FALSE(run.market.tapped_card());
    EXPECT_EQ(run.market.phase(), MarketPhase::tokens);
    // Nor does a card under it explain itself, hovered or held.
    engine::InputEvent over = click_at(l.cards[1].center());
    // The position stays on the card and only the type changes, so a lack of reaction cannot come
    // from missing it.
    over.type = engine::InputEvent::Type::PointerMoved;
    s.pointer_event(over, 0);
    engine::InputEvent press = click_at(l.cards[1].center());
    press.type = engine::InputEvent::Type::Pressed;
    s.pointer_event(press, 0);
    // 40 frames are longer than the half second that a hold needs, so a press that had got through
    // would have magnified the card by now.
    draw_frames(40);
    EXPECT_FALSE(info.selected_token());
    EXPECT_FALSE(s.magnified_panel().is_open());
    // The same controls answer again once the overlay is gone.
    s.set_overlay(false);
    int enemies = 0;
    // The enemies button only sends a signal and leaves the market as it is, which is why skip can
    // still be clicked afterwards.
    s.enemies_pressed.connect([&] { ++enemies; });
    ASSERT_TRUE(click(l.enemies));
    EXPECT_EQ(enemies, 1);
    ASSERT_TRUE(click(l.skip));
    EXPECT_EQ(run.market.phase(), MarketPhase::closed);
    // Skipping begins the wave like a choice does, but no set card is replaced.
    EXPECT_TRUE(run.replaced.empty());
    EXPECT_EQ(run.waves_begun, 1);
}

TEST_P(MarketScreenTest, RerollButtonShowsItsCountFreeOrHeartMarker) {
    struct Case {
        const char* what;
        int rerolls;
        bool free_reroll;
        bool health_card;
        int hearts;
        std::string text;
        std::string picture;
        bool enabled;
    };
    // A free reroll enables the button with a count of 0. The health card lets a heart pay
    // instead, but with 2 hearts only: at 1 the button falls back to "Reroll 0" and is disabled.
    const Case cases[] = {
        {"the count", 2, false, false, 4, "Reroll 2", "", true},
        {"none left", 0, false, false, 4, "Reroll 0", "", false},
        {"the first is free", 0, true, false, 4, "Reroll free", "", true},
        {"paid with a heart", 0, false, true, 2, "Reroll", "Heart", true},
        {"not the last heart", 0, false, true, 1, "Reroll 0", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own run, market and tree, so that modifiers and rerolls of one case
        // cannot reach the next.
        ViewMarketRun fresh;
        fresh.wave_number = 1;
        if (c.free_reroll) fresh.market.market_modifiers.push_back(MarketModifiers::FREE_REROLL);
        fresh.market.health_card = c.health_card;
        fresh.market.market_modifiers.push_back(MarketModifiers::NO_REROLLS);
        // The modifiers are in place before the market opens. The rerolls and hearts are set after
        // it, so opening cannot change them, and before the screen is made, so its first texts
        // already show them.
        fresh.market.open();
        fresh.reroll_count = c.rerolls;
        fresh.hearts = c.hearts;
        engine::SceneTree own;
        auto& s =
            own.root().make_child<MarketScreen>(media, layout_, fresh.market, &fresh.catalogue);
        EXPECT_EQ(s.reroll_button().text(), c.text);
        EXPECT_EQ(s.reroll_button().picture(), c.picture);
        EXPECT_EQ(s.reroll_button().enabled(), c.enabled);
        const int rolled = fresh.market.rerolled();
        s.pointer_event(click_at(s.layout().reroll.center()), 0);
        // The click must agree with the look of the button: an enabled one rerolls once, a
        // disabled one leaves the count alone.
        EXPECT_EQ(fresh.market.rerolled(), rolled + (c.enabled ? 1 : 0));
    }
}

TEST_P(MarketScreenTest, ThePowerMarketOffersPowersAndLeadsToTheTokenMarket) {
    // Before wave 5 there are two markets in a row, first the powers and then the tokens.
    MarketScreen& s = open_market(5);
    ASSERT_EQ(run.market.phase(), MarketPhase::powers);
    const MarketLayout& l = s.layout();
    EXPECT_EQ(s.title(), "Pick a power");
    EXPECT_EQ(s.title_icon(), MarketScreen::kPowerIcon);
    // Powers cannot be rerolled from the screen, though the run has a reroll in hand.
    EXPECT_FALSE(s.reroll_button().visible_in_tree());
    ASSERT_TRUE(s.cards().card(1).is_persistent);
    // The name is copied now because choosing brings the token market, whose offers take the place
    // of these cards.
    const std::string power = run.market.cards()[1].name;

    ASSERT_TRUE(click(l.cards[1]));
    EXPECT_FALSE(s.replacement().visible_in_tree()) << "a power replaces no set card";
    ASSERT_TRUE(click(l.choose));
    EXPECT_NE(run.holder->find_persistent(power), nullptr);
    // The market moves on to its tokens instead of closing, so the same screen stays visible and
    // changes its title, buttons and cards.
    EXPECT_EQ(run.market.phase(), MarketPhase::tokens);
    EXPECT_TRUE(s.visible());
    EXPECT_EQ(s.title(), "Pick a token");
    EXPECT_TRUE(s.reroll_button().visible_in_tree());
    // The card in the middle, which held a power before, now holds a token.
    EXPECT_FALSE(s.cards().card(1).is_persistent);
}

TEST_P(MarketScreenTest, MarketsSoundAsTheyShowAndATappedCardPresses) {
    RecordingSink recorded;
    // The screen is made by hand, not by open_market(), because the sounds must be connected
    // before the market opens.
    screen = &tree.root().make_child<MarketScreen>(media, layout_, run.market, &run.catalogue);
    screen->set_sounds(&recorded.sink);
    const MarketLayout& l = screen->layout();
    run.reroll_count = 1;
    run.open_before(5);
    screen->refresh();
    // Hidden after the refresh, as when the run's animations still play: the market is open but
    // its sound has to wait until it is seen.
    screen->set_visible(false);
    draw_frames(2);
    EXPECT_TRUE(recorded.played.empty()) << "a market waiting behind the run's animations is silent";
    screen->set_visible(true);
    // One visible frame is enough to play the sound that was held back.
    draw_frames(1);
    ASSERT_EQ(recorded.names(), (std::vector<std::string>{"market"}));
    EXPECT_DOUBLE_EQ(recorded.played.front().pitch, 1.0);

    // Cleared so that the next list holds only what the tap causes.
    recorded.played.clear();
    ASSERT_TRUE(click(l.cards[1]));
    EXPECT_EQ(recorded.names(), (std::vector<std::string>{"press"}));
    // The token market after the power market sounds again.
    ASSERT_TRUE(click(l.choose));
    draw_frames(1);
    // The list was not cleared after the tap, so it still begins with "press". Choosing adds no
    // sound of its own, only the one of the new market.
    EXPECT_EQ(recorded.names(), (std::vector<std::string>{"press", "market"}));

    recorded.played.clear();
    ASSERT_TRUE(click(l.reroll, 1.0));
    EXPECT_EQ(recorded.names(), (std::vector<std::string>{"reroll"}));
    // The sink is a local of this test while the screen lives on in the fixture's tree, so the
    // pointer is taken back before the sink goes.
    screen->set_sounds(nullptr);

    // The first market of a run opens silently.
    ViewMarketRun first;
    engine::SceneTree own;
    auto& s = own.root().make_child<MarketScreen>(media, layout_, first.market, &first.catalogue);
    RecordingSink quiet;
    s.set_sounds(&quiet.sink);
    first.open_before(1);
    s.refresh();
    own.frame(1.0 / 60, nullptr);
    // Makes sure that a market did open, as the silence checked next would otherwise prove
    // nothing.
    ASSERT_EQ(first.market.phase(), MarketPhase::tokens);
    EXPECT_TRUE(quiet.played.empty());
}

TEST_P(MarketScreenTest, AllPowersAtOnceNameTheChoice) {
    // Added before open_market(), so the modifier is already there when the market opens.
    run.market.market_modifiers.push_back(MarketModifiers::ALL_POWERS);
    MarketScreen& s = open_market(5);
    // Any card would do: with all powers taken at once the tap only brings up the button, which
    // names the whole offer instead of one card.
    ASSERT_TRUE(click(s.layout().cards[0]));
    EXPECT_EQ(s.choose_button().text(), "Take all three");
}

TEST_P(MarketScreenTest, SpawnableShowerShowsTheFirstFourAndHidesTheRest) {
    MarketScreen& s = open_market();
    for (const char* name : {"Apple", "Squirrel"}) {
        auto token = std::make_shared<Token>(&run);
        token->setup({}, name, 0);
        // The run keeps the tokens under their names, and show_cards() is given only the names.
        run.spawnables[name] = token;
    }
    s.spawnables().show_cards({"Apple", "Squirrel"});
    EXPECT_TRUE(s.spawnables().view(0).visible());
    EXPECT_TRUE(s.spawnables().view(1).visible());
    // Two names fill the first two places, so the other two must be hidden and not left empty.
    EXPECT_FALSE(s.spawnables().view(2).visible());
    EXPECT_FALSE(s.spawnables().view(3).visible());
    EXPECT_EQ(s.spawnables().view(1).card()->token->_token_name, "Squirrel");
    EXPECT_EQ(s.spawnables().view(1).tier_shown(), false) << "spawnables show at tier 0";
}

TEST_P(MarketScreenTest, ControllerPositionsFollowTheVisibleButtons) {
    MarketScreen& s = open_market();
    const MarketLayout& l = s.layout();
    // The offers come first and the buttons after them. The choose button is not shown yet and so
    // is not in the list, which makes seven positions.
    EXPECT_EQ(s.get_all_positions(),
              (std::vector<engine::Rect>{l.cards[0], l.cards[1], l.cards[2], l.enemies, l.skip,
                                         l.hide, l.reroll}));
    click(l.cards[0]);
    // The tap shows the choose button, which adds the eighth position.
    EXPECT_EQ(s.get_all_positions().size(), 8u);
}

// Two markets played by clicks end where the same choices given to the market directly end.
TEST_P(MarketScreenTest, ClicksThroughTwoMarketsMatchTheSameChoicesGivenDirectly) {
    // Each market ends with a choose. The plan uses one reroll before either wave, so both runs
    // need two in hand.
    const std::vector<PromptChoice> choices = {
        {Choice::tap, 1}, {Choice::reroll}, {Choice::tap, 2}, {Choice::choose},  // before wave 2
        {Choice::reroll}, {Choice::tap, 0}, {Choice::choose},                    // before wave 4
    };
    // This run has no screen and gets the choices directly. It has to start like the fixture's
    // run, since both must draw the same offers.
    ViewMarketRun direct;
    direct.reroll_count = 2;
    direct.open_before(2);
    MarketScreen& s = open_market(2);
    // open_market() hands out one reroll, so the count is raised to match the direct run, and the
    // refresh lets the button know.
    run.reroll_count = 2;
    s.refresh();
    const MarketLayout& l = s.layout();
    double now = 0;
    for (const PromptChoice& choice : choices) {
        // The first choose closes the market, so at the fifth choice both runs are opened again
        // before wave 4. Both must open together or their states part.
        if (direct.market.phase() == MarketPhase::closed) {
            direct.open_before(4);
            run.open_before(4);
            s.refresh();
        }
        ASSERT_TRUE(direct.market.answer(choice));
        // A second passes between choices, which keeps the rerolls clear of the wait after an
        // earlier one.
        now += 1;
        switch (choice.choice) {
            case Choice::tap:
                ASSERT_TRUE(click(l.cards[static_cast<std::size_t>(choice.index)], now));
                break;
            case Choice::choose:
                ASSERT_TRUE(click(l.choose, now));
                break;
            case Choice::reroll:
                ASSERT_TRUE(click(l.reroll, now));
                break;
            default:
                // A choice with no click assigned above fails the test instead of being passed
                // over by one of the two runs.
                FAIL();
        }
        // Comparing the saved states after each choice points to the first one that differs, not
        // just to a wrong end.
        EXPECT_EQ(run.market.save(), direct.market.save());
    }
    EXPECT_EQ(run.replaced, direct.replaced);
    EXPECT_EQ(run.seeded, direct.seeded);
    EXPECT_EQ(run.reroll_count, direct.reroll_count);
    // One wave for each of the two markets.
    EXPECT_EQ(run.waves_begun, 2);
}

// What a rule made of an offered kind shows on its card: its countdown, in the description too,
// and its base damage.
TEST_P(MarketScreenTest, AnOfferShowsWhatARuleMadeOfItsKind) {
    // The part after the bar is the description, in which {CDN} is replaced by the countdown. For
    // the plain Camera that gives "Countdown 3".
    run.translations["TOKEN_CAMERA"] = "Camera|Countdown {CDN}";
    MarketScreen& s = open_market();
    run.offer({"Camera", "Sword", "Bell"});
    s.refresh();
    EXPECT_NE(s.cards().card(0).token_face().description.find("Countdown 3"), std::string::npos);
    // The offers are changed in the market itself, as a rule would do; the cards show it only
    // after the next refresh.
    run.market.cards()[0].countdown = 1;
    run.market.cards()[1].base_damage = 0;
    s.refresh();
    const Card& camera = s.cards().card(0);
    EXPECT_EQ(camera.token->_countdown, 1);
    // The offer's countdown replaces the maximum too, so the token does not count from 3 again
    // after its first round.
    EXPECT_EQ(camera.token->_max_countdown, 1);
    EXPECT_NE(camera.token_face().description.find("Countdown 1"), std::string::npos) << camera.token_face().description;
    // Zero is a value of its own for the base damage and is not mistaken for one that was left
    // unset.
    EXPECT_EQ(s.cards().card(1).token->_token_ability->_damage, 0);
}

// The screen comes in (slowly before the first wave), lets rerolled offers go before the new
// ones come and goes with its close; each animation ends at rest, and a click during one answers.
TEST_P(MarketScreenTest, AnimationsComeToRestAndClicksDuringThemAnswer) {
    {
        // A run of its own in a separate tree, so this first market leaves nothing behind for the
        // one tested below.
        ViewMarketRun first;
        first.open_before(1);
        engine::SceneTree own;
        auto& f = own.root().make_child<MarketScreen>(media, layout_, first.market, &first.catalogue);
        EXPECT_EQ(f.player().current(), PanelPlayer::kShowSlow);
    }
    MarketScreen& s = open_market();
    const MarketLayout& l = s.layout();
    const engine::Node& panel = *s.get_node("Panel");
    const engine::Node& cards = *s.get_node("Panel/MarketCards");
    EXPECT_EQ(s.player().current(), PanelPlayer::kShow);
    // No frame has been drawn yet, so the panel is still near the start of its fade. The click
    // that follows therefore lands during the animation.
    EXPECT_LT(panel.modulate().a, 0.5f);
    ASSERT_TRUE(click(l.cards[1]));
    EXPECT_EQ(run.market.tapped_card(), 1);
    draw_frames(30);
    EXPECT_FALSE(s.player().playing());
    // Compared exactly: the animation must end on its resting values, not just close to them.
    EXPECT_EQ(panel.modulate().a, 1.0f);
    EXPECT_EQ(panel.scale(), (engine::Vec2{1, 1}));

    // Reads the names from the cards on the screen, which during a reroll differ from the offers
    // the market already holds.
    const auto faces = [&] {
        std::vector<std::string> names;
        for (int i = 0; i < 3; ++i) names.push_back(s.cards().card(i).token->_token_name);
        return names;
    };
    const std::vector<std::string> before = faces();
    auto& info = tree.root().make_child<info::InfoGram>(media, layout_, [this](std::string_view key) {
        return run.translate(key);
    });
    s.set_info_panel(&info);
    ASSERT_TRUE(click(l.reroll, 1.0));
    EXPECT_EQ(faces(), before) << "the old offers go first";
    EXPECT_EQ(s.reroll_player().current(), "Reroll");
    // A card tapped while the old offers go is the new offer at its place; what the info panel
    // said of the old offer goes with it.
    ASSERT_TRUE(click(l.cards[2], 1.05));
    EXPECT_EQ(run.market.tapped_card(), 2);
    // The card still carries the old offer's token here, so the panel is opened on something that
    // is about to vanish.
    info.open_market(s.cards().card(2).token);
    draw_frames(30);
    // Fetched again after the animation, because the card has received the new offer's token in
    // the meantime.
    Token& offered = *s.cards().card(2).token;
    if (phone())
        EXPECT_EQ(info.title(), tierfall::info::info_title(offered.get_local_name(), offered._upgraded))
            << "the tapped card's new offer is explained";
    else
        EXPECT_FALSE(info.selected_token());
    EXPECT_EQ(faces(), run.offer_names());
    EXPECT_EQ(cards.modulate().a, 1.0f);
    EXPECT_EQ(cards.position(), (engine::Vec2{0, 0}));
    EXPECT_EQ(s.choose_button().text(), "Choose\n" + to_capitals(s.cards().card(2).token->get_local_name()));

    ASSERT_TRUE(click(l.skip, 2.0));
    // The market is over but the screen is still seen while it closes, which is when the next
    // click must be turned away.
    EXPECT_TRUE(s.visible());
    EXPECT_FALSE(click(l.cards[0], 2.05)) << "a closing market answers nothing";
    draw_frames(20);
    EXPECT_FALSE(s.visible());
    EXPECT_EQ(panel.modulate().a, 1.0f) << "back at rest for the next market";
}

// Runs each test once for the desktop and once for the phone; layout_name supplies the ending of
// the test's name.
INSTANTIATE_TEST_SUITE_P(Layouts, MarketScreenTest,
                         ::testing::Values(engine::Layout::Desktop, engine::Layout::Phone),
                         layout_name);

}  // namespace
}  // namespace tierfall::view::market::testing
