// Buffers, levellers and triggerers on appearing: kinds that, when they come onto the board,
// strengthen other tokens (damage until they attack, lasting damage, multistrike, tiers), wake
// or exhaust them, research packs and practise sports, change tier cards, or set off the effects
// of other tokens. A few do the same again when destroyed.
#include <algorithm>
#include <array>
#include <string>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/token.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;
using Pieces = std::vector<std::shared_ptr<Token>>;

template <typename Keep>
Pieces kept(Pieces pieces, Keep keep) {
    std::erase_if(pieces, [&keep](const std::shared_ptr<Token>& piece) { return !keep(*piece); });
    return pieces;
}

bool attacks_or_infects(const Token& piece) { return piece.has_tag(T::attack) || piece.has_tag(T::infect); }

// ---- Damage and multistrike ------------------------------------------------------------------

// Every attacking or infecting neighbour gains its power in damage until it attacks.
class Bouquet : public AppearKind {
public:
    static constexpr KindDef kDef{"Bouquet",
                                  {.tags = {T::appear, T::buff}, .damage = 0, .power = 5, .multistrike = 0},
                                  {.tags = {T::appear, T::buff}, .damage = 0, .power = 10, .multistrike = 0}};
    Bouquet() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& other : neighbours(run, piece, false))
            if (attacks_or_infects(*other))
                events.push_back(buff_event(other->as_subject(), BUFF_TYPES::damage, get_power(piece)));
        return events;
    }
};

// Every attacking neighbour gains its tier (twice its tier when upgraded) in damage until it
// attacks.
class Caterpillar : public AppearKind {
public:
    static constexpr KindDef kDef{"Caterpillar",
                                  {.tags = {T::appear, T::buff}, .damage = 0, .power = 0, .multistrike = 0},
                                  {.tags = {T::appear, T::buff}, .damage = 0, .power = 0, .multistrike = 0}};
    Caterpillar() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& other : neighbours(run, piece, false))
            if (other->has_tag(T::attack))
                events.push_back(buff_event(other->as_subject(), BUFF_TYPES::damage,
                                            sat_add(get_power(piece), sat_mul(other->_tier, _upgraded ? 2 : 1))));
        return events;
    }
};

// The whole set (the cards, the attackers on the board and the spawner's token) gains its power:
// in damage until each attacks, or for good.
class WholeSetBuffer : public AppearAndDestroyKind {
public:
    WholeSetBuffer(const KindDef& def, BUFF_TYPES buff_type) : AppearAndDestroyKind(def), buff_type_(buff_type) {}

protected:
    std::vector<EventPtr> act(Token& piece, RunContext&, bool destroyed) override {
        return {buff_event({}, buff_type_, get_power(piece), hook_source(destroyed))};
    }

private:
    BUFF_TYPES buff_type_;
};

class Diamond : public WholeSetBuffer {
public:
    static constexpr KindDef kDef{"Diamond",
                                  {.tags = {T::appear, T::buff}, .damage = 0, .power = 1},
                                  {.tags = {T::appear, T::buff}, .damage = 0, .power = 2}};
    Diamond() : WholeSetBuffer(kDef, BUFF_TYPES::damage) {}
};

// On appearing and again when destroyed.
class GoldMedal : public WholeSetBuffer {
public:
    static constexpr KindDef kDef{"GoldMedal",
                                  {.tags = {T::appear, T::destroy}, .power = 2},
                                  {.tags = {T::appear, T::destroy}, .power = 4}};
    GoldMedal() : WholeSetBuffer(kDef, BUFF_TYPES::permanent_damage) {}
};

// The spawner's token gains its power in damage until it attacks.
class Horn : public AppearKind {
public:
    static constexpr KindDef kDef{"Horn",
                                  {.tags = {T::appear, T::buff}, .power = 8, .multistrike = 0},
                                  {.tags = {T::appear, T::buff}, .power = 16, .multistrike = 0}};
    Horn() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext&) override {
        return {buff_event(SpawnerSubject{}, BUFF_TYPES::damage, get_power(piece))};
    }
};

