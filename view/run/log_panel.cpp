/*
 * Wraps the whole listing once when the panel opens, then shows a window of it that scrolling
 * moves. open() fills wrapped_, derives rows_ from the height of the lines' area and puts first_
 * at the newest page; scroll() moves first_, and show_rows() writes that window into the one text
 * label. The nodes are built hidden, and their visibility is itself the open state that input()
 * and close() test. Rows are counted after wrapping, so a long entry can take several.
 */
#include "view/run/log_panel.hpp"

#include <algorithm>

#include "rules/info/run_log_lines.hpp"
#include "view/run/style.hpp"

namespace tierfall::view::run {

namespace {

const Color kDim{0, 0, 0, 0.55f};

}  // namespace

LogPanelLayout LogPanelLayout::for_layout(engine::Layout layout) {
    LogPanelLayout l;
    if (layout == engine::Layout::Phone) {
        l.design = {720, 1340};
        l.panel = {30, 110, 660, 1120};
        l.title = {60, 130, 300, 64};
        l.older = {372, 130, 150, 64};
        l.newer = {530, 130, 130, 64};
        l.lines = {60, 220, 600, 980};
        l.font_size = 24;
    } else {
        l.design = {1920, 1080};
        l.panel = {410, 70, 1100, 940};
        l.title = {450, 90, 640, 64};
        l.older = {1150, 90, 160, 64};
        l.newer = {1320, 90, 150, 64};
        l.lines = {450, 180, 1020, 800};
        l.font_size = 26;
    }
    return l;
}

LogPanel::LogPanel(engine::Media& media, engine::Layout layout, Translate translate)
    : Node("LogPanel"), media_(media), layout_(LogPanelLayout::for_layout(layout)) {
    make_child<engine::ColorRect>("Dimmer", layout_.design, kDim);
    make_child<engine::PanelNode>("Back", media_, layout_.panel, "PanelWhite");
    auto& title = make_child<engine::LabelNode>("Title", media_, layout_.title,
                                                TextStyle{FontRole::Bold, 40, 0, TextAlign::Left}, kInk);
    // worded_ holds the key as a view, so the key's text must outlive the panel; the keys given
    // here are string literals.
    worded_.emplace_back(&title, "LABEL_LOG");
    panel_texts_.push_back(&title);
    const auto button = [&](const char* name, const Rect& box, std::string_view key) {
        make_child<engine::PanelNode>(std::string(name) + "Button", media_, box, "PanelYellow");
        auto& label = make_child<engine::LabelNode>(name, media_, box, TextStyle{FontRole::Bold, 28, 0, TextAlign::Centre},
                                                    kInk);
        worded_.emplace_back(&label, key);
        label.set_shrink_to_fit(true);
    };
    button("Older", layout_.older, "BUTTON_LOG_OLDER");
    button("Newer", layout_.newer, "BUTTON_LOG_NEWER");
    text_ = &make_child<engine::LabelNode>("Lines", media_, layout_.lines,
                                           TextStyle{FontRole::Regular, layout_.font_size, 0, TextAlign::Left}, kInk);
    panel_texts_.push_back(text_);
    set_z_index(25);
    set_visible(false);
    // Comes last because it writes the words into the labels gathered in worded_ above.
    set_translate(std::move(translate));
}

void LogPanel::set_translate(Translate translate) {
    // Without a translator the bare key is shown.
    for (const auto& [label, key] : worded_) label->set_text(translate ? translate(key) : std::string(key));
}

void LogPanel::open(const std::vector<LogEntry>& entries) {
    const TextStyle style{FontRole::Regular, layout_.font_size, static_cast<int>(layout_.lines.w), TextAlign::Left};
    const std::string listing = log_listing(entries);
    wrapped_ = listing.empty() ? std::vector<std::string>{} : media_.text().layout(listing, style).lines;
    // At least 1, because the next line divides by it.
    line_height_ = std::max(1, media_.text().line_height(FontRole::Regular, layout_.font_size));
    rows_ = std::max(1, static_cast<int>(layout_.lines.h) / line_height_);
    first_ = std::max(0, line_count() - rows_);
    // The white panel is dark in the dark theme.
    const Color ink = media_.panels().theme() == engine::Theme::Dark ? kLight : kInk;
    for (engine::LabelNode* label : panel_texts_) label->set_colour(ink);
    show_rows();
    set_visible(true);
}

void LogPanel::close() {
    if (!is_open()) return;
    set_visible(false);
    closed.emit();
}

void LogPanel::scroll(int rows) {
    // The inner max holds the upper bound at 0 for a short listing, since std::clamp needs its
    // bounds in order.
    first_ = std::clamp(first_ + rows, 0, std::max(0, line_count() - rows_));
    show_rows();
}

void LogPanel::show_rows() {
    std::string shown;
    const int last = std::min(line_count(), first_ + rows_);
    for (int i = first_; i < last; ++i) {
        if (i > first_) shown += '\n';
        shown += wrapped_[static_cast<std::size_t>(i)];
    }
    text_->set_text(std::move(shown));
    // The lines stand from the top of their area down.
    Rect box = layout_.lines;
    // The box shrinks to the lines shown and stays one line high for an empty listing.
    box.h = static_cast<float>(std::max(1, last - first_) * line_height_);
    text_->set_box(box);
}

bool LogPanel::input(const engine::InputEvent& event) {
    using engine::Action;
    if (!is_open()) return false;
    if (event.pressed(Action::Up)) scroll(-1);
    else if (event.pressed(Action::Down)) scroll(1);
    else if (event.released(Action::Esc) || event.released(Action::Back)) close();
    else if (event.released(Action::LeftClick) || event.released(Action::SimulatedClick)) {
        // A page is one row less than what fits, so a line of the old page stays in sight: with 32
        // rows it moves by 31.
        const int page = std::max(1, rows_ - 1);
        if (layout_.older.contains(event.pointer)) scroll(-page);
        else if (layout_.newer.contains(event.pointer)) scroll(page);
        else close();
    }
    // Events that matched nothing are taken too, such as the press of a click whose release acts
    // above.
    return true;
}

}  // namespace tierfall::view::run
