// What the menu's pages share: the services they read and change, texts by translation key,
// buttons that take a click or the controller's press, and the controller's focus among them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/random.hpp"
#include "engine/auto_size.hpp"
#include "engine/input.hpp"
#include "engine/math.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/timer.hpp"
#include "engine/widgets.hpp"
#include "rules/info/info_definitions.hpp"
#include "view/market/button.hpp"
#include "view/sound_sink.hpp"

namespace tierfall {
class Manifest;
class PlatformService;
class PlayerProgression;
struct GameSave;
}  // namespace tierfall
namespace tierfall::platform {
class Clipboard;
}

namespace tierfall::view::menu {

using market::ButtonNode;

// What the menu reads and changes outside itself; everything outlives the menu.
struct MenuContext {
    PlayerProgression* progression = nullptr;
    // The saved run (its `is_save` false: none).
    const GameSave* saved = nullptr;
    tierfall::info::Translate translate;
    platform::Clipboard* clipboard = nullptr;
    // Today's local day number.
    std::int64_t today = 0;
    SoundSink* sounds = nullptr;
    // Reports the achievements (null: none).
    PlatformService* service = nullptr;
    // The content catalogue the runs play with; its expansion is switched on here (may be null).
    Manifest* manifest = nullptr;
    // Draws the hints (presentation only, never a run's generator); null: the menu's own, always
    // seeded alike.
    RandomGenerator* random = nullptr;
};

// The "|" fields of a key's translation: the first, and the last.
std::string first_field(const tierfall::info::Translate& translate, std::string_view key);
std::string last_field(const tierfall::info::Translate& translate, std::string_view key);
// The text with every "{X}" replaced by `value`.
std::string with_x(std::string text, std::string_view value);
// A name as a title shows it: joined words split, each capitalised, then all in capitals.
std::string title_text(std::string_view name);

// One place the controller's focus can stand on, with what its press does.
struct FocusItem {
    engine::Rect rect;
    std::function<void()> press;
};

// The item a step in a direction goes to from `from`, by the controller's focus step (it stays
// when nothing lies that way); none for no items.
std::optional<std::size_t> step_focus(const std::vector<FocusItem>& items, std::size_t from,
                                      engine::Action direction);
bool is_direction(engine::Action action);

// The frame drawn around the focused item.
class FocusFrame : public engine::Node {
  public:
    explicit FocusFrame(std::string name = "FocusFrame") : Node(std::move(name)) {}
    const engine::Rect& rect() const { return rect_; }
    void set_rect(engine::Rect rect) { rect_ = rect; }
    void draw(engine::DrawContext& ctx) override;
    void add_look(engine::LookHash& look) const override;

  private:
    engine::Rect rect_;
};

// A button that answers a click inside it by calling `on_press` (with the press sound).
class MenuButton : public ButtonNode {
  public:
    MenuButton(std::string name, engine::Media& media, engine::Rect rect, int text_size = 30)
        : ButtonNode(std::move(name), media, rect, text_size) {}
    std::function<void()> on_press;
    // A mode button stays pressed while its mode is chosen.
    void set_pressed(bool pressed);
    bool pressed() const { return pressed_; }
    bool offered() const { return enabled() && visible_in_tree(); }
    FocusItem focus_item() { return {rect(), [this] { on_press(); }}; }

  private:
    bool pressed_ = false;
};

// The centre page's hint panel: a playing tip in a panel, its font size fitted to the panel so
// that a long tip stays inside. `flash` shows the panel white for a moment, then in its own
// style again.
class HintPanel : public engine::Node {
  public:
    static constexpr const char* kStyle = "PanelSecondary";
    static constexpr const char* kFlashStyle = "PanelWhite";
    static constexpr double kFlashSeconds = 0.1;

    HintPanel(std::string name, engine::Media& media, engine::Rect rect);
    const engine::Rect& rect() const { return panel_->box(); }
    const std::string& style() const { return panel_->style(); }
    const std::string& text() const { return label_->text(); }
    void set_text(std::string text) { label_->set_text(std::move(text)); }
    engine::AutoSizeLabel& label() { return *label_; }
    void flash();

  private:
    engine::PanelNode* panel_ = nullptr;
    engine::AutoSizeLabel* label_ = nullptr;
    engine::Timer* flash_ = nullptr;
};

// Presses the topmost offered button at the point (with the press sound); false when none is.
bool press_at(const std::vector<MenuButton*>& buttons, engine::Vec2 point, SoundSink* sounds);

}  // namespace tierfall::view::menu
