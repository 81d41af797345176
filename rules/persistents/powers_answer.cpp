// The powers that answer particular events of the run: they repeat a trigger or a meal, save a
// token from destruction, turn damage buffs into market value and back, or turn appearances and
// practice into more practice.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/persistents/power.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// The board piece an event names as its primary (null for the spawner, a persistent or nothing).
std::shared_ptr<Token> board_piece(RunContext& run, const Subject& subject) {
    // Unlike PowerAbility::piece_of, this refuses the spawner, so a power that uses it cannot
    // answer for the piece still waiting there.
    if (subject.is_spawner() || subject.holds<Handle<Persistent>>()) return nullptr;
    std::shared_ptr<Token> piece = run.subject_piece(subject);
    // A subject can also name a persistent's piece without holding a persistent handle, so the
    // holder is checked once the piece is known.
    if (piece && piece->held_by(HolderKind::persistents)) return nullptr;
    return piece;
}

// Triggers of that kind on the piece, forced so that they act on a dead or exhausted piece too.
std::vector<EventPtr> forced_triggers(Token& piece, TRIGGER_TYPES kind, int count, const std::string& text) {
    std::vector<EventPtr> made;
    for (int i = 0; i < count; ++i) {
        EventPtr one = trigger_event(piece.as_subject(), kind, false, SOURCE_TYPES::persistent);
        one->_text = text;
        one->_force = true;
        made.push_back(std::move(one));
    }
    return made;
}

// ---- Truck ---------------------------------------------------------------------------------------

// Passive tokens in its corners trigger again, and check tokens there count once more.
class Truck final : public PowerAbility {
public:
    // Both counts are 1 because the upgrade does not repeat more often; it widens the set of cells
    // that setup stores.
    static constexpr PowerDef kDef = {
        power_kind("Truck", {T::end_passive, T::trinket, T::damage_check, T::power_check}), 0, {}, 1, 1};
    static constexpr std::string_view kCells = "indexes";
    Truck() : PowerAbility(kDef) {}

    void setup(Token& power) override {
        PowerAbility::setup(power);
        // The plain power covers the corner (0, 0) alone, the upgraded one all four corners from
        // (0, 0) to (3, 3). The list is built afresh and replaces the stored one, so a repeated
        // setup does not pile up cells.
        Value::List cells{BoardIndex{0, 0}};
        if (_upgraded) {
            cells.emplace_back(BoardIndex{0, 3});
            cells.emplace_back(BoardIndex{3, 0});
            cells.emplace_back(BoardIndex{3, 3});
        }
        _extra_data[std::string(kCells)] = std::move(cells);
    }

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        // A repeated trigger is itself a trigger on the same piece and cell. Without the copy test
        // it would pass every other condition here and be repeated again without end.
        if (!run || event->_type != TYPES::trigger || is_copy(*event)) return;
        const std::shared_ptr<Token> piece = board_piece(*run, event->_primary);
        if (!piece || !piece->has_tag(T::passive) || piece->has_tag(T::enemy) || !on_my_cells(piece->_index)) return;
        repeat(power, event, count());
    }

    // Runs the matching checks of the tokens on the covered cells on the same StatCheck, on top of
    // whatever the read itself collects. If a token there adds 2 damage, this call adds another 2.
    // Multistrike reads are left alone, and an inactive power contributes nothing.
    void damage_check(Token& power, StatCheck& check) override {
        RunContext* run = power.run();
        if (!run || !power._active || check.stat == StatKind::multistrike) return;
        // A damage read consults the tokens tagged damage_check, and the remaining reads those
        // tagged power_check, so a token is not asked about a stat it has no tag for.
        const TAG_TYPES tag = check.is_damage() ? T::damage_check : T::power_check;
        for (const std::shared_ptr<Token>& checker : ordered_tokens(*run))
            if (checker->has_tag(tag) && on_my_cells(checker->_index)) checker->damage_check(check);
    }

private:
    // Reads the cells back from _extra_data. If the entry is missing or is no list, no cell
    // matches and the power stays silent; list entries that are not cells are skipped.
    bool on_my_cells(BoardIndex cell) const {
        const auto found = _extra_data.find(std::string(kCells));
        if (found == _extra_data.end() || !found->second.list()) return false;
        const Value::List& cells = *found->second.list();
        return std::any_of(cells.begin(), cells.end(), [cell](const Value& held) {
            return held.cell() && *held.cell() == cell;
        });
    }
};

