// The content catalogue: which token kinds exist, in which pack each belongs and at which tier it
// is offered, and the powers, spawnables and extras that come with every pack.
//
// Packs are the unit of content choice: a run plays up to five of them, and everything the market
// can offer, the run can spawn, a pack's persistents can create or the collection book counts as
// undiscovered is found here by pack name. Pack names are internal keys and do not describe their
// tokens: "Fruit" holds animals (its spawnables are the fruits), "Drinks" sea creatures (its
// spawnables are the drinks), "Food" farm and wild animals (its spawnables are the ingredients
// and dishes).
//
// Order is data. Seeded draws pick from these lists by position and saved runs store positions,
// so every table, every list and every lookup result keeps the order written in manifest.cpp:
// packs in the order of `pack_names`, and inside a pack the order of its own table or list.
//
// The base tables are constants. A `Manifest` holds the working copy that the program shares
// between every run and every menu page; the only change it ever sees is the expansion, merged
// once by `prepare(true)` and never undone. Lookups hand out copies, so no caller can write into
// the catalogue: a caller that needs more per entry (the market's upgraded flag on an offer) keeps
// it in a record of its own.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tierfall {

// One token kind of a pack table: its name and the tier (1 to 9) at which it is offered.
struct TokenEntry {
    std::string name;
    int tier = 0;
    bool operator==(const TokenEntry&) const = default;
};

// Entries grouped by tier. Every tier from 1 to 9 is present; a tier without entries is empty.
class TierGroups {
public:
    static constexpr int kLowestTier = 1;
    static constexpr int kHighestTier = 9;

    // The entries of `tier` in the order they were added; empty for a tier outside 1 to 9.
    const std::vector<TokenEntry>& tier(int tier) const;
    // Appends the entry to its tier. An entry whose tier is outside 1 to 9 is refused (false).
    bool add(TokenEntry entry);

    bool operator==(const TierGroups&) const = default;

private:
    std::array<std::vector<TokenEntry>, kHighestTier> tiers_;
};

// A list of pack names, each one of `Manifest::pack_names`.
using PackList = std::vector<std::string>;

class Manifest {
public:
    // The basic tokens, which belong to no pack; the position in the list is the tier minus 1.
    static constexpr std::array<std::string_view, 8> basics = {"One",  "Two", "Three", "Four",
                                                               "Five", "Six", "Seven", "Eight"};
    // Every pack, in the order that decides which pack a name belongs to.
    static constexpr std::array<std::string_view, 12> pack_names = {
        "Home",   "City",   "Halloween", "Creativity", "Fruit", "Drinks",
        "Nature", "Sports", "Hobbies",   "Food",       "Science", "Enemies"};
    // The names that always count as the "Enemies" pack: every enemy kind that can become a
    // token. Six of them ("Fly", "GiantSquid", "Dragon", "BadRobot", "Sauropod", "Ninja") are not
    // in the "Enemies" token table.
    static constexpr std::array<std::string_view, 34> enemies = {
        "Ant",       "Lizard",  "Fly",       "Spider",      "Scorpion", "PufferFish", "Snake",
        "Crocodile", "Shark",   "T-Rex",     "GiantSquid",  "Dragon",   "Caterpillar", "Snail",
        "DeathCap",  "Bee",     "Cockroach", "NestingDoll", "Alienoid", "Troll",      "Inferno",
        "BadRobot",  "Sauropod", "Ladybug",  "Piranha",     "Beetle",   "Wraith",     "Locusts",
        "Snowman",   "Blob",    "EvilMonkey", "OgreMask",   "Ninja",    "Djinn"};
    // The packs whose tier-9 tokens and extras count as undiscovered content. "Hobbies" is not
    // among them, so its tier-9 token and its extra are never counted as undiscovered.
    static constexpr std::array<std::string_view, 10> all_packs = {
        "Home", "City", "Halloween", "Creativity", "Fruit", "Drinks", "Nature", "Sports", "Food",
        "Science"};
    // The powers offered in every run.
    static constexpr std::array<std::string_view, 5> normal_trinkets = {
        "Sixes", "Triplet", "1Up", "MagicWand", "MagicMirror"};
    // The powers offered only when the caller asks for them; undiscovered until discovered.
    static constexpr std::array<std::string_view, 5> locked_normal_trinkets = {
        "SuperEight", "Confetti", "Paleontology", "RedDragon", "OnlineOrder"};

    // One pack with all its lists, each in its own order.
    struct Pack {
        std::string name;
        // The pack's token table in ascending tier; once the expansion is merged, its expansion
        // tokens that were not in it already follow at the end.
        std::vector<TokenEntry> tokens;
        // The expansion table (empty for "Enemies"), the same before and after the merge.
        std::vector<TokenEntry> expansion_tokens;
        // Kinds that abilities and persistents create as tier-0 pieces (fruits, drinks, dishes).
        std::vector<std::string> spawnables;
        // Kinds never offered in the market that research, persistents or other tokens create.
        std::vector<std::string> extras;
        // Kinds listed with the pack in the collection book that are neither of the above.
        std::vector<std::string> unlockables;
        // The pack's powers; the expansion powers follow once the expansion is merged.
        std::vector<std::string> trinkets;
        std::vector<std::string> expansion_trinkets;

