/*
 * Builds one enemy out of child nodes and drives them with two animation players, one for the body
 * and the ready mark, one for the health. The row calls the setters and play(); a clip that
 * finishes comes back through after_clip(), which hides a dead figure or starts the loop that
 * fits. That choice rests on the stored `health_` and `ready_`, so a change made during a hit
 * still counts when the hit ends. Ability icons are rebuilt from the whole list at each change.
 */
#include "view/enemies/enemy_figure.hpp"

#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/console.hpp"
#include "rules/enemies/enemy.hpp"

namespace tierfall::view {

using engine::Color;
using engine::Vec2;

namespace {

// The figure's clips: the body punches, lunges, shrinks away or sways; the flashing variants
// tint the body red for a moment.
constexpr std::string_view kFigureClips = R"({
  "RESET": {"length": 0, "tracks": [
    {"path": "Body:scale", "keys": [{"time": 0, "value": [1, 1]}]},
    {"path": "Body:rotation", "keys": [{"time": 0, "value": 0}]},
    {"path": "Body:position", "keys": [{"time": 0, "value": [0, 0]}]},
    {"path": "Body:modulate", "keys": [{"time": 0, "value": [1, 1, 1, 1]}]}]},
  "Spawn": {"length": 0.4, "tracks": [
    {"path": "Body:scale", "keys": [{"time": 0, "value": [0, 0], "trans": "back", "ease": "out"},
                                    {"time": 0.4, "value": [1, 1]}]},
    {"path": "Body:modulate", "keys": [{"time": 0, "value": [1, 1, 1, 1]}]}]},
  "Hit": {"length": 0.3, "tracks": [
    {"path": "Body:rotation", "keys": [{"time": 0, "value": 0}]},
    {"path": "Body:scale", "keys": [{"time": 0, "value": [1.25, 0.8], "trans": "back", "ease": "out"},
                                    {"time": 0.3, "value": [1, 1]}]},
    {"path": "Body:modulate", "keys": [{"time": 0, "value": [1, 0.3, 0.3, 1], "trans": "quad", "ease": "out"},
                                       {"time": 0.3, "value": [1, 1, 1, 1]}]}]},
  "Hit_noflash": {"length": 0.3, "tracks": [
    {"path": "Body:rotation", "keys": [{"time": 0, "value": 0}]},
    {"path": "Body:scale", "keys": [{"time": 0, "value": [1.15, 0.9], "trans": "back", "ease": "out"},
                                    {"time": 0.3, "value": [1, 1]}]},
    {"path": "Body:modulate", "keys": [{"time": 0, "value": [1, 1, 1, 1]}]}]},
  "Attack": {"length": 0.45, "tracks": [
    {"path": "Body:rotation", "keys": [{"time": 0, "value": 0}]},
    {"path": "Body:position", "keys": [{"time": 0, "value": [0, 0], "trans": "quad", "ease": "out"},
                                       {"time": 0.15, "value": [-60, 0], "trans": "quad", "ease": "in_out"},
                                       {"time": 0.45, "value": [0, 0]}]},
    {"path": "Body:modulate", "keys": [{"time": 0, "value": [1, 1, 1, 1]},
                                       {"time": 0.15, "value": [1, 0.45, 0.45, 1]},
                                       {"time": 0.45, "value": [1, 1, 1, 1]}]}]},
  "Attack_noflash": {"length": 0.45, "tracks": [
    {"path": "Body:rotation", "keys": [{"time": 0, "value": 0}]},
    {"path": "Body:position", "keys": [{"time": 0, "value": [0, 0], "trans": "quad", "ease": "out"},
                                       {"time": 0.15, "value": [-60, 0], "trans": "quad", "ease": "in_out"},
                                       {"time": 0.45, "value": [0, 0]}]}]},
  "Die": {"length": 0.5, "tracks": [
    {"path": "Body:scale", "keys": [{"time": 0, "value": [1.2, 1.2], "trans": "quad", "ease": "in"},
                                    {"time": 0.5, "value": [0, 0]}]},
    {"path": "Body:rotation", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1.2}]},
    {"path": "Body:modulate", "keys": [{"time": 0, "value": [1, 0.3, 0.3, 1]},
                                       {"time": 0.5, "value": [1, 1, 1, 0]}]},
    {"path": "ReadyMark:visible", "keys": [{"time": 0, "value": false}]}]},
  "Die_noflash": {"length": 0.5, "tracks": [
    {"path": "Body:scale", "keys": [{"time": 0, "value": [1, 1], "trans": "quad", "ease": "in"},
                                    {"time": 0.5, "value": [0, 0]}]},
    {"path": "Body:modulate", "keys": [{"time": 0, "value": [1, 1, 1, 1]},
                                       {"time": 0.5, "value": [1, 1, 1, 0]}]},
    {"path": "ReadyMark:visible", "keys": [{"time": 0, "value": false}]}]},
  "Ready": {"length": 0.8, "loop": true, "tracks": [
    {"path": "ReadyMark:visible", "keys": [{"time": 0, "value": true}]},
    {"path": "Body:scale", "keys": [{"time": 0, "value": [1, 1]}]},
    {"path": "Body:rotation", "keys": [{"time": 0, "value": 0, "trans": "quad", "ease": "in_out"},
                                       {"time": 0.2, "value": -0.08, "trans": "quad", "ease": "in_out"},
                                       {"time": 0.6, "value": 0.08, "trans": "quad", "ease": "in_out"},
                                       {"time": 0.8, "value": 0}]}]},
  "Idle": {"length": 1.6, "loop": true, "tracks": [
    {"path": "ReadyMark:visible", "keys": [{"time": 0, "value": false}]},
    {"path": "Body:rotation", "keys": [{"time": 0, "value": 0}]},
    {"path": "Body:scale", "keys": [{"time": 0, "value": [1, 1], "trans": "quad", "ease": "in_out"},
                                    {"time": 0.8, "value": [1.03, 1.03], "trans": "quad", "ease": "in_out"},
                                    {"time": 1.6, "value": [1, 1]}]}]}
})";

