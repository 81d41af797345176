// The powers that do their work once a turn, when they hear the turn's end: they swap dishes,
// craft drinks, feed Strawberries, destroy and re-create tokens, and copy exhausted tokens at the
// end of a wave.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/core/dishes.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/persistents/power.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

bool is_item(const Token& piece) { return piece.has_tag(T::consumeable) || piece.has_tag(T::combineable); }

// The board's tokens that are neither consumable nor combineable, in board order.
std::vector<std::shared_ptr<Token>> board_figures(const RunContext& run) {
    // Callers get a list of their own, so they may shuffle it without touching the board's order.
    std::vector<std::shared_ptr<Token>> figures;
    for (const std::shared_ptr<Token>& piece : ordered_tokens(run))
        if (!is_item(*piece)) figures.push_back(piece);
    return figures;
}

// Up to `_power` dishes on the board turn into other dishes.
class RecyclingPlant final : public PowerAbility {
public:
    // These names are barred only as results. The food being replaced is not checked against them.
    static constexpr std::array<std::string_view, 4> kExcluded = {"Wine", "Champagne", "Sake", "Prosecco"};
    static constexpr PowerDef kDef = {power_kind("RecyclingPlant", {T::end_passive, T::trinket, T::start_game}, 1, 2)};
    RecyclingPlant() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::turn_end) return;
        std::vector<std::shared_ptr<Token>> foods;
        for (const std::shared_ptr<Token>& piece : ordered_tokens(*run))
            if (piece->has_tag(T::consumeable)) foods.push_back(piece);
        run->random().shuffle(foods);
        std::vector<EventPtr> changes;
        for (const std::shared_ptr<Token>& food : foods) {
            // The limit counts changes queued, not foods looked at, so a consumable that is not a
            // dish does not use up a place.
            if (static_cast<Stat>(changes.size()) >= _power) break;
            if (!is_dish_name(food->_token_name)) continue;
            // Each food shuffles its own copy of the names, which makes the first fitting one a
            // random choice. Two foods may turn into the same dish.
            std::vector<std::string_view> dishes(kDishesNames.begin(), kDishesNames.end());
            run->random().shuffle(dishes);
            const auto into = std::find_if(dishes.begin(), dishes.end(), [&](std::string_view dish) {
                return dish != food->_token_name && std::find(kExcluded.begin(), kExcluded.end(), dish) == kExcluded.end();
            });
            if (into == dishes.end()) continue;
            EventPtr change = make_event(SOURCE_TYPES::countdown, TYPES::transform);
            change->_primary = food->as_subject();
            change->_secondary = run->get_spawnable_reference(*into)->as_subject();
            change->_animate = true;
            changes.push_back(std::move(change));
        }
        add_event(power, std::move(changes), InsertAt::front());
    }
};

// A Whiskey or a Cocktail is crafted (upgraded: one of each).
class Ribbet final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("Ribbet", {T::end_passive, T::trinket})};
    Ribbet() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::turn_end) return;
        std::vector<std::string> drinks = {"Whiskey", "Cocktail"};
        // Shuffling and then cutting the list to one entry picks a drink at random. The upgraded
        // power keeps both and makes no random draw.
        if (!_upgraded) {
            run->random().shuffle(drinks);
            drinks.resize(1);
        }
        std::vector<EventPtr> crafts;
        for (std::string& drink : drinks) crafts.push_back(craft_event(std::move(drink), 1, SOURCE_TYPES::persistent));
        add_event(power, std::move(crafts), InsertAt::front());
    }
};

