// The emotions from InAwe to Patriotic (the frame is emotion_ability.hpp).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/manifest.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/persistents/emotion_ability.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;
using Pieces = std::vector<std::shared_ptr<Token>>;

// Both draw from the same seed.
constexpr std::string_view kOppressedSeed = "oppressed";

// Two countdown pieces drawn at random (only those whose maximum is above 1) count down from 1.
class InAwe final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("InAwe", {T::emotion}, 2);
    // Goes into each trigger's `_damage`, the field that carries the amount for the max_countdown
    // trigger.
    static constexpr Stat kShortened = 100;
    InAwe() : EmotionAbility(kDef) {}

private:
    // Shuffles the countdown pieces, then walks them until `_power` triggers are built. With
    // `_power` 2 and shuffled maxima 1, 4, 3, 5, the 1 is skipped, 4 and 3 get triggers, and the
    // loop stops before 5.
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        Pieces counting = ordered_tokens(run);
        std::erase_if(counting, [](const std::shared_ptr<Token>& piece) { return !piece->has_tag(T::countdown); });
        run.random().shuffle(counting);
        std::vector<EventPtr> triggers;
        for (const std::shared_ptr<Token>& piece : counting) {
            // The limit counts triggers built, not pieces looked at, so a piece skipped below uses
            // up no place.
            if (static_cast<Stat>(triggers.size()) >= _power) break;
            if (piece->_max_countdown <= 1) continue;
            EventPtr trigger =
                trigger_event(piece->as_subject(), TRIGGER_TYPES::max_countdown, false, SOURCE_TYPES::destroyed);
            trigger->_damage = kShortened;
            triggers.push_back(std::move(trigger));
        }
        // The list may be empty here. It is handed over without a check, whereas Oppressed,
        // PartyReady and Patriotic call `whiff` themselves.
        pay_or_whiff(persistent, run, screen, std::move(triggers), "KEYWORD_COUNTDOWN");
    }
};

// Every buffing food the run spawns gives 2 more.
class Infatuated final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Infatuated", {T::emotion}, 2);
    Infatuated() : EmotionAbility(kDef) {}

private:
    // Walks the card set's spawnable references instead of the board, so a food gets its buff
    // event even when no such piece has been placed.
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        std::vector<EventPtr> buffs;
        for (const std::shared_ptr<Token>& food : run.card_set().spawnable_references()) {
            // The null test has to come first because the tag tests dereference the pointer. A
            // food needs both tags: a consumeable without the buff tag is passed over.
            if (!food || !food->has_tag(T::consumeable) || !food->has_tag(T::buff)) continue;
            buffs.push_back(buff_event(food->as_subject(), BUFF_TYPES::base_damage, _power, SOURCE_TYPES::destroyed, false));
        }
        pay_or_whiff(persistent, run, screen, std::move(buffs), "KEYWORD_IMPROVE");
    }
};

// Every attacker and infecter on the board strikes once more, for good.
constexpr BoardBuffRow kMischievous{emotion_def("Mischievous", {T::emotion}, 1), BUFF_TYPES::permanent_multistrike};
using Mischievous = BoardBuffEmotion<kMischievous>;

// Every tier-7 piece turns into a random tier-9 token.
class Nervous final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Nervous", {T::emotion}, 1);
    // The distance from tier 7 to tier 9. It is passed in place of `_power`, so changing the power
    // does not change how far a piece rises.
    static constexpr Stat kLevels = 2;
    Nervous() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        std::vector<EventPtr> buffs;
        // The tier must be exactly 7. With pieces of tiers 6, 7, 7 and 8, two buff events are
        // built and the other two pieces stay as they are.
        for (const std::shared_ptr<Token>& piece : ordered_tokens(run))
            if (piece->_tier == 7)
                buffs.push_back(buff_event(piece->as_subject(), BUFF_TYPES::level_up_9, kLevels, SOURCE_TYPES::persistent));
        pay_or_whiff(persistent, run, screen, std::move(buffs), "TEXT_LEVELUP");
    }
};