// The paths name no node, only a property, so they act on the player's root, which the constructor
// sets to the health node.
constexpr std::string_view kHealthClips = R"({
  "RESET": {"length": 0, "tracks": [{"path": ":scale", "keys": [{"time": 0, "value": [1, 1]}]}]},
  "Change": {"length": 0.25, "tracks": [
    {"path": ":scale", "keys": [{"time": 0, "value": [1.35, 1.35], "trans": "back", "ease": "out"},
                                {"time": 0.25, "value": [1, 1]}]}]}
})";

// A parse error is written to the console and no clip is added, so the player is left without any
// of this set.
void load_clips(engine::AnimationPlayer& player, std::string_view json) {
    std::vector<std::pair<std::string, engine::AnimationClip>> clips;
    std::string error;
    if (!engine::parse_animation_clips(json, clips, error)) {
        console_line("enemy figure: " + error);
        return;
    }
    for (auto& [name, clip] : clips) player.add_clip(name, std::move(clip));
}

// Must name the clips marked "loop" above: play() does not wait for these, since they never end by
// themselves.
bool loops(const std::string& name) {
    return name == "Ready" || name == "Idle";
}

}  // namespace

// The clips find the children by name, through paths that say "Body" and "ReadyMark"; a renamed
// node would no longer be reached by its tracks. The figure starts hidden and its owner shows it.
EnemyFigure::EnemyFigure(engine::Media& media, PresentationPtr presentation)
    : Node("Enemy"), media_(media), presentation_(std::move(presentation)) {
    set_visible(false);
    // The area is 150 wide and 210 high from (-75, -75), so it reaches down to y = 135 and takes
    // in the health panel, which spans 76 to 124.
    area_ = &make_child<engine::Area>("Area", Vec2{kIconSize, kIconSize + 60});
    area_->set_position(Vec2{-kIconSize / 2, -kIconSize / 2});

    body_ = &make_child<engine::Node>("Body");
    icon_ = &body_->make_child<engine::PictureNode>("Icon", media_, "", kIconSize);

    health_node_ = &make_child<engine::Node>("Health");
    health_node_->set_position(Vec2{0, kHealthY});
    health_node_->make_child<engine::PanelNode>("Panel", media_, engine::centred(Vec2{110, 48}), "PanelWhite");
    const engine::TextStyle health_style{engine::FontRole::Display, 34, 0, engine::TextAlign::Centre};
    health_text_ = &health_node_->make_child<engine::LabelNode>("Text", media_, "1", health_style, *Color::from_hex(kHealthColour));

    abilities_ = &make_child<engine::Node>("Abilities");
    abilities_->set_position(Vec2{0, kAbilityRowY});

    ready_mark_ = &make_child<engine::Node>("ReadyMark");
    ready_mark_->set_position(kReadyMarkAt);
    ready_mark_->make_child<engine::PanelNode>("Panel", media_, engine::centred(Vec2{40, 40}), "PanelYellow");
    const engine::TextStyle mark_style{engine::FontRole::Display, 30, 0, engine::TextAlign::Centre};
    ready_mark_->make_child<engine::LabelNode>("Text", media_, "!", mark_style, *Color::from_hex("#a33a32"));
    ready_mark_->set_visible(false);

    player_ = &make_child<engine::AnimationPlayer>("Player");
    load_clips(*player_, kFigureClips);
    listen(player_->animation_finished, [this](const std::string& name) { after_clip(name); });

    health_player_ = &make_child<engine::AnimationPlayer>("HealthPlayer");
    // Panel and text are both children of this node, so one scale track makes them pop together.
    health_player_->set_root(*health_node_);
    load_clips(*health_player_, kHealthClips);
}

