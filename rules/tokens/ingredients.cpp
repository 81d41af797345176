// The ingredients, which turn a food into a dish, and the foods that change which token the eater
// is: they raise its tier, turn it into a tier-9 token, copy it onto the board, copy the
// spawner's token, or destroy it. JuiceBox also ages into Wine while it waits on the board.
#include <algorithm>

#include "rules/core/dishes.hpp"
#include "rules/core/registry.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/food_helpers.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

// ---- Ingredients ---------------------------------------------------------------------------------

// Combined with a food (or another ingredient), the food becomes the dish the table gives for
// this ingredient, in the place the player dropped onto. A grown Cocktail or Whiskey passes what
// it grew to the dish.
class Ingredient : public KindAbility {
public:
    explicit Ingredient(const KindDef& def) : KindAbility(def) {}

    void combine(Token& ingredient, Token& partner, Token* to_transform) override {
        RunContext* run = ingredient.run();
        if (!run) return;
        Token& dish_piece = to_transform ? *to_transform : partner;
        const Stat carried = partner._token_name == "Cocktail" || partner._token_name == "Whiskey"
                                 ? sat_sub(partner.get_damage(), 1)
                                 : 0;
        const std::optional<std::string_view> dish = dish_for(kind_def().name, partner._token_name);
        if (!dish) return;
        const std::shared_ptr<Token> reference = run->get_spawnable_reference(*dish);
        if (!reference) return;
        // The transformation may drop this ability (an ingredient becoming its dish): nothing of
        // it is read after.
        run->pieces().transform_token(dish_piece.as_subject(), reference->as_subject());
        if (carried != 0) dish_piece.set_temporary_damage(carried);
    }
};

constexpr KindDef kPotato = food_kind("Potato", {.tags = {T::combineable}});
constexpr KindDef kSteak = food_kind("Steak", {.tags = {T::combineable}});

class Potato : public Ingredient {
public:
    Potato() : Ingredient(kPotato) {}
};

class Steak : public Ingredient {
public:
    Steak() : Ingredient(kSteak) {}
};

// Its damage counts what the damage checks would give a token of no damage, before they run.
class Broccoli : public Ingredient {
public:
    static constexpr KindDef kDef = food_kind("Broccoli", {.tags = {T::combineable}});
    Broccoli() : Ingredient(kDef) {}

    Stat get_damage(Token& piece, Stat amount) override {
        const Stat from_checks = truncate_to_stat(perform_damage_check(piece, 0));
        return Ingredient::get_damage(piece, sat_add(amount, from_checks));
    }
};

// ---- Foods that raise the eater's tier ------------------------------------------------------------

EventPtr level_event(Token& eater, BUFF_TYPES how, Stat tiers) {
    EventPtr level = make_event(SOURCE_TYPES::consume, TYPES::buff);
    level->_payload = how;
    level->_damage = tiers;
    level->_primary = eater.as_subject();
    return level;
}

// One tier up; from tier 8 a random tier-9 token.
class Bento : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("Bento", {.tags = {T::consumeable}});
    Bento() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        EventPtr level = level_event(eater, BUFF_TYPES::level_up_9, 1);
        level->_animate = false;
        add_event(food, {std::move(level)});
    }
};

// Three tiers up (at most to 8), then the eater is destroyed at the end of the chain, as what it
// has become.
class BubbleTea : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("BubbleTea", {.tags = {T::consumeable}, .damage = 0});
    BubbleTea() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        EventPtr later = make_event(SOURCE_TYPES::appear, TYPES::callback);
        later->_primary = food.as_subject();
        later->_payload = eater.as_subject();
        add_event(food, {level_event(eater, BUFF_TYPES::level_up, 3), std::move(later)});
    }

    void callback(Token& food, const Subject& payload) override {
        if (const std::shared_ptr<Token> eater = payload.token().lock())
            add_event(food, {quiet_destroy_event(*eater, SOURCE_TYPES::consume)}, InsertAt::end());
    }
};

