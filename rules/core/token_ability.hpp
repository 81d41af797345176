// The behaviour of one token kind: its tags, its base stats and the hooks the run calls when
// something happens to a piece of the kind.
//
// One ability object serves every piece of a kind in a run and the kind's reference token, so a
// field of the ability is a property of the whole kind (changing it changes every piece on the
// board, in the spawner and on the tier card at once), while a field of the Token is a property
// of one piece. Persistents and daily modifiers carry abilities of their own.
//
// Hooks receive the piece they act for as their first argument; an ability keeps no piece.
//
// Every stat is read through its pipeline: the kind's and the piece's parts summed, then the
// check hooks of the active board pieces tagged for the stat (reading order), then of the
// persistents so tagged, cut to a whole number toward zero and never below 0. Parts may be
// negative; only the read value is floored. Stat arithmetic saturates.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/event.hpp"
#include "rules/core/events_runner.hpp"
#include "rules/core/extra_data.hpp"
#include "rules/core/kind_def.hpp"
#include "base/saturating.hpp"
#include "rules/core/tags.hpp"
#include "rules/core/token_save.hpp"

namespace tierfall {

class Token;
class RunContext;

// Which stat a check reads.
enum class StatKind : std::uint8_t { damage, power, multistrike };

// One read of a stat passing the check hooks. `amount` is the value so far (hooks may make it a
// fraction; the pipeline cuts it to a whole number at the end); `subject` is the piece whose stat
// is read. A hook that changes the amount shows the change on the subject with `add`.
struct StatCheck {
    StatKind stat = StatKind::damage;
    double amount = 0;
    Token* subject = nullptr;

    bool is_damage() const { return stat == StatKind::damage; }
    // Adds to the amount and, for damage and power, to the subject's aura of that stat (what the
    // info panel shows as coming from powers).
    void add(double change);
};

class TokenAbility {
public:
    TokenAbility() = default;
    TokenAbility(const TokenAbility&) = delete;
    TokenAbility& operator=(const TokenAbility&) = delete;
    virtual ~TokenAbility() = default;

    // ---- Fields of the kind ------------------------------------------------------------------

    // The kind's base damage; for a consumable the amount it gives.
    Stat _damage = 1;
    // Permanent damage added to the whole kind.
    Stat _extra_damage = 0;
    // The amount of the kind's buffs, auras and effects.
    Stat _power = 0;
    Stat _extra_power = 0;
    // The enemy places the kind's attacks hit: [0] the front, [0, 1, 2, 3] all, [-1] a random
    // one, [-2] the rearmost.
    std::vector<int> _targets = {0};
    // Extra strikes of each attack of the kind.
    Stat _multistrike = 0;
    TagList _tags;
    // Kind-wide state of the subclass (counters, remembered names).
    ExtraData _extra_data;
    // The run, copied from the piece by `property_setup`; null outside a run.
    RunContext* _main = nullptr;
    bool _upgraded = false;
    // Kind-wide switch of aura kinds and countdown listeners; not saved.
    bool _active = true;
    // Multiplier of the kind's aura.
    Stat _doubled = 1;
    // Translation keys or texts appended to the kind's description, each in square brackets.
    std::vector<std::string> _added_text;
    // Tags granted from outside; merged into `_tags` whenever a piece is set up from another.
    TagList _added_tags;

    bool has_tag(TAG_TYPES tag) const { return tierfall::has_tag(_tags, tag); }

    // ---- Set-up ------------------------------------------------------------------------------

    // Sets the tags and base stats, the upgraded ones when `_upgraded` is set. Runs after the
    // ability is made and whenever the kind's upgraded flag changes, never on loading.
    virtual void initialize() = 0;
    // Copies the piece's link to the run.
    virtual void property_setup(Token& piece);
    // Runs on every set-up of a piece of the kind; subclasses set the piece's countdown, uses or
    // extra data here. The base links the run.
    virtual void setup(Token& piece);
    // Persistent abilities rebuild their run state here when loaded from a saved run.
    virtual void resetup(Token& piece);

    // ---- Hooks ---------------------------------------------------------------------------------

