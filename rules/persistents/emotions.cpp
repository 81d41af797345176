// The emotions from Angry to Hurt (the frame is emotion_ability.hpp).
#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/saturating.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/performer_cues.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/utils.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/market/emotions.hpp"
#include "rules/persistents/emotion_ability.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;
using Pieces = std::vector<std::shared_ptr<Token>>;

// Takes the list by value, so the caller's own list stays whole, and keeps the order of what is
// left. Huggy filters the pack cards with it, so its buffs are still queued in tier order.
Pieces with_tag(Pieces pieces, T tag) {
    std::erase_if(pieces, [tag](const std::shared_ptr<Token>& piece) { return !piece->has_tag(tag); });
    return pieces;
}

// Among the eight cards: those tagged attack, and the others.
std::pair<Pieces, Pieces> attackers_and_others(RunContext& run) {
    // Each card lands in exactly one of the two lists, basics included, and both keep tier order.
    // Cold and Hot compare the two sizes strictly, so an even split of 4 and 4 whiffs for both of
    // them.
    Pieces attackers, others;
    for (const std::shared_ptr<Token>& card : set_cards(run))
        (card->has_tag(T::attack) ? attackers : others).push_back(card);
    return {attackers, others};
}

// ---- Buffs -------------------------------------------------------------------------------------

// The whole set gains 2 damage for each heart lost.
class Angry final : public EmotionAbility {
public:
    // No power is given here, because the amount depends on the hearts and is worked out at the
    // payout.
    static constexpr KindDef kDef = emotion_def("Angry", {T::emotion});
    Angry() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        // Four hearts are the zero point: with 1 heart left this is (4 - 1) * 2 = 6, with 3 hearts
        // it is 2.
        const int amount = (4 - run.records().hearts()) * 2;
        // At 4 hearts the amount is 0 and above that it turns negative, so both cases whiff here
        // instead of queueing a buff that would do nothing or take damage away.
        if (amount <= 0) return whiff(run, screen);
        say(run, screen, "KEYWORD_BUFF");
        // The empty subject names no single card. One event stands for all of them, where the
        // other buff emotions queue one event per card.
        persistent.add_events({buff_event({}, BUFF_TYPES::damage, amount)});
    }
};

// With fewer attack cards than others, each attack card gains twice its tier as base damage.
class Cold final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Cold", {T::emotion});
    Cold() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        const auto [attackers, others] = attackers_and_others(run);
        // The first test is needed because an empty list is also the smaller one: 0 attackers
        // against 8 others would pass the size test and announce an improvement with no card to
        // improve. 3 against 5 pays, 4 against 4 does not.
        if (attackers.empty() || attackers.size() >= others.size()) return whiff(run, screen);
        say(run, screen, "KEYWORD_IMPROVE");
        std::vector<EventPtr> buffs;
        // The amount comes from each card's own tier and not from the emotion's power: a tier-3
        // attacker gains 6, a tier-7 one gains 14.
        for (const std::shared_ptr<Token>& card : attackers)
            buffs.push_back(buff_event(card->as_subject(), BUFF_TYPES::base_damage, 2 * card->_tier));
        persistent.add_events(std::move(buffs));
    }
};

// Every pack card of an even tier attacks all four places.
class Ecstatic final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Ecstatic", {T::emotion});
    Ecstatic() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        std::vector<EventPtr> buffs;
        // Basics are left out before the tier test, so a basic number on tier 2, 4, 6 or 8 gains
        // nothing, and a set with basics on all four of those tiers leaves the list empty.
        for (const std::shared_ptr<Token>& card : set_cards(run, false))
            if (card->_tier % 2 == 0) buffs.push_back(buff_event(card->as_subject(), BUFF_TYPES::targets, 1));
        // An empty list is not tested here, since pay_or_whiff turns it into the whiff.
        pay_or_whiff(persistent, run, screen, std::move(buffs), "TEXT_TARGETS_PLUS");
    }
};

// Every buffing pack card gains 2 base power.
class Huggy final : public EmotionAbility {
public:
    // The 2 is the amount each card gains; the payout reads it back as _power.
    static constexpr KindDef kDef = emotion_def("Huggy", {T::emotion}, 2);
    Huggy() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        std::vector<EventPtr> buffs;
        // The buff tag is read from the card token itself at the payout, and cards without it drop
        // out. If none is left, the empty list becomes the whiff below.
        for (const std::shared_ptr<Token>& card : with_tag(set_cards(run, false), T::buff))
            buffs.push_back(buff_event(card->as_subject(), BUFF_TYPES::base_power, _power));
        pay_or_whiff(persistent, run, screen, std::move(buffs), "KEYWORD_IMPROVE");
    }
};

