// One piece: a token on the board, the token waiting in the spawner, the token on a tier card, a
// market offer, or a hidden reference token of the tier cards.
//
// A piece holds its name, tier, the per-piece parts of its stats, its countdown or uses, its
// active flag and an optional hidden sub-token, and it shares the ability of its kind with every
// other piece of the kind (`_token_ability`). It forwards every hook to that ability with itself
// first, reports its look to the Stage as cues (it holds no pixels), and saves and loads itself.
//
// Pieces are owned by the run (std::shared_ptr) and referred to elsewhere by Handle.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/core/board_index.hpp"
#include "rules/core/event.hpp"
#include "rules/core/events_runner.hpp"
#include "rules/core/extra_data.hpp"
#include "base/handle.hpp"
#include "rules/core/runner_seams.hpp"
#include "base/saturating.hpp"
#include "rules/core/stage.hpp"
#include "rules/core/tags.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/core/token_save.hpp"

namespace tierfall {

class RunContext;

// The kind of object that holds a piece.
enum class HolderKind : std::uint8_t {
    board,
    spawner,
    card,   // a tier card, a market offer or a book entry
    cards,  // the reference tokens of the tier cards
    graveyard,
    trash,
    persistents,  // the persistents holder
    daily,        // the daily controller
};

// The object that holds a piece (its `source`).
class TokenHolder {
public:
    virtual ~TokenHolder() = default;
    virtual HolderKind holder_kind() const = 0;
    // Puts the piece back where it belongs (the board at its cell, the spawner on itself; the
    // graveyard hides it).
    virtual void return_home(Token& piece) = 0;
    // Forgets the piece, which is leaving for the graveyard.
    virtual void remove_token(Token& piece) = 0;
};

// The family from which a loaded parent creates its ability.
enum class AbilityFamily : std::uint8_t { token, persistent, daily };

// The stat a line of the stat eye shows: the countdown or uses, the damage, the infection, or
// the power a buff gives.
enum class EyeStat : std::uint8_t { countdown, damage, infect, power };

// One line of the stat eye.
struct EyeLine {
    std::string text;
    EyeStat stat = EyeStat::damage;
    bool operator==(const EyeLine&) const = default;
};

class Token : public EventListener, public std::enable_shared_from_this<Token> {
public:
    explicit Token(RunContext* run = nullptr) : run_(run) {}
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;
    ~Token() override = default;

    static std::shared_ptr<Token> create(RunContext* run = nullptr) {
        return std::make_shared<Token>(run);
    }

    // ---- Fields of the piece -----------------------------------------------------------------

    std::string _token_name;
    std::string _local_name;
    // 0 spawnables and consumables, 1 to 8 tier-card kinds, 9 tier-9 kinds.
    int _tier = 0;
    // The tier given at the last set-up.
    std::optional<int> _old_tier;
    // Mirrors the ability's flag.
    bool _upgraded = false;
    std::shared_ptr<TokenAbility> _token_ability;
    // The reference token whose ability this piece shares (itself for a tier card's token).
    Handle<Token> _parent_token;
    Handle<TokenHolder> source;
    // The cell while on the board.
    BoardIndex _index = BoardIndex::none();
    // Its destruction is queued.
    bool dead = false;
    // False while exhausted.
    bool _active = true;
    Stat _extra_damage = 0;
    Stat _extra_base_damage = 0;
    Stat _extra_power = 0;
    std::vector<int> _extra_targets;
    std::vector<int> _extra_base_targets;
    Stat _extra_multistrike = 0;
    Stat _extra_base_multistrike = 0;
    // What the check hooks added at the last damage and power read.
    double _aura_damage = 0;
    double _aura_power = 0;
    // The countdown, the uses left (kinds tagged uses) or a persistent's points.
    Stat _countdown = 0;
    // The value a countdown restarts from and uses refill to; 0: no countdown.
    Stat _max_countdown = 0;
    // Belongs to a spawnable reference although its tier is above 0.
    bool _is_spawnable = false;
    // Forces the ready look.
    bool _is_ready = false;
    ExtraData _extra_data;
    // A hidden piece carried inside this one; owned by it.
    std::shared_ptr<Token> _sub_token;
    // Loop guard: the other kind whose trigger last fired this piece.
    std::optional<std::string> _last_triggered;