// The spawner's token gains damage until it attacks: its power for each different food eaten
// this run, and its power once more.
class Robin : public AppearKind {
public:
    static constexpr KindDef kDef{"Robin",
                                  {.tags = {T::appear, T::buff}, .power = 1},
                                  {.tags = {T::appear, T::buff}, .power = 2}};
    Robin() : AppearKind(kDef) {}

    Stat get_power(Token& piece) override {
        const RunContext* run = piece.run();
        const Stat foods = run ? static_cast<Stat>(run->records().history().consumed.size()) : 0;
        return sat_add(sat_mul(_power, foods), AppearKind::get_power(piece));
    }

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext&) override {
        return {buff_event(SpawnerSubject{}, BUFF_TYPES::damage, get_power(piece))};
    }
};

// Every attacking card kind that does not attack on appearing, with its tokens everywhere,
// gains its power in damage until each attacks.
class Yarn : public AppearKind {
public:
    static constexpr KindDef kDef{"Yarn",
                                  {.tags = {T::appear, T::buff}, .power = 2},
                                  {.tags = {T::appear, T::buff}, .power = 4}};
    Yarn() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        std::vector<EventPtr> events;
        const Stat power = get_power(piece);
        for (int tier = 1; tier <= 8; ++tier)
            if (const std::shared_ptr<Token> card = run.get_token_reference(tier);
                card && card->has_tag(T::attack) && !card->has_tag(T::appear))
                buff_group(events, run, tier, BUFF_TYPES::damage, power);
        return events;
    }
};

// One attacking card kind, picked at random, with its tokens everywhere, gains its power in
// damage until each attacks. As a card it turns into a Gold Medal once the Sports research
// reaches 30.
class SilverMedal : public AppearKind {
public:
    static constexpr KindDef kDef{"SilverMedal",
                                  {.tags = {T::appear, T::ongoing, T::buff}, .power = 2},
                                  {.tags = {T::appear, T::ongoing, T::buff}, .power = 4}};
    static constexpr Stat kGoldAt = 30;
    SilverMedal() : AppearKind(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!event || (event->_type != TYPES::action_end && event->_type != TYPES::action_start)) return;
        const RunContext* run = piece.run();
        if (run && sports_points(*run) >= kGoldAt) add_event(piece, {medal_change(piece, "GoldMedal")});
    }

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        return medal_award(run, BUFF_TYPES::damage, get_power(piece));
    }
};

// No pack offers it: every tier-1 token, the card's included, strikes more times.
class ElectricGuitar : public AppearKind {
public:
    static constexpr KindDef kDef{"ElectricGuitar",
                                  {.tags = {T::appear}, .damage = 0, .power = 1},
                                  {.tags = {T::appear}, .damage = 0, .power = 2}};
    ElectricGuitar() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        std::vector<EventPtr> events;
        buff_group(events, run, 1, BUFF_TYPES::multistrike, get_power(piece));
        return events;
    }
};

// The first tier-1 card's kind becomes a Microphone; once it is one, the whole Microphone kind
// gains its power in damage for good.
class SoundBoard : public AppearKind {
public:
    static constexpr KindDef kDef{"SoundBoard", {.tags = {T::appear}, .power = 1}, {.tags = {T::appear}, .power = 2}};
    SoundBoard() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        const std::shared_ptr<Token> card = run.get_token_reference(1);
        if (card && card->_token_name == "Microphone")
            return {buff_event(card->as_subject(), BUFF_TYPES::base_damage, get_power(piece))};
        return {card_change_event(1, "Microphone", false)};
    }
};

// ---- Tiers -------------------------------------------------------------------------------------

// Every exhausted token on the board rises by its power in tiers (up to tier 8).
class Jockey : public AppearKind {
public:
    static constexpr KindDef kDef{"Jockey", {.tags = {T::appear}, .power = 2}, {.tags = {T::appear}, .power = 3}};
    Jockey() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token&, RunContext& run) override {
        Pieces tired = kept(ordered_tokens(run), [](const Token& other) { return !other._active && other._tier >= 1; });
        run.random().shuffle(tired);
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& other : tired)
            events.push_back(buff_event(other->as_subject(), BUFF_TYPES::level_up, _power));
        return events;
    }
};