// An attacking tier-4 card strikes twice more, for good.
constexpr CardBuffRow kFlirty{emotion_def("Flirty", {T::emotion}, 2), 4, BUFF_TYPES::permanent_base_multistrike,
                              "TEXT_MULTISTRIKE_PLUS"};
using Flirty = CardBuffEmotion<kFlirty>;

// ---- Triggers ----------------------------------------------------------------------------------

// The highest piece (one of the highest at random) fires all its hooks four times.
class Cheeky final : public EmotionAbility {
public:
    // The 4 is the number of triggers, not an amount of damage.
    static constexpr KindDef kDef = emotion_def("Cheeky", {T::emotion}, 4);
    Cheeky() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        // Passing true draws among equals with the run's generator. The draw is made once, before
        // the loop, so all the triggers go to the same piece.
        const std::shared_ptr<Token> highest = highest_piece(run, true);
        // Null means that the board holds no piece other than consumables with a tier of 1 or
        // more.
        if (!highest) return whiff(run, screen);
        say(run, screen, "KEYWORD_TRIGGER");
        std::vector<EventPtr> triggers;
        // Each round queues a trigger event of its own, so the piece goes through its hooks again
        // and again and not once with a larger amount.
        for (Stat time = 0; time < _power; ++time)
            triggers.push_back(trigger_event(highest->as_subject(), TRIGGER_TYPES::all, true, SOURCE_TYPES::persistent));
        persistent.add_events(std::move(triggers));
    }
};

// Every tier-6 piece fires all its hooks (twice when upgraded).
class Emotional final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Emotional", {T::emotion});
    Emotional() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        Pieces sixes = ordered_tokens(run);
        // Only the tier is tested, and it must be exactly 6; this payout makes no consumable check
        // of its own.
        std::erase_if(sixes, [](const std::shared_ptr<Token>& piece) { return piece->_tier != 6; });
        if (sixes.empty()) return whiff(run, screen);
        say(run, screen, "KEYWORD_TRIGGER");
        // The pieces share one flight, and the triggers follow it piece by piece: three tier-6
        // pieces at one time each give one flight and three triggers.
        persistent.add_events(trigger_all_events(sixes, _upgraded ? 2 : 1, SOURCE_TYPES::appear));
    }
};

// ---- Creations ---------------------------------------------------------------------------------

// Not voided by a reroll or a hit before wave 8: with 7 pack cards or more, an Angel.
class Blessed final : public EmotionAbility {
public:
    // The reroll and enemy_attack tags are what bring rerolls and hits to listen. Without them
    // nothing would void the emotion. The power is the number of Angels.
    static constexpr KindDef kDef = emotion_def("Blessed", {T::emotion, T::reroll, T::enemy_attack}, 1);
    Blessed() : EmotionAbility(kDef) {}

    // Keep this name in step with the one pay_out creates.
    std::vector<std::string> get_others() override { return {"Angel"}; }

private:
    void listen(Token& persistent, const std::any&) override {
        // Only the first mishap voids it and shows the whiff. Later rerolls and hits find it
        // inactive and do nothing.
        if (persistent._active) void_emotion(persistent);
    }
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        // Seven pack cards out of eight leave room for one basic number; with two basics the count
        // is 6 and the payout whiffs.
        if (set_cards(run, false).size() < 7) return whiff(run, screen);
        say(run, screen, "KEYWORD_CREATE");
        persistent.add_events({create_event("Angel", SOURCE_TYPES::appear, static_cast<int>(_power))});
    }
};

// When every pack card is of one pack: that pack's tier-9 token.
class Curious final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Curious", {T::emotion});
    Curious() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        // Collects the different packs among the cards. A basic number has no pack and is passed
        // over, so basics do not spoil the condition, but a converted enemy counts as a pack of
        // its own and makes a second one beside any other.
        std::vector<std::string> packs;
        for (const std::shared_ptr<Token>& card : set_cards(run, false))
            if (const auto pack = pack_of(run, card->_token_name);
                pack && std::find(packs.begin(), packs.end(), *pack) == packs.end())
                packs.push_back(*pack);
        const Manifest* catalogue = run.card_set().catalogue();
        // The pointer is null when all cards are basics, when two or more packs are mixed, when
        // there is no catalogue, or when the catalogue finds no such pack. All of these end in the
        // same whiff.
        const Manifest::Pack* pack = packs.size() == 1 && catalogue ? catalogue->find_pack(packs.front()) : nullptr;
        // Without a pack there is no list to search, so a default iterator stands in. It must not
        // be compared with a real one, which is why the test below checks the pack first and
        // short-circuits.
        const auto nine = pack ? std::find_if(pack->tokens.begin(), pack->tokens.end(),
                                              [](const TokenEntry& entry) { return entry.tier == 9; })
                               : std::vector<TokenEntry>::const_iterator();
        if (!pack || nine == pack->tokens.end()) return whiff(run, screen);
        say(run, screen, "KEYWORD_CREATE");
        persistent.add_events({create_event(run.get_tier_9_reference(nine->name))});
    }
};

