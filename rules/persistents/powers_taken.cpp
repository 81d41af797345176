// The powers whose main effect happens the moment they are taken: card changers with a rule
// tied to their card, and powers that change, rotate, clear, research or fill the board once.
#include <algorithm>
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/core/manifest.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/market/persistent.hpp"
#include "rules/persistents/power.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// The word ends up inside the seed names of Sixes and RedDragon, so a plain and an upgraded power
// pass different names: "Sixesfalse" against "Sixestrue". Changing the spelling changes those
// names.
std::string flag_text(bool flag) { return flag ? "true" : "false"; }

// The type test has to come first: the payload is read as a trigger type only once the event is
// known to be a trigger.
bool is_absorb_trigger(const Event& event) {
    return event._type == TYPES::trigger && event._payload.trigger_type() == TRIGGER_TYPES::absorb;
}

// ---- Card changers that listen -----------------------------------------------------------------

// A token that drinks Tea may be copied onto the board (upgraded: twice).
class TeaCeremony final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {
        power_kind("TeaCeremony", {T::attain, T::trinket, T::end_passive}),
        3, "Teapot"};
    TeaCeremony() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::consume) return;
        const std::shared_ptr<Token> eaten = piece_of(*run, event->_secondary);
        // The roll stands last on purpose: it is made only when a Tea was really eaten, so other
        // meals do not use up a number from the run's random sequence. Of the two values 0 and 1,
        // only 1 leads to a copy.
        if (!eaten || eaten->_token_name != "Tea" || run->random().randi_range(0, 1) != 1) return;
        EventPtr copy = make_event(SOURCE_TYPES::destroyed, TYPES::create);
        // The copy is of the eater, which is the primary subject of a consume event; the Tea is
        // the secondary one.
        copy->_payload = event->_primary;
        copy->_text = text(power, "KEYWORD_CREATE");
        std::vector<EventPtr> copies{copy};
        // The first event is already in the list, so the loop starts at 1: a count of 2 adds one
        // clone and gives two copies. Cloning comes after the payload and text are set, so each
        // clone carries both.
        for (int i = 1; i < count(); ++i) copies.push_back(copy->clone());
        add_event(power, std::move(copies), InsertAt::behind(event));
    }
};

// The absorbing token's own absorb makes a token `_power` tiers below the absorbed one.
class PuttPutt final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {
        power_kind("PuttPutt", {T::end_passive, T::trinket, T::attain}, 2, 1),
        6, "MiniGolf"};
    PuttPutt() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        // Copied triggers are passed over, so a repeated absorb does not bring a further token.
        // The tertiary flag must be true as well, which narrows the reaction to the absorbing
        // token's own absorb.
        if (!run || !is_absorb_trigger(*event) || is_copy(*event) || !event->_tertiary.is_true()) return;
        const std::shared_ptr<Token> absorbed = piece_of(*run, event->_secondary);
        if (!absorbed) return;
        // Here the upgraded `_power` is the smaller number because it is subtracted. An absorbed
        // tier 5 gives a token of tier 3, or of tier 4 when upgraded. An absorbed tier 2 gives 0
        // in the plain power, and the next line then drops the event.
        const Stat level = std::max<Stat>(sat_sub(absorbed->_tier, _power), 0);
        if (level < 1) return;
        EventPtr make = make_event(SOURCE_TYPES::absorb, TYPES::create);
        // A number as the payload of a create event asks for a token of that tier, while
        // TeaCeremony passes a subject and Tanghulu a name.
        make->_payload = level;
        add_event(power, {std::move(make)}, InsertAt::behind(event));
    }
};

// Countdown tokens up to tier 4 (upgraded: any) are never destroyed nor exhausted.
class SolarFarm final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {
        power_kind("SolarFarm", {T::end_passive, T::trinket, T::attain}),
        6, "Sun"};
    SolarFarm() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        // A null piece covers both a missing run and an event that threatens no token, so the
        // single test below handles the two cases.
        const std::shared_ptr<Token> piece = run ? threatened_piece(*run, *event) : nullptr;
        if (!piece || !piece->has_tag(T::countdown)) return;
        // The limit is inclusive: the plain power still protects tier 4 and lets tier 5 go. The
        // upgraded power skips the tier test.
        if (!_upgraded && piece->_tier > 4) return;
        // The protection works on the threatening event itself, so nothing is queued from here.
        protect(power, *event);
    }
};

