// The countdown powers: each counts the events it hears down to 0, acts, and starts again.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/persistents/power.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// Fills a kind for a power that counts: `plain_count` and `upgraded_count` are the countdowns,
// `plain` and `upgraded` the `_power` of each form. With 3, 2, 2, 4 the plain power counts 3 and
// makes 2, the upgraded one counts 2 and makes 4.
constexpr KindDef countdown_kind(std::string_view name, Stat plain_count, Stat upgraded_count, Stat plain = 0,
                                 Stat upgraded = 0, bool buff = false) {
    KindDef def = power_kind(name, {T::end_passive, T::countdown, T::trinket}, plain, upgraded);
    // The tag lists are replaced whole, not extended, so the three standard tags have to be named
    // again beside `buff`.
    if (buff) {
        def.plain.tags = {T::end_passive, T::countdown, T::buff, T::trinket};
        def.upgraded.tags = def.plain.tags;
    }
    def.plain.countdown = plain_count;
    def.upgraded.countdown = upgraded_count;
    return def;
}

bool is_trigger_of(const Event& event, TRIGGER_TYPES kind) {
    return event._type == TYPES::trigger && event._payload.trigger_type() == kind;
}

// A countdown power: the events it counts step its countdown; at 0 it queues what it makes.
class CountdownPower : public PowerAbility {
public:
    using PowerAbility::PowerAbility;

    // `counts` decides whether the event matters, and the step itself is left to `TokenAbility`.
    // The base is named outright to bypass any override in `PowerAbility`, and the caller's insert
    // position is ignored in favour of the end of the queue.
    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (run && counts(power, *run, *event)) TokenAbility::event_check(power, event, InsertAt::end());
    }

    // `at_zero` runs right here, so its random draws and its changes to the power or the run
    // happen now, while the events it returns wait in the queue. The events handed in stay ahead
    // of the made ones.
    void complete_countdown(Token& power, std::vector<EventPtr> events) override {
        RunContext* run = power.run();
        if (!run) return;
        std::vector<EventPtr> made = at_zero(power, *run);
        events.insert(events.end(), made.begin(), made.end());
        add_event(power, std::move(events), in_front() ? InsertAt::front() : InsertAt::end());
    }

protected:
    // Called once for each event heard and allowed to change state: Graveyard writes the step into
    // the event, CursedVase and OnlineOrder record what they counted. An override should make such
    // changes only when it is about to return true, or an uncounted event would leave a mark.
    virtual bool counts(Token& power, RunContext& run, Event& event) = 0;
    virtual std::vector<EventPtr> at_zero(Token& power, RunContext& run) = 0;
    // True puts the whole batch ahead of the events already waiting, so a set buff is handled
    // before them.
    virtual bool in_front() const { return false; }

    // `_power` creations, each of a name drawn from `names` (one name: that name).
    template <std::size_t N>
    std::vector<EventPtr> creations(RunContext& run, const std::array<std::string_view, N>& names,
                                    SOURCE_TYPES source) const {
        std::vector<EventPtr> made;
        // At most 16 creations are queued however large `_power` grows, and a `_power` of 0 or
        // less makes none.
        for (Stat i = 0; i < std::min<Stat>(_power, 16); ++i) {
            // Both ends of the range are included, hence N - 1. Each creation draws afresh, so an
            // upgraded Buffalo with `_power` 2 may bring two Steaks.
            const auto drawn = run.random().randi_range(0, static_cast<std::int64_t>(N) - 1);
            made.push_back(create_event(Subject(names[static_cast<std::size_t>(drawn)]), source));
        }
        return made;
    }
    // A damage buff of `_power` on the whole set.
    std::vector<EventPtr> set_buff(Token& power) { return {buff_event(Subject{}, BUFF_TYPES::damage, get_power(power))}; }
};

