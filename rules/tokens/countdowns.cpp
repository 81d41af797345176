// Countdown kinds: each counts down on the events its rule names (most of them once at every
// turn's end) and acts when its count reaches 0, then starts again from its length. A kind that
// is only what it hears and what it does at 0 is a row; the kinds with a memory of their own
// (the Cow's next ingredient, the Dolphin's next drink) or a length that changes are classes.
// Rain and Sun, last, move the countdowns of others.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;
using Pieces = std::vector<std::shared_ptr<Token>>;

// ---- What a countdown hears ---------------------------------------------------------------

// How many steps a queued event counts the piece down; 0: the piece does not hear it.
using Counting = Stat (*)(Token& piece, const Event& event);

Stat at_turn_end(Token&, const Event& event) {
    return event._type == TYPES::turn_end ? 1 : 0;
}

Stat each_destruction(Token&, const Event& event) {
    return event._type == TYPES::kill ? 1 : 0;
}

Stat each_meal(Token&, const Event& event) {
    return event._type == TYPES::consume ? 1 : 0;
}

// A destroyed token counts its tier; a tier-0 token does not count.
Stat tiers_destroyed(Token& piece, const Event& event) {
    if (event._type != TYPES::kill) return 0;
    const std::shared_ptr<Token> destroyed = piece_named(piece, event._primary);
    return destroyed ? std::max(destroyed->_tier, 0) : 0;
}

Stat arrivals_with_a_destroy_effect(Token& piece, const Event& event) {
    if (event._type != TYPES::appear) return 0;
    const std::shared_ptr<Token> arrived = piece_named(piece, event._primary);
    return arrived && arrived->has_tag(T::destroy) ? 1 : 0;
}

// Tokens with no Appear effect that are no food nor ingredient.
Stat plain_arrivals(Token& piece, const Event& event) {
    if (event._type != TYPES::appear) return 0;
    const std::shared_ptr<Token> arrived = piece_named(piece, event._primary);
    return arrived && !arrived->has_tag(T::appear) && !arrived->has_tag(T::consumeable) &&
                   !arrived->has_tag(T::combineable)
               ? 1
               : 0;
}

// An active token being exhausted counts its tier (a tier-0 token counts 1).
Stat tiers_exhausted(Token& piece, const Event& event) {
    if (event._type != TYPES::trigger || event._payload.trigger_type() != TRIGGER_TYPES::exhaust)
        return 0;
    const std::shared_ptr<Token> exhausted = piece_named(piece, event._primary);
    return exhausted && exhausted->_active ? std::max(exhausted->_tier, 1) : 0;
}

// An attack of a passive attacker that dealt damage.
Stat passive_hits(Token& piece, const Event& event) {
    if (event._type != TYPES::post_attack || event._damage.value_or(0) <= 0) return 0;
    const std::shared_ptr<Token> attacker = piece_named(piece, event._primary);
    return attacker && attacker->has_tag(T::passive) && !attacker->has_tag(T::notpassiveattack) ? 1
                                                                                                : 0;
}

// ---- The countdown kind ----------------------------------------------------------------------

class CountdownKind;
// What the piece queues (in front) when its countdown reaches 0; a class with a completion of
// its own leaves it null.
using Completion = std::vector<EventPtr> (*)(CountdownKind& kind, Token& piece, RunContext& run);

struct CountdownRow {
    KindDef def;
    Counting counts;
    Completion completes;
    // Its countdown trigger goes in front of what it heard instead of to the end of the list.
    bool counts_first = false;
};

std::string_view row_name(const CountdownRow& row) {
    return row.def.name;
}