// With the highest piece at tier 4 or lower: a piece of the tier-8 card.
class Disapproving final : public EmotionAbility {
public:
    // The power is the number of pieces created.
    static constexpr KindDef kDef = emotion_def("Disapproving", {T::emotion}, 1);
    Disapproving() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        // Only the tier is read, so any of several equal pieces will do. Passing false spares the
        // run's generator a draw.
        const std::shared_ptr<Token> highest = highest_piece(run, false);
        // An empty board whiffs as well, as there is then no highest piece to judge. Tier 4 still
        // pays, tier 5 does not.
        if (!highest || highest->_tier > 4) return whiff(run, screen);
        say(run, screen, "KEYWORD_CREATE");
        // The number 8 names a tier, so what appears depends on the set, unlike the creations that
        // give a token's name.
        persistent.add_events({create_event(8, SOURCE_TYPES::appear, static_cast<int>(_power))});
    }
};

// Counts 30 kills from the moment it is taken; with all 30, two Bats.
class Horrified final : public CountingEmotion {
public:
    // The power is the number of Bats, while the 30 goes to the counting frame below. Kills reach
    // this emotion as events in event_check and not through listen.
    static constexpr KindDef kDef = emotion_def("Horrified", {T::emotion, T::end_passive}, 2);
    Horrified() : CountingEmotion(kDef, 30) {}

    void event_check(Token& persistent, const EventPtr& event, const InsertAt&) override {
        // A voided emotion no longer counts, and a null event is passed over before its type is
        // read.
        if (!persistent._active || !event) return;
        // A kill takes one step off the count, which stops at 0, so a 31st kill changes nothing.
        // The start of a turn only shows the stored count on the badge again and does not alter
        // it.
        if (event->_type == TYPES::kill)
            count_one(persistent);
        else if (event->_type == TYPES::turn_start)
            persistent.show_persistent_value(persistent._countdown);
    }

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        // When kills are still missing, failed has already shown the whiff and voided the emotion,
        // so nothing more may be said or queued here.
        if (failed(persistent, run, screen)) return;
        say(run, screen, "KEYWORD_CREATE");
        persistent.add_events({create_event("Bat", SOURCE_TYPES::appear, static_cast<int>(_power))});
    }
};

// One of each thing eaten this run.
class Hungry final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Hungry", {T::emotion});
    Hungry() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        // The history is only read, never changed, and each entry gives one creation in the order
        // of the list.
        const std::vector<std::string>& eaten = run.records().history().consumed;
        if (eaten.empty()) return whiff(run, screen);
        say(run, screen, "KEYWORD_CREATE");
        std::vector<EventPtr> creations;
        for (const std::string& name : eaten) creations.push_back(create_event(name));
        persistent.add_events(std::move(creations));
    }
};

// The highest piece (the first of the highest) stays; every other piece of another tier is
// destroyed and comes back as a piece of the highest one's tier.
class Hehe final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Hehe", {T::emotion}, 1);
    Hehe() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        // Passing false picks the first in reading order, so the piece that stays does not depend
        // on chance.
        const std::shared_ptr<Token> highest = highest_piece(run, false);
        if (!highest) return whiff(run, screen);
        say(run, screen, "KEYWORD_DESTROY");
        // Below tier 9 the tier number is enough to say what to make. From tier 9 on, the new
        // pieces are tied to the highest piece's own name: with a highest of tier 5 the subject is
        // 5, with one of tier 9 it is the reference for that token.
        const Subject made = highest->_tier >= 9 ? Subject(run.get_tier_9_reference(highest->_token_name))
                                                 : Subject(highest->_tier);
        std::vector<EventPtr> events;
        // Consumables are not in this list, so they stay on the board untouched.
        for (const std::shared_ptr<Token>& piece : board_pieces(run)) {
            // Pieces that already share the highest tier stay too. On a board of 5, 3, 5 and 2
            // only the 3 and the 2 are replaced, which makes four events.
            if (piece == highest || piece->_tier == highest->_tier) continue;
            // The destruction is queued ahead of the creation aimed at the same place, so that the
            // place is free when the new piece comes.
            events.push_back(destroy_event(*piece));
            // The index is read now, while the old piece still stands there, because both events
            // are performed later.
            events.push_back(create_event(made, SOURCE_TYPES::appear, 1, piece->_index));
        }
        persistent.add_events(std::move(events));
    }
};

