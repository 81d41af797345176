/*
 * Lays a modal panel over the run and pauses the scene tree while it is open. input() decides
 * first whether an event opens or closes the menu, then hands the rest to the button focus, whose
 * pressed button goes to press(). open_ tells whether the panel is up and left_ that the player
 * has chosen to leave the run; once left_ is set, the menu cannot be opened again and its buttons
 * no longer act. Leaving itself is up to the owner's callbacks.
 */
#include "view/run/pause_menu.hpp"

#include <utility>

#include "view/market/panel_player.hpp"

namespace tierfall::view::run {

using engine::Rect;

namespace {

const engine::Color kInk = engine::Color::rgb8(40, 36, 32);
constexpr double kShowSeconds = 0.25;

// The panel's parts from its top: the title, the summary's place, then the buttons.
PauseLayout pause_layout(engine::Vec2 design, Rect menu_button, Rect panel, float summary_height) {
    PauseLayout l;
    l.design = design;
    l.menu_button = menu_button;
    l.panel = panel;
    l.title = {panel.x + 20, panel.y + 16, panel.w - 40, 70};
    l.summary = {panel.x + 20, panel.y + 96, panel.w - 40, summary_height};
    // On the desktop the panel starts at 90, so the summary starts at 186, is 400 high, and the
    // buttons start at 606. They follow every 90, each 76 high, which leaves 14 between them; the
    // last ends at 952, inside the panel's bottom at 990.
    const float top = l.summary.y + summary_height + 20;
    const Rect button{panel.x + panel.w / 2 - 200, top, 400, 76};
    l.back = button;
    // There is no options screen yet: its button (hidden) keeps the last place, and the shown
    // ones stand together.
    l.menu = {button.x, top + 90, button.w, button.h};
    l.retry = {button.x, top + 180, button.w, button.h};
    l.options = {button.x, top + 270, button.w, button.h};
    return l;
}

}  // namespace

PauseLayout PauseLayout::for_layout(engine::Layout layout) {
    if (layout == engine::Layout::Phone) return pause_layout({720, 1340}, {620, 96, 80, 64}, {30, 180, 660, 1000}, 500);
    return pause_layout({1920, 1080}, {1660, 40, 100, 64}, {560, 90, 800, 900}, 400);
}

PauseMenu::PauseMenu(engine::Media& media, engine::Layout layout, const Main& run, Hud::Translate translate)
    : Node("PauseMenu"), run_(run), places_(PauseLayout::for_layout(layout)) {
    // It works while the run under it is paused.
    set_process_mode(engine::ProcessMode::Always);
    set_z_index(25);
    const PauseLayout& l = places_;
    // A child of the menu itself and not of the panel, so it stays on screen while the panel is
    // hidden.
    menu_button_ = &make_child<market::ButtonNode>("MenuButton", media, l.menu_button, 20);
    menu_button_->set_text(translate("BUTTON_MENU"));
    dimmer_ = &make_child<engine::ColorRect>("Dimmer", l.design, engine::Color{0, 0, 0, 0.6f});
    panel_ = &make_child<engine::Node>("Panel");
    panel_->set_pivot(l.panel.center());
    panel_->make_child<market::PanelNode>("Back", media, l.panel, "PanelWhite");
    panel_->make_child<engine::LabelNode>(
        "Title", media, l.title,
        engine::TextStyle{engine::FontRole::Bold, 56, static_cast<int>(l.title.w), engine::TextAlign::Centre}, kInk)
        .set_text(translate("LABEL_PAUSED"));
    summary_ = &panel_->make_child<engine::Node>("Summary");
    back_ = &panel_->make_child<market::ButtonNode>("BackButton", media, l.back, 34);
    back_->set_text(translate("BUTTON_BACK"));
    options_ = &panel_->make_child<market::ButtonNode>("OptionsButton", media, l.options, 34);
    options_->set_text(translate("BUTTON_OPTIONS"));
    // There is no options screen yet.
    options_->set_visible(false);
    menu_ = &panel_->make_child<market::ButtonNode>("MenuButton", media, l.menu, 34);
    menu_->set_text(translate("BUTTON_MENU"));
    retry_ = &panel_->make_child<market::ButtonNode>("RetryButton", media, l.retry, 34);
    retry_->set_text(translate("BUTTON_RETRY"));
    focus_ = &make_child<ButtonFocus>();
    focus_->set_buttons({back_, options_, menu_, retry_});
    player_ = &make_child<market::PanelPlayer>();
    market::add_panel_clips(*player_, "Panel", {0, 30}, 0.9f, kShowSeconds);
    dimmer_->set_visible(false);
    panel_->set_visible(false);
    focus_->set_visible(false);
    // The menu starts out of reach of input() until the owner enables the button, as "esc" tests
    // the same flag.
    set_menu_enabled(false);
}

void PauseMenu::set_menu_enabled(bool enabled) { menu_button_->set_enabled(enabled); }

void PauseMenu::set_paused(bool paused) {
    // Outside a scene tree there is nothing to pause and the call does nothing.
    if (engine::SceneTree* shown_on = tree()) shown_on->set_paused(paused);
}

void PauseMenu::open(std::optional<engine::Vec2> pointer) {
    if (open_ || left_) return;
    // Decided at each opening from the run's mode at that moment.
    retry_->set_enabled(run_.game_mode != GAME_MODES::daily);
    open_ = true;
    set_paused(true);
    dimmer_->set_visible(true);
    panel_->set_visible(true);
    focus_->set_visible(true);
    player_->play("Show");
    if (fill_summary) fill_summary(run_);
    // Comes after the retry button's state is set and the panel is shown.
    focus_->reset(pointer);
}

void PauseMenu::resume() {
    // Without this, a call on a closed menu would lift a pause that something else had set.
    if (!open_) return;
    open_ = false;
    dimmer_->set_visible(false);
    panel_->set_visible(false);
    focus_->set_visible(false);
    set_paused(false);
}

void PauseMenu::press(market::ButtonNode& button) {
    if (&button == back_) {
        resume();
    } else if (&button == menu_) {
        // Nothing is recorded: the saved run stays to be continued.
        left_ = true;
        if (on_menu) on_menu();
    } else if (&button == retry_) {
        left_ = true;
        if (on_retry) on_retry();
    }
}

bool PauseMenu::input(const engine::InputEvent& event) {
    // After leaving, an open menu still takes the events, so they do not reach the run beneath it.
    if (left_) return open_;
    // Without an end_open callback the keys are never blocked.
    const bool keys_blocked = end_open && end_open();
    if (!keys_blocked && event.released(engine::Action::Esc) && menu_button_->enabled()) {
        // "esc" works both ways, while "back" below can only close.
        if (open_) resume();
        else open(event.pointer);
        return true;
    }
    if (!keys_blocked && open_ && event.released(engine::Action::Back)) {
        resume();
        return true;
    }
    if (!open_) {
        // The menu button opens the menu on its press; the release is the menu's then.
        if (!keys_blocked && event.pressed(engine::Action::LeftClick) && menu_button_->hit(event.pointer)) {
            open(event.pointer);
            return true;
        }
        return false;
    }
    // The event counts as taken whether or not it pressed a button.
    if (market::ButtonNode* pressed = focus_->take(event)) press(*pressed);
    return true;
}

}  // namespace tierfall::view::run