class CountdownKind : public KindAbility {
  public:
    explicit CountdownKind(const CountdownRow& row) : KindAbility(row.def), row_(&row) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt& at) override {
        if (!event) return;
        const Stat steps = row_->counts(piece, *event);
        if (steps > 0) count_down(piece, event, steps, row_->counts_first ? InsertAt::front() : at);
    }
    void complete_countdown(Token& piece, std::vector<EventPtr> events) override {
        if (RunContext* run = piece.run(); events.empty() && run && row_->completes)
            events = row_->completes(*this, piece, *run);
        KindAbility::complete_countdown(piece, std::move(events));
    }

  private:
    // The base listener's countdown trigger, whose steps are the event's amount: a copy of the
    // event carries the steps when its own amount says otherwise.
    void count_down(Token& piece, const EventPtr& event, Stat steps, const InsertAt& at) {
        const Stat own = event->_damage.value_or(0);
        if (own == steps || (own == 0 && steps == 1)) {
            KindAbility::event_check(piece, event, at);
            return;
        }
        EventPtr counted = event->clone();
        counted->_damage = steps;
        counted->_no_overtake = event->_no_overtake;
        KindAbility::event_check(piece, counted, at);
    }

    const CountdownRow* row_;
};

// ---- What a countdown does at 0 --------------------------------------------------------------

std::vector<EventPtr> standard_attack(CountdownKind& kind, Token& piece, RunContext&) {
    return {kind.get_standard_attack_event(piece, SOURCE_TYPES::countdown)};
}

std::vector<EventPtr> standard_attack_as_on_appearing(CountdownKind& kind, Token& piece,
                                                      RunContext&) {
    return {kind.get_standard_attack_event(piece, SOURCE_TYPES::appear)};
}

// The attacking offers of the markets to come deal its power more.
std::vector<EventPtr> bank_for_the_market(CountdownKind& kind, Token& piece, RunContext&) {
    return {future_event(kind.get_power(piece), SOURCE_TYPES::destroyed)};
}

// The spawner's token becomes a copy of a random neighbour of a lower tier (any tier when
// upgraded).
std::vector<EventPtr> copy_a_neighbour_into_the_spawner(CountdownKind& kind, Token& piece,
                                                        RunContext& run) {
    Pieces lower = neighbours(run, piece, false);
    std::erase_if(lower, [&](const std::shared_ptr<Token>& other) {
        return !kind._upgraded && other->_tier >= piece._tier;
    });
    if (lower.empty()) return {};
    EventPtr copy = make_event(SOURCE_TYPES::countdown, TYPES::transform);
    copy->_primary = SpawnerSubject{};
    copy->_secondary = lower[run.random().pick_index(lower.size())]->as_subject();
    return {std::move(copy)};
}

// The spawner's token becomes the token of the card of the piece's own tier.
std::vector<EventPtr> own_tier_into_the_spawner(CountdownKind&, Token& piece, RunContext&) {
    EventPtr change = make_event(SOURCE_TYPES::countdown, TYPES::transform);
    change->_primary = SpawnerSubject{};
    change->_secondary = own_tier_token(piece);
    return {std::move(change)};
}

std::vector<EventPtr> practise_hockey(CountdownKind& kind, Token&, RunContext&) {
    return {practice_event("Hockey", kind._power)};
}

std::vector<EventPtr> practise_tennis(CountdownKind& kind, Token&, RunContext&) {
    return {practice_event("Tennis", kind._power)};
}

// Every token with an Appear effect (Rain left out) has it set off: once, twice when upgraded.
std::vector<EventPtr> trigger_every_appear(CountdownKind& kind, Token&, RunContext& run) {
    Pieces chosen = ordered_tokens(run);
    std::erase_if(chosen, [](const std::shared_ptr<Token>& other) {
        return !other->has_tag(T::appear) || other->_token_name == "Rain";
    });
    return trigger_all_of(chosen, TRIGGER_TYPES::appear, kind._upgraded);
}

std::vector<EventPtr> pineapples(CountdownKind& kind, Token&, RunContext&) {
    return {create_event("Pineapple", SOURCE_TYPES::countdown, saturate_to_int(kind._power))};
}

std::vector<EventPtr> grapes_and_kiwifruit(CountdownKind& kind, Token&, RunContext&) {
    return {create_event("Grapes", SOURCE_TYPES::countdown, saturate_to_int(kind._power)),
            create_event("Kiwifruit", SOURCE_TYPES::countdown, saturate_to_int(kind._power))};
}

