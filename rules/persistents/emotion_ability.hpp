// The emotions: persistents taken from the roulette before wave 3 that pay out once, after the
// market choice before wave 8, from the run's state at that moment (the board, the set's cards,
// the spawner, the enemies, the hearts or the rerolls). An emotion whose condition fails shows
// "TEXT_WHIFF" and changes nothing; one voided before its payout (inactive) pays nothing.
//
// A payout shows its text on the emotions screen and queues its events in front, with the
// emotion as their source; the screen performs them before the next emotion is shown.
#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/event.hpp"
#include "rules/core/kind_def.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/appear_events.hpp"

namespace tierfall {

class Emotions;

// An emotion's row: its tags (emotion first) and its power, the amount its payout uses. An
// emotion is never upgraded, but both editions are given for the info panel.
constexpr KindDef emotion_def(std::string_view name, FixedList<TAG_TYPES, 16> tags, Stat power = 0) {
    return {name, {.tags = tags, .damage = 0, .power = power}, {.tags = tags, .damage = 0, .power = power}};
}

class EmotionAbility : public KindAbility {
public:
    using KindAbility::KindAbility;

    // The payout when `misc` is the emotions screen; anything else is a listening tag's call.
    std::any take_action(Token& persistent, const std::any& misc) override;

protected:
    // What the emotion's payout does while it is active.
    virtual void pay_out(Token& persistent, RunContext& run, Emotions& screen) = 0;
    // A call of a listening tag (a reroll, a hit, an enemy's death) before or after the payout.
    virtual void listen(Token& persistent, const std::any& misc);
    // The payout of an emotion voided before it: a whiff unless it says otherwise.
    virtual void voided(Token& persistent, RunContext& run, Emotions& screen);

    // The translated text of the key on the screen.
    static void say(RunContext& run, Emotions& screen, std::string_view key);
    static void whiff(RunContext& run, Emotions& screen) { say(run, screen, "TEXT_WHIFF"); }
    // With events: the text of the key, and the events queued; without: the whiff.
    static void pay_or_whiff(Token& persistent, RunContext& run, Emotions& screen, std::vector<EventPtr> events,
                             std::string_view key);
    // The translated whiff on the emotion itself, and it is voided for the rest of the run.
    static void void_emotion(Token& persistent);
};

// An emotion that counts down from `count` on its badge before its payout (kills, say): the
// badge hides at 0; a payout short of 0 whiffs, hides the badge and voids the emotion.
class CountingEmotion : public EmotionAbility {
public:
    CountingEmotion(const KindDef& def, Stat count) : EmotionAbility(def), count_(count) {}

    void setup(Token& persistent) override;
    // A loaded run shows the saved count again (at most `count`).
    void resetup(Token& persistent) override;

protected:
    // One step down, while above 0.
    static void count_one(Token& persistent);
    static void show_count(Token& persistent, Stat left);
    // The payout when the count has not reached 0: whether it failed (and said so).
    static bool failed(Token& persistent, RunContext& run, Emotions& screen);

private:
    Stat count_;
};

// ---- Emotions that differ only in their numbers ----------------------------------------------------

bool attacks_or_infects(const Token& piece);
// The board's attackers, then its infecters, each in reading order.
std::vector<std::shared_ptr<Token>> attackers_then_infecters(const RunContext& run);

// The card of one tier, when it attacks or infects, gains the buff (the power's amount).
struct CardBuffRow {
    KindDef kind;
    int tier;
    BUFF_TYPES buff;
    std::string_view text;
};

template <const CardBuffRow& Row>
class CardBuffEmotion final : public EmotionAbility {
public:
    CardBuffEmotion() : EmotionAbility(Row.kind) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        const std::shared_ptr<Token> card = run.get_token_reference(Row.tier);
        if (!card || !attacks_or_infects(*card)) return whiff(run, screen);
        pay_or_whiff(persistent, run, screen, {buff_event(card->as_subject(), Row.buff, _power)}, Row.text);
    }
};

// Every attacker, then every infecter, on the board gains the buff (the power's amount).
struct BoardBuffRow {
    KindDef kind;
    BUFF_TYPES buff;
};

template <const BoardBuffRow& Row>
class BoardBuffEmotion final : public EmotionAbility {
public:
    BoardBuffEmotion() : EmotionAbility(Row.kind) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        std::vector<EventPtr> buffs;
        for (const std::shared_ptr<Token>& piece : attackers_then_infecters(run))
            buffs.push_back(buff_event(piece->as_subject(), Row.buff, _power));
        pay_or_whiff(persistent, run, screen, std::move(buffs), "KEYWORD_IMPROVE");
    }
};

// ---- What the payouts read ---------------------------------------------------------------------

// The set's eight card tokens in tier order; without basics only the pack cards.
std::vector<std::shared_ptr<Token>> set_cards(RunContext& run, bool include_basics = true);
// The pack of a kind ("Enemies" for a converted enemy), or none for a basic number token.
std::optional<std::string> pack_of(const RunContext& run, std::string_view name);
// The board's pieces in reading order, consumables (and, with `no_combinables`, ingredients) left out.
std::vector<std::shared_ptr<Token>> board_pieces(const RunContext& run, bool no_combinables = false);
// The board's non-consumable piece of the highest tier (1 or more): the first in reading order
// among equals, or with `at_random` one of them drawn with the run's generator. Null for none.
std::shared_ptr<Token> highest_piece(RunContext& run, bool at_random);

// ---- The events the payouts queue ---------------------------------------------------------------

// (Buffs, triggers, creations, card changes and research are the kinds' own builders,
// appear_events.hpp.)
// The card token's upgrade, animated.
EventPtr emotion_upgrade(Token& card, bool animate = true);
// For each card token not upgraded yet: its "Upgrade" flight and its upgrade, not animated.
std::vector<EventPtr> upgrade_events(const std::vector<std::shared_ptr<Token>>& cards);
// One "Trigger" flight over all the pieces, then `times` unanimated triggers of all hooks on each,
// in order.
std::vector<EventPtr> trigger_all_events(const std::vector<std::shared_ptr<Token>>& pieces, int times,
                                         SOURCE_TYPES source);
// A power created beside the board: it plays its act animation and, when `attain` and it is
// tagged so, takes its attain action.
void gain_power(RunContext& run, std::string_view name, bool upgraded, bool attain);
// The played packs' powers, shuffled with the run's generator.
std::vector<std::string> shuffled_pack_powers(RunContext& run);

}  // namespace tierfall
