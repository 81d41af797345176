/*
 * Shows the market by reading it afresh: refresh() copies the phase, offers, tap and reroll state
 * into child nodes and can be called at any time. pointer_event() turns a left-button release into
 * a PromptChoice, and answer() sends it and refreshes, so the nodes follow the market even after a
 * refusal. A reroll is the exception to showing the newest state: holding_offers_ keeps the old
 * cards up until the Reroll clip ends and after_reroll() lets the new ones in. Sounds for an
 * opening market come from process(), which compares phases every frame.
 */
#include "view/market/market_screen.hpp"

#include "view/info/info_gram.hpp"

#include "rules/core/main.hpp"
#include "rules/core/run_context.hpp"
#include "rules/market/persistents_holder.hpp"

namespace tierfall::view::market {

namespace {
const engine::Color kBackdrop = engine::Color::rgb8(20, 22, 30, 215);
}  // namespace

// Builds the whole node tree once; later calls only change what these nodes show. The raw pointers
// refer to children that the tree owns, so they are used without null checks everywhere else.
MarketScreen::MarketScreen(engine::Media& media, engine::Layout layout, Market& market,
                           const Manifest* manifest)
    : Node("Market"), media_(media), layout_(MarketLayout::for_layout(layout)), market_(market) {
    backdrop_ = &make_child<engine::ColorRect>("Backdrop", layout_.design, kBackdrop);
    // Holds what hiding the market takes away. The hide button and the roulette are children of
    // the screen instead, so the button can still be pressed while the panel is invisible.
    panel_ = &make_child<engine::Node>("Panel");
    title_ = &panel_->make_child<LabelNode>(
        "Title", media, layout_.title,
        engine::TextStyle{engine::FontRole::Display, 52, 0, engine::TextAlign::Centre},
        engine::Color::rgb8(255, 248, 230));
    title_icon_ = &panel_->make_child<PictureNode>("TitleIcon", media, layout_.title_icon.size());
    title_icon_->set_position(layout_.title_icon.center());
    cards_ = &panel_->make_child<MarketCards>(media, speed_, layout_.cards, market, manifest);
    choose_ = &panel_->make_child<ButtonNode>("Choose", media, layout_.choose, 28);
    skip_ = &panel_->make_child<ButtonNode>("Skip", media, layout_.skip);
    reroll_ = &panel_->make_child<ButtonNode>("Reroll", media, layout_.reroll);
    enemies_ = &panel_->make_child<ButtonNode>("Enemies", media, layout_.enemies, 26);
    // One rules card serves every replacement preview; show_replacement() sets it up again for the
    // tapped tier.
    replacement_card_ = make_card(market.holder().run(), manifest);
    replacement_view_ = &panel_->make_child<CardView>(media, speed_, layout_.replacement.size());
    replacement_view_->set_name("Replacement");
    replacement_view_->set_position(layout_.replacement.position());
    shower_ = &panel_->make_child<SpawnableShower>(media, speed_, layout_.spawnables,
                                                   market.holder().run(), manifest);
    hide_ = &make_child<ButtonNode>("Hide", media, layout_.hide, 26);
    roulette_ = &make_child<EmotionRoulette>(media, layout_, market);
    // The panel grows from the screen's centre.
    panel_->set_pivot(layout_.design * 0.5f);
    set_visible(false);
    player_ = &make_child<PanelPlayer>();
    add_market_clips(*player_);
    speed_.add(*player_);
    reroll_player_ = &make_child<engine::AnimationPlayer>("RerollPlayer");
    add_reroll_clips(*reroll_player_);
    speed_.add(*reroll_player_);
    // The name test matters because after_reroll() plays "AfterReroll" on this same player.
    // Without it, the end of that clip would call after_reroll() again and the clip would repeat
    // without end.
    reroll_player_->animation_ended.connect(connections(), [this](const std::string& name, bool) {
        if (name == "Reroll") after_reroll();
    });
    RunContext& run = market.holder().run();
    magnified_panel_ = &make_child<info::InfoGram>(media, layout_.layout,
                                                   [&run](std::string_view key) { return run.translate(key); });
    // The run may be some other RunContext than Main; then the panel is simply not attached.
    if (auto* main = dynamic_cast<Main*>(&run)) magnified_panel_->attach(*main);
    magnified_panel_->set_z_index(20);
    magnified_panel_->pop_sound.connect(connections(), [this] {
        if (sounds_) sounds_->play(sfx::kPop);
    });
    magnify_timer_ = &make_child<engine::Timer>("MagnifyTimer", kMagnifySeconds, true);
    // The hold keeps only a weak pointer, so a token that has gone by the time the timer fires
    // opens nothing.
    magnify_timer_->timeout.connect(connections(), [this] {
        if (const std::shared_ptr<Token> card = magnified_card_.lock()) magnified_panel_->open_piece(card);
    });
    // Comes last because refresh() uses nearly all the nodes made above.
    refresh();
}

// The callback is copied for the screen and the roulette, and moved into the cards at the end.
// Another receiver has to be added before that move.
void MarketScreen::answer_through(Answer answer) {
    answer_ = answer;
    roulette_->answer_through(answer);
    cards_->answer_through(std::move(answer));
}

std::string MarketScreen::translate(std::string_view key) const {
    return market_.holder().run().translate(key);
}

// The cards get the flag stored, while the roulette receives it with each click, so nothing has to
// be passed to it here.
void MarketScreen::set_overlay(bool open) {
    overlay_ = open;
    cards_->set_overlay(open);
}

void MarketScreen::set_shown(bool wanted) {
    if (wanted == wanted_) return;
    wanted_ = wanted;
    refresh();
}

void MarketScreen::set_sounds(SoundSink* sounds) {
    sounds_ = sounds;
    roulette_->set_sounds(sounds);
}

void MarketScreen::process(double /*dt*/) { sound_opening(); }

// Remembers the last phase handled, so each change of phase is considered once although this runs
// every frame. Closed is noted even while the screen is invisible; that way tokens, closed, tokens
// counts as two openings.
void MarketScreen::sound_opening() {
    const MarketPhase phase = market_.phase();
    // A market sounds once it shows, not while it waits behind the run's animations.
    if (phase == sounded_ || (phase != MarketPhase::closed && !visible_in_tree())) return;
    // Noted before the check for a sink, so a sink set later does not sound a market that is
    // already showing.
    sounded_ = phase;
    if (!sounds_) return;
    if (phase == MarketPhase::powers) sounds_->play(sfx::kMarket, 1.0);
    else if (phase == MarketPhase::tokens && market_.seam().wave() != 1) sounds_->play(sfx::kMarket);
}

// The order matters: the player learns first whether to be open, then closing() is asked, so the
// very call that starts the close already leaves the old contents alone.
void MarketScreen::refresh() {
    const MarketPhase phase = market_.phase();
    // The first market comes in slowly.
    player_->set_open(wanted_ && phase != MarketPhase::closed, market_.seam().wave() <= 1);
    // Closing, the screen keeps what it showed.
    if (player_->closing()) return;
    // The token market after the emotion roulette comes in again, after a power market slowly.
    if (phase == MarketPhase::tokens && (shown_phase_ == MarketPhase::powers || shown_phase_ == MarketPhase::emotion))
        player_->show_again(shown_phase_ == MarketPhase::powers);
    // Stored only after the comparison above. Going from powers to tokens therefore replays the
    // show once; the next refresh finds tokens already stored and leaves the animation running.
    shown_phase_ = phase;
    // The roulette spins only where the player sees it, not behind the run's animations.
    if (wanted_) roulette_->refresh();
    const bool offers = phase == MarketPhase::tokens || phase == MarketPhase::powers;
    const bool hiding = market_.is_hiding();
    // Leaving or hiding the market closes the offers' info.
    if (info_ && (!offers || hiding) && info_->selected_token()) info_->close_market();
    // Also ends a hold that has not opened its panel yet, or the timer would explain a card that
    // is no longer on show.
    if ((!offers || hiding) && (magnify_timer_->running() || magnified_panel_->is_open())) close_magnified();
    // Hidden, the screen is see-through and only the show button stays.
    backdrop_->set_visible(phase == MarketPhase::emotion || (offers && !hiding));
    panel_->set_visible(offers && !hiding);
    // Follows the offers alone and not the hiding flag, since the same button brings the market
    // back.
    hide_->set_visible(offers);
    hide_->set_text(translate(hiding ? "BUTTON_SHOW" : "BUTTON_HIDE"));
    // In the remaining phases the panel is invisible, so its texts may stay out of date until
    // offers return.
    if (!offers) return;
    const bool powers = phase == MarketPhase::powers;
    title_->set_text(translate(powers ? "LABEL_PICK_POWER" : "LABEL_PICK_TOKEN"));
    title_icon_->set_picture(powers ? kPowerIcon : kTokenIcon);
    skip_->set_text(translate("BUTTON_SKIP"));
    // A market that cannot be skipped shows no skip button.
    skip_->set_visible(!market_.skip_hidden);
    enemies_->set_text(translate("BUTTON_ENEMIES"));
    // During a reroll the market already holds the new offers. Skipping this one call keeps the
    // old cards in view, while the buttons below are still brought up to date.
    if (!holding_offers_) cards_->show_offers();
    show_choose();
    show_reroll();
    show_replacement();
}

// Takes the name from the card widgets and not from the market's offers, so it has to run after
// show_offers().
void MarketScreen::show_choose() {
    const std::optional<int> tapped = market_.tapped_card();
    choose_->set_visible(tapped.has_value());
    choose_->set_enabled(tapped.has_value());
    if (!tapped) return;
    const Card& card = cards_->card(*tapped);
    Token* shown = card.shown().get();
    // When one choice takes all powers, naming only the tapped one would mislead, so the button
    // carries a general text.
    if (card.is_persistent && market_.all_powers_at_once()) {
        choose_->set_text(translate("BUTTON_PICK_ALL"));
        return;
    }
    // A card without a shown token gives an empty name, and the button keeps just its first line.
    const std::string name = shown ? to_capitals(shown->get_local_name()) : std::string();
    choose_->set_text(translate("BUTTON_CHOOSE") + "\n" + name);
}

// Every marker sets the picture as well as the text, because the button is reused and a heart from
// an earlier refresh would otherwise stay. With the count marker and a count of 2, the text is the
// translated label followed by " 2".
void MarketScreen::show_reroll() {
    const RerollButton button = market_.reroll_button();
    reroll_->set_visible(button.visible);
    reroll_->set_enabled(button.enabled);
    std::string text = translate("BUTTON_REROLL");
    switch (button.marker) {
        case RerollButton::Marker::free:
            text.append(" ").append(translate("LABEL_FREE"));
            reroll_->set_picture("");
            break;
        case RerollButton::Marker::heart:
            reroll_->set_picture("Heart");
            break;
        case RerollButton::Marker::count:
            text.append(" ").append(std::to_string(button.count));
            reroll_->set_picture("");
            break;
    }
    reroll_->set_text(std::move(text));
}

void MarketScreen::show_replacement() {
    const std::optional<int> tapped = market_.tapped_card();
    // The tapped index is used unchecked, so it has to be a valid position in the market's cards.
    const MarketOffer* offer =
        tapped ? &market_.cards()[static_cast<std::size_t>(*tapped)] : nullptr;
    std::shared_ptr<Token> set;
    // Only token offers are looked up, by their tier; with a power or no tap the pointer stays
    // null and the preview hides. A non-null set also means that offer is non-null, which the
    // lines below rely on.
    if (offer && !offer->is_power) set = market_.holder().run().get_token_reference(offer->tier);
    replacement_view_->set_visible(set != nullptr);
    if (!set) return;
    replacement_card_->resetup(*set, offer->tier);
    replacement_view_->set_card(replacement_card_);
}

// Refreshes after a refusal too, and reports whether the market took the choice.
bool MarketScreen::answer(const PromptChoice& choice) {
    const bool taken = answer_(choice);
    refresh();
    return taken;
}

void MarketScreen::after_reroll() {
    // Has to be cleared before refresh(), which leaves the cards alone while it is set. The info
    // panel further down reads those cards, so it must wait for the refresh as well.
    holding_offers_ = false;
    refresh();
    // The cards now show the new offers: what described the old ones goes (on phones a card
    // tapped meanwhile is explained afresh).
    if (magnify_timer_->running() || magnified_panel_->is_open()) close_magnified();
    if (info_ && info_->selected_token()) {
        info_->close_market();
        if (layout_.layout == engine::Layout::Phone && market_.tapped_card()) show_offer_info(*market_.tapped_card());
    }
    reroll_player_->play("AfterReroll");
}

// A click while the screen comes in answers where its controls come to rest; a click during
// the reroll animation answers the new offers (the rules hold them already); a closing screen
// answers nothing.
bool MarketScreen::pointer_event(const engine::InputEvent& event, double now) {
    if (!is_open()) return false;
    const engine::Vec2 p = event.pointer;
    // Moves only update the hover and the info and are never reported as taken.
    if (event.type == engine::InputEvent::Type::PointerMoved) {
        // While the market hides, a point outside the cards stands in for the pointer, which takes
        // the hover off any card.
        cards_->hover_at(market_.is_hiding() ? engine::Vec2{-1, -1} : p);
        if (layout_.layout == engine::Layout::Desktop && market_.phase() != MarketPhase::emotion && !overlay_)
            show_offer_info(market_.is_hiding() ? -1 : cards_->card_at(p));
        return false;
    }
    // Runs before the release test below because the hold needs both ends of the click: the press
    // starts it and the release stops it.
    if (event.action == engine::Action::LeftClick && layout_.layout == engine::Layout::Phone) {
        // Under an overlay a held card magnifies nothing.
        if (overlay_) close_magnified();
        else hold_for_magnifier(event);
    }
    if (!event.released(engine::Action::LeftClick)) return false;
    // Comes before the overlay test since the roulette is told about the overlay and decides for
    // itself.
    if (market_.phase() == MarketPhase::emotion) {
        const bool taken = roulette_->click(p, overlay_);
        refresh();
        return taken;
    }
    if (overlay_) return false;
    // Tested before the hiding check; after it, a hidden market could not be shown again.
    if (hide_->hit(p)) return answer({market_.is_hiding() ? Choice::show : Choice::hide});
    if (market_.is_hiding()) return false;
    // A tap beside the cards passes -1 here, which closes the open info.
    if (layout_.layout == engine::Layout::Phone) show_offer_info(cards_->card_at(p));
    if (const int card = cards_->card_at(p); card >= 0) {
        const bool taken = cards_->press_card(card);
        // An accepted tap need not leave this card tapped, so the press sounds only if the market
        // now names it.
        if (taken && sounds_ && market_.tapped_card() == card) sounds_->play(sfx::kPress);
        refresh();
        return taken;
    }
    if (choose_->hit(p)) return answer({Choice::choose});
    if (skip_->hit(p)) return answer({Choice::skip});
    if (reroll_->hit(p)) {
        // Each accepted press restarts the sticky wait.
        if (now - last_reroll_ < kStickySeconds) return true;
        // Only presses that get past the wait move this time. After one at 10.0 s, a press at 10.2
        // s is swallowed and returns true, and one at 10.35 s goes through because it is measured
        // from 10.0. The starting value of -1e9 lets the first press pass.
        last_reroll_ = now;
        const int rolled = market_.rerolled();
        // Set before answering, because answer() refreshes at once and would put the new offers on
        // the cards before the old ones have left.
        holding_offers_ = true;
        const bool taken = answer({Choice::reroll});
        // A taken answer is not enough: the reroll counter must have moved too. If not, no clip
        // plays whose end could lift the hold, so it is lifted here and the cards are refreshed.
        if (taken && market_.rerolled() != rolled) {
            reroll_player_->play("Reroll");
            if (sounds_) sounds_->play(sfx::kReroll);
        } else {
            holding_offers_ = false;
            refresh();
        }
        return taken;
    }
    if (enemies_->hit(p)) {
        enemies_pressed.emit();
        return true;
    }
    return false;
}

void MarketScreen::hold_for_magnifier(const engine::InputEvent& event) {
    const MarketPhase phase = market_.phase();
    const bool offers = phase == MarketPhase::tokens || phase == MarketPhase::powers;
    const auto* main = dynamic_cast<const Main*>(&market_.holder().run());
    const bool hinted = main && main->hinted;
    const bool deck_open = deck_open_ && deck_open_();
    // Becomes -1 when no offers are in view, so the single test below covers a wrong phase, a
    // hidden market and a press beside the cards.
    const int card = offers && !market_.is_hiding() ? cards_->card_at(event.pointer) : -1;
    if (event.type != engine::InputEvent::Type::Pressed || deck_open || card < 0 || hinted) {
        close_magnified();
        return;
    }
    const Card& offer = cards_->card(card);
    // Stored before the timer starts, since the timer's handler reads it.
    magnified_card_ = offer.shown();
    magnify_timer_->start();
}

// Stops the timer along with the panel, so a hold broken off early cannot open it afterwards.
void MarketScreen::close_magnified() {
    magnify_timer_->stop();
    magnified_card_.reset();
    magnified_panel_->close(true);
}

// Called for every pointer move on a desktop, so it acts only on a change: a token that is already
// selected is not opened again, and a negative index closes only when something is selected.
void MarketScreen::show_offer_info(int card) {
    if (!info_) return;
    if (card < 0) {
        if (info_->selected_token()) info_->close_market();
        return;
    }
    const Card& offer = cards_->card(card);
    const std::shared_ptr<Token>& thing = offer.shown();
    if (thing && thing != info_->selected_token()) info_->open_market(thing);
}

// The order of the list is fixed: cards, enemies, skip, choose, hide, reroll. Enemies and hide are
// added without a visibility test, so the list is never empty.
std::vector<engine::Rect> MarketScreen::get_all_positions() const {
    std::vector<engine::Rect> positions;
    for (int i = 0; i < 3; ++i)
        if (cards_->view(i).visible_in_tree()) positions.push_back(cards_->view(i).rect());
    positions.push_back(enemies_->rect());
    if (skip_->visible_in_tree()) positions.push_back(skip_->rect());
    if (choose_->visible_in_tree()) positions.push_back(choose_->rect());
    positions.push_back(hide_->rect());
    if (reroll_->visible_in_tree()) positions.push_back(reroll_->rect());
    return positions;
}

}  // namespace tierfall::view::market