        bool has_expansion() const { return !expansion_tokens.empty(); }
        bool operator==(const Pack&) const = default;
    };

    // A catalogue with the expansion not merged.
    Manifest();

    // With `expand` set, merges the expansion into the packs the first time and does nothing on
    // later calls; without it, does nothing. Each pack's expansion tokens join its token table
    // (a name the table already holds keeps its entry and place; the rest are appended in the
    // expansion's order) and its expansion powers are appended to its powers.
    void prepare(bool expand = false);
    bool expanded() const { return expanded_; }

    // Every pack in the order of `pack_names`.
    const std::vector<Pack>& packs() const { return packs_; }
    // The pack of that name, or null.
    const Pack* find_pack(std::string_view name) const;
    // The "Enemies" token table: the converted enemies with their tiers.
    const std::vector<TokenEntry>& enemies_pack() const;

    // In every lookup that takes a pack list, a name that is no pack is left out (with a console
    // line), and the results follow the order of the list.

    // For each pack with an expansion (every pack when no list is given): its expansion tokens
    // followed, unless `just_tokens`, by its expansion powers. The same before and after the merge.
    std::vector<std::string> get_expanded_tokens(const std::optional<PackList>& packs = std::nullopt,
                                                 bool just_tokens = false) const;
    // The packs' spawnables, extras or unlockables, concatenated.
    std::vector<std::string> get_spawnables(const PackList& packs) const;
    std::vector<std::string> get_spawnables_by_packs(const PackList& packs) const {
        return get_spawnables(packs);
    }
    std::vector<std::string> get_extras(const PackList& packs) const;
    std::vector<std::string> get_extras_by_packs(const PackList& packs) const {
        return get_extras(packs);
    }
    std::vector<std::string> get_unlockables_by_packs(const PackList& packs) const;
    // The market's power pool: the normal powers, then the locked ones if `include_locked`, then
    // each pack's powers.
    std::vector<std::string> get_trinkets(const PackList& packs, bool include_locked = false) const;
    // Each pack's powers only; with `with_expansion` while the expansion is not merged yet, each
    // pack's expansion powers follow its own (so the result is the same before and after).
    std::vector<std::string> get_trinkets_by_pack(const PackList& packs,
                                                  bool with_expansion = false) const;

    // Groups the entries by tier, keeping their order inside each tier. An entry with a tier
    // outside 1 to 9 is left out (with a console line).
    static TierGroups group_tiers(std::vector<TokenEntry> entries);
    // The packs' token tables merged in list order (a name already present keeps its first
    // entry), grouped by tier: the market's offer pools.
    TierGroups get_manifest(const PackList& packs) const;
    // The tier-9 names of the same merged table, in its order: the run's tier-9 references.
    std::vector<std::string> get_highest_tier(const PackList& packs) const;
    // The names of the same merged table, in its order (no repeats).
    std::vector<std::string> get_tokens_by_packs(const PackList& packs) const;
    // The entries of each pack's token table, followed, with `with_expansion` while the
    // expansion is not merged yet, by the entries of its expansion table. Repeats stay.
    std::vector<TokenEntry> get_token_info_by_packs(const PackList& packs,
                                                    bool with_expansion = false) const;
    // The entries of the packs' expansion tables, merged or not.
    std::vector<TokenEntry> get_expanded_info_by_packs(const PackList& packs) const;

    // The pack a content name belongs to: "Enemies" for every name of `enemies`; otherwise the
    // first pack in `pack_names` order whose tokens, expansion tokens (merged or not), extras,
    // unlockables, spawnables or powers hold it; otherwise none (the basic tokens, the normal
    // and locked powers, and the expansion powers before the merge).
    std::optional<std::string> get_pack_for_token(std::string_view name) const;
    // The same pack's name without a copy (null: none), for the checks made after every action.
    const std::string* find_pack_for_token(std::string_view name) const;

    // The content that still counts as undiscovered: the tier-9 tokens of `all_packs`, then their
    // extras, then the locked powers, then the "Enemies" token table, less each name of
    // `discovered_tokens`.
    std::vector<std::string> get_undiscovered_tokens(
        const std::vector<std::string>& discovered_tokens = {}) const;

private:
    // The packs of the list that exist, in list order; unknown names are reported and skipped.
    std::vector<const Pack*> resolve(const PackList& packs, std::string_view operation) const;

    std::vector<Pack> packs_;
    // Which pack (by position) each name belongs to: the first pack that names it; a converted
    // enemy's is "Enemies". Asked for on every event. It follows from the constant tables and
    // whether the expansion is merged, so the program builds each of the two once.
    // Looked up by name only, never walked: its order decides nothing.
    using PackIndex = std::unordered_map<std::string_view, std::size_t>;
    static const PackIndex& pack_index(bool expanded);
    const PackIndex* pack_of_ = nullptr;
    bool expanded_ = false;
};

}  // namespace tierfall
