// The achievements: when a player earns one, and when a run earns an emotion. Asked after every
// performed event, when a selection is won, at the end of a run and after the menu's check of
// unlocks. An earned achievement goes to the console ("ACHIEVEMENT!: <id>") and to the platform
// service when there is one; the same one may be reported again, the service keeps it once.
#pragma once

#include <string_view>

#include "rules/core/runner_seams.hpp"

namespace tierfall {

class Main;
class PlatformService;
class PlayerProgression;

class AchievementHunter final : public AchievementSeam {
public:
    // The service may be null: the achievements are decided (and their emotions unlocked) but
    // not reported. Both outlive the hunter.
    AchievementHunter(PlayerProgression& progression, PlatformService* service)
        : progression_(progression), service_(service) {}
    // The run asked about; it outlives its link.
    void link(Main& run) { run_ = &run; }

    // After each performed event of the linked run.
    void check_event_achievement(const EventPtr& event) override;
    // A won selection: the difficulties each have theirs.
    void check_completion_achievement(std::string_view selection);
    // The end of the linked run (a loss in endless mode is not judged).
    void check_complete_achievement(bool won);
    // Over the unlock records of the progression.
    void check_unlock_achievement();

    void unlock_achievement(std::string_view id);

private:
    void unlock_emotion(std::string_view name);

    PlayerProgression& progression_;
    PlatformService* service_;
    Main* run_ = nullptr;
};

}  // namespace tierfall