// ---- TacoTuesday -----------------------------------------------------------------------------

// Eating a dish made with Potato happens again (upgraded: twice more).
class TacoTuesday final : public PowerAbility {
public:
    // Dishes are matched by exact _token_name, so a renamed token or a new dish of this sort has
    // to be entered here, and the array size adjusted with it.
    static constexpr std::array<std::string_view, 14> kDishes = {
        "Chips", "PitaWrap", "Hotdog", "Cookie", "Apple", "BananaBread", "Apricot",
        "RedGrapes", "Mango", "Stout", "Olive", "Honey", "Milk", "Sake"};
    static constexpr PowerDef kDef = {power_kind("TacoTuesday", {T::end_passive, T::trinket}, 1, 4), 0, {}, 1, 2};
    TacoTuesday() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::consume || is_copy(*event)) return;
        // The eaten token is the secondary subject of a consume event. piece_of is used rather
        // than board_piece so that a dish eaten straight from the spawner counts too.
        const std::shared_ptr<Token> eaten = piece_of(*run, event->_secondary);
        if (!eaten || std::find(kDishes.begin(), kDishes.end(), eaten->_token_name) == kDishes.end()) return;
        repeat(power, event, count());
    }
};

// ---- Umbrella and Worms ------------------------------------------------------------------------

// A destroyed appear token's Appear acts 2 more times (upgraded 4) after it died.
class Umbrella final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("Umbrella", {T::end_passive, T::trinket}), 0, {}, 2, 4};
    Umbrella() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::kill || is_copy(*event)) return;
        const std::shared_ptr<Token> piece = board_piece(*run, event->_primary);
        // An end_passive power hears the kill as it is queued, so the piece is normally still
        // alive here. One that is already dead has been through this before, and a second kill
        // queued for it must not set off its Appear again.
        if (!piece || piece->dead || !piece->has_tag(T::appear) || piece->has_tag(T::enemy)) return;
        std::vector<EventPtr> triggers = forced_triggers(*piece, TRIGGER_TYPES::appear, count(), text(power, "KEYWORD_TRIGGER"));
        // Placed behind the kill, the triggers are performed once the piece is dead, which is why
        // they have to be forced. The plain power queues 2 of them, the upgraded one 4.
        add_event(power, std::move(triggers), InsertAt::behind(event));
    }
};

// A low token with a Destroyed effect that arrives on the board sets it off once (upgraded:
// twice, up to tier 3) and stays.
class Worms final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("Worms", {T::end_passive, T::trinket}, 2, 4), 0, {}, 1, 2};
    Worms() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::appear) return;
        const std::shared_ptr<Token> piece = board_piece(*run, event->_primary);
        // The tier limit is 2 when plain and 3 when upgraded. A tier 3 token with the destroy tag
        // is therefore ignored by the plain power and gets two triggers from the upgraded one.
        if (!piece || !piece->has_tag(T::destroy) || piece->_tier > (_upgraded ? 3 : 2)) return;
        // The effect is set off by a trigger of kind destroy, not by a destroy event, so the piece
        // itself is not removed.
        std::vector<EventPtr> triggers = forced_triggers(*piece, TRIGGER_TYPES::destroy, count(), text(power, "KEYWORD_TRIGGER"));
        add_event(power, std::move(triggers), InsertAt::end());
    }
};

// ---- UltimateFrisbee ---------------------------------------------------------------------------