// Raises random tokens below its own tier (tier 1 and up) by one tier, as many as its power; on
// appearing and again when destroyed.
class Painting : public AppearAndDestroyKind {
public:
    static constexpr KindDef kDef{"Painting",
                                  {.tags = {T::appear, T::destroy}, .damage = 1, .power = 3, .multistrike = 0},
                                  {.tags = {T::appear, T::destroy}, .damage = 1, .power = 6, .multistrike = 0}};
    Painting() : AppearAndDestroyKind(kDef) {}

protected:
    std::vector<EventPtr> act(Token& piece, RunContext& run, bool destroyed) override {
        Pieces lower = kept(ordered_tokens(run), [&piece](const Token& other) {
            return &other != &piece && !other.has_tag(T::consumeable) && !other.has_tag(T::combineable) &&
                   other._tier >= 1 && other._tier < piece._tier;
        });
        run.random().shuffle(lower);
        std::vector<EventPtr> events;
        for (std::size_t i = 0; i < lower.size() && static_cast<Stat>(i) < _power; ++i)
            events.push_back(buff_event(lower[i]->as_subject(), BUFF_TYPES::level_up, 1, hook_source(destroyed)));
        return events;
    }
};

// Wakes exhausted neighbours picked at random, as many as its power, and rises a tier for each.
class WaterCup : public AppearKind {
public:
    static constexpr KindDef kDef{"WaterCup", {.tags = {T::appear}, .power = 1}, {.tags = {T::appear}, .power = 2}};
    WaterCup() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        Pieces tired = kept(neighbours(run, piece, false), [](const Token& other) { return !other._active; });
        if (tired.empty()) return {};
        run.random().shuffle(tired);
        tired.resize(std::min(tired.size(), static_cast<std::size_t>(std::max<Stat>(get_power(piece), 0))));
        if (tired.empty()) return {};
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& other : tired)
            events.push_back(trigger_event(other->as_subject(), TRIGGER_TYPES::awake, true));
        events.push_back(buff_event(piece.as_subject(), BUFF_TYPES::level_up, static_cast<Stat>(tired.size())));
        return events;
    }
};

// ---- Research and sports -----------------------------------------------------------------------

// Researches the pack of a random upgraded card of the set by its power, unless that research
// is complete; when destroyed, the first upgraded pack card found, complete or not.
class Microscope : public AppearAndDestroyKind {
public:
    static constexpr KindDef kDef{"Microscope",
                                  {.tags = {T::appear, T::destroy}, .damage = 0, .power = 3},
                                  {.tags = {T::appear, T::destroy}, .damage = 0, .power = 6}};
    static constexpr Stat kResearchMax = 30;
    Microscope() : AppearAndDestroyKind(kDef) {}

protected:
    std::vector<EventPtr> act(Token&, RunContext& run, bool destroyed) override {
        Pieces cards = run.card_set().set_tokens(false);
        run.random().shuffle(cards);
        const Manifest* catalogue = run.card_set().catalogue();
        for (const std::shared_ptr<Token>& card : cards) {
            if (!card->_token_ability || !card->_token_ability->_upgraded) continue;
            if (!destroyed) {
                const std::optional<std::string> pack =
                    catalogue ? catalogue->get_pack_for_token(card->_token_name) : std::nullopt;
                if (!pack) continue;
                const std::shared_ptr<Token> persistent = run.find_persistent(*pack);
                if (persistent && persistent->_countdown >= kResearchMax) continue;
            }
            return {research_event(*card, _power)};
        }
        return {};
    }
};

// Wakes a random exhausted neighbour and practises Hockey by its power.
class Puck : public AppearKind {
public:
    static constexpr KindDef kDef{"Puck",
                                  {.tags = {T::appear}, .damage = 0, .power = 1, .multistrike = 0},
                                  {.tags = {T::appear}, .damage = 0, .power = 2, .multistrike = 0}};
    Puck() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        Pieces tired = kept(neighbours(run, piece, false), [](const Token& other) { return !other._active; });
        if (tired.empty()) return {};
        const std::shared_ptr<Token>& woken = tired[run.random().pick_index(tired.size())];
        return {trigger_event(woken->as_subject(), TRIGGER_TYPES::awake, true), practice_event("Hockey", _power)};
    }
};