// Every second turn's end (count 2): `_power` ingredients.
class Buffalo final : public CountdownPower {
public:
    // Upgrading leaves the count at 2 and raises the ingredients from 1 to 2.
    static constexpr PowerDef kDef = {countdown_kind("Buffalo", 2, 2, 1, 2)};
    static constexpr std::array<std::string_view, 3> kIngredients = {"Potato", "Broccoli", "Steak"};
    Buffalo() : CountdownPower(kDef) {}

protected:
    bool counts(Token&, RunContext&, Event& event) override { return event._type == TYPES::turn_end; }
    std::vector<EventPtr> at_zero(Token&, RunContext& run) override {
        return creations(run, kIngredients, SOURCE_TYPES::appear);
    }
};

// Destroyed tokens count down by their tier: at 0, `_power` Skeletons.
class Graveyard final : public CountdownPower {
public:
    // Count 6 is spent in tiers, not in deaths: a tier-4 token and then a tier-2 token take it
    // from 6 to 2 to 0, as do six tier-1 tokens.
    static constexpr PowerDef kDef = {countdown_kind("Graveyard", 6, 6, 1, 2), 0, {}, 1, 2, {"Skeleton"}};
    static constexpr std::array<std::string_view, 1> kSkeleton = {"Skeleton"};
    Graveyard() : CountdownPower(kDef) {}

protected:
    bool counts(Token&, RunContext& run, Event& event) override {
        if (event._type != TYPES::kill) return false;
        const std::shared_ptr<Token> dead = run.subject_piece(event._primary);
        // Leaving before the write below keeps the kill's amount untouched for tokens that have no
        // positive tier.
        if (!dead || dead->_tier <= 0) return false;
        // The step is the tier; the listeners after this one read it as the kill's amount.
        event._damage = dead->_tier;
        return true;
    }
    std::vector<EventPtr> at_zero(Token&, RunContext& run) override {
        return creations(run, kSkeleton, SOURCE_TYPES::persistent);
    }
};

// Arrivals of tokens that neither attack nor are eaten or combined: at 0, the set gains damage.
class FairyCostume final : public CountdownPower {
public:
    static constexpr PowerDef kDef = {countdown_kind("FairyCostume", 20, 20, 1, 3)};
    FairyCostume() : CountdownPower(kDef) {}

protected:
    bool counts(Token&, RunContext& run, Event& event) override {
        if (event._type != TYPES::appear) return false;
        const std::shared_ptr<Token> piece = run.subject_piece(event._primary);
        // The three tags are tested separately, and one of them is enough to rule the token out. A
        // subject that no longer resolves to a token does not count either.
        return piece && !piece->has_tag(T::attack) && !piece->has_tag(T::consumeable) &&
               !piece->has_tag(T::combineable);
    }
    std::vector<EventPtr> at_zero(Token& power, RunContext&) override { return set_buff(power); }
    bool in_front() const override { return true; }
};

// Tokens' completed countdowns: at 0, the set gains damage.
class Lakeside final : public CountdownPower {
public:
    static constexpr PowerDef kDef = {countdown_kind("Lakeside", 7, 7, 1, 3, true)};
    Lakeside() : CountdownPower(kDef) {}

protected:
    bool counts(Token&, RunContext&, Event& event) override {
        // Only a countdown that names its owner counts, and the owner must not be a persistent.
        // Completions of powers, this one's own included, therefore never feed the count.
        return is_trigger_of(event, TRIGGER_TYPES::complete_countdown) && !event._primary.is_none() &&
               !is_persistent(event._primary);
    }
    std::vector<EventPtr> at_zero(Token& power, RunContext&) override { return set_buff(power); }
    bool in_front() const override { return true; }
};