// Every basic card becomes a converted enemy of its tier.
class Oppressed final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Oppressed", {T::emotion});
    Oppressed() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        // Comes before the early return, so the seed is generated even when the emotion whiffs.
        // Patriotic uses the same key in the same way.
        run.records().generate_seed(kOppressedSeed);
        Pieces basics = set_cards(run);
        std::erase_if(basics, [](const std::shared_ptr<Token>& card) { return !is_basic_name(card->_token_name); });
        const Manifest* catalogue = run.card_set().catalogue();
        // The catalogue can be null and is dereferenced just below, so this test must stay ahead
        // of the grouping.
        if (basics.empty() || !catalogue) return whiff(run, screen);
        // Shuffled before the loop, so the order in which cards draw their enemies, and the order
        // of the change events, is random.
        run.random().shuffle(basics);
        const TierGroups enemies = Manifest::group_tiers(catalogue->enemies_pack());
        std::vector<EventPtr> changes;
        for (const std::shared_ptr<Token>& card : basics) {
            const std::vector<TokenEntry>& kinds = enemies.tier(card->_tier);
            // With no enemy of the card's tier there is nothing to index, so that card keeps its
            // kind and the others carry on.
            if (kinds.empty()) continue;
            // The event names the card by its tier, not by pointer. Each card draws on its own and
            // nothing is removed from the group, so the same enemy can be drawn again.
            changes.push_back(card_change_event(card->_tier, kinds[run.random().pick_index(kinds.size())].name, false));
        }
        persistent.add_events(std::move(changes));
        say(run, screen, "KEYWORD_CHANGE");
    }
};

// The piece waiting in the spawner rises 3 tiers (at most to tier 8).
class Overwhelmed final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Overwhelmed", {T::emotion}, 3);
    Overwhelmed() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        say(run, screen, "TEXT_LEVELUP");
        // The target is the spawner slot itself, not a piece looked up beforehand. The full
        // `_power` is passed; the limit of tier 8 is not applied in this method.
        persistent.add_events({buff_event(SpawnerSubject{}, BUFF_TYPES::level_up, _power, SOURCE_TYPES::persistent)});
    }
};

// One food on the board fills the board with copies; several are copied once each.
class PartyReady final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("PartyReady", {T::emotion});
    PartyReady() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        Pieces foods = ordered_tokens(run);
        std::erase_if(foods, [](const std::shared_ptr<Token>& piece) { return !piece->has_tag(T::consumeable); });
        // Must precede the branch below, whose else side would otherwise treat an empty list as
        // several foods and announce a creation.
        if (foods.empty()) return whiff(run, screen);
        say(run, screen, "KEYWORD_CREATE");
        std::vector<EventPtr> creations;
        if (foods.size() == 1) {
            // On a full board one creation is still tried, so the full board is told.
            const int empty = static_cast<int>(empty_cells(run).size());
            // One event carries the whole count: 5 empty cells give 5, and 0 empty cells give
            // max(0, 1) = 1.
            creations.push_back(create_event(foods.front(), SOURCE_TYPES::appear, std::max(empty, 1)));
        } else {
            // One creation per food whatever the number of empty cells: three foods give three
            // events.
            for (const std::shared_ptr<Token>& food : foods) creations.push_back(create_event(food));
        }
        persistent.add_events(std::move(creations));
    }
};

// With every pack card upgraded (or none there): every basic card is upgraded.
class Patriotic final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Patriotic", {T::emotion});
    Patriotic() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        run.records().generate_seed(kOppressedSeed);
        const Pieces cards = set_cards(run);
        // Basic cards are excused here, so they cannot block their own upgrade. One pack card that
        // is not upgraded makes the result false. `all_of` is true for an empty range, so a set of
        // basics alone passes.
        const bool all_upgraded = std::all_of(cards.begin(), cards.end(), [](const std::shared_ptr<Token>& card) {
            return is_basic_name(card->_token_name) || card->_upgraded;
        });
        if (!all_upgraded) return whiff(run, screen);
        say(run, screen, "KEYWORD_UPGRADE");
        std::vector<EventPtr> upgrades;
        for (const std::shared_ptr<Token>& card : cards)
            if (is_basic_name(card->_token_name)) upgrades.push_back(emotion_upgrade(*card));
        persistent.add_events(std::move(upgrades));
    }
};

}  // namespace
}  // namespace tierfall

// These lines stand outside the namespaces, so each class needs its `tierfall::` prefix. Each
// string repeats the name in the class's definition; rename both together.
REGISTER_PERSISTENT("InAwe", tierfall::InAwe)
REGISTER_PERSISTENT("Infatuated", tierfall::Infatuated)
REGISTER_PERSISTENT("Mischievous", tierfall::Mischievous)
REGISTER_PERSISTENT("Nervous", tierfall::Nervous)
REGISTER_PERSISTENT("Oppressed", tierfall::Oppressed)
REGISTER_PERSISTENT("Overwhelmed", tierfall::Overwhelmed)
REGISTER_PERSISTENT("PartyReady", tierfall::PartyReady)
REGISTER_PERSISTENT("Patriotic", tierfall::Patriotic)