// ---- Triggers ----------------------------------------------------------------------------------

// Sets off the appear effect of one random neighbour that has one (twice when upgraded); with
// Laundry Day held, of every active token on the board that has one. Never another Basket.
class Basket : public AppearKind {
public:
    static constexpr KindDef kDef{"Basket",
                                  {.tags = {T::appear}, .damage = 0, .power = 1, .multistrike = 0},
                                  {.tags = {T::appear}, .damage = 0, .power = 2, .multistrike = 0}};
    static constexpr std::size_t kLaundryDayMost = 21;
    Basket() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        const bool laundry = run.find_persistent("LaundryDay") != nullptr;
        Pieces candidates = laundry ? kept(ordered_tokens(run),
                                           [](const Token& other) {
                                               return other._active && !other.has_tag(T::consumeable) &&
                                                      !other.has_tag(T::combineable);
                                           })
                                    : neighbours(run, piece, false);
        run.random().shuffle(candidates);
        Pieces chosen = kept(std::move(candidates), [](const Token& other) {
            return other.has_tag(T::appear) && other._token_name != "Basket";
        });
        chosen.resize(std::min(chosen.size(), laundry ? kLaundryDayMost : std::size_t{1}));
        return trigger_all_of(chosen, TRIGGER_TYPES::appear, _upgraded);
    }
};

// Sets off the passive action of its passive attacking neighbours (at most its power of them);
// with Smart Phone held, of every passive attacker in its row and column.
class MobilePhone : public AppearKind {
public:
    static constexpr KindDef kDef{"MobilePhone",
                                  {.tags = {T::appear}, .damage = 0, .power = 4, .multistrike = 0},
                                  {.tags = {T::appear}, .damage = 0, .power = 4, .multistrike = 0}};
    static constexpr std::array<std::string_view, 3> kBlacklist = {"Beetle", "T-Rex", "Coat"};
    MobilePhone() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        const auto answers = [](const Token& other) {
            return other.has_tag(T::passive) && other.has_tag(T::attack) && !other.has_tag(T::notpassiveattack) &&
                   std::find(kBlacklist.begin(), kBlacklist.end(), other._token_name) == kBlacklist.end();
        };
        Pieces chosen;
        if (run.find_persistent("SmartPhone")) {
            chosen = kept(ordered_tokens(run), [&](const Token& other) {
                return answers(other) && (other._index.row == piece._index.row ||
                                          other._index.column == piece._index.column);
            });
        } else {
            chosen = kept(neighbours(run, piece, false), answers);
            chosen.resize(std::min(chosen.size(), static_cast<std::size_t>(std::max<Stat>(_power, 0))));
        }
        return trigger_all_of(chosen, TRIGGER_TYPES::passive, _upgraded);
    }
};

// Sets off the destroy effect of every token below its tier that has one, anywhere on the board
// (twice when upgraded); they stay on the board.
class Invader : public AppearKind {
public:
    static constexpr KindDef kDef{"Invader",
                                  {.tags = {T::appear}, .damage = 0, .multistrike = 0},
                                  {.tags = {T::appear}, .damage = 0, .multistrike = 0}};
    Invader() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        const Pieces lower = kept(ordered_tokens(run), [&piece](const Token& other) {
            return other.has_tag(T::destroy) && other._tier < piece._tier;
        });
        return trigger_all_of(lower, TRIGGER_TYPES::destroy, _upgraded);
    }
};

// Sets off every effect of every token below its tier on the board that has no appear effect
// (twice when upgraded).
class ShowerHead : public AppearKind {
public:
    static constexpr KindDef kDef{"ShowerHead", {.tags = {T::appear}, .damage = 0}, {.tags = {T::appear}, .damage = 0}};
    ShowerHead() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        const Pieces lower = kept(ordered_tokens(run), [&piece](const Token& other) {
            return !other.has_tag(T::consumeable) && !other.has_tag(T::combineable) && other._tier < piece._tier &&
                   !other.has_tag(T::appear) && !other.has_tag(T::enemy);
        });
        return trigger_all_of(lower, TRIGGER_TYPES::all, _upgraded);
    }
};