// The eater becomes a random tier-9 token.
class Champagne : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("Champagne", {.tags = {T::consumeable}, .power = 1});
    Champagne() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        RunContext* run = food.run();
        if (!run) return;
        if (const std::shared_ptr<Token> nine = run->card_set().random_tier_9_reference())
            add_event(food, {transform_event(eater.as_subject(), nine->as_subject())});
    }
};

// ---- Foods that copy the eater or the spawner's token ------------------------------------------

// The spawner's token becomes a copy of the eater, and the eater is destroyed.
class Cake : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("Cake", {.tags = {T::consumeable}, .damage = 0});
    Cake() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        EventPtr copy = transform_event(SpawnerSubject{}, eater.as_subject());
        copy->_animate = true;
        add_event(food, {std::move(copy), quiet_destroy_event(eater, SOURCE_TYPES::consume)});
    }
};

// Copies of the spawner's token on empty cells: Chocolate makes three; Cookie destroys the eater
// and makes one for each tier the eater had.
struct SpawnerCopyRow {
    KindDef def;
    // How many copies: this many, or one for each tier of the eater when 0.
    int copies;
    bool destroys_eater = false;
};

constexpr SpawnerCopyRow kSpawnerCopyFoods[] = {
    {food_kind("Chocolate", {.tags = {T::consumeable}, .damage = 0}), 3},
    {food_kind("Cookie", {.tags = {T::consumeable}, .damage = 0}), 0, true},
};

class SpawnerCopyFood : public KindAbility {
public:
    explicit SpawnerCopyFood(const SpawnerCopyRow& row) : KindAbility(row.def), row_(&row) {}

    void consume(Token& food, Token& eater) override {
        std::vector<EventPtr> events;
        if (row_->destroys_eater) events.push_back(quiet_destroy_event(eater, SOURCE_TYPES::consume));
        const int copies = row_->copies > 0 ? row_->copies : eater._tier;
        for (int i = 0; i < copies; ++i) events.push_back(create_event(SOURCE_TYPES::consume, SpawnerSubject{}));
        add_event(food, std::move(events));
    }

private:
    const SpawnerCopyRow* row_;
};

[[maybe_unused]] const bool kSpawnerCopyFoodsRegistered = register_rows_as<SpawnerCopyFood>(kSpawnerCopyFoods);

// A piece of the set's card of the tier its strength gives, 8 at most.
class Derby : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("Derby", {.tags = {T::consumeable, T::show_buff}});
    Derby() : KindAbility(kDef) {}

    void consume(Token& food, Token&) override {
        add_event(food, {create_event(SOURCE_TYPES::passive, tier(food))});
    }

    std::string get_description(Token& piece) override {
        return piece.get_local_description(true, {{"{X}", std::to_string(tier(piece))}});
    }

private:
    std::int64_t tier(Token& piece) { return std::min<Stat>(piece.get_damage(), 8); }
};

// Copies of the eater, the first on the food's cell, the others on empty cells.
struct CopyFoodRow {
    KindDef def;
    // How many copies: this many, or one for each empty cell when 0.
    int copies;
    // Only an eater of this tier or lower is copied.
    int highest_tier = 9;
};

constexpr CopyFoodRow kCopyFoods[] = {
    {food_kind("Wine", {.tags = {T::consumeable}}), 1},
    {food_kind("Prosecco", {.tags = {T::consumeable}, .power = 1}), 2},
    // The board fills up with copies of a tier 1 or 2 eater.
    {food_kind("Milk", {.tags = {T::consumeable}, .damage = 0}), 0, 2},
};

std::vector<EventPtr> copies_of(const RunContext& run, Token& eater, const Token& food, int copies) {
    const std::size_t count = copies > 0 ? static_cast<std::size_t>(copies) : empty_cells(run).size();
    std::vector<EventPtr> events;
    for (std::size_t i = 0; i < count; ++i) events.push_back(copy_event(eater, food._index));
    return events;
}

