/*
 * Checks the Manifest catalogue of packs: the order and size of each pack's lists, the grouping of
 * tokens by tier, the lookup from a name back to its pack, and the undiscovered list. The tests
 * lean on one piece of state: a fresh Manifest holds the expansion apart, and prepare(true) folds
 * it into the pack lists for good. Many tests therefore set an unmerged catalogue beside a merged
 * one and compare their answers. Expected values are literal names and counts, so a change to the
 * catalogue data has to be matched here. The last two tests also capture console output, to count
 * the reports made for unknown packs and out-of-range tiers.
 */
#include "rules/core/manifest.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/console.hpp"

namespace {

using tierfall::Manifest;
using tierfall::PackList;
using tierfall::TierGroups;
using tierfall::TokenEntry;
using Names = std::vector<std::string>;

// Each call builds and merges its own catalogue, so no test can see a merge made by another.
Manifest merged_manifest() {
    Manifest manifest;
    manifest.prepare(true);
    return manifest;
}

// The two iterators form a range, so the list holds the pack names in table order. That order
// matters because the queries return their results in the order of the packs asked for.
PackList every_pack() { return {Manifest::pack_names.begin(), Manifest::pack_names.end()}; }

bool contains(const Names& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
}

// Collects console lines for the duration of a test.
class ManifestConsole : public ::testing::Test {
protected:
    // The sink captures this, so it must not outlive the fixture. The sink it replaces is kept and
    // handed back in TearDown.
    void SetUp() override {
        previous_ = tierfall::set_console_sink(
            [this](std::string_view line) { lines_.emplace_back(line); });
    }
    void TearDown() override { tierfall::set_console_sink(std::move(previous_)); }

    // Holds owned copies, because the text behind a string_view need not last beyond the sink
    // call. Tests read its size as the number of reports so far.
    Names lines_;

private:
    tierfall::ConsoleSink previous_;
};

// Expected list lengths of one pack. Spawnables and extras have a single column since they are
// checked on the unmerged catalogue alone.
struct PackSize {
    const char* pack;
    std::size_t tokens;
    std::size_t merged_tokens;
    std::size_t trinkets;
    std::size_t merged_trinkets;
    std::size_t spawnables;
    std::size_t extras;
};

TEST(Manifest, EveryPackHasItsSizesBeforeAndAfterTheExpansion) {
    // Rows stand in catalogue order, as the loop compares them by index. A typical pack gains two
    // tokens and two trinkets, 21 to 23 and 5 to 7. Hobbies goes from 22 to 23 because one of its
    // two expansion tokens is already in its table, and Enemies has no expansion, so it stays at
    // 28.
    const PackSize sizes[] = {
        {"Home", 21, 23, 5, 7, 0, 1},       {"City", 21, 23, 5, 7, 0, 1},
        {"Halloween", 21, 23, 5, 7, 1, 4},  {"Creativity", 21, 23, 5, 7, 2, 1},
        {"Fruit", 21, 23, 5, 7, 6, 1},      {"Drinks", 21, 23, 5, 7, 5, 1},
        {"Nature", 21, 23, 5, 7, 0, 1},     {"Sports", 21, 23, 5, 7, 0, 4},
        {"Hobbies", 22, 23, 5, 7, 0, 1},    {"Food", 21, 23, 5, 7, 42, 2},
        {"Science", 21, 23, 5, 7, 0, 1},    {"Enemies", 28, 28, 0, 0, 1, 0},
    };
    const Manifest base;
    const Manifest merged = merged_manifest();
    // Must stop the test on a mismatch, since the loop below indexes packs() by the row number of
    // this table.
    ASSERT_EQ(base.packs().size(), std::size(sizes));
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        const PackSize& want = sizes[i];
        SCOPED_TRACE(want.pack);
        EXPECT_EQ(base.packs()[i].name, want.pack) << "packs keep their order";
        // The lookup by name is used for the sizes, while the line above uses the index, so both
        // ways of reaching a pack are covered.
        const Manifest::Pack* pack = base.find_pack(want.pack);
        const Manifest::Pack* merged_pack = merged.find_pack(want.pack);
        // ASSERT rather than EXPECT, because the pointers are dereferenced next and an unknown
        // name yields null.
        ASSERT_NE(pack, nullptr);
        ASSERT_NE(merged_pack, nullptr);
        EXPECT_EQ(pack->tokens.size(), want.tokens);
        EXPECT_EQ(merged_pack->tokens.size(), want.merged_tokens);
        EXPECT_EQ(pack->trinkets.size(), want.trinkets);
        EXPECT_EQ(merged_pack->trinkets.size(), want.merged_trinkets);
        EXPECT_EQ(pack->spawnables.size(), want.spawnables);
        EXPECT_EQ(pack->extras.size(), want.extras);

        // Base tables run in ascending tier and hold exactly one tier-9 token.
        EXPECT_TRUE(std::ranges::is_sorted(pack->tokens, {}, &TokenEntry::tier));
        EXPECT_EQ(std::ranges::count(pack->tokens, 9, &TokenEntry::tier), 1);
        // Merged tables are checked for range but not for sorting: the merge appends at the end,
        // so in Hobbies the tier-4 WaterGun follows the tier-9 DiscoBall.
        for (const TokenEntry& entry : merged_pack->tokens) {
            EXPECT_GE(entry.tier, 1) << entry.name;
            EXPECT_LE(entry.tier, 9) << entry.name;
        }
    }
}