// Unless the tier-1 card is a Violin, sets off every effect of every tier-1 token on the board
// (twice when upgraded).
class Violin : public AppearKind {
public:
    static constexpr KindDef kDef{"Violin", {.tags = {T::appear}}, {.tags = {T::appear}}};
    Violin() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        if (const std::shared_ptr<Token> card = run.get_token_reference(1); card && card->_token_name == piece._token_name)
            return {};
        return trigger_all_of(kept(ordered_tokens(run), [](const Token& other) { return other._tier == 1; }),
                              TRIGGER_TYPES::all, _upgraded);
    }
};

// Unless the tier-1 card is an Evil Monkey, throws bananas at its attacking neighbours: each
// gains its power in damage until it attacks, then sets off every effect it has.
class EvilMonkey : public AppearKind {
public:
    static constexpr KindDef kDef{"EvilMonkey",
                                  {.tags = {T::appear, T::buff}, .power = 34},
                                  {.tags = {T::appear, T::buff}, .power = 68}};
    EvilMonkey() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        if (const std::shared_ptr<Token> card = run.get_token_reference(1); card && card->_token_name == "EvilMonkey")
            return {};
        const Pieces attackers = kept(neighbours(run, piece, false), [](const Token& other) { return other.has_tag(T::attack); });
        if (attackers.empty()) return {};
        std::vector<EventPtr> events{throw_event("BananaBunch", subjects_of(attackers), true)};
        const Stat power = get_power(piece);
        for (const std::shared_ptr<Token>& other : attackers) {
            events.push_back(buff_event(other->as_subject(), BUFF_TYPES::damage, power, SOURCE_TYPES::appear, false));
            events.push_back(trigger_event(other->as_subject(), TRIGGER_TYPES::all, false));
        }
        return events;
    }
};

// Sets off every effect of a random active neighbour (twice when upgraded), then exhausts it.
class FishingPole : public AppearKind {
public:
    static constexpr KindDef kDef{"FishingPole", {.tags = {T::appear}}, {.tags = {T::appear}}};
    FishingPole() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        const Pieces awake = kept(neighbours(run, piece, false), [&piece](const Token& other) {
            return other._active && other._token_name != piece._token_name;
        });
        if (awake.empty()) return {};
        const std::shared_ptr<Token>& caught = awake[run.random().pick_index(awake.size())];
        std::vector<EventPtr> events;
        for (int i = 0; i < (_upgraded ? 2 : 1); ++i)
            events.push_back(trigger_event(caught->as_subject(), TRIGGER_TYPES::all, true));
        events.push_back(trigger_event(caught->as_subject(), TRIGGER_TYPES::exhaust, false));
        return events;
    }
};

// Unless the spawner's token is a Scrapbook, sets off every effect of it, as many times as its
// power (at most 64 times: a power grown without bound must not flood the run).
class Scrapbook : public AppearKind {
public:
    static constexpr KindDef kDef{"Scrapbook", {.tags = {T::appear}, .power = 3}, {.tags = {T::appear}, .power = 6}};
    static constexpr Stat kMostTriggers = 64;
    Scrapbook() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        const std::shared_ptr<Token> waiting = run.pieces().spawner_piece();
        if (!waiting || waiting->_token_name == piece._token_name) return {};
        std::vector<EventPtr> events;
        for (Stat i = 0; i < std::min(get_power(piece), kMostTriggers); ++i)
            events.push_back(trigger_event(SpawnerSubject{}, TRIGGER_TYPES::all, i == 0));
        return events;
    }
};

