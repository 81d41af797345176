// Foods and drinks that strengthen the token that eats them: its damage for the next attack, the
// lasting damage of that one piece or of its whole kind, or its strikes. Some also grow their own
// kind (Beer, Coconut, Stout) or feed the eater more of the board (GoldenStrawberry, Pickle).
//
// A food's strength is its damage read at the moment it is eaten; buffs and crafts can grow a
// food while it waits on the board.
#include <algorithm>

#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/food_helpers.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// ---- Foods that give the eater one buff at once, without its animation ------------------------

struct BuffFoodRow {
    KindDef def;
    // What the eater gains, by the food's strength.
    BUFF_TYPES gives;
    // Strength added for each banana on the board.
    Stat per_banana = 0;
    // The Strawberry kind's damage is added to its own.
    bool with_strawberry = false;
};

constexpr BuffFoodRow kBuffFoods[] = {
    {food_kind("Strawberry", {.tags = {T::consumeable, T::buff}, .damage = 2}), BUFF_TYPES::damage},
    {food_kind("Chips", {.tags = {T::consumeable, T::buff}, .damage = 5}), BUFF_TYPES::damage},
    {food_kind("Banana", {.tags = {T::consumeable, T::buff}, .damage = 2}), BUFF_TYPES::damage, 2},
    {food_kind("BananaBunch", {.tags = {T::consumeable, T::buff}, .damage = 6}), BUFF_TYPES::damage, 2},
    {food_kind("BananaBread", {.tags = {T::consumeable, T::buff}, .damage = 6}), BUFF_TYPES::damage, 6},
    // The piece that eats it keeps the damage for good.
    {food_kind("GreenBanana", {.tags = {T::consumeable, T::buff}, .damage = 2}),
     BUFF_TYPES::permanent_damage, 2},
    // The eater's whole kind keeps the damage for good.
    {food_kind("Pineapple", {.tags = {T::consumeable, T::buff}, .damage = 1}), BUFF_TYPES::base_damage},
    {food_kind("Whiskey", {.tags = {T::consumeable, T::buff}, .damage = 1}), BUFF_TYPES::multistrike},
    {food_kind("Apple", {.tags = {T::consumeable, T::show_buff}, .damage = 0, .targets = {0, 1, 2, 3}}),
     BUFF_TYPES::multistrike, 0, true},
};

class BuffFood : public KindAbility {
public:
    explicit BuffFood(const BuffFoodRow& row) : KindAbility(row.def), row_(&row) {}

    Stat get_damage(Token& piece, Stat amount) override {
        const RunContext* run = piece.run();
        if (run && row_->per_banana != 0)
            amount = sat_add(amount, sat_mul(row_->per_banana, banana_count(*run, piece)));
        if (row_->with_strawberry) amount = sat_add(amount, strawberry_damage(piece));
        return KindAbility::get_damage(piece, amount);
    }

    void consume(Token& food, Token& eater) override {
        if (RunContext* run = food.run())
            run->pieces().buff_token(eater, food.get_damage(), row_->gives, food.as_subject(), true);
    }

private:
    const BuffFoodRow* row_;
};

[[maybe_unused]] const bool kBuffFoodsRegistered = register_rows_as<BuffFood>(kBuffFoods);

// ---- Foods that change the eater's fields themselves ---------------------------------------------

// The eater's whole kind gains the Mango's strength for good.
class Mango : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("Mango", {.tags = {T::consumeable, T::buff}, .damage = 2});
    Mango() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        if (eater._token_ability)
            eater._token_ability->_extra_damage = sat_add(eater._token_ability->_extra_damage, food.get_damage());
    }
};

// As Mango, and every Coconut still to come is one stronger.
class Coconut : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("Coconut", {.tags = {T::consumeable, T::buff}});
    Coconut() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        if (eater._token_ability)
            eater._token_ability->_extra_damage = sat_add(eater._token_ability->_extra_damage, food.get_damage());
        _damage = sat_add(_damage, 1);
    }
};

// Doubles the eater's damage for its next attack (and adds its own strength).
class Hotdog : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("Hotdog", {.tags = {T::consumeable, T::buff}, .damage = 0});
    Hotdog() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        const Stat gain = sat_add(food.get_damage(), eater.get_damage());
        eater.set_temporary_damage(sat_add(eater.temporary_damage(), gain));
    }
};

// The eating piece keeps the strength for good, and the Whiskeys on the board grow by it (or a
// Whiskey is made).
class Olive : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("Olive", {.tags = {T::consumeable, T::buff}});
    Olive() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        const Stat strength = food.get_damage();
        eater._extra_base_damage = sat_add(eater._extra_base_damage, strength);
        add_event(food, {craft_event(SOURCE_TYPES::consume, "Whiskey", strength)});
    }
};