// The whole set gains its power in damage until each attacks.
std::vector<EventPtr> buff_the_set(CountdownKind& kind, Token& piece, RunContext&) {
    return {buff_event({}, BUFF_TYPES::damage, kind.get_power(piece), SOURCE_TYPES::countdown)};
}

// Every board piece, foods with the rest, is offered its power in damage (only attackers take it).
std::vector<EventPtr> buff_every_piece(CountdownKind& kind, Token& piece, RunContext& run) {
    std::vector<EventPtr> buffs;
    for (const std::shared_ptr<Token>& other : ordered_tokens(run))
        buffs.push_back(buff_event(other->as_subject(), BUFF_TYPES::damage, kind.get_power(piece),
                                   SOURCE_TYPES::countdown));
    return buffs;
}

std::vector<EventPtr> buff_every_piece_but_foods(CountdownKind& kind, Token& piece,
                                                 RunContext& run) {
    std::vector<EventPtr> buffs;
    for (const std::shared_ptr<Token>& other : ordered_tokens(run))
        if (!other->has_tag(T::consumeable))
            buffs.push_back(buff_event(other->as_subject(), BUFF_TYPES::damage,
                                       kind.get_power(piece), SOURCE_TYPES::countdown));
    return buffs;
}

// The strongest active attacker of another kind has all its effects set off; when upgraded the
// one it took the lead from as well. Ties go to the later one in a shuffled board.
std::vector<EventPtr> fire_the_strongest(CountdownKind& kind, Token& piece, RunContext& run) {
    Pieces board = ordered_tokens(run);
    run.random().shuffle(board);
    std::shared_ptr<Token> best;
    std::shared_ptr<Token> runner_up;
    Stat best_damage = 0;
    for (const std::shared_ptr<Token>& other : board) {
        if (other->has_tag(T::consumeable) || !other->_active || !other->has_tag(T::attack) ||
            other->_token_name == piece._token_name)
            continue;
        const Stat damage = other->get_damage();
        if (best && damage < best_damage) continue;
        if (kind._upgraded) runner_up = best;
        best = other;
        best_damage = damage;
    }
    if (!best) return {};
    std::vector<EventPtr> events{trigger_event(best->as_subject(), TRIGGER_TYPES::all, true)};
    if (runner_up)
        events.push_back(trigger_event(runner_up->as_subject(), TRIGGER_TYPES::all, true));
    return events;
}

std::vector<EventPtr> level_itself_up(CountdownKind& kind, Token& piece, RunContext&) {
    return {
        buff_event(piece.as_subject(), BUFF_TYPES::level_up, kind._power, SOURCE_TYPES::countdown)};
}

// A random neighbour is destroyed and Skeletons rise: (destroyed tokens of the run / 20 + 1)
// times its power.
Stat skeletons_made(const TokenAbility& kind, const RunContext& run) {
    const Stat deaths = static_cast<Stat>(run.records().history().deaths.size());
    return sat_mul(deaths / 20 + 1, kind._power);
}

std::vector<EventPtr> bury_a_neighbour(CountdownKind& kind, Token& piece, RunContext& run) {
    const Pieces next = neighbours(run, piece, false);
    if (next.empty()) return {};
    return {destroy_event(*next[run.random().pick_index(next.size())], SOURCE_TYPES::passive),
            create_event("Skeleton", SOURCE_TYPES::countdown,
                         saturate_to_int(skeletons_made(kind, run)))};
}

