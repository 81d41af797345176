// Support tokens that change the merge result: merged into another piece of their kind, they
// strengthen, level, wake or exhaust the token the merge made, set off its effects, or research
// its pack. The support piece is off the board (in the graveyard) while its hook runs; `result`
// is the merged token (the support piece itself when the effect is fired without a merge).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/tokens/appear_events.hpp"
#include "rules/tokens/kind_helpers.hpp"
#include "rules/tokens/food_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// ---- Buffs of the result -------------------------------------------------------------------------

// The result gains damage until it attacks; the result is the buff's source.
void buff_result(Token& result, Stat amount) {
    result.add_events({buff_event(result.as_subject(), BUFF_TYPES::damage, amount, SOURCE_TYPES::support)});
}

// The result gains the effective power in damage until it attacks.
class MergeDamageBuffer : public KindAbility {
public:
    using KindAbility::KindAbility;

    void support(Token& piece, Token& result) override { buff_result(result, get_power(piece)); }
};

constexpr KindDef kMergeDamageBuffers[] = {
    {"Jigsaw", {.tags = {T::support, T::buff}, .power = 3}, {.tags = {T::support, T::buff}, .power = 6}},
    {"Wrench", {.tags = {T::support, T::buff}, .damage = 0, .power = 4},
     {.tags = {T::support, T::buff}, .damage = 0, .power = 8}},
};
REGISTER_TOKEN_ROWS_AS(kMergeDamageBuffers, MergeDamageBuffer)

// Attacks the front enemy when it appears; its power is its power plus its damage (twice its
// damage when upgraded), which it gives the result as damage.
class Oregano : public MergeDamageBuffer {
public:
    static constexpr KindDef kDef{
        "Oregano", {.tags = {T::support, T::attack, T::appear, T::buff}, .damage = 3, .power = 0},
        {.tags = {T::support, T::attack, T::appear, T::buff}, .damage = 6, .power = 0}};
    Oregano() : MergeDamageBuffer(kDef) {}

    Stat get_power(Token& piece) override {
        return sat_add(MergeDamageBuffer::get_power(piece), sat_mul(get_damage(piece), _upgraded ? 2 : 1));
    }
};

// Damage for the next attack, then the result is exhausted at the end of the chain.
class Jersey : public KindAbility {
public:
    static constexpr KindDef kDef{"Jersey",
                                  {.tags = {T::support, T::buff}, .damage = 0, .power = 5},
                                  {.tags = {T::support, T::buff}, .damage = 0, .power = 10}};
    Jersey() : KindAbility(kDef) {}

    void support(Token& piece, Token& result) override {
        buff_result(result, get_power(piece));
        add_event(piece, {trigger_event(result.as_subject(), TRIGGER_TYPES::exhaust, true)}, InsertAt::end());
    }
};

// The result's damage before its temporary damage becomes the power, higher or lower.
class MovieTicket : public KindAbility {
public:
    static constexpr KindDef kDef{"MovieTicket",
                                  {.tags = {T::support}, .damage = 0, .power = 10},
                                  {.tags = {T::support}, .damage = 0, .power = 20}};
    MovieTicket() : KindAbility(kDef) {}

    void support(Token& piece, Token& result) override {
        Stat held = sat_add(result._extra_damage, result._extra_base_damage);
        if (result._token_ability)
            held = sat_add(held, sat_add(result._token_ability->_damage, result._token_ability->_extra_damage));
        result.add_events({buff_event(result.as_subject(), BUFF_TYPES::permanent_damage,
                                      sat_sub(get_power(piece), held), SOURCE_TYPES::support)});
    }
};

// A coin toss: the result rises a tier at the end of the chain, or gains damage at once.
class Clover : public KindAbility {
public:
    static constexpr KindDef kDef{"Clover",
                                  {.tags = {T::support, T::buff}, .damage = 0, .power = 1},
                                  {.tags = {T::support, T::buff}, .damage = 0, .power = 2}};
    Clover() : KindAbility(kDef) {}

    void support(Token& piece, Token& result) override {
        RunContext* run = piece.run();
        if (!run) return;
        if (run->random().randi_range(0, 1) == 1)
            result.add_events({buff_event(result.as_subject(), BUFF_TYPES::level_up, _power, SOURCE_TYPES::support)},
                              InsertAt::end());
        else
            buff_result(result, get_power(piece));
    }
};