// More strikes and more damage for the next attack; the Cocktails on the board grow by the Gin's
// strength (or a Cocktail is made).
class Gin : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("Gin", {.tags = {T::consumeable, T::buff}});
    Gin() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        RunContext* run = food.run();
        if (!run) return;
        const Stat strength = food.get_damage();
        eater._extra_multistrike = sat_add(eater._extra_multistrike, strength);
        run->pieces().buff_token(eater, strength, BUFF_TYPES::damage, food.as_subject(), true);
        add_event(food, {craft_event(SOURCE_TYPES::destroyed, "Cocktail", strength)});
    }
};

// The eater's damage before its buffs becomes the Cocktail's strength, higher or lower than it
// was. Beside the Mixologist the strength is added to the eating piece for good instead.
class Cocktail : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("Cocktail", {.tags = {T::consumeable, T::buff}});
    Cocktail() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        RunContext* run = food.run();
        if (!run) return;
        const Stat strength = food.get_damage();
        if (run->find_persistent("Mixologist")) {
            run->pieces().buff_token(eater, strength, BUFF_TYPES::permanent_damage, food.as_subject(), true);
            return;
        }
        Stat base = strength;
        if (const TokenAbility* kind = eater._token_ability.get())
            base = sat_sub(sat_sub(base, kind->_damage), kind->_extra_damage);
        eater._extra_base_damage = sat_sub(base, eater._extra_damage);
        run->records().value_log("improve", eater._extra_base_damage, food.as_subject(), eater.as_subject());
    }
};

// Avocado: the whole set gains its strength for the next attack (the attacking cards, the
// attacking pieces of tiers 1 to 8 on the board, the spawner's piece).
class Avocado : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("Avocado", {.tags = {T::consumeable, T::buff}});
    Avocado() : KindAbility(kDef) {}

    void consume(Token& food, Token&) override {
        EventPtr buff = make_event(SOURCE_TYPES::appear, TYPES::buff);
        buff->_payload = BUFF_TYPES::damage;
        buff->_damage = food.get_damage();
        add_event(food, {std::move(buff)});
    }
};

// The eater eats every Strawberry on the board, then the Strawberry kind gains the
// GoldenStrawberry's strength for good.
class GoldenStrawberry : public KindAbility {
public:
    static constexpr KindDef kDef =
        food_kind("GoldenStrawberry", {.tags = {T::consumeable, T::buff}, .power = 1});
    GoldenStrawberry() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        RunContext* run = food.run();
        if (!run) return;
        std::vector<EventPtr> events;
        for (const std::shared_ptr<Token>& strawberry : pieces_named(*run, "Strawberry"))
            events.push_back(consume_event(eater, *strawberry, false));
        if (const std::shared_ptr<Token> kind = run->get_spawnable_reference("Strawberry")) {
            EventPtr buff = make_event(SOURCE_TYPES::appear, TYPES::buff);
            buff->_payload = BUFF_TYPES::base_damage;
            buff->_damage = food.get_damage();
            buff->_primary = kind->as_subject();
            buff->_animate = false;
            events.push_back(std::move(buff));
        }
        add_event(food, std::move(events));
    }
};

// ---- Beer and what improves it ---------------------------------------------------------------------

// Each Beer drunk counts down; when the count runs out every Beer grows by 1, and the next count
// is one Beer longer.
class Beer : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("Beer", {.tags = {T::consumeable, T::buff}});
    static constexpr std::string_view kCount = "beer_count";
    static constexpr std::string_view kMaxCount = "max_beer_count";
    Beer() : KindAbility(kDef) {}

    void initialize() override {
        KindAbility::initialize();
        _extra_data[std::string(kCount)] = 1;
        _extra_data[std::string(kMaxCount)] = 1;
    }

    void consume(Token& food, Token& eater) override {
        RunContext* run = food.run();
        if (!run) return;
        run->pieces().buff_token(eater, food.get_damage(), BUFF_TYPES::damage, food.as_subject(), true);
        const Stat left = sat_sub(counter(kCount), 1);
        _extra_data[std::string(kCount)] = left;
        if (left <= 0) next_beer(food);
    }

    // The Beer kind grows by 1 and starts a count one Beer longer than the last.
    void next_beer(Token& token) {
        _damage = sat_add(_damage, 1);
        const Stat longer = sat_add(counter(kMaxCount), 1);
        _extra_data[std::string(kMaxCount)] = longer;
        _extra_data[std::string(kCount)] = longer;
        RunContext* run = token.run();
        if (!run) return;
        for (const std::shared_ptr<Token>& beer : pieces_named(*run, "Beer")) beer->buff();
        run->records().value_log("improve", 1, token.as_subject(), token.as_subject(), true);
    }

    std::string get_description(Token& piece) override {
        return piece.get_local_description(true, {{"{CNT}", std::to_string(counter(kCount))}});
    }