// Exhausts its active neighbours when it appears. When destroyed it wakes its exhausted
// neighbours, and each sets off every effect it has twice (four times when upgraded).
class Wraith : public AppearKind {
public:
    static constexpr KindDef kDef{"Wraith", {.tags = {T::appear, T::destroy}}, {.tags = {T::appear, T::destroy}}};
    Wraith() : AppearKind(kDef) {}

protected:
    std::vector<EventPtr> on_appear(Token& piece, RunContext& run) override {
        return trigger_all_of(kept(neighbours(run, piece, false), [](const Token& other) { return other._active; }),
                              TRIGGER_TYPES::exhaust, _upgraded, "Exhaust");
    }
    std::vector<EventPtr> on_destroy(Token& piece, RunContext& run) override {
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& other : neighbours(run, piece, false)) {
            if (other->_active) continue;
            events.push_back(trigger_event(other->as_subject(), TRIGGER_TYPES::awake, true, SOURCE_TYPES::persistent));
            for (int i = 0; i < (_upgraded ? 4 : 2); ++i)
                events.push_back(trigger_event(other->as_subject(), TRIGGER_TYPES::all, true, SOURCE_TYPES::destroyed));
        }
        return events;
    }
};

// ---- Cards ---------------------------------------------------------------------------------------

// Changes the card of a neighbour's tier into an upgraded card the market draws for that tier
// (one neighbour, two of different kinds when upgraded), after everything else waiting.
class XRay : public KindAbility {
public:
    static constexpr KindDef kDef{"X-Ray", {.tags = {T::appear}, .power = 1}, {.tags = {T::appear}, .power = 2}};
    XRay() : KindAbility(kDef) {}

    void appear(Token& piece, std::vector<EventPtr> events) override {
        RunContext* run = piece.run();
        if (!events.empty() || !run) {
            KindAbility::appear(piece, std::move(events));
            return;
        }
        std::vector<std::string> chosen;
        const Stat most = get_power(piece);
        for (const std::shared_ptr<Token>& other : neighbours(*run, piece, true)) {
            if (static_cast<Stat>(chosen.size()) >= most) break;
            if (other->_tier < 1 || other->_tier > 8 || other->_token_name == piece._token_name) continue;
            if (std::find(chosen.begin(), chosen.end(), other->_token_name) != chosen.end()) continue;
            const std::shared_ptr<Token> card = run->get_token_reference(other->_tier);
            if (!card || other->_parent_token.lock() != card) continue;
            const std::optional<DrawnCard> drawn = run->records().draw_market_card(other->_tier);
            if (!drawn) continue;
            chosen.push_back(other->_token_name);
            events.push_back(throw_event("Transform", {other->as_subject(), card->as_subject()}));
            events.push_back(card_change_event(other->_tier, drawn->name, true, false));
        }
        add_event(piece, std::move(events), InsertAt::end());
    }
};

}  // namespace

REGISTER_TOKEN("Bouquet", Bouquet)
REGISTER_TOKEN("Caterpillar", Caterpillar)
REGISTER_TOKEN("Diamond", Diamond)
REGISTER_TOKEN("GoldMedal", GoldMedal)
REGISTER_TOKEN("Horn", Horn)
REGISTER_TOKEN("Robin", Robin)
REGISTER_TOKEN("Yarn", Yarn)
REGISTER_TOKEN("SilverMedal", SilverMedal)
REGISTER_TOKEN("ElectricGuitar", ElectricGuitar)
REGISTER_TOKEN("SoundBoard", SoundBoard)
REGISTER_TOKEN("Jockey", Jockey)
REGISTER_TOKEN("Painting", Painting)
REGISTER_TOKEN("WaterCup", WaterCup)
REGISTER_TOKEN("Microscope", Microscope)
REGISTER_TOKEN("Puck", Puck)
REGISTER_TOKEN("Basket", Basket)
REGISTER_TOKEN("MobilePhone", MobilePhone)
REGISTER_TOKEN("Invader", Invader)
REGISTER_TOKEN("ShowerHead", ShowerHead)
REGISTER_TOKEN("Violin", Violin)
REGISTER_TOKEN("EvilMonkey", EvilMonkey)
REGISTER_TOKEN("FishingPole", FishingPole)
REGISTER_TOKEN("Scrapbook", Scrapbook)
REGISTER_TOKEN("Wraith", Wraith)
REGISTER_TOKEN("X-Ray", XRay)

}  // namespace tierfall
