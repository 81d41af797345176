#include "app/menu_flow.hpp"

#include <string>

namespace tierfall::app {

MenuFlow::MenuFlow(engine::Media& media, engine::Layout layout, PlayerData& player, FlowTexts texts,
                   platform::Clipboard* clipboard, bool answer_all)
    : media_(media),
      layout_(layout),
      menu_layout_(view::menu::MenuLayout::for_layout(layout)),
      player_(player),
      texts_(std::move(texts)),
      clipboard_(clipboard),
      game_(std::make_unique<GameFlow>(media, layout, texts_, player.flow_player(), answer_all)) {
    game_->on_menu = [this] { left_ = true; };
    game_->clipboard = clipboard;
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
    context.translate = [this](std::string_view key) { return texts_.table.translate(key); };
    context.clipboard = clipboard_;
    context.today = std::stoll(local_day());
    context.sounds = &sounds_;
    context.service = player_.service.get();
    context.manifest = &game_->manifest();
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
    if (in_run_) {
        game_->update(dt, input, events, now);
        if (!left_) return;
        // Back from the run: a new menu over the saved run as the run left it.
        in_run_ = false;
        player_.reload_saved_run();
        switched_ = true;
        open_menu();
        return;
    }
    for (const SDL_Event& event : events)
        for (const engine::InputEvent& meaning : input.handle(event)) tree_.dispatch_input(meaning);
    tree_.process(dt);
    tree_.free_queued();
    if (asked_) {
        RunOptions options = std::move(*asked_);
        asked_.reset();
        start_run(std::move(options));
    }
}

}  // namespace tierfall::app
