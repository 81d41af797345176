// The powers that answer one kind of board event with a fixed reply: creators of drinks, copies,
// fruit, bananas and dishes, a leveller, a researcher and a protector of high tokens.
#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/cards.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/persistents/power.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// The pool KoalaBadge draws from. Each entry is equally likely, so listing a name twice would
// double its chance.
constexpr std::array<std::string_view, 5> kFruits = {"Strawberry", "Banana", "Grapes", "Kiwifruit", "Pineapple"};

// Picks one name using the run's own random generator, so each call advances that generator. The
// upper bound passed is N - 1, the last valid index: for the five fruits the range is 0 to 4. The
// array must not be empty, or the range would be 0 to -1.
template <std::size_t N>
std::string draw(RunContext& run, const std::array<std::string_view, N>& names) {
    return std::string(names[static_cast<std::size_t>(run.random().randi_range(0, static_cast<std::int64_t>(N) - 1))]);
}

// `copies` creations of the same thing, each its own event.
std::vector<EventPtr> creations(const Subject& what, int copies, SOURCE_TYPES source_type) {
    std::vector<EventPtr> made;
    create_each(made, what, copies, source_type);
    return made;
}

// ---- One creation (upgraded: two) right behind the matched event ------------------------------

struct ReplyRow {
    PowerDef def;
    // What the reply makes for the event, or none when the event is not matched.
    std::optional<Subject> (*made)(RunContext& run, const Event& event);
    // Used by rows that give no source of their own. MonkeyBusiness overrides it so that its
    // Banana counts as coming from a destruction.
    SOURCE_TYPES source = SOURCE_TYPES::persistent;
};

// Each matcher only decides and names what to make. It queues nothing itself, and returning
// nullopt means the event passes without a reply.
constexpr ReplyRow kReplies[] = {
    // A drink made by a token brings a Beer.
    {{power_kind("HappyHour", {T::end_passive, T::trinket}), 0, {}, 1, 2, {"Beer"}},
     [](RunContext& run, const Event& event) -> std::optional<Subject> {
         if (event._type != TYPES::post_create || !event._payload.is_true()) return std::nullopt;
         // A creation with no source, or one credited to a persistent, gets no Beer, so drinks
         // made by powers do not set off further drinks here.
         if (event._source_token.is_none() || PowerAbility::is_persistent(event._source_token)) return std::nullopt;
         const std::shared_ptr<Token> made = run.subject_piece(event._primary);
         // The test is the consumeable tag, not a list of names, so anything edible that a token
         // makes counts as a drink.
         if (!made || !made->has_tag(T::consumeable)) return std::nullopt;
         return Subject(std::string("Beer"));
     }},
    // Anything eaten brings a copy of the spawner's token.
    {{power_kind("Juggler", {T::end_passive, T::trinket})},
     [](RunContext&, const Event& event) -> std::optional<Subject> {
         // What was eaten and who ate it are not looked at; the event type alone is enough.
         if (event._type != TYPES::consume) return std::nullopt;
         return Subject(SpawnerSubject{});
     }},
    // A token destroyed leaves a Banana.
    {{power_kind("MonkeyBusiness", {T::end_passive, T::trinket}), 0, {}, 1, 2, {"Banana"}},
     [](RunContext& run, const Event& event) -> std::optional<Subject> {
         if (event._type != TYPES::kill) return std::nullopt;
         const std::shared_ptr<Token> dead = run.subject_piece(event._primary);
         // The piece must still be resolvable and not yet flagged dead, so a kill event for a
         // piece already flagged leaves no second Banana. Enemies are tokens here too and have to
         // be ruled out by tag.
         if (!dead || dead->has_tag(T::enemy) || dead->dead) return std::nullopt;
         return Subject(std::string("Banana"));
     },
     SOURCE_TYPES::destroyed},
};

// One class serves the whole table: the row index is a template argument, so each row becomes its
// own type that can be registered separately and holds no state beyond the base class.
template <std::size_t Row>
class ReplyPower final : public PowerAbility {
public:
    ReplyPower() : PowerAbility(kReplies[Row].def) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run) return;
        const std::optional<Subject> made = kReplies[Row].made(*run, *event);
        if (!made) return;
        // Placing the creations behind the matched event makes them resolve straight after it,
        // ahead of whatever was already queued later.
        add_event(power, creations(*made, count(), kReplies[Row].source), InsertAt::behind(event));
    }
};

// A token of tier 6 or more arriving brings a fruit (upgraded: two of it).
class KoalaBadge final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("KoalaBadge", {T::end_passive, T::trinket})};
    KoalaBadge() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::appear) return;
        const std::shared_ptr<Token> piece = run->subject_piece(event->_primary);
        // Tier 6 itself qualifies, tier 5 does not.
        if (!piece || piece->_tier < 6) return;
        // The fruit is drawn once, before the creations are made, which is why an upgraded badge
        // gives two of the same fruit and not two separate draws.
        add_event(power, creations(Subject(draw(*run, kFruits)), count(), SOURCE_TYPES::appear), InsertAt::end());
    }
};

// An enemy brought to exactly 0 health leaves `_power` dishes.
class PinataParty final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("PinataParty", {T::spawn_enemy, T::die_enemy, T::trinket}, 1, 3)};
    PinataParty() : PowerAbility(kDef) {}

