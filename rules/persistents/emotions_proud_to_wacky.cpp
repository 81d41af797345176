// The emotions from Proud to Wacky (the frame is emotion_ability.hpp).
#include <algorithm>
#include <any>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/persistents/emotion_ability.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;
using Pieces = std::vector<std::shared_ptr<Token>>;

// False for an empty list, so a set without pack cards fails each test made with it.
bool has_any_tag(const Pieces& pieces, T tag) {
    return std::any_of(pieces.begin(), pieces.end(), [tag](const std::shared_ptr<Token>& piece) { return piece->has_tag(tag); });
}

// ---- Voided by the player's mishaps --------------------------------------------------------------

// Never hit before wave 8: two powers of the packs played.
class Proud final : public EmotionAbility {
public:
    // The enemy_attack tag is what brings the hits to listen.
    static constexpr KindDef kDef = emotion_def("Proud", {T::emotion, T::enemy_attack}, 1);
    // The payout takes its number of powers from here and not from the emotion's power.
    static constexpr std::size_t kPowers = 2;
    Proud() : EmotionAbility(kDef) {}

private:
    // Every hit whiffs on it, also after the payout.
    void listen(Token& persistent, const std::any&) override { void_emotion(persistent); }
    void pay_out(Token&, RunContext& run, Emotions& screen) override {
        std::vector<std::string> powers = shuffled_pack_powers(run);
        // The smaller of the two sizes is needed because resize would otherwise fill a short list
        // with empty names: one power in the packs gives one, none gives none.
        powers.resize(std::min(powers.size(), kPowers));
        // Cutting a shuffled list gives different entries without a second draw. Each power comes
        // not upgraded, takes its attain action if it has one, and is gained at once without the
        // queue.
        for (const std::string& power : powers) gain_power(run, power, false, true);
        say(run, screen, "TEXT_GAIN_POWER");
    }
};

// Never rerolled before wave 8: a Joker.
class Suspicious final : public EmotionAbility {
public:
    // The reroll tag is what brings the rerolls to listen.
    static constexpr KindDef kDef = emotion_def("Suspicious", {T::emotion, T::reroll}, 1);
    Suspicious() : EmotionAbility(kDef) {}

    std::vector<std::string> get_others() override { return {"Joker"}; }

private:
    // There is no test for being active, so each further reroll shows the whiff on the emotion
    // again, unlike Blessed, which reacts once.
    void listen(Token& persistent, const std::any&) override { void_emotion(persistent); }
    // Replaces the plain whiff of the frame, adding the emotion's own animation before the text.
    void voided(Token& persistent, RunContext& run, Emotions& screen) override {
        persistent.act_animation();
        whiff(run, screen);
    }
    // No condition is checked here: a reroll has already made the emotion inactive, and an
    // inactive one goes to voided instead.
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        say(run, screen, "KEYWORD_CREATE");
        persistent.add_events({create_event("Joker", SOURCE_TYPES::persistent, 1)});
    }
};

// Exactly 20 enemies killed before wave 8 (an overkill does not count): an upgraded power.
class Sick final : public CountingEmotion {
public:
    // The die_enemy tag brings each death to listen, and the 20 below is the count it works off.
    static constexpr KindDef kDef = emotion_def("Sick", {T::emotion, T::die_enemy});
    Sick() : CountingEmotion(kDef, 20) {}

private:
    // Voided by its failed payout: nothing more.
    void voided(Token&, RunContext&, Emotions&) override {}
    void listen(Token& persistent, const std::any& misc) override {
        // The pointer form of any_cast gives null for any other content instead of throwing. The
        // type must match exactly, so a pointer to a base of Enemy would not be counted.
        const auto* enemy = std::any_cast<std::shared_ptr<Enemy>>(&misc);
        // The order guards each step: the cast must have worked and the enemy must exist before
        // its health is read. A death at exactly 0 counts, one at -3 does not.
        if (persistent._active && enemy && *enemy && (*enemy)->_health == 0) count_one(persistent);
    }
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        // On a missed count, failed has shown the whiff and voided the emotion, which is why
        // voided has nothing left to add.
        if (failed(persistent, run, screen)) return;
        // The list is already shuffled, so taking its first entry is a random choice.
        const std::vector<std::string> powers = shuffled_pack_powers(run);
        // front may not be called on an empty list, hence the test. The first flag asks for the
        // upgraded power, the second for its attain action.
        if (!powers.empty()) gain_power(run, powers.front(), true, true);
        say(run, screen, "TEXT_GAIN_POWER");
    }
};

// ---- Cards ---------------------------------------------------------------------------------------