// One token expected at a zero-based position within its tier. For example, {"Home", true, 6, 3,
// 2, "ShowerHead"} means that after the merge Home's tier 6 has three tokens and ShowerHead is the
// last of them.
struct TierCase {
    const char* pack;
    bool merged;
    int tier;
    std::size_t tier_size;
    std::size_t position;
    const char* name;
};

TEST(Manifest, TokensSitAtTheirTierAndPlace) {
    const TierCase cases[] = {
        {"Home", false, 1, 3, 0, "Glove"},           {"Home", false, 5, 4, 3, "Toolbox"},
        {"Home", false, 9, 1, 0, "Terra"},           {"City", false, 8, 3, 2, "Plane"},
        {"Halloween", false, 2, 3, 1, "PoisonVial"}, {"Creativity", false, 3, 4, 3, "Sword"},
        {"Fruit", false, 7, 3, 2, "Peacock"},        {"Drinks", false, 5, 3, 2, "JellyFish"},
        {"Nature", false, 9, 1, 0, "MotherNature"},  {"Sports", false, 7, 3, 2, "Skiier"},
        {"Hobbies", false, 1, 3, 2, "Cards"},        {"Hobbies", false, 8, 3, 0, "RollerCoaster"},
        {"Food", false, 4, 3, 2, "Eagle"},           {"Science", false, 5, 3, 1, "X-Ray"},
        {"Science", false, 8, 3, 2, "Biowaste"},     {"Enemies", false, 3, 5, 4, "Wraith"},
        {"Enemies", false, 8, 3, 0, "T-Rex"},        {"Enemies", false, 9, 1, 0, "Djinn"},
        // The expansion joins each tier after the pack's own tokens.
        {"Home", true, 6, 3, 2, "ShowerHead"},       {"Home", true, 8, 3, 2, "Hut"},
        {"Creativity", true, 1, 3, 2, "Crayon"},     {"Fruit", true, 2, 3, 2, "Llama"},
        {"Hobbies", true, 4, 3, 2, "WaterGun"},      {"Hobbies", true, 8, 3, 0, "RollerCoaster"},
        {"Science", true, 7, 3, 2, "MotorChair"},    {"Enemies", true, 4, 4, 3, "Cockroach"},
    };
    const Manifest base;
    const Manifest merged = merged_manifest();
    for (const TierCase& c : cases) {
        SCOPED_TRACE(std::string(c.pack) + " tier " + std::to_string(c.tier) + " " + c.name);
        // Both operands are const lvalues of the same type, so the conditional picks a catalogue
        // without copying it. The groups are kept in a local because tier below refers into them.
        const TierGroups groups = (c.merged ? merged : base).get_manifest({c.pack});
        const auto& tier = groups.tier(c.tier);
        // Guards the index on the next line: a tier shorter than expected ends the test instead of
        // being read past its end.
        ASSERT_EQ(tier.size(), c.tier_size);
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // macro arguments at the comma inside the braces.
        EXPECT_EQ(tier[c.position], (TokenEntry{c.name, c.tier}));
    }
}