private:
    Stat counter(std::string_view key) const {
        const auto found = _extra_data.find(std::string(key));
        return found == _extra_data.end() ? 1 : found->second.whole_or(1);
    }
};

// The Beer kind improves at once, however many Beers its count still wants.
class Cheers : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("Cheers", {.tags = {T::consumeable}, .power = 1});
    Cheers() : KindAbility(kDef) {}

    void consume(Token& food, Token&) override {
        RunContext* run = food.run();
        if (!run) return;
        const std::shared_ptr<Token> beer = run->get_spawnable_reference("Beer");
        if (!beer) return;
        if (auto* kind = dynamic_cast<Beer*>(beer->_token_ability.get())) kind->next_beer(*beer);
    }
};

// The eater drinks every Beer on the board, and the Beers stay.
class Pickle : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("Pickle", {.tags = {T::consumeable}, .power = 1});
    Pickle() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        RunContext* run = food.run();
        if (!run) return;
        std::vector<EventPtr> drinks;
        for (const std::shared_ptr<Token>& beer : pieces_named(*run, "Beer"))
            drinks.push_back(consume_event(eater, *beer, true));
        add_event(food, std::move(drinks));
    }
};

// Damage for the next attack; then every Stout, on the board and to come, is one stronger.
class Stout : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("Stout", {.tags = {T::consumeable, T::buff}});
    Stout() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        RunContext* run = food.run();
        if (!run) return;
        run->pieces().buff_token(eater, food.get_damage(), BUFF_TYPES::damage, food.as_subject(), true);
        _damage = sat_add(_damage, 1);
        run->records().value_log("improve", 1, food.as_subject(), food.as_subject());
        for (const std::shared_ptr<Token>& stout : pieces_named(*run, "Stout")) stout->buff();
    }
};

// ---- Drinks that age on the board -------------------------------------------------------------

// At every turn end on the board it grows 1 stronger, up to 10. Eaten, it practises its sport by
// its strength (10 at most).
class AgingDrink : public KindAbility {
public:
    AgingDrink(const KindDef& def, std::string_view sport) : KindAbility(def), sport_(sport) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt&) override {
        if (!event || event->_type != TYPES::turn_end || piece.get_damage() >= kOldest) return;
        piece.set_temporary_damage(sat_add(piece.temporary_damage(), 1));
        piece.show_text(tr(piece, "TEXT_AGE"));
    }

    void consume(Token& food, Token&) override {
        EventPtr practice = make_event(SOURCE_TYPES::consume, TYPES::practice);
        practice->_payload = std::string(sport_);
        practice->_damage = age(food);
        add_event(food, {std::move(practice)});
    }

    std::string get_description(Token& piece) override {
        return piece.get_local_description(true, {{"{X}", std::to_string(age(piece))}});
    }

private:
    static constexpr Stat kOldest = 10;
    Stat age(Token& piece) { return std::min(piece.get_damage(), kOldest); }

    std::string_view sport_;
};

constexpr KindStats kAgingDrink{.tags = {T::consumeable, T::end_passive, T::show_buff}};

class Rum : public AgingDrink {
public:
    Rum() : AgingDrink(kDef, "Hockey") {}
    static constexpr KindDef kDef = food_kind("Rum", kAgingDrink);
};

class Spritz : public AgingDrink {
public:
    Spritz() : AgingDrink(kDef, "Cricket") {}
    static constexpr KindDef kDef = food_kind("Spritz", kAgingDrink);
};

}  // namespace

REGISTER_TOKEN("Mango", Mango)
REGISTER_TOKEN("Coconut", Coconut)
REGISTER_TOKEN("Hotdog", Hotdog)
REGISTER_TOKEN("Olive", Olive)
REGISTER_TOKEN("Gin", Gin)
REGISTER_TOKEN("Cocktail", Cocktail)
REGISTER_TOKEN("Avocado", Avocado)
REGISTER_TOKEN("GoldenStrawberry", GoldenStrawberry)
REGISTER_TOKEN("Beer", Beer)
REGISTER_TOKEN("Cheers", Cheers)
REGISTER_TOKEN("Pickle", Pickle)
REGISTER_TOKEN("Stout", Stout)
REGISTER_TOKEN("Rum", Rum)
REGISTER_TOKEN("Spritz", Spritz)

}  // namespace tierfall