// Every absorb of an upgraded token happens again (upgraded: twice more).
class RetroGaming final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {
        power_kind("RetroGaming", {T::end_passive, T::trinket, T::attain}),
        7, "Joystick"};
    RetroGaming() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        // Copies must be left out: a repeat that counted as a fresh absorb would be repeated in
        // turn, without end.
        if (!run || !is_absorb_trigger(*event) || is_copy(*event)) return;
        const std::shared_ptr<Token> absorbed = piece_of(*run, event->_secondary);
        if (!absorbed || !absorbed->_upgraded) return;
        power.show_text(text(power, "TEXT_AGAIN"));
        // The count is of repeats on top of the original, so with a count of 2 the absorb happens
        // three times in all. The text above is shown once, however many repeats follow.
        repeat(power, event, count(), {.text_key = {}, .keep_animate = true, .source = CopyStyle::Source::kept});
    }
};

// ---- Powers that change the set or the board once ------------------------------------------------

// The tier-6 card becomes a new kind, and the lowest tokens of the board turn into it.
class Sixes final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("Sixes", {T::attain, T::trinket}, 1, 3)};
    Sixes() : PowerAbility(kDef) {}

protected:
    void attained(Token& power) override {
        RunContext* run = power.run();
        if (!run) return;
        run->records().generate_seed("Sixes" + flag_text(_upgraded));
        const std::optional<DrawnCard> drawn = run->records().draw_market_card(6);
        const std::shared_ptr<Token> card = run->get_token_reference(6);
        // Without a drawn kind or a tier-6 card nothing is queued, so the board's tokens are not
        // transformed either.
        if (!drawn || !card) return;
        // The card change leads the list and the transforms follow it. They point at the tier-6
        // card rather than at the drawn name, so ahead of the change they would meet the card's
        // old kind.
        std::vector<EventPtr> events{card_change(6, drawn->name)};

        std::vector<std::shared_ptr<Token>> pieces = ordered_tokens(*run);
        // The shuffle decides ties: min_element returns the first of equal tiers, which would
        // otherwise favour tokens early in board order.
        run->random().shuffle(pieces);
        // Tokens outside tiers 1 to 8 cannot be picked. Without this a tier-0 token would always
        // count as the lowest.
        std::erase_if(pieces, [](const std::shared_ptr<Token>& piece) { return piece->_tier < 1 || piece->_tier > 8; });
        // Each round takes the lowest token that is left, so with `_power` 3 and tiers 5, 1, 2, 1
        // the two 1s and the 2 are chosen. A board with fewer tokens than `_power` ends the loop
        // early.
        for (Stat picked = 0; picked < _power && !pieces.empty(); ++picked) {
            const auto lowest = std::min_element(pieces.begin(), pieces.end(),
                                                 [](const auto& a, const auto& b) { return a->_tier < b->_tier; });
            EventPtr transform = make_event(SOURCE_TYPES::destroyed, TYPES::transform);
            transform->_primary = (*lowest)->as_subject();
            transform->_secondary = card->as_subject();
            events.push_back(std::move(transform));
            // Erasing keeps a token from being picked twice. It comes last because it invalidates
            // the iterator the event was filled from.
            pieces.erase(lowest);
        }
        add_event(power, std::move(events), InsertAt::front());
    }
};

// The tier-1 card becomes a kind of tier 3 (upgraded: 4) that the set does not hold.
class TrebleClef final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("TrebleClef", {T::attain, T::trinket}, 3, 4)};
    TrebleClef() : PowerAbility(kDef) {}