// ---- Cards -------------------------------------------------------------------------------------

// The cards of tiers 1 to 4 move round a random cycle of those tiers.
class Drunk final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Drunk", {T::emotion});
    Drunk() : EmotionAbility(kDef) {}

private:
    void pay_out(Token&, RunContext& run, Emotions& screen) override {
        // This comes before the shuffle, which is the only draw in this payout; keep the two in
        // this order.
        run.records().generate_seed("Drunk");
        // The four tiers form one closed ring, whatever their order, so no card can stay where it
        // is. For 3, 1, 4, 2 each tier trades along that ring and the last joins up with the
        // first.
        std::vector<int> cycle = {1, 2, 3, 4};
        run.random().shuffle(cycle);
        // The cards move at once and not through the queue, so this payout has no events to add
        // and does not need its token.
        rotate_cards(run, cycle);
        say(run, screen, "BUTTON_SWAP");
    }
};

// A pack the set does not show yet: every card becomes an upgraded token of that pack.
class Guilty final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Guilty", {T::emotion});
    Guilty() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        // Starts from all the packs played and strikes out each one that a card of the set belongs
        // to. Basics have no pack and strike out nothing.
        std::vector<std::string> missing = run.card_set().played_packs();
        for (const std::shared_ptr<Token>& card : set_cards(run, false))
            if (const auto pack = pack_of(run, card->_token_name)) std::erase(missing, *pack);
        const Manifest* catalogue = run.card_set().catalogue();
        // Tested before the first draw, since an index cannot be picked from an empty list. A
        // whiff therefore leaves the run's generator as it was.
        if (missing.empty() || !catalogue) return whiff(run, screen);
        // The pack is drawn first and then one token per tier. Changing the order or number of
        // these draws changes what the same generator state gives.
        const std::string chosen = missing[run.random().pick_index(missing.size())];
        std::vector<EventPtr> changes;
        const TierGroups tiers = catalogue->get_manifest({chosen});
        // The set has a card for tiers 1 to 8, so the pack's tier-9 token is never offered.
        for (int tier = 1; tier <= 8; ++tier) {
            const std::vector<TokenEntry>& entries = tiers.tier(tier);
            // A tier for which the pack has no token keeps its card and takes no draw.
            if (entries.empty()) continue;
            changes.push_back(card_change_event(tier, entries[run.random().pick_index(entries.size())].name, true));
        }
        say(run, screen, "KEYWORD_CHANGE");
        persistent.add_events(std::move(changes));
    }
};

// With more attack cards than others: every other card is upgraded.
class Hot final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Hot", {T::emotion});
    Hot() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        const auto [attackers, others] = attackers_and_others(run);
        // Strictly more is needed: 5 attackers and 3 others upgrade those 3, while 4 and 4 whiff.
        if (attackers.size() <= others.size()) return whiff(run, screen);
        say(run, screen, "KEYWORD_UPGRADE");
        std::vector<EventPtr> upgrades;
        // These upgrades are animated one by one, without the separate flight that upgrade_events
        // puts before each of its own.
        for (const std::shared_ptr<Token>& card : others) upgrades.push_back(emotion_upgrade(*card));
        persistent.add_events(std::move(upgrades));
    }
};

// Every pack card is upgraded, and then it costs 3 hearts (which may end the run).
class Hurt final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Hurt", {T::emotion}, 1);
    // The price has its own constant and is not tied to the emotion's power.
    static constexpr int kHeartsLost = 3;
    Hurt() : EmotionAbility(kDef) {}

    // The hit comes once the upgrades are done.
    void callback(Token& persistent, const Subject&) override {
        // A token outside a run has no hearts to take from, so the hit is dropped.
        RunContext* run = persistent.run();
        if (!run) return;
        persistent.attack_animation();
        // The emotion is named as the last enemy before the hearts change, because that change may
        // end the run and the name must be in place by then.
        run->enemy_row().set_last_enemy(persistent.get_local_name());
        // change_hearts takes the new total and not the difference: with 5 hearts it is given 2,
        // with 3 it is given 0.
        run->records().change_hearts(run->records().hearts() - kHeartsLost);
    }