    // Damage until the piece attacks. Every raise is amplified while "MuscleCity" is held, and
    // again while "Floristry" is held and the piece is on the board (twice for an upgraded
    // Floristry); lowering stores the value as given.
    Stat temporary_damage() const { return temporary_damage_; }
    void set_temporary_damage(Stat value);

    // ---- Links -------------------------------------------------------------------------------

    RunContext* run() const { return run_; }
    void set_run(RunContext* run) { run_ = run; }
    // Null for a piece that no shared owner holds.
    Handle<Token> handle() { return Handle<Token>(weak_from_this()); }
    // The piece as an event's subject or source (persistents override it).
    virtual Subject as_subject() { return Subject(handle()); }
    // The kind of the holder, or none while the piece has no live holder.
    std::optional<HolderKind> holder_kind() const;
    bool held_by(HolderKind kind) const { return holder_kind() == kind; }
    bool has_tag(TAG_TYPES tag) const { return _token_ability && _token_ability->has_tag(tag); }
    // The family a parent of this class loads its ability from (persistents override it).
    virtual AbilityFamily ability_family() const { return AbilityFamily::token; }

    // ---- Set-up, copy, clone -----------------------------------------------------------------

    // Sets the piece up as a kind: a new name makes a new ability; the same name keeps it, and an
    // upgrade of the same kind keeps what the kind and the piece had gained.
    // Persistents have a set-up of their own.
    virtual void setup(const Handle<TokenHolder>& holder, std::string_view name, int tier,
                       bool upgraded = false);
    // Makes this piece a copy of another piece's kind and state.
    void resetup(Token& other, bool animate = true);
    // A new piece in the same run sharing this piece's ability, a copy of its state.
    std::shared_ptr<Token> clone();
    // Copies the per-piece state and the ability object from one piece to another.
    static void copy_properties(const Token& from, Token& to);
    // Sets the upgraded flag; a change of the ability's flag re-initialises the whole kind.
    void upgraded(bool flag);
    void activate(bool flag);
    // Replaces the carried piece (freeing the old one) and hides the new one.
    void change_sub_token(std::shared_ptr<Token> piece);

    // ---- Forwarded hooks ---------------------------------------------------------------------

    void first_appear();
    void appear();
    void created();
    void destroy();
    void passive(const EventPtr& cause);
    // Heard as a listener: the kind's reaction (its triggers go to the end of the list).
    void event_check(const EventPtr& event) override;
    void callback(const Subject& payload = {});
    void attack();
    void support(Token& other);
    bool replace(Token& other);
    void absorb(Token& other);
    void consume(Token& consuming_piece);
    void combine(Token& other, Token* piece_to_transform = nullptr);
    void damage_check(StatCheck& check);
    void post_attack(bool did_attack = true, int enemies_killed = 0, bool keep_buffs = false,
                     int enemies_overkilled = 0);
    Stat get_damage(Stat amount = 0);
    Stat get_multistrike();
    Stat get_power();
    std::vector<int> get_targets();
    std::vector<std::string> get_extra_descriptions();
    std::vector<std::string> get_others();
    // A tier card's or offer's token keeps its temporary buffs.
    void reset_temporary_buffs();

    // ---- Queueing, countdowns and uses --------------------------------------------------------

    // Fills in this piece as the source of every event without one and hands the list to the
    // run's insertion rule. A piece outside a run queues nothing.
    void add_events(std::vector<EventPtr> events, const InsertAt& at = InsertAt::front());
    // Nothing for a piece without a countdown (maximum 0). A negative value counts as 0. At 0 the
    // completion trigger is queued in front, the kind's `complete_countdown` runs at once and
    // the countdown restarts from its maximum.
    virtual void set_countdown(Stat value, const EventPtr& cause = nullptr);
    // Uses left (a negative value counts as 0); at 0 an exhaust trigger is queued in front.
    void set_uses(Stat value);

    // ---- Look --------------------------------------------------------------------------------

