/*
 * Holds the constant tables of difficulties, unlockables and emotions, and finds their rows by
 * name or position with a linear search. Small builder functions put each rule's argument into the
 * field that the unlock rules read for it. Rows refer to each other by name, so a name has to be
 * spelled alike in every table and rule. The spans and pointers handed out refer to the tables
 * themselves and stay valid as long as the program runs.
 */
#include "rules/progression/unlock_catalogue.hpp"

#include <array>

#include "rules/core/token.hpp"

namespace tierfall {

namespace {

using T = UNLOCKABLE_TYPES;
using U = UNLOCK_TYPES;

// Unlocking a difficulty stores its position here as the last difficulty, "Worried" being 2. The
// names must match the difficulty rows of kUnlockables, or that lookup finds no number.
constexpr std::array<std::string_view, 8> kDifficulties = {"Chill", "Blushing", "Worried", "Dazed",
                                                           "Annoyed", "Mad", "Evil", "Existential"};

// Due after one win with the entry named by `after`, as the final 1 is the best streak needed.
// That entry must have an unlock record of its own before its streak can count.
constexpr Unlockable streak(std::string_view name, T type, std::string_view after) {
    return {name, type, U::win_streak, after, 0, 1};
}
// The score is compared with the sum of medal points over the whole record. One entry gives at
// most 3 points, so a score of 8 takes at least three entries.
constexpr Unlockable medals(std::string_view name, T type, int score) {
    return {name, type, U::medals, {}, score, 0};
}
// The count is of finished runs, lost ones and daily ones included.
constexpr Unlockable runs(std::string_view name, T type, int count) { return {name, type, U::runs, {}, 0, count}; }

// The size is part of the contract with the rows: one row too many does not compile, while a size
// too large would leave entries with empty names at the end. Positions count from 0, so "Home" is
// 0 and "Fruit" is 4. The order also decides the order of the names that get_unlock_names_by_type
// returns.
constexpr std::array<Unlockable, 53> kUnlockables = {{
    {"Home", T::pack, U::win_streak, "Always", 0, 0},
    {"Halloween", T::pack, U::win_streak, "Always", 0, 0},
    {"City", T::pack, U::win_streak, "Always", 0, 0},
    {"Creativity", T::pack, U::win_streak, {}, 0, 0},
    runs("Fruit", T::pack, 1),
    streak("Chill", T::difficulty, "Tutorial"),
    streak("Blushing", T::difficulty, "Tutorial"),
    streak("Worried", T::difficulty, "Blushing"),
    streak("Dazed", T::difficulty, "Worried"),
    streak("Annoyed", T::difficulty, "Dazed"),
    streak("Mad", T::difficulty, "Annoyed"),
    streak("Evil", T::difficulty, "Mad"),
    streak("Existential", T::difficulty, "Evil"),
    streak("Drinks", T::pack, "Worried"),
    streak("Nature", T::pack, "Dazed"),
    streak("Sports", T::pack, "Annoyed"),
    streak("Food", T::pack, "Mad"),
    streak("Science", T::pack, "Evil"),
    medals("Hobbies", T::pack, 8),
    {"Enemies", T::pack, U::other, "REQUIREMENT_DISCOVER_ENEMY", 0, 1},
    streak("Daily", T::daily, "Worried"),
    runs("YellowBoard", T::board, 1),
    runs("RedBoard", T::board, 1),
    runs("BlackBoard", T::board, 2),
    runs("GreenBoard", T::board, 3),
    runs("PinkBoard", T::board, 4),
    streak("OrangeBoard", T::board, "Worried"),
    streak("BlueBoard", T::board, "Dazed"),
    streak("BrownBoard", T::board, "Annoyed"),
    streak("TealBoard", T::board, "Mad"),
    streak("PurpleBoard", T::board, "Evil"),
    medals("MagentaBoard", T::board, 8),
    streak("TanBoard", T::board, "Existential"),
    medals("PocketEight", T::challenge, 2),
    medals("GoldenTicket", T::challenge, 2),
    medals("FullMoon", T::challenge, 2),
    medals("TrashOrTreasure", T::challenge, 5),
    medals("FeastOrFamine", T::challenge, 5),
    medals("ShootingStar", T::challenge, 10),
    medals("SelectiveOrdering", T::challenge, 10),
    medals("Jokers", T::challenge, 10),
    medals("CocoCabana", T::challenge, 10),
    medals("Disguise", T::challenge, 10),
    medals("NearDeath", T::challenge, 15),
    medals("MuscleCity", T::challenge, 15),
    medals("RushHour", T::challenge, 15),
    medals("Monolith", T::challenge, 15),
    medals("BountyHunter", T::challenge, 15),
    medals("TickingTime", T::challenge, 20),
    medals("GoodAndEvil", T::challenge, 20),
    medals("Bullseye", T::challenge, 20),
    medals("EvenSteven", T::challenge, 20),
    medals("GeneticSplicing", T::challenge, 20),
}};

// Needs no condition: the next check adds such an emotion to a record that lacks it.
constexpr Unlockable always(std::string_view name) { return {name, T::emotion, U::always, {}, 0, 0}; }
// The pack must be named as in kUnlockables, where the rule looks it up. "Infatuated" becomes due
// as soon as "Fruit" is unlocked.
constexpr Unlockable of_pack(std::string_view name, std::string_view pack) {
    return {name, T::emotion, U::pack, pack, 0, 0};
}
// The requirement is only a translation key. No rule evaluates it; the emotion is earned when
// unlock_emotion is called with its name.
constexpr Unlockable other(std::string_view name, std::string_view requirement) {
    return {name, T::emotion, U::other, requirement, 0, 0};
}

// Three blocks follow one another: 14 rows without a condition, 7 tied to packs and 20 with a
// requirement. The first block has to stay in front because default_emotions cuts it off by count.
constexpr std::array<Unlockable, 41> kEmotions = {{
    always("StarStruck"), always("Tired"), always("Ecstatic"), always("Angry"), always("Greedy"),
    always("Suspicious"), always("Flirty"), always("Emotional"), always("Cheeky"), always("Huggy"),
    always("Solemn"), always("Horrified"), always("Sleepy"), always("Overwhelmed"),
    of_pack("Infatuated", "Fruit"), of_pack("PartyReady", "Drinks"), of_pack("InAwe", "Nature"),
    of_pack("Sweaty", "Sports"), of_pack("Hungry", "Food"), of_pack("Smart", "Science"),
    of_pack("Mischievous", "Hobbies"),
    other("Safe", "REQUIREMENT_SAFE"), other("Sick", "REQUIREMENT_SICK"), other("Hehe", "REQUIREMENT_HEHE"),
    other("Curious", "REQUIREMENT_CURIOUS"), other("Disapproving", "REQUIREMENT_DISAPPROVING"),
    other("Quiet", "REQUIREMENT_QUIET"), other("Risky", "REQUIREMENT_RISKY"),
    other("Blessed", "REQUIREMENT_BLESSED"), other("Oppressed", "REQUIREMENT_OPPRESSED"),
    other("Guilty", "REQUIREMENT_GUILTY"), other("Silly", "REQUIREMENT_SILLY"), other("Hurt", "REQUIREMENT_HURT"),
    other("Proud", "REQUIREMENT_PROUD"), other("Cowboyish", "REQUIREMENT_COWBOYISH"),
    other("Drunk", "REQUIREMENT_DRUNK"), other("Hot", "REQUIREMENT_HOT"), other("Cold", "REQUIREMENT_COLD"),
    other("Wacky", "REQUIREMENT_WACKY"), other("Patriotic", "REQUIREMENT_PATRIOTIC"),
    other("Nervous", "REQUIREMENT_NERVOUS"),
}};

// Must equal the number of leading `always` rows. A larger number would give new records an
// emotion that has to be earned, here "Infatuated" first.
constexpr std::size_t kDefaultEmotionCount = 14;

// Rows such as "Home" (after "Always") and "Chill" (after "Tutorial") depend on this list: neither
// of those two names is an unlockable, so the win streak rule cannot grant them.
constexpr std::array<std::string_view, 7> kDefaultUnlocks = {"Chill",     "Blushing",   "Home",       "City",
                                                             "Halloween", "Creativity", "YellowBoard"};

// The size is a template parameter so that both tables share one search. The match is exact,
// capitals included, and the first hit wins.
template <std::size_t N>
int index_in(const std::array<Unlockable, N>& table, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (table[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::string_view type_key(UNLOCKABLE_TYPES type) {
    // Without a default branch, a compiler can warn when a new type has no key here.
    switch (type) {
        case T::pack: return "PACK";
        case T::difficulty: return "DIFFICULTY";
        case T::challenge: return "CHALLENGE";
        case T::tutorial: return "TUTORIAL";
        case T::board: return "BOARD";
        case T::enemy: return "ENEMY";
        case T::emotion: return "EMOTION";
        case T::daily: return "DAILY";
    }
    // Reached only by a value outside the enumeration, such as a number cast to the type.
    return "";
}

std::string Unlockable::description_key() const {
    // The key is built from the row's name, so a renamed row also needs renamed translation
    // entries.
    return std::string(type_key(unlockable_type)) + "_" + to_capitals(name);
}

std::span<const std::string_view> difficulties() { return kDifficulties; }

std::optional<int> difficulty_number(std::string_view name) {
    for (std::size_t i = 0; i < kDifficulties.size(); ++i)
        if (kDifficulties[i] == name) return static_cast<int>(i);
    // None rather than 0, since 0 is a real difficulty, "Chill".
    return std::nullopt;
}

std::span<const Unlockable> unlockables() { return kUnlockables; }
std::span<const Unlockable> emotions() { return kEmotions; }
// A view of the front of the emotions table, so positions in it equal those of emotion_index.
std::span<const Unlockable> default_emotions() { return std::span(kEmotions).first(kDefaultEmotionCount); }
std::span<const std::string_view> default_unlocks() { return kDefaultUnlocks; }

const Unlockable* get_unlockable(std::string_view name) {
    // The unlockables come first, so a name in both tables would resolve there. Callers that
    // accept no emotions must test unlockable_index as well, as unlock_unlockable does.
    if (const int i = index_in(kUnlockables, name); i >= 0) return &kUnlockables[static_cast<std::size_t>(i)];
    if (const int i = index_in(kEmotions, name); i >= 0) return &kEmotions[static_cast<std::size_t>(i)];
    return nullptr;
}

// Also -1 for the name of an emotion, which is how the rules tell the two tables apart.
int unlockable_index(std::string_view name) { return index_in(kUnlockables, name); }
int emotion_index(std::string_view name) { return index_in(kEmotions, name); }

}  // namespace tierfall