// The spawner's token (upgraded: every token on the board too) eats a Strawberry.
class StrawberryPie final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("StrawberryPie", {T::start_passive, T::trinket}, 1, 2)};
    StrawberryPie() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::turn_end) return;
        std::vector<Subject> eaters;
        // The spawner's token is addressed through the spawner, not as a board piece, and only
        // while there is one.
        if (run->pieces().spawner_piece()) eaters.emplace_back(SpawnerSubject{});
        // Consumable and combineable pieces never eat, since board_figures leaves them out.
        if (_upgraded)
            for (const std::shared_ptr<Token>& piece : board_figures(*run)) eaters.push_back(piece->as_subject());
        // With nobody to feed, the throw is not queued either.
        if (eaters.empty()) return;
        const Subject strawberry = run->get_spawnable_reference("Strawberry")->as_subject();
        // One throw covers all the eaters and comes ahead of the meals, which are queued one per
        // eater. Three eaters give four events.
        std::vector<EventPtr> events{throw_event("Strawberry", eaters, true)};
        for (const Subject& eater : eaters) {
            EventPtr meal = feed_event(eater, strawberry);
            meal->_source_type = SOURCE_TYPES::passive;
            events.push_back(std::move(meal));
        }
        add_event(power, std::move(events), InsertAt::front());
    }
};

// Up to `_power` movable tokens are destroyed and made again on a random cell.
class Supervillain final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("Supervillain", {T::end_passive, T::trinket}, 1, 2)};
    Supervillain() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        // The tokens are not chosen yet. Queuing a callback at the end puts the choice off, so it
        // is made from the board as it stands when the callback runs, after the events queued
        // ahead of it.
        if (event->_type == TYPES::turn_end) add_event(power, {own_callback(power)}, InsertAt::end());
    }

    void callback(Token& power, const Subject&) override {
        RunContext* run = power.run();
        if (!run) return;
        std::vector<std::shared_ptr<Token>> figures = board_figures(*run);
        run->random().shuffle(figures);
        std::vector<EventPtr> events;
        // A counter of its own is needed because each token adds two events, so the length of the
        // list would reach the limit too early.
        Stat picked = 0;
        for (const std::shared_ptr<Token>& piece : figures) {
            if (picked >= _power) break;
            // Immovable tokens are passed over without counting. With `_power` 2 and three tokens,
            // one of them immovable, the other two are both chosen and four events result.
            if (piece->has_tag(T::immovable)) continue;
            // Each destruction is directly followed by the creation of the same token, so a token
            // is gone before it is made again.
            events.push_back(destroy_event(*piece, SOURCE_TYPES::passive));
            events.push_back(create_event(piece->as_subject(), SOURCE_TYPES::passive));
            ++picked;
        }
        add_event(power, std::move(events), InsertAt::front());
    }
};

// At the end of each wave up to `_power` exhausted tokens are copied.
class Surfer final : public PowerAbility {
public:
    static constexpr PowerDef kDef = {power_kind("Surfer", {T::end_passive, T::trinket}, 2, 16)};
    Surfer() : PowerAbility(kDef) {}

    void event_check(Token& power, const EventPtr& event, const InsertAt&) override {
        RunContext* run = power.run();
        if (!run || event->_type != TYPES::turn_end) return;
        // A wave counts as over when no enemies are left to send. In the endgame the power does
        // nothing.
        if (run->records().enemies_to_send() != 0 || run->records().is_endgame()) return;
        std::vector<std::shared_ptr<Token>> pieces = ordered_tokens(*run);
        // The shuffle matters when more tokens are exhausted than `_power` allows: with five
        // exhausted, the plain power copies a random two and the upgraded one, with its limit of
        // 16, copies all five.
        run->random().shuffle(pieces);
        std::vector<EventPtr> copies;
        for (const std::shared_ptr<Token>& piece : pieces) {
            if (static_cast<Stat>(copies.size()) >= _power) break;
            // An inactive token is an exhausted one. Active tokens are skipped without using up
            // the limit, and consumables are not excluded here as they are in Supervillain.
            if (!piece->_active) copies.push_back(create_event(piece->as_subject(), SOURCE_TYPES::passive));
        }
        add_event(power, std::move(copies), InsertAt::front());
    }
};

}  // namespace
}  // namespace tierfall

// A new power in this file needs its own line here, outside the namespaces, with the class name
// fully qualified.
REGISTER_PERSISTENT("RecyclingPlant", tierfall::RecyclingPlant)
REGISTER_PERSISTENT("Ribbet", tierfall::Ribbet)
REGISTER_PERSISTENT("StrawberryPie", tierfall::StrawberryPie)
REGISTER_PERSISTENT("Supervillain", tierfall::Supervillain)
REGISTER_PERSISTENT("Surfer", tierfall::Surfer)