// An exhausted token that would be destroyed is saved instead: it wakes and triggers.
class UltimateFrisbee final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("UltimateFrisbee", {T::end_passive, T::trinket}), 0, {}, 1, 2};
    UltimateFrisbee() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        // An inactive destroy has already been cancelled, perhaps by another power, and saving the
        // piece twice would wake and trigger it twice.
        if (!run || event->_type != TYPES::destroy || !event->_active) return;
        const std::shared_ptr<Token> piece = board_piece(*run, event->_primary);
        if (!piece || piece->_active || piece->has_tag(T::enemy)) return;
        // The destroy is cancelled before anything is queued, yet it still serves as the anchor
        // behind which the answer is placed.
        protect(power, *event);
        // The wake-up must stand ahead of the triggers: those are not forced, and the piece is
        // exhausted at this moment. The plain power queues awake and one trigger, the upgraded one
        // awake and two.
        EventPtr awake = trigger(piece->as_subject(), TRIGGER_TYPES::awake, SOURCE_TYPES::persistent, true);
        awake->_text = text(power, "TEXT_PROTECTED");
        awake->_source_token = power.as_subject();
        std::vector<EventPtr> events{std::move(awake)};
        for (int i = 0; i < count(); ++i) {
            EventPtr all = trigger(piece->as_subject(), TRIGGER_TYPES::all, SOURCE_TYPES::persistent);
            all->_text = text(power, "KEYWORD_TRIGGER");
            events.push_back(std::move(all));
        }
        add_event(power, std::move(events), InsertAt::behind(event));
    }
};

// ---- TheInternet -------------------------------------------------------------------------------

// A card's token gaining damage raises later markets' attack offers; a rise of later markets
// from elsewhere gives damage to the tokens of a random attacking tier.
class TheInternet final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("TheInternet", {T::end_passive, T::trinket}, 1, 2)};
    TheInternet() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        // Both answers below carry the source type `duplicate`, so this test keeps them from being
        // heard as new causes. Without it a damage buff would queue a market rise, that rise would
        // queue damage buffs, and the two would feed each other forever.
        if (!run || is_copy(*event)) return;
        if (event->_type == TYPES::buff) {
            if (event->_payload.buff_type() != BUFF_TYPES::damage) return;
            const std::shared_ptr<Token> card = run->subject_piece(event->_primary);
            // Only a buff on the token held by a tier card counts; damage gained by a piece on the
            // board or in the spawner is ignored.
            if (!card || !card->held_by(HolderKind::card)) return;
            EventPtr future = future_event(_power, SOURCE_TYPES::duplicate);
            future->_text = text(power, "TEXT_MARKET_PLUS");
            add_event(power, {std::move(future)}, InsertAt::behind(event));
            return;
        }
        if (event->_type != TYPES::future) return;
        std::vector<int> tiers;
        // Tiers without a card or whose card does not attack are left out first, so the random
        // pick below cannot land on one of them.
        for (int tier = 1; tier <= 8; ++tier)
            if (const std::shared_ptr<Token> card = run->get_token_reference(tier); card && card->has_tag(T::attack))
                tiers.push_back(tier);
        if (tiers.empty()) return;
        // The upper bound of the range is inclusive, hence the size minus one. An empty list has
        // already returned, so the range is never reversed.
        const int tier = tiers[static_cast<std::size_t>(run->random().randi_range(0, static_cast<int>(tiers.size()) - 1))];
        // The tier's tokens live in three places: the card, the spawner and the board. If tier 3
        // is picked, the spawner holds a tier 3 piece and two more are on the board, four buffs of
        // `_power` are queued.
        std::vector<EventPtr> buffs{buff_event(run->get_token_reference(tier)->as_subject(), BUFF_TYPES::damage, _power,
                                               SOURCE_TYPES::duplicate)};
        if (const std::shared_ptr<Token> held = run->pieces().spawner_piece(); held && held->_tier == tier)
            buffs.push_back(buff_event(SpawnerSubject{}, BUFF_TYPES::damage, _power, SOURCE_TYPES::duplicate));
        for (const std::shared_ptr<Token>& piece : ordered_tokens(*run))
            if (piece->_tier == tier) buffs.push_back(buff_event(piece->as_subject(), BUFF_TYPES::damage, _power, SOURCE_TYPES::duplicate));
        add_event(power, std::move(buffs), InsertAt::behind(event));
    }
};

// ---- Swimmer and Wrestler ----------------------------------------------------------------------

constexpr std::array<std::string_view, 3> kSports = {"Cricket", "Hockey", "Tennis"};

