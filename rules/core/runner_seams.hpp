// What the event runner needs of the rest of the run, as small interfaces.
//
// The run object, the enemy row, the persistents holder, the board, the pieces and the
// achievement service each implement the part that concerns them; tests use doubles. Every seam
// is called synchronously from a runner step; whatever it shows goes to the Stage as cues.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/event.hpp"
#include "rules/core/stage.hpp"

namespace tierfall {

// Anything that reacts to queued events: pieces, set cards, persistents and daily modifiers.
// `event_check` may change the event, cancel it (`_active` false) or queue further events.
class EventListener {
public:
    virtual ~EventListener() = default;
    virtual void event_check(const EventPtr& event) = 0;
};

using ListenerList = std::vector<std::shared_ptr<EventListener>>;

// The listeners of a queued event, in the order they hear it, then the post-event checks.
enum class ListenerGroup : std::uint8_t {
    // Persistents tagged start_passive in the holder's order, then the active daily modifiers so
    // tagged (good one, then bad one).
    start_passive,
    // Board pieces in reading order whose kind is tagged passive or end_passive, or tagged
    // countdown while the kind's ability is active.
    board,
    // The tier cards' tokens, tier 1 to 8, whose kind is tagged ongoing.
    set_cards,
    // Persistents tagged end_passive, then the active daily modifiers so tagged.
    end_passive,
    // After a performance: persistents tagged after_passive, then the daily modifiers so tagged.
    after_passive,
};
inline constexpr ListenerGroup kQueueListenerGroups[] = {
    ListenerGroup::start_passive, ListenerGroup::board, ListenerGroup::set_cards,
    ListenerGroup::end_passive};

class ListenerSource {
public:
    virtual ~ListenerSource() = default;
    // Appends the group's listeners, in order, to `out` (which the runner has emptied). The
    // runner keeps the list while it calls them, so a listener freed meanwhile is still called.
    virtual void collect_listeners(ListenerGroup group, ListenerList& out) = 0;
};

// The run object.
class RunSeam {
public:
    virtual ~RunSeam() = default;
    // Actions left in the turn (the action counter).
    virtual int actions_left() const = 0;
    // The run has been won or lost; the runner stands still until it is not.
    virtual bool is_finished() const = 0;
    // Wave 15 has sent all its enemies (outside endless mode).
    virtual bool is_endgame() const = 0;
    // The player's gestures wait while a chain runs.
    virtual void set_user_waiting() = 0;
    // The player's animation-speed option; the runner never goes below it.
    virtual double player_animation_speed() const = 0;
    // The chain and its phases are done: the run takes its next step (enemy turn or next action).
    virtual void take_action() = 0;
    // A decision waits for the player (the swap question of a card change). The runner stands
    // still meanwhile; a performer that asked is performed again once the player has answered.
    virtual bool awaiting_answer() const { return false; }
};

// The enemy row.
class EnemyRowSeam {
public:
    virtual ~EnemyRowSeam() = default;
    // Enemies the current wave has still to send; 0 once it has sent them all.
    virtual int enemies_to_send() const = 0;
    // Removes every enemy at 0 health or below, all at once, and closes the row's gaps.
    virtual void death_check() = 0;
    // The enemies slide forward into empty places and the ready marks are refreshed.
    virtual void take_action() = 0;
};

// The persistents holder. (Its tagged lists reach the runner through ListenerSource.)
class PersistentsSeam {
public:
    virtual ~PersistentsSeam() = default;
    // Takes the practised sports away at the end of a wave.
    virtual void remove_sports() = 0;
};

// The board.
class BoardSeam {
public:
    virtual ~BoardSeam() = default;
    // Every board effect but a Mark dies at the end of a turn.
    virtual void perish_effects() = 0;
};

// The pieces named by an event's subjects.
class PieceSeam {
public:
    virtual ~PieceSeam() = default;
    // The source (a piece or persistent) shows an event's text.
    virtual void show_text(const Subject& source, const std::string& text) = 0;
    // Refreshes the look of a piece (buffed glow, ready light); for the spawner, of its token.
    virtual void status_check(const Subject& subject) = 0;
};

// The platform's achievement service.
class AchievementSeam {
public:
    virtual ~AchievementSeam() = default;
    virtual void check_event_achievement(const EventPtr& event) = 0;
};

// Everything a runner is wired to. All of them outlive the runner.
struct RunnerLinks {
    RunSeam& run;
    EnemyRowSeam& enemies;
    PersistentsSeam& persistents;
    BoardSeam& board;
    ListenerSource& listeners;
    PieceSeam& pieces;
    AchievementSeam& achievements;
    Stage& stage;
};

}  // namespace tierfall