private:
    void pay_out(Token& persistent, RunContext& run, Emotions& screen) override {
        say(run, screen, "KEYWORD_UPGRADE");
        // Cards that are already upgraded get no event here, so the list may be empty at this
        // point.
        std::vector<EventPtr> events = upgrade_events(set_cards(run, false));
        // The callback event names this emotion as its primary and goes in last, so callback runs
        // after the queued upgrades. As the hit is queued in any case, the price is also paid when
        // no card was left to upgrade.
        EventPtr hit = make_event(SOURCE_TYPES::persistent, TYPES::callback);
        hit->_primary = persistent.as_subject();
        events.push_back(std::move(hit));
        persistent.add_events(std::move(events));
    }
};

// ---- Greedy and Cowboyish ----------------------------------------------------------------------

// The rerolls double.
class Greedy final : public EmotionAbility {
public:
    static constexpr KindDef kDef = emotion_def("Greedy", {T::emotion});
    Greedy() : EmotionAbility(kDef) {}

private:
    void pay_out(Token&, RunContext& run, Emotions& screen) override {
        // Read once, before the change, so that the text shows what is gained: with 7 rerolls it
        // says 7 and the total becomes 14.
        const int rerolls = run.records().rerolls();
        screen.show_text(replace_all(run.translate("TEXT_PLUS_REROLLS"), "{X}", std::to_string(rerolls)));
        // The new total is passed and not the gain. The product saturates and is then brought into
        // the range of int, so a huge number of rerolls stops at the limit and does not wrap
        // round.
        run.records().change_rerolls(saturate_to_int(sat_mul(rerolls, 2)));
    }
};

// Every enemy in the row (immune ones left out) gets three bounties: each does something
// helpful for you when it dies.
class Cowboyish final : public EmotionAbility {
public:
    // The power is the number of bounties each enemy gets.
    static constexpr KindDef kDef = emotion_def("Cowboyish", {T::emotion}, 3);
    Cowboyish() : EmotionAbility(kDef) {}

private:
    void pay_out(Token& persistent, RunContext& run, Emotions&) override {
        // The bounties are given directly and not queued. This payout shows no text on the screen,
        // and with an empty row nothing happens.
        for (const std::shared_ptr<Enemy>& enemy : run.enemy_row().living_enemies()) {
            if (!enemy || enemy->immune) continue;
            persistent.act_animation();
            // Each enemy gets a flight of its own, from the emotion to that enemy, played before
            // its bounties are added.
            FlightCue flight;
            flight.projectile = "Bounty";
            flight.source = persistent.as_subject();
            flight.targets.push_back(FlightTarget{Subject(enemy)});
            run.stage().play(Cue{std::move(flight), true});
            for (Stat bounty = 0; bounty < _power; ++bounty) enemy->add_ability("Bounty");
            enemy->act_animation(false);
        }
    }
};

}  // namespace
}  // namespace tierfall

// The classes sit in an unnamed namespace, so they can only be registered from this source file.
// Each string equals the name in the kind's own row; change both together.
REGISTER_PERSISTENT("Angry", tierfall::Angry)
REGISTER_PERSISTENT("Blessed", tierfall::Blessed)
REGISTER_PERSISTENT("Cheeky", tierfall::Cheeky)
REGISTER_PERSISTENT("Cold", tierfall::Cold)
REGISTER_PERSISTENT("Cowboyish", tierfall::Cowboyish)
REGISTER_PERSISTENT("Curious", tierfall::Curious)
REGISTER_PERSISTENT("Disapproving", tierfall::Disapproving)
REGISTER_PERSISTENT("Drunk", tierfall::Drunk)
REGISTER_PERSISTENT("Ecstatic", tierfall::Ecstatic)
REGISTER_PERSISTENT("Emotional", tierfall::Emotional)
REGISTER_PERSISTENT("Flirty", tierfall::Flirty)
REGISTER_PERSISTENT("Greedy", tierfall::Greedy)
REGISTER_PERSISTENT("Guilty", tierfall::Guilty)
REGISTER_PERSISTENT("Hehe", tierfall::Hehe)
REGISTER_PERSISTENT("Horrified", tierfall::Horrified)
REGISTER_PERSISTENT("Hot", tierfall::Hot)
REGISTER_PERSISTENT("Huggy", tierfall::Huggy)
REGISTER_PERSISTENT("Hungry", tierfall::Hungry)
REGISTER_PERSISTENT("Hurt", tierfall::Hurt)