constexpr CountdownRow kCountdownRows[] = {
    {{"Abacus",
      {.tags = {T::countdown, T::buff}, .power = 3, .countdown = 5},
      {.tags = {T::countdown, T::buff}, .power = 6, .countdown = 5}},
     at_turn_end,
     bank_for_the_market},
    {{"Camera", {.tags = {T::countdown}, .countdown = 3}, {.tags = {T::countdown}, .countdown = 3}},
     at_turn_end,
     copy_a_neighbour_into_the_spawner},
    {{"Dolls",
      {.tags = {T::countdown}, .power = 6, .countdown = 6},
      {.tags = {T::countdown}, .power = 4, .countdown = 4}},
     tiers_destroyed,
     own_tier_into_the_spawner},
    {{"Goal",
      {.tags = {T::countdown}, .damage = 5, .power = 1, .countdown = 6},
      {.tags = {T::countdown}, .damage = 5, .power = 1, .countdown = 4}},
     arrivals_with_a_destroy_effect,
     practise_hockey},
    {{"Hut",
      {.tags = {T::countdown}, .damage = 5, .power = 1, .countdown = 10},
      {.tags = {T::countdown}, .damage = 5, .power = 2, .countdown = 10}},
     plain_arrivals,
     trigger_every_appear},
    {{"JackLantern",
      {.tags = {T::countdown, T::attack}, .damage = 5, .multistrike = 1, .countdown = 4},
      {.tags = {T::countdown, T::attack}, .damage = 10, .multistrike = 1, .countdown = 4}},
     each_destruction,
     standard_attack_as_on_appearing},
    // Counts before the meal it hears of is eaten.
    {{"Kangaroo",
      {.tags = {T::countdown}, .power = 1, .countdown = 5},
      {.tags = {T::countdown}, .power = 2, .countdown = 5}},
     each_meal,
     pineapples,
     true},
    {{"MapleLeaf",
      {.tags = {T::countdown, T::attack}, .damage = 5, .countdown = 5},
      {.tags = {T::countdown, T::attack}, .damage = 5, .multistrike = 1, .countdown = 5}},
     at_turn_end,
     standard_attack},
    {{"MotherNature",
      {.tags = {T::countdown, T::buff}, .power = 2, .countdown = 7},
      {.tags = {T::countdown, T::buff}, .power = 2, .countdown = 7}},
     at_turn_end,
     buff_the_set},
    {{"Orangutan",
      {.tags = {T::countdown}, .power = 1, .countdown = 3},
      {.tags = {T::countdown}, .power = 2, .countdown = 3}},
     at_turn_end,
     grapes_and_kiwifruit},
    // No pack offers it.
    {{"Galaxy",
      {.tags = {T::countdown}, .power = 10, .countdown = 10},
      {.tags = {T::countdown}, .power = 20, .countdown = 10}},
     at_turn_end,
     buff_every_piece},
    {{"Rainbow",
      {.tags = {T::countdown, T::buff}, .power = 7, .countdown = 5},
      {.tags = {T::countdown, T::buff}, .power = 14, .countdown = 5}},
     at_turn_end,
     buff_every_piece_but_foods},
    {{"RollerCoaster",
      {.tags = {T::countdown}, .damage = 1, .power = 1, .countdown = 3},
      {.tags = {T::countdown}, .damage = 1, .power = 2, .countdown = 3}},
     at_turn_end,
     fire_the_strongest},
    {{"Sapling",
      {.tags = {T::countdown}, .damage = 5, .power = 1, .countdown = 5},
      {.tags = {T::countdown}, .damage = 5, .power = 2, .countdown = 5}},
     at_turn_end,
     level_itself_up},
    // The turn's end does not count it down.
    {{"Skiier",
      {.tags = {T::countdown}, .damage = 5, .power = 1, .multistrike = 1, .countdown = 7},
      {.tags = {T::countdown}, .damage = 5, .power = 1, .multistrike = 1, .countdown = 5}},
     tiers_exhausted,
     practise_tennis},
    // Invincible while active.
    {{"Statue",
      {.tags = {T::countdown, T::attack, T::invincible},
       .damage = 10,
       .targets = {0, 1, 2, 3},
       .countdown = 8},
      {.tags = {T::countdown, T::attack, T::invincible},
       .damage = 20,
       .targets = {0, 1, 2, 3},
       .countdown = 8}},
     passive_hits,
     standard_attack},
    {{"Twister",
      {.tags = {T::countdown, T::attack}, .multistrike = 4, .countdown = 5},
      {.tags = {T::countdown, T::attack}, .multistrike = 9, .countdown = 5}},
     at_turn_end,
     standard_attack},
};

