/*
 * Builds and fills a pop-up that shows the difficulty, its rules and one set of waves with their
 * enemies. The constructor makes the nodes once, hidden; `setup` fills them from a wave table, and
 * `open` only moves the highlight and the numbers to the current wave, so `setup` has to run
 * first. Hovering reaches `hover` from the panels' areas or through `pointer_at`, and
 * `show_enemies_info` then opens or closes the enemy preview. `last_panel_` records whose enemies
 * are on show, which lets both ways work side by side.
 */
#include "view/enemies/wave_info.hpp"

#include <algorithm>

#include "engine/tween.hpp"
#include "rules/core/token.hpp"
#include "rules/core/translations.hpp"

namespace tierfall::view {

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

constexpr std::array<const char*, 3> kEasyKeys = {"DIFFICULTY_CHILL", "DIFFICULTY_BLUSHING", "DIFFICULTY_WORRIED"};
constexpr std::array<const char*, 6> kRuleKeys = {"DIFFICULTY_WORRIED", "DIFFICULTY_DAZED", "DIFFICULTY_ANNOYED",
                                                  "DIFFICULTY_MAD",     "DIFFICULTY_EVIL",  "DIFFICULTY_EXISTENTIAL"};
constexpr std::array<const char*, 8> kNames = {"Chill", "Blushing", "Worried", "Dazed",
                                               "Annoyed", "Mad",     "Evil",    "Existential"};

// The set of fifteen waves that a wave belongs to; the waiting before the first wave counts as
// the first set.
std::int64_t set_of(std::int64_t wave) {
    // Waves 0 to 15 give set 0, and 16 to 30 give set 1.
    return (std::max<std::int64_t>(wave, 1) - 1) / kWavesPerCycle;
}

struct Geometry {
    Vec2 size;            // the whole information
    Vec2 face;            // centre of the face
    Vec2 rules;           // top-left of the rule boxes
    Vec2 rule_box;        // size of one
    Vec2 waves;           // top-left of the wave panels
    Vec2 wave_panel;      // size of one
    float column_gap;
    float row_gap;
};

Geometry geometry(engine::Layout layout) {
    if (layout == engine::Layout::Phone)
        return {{720, 1340}, {80, 80}, {20, 150}, {330, 60}, {20, 360}, {330, 72}, 20, 10};
    // Three rows of rule boxes take 3 * (66 + 8) = 222 units, from 150 to 372, just above the
    // waves at 376; a change to one height or gap has to be checked against the next block.
    return {{1920, 1080}, {300, 90}, {260, 150}, {540, 66}, {260, 376}, {540, 66}, 40, 8};
}

}  // namespace

std::string WaveInfo::difficulty_name(int difficulty) {
    // Out of range falls to the nearest name: -1 gives "Chill" and 9 gives "Existential".
    return kNames[static_cast<std::size_t>(std::clamp(difficulty, 0, 7))];
}