// Every fourth turn's end (upgraded: second), the spawner's token turns into a random tier card
// or spawnable of the played packs.
class Artist final : public CountdownPower {
public:
    // No `_power` is given because one transformation is made each time; the upgrade only shortens
    // the count from 4 to 2.
    static constexpr PowerDef kDef = {countdown_kind("Artist", 4, 2)};
    Artist() : CountdownPower(kDef) {}

protected:
    bool counts(Token&, RunContext&, Event& event) override { return event._type == TYPES::turn_end; }
    std::vector<EventPtr> at_zero(Token&, RunContext& run) override {
        // The list is built at the first completion and kept for the life of this object, so later
        // changes to the pack's spawnables are not picked up. The eight tiers go in first, so it
        // can't be empty when the draw below takes its size less 1.
        if (picks_.empty()) {
            for (int tier = 1; tier <= 8; ++tier) picks_.emplace_back(static_cast<std::int64_t>(tier));
            for (const std::string& name : run.card_set().pack_spawnables()) picks_.emplace_back(name);
        }
        const auto drawn = run.random().randi_range(0, static_cast<std::int64_t>(picks_.size()) - 1);
        EventPtr change = make_event(SOURCE_TYPES::passive, TYPES::transform);
        change->_primary = SpawnerSubject{};
        // The pick is a number for a tier card and a name for a spawnable. With 3 spawnables there
        // are 11 picks: index 0 to 7 gives tier 1 to 8, and index 9 the second spawnable.
        change->_secondary = picks_[static_cast<std::size_t>(drawn)];
        return {std::move(change)};
    }

private:
    std::vector<Subject> picks_;
};

// Each new tier or kind destroyed counts; at 0 up to `_power` of the destroyed come back.
class CursedVase final : public CountdownPower {
public:
    static constexpr PowerDef kDef = {countdown_kind("CursedVase", 3, 3, 1, 2)};
    static constexpr std::string_view kKey = "last_destroyed";
    CursedVase() : CountdownPower(kDef) {}

    // Appends the keys waiting in the list, in order. A tier shows the name of the card that holds
    // it now, or the bare number when no card is found; a kind shows its stored name.
    std::string get_description(Token& power) override {
        std::string shown = power.get_local_description();
        const Value::List list = destroyed(power);
        if (list.empty()) return shown;
        RunContext* run = power.run();
        shown += " (";
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i > 0) shown += ", ";
            if (const std::int64_t* tier = list[i].whole()) {
                const std::shared_ptr<Token> card = run ? run->get_token_reference(static_cast<int>(*tier)) : nullptr;
                shown += card ? card->get_local_name() : std::to_string(*tier);
            } else if (const std::string* name = list[i].text()) {
                shown += *name;
            }
        }
        return shown + ")";
    }

protected:
    bool counts(Token& power, RunContext& run, Event& event) override {
        if (event._type != TYPES::kill) return false;
        const std::shared_ptr<Token> dead = run.subject_piece(event._primary);
        if (!dead || dead->has_tag(T::enemy)) return false;
        // Tiers 1 to 8 share one key per tier, so two different tier-3 tokens count once. Tokens
        // outside that range are told apart by name.
        const Value key = dead->_tier >= 1 && dead->_tier <= 8 ? Value(dead->_tier) : Value(dead->_token_name);
        Value::List list = destroyed(power);
        if (std::find(list.begin(), list.end(), key) != list.end()) return false;
        list.push_back(key);
        // `destroyed` returned a copy, so the longer list must be stored back, or the same key
        // would count again at the next kill.
        power._extra_data[std::string(kKey)] = std::move(list);
        return true;
    }
    std::vector<EventPtr> at_zero(Token& power, RunContext& run) override {
        Value::List list = destroyed(power);
        run.random().shuffle(list);
        // Three keys are used up, matching the count of 3 in `kDef`, though only `_power` of them
        // come back. From tier 2, tier 5 and Skeleton the plain power returns one at random, yet
        // all three are erased and may count anew.
        const std::size_t taken = std::min<std::size_t>(3, list.size());
        std::vector<EventPtr> made;
        for (std::size_t i = 0; i < taken && static_cast<Stat>(i) < _power; ++i) {
            // A tier key asks for the tier by number, not for the token that died.
            if (const std::int64_t* tier = list[i].whole())
                made.push_back(create_event(Subject(*tier), SOURCE_TYPES::persistent));
            else if (const std::string* name = list[i].text())
                made.push_back(create_event(Subject(*name), SOURCE_TYPES::persistent));
        }
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(taken));
        power._extra_data[std::string(kKey)] = std::move(list);
        return made;
    }

private:
    // A missing entry or one that is not a list reads as empty, which covers the time before the
    // first kill.
    static Value::List destroyed(const Token& power) {
        const auto held = power._extra_data.find(std::string(kKey));
        if (held == power._extra_data.end() || !held->second.list()) return {};
        return *held->second.list();
    }
};