protected:
    void attained(Token& power) override {
        RunContext* run = power.run();
        if (!run) return;
        // The exclusions start with one fixed name and grow by the name of each card in the set,
        // so the draw cannot return a kind already held.
        std::vector<std::string> never{"Violin"};
        for (const std::shared_ptr<Token>& card : run->card_set().set_tokens(true))
            if (card) never.push_back(card->_token_name);
        const std::optional<DrawnCard> drawn = run->records().draw_market_card(saturate_to_int(_power), never);
        run->unlock_emotion("Drunk");
        run->records().generate_seed("treble");
        // Only the card change depends on the draw. The emotion is unlocked and the seed generated
        // even when no kind was left to draw.
        if (drawn) add_event(power, {card_change(1, drawn->name)}, InsertAt::front());
    }
};

// The cards of tiers 1 to 4 (upgraded: 1 to 8) trade their kinds in one cycle.
class RedDragon final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("RedDragon", {T::attain, T::trinket}, 4, 8)};
    RedDragon() : PowerAbility(kDef) {}

protected:
    void attained(Token& power) override {
        RunContext* run = power.run();
        if (!run) return;
        run->records().generate_seed("RedDragon" + flag_text(_upgraded));
        run->unlock_emotion("Drunk");
        // Clones are needed because the loop below overwrites the set's cards one after another.
        // The last step, for one, still needs a card that may have been replaced by then.
        std::vector<std::pair<std::shared_ptr<Token>, int>> copies;
        // Tiers without a card are skipped and the cycle simply closes over those found. The cap
        // of 8 holds even if `_power` has grown beyond it.
        for (int tier = 1; tier <= std::min<Stat>(_power, 8); ++tier)
            if (const std::shared_ptr<Token> card = run->get_token_reference(tier)) copies.emplace_back(card->clone(), tier);
        run->random().shuffle(copies);
        // A lone card would only be written back onto itself, so a cycle needs at least two.
        if (copies.size() < 2) return;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            const auto& [copy, from] = copies[i];
            // Each copy goes to the tier of the next one, and the modulo sends the last to the
            // first. If the shuffle gives tiers 3, 1, 4, 2, then card 3 goes to tier 1, 1 to 4, 4
            // to 2 and 2 to 3, so no card stays at its own tier.
            const int into = copies[(i + 1) % copies.size()].second;
            run->card_set().reset_card(into, *copy);
            // The card is looked up again after the reset so that the text appears on what now
            // stands at that tier. The number shown is the tier the kind came from.
            if (const std::shared_ptr<Token> card = run->get_token_reference(into))
                card->show_text(text(power, "TEXT_LEVEL") + " " + std::to_string(from));
        }
    }
};

// Every token below or above tier 8 is destroyed, then a tier-8 token is made (upgraded: 3).
class SuperEight final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {
        power_kind("SuperEight", {T::attain, T::trinket}), 0, {}, 1, 3};
    SuperEight() : PowerAbility(kDef) {}

protected:
    void attained(Token& power) override {
        RunContext* run = power.run();
        if (!run) return;
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& piece : ordered_tokens(*run)) {
            // Consumable and combineable pieces stay on the board whatever their tier, as do
            // tokens already at tier 8.
            if (piece->has_tag(T::consumeable) || piece->has_tag(T::combineable) || piece->_tier == 8) continue;
            EventPtr destroy = make_event(SOURCE_TYPES::appear, TYPES::destroy);
            destroy->_primary = piece->as_subject();
            events.push_back(std::move(destroy));
        }
        EventPtr eight = make_event(SOURCE_TYPES::persistent, TYPES::create);
        eight->_payload = 8;
        eight->_source_token = power.as_subject();
        // The pointer is copied into the list, not moved, because the loop below still clones from
        // it. The creations stand behind all the destructions, so the old tokens go first.
        events.push_back(eight);
        for (int i = 1; i < count(); ++i) events.push_back(eight->clone());
        add_event(power, std::move(events), InsertAt::front());
    }
};

