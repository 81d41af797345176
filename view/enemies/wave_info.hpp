// The wave information: the rules of the chosen difficulty, its face and name, and for each of
// the fifteen waves of the current set of waves the enemies that may arrive (the set's final
// enemy on the last panel). Resting on a wave panel shows its enemies in the info panel.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app.hpp"
#include "engine/area.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "rules/enemies/waves.hpp"
#include "engine/widgets.hpp"
#include "view/info/info_gram.hpp"
#include "view/sound_sink.hpp"

namespace tierfall::view {

class WaveInfo : public engine::Node {
public:
    static constexpr int kPanels = 15;
    // The layout holds six rule boxes: from difficulty 7 on all six rules show.
    static constexpr int kRuleBoxes = 6;
    static constexpr const char* kHighlighted = "PanelPrimary";
    static constexpr const char* kPlain = "PanelWhite";

    // The whole translated entry of a key ("name|description|..."), or the key itself.
    using Translate = std::function<std::string(std::string_view key)>;

    WaveInfo(engine::Media& media, engine::Layout layout, Translate translate);

    // Fills the rule boxes, the face and the panels from the run's table (already mapped to its
    // variants), the difficulty and the current wave.
    void setup(const WaveTable& table, int difficulty, std::int64_t current_wave);
    // Where the opening's pop goes (it outlives the information); none: silent.
    void set_sounds(const SoundSink* sounds) { sounds_ = sounds; }
    // Shows the information with the current wave's panel highlighted, with the pop sound;
    // over panels (the market's, the mulligan's) its backdrop all but hides them.
    void open(std::int64_t current_wave, bool over_panels = false);
    void close();
    bool is_open() const { return visible(); }

    // The pointer or the controller focus entered (true) or left (false) a wave panel.
    void hover(int panel, bool on);
    // The pointer moved to a canvas point: the panel under it is entered, the one it left is
    // left.
    void pointer_at(engine::Vec2 point);
    // Shows these enemies in the information's own info panel (its enemy preview), or closes it
    // for an empty list.
    void show_enemies_info(std::vector<std::string> enemies, int panel);

    // The fifteen panels' rectangles on the screen.
    std::array<engine::Rect, kPanels> get_all_positions() const;

    // What is shown.
    std::vector<std::string> rule_texts() const;
    const engine::PanelNode& rule_box(int i) const { return *rule_boxes_[static_cast<std::size_t>(i)]; }
    const engine::LabelNode& rule_label(int i) const { return *rule_labels_[static_cast<std::size_t>(i)]; }
    const std::string& face() const { return face_->picture(); }
    const std::string& difficulty_label() const { return name_label_->text(); }
    const std::vector<std::string>& panel_enemies(int panel) const;
    std::string panel_label(int panel) const;
    std::string panel_style(int panel) const;
    std::vector<std::string> panel_pictures(int panel) const;
    // The panel shown in the info panel, or -1.
    int last_panel() const { return last_panel_; }
    bool info_visible() const;
    // The enemy preview's definitions: one per enemy that brings abilities.
    const std::vector<std::string>& info_lines() const { return preview_->definitions(); }
    // The information's info panel.
    info::InfoGram& preview() { return *preview_; }

    // Emitted by close().
    engine::Signal<> closed;

    // The difficulty's name: "Chill" to "Existential" (also from 8 on).
    static std::string difficulty_name(int difficulty);

private:
    struct WavePanel {
        engine::PanelNode* panel = nullptr;
        engine::LabelNode* label = nullptr;
        std::array<engine::PictureNode*, 4> pictures{};
        engine::Area* area = nullptr;
        std::vector<std::string> enemies;
    };
    void set_labels(std::int64_t current_wave);
    std::string field(std::string_view key, std::size_t index) const;

    engine::Media& media_;
    engine::Layout layout_;
    Translate translate_;
    int difficulty_ = 0;
    std::int64_t set_ = 0;
    std::array<engine::PanelNode*, kRuleBoxes> rule_boxes_{};
    std::array<engine::LabelNode*, kRuleBoxes> rule_labels_{};
    engine::ColorRect* backdrop_ = nullptr;
    engine::PictureNode* face_ = nullptr;
    engine::LabelNode* name_label_ = nullptr;
    std::array<WavePanel, kPanels> panels_{};
    info::InfoGram* preview_ = nullptr;
    int last_panel_ = -1;
    // The panel under the pointer, or -1.
    int pointed_ = -1;
    const SoundSink* sounds_ = nullptr;
};

}  // namespace tierfall::view