protected:
    void act(Token& power, const std::any& misc) override {
        RunContext* run = power.run();
        // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a
        // call carrying some other payload is simply ignored.
        const auto* enemy = std::any_cast<std::shared_ptr<Enemy>>(&misc);
        // Overkill earns nothing: an enemy with 3 health hit for 3 ends at 0 and pays out, while
        // one hit for 5 ends at -2 and does not.
        if (!run || !enemy || !*enemy || (*enemy)->_health != 0) return;
        std::vector<EventPtr> dishes;
        for (Stat i = 0; i < _power; ++i) {
            // Drawn inside the loop, so each dish is an independent pick and the same dish can
            // come up more than once.
            EventPtr dish = create_event(Subject(draw(*run, Cards::dishes_names)), SOURCE_TYPES::persistent);
            dish->_text = text(power, "KEYWORD_CREATE");
            dishes.push_back(std::move(dish));
        }
        add_event(power, std::move(dishes), InsertAt::end());
    }
};

// A token exhausted levels up `_power` lower tokens by one each.
class FuelPump final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("FuelPump", {T::end_passive, T::trinket}, 3, 6)};
    FuelPump() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        // Copies are skipped, so an exhaust trigger repeated by another power does not level
        // tokens a second time.
        if (!run || is_copy(*event) || event->_type != TYPES::trigger ||
            event->_payload.trigger_type() != TRIGGER_TYPES::exhaust)
            return;
        const std::shared_ptr<Token> tired = piece_of(*run, event->_primary);
        if (!tired) return;
        // The work is split in two: this event only queues a callback at the end of the list, and
        // the tokens to level are chosen from the board as it stands when that callback runs.
        EventPtr later = make_event(SOURCE_TYPES::persistent, TYPES::callback);
        later->_primary = power.as_subject();
        // The tier is stored now because the exhausted token may have changed or left the board by
        // the time the callback runs.
        later->_payload = tired->_tier;
        add_event(power, {std::move(later)}, InsertAt::end());
    }

    void callback(Token& power, const Subject& payload) override {
        RunContext* run = power.run();
        const std::optional<std::int64_t> tier = payload.number();
        if (!run || !tier) return;
        std::vector<std::shared_ptr<Token>> lower = ordered_tokens(*run);
        // Keeps tiers from 1 up to just below the exhausted one: after a tier 4 token, tiers 1, 2
        // and 3 remain. After a tier 1 token nothing remains and no level-up is made.
        std::erase_if(lower, [&](const std::shared_ptr<Token>& piece) {
            return piece->_tier < 1 || piece->_tier >= *tier;
        });
        // Shuffling before the cut at `_power` makes the choice random. Each token appears once in
        // the list, so none gains more than one level per callback.
        run->random().shuffle(lower);
        std::vector<EventPtr> ups;
        for (const std::shared_ptr<Token>& piece : lower) {
            if (static_cast<Stat>(ups.size()) >= _power) break;
            ups.push_back(buff_event(piece->as_subject(), BUFF_TYPES::level_up, 1));
        }
        add_event(power, std::move(ups), InsertAt::front());
    }
};

// An upgraded token destroyed gives its pack research points.
class Investigator final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("Investigator", {T::end_passive, T::trinket}, 1, 2)};
    Investigator() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::destroy) return;
        const std::shared_ptr<Token> piece = piece_of(*run, event->_primary);
        // This is the destroyed token's upgrade, not the power's; the power's own upgrade shows
        // only in `_power`.
        if (!piece || !piece->_upgraded) return;
        add_event(power, {research_event(*piece, _power, SOURCE_TYPES::passive)}, InsertAt::end());
    }
};

// Tokens of tier 7 or more (upgraded: 5 or more) are never destroyed nor exhausted.
class Nightlife final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("Nightlife", {T::end_passive, T::trinket})};
    Nightlife() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        const std::shared_ptr<Token> piece = run ? threatened_piece(*run, *event) : nullptr;
        // Here `_upgraded` belongs to the power, so a tier 6 token is protected only once
        // Nightlife is upgraded. The protection is applied to the threatening event itself, and no
        // new event is queued.
        if (piece && piece->_tier >= (_upgraded ? 5 : 7)) protect(power, *event);
    }
};

}  // namespace
}  // namespace tierfall

// The template numbers are positions in kReplies. Inserting or reordering rows there without
// changing these lines would register a name with another row's behaviour.
REGISTER_PERSISTENT("HappyHour", tierfall::ReplyPower<0>)
REGISTER_PERSISTENT("Juggler", tierfall::ReplyPower<1>)
REGISTER_PERSISTENT("MonkeyBusiness", tierfall::ReplyPower<2>)
REGISTER_PERSISTENT("KoalaBadge", tierfall::KoalaBadge)
REGISTER_PERSISTENT("PinataParty", tierfall::PinataParty)
REGISTER_PERSISTENT("FuelPump", tierfall::FuelPump)
REGISTER_PERSISTENT("Investigator", tierfall::Investigator)
REGISTER_PERSISTENT("Nightlife", tierfall::Nightlife)
