// The powers that act at the market's moments: once when taken, after each token bought, or (Boo,
// which only a mirror makes) once every turn.
#include <algorithm>
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/market/persistent.hpp"
#include "rules/persistents/power.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// Up to five random tokens below tier 8 level up by `_power`.
class OneUp final : public PowerAbility {
public:
    static constexpr std::size_t kLevelled = 5;
    static constexpr PowerDef kDef = {power_kind("1Up", {T::attain, T::trinket}, 1, 2)};
    OneUp() : PowerAbility(kDef) {}

protected:
    void attained(Token& power) override {
        RunContext* run = power.run();
        if (!run) return;
        std::vector<std::shared_ptr<Token>> pieces = ordered_tokens(*run);
        run->random().shuffle(pieces);
        std::vector<EventPtr> ups;
        for (const std::shared_ptr<Token>& piece : pieces) {
            if (ups.size() >= kLevelled) break;
            if (piece->has_tag(T::consumeable) || piece->has_tag(T::combineable) || piece->_tier >= 8) continue;
            ups.push_back(buff_event(piece->as_subject(), BUFF_TYPES::level_up, _power));
        }
        add_event(power, std::move(ups), InsertAt::front());
    }
};

// `_power` random pack cards of the set that are not upgraded yet become upgraded.
class MagicWand final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("MagicWand", {T::attain, T::trinket}, 2, 4)};
    MagicWand() : PowerAbility(kDef) {}

protected:
    void attained(Token& power) override {
        RunContext* run = power.run();
        if (!run) return;
        std::vector<std::shared_ptr<Token>> cards = run->card_set().set_tokens(false);
        run->random().shuffle(cards);
        std::vector<EventPtr> events;
        Stat taken = 0;
        for (const std::shared_ptr<Token>& card : cards) {
            if (taken >= _power) break;
            if (!card || card->_upgraded) continue;
            EventPtr sparkle = make_event(SOURCE_TYPES::destroyed, TYPES::animate);
            sparkle->_payload = "Upgrade";
            sparkle->_primary = card->as_subject();
            EventPtr upgrade = make_event(SOURCE_TYPES::destroyed, TYPES::upgrade);
            upgrade->_primary = card->as_subject();
            upgrade->_animate = false;
            events.push_back(std::move(sparkle));
            events.push_back(std::move(upgrade));
            ++taken;
        }
        add_event(power, std::move(events), InsertAt::front());
    }
};

// Every Cocktail gains `_power` damage (one is made when none is on the board). While held, a
// Cocktail eaten adds to the eater's damage for good (the Cocktail asks whether it is held).
class Mixologist final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("Mixologist", {T::attain, T::trinket}, 10, 30), 0, {}, 1, 2, {"Cocktail"}};
    Mixologist() : PowerAbility(kDef) {}

protected:
    void attained(Token& power) override {
        add_event(power, {craft_event("Cocktail", _power, SOURCE_TYPES::persistent)}, InsertAt::end());
    }
};

// A token bought whose tier is already on the board brings `_power` more pieces of that tier.
class Bowling final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("Bowling", {T::card_selected, T::trinket}, 1, 2)};
    Bowling() : PowerAbility(kDef) {}

protected:
    void act(Token& power, const std::any& misc) override {
        RunContext* run = power.run();
        const auto* bought = std::any_cast<std::vector<std::shared_ptr<Token>>>(&misc);
        if (!run || !bought || bought->empty() || !bought->front()) return;
        const int tier = bought->front()->_tier;
        const std::vector<std::shared_ptr<Token>> pieces = ordered_tokens(*run);
        if (std::none_of(pieces.begin(), pieces.end(), [&](const auto& piece) { return piece->_tier == tier; })) return;
        EventPtr pins = create_event(Subject(static_cast<std::int64_t>(tier)), SOURCE_TYPES::persistent,
                                     saturate_to_int(_power));
        pins->_text = text(power, "TEXT_CREATE");
        add_event(power, {std::move(pins)}, InsertAt::front());
    }
};

// At every turn's end, one random helpful deed.
class Boo final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("Boo", {T::end_passive, T::trinket})};
    Boo() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (run && event->_type == TYPES::turn_end) run->pieces().do_something_helpful(power.as_subject());
    }
};

// Plain: becomes an upgraded copy of the next upgraded power taken. Upgraded: becomes an upgraded
// copy of the first power held, or an upgraded Boo when no other power came before it.
class MagicMirror final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("MagicMirror", {T::attain, T::ability_selected, T::trinket})};
    MagicMirror() : PowerAbility(kDef) {}

    void callback(Token& mirror, const Subject& payload) override {
        RunContext* run = mirror.run();
        const std::shared_ptr<Token> model = run ? run->subject_piece(payload) : nullptr;
        if (!model) return;
        mirror.morph();
        turn_into(mirror, model->_token_name);
    }

protected:
    void attained(Token& mirror) override { copy_first_power(mirror); }

    void act(Token& mirror, const std::any& misc) override {
        const auto* taken = std::any_cast<std::shared_ptr<Persistent>>(&misc);
        if (!taken || !*taken || taken->get() == &mirror) return;
        if ((*taken)->_upgraded) {
            EventPtr become = make_event(SOURCE_TYPES::persistent, TYPES::callback);
            become->_primary = mirror.as_subject();
            become->_payload = (*taken)->as_subject();
            add_event(mirror, {std::move(become)}, InsertAt::end());
            return;
        }
        copy_first_power(mirror);
    }

private:
    void copy_first_power(Token& mirror) {
        RunContext* run = mirror.run();
        if (!run || !_upgraded) return;
        std::string model = "MagicMirror";
        for (const std::shared_ptr<Token>& held : run->held_persistents())
            if (held && held->has_tag(T::trinket)) {
                model = held->_token_name;
                break;
            }
        mirror.morph();
        if (model == "MagicMirror") {
            run->unlock_emotion("Wacky");
            model = "Boo";
        }
        turn_into(mirror, model);
    }

    // The mirror is set up again as the named power, upgraded; a power that acts when taken acts
    // at once. The mirror's own ability ends here.
    static void turn_into(Token& mirror, const std::string& name) {
        const std::shared_ptr<TokenAbility> kept = mirror._token_ability;
        mirror.setup(mirror.source, name, 0, true);
        if (mirror.has_tag(T::attain) && mirror._token_ability) mirror._token_ability->take_action(mirror, {});
    }
};

}  // namespace
}  // namespace tierfall

REGISTER_PERSISTENT("1Up", tierfall::OneUp)
REGISTER_PERSISTENT("MagicWand", tierfall::MagicWand)
REGISTER_PERSISTENT("Mixologist", tierfall::Mixologist)
REGISTER_PERSISTENT("Bowling", tierfall::Bowling)
REGISTER_PERSISTENT("Boo", tierfall::Boo)
REGISTER_PERSISTENT("MagicMirror", tierfall::MagicMirror)