void EnemyFigure::set_kind(std::string kind) {
    kind_ = std::move(kind);
    icon_->set_picture(kind_);
}

void EnemyFigure::set_health(std::int64_t health) {
    health_ = health;
    health_text_->set_text(enemy_health_text(health));
    health_text_->set_colour(*Color::from_hex(health <= 0 ? "#ffffff" : kHealthColour));
    // RESET comes first so that Change starts as a new clip, even when the last change is still
    // popping.
    health_player_->play("RESET");
    health_player_->play("Change");
}

// Old icons are only queued to be freed, and the new row is built beside them in the same call.
// Code that walks the children must therefore skip the queued ones, as shown_abilities() does.
void EnemyFigure::set_abilities(const std::vector<EnemyAbilityIcon>& icons) {
    // The turn each icon stood at, so that an icon whose turn changes turns over.
    std::vector<std::pair<std::string, float>> before;
    for (const auto& child : abilities_->children()) {
        if (!child->queued_for_free()) before.emplace_back(child->name(), child->rotation());
        child->queue_free();
    }
    const float spacing = icons.size() > 4 ? kAbilitySpacingCrowded : kAbilitySpacing;
    // Centres the row on x = 0: three icons give a middle of 1 and stand at 30, 0 and -30, while
    // five use the crowded spacing and stand at 40, 20, 0, -20 and -40.
    const float middle = (static_cast<float>(icons.size()) - 1.0f) / 2.0f;
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // The last of the list stands leftmost.
        const std::string& picture = icons[i].picture.empty() ? icons[i].name : icons[i].picture;
        auto& icon = abilities_->make_child<engine::PictureNode>(icons[i].name, media_, picture, kAbilityIconSize);
        icon.set_position(Vec2{(middle - static_cast<float>(i)) * spacing, 0});
        const float turn = icons[i].turned ? std::numbers::pi_v<float> : 0.0f;
        // Only an icon with the same name at the same index turns over; a new one, or one that has
        // moved in the list, takes its side at once. An icon caught in mid-turn matches neither
        // side, so it goes on from the angle it had reached.
        if (i < before.size() && before[i].first == icons[i].name && before[i].second != turn) {
            icon.set_rotation(before[i].second);
            icon.create_tween().property(icon, "rotation", turn, kAbilityTurnSeconds);
        } else {
            icon.set_rotation(turn);
        }
        // A power of zero or less gets no label, and shown_abilities() reports a missing label as
        // 0.
        if (icons[i].power > 0) {
            const engine::TextStyle power_style{engine::FontRole::Bold, 18, 0, engine::TextAlign::Centre};
            auto& power = icon.make_child<engine::LabelNode>("Power", media_, std::to_string(icons[i].power), power_style);
            power.set_position(Vec2{10, 10});
        }
    }
}