    // Refreshes the glow and the ready light (and reports the whole look).
    void status_check();
    // Persistents animate first; a daily modifier shows it on the daily marker.
    virtual void show_text(const std::string& text);
    void show_queued(bool flag);
    // A persistent's points on the countdown label.
    void show_persistent_value(Stat value);
    void hide_countdown();
    // Asks the holder to put the piece back.
    void return_home();
    // Named animations of the piece.
    void spawn();
    virtual void morph();
    virtual void act_animation(bool force = false);
    void idle();
    // The "RESET" animation (not to be confused with resetting a pointer to the piece).
    void reset();
    void buff();
    // Waits until the death animation has played (an emotion dies without the flash).
    virtual void die();
    void protected_die();
    void consumed();
    void attack_animation();

    // ---- Text --------------------------------------------------------------------------------

    // The kind's description and, for each added text, a blank and the text in brackets.
    virtual std::string get_description();
    // The display name: the first field of the kind's translation entry.
    virtual std::string get_local_name();
    // The kind's translated description (field 1, or field 2 for an upgraded kind whose entry has
    // three fields; empty with fewer than two). `overrides` (placeholder, text) are filled in
    // first; with `format`, the standard placeholders are filled.
    virtual std::string get_local_description(
        bool format = true, const std::vector<std::pair<std::string, std::string>>& overrides = {});
    // The translation key prefix of the kind's entry.
    virtual std::string translation_key() const;
    // The stat eye's lines, in order; empty hides the eye.
    std::vector<EyeLine> stat_eye_lines();

    // ---- Saving ------------------------------------------------------------------------------

    // A parent (a reference token, a persistent) also stores its ability.
    TokenSave save_token(bool parent = false) const;
    // The same record written over `save`, whose lists, texts and maps keep their storage: the
    // run's snapshot is refilled so at every turn.
    void save_token(TokenSave& save, bool parent = false) const;
    // A parent makes its ability from the record; any other piece relinks to its kind's
    // reference (`find_parent_token`), so the references must be loaded first. A record that
    // gives the kind a listener tag (passive, end_passive, countdown) which neither of its
    // editions has is refused: the kind starts afresh, and the console says so.
    void load_token(const TokenSave& save, bool parent = false);
    // The reference whose ability a loaded child shares: a tier-9 reference of its name, the
    // tier card of its tier (tiers 1 to 8, not spawnable), else the spawnable reference of its
    // name. Null outside a run.
    std::shared_ptr<Token> find_parent_token();

protected:
    // The countdown's common road: a negative value counts as 0; the new value is shown, or,
    // when it has run out and `may_complete`, the completion trigger is queued at `at`, the
    // kind's `complete_countdown` runs and the countdown restarts from its maximum.
    void run_countdown(Stat value, bool may_complete, const InsertAt& at);

    // A new ability of the piece's name (blanks removed) from the family's registry.
    void setup_ability_from_registry(AbilityFamily family);
    void cue(CueBody body, bool wait = false);
    void play(std::string_view name, PieceAnimationCue::Player player = PieceAnimationCue::Player::main,
              std::string_view unless_playing = {}, std::string_view sound = {}, bool wait = false);
    // Fills the standard placeholders of a translated description: {ATK}, {PWR} (the power, or
    // the damage when `power_shows_damage`, between "@" marks), {CNR}, {CDN}, {DMG}, {CNT}.
    std::string fill_placeholders(std::string text, bool power_shows_damage);

private:
    void report_look();
    // Whether the run's stage reads the cues the piece would build.
    bool cues_read() const;

    RunContext* run_ = nullptr;
    Stat temporary_damage_ = 0;
    // The last reported look.
    bool ready_ = false;
    bool queued_ = false;
    bool hidden_ = false;
};

// ASCII capitals ("T-Rex" -> "T-REX"), for translation keys.
std::string to_capitals(std::string_view name);
// The name with its blanks removed: the name of a kind's picture and of its behaviour class.
std::string without_blanks(std::string_view name);
// Replaces every occurrence of `from` with `to`, left to right, in one pass.
std::string replace_all(std::string text, std::string_view from, std::string_view to);
// The text between two marks of rich text ("#", "3" -> "#3#").
std::string marked(std::string_view mark, std::string_view text);

}  // namespace tierfall