WaveInfo::WaveInfo(engine::Media& media, engine::Layout layout, Translate translate)
    : Node("WaveInfo"), media_(media), layout_(layout), translate_(std::move(translate)) {
    set_visible(false);
    set_z_index(80);
    const Geometry g = geometry(layout_);
    backdrop_ = &make_child<engine::ColorRect>("Backdrop", g.size, Color{0, 0, 0, 0.6f});

    face_ = &make_child<engine::PictureNode>("Face", media_, "", 110);
    face_->set_position(g.face);
    const engine::TextStyle title{engine::FontRole::Display, 44, 0, engine::TextAlign::Left};
    name_label_ = &make_child<engine::LabelNode>("Name", media_, "", title);
    name_label_->set_position(g.face + Vec2{layout_ == engine::Layout::Phone ? 180.0f : 220.0f, 0});

    const engine::TextStyle rule_style{engine::FontRole::Regular, layout_ == engine::Layout::Phone ? 18 : 22,
                                       static_cast<int>(g.rule_box.x) - 24, engine::TextAlign::Centre};
    for (int i = 0; i < kRuleBoxes; ++i) {
        // Positions are centres, hence the added half size. In the wide layout box 3 is in column
        // 1, row 1: x = 260 + 580 + 270 = 1110.
        const float x = g.rules.x + static_cast<float>(i % 2) * (g.rule_box.x + g.column_gap) + g.rule_box.x / 2;
        const float y = g.rules.y + static_cast<float>(i / 2) * (g.rule_box.y + g.row_gap) + g.rule_box.y / 2;
        auto& box = make_child<engine::PanelNode>("Rule" + std::to_string(i), media_, engine::centred(g.rule_box), "PanelNeutral");
        box.set_position(Vec2{x, y});
        rule_boxes_[static_cast<std::size_t>(i)] = &box;
        rule_labels_[static_cast<std::size_t>(i)] =
            &box.make_child<engine::LabelNode>("Text", media_, "", rule_style, Color::rgb8(40, 34, 28));
    }

    const engine::TextStyle wave_style{engine::FontRole::Display, 34, 0, engine::TextAlign::Centre};
    for (int i = 0; i < kPanels; ++i) {
        // Fourteen panels in two columns, then the final panel below them.
        const int column = i < kPanels - 1 ? i % 2 : 0;
        const int row = i < kPanels - 1 ? i / 2 : (kPanels - 1) / 2;
        // The last panel spans both columns and the gap: 2 * 540 + 40 = 1120 in the wide layout.
        const float width = i < kPanels - 1 ? g.wave_panel.x : g.wave_panel.x * 2 + g.column_gap;
        const Vec2 size{width, g.wave_panel.y};
        const Vec2 centre{g.waves.x + static_cast<float>(column) * (g.wave_panel.x + g.column_gap) + width / 2,
                          g.waves.y + static_cast<float>(row) * (g.wave_panel.y + g.row_gap) + g.wave_panel.y / 2};
        WavePanel& panel = panels_[static_cast<std::size_t>(i)];
        panel.panel = &make_child<engine::PanelNode>("Wave" + std::to_string(i), media_, engine::centred(size), kPlain);
        panel.panel->set_position(centre);
        panel.label = &panel.panel->make_child<engine::LabelNode>("Label", media_, "", wave_style, Color::rgb8(40, 34, 28));
        panel.label->set_position(Vec2{-width / 2 + 45, 0});
        for (std::size_t p = 0; p < panel.pictures.size(); ++p) {
            auto& picture = panel.panel->make_child<engine::PictureNode>("Enemy" + std::to_string(p), media_, "",
                                                                  g.wave_panel.y - 14);
            // Counted from the panel's left edge, after the label. On the phone the fourth
            // picture, centred at 338, fits only the last panel, as the others are 330 wide.
            picture.set_position(Vec2{-width / 2 + 110 + static_cast<float>(p) * (g.wave_panel.y + 4), 0});
            panel.pictures[p] = &picture;
        }
        panel.area = &panel.panel->make_child<engine::Area>("Area", size);
        panel.area->set_position(Vec2{-width / 2, -size.y / 2});
        listen(panel.area->hover_changed, [this, i](bool on) { hover(i, on); });
    }

    preview_ = &make_child<info::InfoGram>(media_, layout_, translate_);
}

std::string WaveInfo::field(std::string_view key, std::size_t index) const {
    // Without a translate function the key itself is split, so the result may be the bare key; a
    // field that is not there gives an empty string.
    const std::vector<std::string> fields = split_fields(translate_ ? translate_(key) : std::string(key));
    return index < fields.size() ? fields[index] : std::string();
}

void WaveInfo::setup(const WaveTable& table, int difficulty, std::int64_t current_wave) {
    difficulty_ = difficulty;
    for (int i = 0; i < kRuleBoxes; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        std::string text;
        bool shown = false;
        if (difficulty < 2) {
            shown = i == 0;
            if (shown) text = field(kEasyKeys[static_cast<std::size_t>(std::max(difficulty, 0))], 1);
        } else {
            // Rules add up: difficulty 4 shows boxes 0, 1 and 2. Below 2 there is a single box
            // with a text of its own.
            shown = i < difficulty - 1;
            if (shown) text = field(kRuleKeys[at], 1);
        }
        rule_boxes_[at]->set_visible(shown);
        rule_labels_[at]->set_text(shown ? text : std::string());
    }

    const std::string name = difficulty_name(difficulty);
    face_->set_picture(name);
    name_label_->set_text(field("DIFFICULTY_" + to_capitals(name), 0));

    const WaveEntry* boss = table.boss();
    for (int i = 0; i < kPanels; ++i) {
        WavePanel& panel = panels_[static_cast<std::size_t>(i)];
        panel.enemies.clear();
        // A kind that comes several times in a wave is listed once, in order of first appearance.
        for (const WaveEntry& entry : table.wave(i + 1))
            if (std::find(panel.enemies.begin(), panel.enemies.end(), entry.kind) == panel.enemies.end())
                panel.enemies.push_back(entry.kind);
        for (std::size_t p = 0; p < 3; ++p)
            panel.pictures[p]->set_picture(p < panel.enemies.size() ? panel.enemies[p] : std::string());
        // The fourth slot is the boss's, filled on the last panel alone. A wave's fourth and later
        // kinds get no picture but stay in the list for the preview.
        panel.pictures[3]->set_picture({});
        if (i == kPanels - 1 && boss) {
            panel.pictures[3]->set_picture(boss->kind);
            // The boss goes to the front of the list, unless the wave already names it.
            if (std::find(panel.enemies.begin(), panel.enemies.end(), boss->kind) == panel.enemies.end())
                panel.enemies.insert(panel.enemies.begin(), boss->kind);
        }
    }
    set_labels(current_wave);
}