// Reads the nodes rather than the list last given, so the angle is the one on screen now, even in
// the middle of a turn.
std::vector<EnemyFigure::ShownAbility> EnemyFigure::shown_abilities() const {
    std::vector<ShownAbility> shown;
    for (const auto& child : abilities_->children()) {
        if (child->queued_for_free()) continue;
        const auto* icon = dynamic_cast<const engine::PictureNode*>(child.get());
        if (!icon) continue;
        ShownAbility ability{icon->picture(), 0, icon->position().x, icon->rotation()};
        if (const auto* power = icon->find_as<engine::LabelNode>("Power")) ability.power = std::stoll(power->text());
        shown.push_back(std::move(ability));
    }
    // The children were made from right to left, so they are sorted by x.
    std::sort(shown.begin(), shown.end(), [](const ShownAbility& a, const ShownAbility& b) { return a.x < b.x; });
    return shown;
}

// Only the three clips that tint the body have a calm twin: "Hit" becomes "Hit_noflash" with the
// option off, while "Spawn" keeps its name.
std::string EnemyFigure::clip_for(const std::string& name, bool screen_flash) {
    if (!screen_flash && (name == "Hit" || name == "Attack" || name == "Die")) return name + "_noflash";
    return name;
}

engine::Task<> EnemyFigure::play(std::string name) {
    const std::string clip = clip_for(name, presentation_->options.screen_flash);
    if (loops(clip)) {
        // set_ready() may hold the loop back, for a hit, a death or no health left; the task
        // finishes all the same.
        set_ready(clip == "Ready");
        co_return;
    }
    // Death follows the run's animation speed; the others keep their own time.
    const double speed = clip.starts_with("Die") ? presentation_->speed.value() : 1.0;
    co_await engine::play_and_wait(*player_, clip, speed);
}

void EnemyFigure::set_ready(bool ready) {
    // Stored before the early returns, so after_clip() picks the right loop later: a figure made
    // ready during "Hit" goes to "Ready" when the hit ends.
    ready_ = ready;
    if (health_ <= 0) return;
    // Searching for "Hit" covers the calm variant too. An attack is not held back here, so the
    // loop replaces it at once.
    if (player_->playing() && player_->current().find("Hit") != std::string::npos) return;
    if (player_->playing() && player_->current().starts_with("Die")) return;
    player_->play(ready ? "Ready" : "Idle");
}

// The clips show and hide the mark, not set_ready(), so this can differ from ready() while a hit
// is still playing.
bool EnemyFigure::ready_mark_visible() const {
    return ready_mark_->visible();
}

// Death ends in a hidden figure whatever `health_` says, and no loop follows it. Other clips lead
// to a loop only with health above 0; a looping name is left alone, so it is not started over.
void EnemyFigure::after_clip(const std::string& name) {
    if (name.starts_with("Die")) {
        set_visible(false);
        return;
    }
    if (health_ > 0 && !loops(name)) player_->play(ready_ ? "Ready" : "Idle");
}

}  // namespace tierfall::view
