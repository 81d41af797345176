// One enemy of the row on screen: its picture, its health, the icons of its active abilities, the
// mark that it is ready to act, and its animations ("Spawn", "Hit", "Hit_noflash", "Attack",
// "Attack_noflash", "Die", "Die_noflash", "Ready", "Idle"; "RESET" and "Change" on the health
// text). After any animation but a looping one, "Ready" or "Idle" follows while it lives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation.hpp"
#include "engine/area.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/task.hpp"
#include "rules/core/enemy_cues.hpp"
#include "engine/widgets.hpp"
#include "view/enemies/presentation.hpp"

namespace tierfall::view {

class EnemyFigure : public engine::Node {
public:
    static constexpr float kIconSize = 150;
    static constexpr float kAbilityIconSize = 28;
    static constexpr float kAbilitySpacing = 30;
    static constexpr float kAbilitySpacingCrowded = 20;
    // An ability icon turning to its new side.
    static constexpr double kAbilityTurnSeconds = 0.3;
    static constexpr float kAbilityRowY = -105;
    static constexpr float kHealthY = 100;
    static constexpr engine::Vec2 kReadyMarkAt{62, -62};
    static constexpr const char* kHealthColour = "#e8412c";

    EnemyFigure(engine::Media& media, PresentationPtr presentation);

    void set_kind(std::string kind);
    const std::string& kind() const { return kind_; }

    void set_health(std::int64_t health);
    std::int64_t health() const { return health_; }
    const engine::LabelNode& health_label() const { return *health_text_; }
    engine::AnimationPlayer& health_player() { return *health_player_; }

    void set_abilities(const std::vector<EnemyAbilityIcon>& icons);
    // The ability icons left to right, and where each stands relative to the figure.
    struct ShownAbility {
        std::string name;  // the picture shown
        std::int64_t power = 0;
        float x = 0;
        float rotation = 0;
    };
    std::vector<ShownAbility> shown_abilities() const;

    // Plays a named animation (the calm variant of a flashing one when screen flash is off);
    // finishes when it ends, at once for "Ready" and "Idle", which loop.
    engine::Task<> play(std::string name);
    // "Ready" or "Idle": at once, unless a hit animation is playing, which it then follows.
    void set_ready(bool ready);
    bool ready() const { return ready_; }
    bool ready_mark_visible() const;
    engine::AnimationPlayer& player() { return *player_; }

    engine::Area& area() { return *area_; }

    // The clip a cue's animation plays as, by the screen flash option.
    static std::string clip_for(const std::string& name, bool screen_flash);

private:
    void after_clip(const std::string& name);

    engine::Media& media_;
    PresentationPtr presentation_;
    std::string kind_;
    std::int64_t health_ = 1;
    bool ready_ = false;
    engine::Node* body_ = nullptr;
    engine::PictureNode* icon_ = nullptr;
    engine::Node* health_node_ = nullptr;
    engine::LabelNode* health_text_ = nullptr;
    engine::Node* abilities_ = nullptr;
    engine::Node* ready_mark_ = nullptr;
    engine::AnimationPlayer* player_ = nullptr;
    engine::AnimationPlayer* health_player_ = nullptr;
    engine::Area* area_ = nullptr;
};

}  // namespace tierfall::view
