// The market's screens on a small market run: the market test run with the English texts the
// screens show, spawnable reference tokens, a headless window in either layout, clicks and
// frames kept as PNG files in the build folder.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/input.hpp"
#include "engine/node.hpp"
#include "tests/engine/headless.hpp"
#include "tests/rules/market/market_fixture.hpp"

namespace tierfall::view::market::testing {

class ViewMarketRun : public market_testing::MarketRun {
  public:
    ViewMarketRun() {
        translations = {
            {"LABEL_PICK_TOKEN", "Pick a token"},
            {"LABEL_PICK_POWER", "Pick a power"},
            {"BUTTON_CHOOSE", "Choose"},
            {"BUTTON_PICK_ALL", "Take all three"},
            {"BUTTON_SKIP", "Skip"},
            {"BUTTON_REROLL", "Reroll"},
            {"BUTTON_HIDE", "Hide"},
            {"BUTTON_SHOW", "Show"},
            {"BUTTON_TAKE", "Take"},
            {"BUTTON_KEEP", "Keep"},
            {"BUTTON_CHANGE", "Change"},
            {"BUTTON_SWAP", "Swap"},
            {"BUTTON_PLAY", "Play"},
            {"LABEL_FREE", "free"},
            {"LABEL_PACK", "pack"},
            {"LABEL_SWAP", "{1} offers to change {2} for {3}."},
            {"PACK_CITY", "City|Streets"},
            {"BUTTON_ENEMIES", "Enemies"},
            {"TOKEN_HAMMER", "Hammer|Bonks"},
            {"TOKEN_BELL", "Bell|Rings #3# times"},
            {"TOKEN_CAT", "Cat|Purrs $2$ times"},
            {"TOKEN_ONE", "One|Plain @1@"},
        };
    }
    std::shared_ptr<Token> get_spawnable_reference(std::string_view name) override {
        auto found = spawnables.find(name);
        return found == spawnables.end() ? nullptr : found->second;
    }
    // Three known offers, with pictures.
    void offer(std::array<const char*, 3> names) {
        for (std::size_t i = 0; i < names.size(); ++i)
            market.cards()[i] = MarketOffer{.name = names[i], .tier = static_cast<int>(i) + 1};
    }

    std::map<std::string, std::shared_ptr<Token>, std::less<>> spawnables;
};

class MarketViewTest : public engine::testing::Headless,
                       public ::testing::WithParamInterface<engine::Layout> {
  protected:
    void SetUp() override {
        layout_ = GetParam();
        Headless::SetUp();
    }
    bool phone() const { return layout_ == engine::Layout::Phone; }

    // Runs `frames` frames of 1/60 s and keeps the last as a PNG named after the layout.
    engine::SurfacePtr shoot(const std::string& file, int frames = 30) {
        draw_frames(frames);
        return keep_frame(file);
    }
    void draw_frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            app.begin_frame();
            tree.frame(1.0 / 60, app.renderer());
        }
    }
    static engine::InputEvent click_at(engine::Vec2 point) {
        engine::InputEvent event;
        event.type = engine::InputEvent::Type::Released;
        event.action = engine::Action::LeftClick;
        event.pointer = point;
        return event;
    }

    engine::testing::ConsoleCapture console;
    engine::SceneTree tree;
};

inline SDL_Rect box(const engine::Rect& r, float inset = 0) {
    return SDL_Rect{static_cast<int>(r.x + inset), static_cast<int>(r.y + inset),
                    static_cast<int>(r.w - 2 * inset), static_cast<int>(r.h - 2 * inset)};
}
// The square of a picture of `size` centred on `centre`.
inline SDL_Rect square(engine::Vec2 centre, float size) {
    return SDL_Rect{static_cast<int>(centre.x - size / 2), static_cast<int>(centre.y - size / 2),
                    static_cast<int>(size), static_cast<int>(size)};
}

inline std::string layout_name(const ::testing::TestParamInfo<engine::Layout>& info) {
    return info.param == engine::Layout::Phone ? "Phone" : "Desktop";
}

}  // namespace tierfall::view::market::testing