// The result becomes a tier-9 token at the end of the chain; upgraded, a copy of it is made too.
class Comet : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Comet", {.tags = {T::support}, .damage = 0, .power = 1}, {.tags = {T::support}, .damage = 0, .power = 1}};
    Comet() : KindAbility(kDef) {}

    void support(Token&, Token& result) override {
        std::vector<EventPtr> events{buff_event(result.as_subject(), BUFF_TYPES::level_up_9, _power, SOURCE_TYPES::support)};
        if (_upgraded) events.push_back(create_event(result.as_subject(), SOURCE_TYPES::support));
        result.add_events(std::move(events), InsertAt::end());
    }
};

// The extra strikes are the kind's power as set: no check changes them.
class Broomstick : public KindAbility {
public:
    static constexpr KindDef kDef{"Broomstick",
                                  {.tags = {T::support}, .damage = 0, .power = 2},
                                  {.tags = {T::support}, .damage = 0, .power = 3}};
    Broomstick() : KindAbility(kDef) {}

    void support(Token& piece, Token& result) override {
        result._extra_multistrike = sat_add(result._extra_multistrike, _power);
        if (RunContext* run = piece.run())
            run->records().value_log("multistrike", _power, piece.as_subject(), result.as_subject());
    }
};

// The result attacks every enemy with the Frost's temporary damage (times its power), at once.
class Frost : public KindAbility {
public:
    static constexpr KindDef kDef{"Frost",
                                  {.tags = {T::support, T::attack}, .damage = 0, .power = 1},
                                  {.tags = {T::support, T::attack}, .damage = 0, .power = 2}};
    Frost() : KindAbility(kDef) {}

    void support(Token& piece, Token& result) override {
        result._extra_targets = {0, 1, 2, 3};
        result.set_temporary_damage(sat_mul(piece.temporary_damage(), _power));
        if (_upgraded) result._extra_multistrike = sat_add(result._extra_multistrike, 1);
    }
};

// ---- Effects of the result -----------------------------------------------------------------------

// The result's destroy effect, then its appear effect, each once (twice when upgraded).
class Hibiscus : public KindAbility {
public:
    static constexpr KindDef kDef{"Hibiscus", {.tags = {T::support}, .damage = 0}, {.tags = {T::support}, .damage = 0}};
    Hibiscus() : KindAbility(kDef) {}

    void support(Token& piece, Token& result) override {
        std::vector<EventPtr> events;
        const int times = _upgraded ? 2 : 1;
        for (const auto& [tag, hook] : {std::pair{T::destroy, TRIGGER_TYPES::destroy}, std::pair{T::appear, TRIGGER_TYPES::appear}})
            if (result.has_tag(tag))
                for (int i = 0; i < times; ++i)
                    events.push_back(trigger_event(result.as_subject(), hook, true, SOURCE_TYPES::support));
        add_event(piece, std::move(events));
    }
};

// The result's appear and destroy effects run a few times each, then it is destroyed.
class Toolbox : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Toolbox", {.tags = {T::support}, .damage = 0, .power = 2}, {.tags = {T::support}, .damage = 0, .power = 4}};
    Toolbox() : KindAbility(kDef) {}

    void support(Token& piece, Token& result) override {
        add_event(piece, {destroy_event(result, SOURCE_TYPES::support)}, InsertAt::end());
        std::vector<EventPtr> events;
        for (const TRIGGER_TYPES hook : {TRIGGER_TYPES::appear, TRIGGER_TYPES::destroy})
            for (Stat i = 0; i < _power; ++i)
                events.push_back(trigger_event(result.as_subject(), hook, i == 0, SOURCE_TYPES::support));
        add_event(piece, std::move(events));
    }
};

// Exhausts the result's neighbours, or wakes them: the mode flips at every wave's end. Upgraded,
// it does the same around itself when it appears.
class Megaphone : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Megaphone", {.tags = {T::support, T::ongoing}, .damage = 0, .power = 1},
        {.tags = {T::support, T::ongoing, T::appear}, .damage = 0, .power = 1}};
    Megaphone() : KindAbility(kDef) {}

    void event_check(Token&, const EventPtr& event, const InsertAt&) override {
        if (event && event->_type == TYPES::wave_end) _power = _power == 0 ? 1 : 0;
    }
    void appear(Token& piece, std::vector<EventPtr> events) override {
        if (events.empty() && _upgraded) shout(piece);
        else KindAbility::appear(piece, std::move(events));
    }
    void support(Token&, Token& result) override { shout(result); }

    std::string get_description(Token& piece) override {
        std::string text = KindAbility::get_description(piece);
        const bool exhausting = _power != 0;
        text = replace_all(std::move(text), "{X}", tr(piece, exhausting ? "KEYWORD_EXHAUST" : "KEYWORD_AWAKE"));
        return replace_all(std::move(text), "{Y}", tr(piece, exhausting ? "KEYWORD_AWAKE" : "KEYWORD_EXHAUST"));
    }

