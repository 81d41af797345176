// The menu's screens headless in either layout, over a player's progression in memory, the
// saved run, a clipboard and the English texts; clicks, controller presses and frames kept as
// PNG files in the build folder.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/input.hpp"
#include "engine/node.hpp"
#include "platform/storage/clipboard.hpp"
#include "rules/core/translations.hpp"
#include "rules/progression/game_save.hpp"
#include "rules/progression/player_progression.hpp"
#include "rules/progression/unlock_rules.hpp"
#include "tests/assets.hpp"
#include "tests/engine/headless.hpp"
#include "tests/view/recording_sink.hpp"
#include "view/menu/menu_layout.hpp"
#include "view/menu/menu_widgets.hpp"

namespace tierfall::view::menu::testing {

class MenuViewTest : public engine::testing::Headless, public ::testing::WithParamInterface<engine::Layout> {
  protected:
    static constexpr std::int64_t kToday = 20000;

    void SetUp() override {
        layout_ = GetParam();
        layout = MenuLayout::for_layout(layout_);
        Headless::SetUp();
        texts.parse(tierfall::testing::read_asset("i18n/en.txt"));
        use_record(Metaprogression{});
    }
    // The player's record (normalised as a loaded one is), kept in memory.
    void use_record(Metaprogression record) {
        normalise(record);
        progression = std::make_unique<PlayerProgression>(std::move(record), nullptr);
    }
    // The record with these entries of the unlockables table unlocked (and not yet shown).
    static Metaprogression with_unlocks(std::initializer_list<std::string_view> names) {
        Metaprogression record;
        normalise(record);
        for (const std::string_view name : names) record.unlocks.push_back(get_saveable_unlock(name));
        return record;
    }
    bool phone() const { return layout_ == engine::Layout::Phone; }

    MenuContext context() {
        MenuContext c;
        c.progression = progression.get();
        c.saved = &saved;
        c.translate = [this](std::string_view key) { return texts.translate(key); };
        c.clipboard = &clipboard;
        c.today = kToday;
        c.sounds = &recorded.sink;
        return c;
    }

    // Runs `frames` frames of 1/60 s and keeps the last as a PNG named after the layout.
    engine::SurfacePtr shoot(const std::string& file, int frames = 20) {
        draw_frames(frames);
        return keep_frame(file);
    }
    void draw_frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            app.begin_frame();
            // Each frame starts black, so that what has gone is gone from the picture.
            SDL_SetRenderDrawColor(app.renderer(), 0, 0, 0, 255);
            SDL_RenderClear(app.renderer());
            tree.frame(1.0 / 60, app.renderer());
        }
    }
    static engine::InputEvent released(engine::Action action, engine::Vec2 point = {},
                                       engine::InputSource source = engine::InputSource::Mouse) {
        engine::InputEvent event;
        event.type = engine::InputEvent::Type::Released;
        event.action = action;
        event.source = source;
        event.pointer = point;
        return event;
    }
    static engine::InputEvent pressed(engine::Action action) {
        engine::InputEvent event = released(action, {}, engine::InputSource::Keyboard);
        event.type = engine::InputEvent::Type::Pressed;
        return event;
    }
    bool click(engine::Vec2 point) { return tree.dispatch_input(released(engine::Action::LeftClick, point)); }
    bool click(const engine::Rect& rect) { return click(rect.center()); }
    void key(engine::Action action) {
        tree.dispatch_input(pressed(action));
        tree.dispatch_input(released(action, {}, engine::InputSource::Keyboard));
    }

    MenuLayout layout;
    TranslationTable texts;
    std::unique_ptr<PlayerProgression> progression;
    GameSave saved;
    platform::MemoryClipboard clipboard;
    view::testing::RecordingSink recorded;
    engine::testing::ConsoleCapture console;
    engine::SceneTree tree;
};

inline std::string layout_name(const ::testing::TestParamInfo<engine::Layout>& info) {
    return info.param == engine::Layout::Phone ? "Phone" : "Desktop";
}

}  // namespace tierfall::view::menu::testing