// No pack offers it. Its description counts the Skeletons it would raise now, and the
// destroyed tokens that raise more.
class Graveyard : public CountdownKind {
  public:
    static constexpr CountdownRow kRow{
        {"Graveyard",
         {.tags = {T::countdown}, .damage = 0, .power = 1, .countdown = 3},
         {.tags = {T::countdown}, .damage = 0, .power = 2, .countdown = 3}},
        at_turn_end,
        bury_a_neighbour};
    Graveyard() : CountdownKind(kRow) {}

    std::string get_description(Token& piece) override {
        const RunContext* run = piece.run();
        const Stat deaths = run ? static_cast<Stat>(run->records().history().deaths.size()) : 0;
        const Stat skeletons = run ? skeletons_made(*this, *run) : _power;
        return piece.get_local_description(
            true, {{"{X}", std::to_string(skeletons)}, {"{Y}", std::to_string(deaths)}});
    }
};

// ---- Kinds with a memory or a changing length ------------------------------------------------

// The per-piece number kept under the key; `fallback` while it has none.
Stat remembered(const Token& piece, const std::string& key, Stat fallback) {
    const auto found = piece._extra_data.find(key);
    return found == piece._extra_data.end() ? fallback : found->second.whole_or(fallback);
}

// Makes an ingredient at every completion, in turn Potato, Broccoli, Steak, after 1, 2 and 3
// turns: power of them each time.
class Cow : public CountdownKind {
  public:
    static constexpr std::array<std::string_view, 3> kIngredients = {"Potato", "Broccoli", "Steak"};
    static constexpr CountdownRow kRow{{"Cow",
                                        {.tags = {T::countdown}, .power = 1, .countdown = 1},
                                        {.tags = {T::countdown}, .power = 2, .countdown = 1}},
                                       at_turn_end,
                                       nullptr};
    Cow() : CountdownKind(kRow) {}

    void setup(Token& piece) override {
        CountdownKind::setup(piece);
        piece._extra_data["CowIndex"] = 0;
    }
    void complete_countdown(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            CountdownKind::complete_countdown(piece, std::move(events));
            return;
        }
        const std::size_t at = next(piece);
        const std::size_t after = (at + 1) % kIngredients.size();
        piece._extra_data["CowIndex"] = static_cast<Stat>(after);
        piece._max_countdown = static_cast<Stat>(after) + 1;
        CountdownKind::complete_countdown(
            piece, {create_event(Subject(kIngredients[at]), SOURCE_TYPES::countdown,
                                 saturate_to_int(_power))});
    }
    std::string get_description(Token& piece) override {
        const RunContext* run = piece.run();
        const std::string_view name = kIngredients[next(piece)];
        return piece.get_local_description(
            true, {{"{X}", run ? kind_display_name(*run, name) : std::string(name)}});
    }

  private:
    static std::size_t next(const Token& piece) {
        return static_cast<std::size_t>(std::clamp<Stat>(remembered(piece, "CowIndex", 0), 0, 2));
    }
};

// Makes drinks at every completion, one more each time: 1 Beer, 2 Whiskey crafts, 3 Juice
// Boxes, 4 Cocktail crafts, 5 Beers and so on.
class Dolphin : public CountdownKind {
  public:
    static constexpr std::array<std::string_view, 4> kDrinks = {"Beer", "Whiskey", "JuiceBox",
                                                                "Cocktail"};
    static constexpr CountdownRow kRow{{"Dolphin",
                                        {.tags = {T::countdown}, .countdown = 3},
                                        {.tags = {T::countdown}, .countdown = 2}},
                                       at_turn_end,
                                       nullptr};
    Dolphin() : CountdownKind(kRow) {}