    // Each of these queues what it is given, in front: subclasses build their events and queue
    // them through the base (or through `add_event`).
    virtual void first_appear(Token& piece, std::vector<EventPtr> events = {});
    virtual void appear(Token& piece, std::vector<EventPtr> events = {});
    virtual void created(Token& piece, std::vector<EventPtr> events = {});
    virtual void destroy(Token& piece, std::vector<EventPtr> events = {});
    // Called at once when the piece's countdown reaches 0.
    virtual void complete_countdown(Token& piece, std::vector<EventPtr> events = {});
    // The listener reaction, for every event queued while the piece listens: a kind tagged
    // passive or end_passive queues a passive trigger, a kind tagged countdown a countdown trigger
    // (passive first), at `at`, straight into the run (no multistrike, no source). It answers
    // every event, its own triggers included, so a listener kind tests the event before it
    // calls this.
    virtual void event_check(Token& piece, const EventPtr& event,
                             const InsertAt& at = InsertAt::end());
    // The passive hook, run by a passive trigger with the event that caused it (a `nil` event
    // when there was none). The base does nothing: it never queues its cause again.
    virtual void passive(Token& piece, const EventPtr& cause);
    // Run when a callback event aimed at the piece is performed.
    virtual void callback(Token& piece, const Subject& payload = {});
    // Queues the standard attack (source type trigger) in front.
    virtual void attack(Token& piece);
    // Queues events for the piece: nothing for an empty list; every attack's quantity grows by
    // the piece's multistrike (read afresh for each); the piece becomes the source of every event
    // without one; then the run's insertion rule places the list.
    virtual void add_event(Token& piece, std::vector<EventPtr> events,
                           const InsertAt& at = InsertAt::front());
    // A new attack of that source type with the piece's damage and targets as they are now;
    // its quantity stays 1 until it is queued.
    virtual EventPtr get_standard_attack_event(Token& piece,
                                               SOURCE_TYPES source_type = SOURCE_TYPES::appear);
    // What a plain attacker does when its hook runs: the standard attack of that source type
    // (an infection for a kind tagged infect), queued through `add_event`, so it strikes
    // 1 + multistrike times.
    void queue_standard_attack(Token& piece, SOURCE_TYPES source_type = SOURCE_TYPES::appear,
                               const InsertAt& at = InsertAt::front());

    virtual void reset_temporary_buffs(Token& piece);
    // The tokens and persistents (a name starting with "_") whose descriptions the info panel
    // shows beside the kind's.
    virtual std::vector<std::string> get_others();
    // After the piece attacked: without `keep_buffs` its temporary buffs are spent (a tier card's
    // token keeps them).
    virtual void post_attack(Token& piece, bool did_attack = true, int enemies_killed = 0,
                             bool keep_buffs = false, int enemies_overkilled = 0);
    // A check of another piece's stat passing this piece; check kinds change `check.amount`.
    virtual void damage_check(Token& piece, StatCheck& check);
    virtual void consume(Token& piece, Token& consuming_piece);
    virtual void combine(Token& piece, Token& other, Token* piece_to_transform);
    // A merge effect on the merge result; fired without a merge, `other` is the piece itself.
    virtual void support(Token& piece, Token& other);
    // Whether the kind changed the piece that replaces its card (false: no replacement).
    virtual bool replace(Token& piece, Token& new_piece);
    // A piece taken in; fired without one (an `all` trigger), `absorbed` is the piece itself.
    virtual void absorb(Token& piece, Token& absorbed);

    // Persistent hooks. `misc` and the result are whatever the calling tag passes (the offer
    // cards, an enemy, the wave number, an emotion's name ...).
    virtual std::any take_action(Token& persistent, const std::any& misc = {});
    virtual void start_game(Token& persistent);
    virtual void set_persistent_value(Token& persistent, Stat value);
    virtual void setup_game(RunContext& run);
    // The run's chosen board, right after it was created and before the packs are chosen.
    virtual void presetup(Token& persistent);
    // The run's chosen board once the packs are chosen (after the mulligan): it may add packs
    // that are played beside the five.
    virtual void packs_chosen(Token& persistent, std::vector<std::string>& played_packs);

    // ---- Rules a held persistent changes ------------------------------------------------------
    // The run asks the held persistents (not the daily modifiers) where one of these rules
    // applies; the answer is the persistent's own, so shared code names no content.