private:
    void shout(Token& centre) {
        RunContext* run = centre.run();
        if (!run) return;
        const bool exhausting = _power != 0;
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& other : neighbours(*run, centre, false))
            if (other->_active == exhausting)
                events.push_back(trigger_event(other->as_subject(),
                                               exhausting ? TRIGGER_TYPES::exhaust : TRIGGER_TYPES::awake, true));
        centre.add_events(std::move(events));
    }
};

// Fires the merge effects of the set's other support cards on the result, each a few times.
class Mirage : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Mirage", {.tags = {T::support}, .damage = 1, .power = 2}, {.tags = {T::support}, .damage = 1, .power = 4}};
    Mirage() : KindAbility(kDef) {}

    void support(Token& piece, Token& result) override {
        RunContext* run = piece.run();
        if (!run) return;
        for (int tier = 1; tier <= 8; ++tier) {
            const std::shared_ptr<Token> card = run->get_token_reference(tier);
            if (!card || !card->has_tag(T::support) || card->_token_name == piece._token_name) continue;
            for (Stat i = 0; i < _power; ++i) card->support(result);
        }
    }
};

// The result's pack is researched: twice as much when the result's kind is upgraded.
class PetriDish : public KindAbility {
public:
    static constexpr KindDef kDef{"PetriDish", {.tags = {T::support}, .power = 1}, {.tags = {T::support}, .power = 2}};
    PetriDish() : KindAbility(kDef) {}

    void support(Token& piece, Token& result) override {
        const bool upgraded = result._token_ability && result._token_ability->_upgraded;
        add_event(piece, {research_event(result, sat_mul(_power, upgraded ? 2 : 1), SOURCE_TYPES::support)});
    }
};

// Infects the enemies with the strength of the next tier's card, if that card attacks.
class LabCoat : public KindAbility {
public:
    static constexpr KindDef kDef{
        "LabCoat", {.tags = {T::support, T::infect}, .damage = 0, .power = 1, .targets = {0, 1, 2, 3}},
        {.tags = {T::support, T::infect}, .damage = 0, .power = 2, .targets = {0, 1, 2, 3}}};
    LabCoat() : KindAbility(kDef) {}

    // No check changes it.
    Stat get_damage(Token& piece, Stat) override {
        RunContext* run = piece.run();
        if (!run || piece._tier >= 8) return 0;
        const std::shared_ptr<Token> card = run->get_token_reference(piece._tier + 1);
        if (!card || card.get() == &piece || !card->has_tag(T::attack)) return 0;
        return std::max<Stat>(0, sat_mul(card->get_damage(), _power));
    }

    void support(Token& piece, Token& result) override {
        if (!result.has_tag(T::attack)) return;
        EventPtr infection = get_standard_attack_event(piece, SOURCE_TYPES::appear);
        infection->_payload = true;
        std::vector<int> places = get_targets(piece);
        for (const int place : result._extra_targets)
            if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
        infection->_targets = SharedTargets(std::move(places));
        add_event(piece, {std::move(infection)});
    }
};

// ---- The result's kind on the board ----------------------------------------------------------------

// Damage until they attack for the result, the other tokens of its kind and the spawner's token
// of its kind.
class Sunflower : public KindAbility {
public:
    static constexpr KindDef kDef{"Sunflower", {.tags = {T::support, T::buff}, .power = 2}, {.tags = {T::support, T::buff}, .power = 4}};
    Sunflower() : KindAbility(kDef) {}