TEST(Manifest, PackListsKeepTheirOrder) {
    const Manifest manifest;
    const Names food = manifest.get_spawnables({"Food"});
    ASSERT_EQ(food.size(), 42u);
    EXPECT_EQ(Names(food.begin(), food.begin() + 3), (Names{"Potato", "Broccoli", "Steak"}));
    EXPECT_EQ(Names(food.begin() + 12, food.begin() + 15),
              (Names{"Apple", "Pear", "GoldenStrawberry"}));
    EXPECT_EQ(food.back(), "Champagne");

    // The result follows the order of the request, not of the catalogue: six names from Fruit,
    // then Fly from Enemies, then Bat from Halloween, although Halloween comes before Enemies in
    // packs().
    EXPECT_EQ(manifest.get_spawnables({"Fruit", "Enemies", "Halloween"}),
              (Names{"Strawberry", "Banana", "Pineapple", "Kiwifruit", "Grapes", "BananaBunch",
                     "Fly", "Bat"}));
    EXPECT_EQ(manifest.get_spawnables_by_packs({"Drinks"}),
              (Names{"Beer", "Whiskey", "JuiceBox", "Wine", "Cocktail"}));
    EXPECT_EQ(manifest.get_extras({"Sports", "Food"}),
              (Names{"BronzeMedal", "SilverMedal", "GoldMedal", "Fencer", "Pinata", "Hippopotamus"}));
    EXPECT_EQ(manifest.get_extras_by_packs({"Halloween"}),
              (Names{"Grave", "Skeleton", "HalfMoon", "QuarterMoon"}));
    // Across all twelve packs there is a single unlockable, so this pins both its name and the
    // absence of others.
    EXPECT_EQ(manifest.get_unlockables_by_packs(every_pack()), (Names{"Microphone"}));

    ASSERT_EQ(Manifest::enemies.size(), 34u);
    EXPECT_EQ(Manifest::enemies[9], "T-Rex");
    // The static enemies list is wider than the token table of the Enemies pack: of its 34 names,
    // 28 are in the table and the six collected here are not.
    Names outside_table;
    for (std::string_view enemy : Manifest::enemies) {
        const auto& table = manifest.enemies_pack();
        if (std::ranges::find(table, enemy, &TokenEntry::name) == table.end()) {
            outside_table.emplace_back(enemy);
        }
    }
    EXPECT_EQ(outside_table,
              (Names{"Fly", "GiantSquid", "Dragon", "BadRobot", "Sauropod", "Ninja"}));
}

TEST(Manifest, GetManifestMergesPacksInListOrder) {
    const Manifest base;
    const TierGroups home_city = base.get_manifest({"Home", "City"});
    const auto names_of = [](const std::vector<TokenEntry>& entries) {
        Names names;
        for (const TokenEntry& e : entries) names.push_back(e.name);
        return names;
    };
    // Within a tier, the tokens of the first pack asked for come first: three from Home, then two
    // from City. The next check swaps the packs and the two blocks swap with them.
    EXPECT_EQ(names_of(home_city.tier(1)), (Names{"Glove", "Jigsaw", "Pickaxe", "Bike", "Hole"}));
    EXPECT_EQ(names_of(base.get_manifest({"City", "Home"}).tier(1)),
              (Names{"Bike", "Hole", "Glove", "Jigsaw", "Pickaxe"}));
    EXPECT_EQ(home_city.tier(4).back().name, "Hospital");
    // The merge appends City's expansion token to its tier 4, so Investment takes the last place
    // from Hospital.
    EXPECT_EQ(merged_manifest().get_manifest({"Home", "City"}).tier(4).back().name, "Investment");

    // A pack listed twice adds its tokens once; tiers outside 1 to 9 read as empty.
    EXPECT_EQ(base.get_manifest({"Home", "Home"}), base.get_manifest({"Home"}));
    EXPECT_TRUE(home_city.tier(0).empty());
    EXPECT_TRUE(home_city.tier(10).empty());
    // An empty pack list selects nothing; it is not shorthand for all packs.
    EXPECT_TRUE(base.get_manifest({}).tier(1).empty());

    // Each pack has one tier-9 token, so the twelve names below also spell out the pack order.
    const TierGroups tier_nines = base.get_manifest(every_pack());
    EXPECT_EQ(names_of(tier_nines.tier(9)),
              (Names{"Terra", "Satellite", "FullMoon", "Projector", "FallingStar", "Mermaid",
                     "MotherNature", "YogaTeacher", "DiscoBall", "Unicorn", "Rocket", "Djinn"}));

    // The tier-9 names alone follow the same merge, in the same order, before and after the
    // expansion, with packs repeated or reordered.
    const Manifest merged = merged_manifest();
    for (const PackList& packs : {every_pack(), PackList{"City", "Home", "City"}, PackList{"Science", "Hobbies", "Science"},
                                  PackList{}}) {
        EXPECT_EQ(base.get_highest_tier(packs), names_of(base.get_manifest(packs).tier(9)));
        EXPECT_EQ(merged.get_highest_tier(packs), names_of(merged.get_manifest(packs).tier(9)));
    }
}

