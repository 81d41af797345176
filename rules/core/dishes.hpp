// The dish table: what an ingredient ("Potato", "Broccoli", "Steak") makes when it is combined with
// a consumable, and the list of the dishes.
//
// Readers: the ingredient kinds read their own column to make a dish; the board's scan by
// ingredient counts a piece as made with a consumable when its name is the consumable or one of
// that row's dishes; a card shows a dish's two ingredients; the info panel lists the dishes of a
// consumable or an ingredient. Order is data: rows and columns stay as written.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tierfall {

// The ingredients; the position is the column of the dish table.
inline constexpr std::array<std::string_view, 3> kIngredients = {"Potato", "Broccoli", "Steak"};

// Membership in this list is what makes a piece a dish for consumption, combination and the
// abilities that react to dishes.
inline constexpr std::array<std::string_view, 39> kDishesNames = {
    "Chips",      "PitaWrap",    "Hotdog",           "Salad",    "Bento",       "Bacon",
    "Cookie",     "Cake",        "BubbleTea",        "GoldenStrawberry",        "Pear",
    "Apple",      "BananaBread", "GreenBanana",      "Chili",    "Apricot",     "Melon",
    "Watermelon", "RedGrapes",   "Blueberry",        "Cherry",   "Mango",       "Avocado",
    "Coconut",    "Stout",       "Pickle",           "Cheers",   "Olive",       "Derby",
    "Spritz",     "Honey",       "Gin",              "Rum",      "Milk",        "Chocolate",
    "SoftServe",  "Sake",        "Prosecco",         "Champagne"};

// One row: a base consumable and its three dishes, the one in column i being what ingredient i
// makes with it.
struct DishRow {
    std::string_view consumable;
    std::array<std::string_view, 3> dishes;
};

inline constexpr std::array<DishRow, 15> kDishesMatrix = {{
    {"Potato", {"Chips", "PitaWrap", "Hotdog"}},
    {"Broccoli", {"PitaWrap", "Salad", "Bento"}},
    {"Steak", {"Hotdog", "Bento", "Bacon"}},
    {"Tea", {"Cookie", "Cake", "BubbleTea"}},
    {"Strawberry", {"Apple", "Pear", "GoldenStrawberry"}},
    {"Banana", {"BananaBread", "GreenBanana", "Chili"}},
    {"BananaBunch", {"BananaBread", "GreenBanana", "Chili"}},
    {"Kiwifruit", {"Apricot", "Melon", "Watermelon"}},
    {"Grapes", {"RedGrapes", "Blueberry", "Cherry"}},
    {"Pineapple", {"Mango", "Avocado", "Coconut"}},
    {"Beer", {"Stout", "Pickle", "Cheers"}},
    {"Cocktail", {"Olive", "Derby", "Spritz"}},
    {"Whiskey", {"Honey", "Gin", "Rum"}},
    {"JuiceBox", {"Milk", "Chocolate", "SoftServe"}},
    {"Wine", {"Sake", "Prosecco", "Champagne"}},
}};

// The row of a base consumable, or null when it has none.
constexpr const DishRow* dish_row(std::string_view consumable) {
    for (const DishRow& row : kDishesMatrix)
        if (row.consumable == consumable) return &row;
    return nullptr;
}

// The column of an ingredient, or none for a name that is no ingredient.
constexpr std::optional<std::size_t> ingredient_column(std::string_view ingredient) {
    for (std::size_t i = 0; i < kIngredients.size(); ++i)
        if (kIngredients[i] == ingredient) return i;
    return std::nullopt;
}

// The dish an ingredient makes with a consumable, or none when the table has no such cell.
constexpr std::optional<std::string_view> dish_for(std::string_view ingredient,
                                                   std::string_view consumable) {
    const auto column = ingredient_column(ingredient);
    const DishRow* row = dish_row(consumable);
    if (!column || !row) return std::nullopt;
    return row->dishes[*column];
}

// What a dish is made of, read from the first row (in row order) that holds it: the ingredient of
// its column and the row's consumable.
struct DishParts {
    std::string_view ingredient;
    std::string_view consumable;
    constexpr bool operator==(const DishParts&) const = default;
};
constexpr std::optional<DishParts> dish_parts(std::string_view dish) {
    for (const DishRow& row : kDishesMatrix)
        for (std::size_t i = 0; i < row.dishes.size(); ++i)
            if (row.dishes[i] == dish) return DishParts{kIngredients[i], row.consumable};
    return std::nullopt;
}

constexpr bool is_dish(std::string_view name) {
    for (std::string_view dish : kDishesNames)
        if (dish == name) return true;
    return false;
}

}  // namespace tierfall
