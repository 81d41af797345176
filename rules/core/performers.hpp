// The event performers: what each event type does when the runner reaches it. `install` puts
// one performer per type into the runner's table; the listeners-only types get none.
//
// Performers read the event's fields, cue their animations, write the run log, and hand the
// changes of pieces to the token factory, of enemies to the enemy row and of cards to the tier
// cards. None of them raises an error: what finds nothing to act on ends without effect.
//
// The card change that asks the player first does nothing before the question: it opens the
// swap question and returns, the runner stands still, and once the player has answered the
// same performance runs again and finds the answer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/event.hpp"
#include "rules/core/stage.hpp"

namespace tierfall {

class Board;
class Cards;
class EnemiesHolder;
class EventsRunner;
class Manifest;
class PerformerTable;
class RunContext;
class Spawner;
class StatisticsSeam;
class Token;
class Tokens;
class TokensRunSeam;

class Performers {
public:
    // Everything the performers work with; all of it outlives them.
    struct Links {
        RunContext& run;
        TokensRunSeam& seam;
        StatisticsSeam& statistics;
        Tokens& tokens;
        Board& board;
        Cards& cards;
        Spawner& spawner;
        EnemiesHolder& enemies;
        EventsRunner& runner;
        const Manifest& manifest;
    };

    // The caps of a sport's and a pack research's points.
    static constexpr std::int64_t kMaxSportValue = 10;
    static constexpr std::int64_t kMaxResearchValue = 30;

    explicit Performers(const Links& links) : links_(links) {}
    Performers(const Performers&) = delete;
    Performers& operator=(const Performers&) = delete;

    // Sets the performer of every type that has one.
    void install(PerformerTable& table);

    // ---- Creation, placement, removal and merging (performers_pieces.cpp) --------------------

    void perform_create(const EventPtr& event);
    void perform_craft(const EventPtr& event);
    void perform_place(const EventPtr& event);
    void perform_destroy(const EventPtr& event);
    void perform_remove(const EventPtr& event);
    void perform_kill(const EventPtr& event);
    void perform_merge(const EventPtr& event);
    void perform_transform(const EventPtr& event);
    void perform_practice(const EventPtr& event);
    void perform_research(const EventPtr& event);

    // ---- Triggers, consumption, effects (performers_triggers.cpp) -----------------------------

    void perform_trigger(const EventPtr& event);
    void perform_animate(const EventPtr& event);
    void perform_consume(const EventPtr& event);
    void perform_combine(const EventPtr& event);
    void perform_callback(const EventPtr& event);
    void perform_effect(const EventPtr& event);
    void perform_place_effect(const EventPtr& event);

    // ---- Attacks, buffs and cards (performers_attack.cpp) -------------------------------------

    void perform_infect(const EventPtr& event);
    void perform_attack(const EventPtr& event);
    void perform_buff(const EventPtr& event);
    void perform_future(const EventPtr& event);
    void perform_change_card(const EventPtr& event);
    void perform_upgrade(const EventPtr& event);

    // The target text of an attack's places: "TARGET_RANDOM" for [-1], "TARGET_LAST_ENEMY" for
    // [-2], "TARGET_EXTRA_ENEMIES" (NUM the count) for two or three places, "TARGET_ALL_ENEMIES"
    // for four, empty otherwise.
    std::string target_text(const std::vector<int>& places) const;

private:
    // The piece a subject names (the spawner stands for its piece), or null.
    std::shared_ptr<Token> piece(const Subject& subject) const;
    // The source (piece, persistent or enemy) plays its act animation.
    void act(const Subject& source);
    // Shown by its display name: a piece's, a persistent's or an enemy's; empty for anything else.
    std::string display_name(const Subject& subject) const;
    // A tier of the set's cards, 1 to 8.
    static bool is_set_tier(std::int64_t tier) { return tier >= 1 && tier <= 8; }
    // The tier whose icon stands for a tier card's token (0 for any other piece).
    static int tier_icon_of(const std::shared_ptr<Token>& piece);
    static FlightTarget target_of(const Subject& object, const std::shared_ptr<Token>& piece);
    void fly(FlightCue::Kind kind, const Subject& source, std::vector<FlightTarget> targets,
             std::string projectile = {}, bool wait = true);
    // Points added to the persistent of that name (made when missing), capped at `max`.
    void add_points(const std::string& name, const std::string& display, std::int64_t points,
                    std::int64_t max, const Subject& source, bool refuse_when_full);
    void queue(std::vector<EventPtr> events, bool in_front);
    void cue(CueBody body, bool wait = false);

    Links links_;
};

}  // namespace tierfall