class CopyFood : public KindAbility {
public:
    explicit CopyFood(const CopyFoodRow& row) : KindAbility(row.def), row_(&row) {}

    void consume(Token& food, Token& eater) override {
        const RunContext* run = food.run();
        if (!run || eater._tier > row_->highest_tier) return;
        add_event(food, copies_of(*run, eater, food, row_->copies));
    }

private:
    const CopyFoodRow* row_;
};

[[maybe_unused]] const bool kCopyFoodsRegistered = register_rows_as<CopyFood>(kCopyFoods);

// Counts down at every turn end while it waits on the board, and at 0 becomes a Wine. Eaten by
// a tier 1 token, it copies the eater onto its cell.
class JuiceBox : public KindAbility {
public:
    static constexpr KindDef kDef =
        food_kind("JuiceBox", {.tags = {T::consumeable, T::countdown}, .power = 1, .countdown = 20});
    JuiceBox() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt& at) override {
        if (event && event->_type == TYPES::turn_end) KindAbility::event_check(piece, event, at);
    }

    void complete_countdown(Token& piece, std::vector<EventPtr> events) override {
        RunContext* run = piece.run();
        if (events.empty() && run)
            if (const std::shared_ptr<Token> wine = run->get_spawnable_reference("Wine"))
                events.push_back(transform_event(piece.as_subject(), wine->as_subject()));
        KindAbility::complete_countdown(piece, std::move(events));
    }

    void consume(Token& food, Token& eater) override {
        if (eater._tier == 1) add_event(food, {copy_event(eater, food._index)});
    }
};

// A copy of the eater on its cell (Sake: of any eater; SoftServe: of one of tier 4 or lower);
// then Sake turns one random JuiceBox of the board into Wine, SoftServe every JuiceBox into
// SoftServe.
class Sake : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("Sake", {.tags = {T::consumeable}, .power = 1});
    Sake() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        RunContext* run = food.run();
        if (!run) return;
        std::vector<EventPtr> events{copy_event(eater, food._index)};
        const std::vector<std::shared_ptr<Token>> boxes = pieces_named(*run, "JuiceBox");
        const std::shared_ptr<Token> wine = run->get_spawnable_reference("Wine");
        if (!boxes.empty() && wine) {
            const std::shared_ptr<Token>& box = boxes[run->random().pick_index(boxes.size())];
            events.push_back(transform_event(box->as_subject(), wine->as_subject()));
        }
        add_event(food, std::move(events));
    }
};

class SoftServe : public KindAbility {
public:
    static constexpr KindDef kDef = food_kind("SoftServe", {.tags = {T::consumeable}, .power = 1});
    SoftServe() : KindAbility(kDef) {}

    void consume(Token& food, Token& eater) override {
        RunContext* run = food.run();
        if (!run) return;
        std::vector<EventPtr> events;
        if (eater._tier <= 4) events.push_back(copy_event(eater, food._index));
        if (const std::shared_ptr<Token> soft_serve = run->get_spawnable_reference("SoftServe"))
            for (const std::shared_ptr<Token>& box : pieces_named(*run, "JuiceBox"))
                events.push_back(transform_event(box->as_subject(), soft_serve->as_subject()));
        add_event(food, std::move(events));
    }
};

}  // namespace

REGISTER_TOKEN("Potato", Potato)
REGISTER_TOKEN("Broccoli", Broccoli)
REGISTER_TOKEN("Steak", Steak)
REGISTER_TOKEN("Bento", Bento)
REGISTER_TOKEN("BubbleTea", BubbleTea)
REGISTER_TOKEN("Champagne", Champagne)
REGISTER_TOKEN("Cake", Cake)
REGISTER_TOKEN("Derby", Derby)
REGISTER_TOKEN("JuiceBox", JuiceBox)
REGISTER_TOKEN("Sake", Sake)
REGISTER_TOKEN("SoftServe", SoftServe)

}  // namespace tierfall