// The expected pack of a name before and after the merge; nullopt means that the name belongs to
// no pack.
struct PackOfCase {
    const char* name;
    std::optional<std::string> before;
    std::optional<std::string> after;
};

// Expansion tokens such as ShowerHead resolve even before the merge, while expansion trinkets such
// as DiamondThief resolve only after it. Sixes and OnlineOrder come from the shared trinket pool
// and lead to no pack. Matching is case-sensitive, so "terra" finds nothing. Ninja is absent from
// the Enemies token table yet still leads to Enemies.
TEST(Manifest, FindsThePackOfAName) {
    const PackOfCase cases[] = {
        {"One", std::nullopt, std::nullopt},
        {"Eight", std::nullopt, std::nullopt},
        {"Sixes", std::nullopt, std::nullopt},
        {"OnlineOrder", std::nullopt, std::nullopt},
        {"Microbe", std::nullopt, std::nullopt},
        {"Fire", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"terra", std::nullopt, std::nullopt},
        {"NoSuchThing", std::nullopt, std::nullopt},
        {"DiamondThief", std::nullopt, "Home"},
        {"Epidemic", std::nullopt, "Science"},
        {"ShowerHead", "Home", "Home"},
        {"WaterGun", "Hobbies", "Hobbies"},
        {"Terra", "Home", "Home"},
        {"Handyman", "Home", "Home"},
        {"Bat", "Halloween", "Halloween"},
        {"Microphone", "Creativity", "Creativity"},
        {"BananaBunch", "Fruit", "Fruit"},
        {"Stout", "Food", "Food"},
        {"Potato", "Food", "Food"},
        {"Champagne", "Food", "Food"},
        {"FloppyDisk", "Hobbies", "Hobbies"},
        {"Ant", "Enemies", "Enemies"},
        {"Fly", "Enemies", "Enemies"},
        {"Ninja", "Enemies", "Enemies"},
        {"T-Rex", "Enemies", "Enemies"},
    };
    const Manifest base;
    const Manifest merged = merged_manifest();
    for (const PackOfCase& c : cases) {
        EXPECT_EQ(base.get_pack_for_token(c.name), c.before) << c.name << " before the merge";
        EXPECT_EQ(merged.get_pack_for_token(c.name), c.after) << c.name << " after the merge";
    }
}

// No name is listed by two packs: every name a pack lists leads back to that pack.
TEST(Manifest, EveryListedNameLeadsBackToItsPack) {
    // The merged state is required: pack.trinkets then includes the expansion trinkets, and those
    // have no pack until the merge.
    const Manifest merged = merged_manifest();
    for (const Manifest::Pack& pack : merged.packs()) {
        Names listed;
        for (const TokenEntry& e : pack.tokens) listed.push_back(e.name);
        // After the merge these names are in pack.tokens as well, so they are looked up twice,
        // which does no harm.
        for (const TokenEntry& e : pack.expansion_tokens) listed.push_back(e.name);
        for (const Names* list : {&pack.spawnables, &pack.extras, &pack.unlockables, &pack.trinkets}) {
            listed.insert(listed.end(), list->begin(), list->end());
        }
        for (const std::string& name : listed) {
            EXPECT_EQ(merged.get_pack_for_token(name), pack.name) << name;
        }
    }
    // Basics belong to no pack, even in a merged catalogue.
    for (std::string_view basic : Manifest::basics) {
        EXPECT_EQ(merged.get_pack_for_token(basic), std::nullopt) << basic;
    }
}