// Pack cards of 5 packs or more: every pack card is upgraded.
class Quiet final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Quiet", {T::emotion});
    // Used both in the description and in the payout, so the number shown and the number needed
    // cannot drift apart.
    static constexpr std::size_t kPacks = 5;
    Quiet() : EmotionAbility(kDef) {}

    // In a run, with the packs counted so far.
    std::string get_description(Token& persistent) override {
        std::string text = EmotionAbility::get_description(persistent);
        // Without a run or a catalogue the packs cannot be counted, and the plain text is
        // returned. Otherwise the count is taken afresh at each call, so three packs read "(3/5)".
        if (RunContext* run = persistent.run(); run && run->card_set().catalogue())
            text += "(" + std::to_string(packs(*run)) + "/" + std::to_string(kPacks) + ")";
        return text;
    }

private:
    static std::size_t packs(RunContext& run) {
        // The set keeps each pack once, however many cards come from it, and basics add nothing.
        // Five cards of one pack and three of another count as 2.
        std::set<std::string> seen;
        for (const std::shared_ptr<Token>& card : set_cards(run, false))
            if (const auto pack = pack_of(run, card->_token_name)) seen.insert(*pack);
        return seen.size();
    }
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        if (packs(run) < kPacks) return whiff(run, screen);
        say(run, screen, "KEYWORD_UPGRADE");
        // Cards upgraded earlier are skipped by upgrade_events, so they get neither a flight nor
        // an event.
        persistent.add_events(upgrade_events(set_cards(run, false)));
    }
};

// The pack cards of tiers 5 and 7 are upgraded.
class StarStruck final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("StarStruck", {T::emotion});
    StarStruck() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        Pieces cards = set_cards(run, false);
        // At most two cards remain, the tier-5 one first. A basic number on either tier is already
        // gone from the list.
        std::erase_if(cards, [](const std::shared_ptr<Token>& card) { return card->_tier != 5 && card->_tier != 7; });
        say(run, screen, "KEYWORD_UPGRADE");
        persistent.add_events(upgrade_events(cards));
    }
};

// A pack card that appears, one that destroys and one that supports: the SlotMachine power.
class Risky final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Risky", {T::emotion});
    Risky() : EmotionAbility(kDef) {}

    std::vector<std::string> get_others() override { return {"_SlotMachine"}; }

private:
    void pay_out(Token&, RunContext& run, Emotions& screen) override {
        const Pieces cards = set_cards(run, false);
        // The three tags may come from different cards or from the same one: a single card tagged
        // with all three is enough.
        if (!has_any_tag(cards, T::appear) || !has_any_tag(cards, T::destroy) || !has_any_tag(cards, T::support))
            return whiff(run, screen);
        // Neither upgraded nor given its attain action, unlike the powers gained from Proud and
        // Sick.
        gain_power(run, "SlotMachine", false, false);
        say(run, screen, "TEXT_GAIN_POWER");
    }
};

// The tier-3 card can be neither destroyed nor exhausted.
class Safe final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Safe", {T::emotion});
    Safe() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        const std::shared_ptr<Token> card = run.get_token_reference(3);
        // A tier without a card, or a card without an ability, has nothing to carry the tags.
        if (card && card->_token_ability) {
            const std::string attribute = run.translate("ATTRIBUTE_INVINCIBLE_AND_UNEXHAUSTABLE");
            run.records().x_log("LOG_FORMAT_GIVE", attribute, persistent.as_subject(), card->as_subject());
            TokenAbility& kind = *card->_token_ability;
            // Changes the card's own ability in place, without an event. The two lists are tested
            // separately: a tag the kind already has is not doubled in _tags but is still noted in
            // _added_tags. The qualified has_tag is the free function that searches a list.
            for (const T tag : {T::invincible, T::unexhaustable}) {
                if (!kind.has_tag(tag)) kind._tags.push_back(tag);
                if (!tierfall::has_tag(kind._added_tags, tag)) kind._added_tags.push_back(tag);
            }
            kind._added_text.push_back(attribute);
        }
        say(run, screen, "TEXT_PROTECTED");
    }
};

// The tier-4 and tier-5 cards change places; Drunk is unlocked.
class Silly final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Silly", {T::emotion});
    Silly() : EmotionAbility(kDef) {}

private:
    void pay_out(Token&, RunContext& run, Emotions& screen) override {
        run.unlock_emotion("Drunk");
        // A cycle of two tiers is a plain swap. It is done at once, so no events are queued.
        rotate_cards(run, {4, 5});
        say(run, screen, "BUTTON_SWAP");
    }
};

// An attacking or infecting tier-3 card deals 3 more.
constexpr CardBuffRow kTired{emotion_def("Tired", {T::emotion}, 3), 3, BUFF_TYPES::base_damage, "KEYWORD_IMPROVE"};
using Tired = CardBuffEmotion<kTired>;

// A pack tier-4 card researches its pack by 5.
class Smart final : public EmotionAbility {
public:
    // The power is the amount of research passed to the event.
    static constexpr KindDef kDef = emotion_def("Smart", {T::emotion}, 5);
    Smart() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        const std::shared_ptr<Token> card = run.get_token_reference(4);
        // A basic number belongs to no pack, so there would be nothing to research.
        if (!card || is_basic_name(card->_token_name)) return whiff(run, screen);
        say(run, screen, "KEYWORD_RESEARCH");
        persistent.add_events({research_event(*card, _power)});
    }
};