    void setup(Token& piece) override {
        CountdownKind::setup(piece);
        piece._extra_data["DolphinLevel"] = 1;
        piece._extra_data["DolphinDrinkIndex"] = 0;
    }
    void complete_countdown(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            CountdownKind::complete_countdown(piece, std::move(events));
            return;
        }
        const Stat count = level(piece);
        const std::size_t at = drink(piece);
        piece._extra_data["DolphinLevel"] = sat_add(count, 1);
        piece._extra_data["DolphinDrinkIndex"] = static_cast<Stat>((at + 1) % kDrinks.size());
        const std::string name(kDrinks[at]);
        CountdownKind::complete_countdown(
            piece,
            {crafted(at) ? craft_event(name, count)
                         : create_event(name, SOURCE_TYPES::appear, saturate_to_int(count))});
    }
    std::string get_description(Token& piece) override {
        const RunContext* run = piece.run();
        const std::size_t at = drink(piece);
        const std::string name(kDrinks[at]);
        return piece.get_local_description(
            true, {{"{ACT}", tr(piece, crafted(at) ? "KEYWORD_CRAFT" : "KEYWORD_CREATE")},
                   {"{CNT}", std::to_string(level(piece))},
                   {"{X}", run ? kind_display_name(*run, name) : name}});
    }

  private:
    // Whiskey and Cocktail are crafted: the ones on the board grow, or one is made.
    static bool crafted(std::size_t at) { return at % 2 == 1; }
    static Stat level(const Token& piece) {
        return std::max<Stat>(remembered(piece, "DolphinLevel", 1), 1);
    }
    static std::size_t drink(const Token& piece) {
        return static_cast<std::size_t>(
            std::clamp<Stat>(remembered(piece, "DolphinDrinkIndex", 0), 0, 3));
    }
};

// Makes Bananas (two when upgraded), then attacks. Its damage is what a Banana gives, less 2.
class Gorilla : public CountdownKind {
  public:
    static constexpr CountdownRow kRow{
        {"Gorilla",
         {.tags = {T::countdown, T::attack}, .damage = 0, .power = 1, .countdown = 3},
         {.tags = {T::countdown, T::attack},
          .damage = 0,
          .power = 2,
          .multistrike = 1,
          .countdown = 3}},
        at_turn_end,
        nullptr};
    Gorilla() : CountdownKind(kRow) {}

    void complete_countdown(Token& piece, std::vector<EventPtr> events) override {
        if (events.empty()) {
            EventPtr then = make_event(SOURCE_TYPES::countdown, TYPES::callback);
            then->_primary = piece.as_subject();
            events = {create_event("Banana", SOURCE_TYPES::countdown, saturate_to_int(_power)),
                      std::move(then)};
        }
        CountdownKind::complete_countdown(piece, std::move(events));
    }
    void callback(Token& piece, const Subject&) override {
        queue_standard_attack(piece, SOURCE_TYPES::countdown);
    }
    Stat get_damage(Token& piece, Stat amount) override {
        if (RunContext* run = piece.run())
            if (const std::shared_ptr<Token> banana = run->get_spawnable_reference("Banana"))
                amount = sat_add(amount, sat_sub(banana->get_damage(), 2));
        return CountdownKind::get_damage(piece, amount);
    }
};

// Erupts after 1 turn, then after 2 more, 3 more ... at a random enemy, each eruption one damage
// and one strike stronger (power of each) than the last.
class Volcano : public CountdownKind {
  public:
    static constexpr CountdownRow kRow{
        {"Volcano",
         {.tags = {T::countdown, T::attack}, .power = 1, .targets = {-1}, .countdown = 1},
         {.tags = {T::countdown, T::attack}, .power = 2, .targets = {-1}, .countdown = 1}},
        at_turn_end,
        nullptr};
    Volcano() : CountdownKind(kRow) {}

    void complete_countdown(Token& piece, std::vector<EventPtr> events) override {
        if (!events.empty()) {
            CountdownKind::complete_countdown(piece, std::move(events));
            return;
        }
        EventPtr eruption = get_standard_attack_event(piece, SOURCE_TYPES::countdown);
        piece._max_countdown = sat_add(piece._max_countdown, 1);
        // Its strikes are counted as it is queued, before this eruption's growth.
        CountdownKind::complete_countdown(piece, {std::move(eruption)});
        piece._extra_base_damage = sat_add(piece._extra_base_damage, _power);
        piece._extra_base_multistrike = sat_add(piece._extra_base_multistrike, _power);
    }
};