// The pack of a name follows the merge of the very catalogue asked: a copy taken before another
// catalogue merges, and that catalogue itself once merged, each answer for their own state.
TEST(Manifest, PackOfANameFollowsItsOwnCatalogueMerge) {
    Manifest manifest;
    const Manifest copy = manifest;
    EXPECT_EQ(manifest.get_pack_for_token("DiamondThief"), std::nullopt);
    manifest.prepare(true);
    EXPECT_EQ(manifest.get_pack_for_token("DiamondThief"), "Home");
    EXPECT_EQ(copy.get_pack_for_token("DiamondThief"), std::nullopt);
    // A copy taken after the merge carries the merged state with it and needs no prepare call of
    // its own.
    const Manifest merged_copy = manifest;
    EXPECT_EQ(merged_copy.get_pack_for_token("Epidemic"), "Science");
    // The name the lookup hands out is the asking catalogue's own pack name.
    EXPECT_EQ(manifest.find_pack_for_token("Terra"), &manifest.find_pack("Home")->name);
    EXPECT_EQ(merged_copy.find_pack_for_token("Terra"), &merged_copy.find_pack("Home")->name);
}

TEST(Manifest, ExpansionMergesOnceOnly) {
    const Manifest fresh;
    Manifest manifest;
    // Neither prepare(false) nor the default argument merges, so the catalogue must still equal a
    // fresh one.
    manifest.prepare(false);
    manifest.prepare();
    EXPECT_FALSE(manifest.expanded());
    EXPECT_EQ(manifest.packs(), fresh.packs());

    manifest.prepare(true);
    ASSERT_TRUE(manifest.expanded());
    // A copy by value, so that later calls on manifest can be compared with the state right after
    // the first merge.
    const std::vector<Manifest::Pack> once = manifest.packs();
    manifest.prepare(true);
    // The merge is one-way: prepare(false) does not undo it, and a second prepare(true) appends
    // nothing.
    manifest.prepare(false);
    EXPECT_EQ(manifest.packs(), once);

    // Lookups read the merge; they never add to it, however often they are called.
    const TierGroups first = manifest.get_manifest(every_pack());
    EXPECT_EQ(manifest.get_manifest(every_pack()), first);
    EXPECT_EQ(manifest.get_trinkets_by_pack({"Home"}, true),
              manifest.get_trinkets_by_pack({"Home"}, true));
    EXPECT_EQ(manifest.packs(), once);
}

// The expansion of Hobbies lists WaterGun and RollerCoaster, but RollerCoaster is already one of
// the pack's own 22 tokens. The merge skips the duplicate and adds one name, giving 23, while the
// expansion table itself keeps both entries before and after.
TEST(Manifest, HobbiesExpansionRepeatsRollerCoasterOnlyInItsOwnTable) {
    Manifest manifest;
    const Names before = manifest.get_tokens_by_packs({"Hobbies"});
    ASSERT_EQ(before.size(), 22u);
    EXPECT_EQ(Names(before.end() - 4, before.end()),
              (Names{"RollerCoaster", "FerrisWheel", "BuildABear", "DiscoBall"}));
    const std::vector<TokenEntry> expansion = {{"WaterGun", 4}, {"RollerCoaster", 8}};
    EXPECT_EQ(manifest.get_expanded_info_by_packs({"Hobbies"}), expansion);

    manifest.prepare(true);
    const Names after = manifest.get_tokens_by_packs({"Hobbies"});
    ASSERT_EQ(after.size(), 23u);
    EXPECT_EQ(after.back(), "WaterGun");
    EXPECT_EQ(std::ranges::count(after, "RollerCoaster"), 1);
    EXPECT_EQ(manifest.get_expanded_info_by_packs({"Hobbies"}), expansion);
}