// Practising one sport practises another one by 1 (upgraded: both others).
class Swimmer final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("Swimmer", {T::end_passive, T::trinket}), 0, {}, 1, 2};
    Swimmer() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::practice) return;
        // The practices queued below get this power as their source through add_event, and this
        // test stops them from being answered in turn. It compares names, not identity, so two
        // powers of this kind do not answer each other either.
        if (const std::shared_ptr<Token> source = run->subject_piece(event->_source_token);
            source && source->_token_name == "Swimmer")
            return;
        std::vector<std::string> others;
        // The sport just practised is dropped. After Hockey, Cricket and Tennis remain; the plain
        // power takes whichever the shuffle puts first, the upgraded one takes both. An event that
        // names no sport leaves all three as candidates.
        for (const std::string_view sport : kSports)
            if (!event->_payload.name() || *event->_payload.name() != sport) others.emplace_back(sport);
        run->random().shuffle(others);
        std::vector<EventPtr> practices;
        // The second bound keeps the index inside the list should a row ever ask for more sports
        // than remain.
        for (int i = 0; i < count() && i < static_cast<int>(others.size()); ++i)
            practices.push_back(practice_event(others[static_cast<std::size_t>(i)], 1, SOURCE_TYPES::persistent));
        add_event(power, std::move(practices), InsertAt::behind(event));
    }
};

// The first token that arrives in a turn is exhausted and practises sports by its tier (half of
// it rounded up when plain).
class Wrestler final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("Wrestler", {T::end_passive, T::trinket}, 1, 2)};
    // The action counter stands at this number from the enemy turn until the next turn's first
    // action; appearances then do not count.
    static constexpr int kRestingActions = 4;
    Wrestler() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run) return;
        // `_active` marks whether this turn's arrival is still to come. The start of a turn sets
        // it again, and the first arrival that counts clears it.
        if (event->_type == TYPES::turn_start) {
            power.activate(true);
            return;
        }
        if (event->_type != TYPES::appear || !power._active || run->records().actions_left() == kRestingActions) return;
        const std::shared_ptr<Token> piece = board_piece(*run, event->_primary);
        // An arrival rejected here does not use up the turn: the power stays active and waits for
        // the next one.
        if (!piece || piece->has_tag(T::enemy) || piece->_tier < 1) return;
        std::vector<EventPtr> events{trigger(piece->as_subject(), TRIGGER_TYPES::exhaust, SOURCE_TYPES::persistent)};
        // A tier 3 token gives (3 + 1) / 2 = 2 points when plain and 3 when upgraded; a tier 1
        // token gives 1 in both editions.
        const int points = _upgraded ? piece->_tier : (piece->_tier + 1) / 2;
        // A roll of 0, 1 or 2 is an index into this array, so reordering it would give the same
        // rolls different sports. It also sets the order in which the practices are queued.
        constexpr std::array<std::string_view, 3> kOrder = {"Tennis", "Cricket", "Hockey"};
        std::array<Stat, 3> scores{};
        // Points are rolled one by one and gathered per sport. Three points may end as 2, 0 and 1,
        // which queues Tennis by 2 and Hockey by 1 and nothing for Cricket.
        for (int i = 0; i < points; ++i) ++scores[static_cast<std::size_t>(run->random().randi_range(0, 2))];
        for (std::size_t sport = 0; sport < kOrder.size(); ++sport)
            if (scores[sport] > 0) events.push_back(practice_event(std::string(kOrder[sport]), scores[sport], SOURCE_TYPES::appear));
        // The flag is cleared at once rather than in the callback, because another token may
        // appear before the queued events are performed and would otherwise count as well. The
        // callback comes last, so activate(false) runs after the exhaustion and the practices.
        power._active = false;
        events.push_back(own_callback(power));
        add_event(power, std::move(events), InsertAt::end());
    }

    void callback(Token& power, const Subject&) override { power.activate(false); }
};

}  // namespace
}  // namespace tierfall

// These classes are registered one by one because each holds its own row and has a constructor
// without arguments, while REGISTER_POWER_ROWS_AS needs a class whose constructor takes the row.
REGISTER_PERSISTENT("Truck", tierfall::Truck)
REGISTER_PERSISTENT("TacoTuesday", tierfall::TacoTuesday)
REGISTER_PERSISTENT("Umbrella", tierfall::Umbrella)
REGISTER_PERSISTENT("Worms", tierfall::Worms)
REGISTER_PERSISTENT("UltimateFrisbee", tierfall::UltimateFrisbee)
REGISTER_PERSISTENT("TheInternet", tierfall::TheInternet)
REGISTER_PERSISTENT("Swimmer", tierfall::Swimmer)
REGISTER_PERSISTENT("Wrestler", tierfall::Wrestler)