// ---- Board pieces --------------------------------------------------------------------------------

// Every attacker, then every infecter, on the board deals 5 more, for good.
constexpr BoardBuffRow kSleepy{emotion_def("Sleepy", {T::emotion}, 5), BUFF_TYPES::permanent_damage};
using Sleepy = BoardBuffEmotion<kSleepy>;

// Every appear piece on the board fires all its hooks.
class Solemn final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Solemn", {T::emotion});
    Solemn() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        Pieces appearing = ordered_tokens(run);
        // The tag is read from the pieces on the board, not from the set's cards.
        std::erase_if(appearing, [](const std::shared_ptr<Token>& piece) { return !piece->has_tag(T::appear); });
        if (appearing.empty()) return whiff(run, screen);
        say(run, screen, "KEYWORD_TRIGGER");
        // One flight covers all the pieces, then each is triggered once in the order of the list:
        // four pieces give one flight and four triggers.
        persistent.add_events(trigger_all_events(appearing, 1, SOURCE_TYPES::appear));
    }
};

// Every pack card and board piece whose damage is a multiple of 4 deals 4 more, for good.
class Sweaty final : public EmotionAbility {
public:
    // The 4 serves twice, as the divisor the damage is tested with and as the amount gained.
    // Changing it changes both, and it must not be 0.
    static constexpr KindDef kDef = emotion_def("Sweaty", {T::emotion}, 4);
    Sweaty() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        Pieces candidates = set_cards(run, false);
        // Gives the cards the same filter that board_pieces applies below when called with true,
        // so consumables and ingredients stay out of both halves.
        std::erase_if(candidates, [](const std::shared_ptr<Token>& card) {
            return card->has_tag(T::consumeable) || card->has_tag(T::combineable);
        });
        const Pieces on_board = board_pieces(run, true);
        // Cards come first and board pieces after them, and the buffs are queued in that order.
        candidates.insert(candidates.end(), on_board.begin(), on_board.end());
        std::vector<EventPtr> buffs;
        for (const std::shared_ptr<Token>& piece : candidates) {
            if (!attacks_or_infects(*piece)) continue;
            const Stat damage = piece->get_damage();
            // The first half is needed because 0 is a multiple of 4 too. Damage of 12 passes and
            // becomes 16, while 10 and 0 gain nothing.
            if (damage > 0 && damage % _power == 0)
                buffs.push_back(buff_event(piece->as_subject(), BUFF_TYPES::permanent_damage, _power));
        }
        pay_or_whiff(persistent, run, screen, std::move(buffs), "KEYWORD_IMPROVE");
    }
};

// ---- Powers --------------------------------------------------------------------------------------

// The first power not upgraded turns into a MagicMirror, in its place.
class Wacky final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Wacky", {T::emotion}, 1);
    Wacky() : EmotionAbility(kDef) {}

private:
    void pay_out(Token&, RunContext& run, Emotions& screen) override {
        for (const std::shared_ptr<Token>& power : run.held_persistents()) {
            // The trinket tag picks the powers out of the held persistents; whatever lacks it is
            // passed over.
            if (!power || !power->has_tag(T::trinket) || power->_upgraded) continue;
            say(run, screen, "TEXT_TRANSFORMED");
            // The same token object is set up again as another kind, so it keeps its position
            // among the held persistents and its source.
            power->setup(power->source, "MagicMirror", 0, false);
            // The ready state was reached as the former power, so it is cleared and then checked
            // again for the new kind.
            if (power->_is_ready) {
                power->_is_ready = false;
                power->status_check();
            }
            power->act_animation();
            // Leaves at the first match, so one power at most is changed and the loop does not go
            // on over a list it has just altered.
            return;
        }
    }
};

}  // namespace
}  // namespace tierfall

// As the classes sit in an unnamed namespace, they can only be registered here. Each string is the
// same as the name in the kind's row, and the two must stay equal.
REGISTER_PERSISTENT("Proud", tierfall::Proud)
REGISTER_PERSISTENT("Quiet", tierfall::Quiet)
REGISTER_PERSISTENT("Risky", tierfall::Risky)
REGISTER_PERSISTENT("Safe", tierfall::Safe)
REGISTER_PERSISTENT("Sick", tierfall::Sick)
REGISTER_PERSISTENT("Silly", tierfall::Silly)
REGISTER_PERSISTENT("Sleepy", tierfall::Sleepy)
REGISTER_PERSISTENT("Smart", tierfall::Smart)
REGISTER_PERSISTENT("Solemn", tierfall::Solemn)
REGISTER_PERSISTENT("StarStruck", tierfall::StarStruck)
REGISTER_PERSISTENT("Suspicious", tierfall::Suspicious)
REGISTER_PERSISTENT("Sweaty", tierfall::Sweaty)
REGISTER_PERSISTENT("Tired", tierfall::Tired)
REGISTER_PERSISTENT("Wacky", tierfall::Wacky)