    // A player's consumption gives its action back.
    virtual bool refunds_consumption(const Token& persistent) const;
    // After a player's consumption that spent its action, the persistent's `take_action` runs.
    virtual bool acts_on_consumption(const Token& persistent) const;
    // While it is the run's board and active, a board piece dropped on the spawner is destroyed
    // (the board is the destruction's source, and it is spent until it is active again), and
    // pressing a piece also lights the spawner.
    virtual bool destroys_at_spawner(const Token& persistent) const;
    // How many times more a raise of the piece's temporary damage is added.
    virtual Stat temporary_damage_repeats(const Token& persistent, const Token& piece) const;
    // One time in three the spawner asks it for its next piece instead of drawing one: its
    // `take_action` answers with the piece (a std::shared_ptr<Token>), or nothing.
    virtual bool supplies_spawner(const Token& persistent) const;
    // While it is held, a won run offers no endless play.
    virtual bool forbids_endless(const Token& persistent) const;

    // ---- Stat pipelines ----------------------------------------------------------------------

    virtual Stat get_damage(Token& piece, Stat amount = 0);
    virtual Stat get_power(Token& piece);
    virtual Stat get_multistrike(Token& piece);
    // The check steps: the amount after the hooks of the board and the persistents.
    virtual double perform_damage_check(Token& piece, double amount = 0);
    virtual double perform_power_check(Token& piece, double amount = 0);
    virtual double perform_multistrike_check(Token& piece, double amount = 0);
    // The kind's targets in order, then the piece's extra and permanent targets, each place once.
    virtual std::vector<int> get_targets(Token& piece);

    // ---- Descriptions ------------------------------------------------------------------------

    // The kind's description: the piece's translated, formatted description; where it holds
    // "{AUTO}", the kind's keywords and its attack phrase instead.
    virtual std::string get_description(Token& piece);
    virtual std::string get_multistrike_description(Token& piece);
    virtual std::string get_attack_description(Token& piece, bool infect = false);
    // The info panel's extra stat lines (shown bold).
    virtual std::vector<std::string> get_extra_descriptions(Token& piece);
    // Research persistents: the progress line, and the three discovery lines (third first).
    virtual std::string get_research_description(Token& persistent);
    virtual std::array<std::string, 3> get_extra_research_descriptions(Token& piece);

    // ---- Saving ------------------------------------------------------------------------------

    TokenAbilitySave save_token_ability() const;
    // The same record written over `save`, whose lists, texts and maps keep their storage.
    void save_token_ability(TokenAbilitySave& save) const;
    // Restores the saved fields exactly; `initialize` is not called and `_active` is true.
    // Positions that name no tag are left out.
    void load_token_ability(const TokenAbilitySave& save);

protected:
    // Sets the tags and stats of the edition of the row that `_upgraded` chooses.
    void apply_kind(const KindDef& def);
    // The translation of a key through the piece's run (the key itself outside a run).
    std::string tr(const Token& piece, std::string_view key) const;

private:
    double run_checks(Token& piece, StatKind stat, TAG_TYPES tag, double amount);
};

// A kind read from a table row: `initialize` applies the row's edition; `setup` starts the
// piece's countdown (or uses) at the row's countdown when it has one. Kinds with behaviour derive
// from it with their row.
//
// A row kind that attacks (tagged attack or infect) makes its standard attack from each of the
// hooks its tags name: appear (source appear), created (source create) and destroy (source
// destroyed). Given events, a hook queues those instead, as the base does.
class KindAbility : public TokenAbility {
public:
    explicit KindAbility(const KindDef& def) : def_(&def) {}

    void initialize() override;
    void setup(Token& piece) override;
    void appear(Token& piece, std::vector<EventPtr> events = {}) override;
    void created(Token& piece, std::vector<EventPtr> events = {}) override;
    void destroy(Token& piece, std::vector<EventPtr> events = {}) override;

    const KindDef& kind_def() const { return *def_; }

private:
    const KindDef* def_;
};

// What an unknown name gets: no tags, the default stats, every hook empty.
class InertAbility final : public TokenAbility {
public:
    void initialize() override {}
};

}  // namespace tierfall
