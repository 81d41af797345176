/*
 * Runs the main menu: a centre page and a play page side by side under one node that slides to act
 * as a camera. Entering the tree starts a chain of coroutines that shows a hint, presents new
 * unlocks one by one and sets up the play page; until it ends, ready_ keeps input from acting.
 * Pointer clicks and the focus frame both work on the page in current_focus_, and start_run turns
 * the shared choice into the options sent with run_requested.
 */
#include "view/menu/menu.hpp"

#include "engine/tween.hpp"
#include "rules/core/manifest.hpp"
#include "rules/info/hints.hpp"
#include "rules/progression/achievements.hpp"
#include "rules/progression/game_save.hpp"
#include "rules/progression/player_progression.hpp"
#include "rules/progression/unlock_rules.hpp"

namespace tierfall::view::menu {

Menu::Menu(engine::Media& media, const MenuLayout& layout, const MenuContext& context)
    : Node("Menu"), media_(media), layout_(layout), context_(context) {
    make_child<engine::ColorRect>("Background", layout.design, engine::Color::rgb8(250, 244, 230));
    pages_ = &make_child<engine::Node>("Pages");
    centre_ = &pages_->make_child<engine::Node>("Centre");
    auto& title = centre_->make_child<engine::LabelNode>(
        "Title", media, layout.title,
        engine::TextStyle{engine::FontRole::Display, layout.layout == engine::Layout::Phone ? 120 : 170,
                          static_cast<int>(layout.title.w), engine::TextAlign::Centre},
        engine::Color::rgb8(208, 120, 0));
    title.set_text(context_.translate("LABEL_GAME_TITLE"));
    title.set_shrink_to_fit(true);
    // Hidden buttons are created and listed too, because build_interactables looks them up by name
    // and then asks whether they are offered.
    const auto add = [&](std::string name, engine::Rect rect, std::string_view key, std::function<void()> press,
                         bool shown, int size) {
        MenuButton& button = centre_->make_child<MenuButton>(std::move(name), media, rect, size);
        button.set_text(context_.translate(key));
        button.on_press = std::move(press);
        button.set_visible(shown);
        button.add_to_group("buttons");
        buttons_.push_back(&button);
    };
    // The collection book, the options, the credits, the languages and the store page are not
    // in the game yet: their buttons stay hidden.
    add("PlayMenu", layout.play_menu, "BUTTON_PLAY", [this] { start(move_camera(Page::play)); }, true, 56);
    add("Collection", layout.collection, "BUTTON_COLLECTION", [] {}, false, 34);
    add("Options", layout.options, "BUTTON_OPTIONS", [] {}, false, 34);
    add("Quit", layout.quit, "BUTTON_QUIT", [this] { quit_requested.emit(); }, true, 34);
    add("Credits", layout.credits, "BUTTON_CREDITS", [] {}, false, 28);
    add("Language", layout.language, "BUTTON_LANGUAGE", [] {}, false, 28);
    add("Review", layout.review, "BUTTON_REVIEW", [] {}, false, 28);
    hint_ = &centre_->make_child<HintPanel>("Hint", media, layout.hint);

    // The page is handed `choice`, the same member that start_run reads when play is pressed.
    play_ = &pages_->make_child<PlayPage>(media, layout, context_, choice);
    play_->set_position(page_offset(Page::play));
    // Off screen until the camera goes to it: its texts and pictures are not made before then.
    play_->set_visible(false);
    listen(play_->play_pressed, [this] { start_run(); });
    listen(play_->back_pressed, [this] { start(move_camera(Page::centre)); });

    // The frame and the unlock cards are children of the menu rather than of pages_, so the
    // sliding camera does not carry them along.
    frame_ = &make_child<FocusFrame>();
    frame_->set_visible(false);
    shower_ = &make_child<UnlockShower>(media, layout, context_);
}

// The play page lies one design width to the right of the centre page.
engine::Vec2 Menu::page_offset(Page page) const {
    return page == Page::play ? engine::Vec2{layout_.design.x, 0} : engine::Vec2{};
}

// The camera is the pages' position negated: pages moved to -500 mean a camera at 500. During a
// slide it gives the point reached so far.
engine::Vec2 Menu::camera() const { return {-pages_->position().x, -pages_->position().y}; }

// A name not among the centre buttons is passed on to the play page.
MenuButton& Menu::button(std::string_view name) {
    for (MenuButton* button : buttons_)
        if (button->name() == name) return *button;
    return play_->button(name);
}

void Menu::enter_tree() {
    if (is_main) start(when_ready());
}

engine::Task<> Menu::when_ready() {
    music.emit("master", false);
    shower_->set_visible(false);
    show_random_hint();
    co_await check_unlockables();
}

void Menu::show_random_hint() {
    // Made afresh for each pick: what was unlocked since the menu was made has its hints at once.
    HintDatabase hints(context_.progression->record());
    // The context's random source is used when there is one, so the caller can decide the picks;
    // otherwise the menu uses its own.
    const std::string_view key = hints.get_random_hint(context_.random ? *context_.random : own_random_)._text;
    hint_->set_text(context_.translate(key));
}

void Menu::press_hint() {
    show_random_hint();
    hint_->flash();
}

// The order matters: unlocks are worked out first, their cards are shown until each is closed, and
// only then are achievements checked and the play page set up from the updated record. ready_
// comes back last, so no press reaches a page that is not set up.
engine::Task<> Menu::check_unlockables() {
    ready_ = false;
    PlayerProgression& progression = *context_.progression;
    progression.check_unlockables();
    co_await handle_just_unlocked();
    // The manifest is optional, and it is prepared only once both unlocks are on the record.
    if (context_.manifest && is_unlocked(progression.record(), "Science") && is_unlocked(progression.record(), "Hobbies"))
        context_.manifest->prepare(true);
    AchievementHunter(progression, context_.service).check_unlock_achievement();
    play_->setup();
    ready_ = true;
}

engine::Task<> Menu::handle_just_unlocked() {
    // A copy, because mark_unlock_shown takes names off this list while the loop runs, and the
    // loop also pauses at each card.
    const std::vector<std::string> names = context_.progression->record().just_unlocked;
    for (const std::string& name : names) {
        // Taken off the record first: a game closed on the card does not show it again.
        context_.progression->mark_unlock_shown(name);
        shower_->setup(name);
        // Waits for the card to close before the next name, so two unlocks never share the screen.
        co_await shower_->closed;
    }
}

engine::Task<> Menu::move_camera(Page page) {
    // Changed before the slide starts, so input and the focus frame belong to the new page at
    // once.
    current_focus_ = page;
    // The page has to be visible before the slide for it to be seen coming in.
    if (page == Page::play) play_->set_visible(true);
    const engine::Vec2 offset = page_offset(page);
    engine::Tween& tween = create_tween().property(*pages_, "position", engine::Vec2{-offset.x, -offset.y},
                                                   kCameraSeconds, engine::Transition::Cubic, engine::Ease::Out);
    // Needs current_focus_ to be set already, since the list of items depends on it.
    reset_focus();
    co_await tween.finished;
    // Tests the current page, not the `page` argument: if the player has turned back to the play
    // page during the slide, it must stay visible.
    if (current_focus_ == Page::centre) play_->set_visible(false);
}

// Builds the options for a run from `choice` and asks for it through run_requested. A loaded run
// leaves early with only its mode set, so the remembered choice and the saved run stay untouched.
void Menu::start_run() {
    PlayerProgression& progression = *context_.progression;
    const GAME_MODES mode = choice.game_mode;
    RunOptions run;
    run.mode = mode;
    if (mode == GAME_MODES::load) {
        run_requested.emit(run);
        return;
    }
    // Gives the selection only for the mode being played: with standard and selection 3, the
    // standard argument is 3 and the challenge one is empty.
    const auto chosen = [&](GAME_MODES of) {
        return mode == of ? std::optional<std::int64_t>(choice.chosen_selection) : std::nullopt;
    };
    progression.remember_choice(static_cast<std::int64_t>(mode), chosen(GAME_MODES::standard),
                                chosen(GAME_MODES::challenge));
    // Reached only for a new run, which takes the place of the saved one.
    if (context_.saved && context_.saved->is_save) progression.abandon_saved_run(*context_.saved);
    if (choice.chosen_selection_name == "Daily") {
        progression.set_last_daily(context_.today);
        // Clears the seed in `choice` itself before run.seed copies it below, so a seed entered
        // earlier is not used for the daily run and is gone afterwards.
        choice.master_seed.clear();
    }
    run.selection = choice.chosen_selection_name;
    run.board = choice.chosen_board;
    run.seed = choice.master_seed;
    run_requested.emit(run);
}

// An open unlock card leaves nothing to focus. On the centre page the order of names matters: the
// first one offered is where the frame first appears and where it falls back to.
std::vector<FocusItem> Menu::build_interactables() {
    std::vector<FocusItem> items;
    if (shower_->is_open()) return items;
    if (current_focus_ == Page::play) return play_->build_interactables();
    for (const char* name : {"PlayMenu", "Language", "Options", "Collection", "Quit", "Credits"})
        if (MenuButton& b = button(name); b.offered()) items.push_back(b.focus_item());
    return items;
}

std::optional<engine::Rect> Menu::focused() const {
    if (!focus_shown_) return std::nullopt;
    return frame_->rect();
}

// Moves a frame that is already showing to the first item of the current page, or to an empty
// rectangle when there is none. It never makes the frame appear.
void Menu::reset_focus() {
    focus_ = 0;
    if (focus_shown_) {
        const std::vector<FocusItem> items = build_interactables();
        frame_->set_rect(items.empty() ? engine::Rect{} : items.front().rect);
    }
}

// The first press only brings up the frame on the first item; later presses move it. With no
// items, nothing changes.
void Menu::focus_in_direction(engine::Action direction) {
    std::vector<FocusItem> items = build_interactables();
    if (items.empty()) return;
    // The item under the frame, else the first (after a page changed its buttons).
    focus_ = 0;
    // The frame is matched by its rectangle and not by the old index, because the list is built
    // anew and may have a different length or order.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (focus_shown_ && items[i].rect == frame_->rect()) focus_ = i;
    // The play page may use the direction itself, in which case the frame stays where it is.
    if (focus_shown_ && current_focus_ == Page::play && !play_->check_press(items[focus_].rect, direction)) return;
    // With no item in that direction, the focus stays put.
    if (focus_shown_)
        if (const auto next = step_focus(items, focus_, direction)) focus_ = *next;
    focus_shown_ = true;
    frame_->set_rect(items[focus_].rect);
    frame_->set_visible(true);
}

// Returns true when the event is taken. Directions act on the press; back, the simulated click and
// the pointer act on the release.
bool Menu::input(const engine::InputEvent& event) {
    // While the unlock cards are being worked through, events count as taken but do nothing.
    if (!ready_) return true;
    // "back" (Backspace, the pad's B) leaves the play page as its back button does.
    if (event.released(engine::Action::Back) && current_focus_ == Page::play) {
        play_->button("Back").on_press();
        return true;
    }
    if (event.type == engine::InputEvent::Type::Pressed && is_direction(event.action)) {
        focus_in_direction(event.action);
        return true;
    }
    if (event.released(engine::Action::SimulatedClick)) {
        std::vector<FocusItem> items = build_interactables();
        if (!focus_shown_) {
            // Without a frame there is nothing to press, so the first click only shows it. The
            // direction given has no effect, as a frame that was not showing does not step.
            focus_in_direction(engine::Action::Down);
            return true;
        }
        // Presses the item under the frame and stops there, because the press may already have
        // changed the page.
        for (FocusItem& item : items)
            if (item.rect == frame_->rect()) {
                if (context_.sounds) context_.sounds->play(sfx::kPress);
                item.press();
                break;
            }
        // The page may have changed its buttons: the frame goes where it can stand.
        if (focus_shown_) {
            items = build_interactables();
            bool still = false;
            // The frame stays if an item still has exactly its rectangle, and otherwise moves to
            // the first item.
            for (const FocusItem& item : items) still = still || item.rect == frame_->rect();
            if (!still && !items.empty()) frame_->set_rect(items.front().rect);
        }
        return true;
    }
    if (!event.released(engine::Action::LeftClick)) return false;
    const engine::Vec2 offset = page_offset(current_focus_);
    // Turns the pointer into the current page's own coordinates, also in mid-slide. With a page
    // offset of 1000 and the camera at 500, a pointer at 600 gives 600 + 500 - 1000 = 100; at
    // rest, camera and offset cancel out.
    const engine::Vec2 at{event.pointer.x + camera().x - offset.x, event.pointer.y + camera().y - offset.y};
    if (current_focus_ == Page::play) return play_->click(at);
    // Buttons come before the hint, and a click that meets neither is left for others by returning
    // false.
    if (press_at(buttons_, at, context_.sounds)) return true;
    if (!hint_->rect().contains(at)) return false;
    if (context_.sounds) context_.sounds->play(sfx::kPress);
    press_hint();
    return true;
}

}  // namespace tierfall::view::menu