// Once per wave, at the turn's end after the wave's last enemy was sent, it counts; at 0 it
// brings `_power` random plain powers and switches itself off for good.
class OnlineOrder final : public CountdownPower {
public:
    static constexpr PowerDef kDef = {countdown_kind("OnlineOrder", 3, 2, 2, 4)};
    OnlineOrder() : CountdownPower(kDef) {}

protected:
    static constexpr std::string_view kCountedWave = "counted_wave";

    bool counts(Token& power, RunContext& run, Event& event) override {
        if (!power._active || event._type != TYPES::turn_end || run.records().enemies_to_send() != 0 ||
            run.records().is_endgame())
            return false;
        // Before the first count the entry holds no number and reads as -1. Once wave 5 is stored,
        // further turn ends in wave 5 are turned down.
        Value& counted = power._extra_data[std::string(kCountedWave)];
        if (counted.whole_or(-1) == run.records().wave()) return false;
        counted = run.records().wave();
        return true;
    }
    std::vector<EventPtr> at_zero(Token& power, RunContext& run) override {
        power.show_text(text(power, "TEXT_ACTIVATE"));
        if (std::vector<std::string>* offers = run.records().offerable_powers()) {
            // The run's own list is shuffled in place, so its order changes for its other readers
            // too.
            run.random().shuffle(*offers);
            // Copied: a power taken may change the list.
            const std::vector<std::string> walked = *offers;
            Stat made = 0;
            for (const std::string& name : walked) {
                if (made >= _power) break;
                // Skipped names and powers that could not be added do not use up `_power`; the
                // walk goes on until enough were added or the names run out.
                if (name == "MagicMirror" || name == "OnlineOrder") continue;
                const std::shared_ptr<Token> bought = run.add_persistent(name, false);
                if (!bought) continue;
                ++made;
                bought->morph();
                // Powers tagged `attain` do their work on being taken, so that action is started
                // here, with no events passed in.
                if (bought->has_tag(T::attain) && bought->_token_ability) bought->_token_ability->take_action(*bought, {});
            }
        }
        // This happens even when no offers exist or none could be added. `counts` tests `_active`
        // first, so nothing is counted afterwards.
        power.activate(false);
        return {};
    }
};

// Made by nothing in the game: every third turn's end, three copies of the spawner's token.
class IndustrialPrinter final : public CountdownPower {
public:
    static constexpr int kCopies = 3;
    // Written out by hand because `countdown_kind` would add the `trinket` tag. Both forms are
    // alike, and the number of copies comes from `kCopies`, not from `_power`.
    static constexpr PowerDef kDef = {
        {"IndustrialPrinter", {.tags = {T::end_passive, T::countdown}, .damage = 0, .countdown = 3},
         {.tags = {T::end_passive, T::countdown}, .damage = 0, .countdown = 3}}};
    IndustrialPrinter() : CountdownPower(kDef) {}

protected:
    bool counts(Token&, RunContext&, Event& event) override { return event._type == TYPES::turn_end; }
    std::vector<EventPtr> at_zero(Token&, RunContext&) override {
        std::vector<EventPtr> made;
        for (int i = 0; i < kCopies; ++i) made.push_back(create_event(Subject(SpawnerSubject{}), SOURCE_TYPES::persistent));
        return made;
    }
};

}  // namespace
}  // namespace tierfall

REGISTER_PERSISTENT("Buffalo", tierfall::Buffalo)
REGISTER_PERSISTENT("Graveyard", tierfall::Graveyard)
REGISTER_PERSISTENT("FairyCostume", tierfall::FairyCostume)
REGISTER_PERSISTENT("Lakeside", tierfall::Lakeside)
REGISTER_PERSISTENT("Artist", tierfall::Artist)
REGISTER_PERSISTENT("CursedVase", tierfall::CursedVase)
REGISTER_PERSISTENT("IndustrialPrinter", tierfall::IndustrialPrinter)
REGISTER_PERSISTENT("OnlineOrder", tierfall::OnlineOrder)