TEST(Manifest, TokenInfoAddsTheExpansionOnlyWhileNotMerged) {
    Manifest manifest;
    EXPECT_EQ(manifest.get_token_info_by_packs({"Home"}).size(), 21u);
    const std::vector<TokenEntry> asked = manifest.get_token_info_by_packs({"Home", "City"}, true);
    // Each pack is followed directly by its own expansion: 21 + 2 for Home, then 21 + 2 for City,
    // 46 in all. Home's expansion thus sits at 21 and 22, and City starts at 23.
    ASSERT_EQ(asked.size(), 46u);
    EXPECT_EQ(asked[21], (TokenEntry{"ShowerHead", 6}));
    EXPECT_EQ(asked[22], (TokenEntry{"Hut", 8}));
    EXPECT_EQ(asked[23], (TokenEntry{"Bike", 1}));

    manifest.prepare(true);
    // Once merged, the flag makes no difference. Adding the expansion again here would give 50
    // entries instead of 46.
    EXPECT_EQ(manifest.get_token_info_by_packs({"Home", "City"}, true), asked);
    EXPECT_EQ(manifest.get_token_info_by_packs({"Home", "City"}), asked);
}

TEST(Manifest, PowerPools) {
    Manifest manifest;
    // With no packs the result is the shared pool alone: five names, and five more when the flag
    // is set.
    EXPECT_EQ(manifest.get_trinkets({}, true),
              (Names{"Sixes", "Triplet", "1Up", "MagicWand", "MagicMirror", "SuperEight",
                     "Confetti", "Paleontology", "RedDragon", "OnlineOrder"}));
    EXPECT_EQ(manifest.get_trinkets({"Enemies"}),
              (Names{"Sixes", "Triplet", "1Up", "MagicWand", "MagicMirror"}));
    // The five shared names come first, then five for each pack in the order asked, so Home starts
    // at index 5 and City at 10.
    const Names home_city = manifest.get_trinkets({"Home", "City"});
    ASSERT_EQ(home_city.size(), 15u);
    EXPECT_EQ(home_city[5], "Handyman");
    EXPECT_EQ(home_city[10], "Landmark");

    const Names home_five = {"Handyman", "Mailbox", "Umbrella", "LaundryDay", "HandSoap"};
    Names home_seven = home_five;
    home_seven.insert(home_seven.end(), {"BathTub", "DiamondThief"});
    // Unlike get_trinkets, this query leaves out the shared five and returns just the pack's own
    // names, with the expansion trinkets at the end when the flag is set.
    EXPECT_EQ(manifest.get_trinkets_by_pack({"Home"}), home_five);
    EXPECT_EQ(manifest.get_trinkets_by_pack({"Home"}, true), home_seven);
    EXPECT_TRUE(manifest.get_trinkets_by_pack({"Enemies"}, true).empty());

    manifest.prepare(true);
    EXPECT_EQ(manifest.get_trinkets_by_pack({"Home"}), home_seven);
    EXPECT_EQ(manifest.get_trinkets_by_pack({"Home"}, true), home_seven);
    // Five shared names plus Home's seven after the merge.
    EXPECT_EQ(manifest.get_trinkets({"Home"}).size(), 12u);
}

TEST(Manifest, ExpandedTokensListEveryExpansionWhetherMergedOrNot) {
    Manifest manifest;
    const Names all = manifest.get_expanded_tokens();
    // Eleven packs have an expansion of two tokens and two trinkets, which makes 44. The names run
    // pack by pack, tokens before trinkets, and the tokens-only form below keeps half of them, 22.
    // RollerCoaster counts here although the merge skips it.
    ASSERT_EQ(all.size(), 44u);
    EXPECT_EQ(Names(all.begin(), all.begin() + 4),
              (Names{"ShowerHead", "Hut", "BathTub", "DiamondThief"}));
    EXPECT_EQ(all.back(), "Epidemic");
    const Names tokens_only = manifest.get_expanded_tokens(std::nullopt, true);
    ASSERT_EQ(tokens_only.size(), 22u);
    EXPECT_EQ(tokens_only.back(), "MotorChair");
    EXPECT_EQ(manifest.get_expanded_tokens(PackList{"Food", "Enemies"}),
              (Names{"GuideDog", "Skunk", "RecyclingPlant", "Chef"}));
    // An absent list means all packs, but an empty list means none, so the two must not be treated
    // alike.
    EXPECT_TRUE(manifest.get_expanded_tokens(PackList{}).empty());

    manifest.prepare(true);
    EXPECT_EQ(manifest.get_expanded_tokens(), all);
}