// One pack of the set that is not fully researched gains research points.
class Scientist final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("Scientist", {T::attain, T::trinket}, 5, 15)};
    Scientist() : PowerAbility(kDef) {}

protected:
    void attained(Token& power) override {
        RunContext* run = power.run();
        const Manifest* catalogue = run ? run->card_set().catalogue() : nullptr;
        if (!catalogue) return;
        std::vector<std::shared_ptr<Token>> cards = run->card_set().set_tokens(false);
        // The first card in shuffled order whose pack can still gain points wins. A pack with
        // several cards in the set therefore has more chances than a pack with one.
        run->random().shuffle(cards);
        for (const std::shared_ptr<Token>& card : cards) {
            const std::optional<std::string> pack = card ? catalogue->get_pack_for_token(card->_token_name) : std::nullopt;
            if (!pack) continue;
            const std::shared_ptr<Token> research = run->find_persistent(*pack);
            // A pack with no persistent in the run counts as not fully researched and may be
            // chosen.
            if (research && research->_countdown >= Persistent::kMaxResearchValue) continue;
            EventPtr points = make_event(SOURCE_TYPES::appear, TYPES::research);
            points->_primary = card->as_subject();
            points->_damage = _power;
            add_event(power, {std::move(points)}, InsertAt::end());
            // Leaving here limits the gain to one pack. If every pack is at its maximum, the loop
            // runs out and nothing is queued.
            return;
        }
    }
};

// Brings a Kiwifruit (upgraded: and Grapes); whoever eats either climbs `_power` tiers.
class Tanghulu final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {
        power_kind("Tanghulu", {T::attain, T::trinket, T::after_passive}, 1, 2)};
    Tanghulu() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::consume || !event->_active) return;
        const std::shared_ptr<Token> eaten = piece_of(*run, event->_secondary);
        // Either fruit counts, wherever it came from: a plain power also answers to Grapes, though
        // it does not bring them itself.
        if (!eaten || (eaten->_token_name != "Kiwifruit" && eaten->_token_name != "Grapes")) return;
        EventPtr climb = make_event(SOURCE_TYPES::appear, TYPES::buff);
        climb->_primary = event->_primary;
        climb->_payload = BUFF_TYPES::level_up;
        // For this buff the damage field carries the number of tiers to climb.
        climb->_damage = _power;
        add_event(power, {std::move(climb)}, InsertAt::end());
    }

protected:
    void attained(Token& power) override {
        EventPtr kiwi = make_event(SOURCE_TYPES::persistent, TYPES::create);
        kiwi->_payload = "Kiwifruit";
        kiwi->_source_token = power.as_subject();
        std::vector<EventPtr> fruit{kiwi};
        if (_upgraded) {
            // Cloning keeps the source token, so only the payload has to change. This is why the
            // kiwi event is copied into the list above and not moved.
            EventPtr grapes = kiwi->clone();
            grapes->_payload = "Grapes";
            fruit.push_back(std::move(grapes));
        }
        add_event(power, std::move(fruit), InsertAt::end());
    }
};

}  // namespace
}  // namespace tierfall

// The classes live in an unnamed namespace, so no other file can name them and their registration
// has to stay here. Each string equals the name in the class's kDef; keep the two in step when
// renaming.
REGISTER_PERSISTENT("TeaCeremony", tierfall::TeaCeremony)
REGISTER_PERSISTENT("PuttPutt", tierfall::PuttPutt)
REGISTER_PERSISTENT("SolarFarm", tierfall::SolarFarm)
REGISTER_PERSISTENT("RetroGaming", tierfall::RetroGaming)
REGISTER_PERSISTENT("Sixes", tierfall::Sixes)
REGISTER_PERSISTENT("TrebleClef", tierfall::TrebleClef)
REGISTER_PERSISTENT("RedDragon", tierfall::RedDragon)
REGISTER_PERSISTENT("SuperEight", tierfall::SuperEight)
REGISTER_PERSISTENT("Scientist", tierfall::Scientist)
REGISTER_PERSISTENT("Tanghulu", tierfall::Tanghulu)
