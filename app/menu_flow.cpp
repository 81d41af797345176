#include "app/menu_flow.hpp"

#include <cstdint>
#include <random>
#include <string>

namespace tierfall::app {

MenuFlow::MenuFlow(engine::Media& media, engine::Layout layout, PlayerData& player, FlowTexts texts,
                   platform::Clipboard* clipboard, bool answer_all)
    : media_(media),
      layout_(layout),
      menu_layout_(view::menu::MenuLayout::for_layout(layout)),
      player_(player),
      clipboard_(clipboard),
      // The runs and the menus read one table of texts, the run's.
      game_(std::make_unique<GameFlow>(media, layout, std::move(texts), player.flow_player(), answer_all)) {
    game_->on_menu = [this] { left_ = true; };
    game_->clipboard = clipboard;
    // A retry is a change of screen too.
    game_->cover = [this](std::function<void()> start) {
        change_screen(
            [this, start = std::move(start)] {
                left_ = false;
                start();
            },
            true);
    };
    const SDL_Point design = engine::design_size(layout);
    // A new start shows other hints.
    const auto fresh_seed = [] { return (std::uint64_t{std::random_device{}()} << 32) | std::random_device{}(); };
    transition_ = &fade_tree_.root().make_child<view::Transition>(
        media, engine::Vec2{static_cast<float>(design.x), static_cast<float>(design.y)}, player.progression->record(),
        [this](std::string_view key) { return game_->texts().table.translate(key); }, &sounds_, nullptr, fresh_seed());
    hint_random_.seed(fresh_seed());
    transition_->transitioned_in.connect([this] { covered_ = true; });
    transition_->transitioned_out.connect([this] { switched_ = true; });
}

std::uint64_t MenuFlow::look() {
    engine::LookHash look;
    look.add(tree().look());
    if (fading()) look.add(fade_tree_.look());
    return look.value();
}

void MenuFlow::draw_fade(SDL_Renderer* renderer) {
    if (fading()) fade_tree_.draw(renderer);
}

void MenuFlow::change_screen(std::function<void()> swap, bool with_hint) {
    // One change of screen at a time.
    if (swap_ || fading()) return;
    swap_ = std::move(swap);
    with_hint_ = with_hint;
    // The run left for another one waits under the fade.
    if (with_hint && in_run_) game_->tree()->set_paused(true);
    if (on_music) on_music(engine::music::kNature, true);
    if (with_hint) transition_->transition_in_with_hint();
    else transition_->transition_in();
}

void MenuFlow::connect_sounds(view::SoundSink::Play play) {
    sounds_.connect(play);
    game_->connect_sounds(std::move(play));
}

void MenuFlow::open_splash() {
    auto& splash = tree_.root().make_child<view::menu::Splash>(media_, menu_layout_, &sounds_);
    splash.listen(splash.music, [this](std::string_view track, bool now) {
        if (on_music) on_music(track, now);
    });
    splash.listen(splash.completed_signal, [this] { open_menu(); });
    splash_ = splash.handle<view::menu::Splash>();
    splash.start_up();
}

void MenuFlow::open_menu() {
    if (view::menu::Menu* old = menu_.get()) old->queue_free();
    media_.panels().set_theme(player_.options.dark_mode ? engine::Theme::Dark : engine::Theme::Light);
    view::menu::MenuContext context;
    context.progression = player_.progression.get();
    context.saved = &player_.saved;
    context.translate = [this](std::string_view key) { return game_->texts().table.translate(key); };
    context.clipboard = clipboard_;
    context.today = std::stoll(local_day());
    context.sounds = &sounds_;
    context.service = player_.service.get();
    context.manifest = &game_->manifest();
    context.random = &hint_random_;
    auto& menu = tree_.root().make_child<view::menu::Menu>(media_, menu_layout_, context);
    menu.listen(menu.run_requested, [this](RunOptions options) { asked_ = std::move(options); });
    menu.listen(menu.quit_requested, [this] { quit_ = true; });
    menu.listen(menu.music, [this](std::string_view track, bool now) {
        if (on_music) on_music(track, now);
    });
    menu_ = menu.handle<view::menu::Menu>();
}

bool MenuFlow::start_run(RunOptions options) {
    if (view::menu::Menu* menu = menu_.get()) menu->queue_free();
    tree_.free_queued();
    options.date = local_day();
    // Continue takes the saved run as the last run left it.
    game_->set_saved(player_.saved);
    left_ = false;
    in_run_ = game_->start(std::move(options));
    switched_ = true;
    if (!in_run_) open_menu();
    return in_run_;
}

void MenuFlow::update(double dt, engine::Input& input, const std::vector<SDL_Event>& events, double now) {
    // While the fade runs or covers the screen, the input is read but reaches no screen.
    const bool held = fading();
    if (held)
        for (const SDL_Event& event : events) (void)input.handle(event);
    const std::vector<SDL_Event> none;
    const std::vector<SDL_Event>& passed = held ? none : events;
    if (in_run_) {
        game_->update(dt, input, passed, now);
        if (left_)
            change_screen(
                [this] {
                    // Back from the run: a new menu over the saved run as the run left it.
                    in_run_ = false;
                    player_.reload_saved_run();
                    open_menu();
                    if (on_music) on_music(engine::music::kMaster, true);
                },
                false);
    } else {
        for (const SDL_Event& event : passed)
            for (const engine::InputEvent& meaning : input.handle(event)) tree_.dispatch_input(meaning);
        tree_.process(dt);
        tree_.free_queued();
        // A run asked for while the screen changes is dropped.
        if (asked_)
            change_screen([this, options = std::move(*std::exchange(asked_, std::nullopt))] { start_run(options); },
                          true);
    }
    fade_tree_.process(dt);
    fade_tree_.free_queued();
    if (std::exchange(covered_, false)) {
        if (auto swap = std::exchange(swap_, {})) swap();
        switched_ = true;
        // A new run starts paused and stays so under the hint a while, for the hint to be read.
        if (with_hint_ && in_run_) game_->tree()->set_paused(true);
        held_ = with_hint_ ? kHintSeconds : 0.0;
    }
    if (!held_ || (*held_ -= dt) > 0) return;
    held_.reset();
    if (in_run_) game_->tree()->set_paused(false);
    if (with_hint_) transition_->transition_out_with_hint();
    else transition_->transition_out();
}

}  // namespace tierfall::app