// No pack offers it. Sets off the Appear effect of a random neighbour (twice when upgraded) and
// waits as many turns as that neighbour's tier for the next; with none, 5 turns.
class Beach : public CountdownKind {
  public:
    static constexpr Stat kFirstCountdown = 5;
    static constexpr CountdownRow kRow{{"Beach",
                                        {.tags = {T::countdown}, .countdown = 9},
                                        {.tags = {T::countdown}, .countdown = 9}},
                                       at_turn_end,
                                       nullptr};
    Beach() : CountdownKind(kRow) {}

    void setup(Token& piece) override {
        CountdownKind::setup(piece);
        piece._countdown = kFirstCountdown;
    }
    void complete_countdown(Token& piece, std::vector<EventPtr> events) override {
        RunContext* run = piece.run();
        if (!events.empty() || !run) {
            CountdownKind::complete_countdown(piece, std::move(events));
            return;
        }
        Pieces appearing = neighbours(*run, piece, false);
        std::erase_if(appearing, [](const std::shared_ptr<Token>& other) {
            return !other->has_tag(T::appear);
        });
        piece._max_countdown = kFirstCountdown;
        if (appearing.empty()) return;
        const std::shared_ptr<Token>& chosen =
            appearing[run->random().pick_index(appearing.size())];
        piece._max_countdown = std::clamp<Stat>(chosen->_tier, 1, 9);
        for (int i = 0; i < (_upgraded ? 2 : 1); ++i)
            events.push_back(trigger_event(chosen->as_subject(), TRIGGER_TYPES::appear, true,
                                           SOURCE_TYPES::destroyed));
        CountdownKind::complete_countdown(piece, std::move(events));
    }
};

// ---- Kinds that move the countdowns of others --------------------------------------------------

// Appear and Destroyed: every countdown on the board (foods too) gets a trigger of the row's kind
// by its power, after one "Clock" thrown over them all; the Rain's triggers fly one by one
// instead when it is destroyed.
struct CountdownMoverRow {
    KindDef def;
    TRIGGER_TYPES moves;
    bool clock_when_destroyed;
};

std::string_view row_name(const CountdownMoverRow& row) {
    return row.def.name;
}

class CountdownMover : public AppearAndDestroyKind {
  public:
    explicit CountdownMover(const CountdownMoverRow& row)
        : AppearAndDestroyKind(row.def), row_(&row) {}

  protected:
    std::vector<EventPtr> act(Token&, RunContext& run, bool destroyed) override {
        Pieces counting = ordered_tokens(run);
        std::erase_if(counting, [](const std::shared_ptr<Token>& other) {
            return !other->has_tag(T::countdown);
        });
        if (counting.empty()) return {};
        const bool clock = !destroyed || row_->clock_when_destroyed;
        std::vector<EventPtr> events;
        if (clock) events.push_back(throw_event("Clock", subjects_of(counting)));
        for (const std::shared_ptr<Token>& other : counting) {
            EventPtr step =
                trigger_event(other->as_subject(), row_->moves, !clock, hook_source(destroyed));
            step->_damage = _power;
            events.push_back(std::move(step));
        }
        return events;
    }

  private:
    const CountdownMoverRow* row_;
};

constexpr CountdownMoverRow kCountdownMoverRows[] = {
    // Every countdown moves on by its power.
    {{"Rain",
      {.tags = {T::appear, T::destroy}, .power = 1},
      {.tags = {T::appear, T::destroy}, .power = 2}},
     TRIGGER_TYPES::countdown,
     false},
    // Every countdown grows shorter by its power, never below 1.
    {{"Sun",
      {.tags = {T::appear, T::destroy}, .power = 1},
      {.tags = {T::appear, T::destroy}, .power = 2}},
     TRIGGER_TYPES::max_countdown,
     true},
};

}  // namespace

REGISTER_TOKEN_ROWS_AS(kCountdownRows, CountdownKind)
REGISTER_TOKEN("Graveyard", Graveyard)
REGISTER_TOKEN("Cow", Cow)
REGISTER_TOKEN("Dolphin", Dolphin)
REGISTER_TOKEN("Gorilla", Gorilla)
REGISTER_TOKEN("Volcano", Volcano)
REGISTER_TOKEN("Beach", Beach)
REGISTER_TOKEN_ROWS_AS(kCountdownMoverRows, CountdownMover)

}  // namespace tierfall