void WaveInfo::set_labels(std::int64_t current_wave) {
    // In set 1 the panels read 16 to 30, while their enemies stay as `setup` left them.
    set_ = set_of(current_wave);
    preview_->set_preview_facts(current_wave, difficulty_);
    for (int i = 0; i < kPanels; ++i)
        panels_[static_cast<std::size_t>(i)].label->set_text(std::to_string(i + 1 + kWavesPerCycle * set_));
}

void WaveInfo::open(std::int64_t current_wave, bool over_panels) {
    if (sounds_) sounds_->play(sfx::kPop);
    backdrop_->set_color(Color{0, 0, 0, over_panels ? 0.92f : 0.6f});
    set_visible(true);
    set_modulate(Color{1, 1, 1, 0});
    create_tween().property(*this, "modulate:a", 1.0f, 0.2, engine::Transition::Quad, engine::Ease::Out);
    // Wave 17 highlights panel 1 and wave 15 panel 14; 0 counts as wave 1.
    const int highlighted = static_cast<int>((std::max<std::int64_t>(current_wave, 1) - 1) % kWavesPerCycle);
    for (int i = 0; i < kPanels; ++i)
        panels_[static_cast<std::size_t>(i)].panel->set_style(i == highlighted ? kHighlighted : kPlain);
    set_labels(current_wave);
}

void WaveInfo::close() {
    set_visible(false);
    // Forgotten, so that a pointer on the same panel counts as new after the next opening.
    pointed_ = -1;
    show_enemies_info({}, -1);
    // Emitted last, so listeners find the pop-up hidden and the preview told to close.
    closed.emit();
}

// Leaving counts only for the panel on show: if 4 is entered before 3 is left, the late leave of 3
// must not close the preview of 4. Entering is ignored while the pop-up is hidden, and entering
// the shown panel again does not reopen it.
void WaveInfo::hover(int panel, bool on) {
    if (panel < 0 || panel >= kPanels) return;
    if (on) {
        if (!visible_in_tree()) return;
        if (last_panel_ != panel) show_enemies_info(panels_[static_cast<std::size_t>(panel)].enemies, panel);
    } else if (last_panel_ == panel) {
        show_enemies_info({}, panel);
    }
}

void WaveInfo::pointer_at(Vec2 point) {
    int under = -1;
    const std::array<Rect, kPanels> rects = get_all_positions();
    for (int i = 0; i < kPanels; ++i)
        if (rects[static_cast<std::size_t>(i)].contains(point)) under = i;
    // Repeated calls over the same panel end here. On a change the old panel is left before the
    // new one is entered, so moving off the panels closes the preview.
    if (under == pointed_) return;
    if (pointed_ >= 0) hover(pointed_, false);
    pointed_ = under;
    if (under >= 0) hover(under, true);
}

// An empty list means close, so entering a panel without enemies also takes down the previous
// preview and leaves no panel on record.
void WaveInfo::show_enemies_info(std::vector<std::string> enemies, int panel) {
    if (enemies.empty()) {
        preview_->close_market();
        last_panel_ = -1;
        return;
    }
    last_panel_ = panel;
    preview_->open_enemy_info(enemies);
}

std::array<Rect, WaveInfo::kPanels> WaveInfo::get_all_positions() const {
    std::array<Rect, kPanels> rects{};
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        const engine::PanelNode& panel = *panels_[i].panel;
        const Vec2 centre = panel.global_transform().apply(Vec2{});
        rects[i] = Rect{centre.x - panel.box().size().x / 2, centre.y - panel.box().size().y / 2, panel.box().size().x, panel.box().size().y};
    }
    return rects;
}

std::vector<std::string> WaveInfo::rule_texts() const {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < rule_boxes_.size(); ++i)
        if (rule_boxes_[i]->visible()) texts.push_back(rule_labels_[i]->text());
    return texts;
}

const std::vector<std::string>& WaveInfo::panel_enemies(int panel) const {
    // The reference points into the panel, and the next `setup` rewrites that list. An index out
    // of range falls to the nearest panel.
    return panels_[static_cast<std::size_t>(std::clamp(panel, 0, kPanels - 1))].enemies;
}

std::string WaveInfo::panel_label(int panel) const {
    return panels_[static_cast<std::size_t>(std::clamp(panel, 0, kPanels - 1))].label->text();
}

std::string WaveInfo::panel_style(int panel) const {
    return panels_[static_cast<std::size_t>(std::clamp(panel, 0, kPanels - 1))].panel->style();
}

std::vector<std::string> WaveInfo::panel_pictures(int panel) const {
    std::vector<std::string> names;
    // Empty slots are left out, so a name's place in the result is not its slot: one kind and a
    // boss, in slots 0 and 3, give two names.
    for (const engine::PictureNode* picture : panels_[static_cast<std::size_t>(std::clamp(panel, 0, kPanels - 1))].pictures)
        if (!picture->picture().empty()) names.push_back(picture->picture());
    return names;
}

bool WaveInfo::info_visible() const {
    // Being visible is not enough: the preview must also be showing its enemy view.
    return preview_->visible() && preview_->view() == info::InfoGram::View::enemy_preview;
}

}  // namespace tierfall::view
