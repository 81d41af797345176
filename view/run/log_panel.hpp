// The run log's panel, opened from the HUD's log button: the log's entries, oldest first and
// the newest at the bottom, as the listing words them, over a dimmer. While it is open the run
// stands still and the panel takes every input: the "Older" and "Newer" buttons, the up and
// down actions (arrow keys, the gamepad's d-pad and stick) scroll it by a line or a page; any
// other click, and "esc" or "back", closes it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app.hpp"
#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/signal.hpp"
#include "engine/widgets.hpp"
#include "rules/core/log_fields.hpp"

namespace tierfall::view::run {

struct LogPanelLayout {
    engine::Vec2 design;
    engine::Rect panel;
    engine::Rect title;
    engine::Rect older;
    engine::Rect newer;
    // Where the lines stand; as many as fit are shown.
    engine::Rect lines;
    int font_size = 26;
    static LogPanelLayout for_layout(engine::Layout layout);
};

class LogPanel : public engine::Node {
public:
    using Translate = std::function<std::string(std::string_view key)>;

    LogPanel(engine::Media& media, engine::Layout layout, Translate translate = {});

    const LogPanelLayout& layout() const { return layout_; }
    // The panel's own words (its title and buttons) from now on in this language.
    void set_translate(Translate translate);
    // Shows the entries, scrolled to the newest.
    void open(const std::vector<LogEntry>& entries);
    void close();
    bool is_open() const { return visible(); }

    // Moves the lines shown by `rows` (below 0: toward the oldest), within the listing.
    void scroll(int rows);
    // The listing's lines once wrapped to the panel's width; the first shown and how many fit.
    int line_count() const { return static_cast<int>(wrapped_.size()); }
    int first_shown() const { return first_; }
    int rows() const { return rows_; }
    const std::string& shown_text() const { return text_->text(); }
    // The box of the lines shown now.
    const engine::Rect& shown_box() const { return text_->box(); }

    // While open, takes every input event; false when closed.
    bool input(const engine::InputEvent& event);
    engine::Signal<> closed;

private:
    void show_rows();

    engine::Media& media_;
    LogPanelLayout layout_;
    engine::LabelNode* text_ = nullptr;
    // The texts written on the panel itself (not on its buttons).
    std::vector<engine::LabelNode*> panel_texts_;
    // Each label of the panel's own words, with its key.
    std::vector<std::pair<engine::LabelNode*, std::string_view>> worded_;
    std::vector<std::string> wrapped_;
    int first_ = 0;
    int rows_ = 1;
    int line_height_ = 1;
};

}  // namespace tierfall::view::run