    void support(Token& piece, Token& result) override {
        RunContext* run = piece.run();
        if (!run) return;
        const Stat power = get_power(piece);
        std::vector<EventPtr> events{buff_event(result.as_subject(), BUFF_TYPES::damage, power, SOURCE_TYPES::support)};
        for (const std::shared_ptr<Token>& other : ordered_tokens(*run))
            if (other.get() != &result && other->_token_name == result._token_name)
                events.push_back(buff_event(other->as_subject(), BUFF_TYPES::damage, power, SOURCE_TYPES::support));
        if (const std::shared_ptr<Token> waiting = run->pieces().spawner_piece();
            waiting && waiting.get() != &result && waiting->_token_name == result._token_name)
            events.push_back(buff_event(SpawnerSubject{}, BUFF_TYPES::damage, power, SOURCE_TYPES::support));
        add_event(piece, std::move(events));
    }
};

// An attacker gains an attack on every enemy and damage; anything else makes every token on the
// board stronger instead.
class Reeds : public KindAbility {
public:
    static constexpr KindDef kDef{"Reeds", {.tags = {T::support, T::buff}, .power = 3}, {.tags = {T::support, T::buff}, .power = 6}};
    Reeds() : KindAbility(kDef) {}

    void support(Token& piece, Token& result) override {
        RunContext* run = piece.run();
        if (!run) return;
        if (result.has_tag(T::attack)) {
            result._extra_targets = {0, 1, 2, 3};
            run->records().x_log("LOG_FORMAT_GIVE", run->translate("ATTRIBUTE_ATTACKS_ALL"), piece.as_subject(),
                                 result.as_subject());
            buff_result(result, get_power(piece));
            return;
        }
        // The power as the result's checks read it.
        const Stat power = power_read_for(piece, result);
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& other : ordered_tokens(*run))
            if (!other->has_tag(T::consumeable))
                events.push_back(buff_event(other->as_subject(), BUFF_TYPES::damage, power, SOURCE_TYPES::support));
        result.add_events(std::move(events));
    }

private:
    Stat power_read_for(Token& piece, Token& subject) {
        const Stat sum = sat_add(sat_add(_power, _extra_power), piece._extra_power);
        return std::max<Stat>(0, static_cast<Stat>(perform_power_check(subject, static_cast<double>(sum))));
    }
};

// Stronger for every other Rose on the board.
class Rose : public MergeDamageBuffer {
public:
    static constexpr KindDef kDef{"Rose", {.tags = {T::support, T::buff}, .power = 1}, {.tags = {T::support, T::buff}, .power = 2}};
    Rose() : MergeDamageBuffer(kDef) {}

    Stat get_power(Token& piece) override {
        const Stat power = MergeDamageBuffer::get_power(piece);
        const RunContext* run = piece.run();
        const Stat roses = run ? static_cast<Stat>(pieces_named(*run, piece._token_name).size()) : 0;
        return sat_add(sat_add(power, sat_mul(roses, power) / 2), 1);
    }
};

// Every merge makes all Rosettes stronger for the rest of the run.
class Rosette : public MergeDamageBuffer {
public:
    static constexpr KindDef kDef{"Rosette", {.tags = {T::support, T::buff}, .power = 1}, {.tags = {T::support, T::buff}, .power = 2}};
    Rosette() : MergeDamageBuffer(kDef) {}

    void support(Token& piece, Token& result) override {
        MergeDamageBuffer::support(piece, result);
        const Stat growth = _upgraded ? 2 : 1;
        _power = sat_add(_power, growth);
        if (RunContext* run = piece.run())
            run->records().value_log("improve", growth, piece.as_subject(), piece.as_subject(), true);
    }
};

}  // namespace

REGISTER_TOKEN("Oregano", Oregano)
REGISTER_TOKEN("Jersey", Jersey)
REGISTER_TOKEN("MovieTicket", MovieTicket)
REGISTER_TOKEN("Clover", Clover)
REGISTER_TOKEN("Comet", Comet)
REGISTER_TOKEN("Broomstick", Broomstick)
REGISTER_TOKEN("Frost", Frost)
REGISTER_TOKEN("Hibiscus", Hibiscus)
REGISTER_TOKEN("Toolbox", Toolbox)
REGISTER_TOKEN("Megaphone", Megaphone)
REGISTER_TOKEN("Mirage", Mirage)
REGISTER_TOKEN("PetriDish", PetriDish)
REGISTER_TOKEN("LabCoat", LabCoat)
REGISTER_TOKEN("Sunflower", Sunflower)
REGISTER_TOKEN("Reeds", Reeds)
REGISTER_TOKEN("Rose", Rose)
REGISTER_TOKEN("Rosette", Rosette)

}  // namespace tierfall