// The list opens with ten tier-9 names in pack order. DiscoBall is left out altogether, and Djinn
// comes at the very end, closing the run of 28 entries that starts with Ant at index 32.
TEST(Manifest, UndiscoveredContent) {
    const Manifest base;
    const Names all = base.get_undiscovered_tokens();
    ASSERT_EQ(all.size(), 60u);
    EXPECT_EQ(Names(all.begin(), all.begin() + 10),
              (Names{"Terra", "Satellite", "FullMoon", "Projector", "FallingStar", "Mermaid",
                     "MotherNature", "YogaTeacher", "Unicorn", "Rocket"}));
    EXPECT_EQ(all[10], "OldKey");
    EXPECT_EQ(all[27], "SuperEight");
    EXPECT_EQ(all[32], "Ant");
    EXPECT_EQ(all.back(), "Djinn");
    EXPECT_FALSE(contains(all, "DiscoBall"));
    EXPECT_FALSE(contains(all, "FloppyDisk"));
    EXPECT_FALSE(contains(all, "Microphone"));
    // The list does not depend on the merge: a merged catalogue gives the same names in the same
    // order.
    EXPECT_EQ(merged_manifest().get_undiscovered_tokens(), all);

    // Discovered names leave the list; unknown and repeated ones change nothing more.
    const Names left = base.get_undiscovered_tokens({"Terra", "Ant", "NotAThing", "Terra", "One"});
    ASSERT_EQ(left.size(), 58u);
    EXPECT_FALSE(contains(left, "Terra"));
    EXPECT_FALSE(contains(left, "Ant"));
    EXPECT_EQ(left.front(), "Satellite");
}

TEST_F(ManifestConsole, UnknownPacksAreLeftOutAndReported) {
    const Manifest manifest;
    // find_pack reports a miss through null alone and writes no console line, which is why the
    // count below is still one after the first list query. Its match is case-sensitive.
    EXPECT_EQ(manifest.find_pack("Bogus"), nullptr);
    EXPECT_EQ(manifest.find_pack("home"), nullptr);
    EXPECT_EQ(manifest.get_spawnables({"Bogus", "Creativity"}), (Names{"Tea", "Tape"}));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("\"Bogus\""), std::string::npos) << lines_[0];

    // Each of the three queries here reports the unknown pack once more, taking the count from one
    // to four. The result is what the remaining packs give: empty groups, the five shared
    // trinkets, and no token info.
    EXPECT_EQ(manifest.get_manifest({"Bogus"}), TierGroups{});
    EXPECT_EQ(manifest.get_trinkets({"Bogus"}).size(), 5u);
    EXPECT_TRUE(manifest.get_token_info_by_packs({"Bogus"}, true).empty());
    EXPECT_EQ(lines_.size(), 4u);
}

TEST_F(ManifestConsole, GroupTiersLeavesOutTiersOffTheTable) {
    // Tiers 0, 10 and -3 fall outside 1 to 9; each such entry is dropped with one console line,
    // hence three lines. The entries kept stay in input order within their tier, so A comes before
    // C in tier 1.
    const TierGroups groups = Manifest::group_tiers(
        {{"A", 1}, {"Low", 0}, {"B", 9}, {"High", 10}, {"C", 1}, {"Negative", -3}});
    EXPECT_EQ(groups.tier(1), (std::vector<TokenEntry>{{"A", 1}, {"C", 1}}));
    EXPECT_EQ(groups.tier(9), (std::vector<TokenEntry>{{"B", 9}}));
    for (int tier = 2; tier <= 8; ++tier) EXPECT_TRUE(groups.tier(tier).empty()) << tier;
    EXPECT_EQ(lines_.size(), 3u);
}

}  // namespace
