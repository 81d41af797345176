// The progression record's forms and merge: what survives a round trip, the compact form's
// positions, and a merge that never lowers what the player earned.
#include "rules/progression/metaprogression.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tierfall {
namespace {

using nlohmann::json;
using Names = std::vector<std::string>;

// The best streak comes before the current one in the arguments. The type is copied from the
// catalogue when the name is known there; a name such as Zebra keeps the type a new
// SavableUnlockable starts with.
SavableUnlockable unlock(std::string name, std::int64_t best, std::int64_t streak = 0, std::int64_t runs = 0,
                         std::int64_t high = 0, std::int64_t furthest = 0) {
    SavableUnlockable u;
    u.name = std::move(name);
    u.best_winstreak = best;
    u.winstreak = streak;
    u.runs = runs;
    u.highscore = high;
    u.furthest_progress = furthest;
    if (const Unlockable* known = get_unlockable(u.name)) u.unlockable_type = known->unlockable_type;
    return u;
}

// The selection is stored in the challenge field, whatever kind of name it is. Both upgraded and
// plain pieces are present, and the best hit is too large for 32 bits.
Recording a_run(std::string selection, std::int64_t score) {
    Recording r;
    r.challenge = std::move(selection);
    r.victory = false;
    r.wave = 7;
    r.score = score;
    r.tokens = {{"One", false}, {"Raccoon", true}};
    r.powers = {{"1Up", true}};
    r.board = "RedBoard";
    r.mvp = Recording::BestHit{"Raccoon", true, 4'000'000'000'000LL};
    return r;
}

// A record with something in every field.
Metaprogression full_record() {
    Metaprogression m;
    m.used_hints = {"HINT_3"};
    m.last_gamemode = 3;
    m.last_difficulty = 2;
    m.last_challenge = 1;
    m.last_board = "RedBoard";
    m.forced_packs = {"Fruit", "Fruit"};
    m.just_unlocked = {"Fruit", "Infatuated"};
    m.unlocks = {unlock("Chill", 2, 1, 5, 900, 15), unlock("RedBoard", 0)};
    // This list and last_board are what the full form leaves out, so both must be set for the two
    // round-trip tests to tell the forms apart.
    m.unlocks[1].completed = {"Chill"};
    m.discovered_tokens = {"Ant"};
    m.used_guides = {"First"};
    m.discovered_enemies = {"Boulder", "Eternity"};
    // Appended and not assigned, so the emotions a new record starts with stay in front.
    m.unlocked_emotions.push_back("Infatuated");
    m.runs = 6;
    m.stats["Total Wins"] = 3;
    // Close to the top of a signed 64-bit number, about 9.22e18, so any narrower step on the way
    // would change it.
    m.stats["Highest Attack"] = 9'000'000'000'000'000'000LL;
    m.history = {a_run("Chill", 70), a_run("Dazed", 10)};
    m.daily_wins = 2;
    m.last_daily = 20'000;
    return m;
}

TEST(ProgressionForms, FullFormKeepsItsFieldsButNotTheFilesOwn) {
    const Metaprogression m = full_record();
    const ReadRecord back = unpack_json(pack_json(m));
    ASSERT_TRUE(back.record) << back.error;
    Metaprogression expected = m;
    // The text carries no board, so the reader leaves the default one, not the RedBoard that was
    // packed.
    expected.last_board = "YellowBoard";
    for (SavableUnlockable& u : expected.unlocks) u.completed.clear();
    EXPECT_EQ(*back.record, expected);
    // The runs of an unlock are carried.
    EXPECT_EQ(back.record->find_unlock("Chill")->runs, 5);
}

// The same record as above is compared without adjusting anything: the file form also carries
// last_board and each unlock's completed list.
TEST(ProgressionForms, FileFormKeepsEverything) {
    const Metaprogression m = full_record();
    const ReadRecord back = unpack_file_json(pack_file_json(m));
    ASSERT_TRUE(back.record) << back.error;
    EXPECT_EQ(*back.record, m);
}

TEST(ProgressionForms, UnlocksKeepTheirOrder) {
    Metaprogression m;
    // The names are deliberately out of alphabetical order. An nlohmann object sorts its keys, so
    // unlocks stored under their names would come back with Chill first.
    for (const char* name : {"YellowBoard", "Mad", "Home", "Zebra", "Chill"}) m.unlocks.push_back(unlock(name, 0));
    const ReadRecord back = unpack_file_json(pack_file_json(m));
    ASSERT_TRUE(back.record);
    Names order;
    for (const SavableUnlockable& u : back.record->unlocks) order.push_back(u.name);
    EXPECT_EQ(order, (Names{"YellowBoard", "Mad", "Home", "Zebra", "Chill"}));
}

// The compact form replaces a name by its position in a table, and by -1 when the table lacks it.
// The exact numbers are pinned because moving an entry in a table would make strings exported
// earlier read as other names.
TEST(ProgressionForms, CompactFormWritesPositions) {
    Metaprogression m;
    m.unlocks = {unlock("Home", 0), unlock("GeneticSplicing", 3), unlock("Zebra", 1)};
    m.discovered_enemies = {"Eternity", "Boulder", "Nobody"};
    m.unlocked_emotions = {"StarStruck", "Nervous", "Nobody"};
    const json packed = json::parse(pack_lite_json(m));
    EXPECT_EQ(packed["u"][0]["n"], 0);
    EXPECT_EQ(packed["u"][1]["n"], 52);
    EXPECT_EQ(packed["u"][1]["b"], 3);
    EXPECT_EQ(packed["u"][1]["t"], 2);  // challenge
    EXPECT_EQ(packed["u"][2]["n"], -1);
    EXPECT_EQ(packed["de"], json({0, 42, -1}));
    EXPECT_EQ(packed["ue"], json({0, 40, -1}));

    // The packed text is read back to show the other half of the rule: a -1 costs that one entry,
    // not the whole record.
    const ReadRecord back = unpack_lite_json(packed.dump());
    ASSERT_TRUE(back.record) << back.error;
    ASSERT_EQ(back.record->unlocks.size(), 2u);  // the unknown name is skipped
    EXPECT_EQ(back.record->unlocks[1].name, "GeneticSplicing");
    EXPECT_EQ(back.record->unlocks[1].best_winstreak, 3);
    EXPECT_EQ(back.record->discovered_enemies, (Names{"Eternity", "Boulder"}));
    // The defaults first, then what the string held.
    const Names& emotions_read = back.record->unlocked_emotions;
    // Nervous stands last because the positions read are joined behind the defaults; the -1
    // written for Nobody adds no entry.
    EXPECT_EQ(emotions_read.size(), 16u);
    EXPECT_EQ(emotions_read.back(), "Nervous");
}

TEST(ProgressionForms, CompactFormWithoutItsOptionalKeysLoads) {
    const ReadRecord back = unpack_lite_json(R"({"u":[],"dt":["Ant"],"de":[],"r":3,"s":{"Total Wins":1.0}})");
    ASSERT_TRUE(back.record) << back.error;
    EXPECT_EQ(back.record->runs, 3);
    // The string holds 1.0, and the reader takes a number with no fraction as the whole number 1.
    EXPECT_EQ(back.record->stat("Total Wins"), 1);
    EXPECT_EQ(back.record->daily_wins, 0);
    EXPECT_EQ(back.record->unlocked_emotions, Metaprogression::default_emotion_names());
}

// A missing key and an empty list both mean that the run has no best hit. Neither makes the reader
// refuse the record.
TEST(ProgressionForms, ARunRecordWithoutItsBestHitReadsWithoutOne) {
    json form = json::parse(pack_json(full_record()));
    form["history"][0].erase("mvp");
    form["history"][1]["mvp"] = json::array();
    const ReadRecord back = unpack_json(form.dump());
    ASSERT_TRUE(back.record) << back.error;
    EXPECT_FALSE(back.record->history[0].mvp);
    EXPECT_FALSE(back.record->history[1].mvp);
}

// What a reader refuses, and says where.
struct BadText {
    // One refused text. This field also becomes the generated test's name, so it must be unique
    // and made of letters, digits and spaces; says is a fragment the error has to contain, not the
    // whole message.
    const char* what;
    std::string text;
    const char* says;
};

class ProgressionRefusal : public testing::TestWithParam<BadText> {};

TEST_P(ProgressionRefusal, ReadsNoRecordAndSaysWhy) {
    const ReadRecord back = unpack_file_json(GetParam().text);
    EXPECT_FALSE(back.record);
    EXPECT_NE(back.error.find(GetParam().says), std::string::npos) << back.error;
}

// Starts from a file that reads well and swaps the whole value under one key, so a refusal has to
// come from that key.
std::string file_with(const char* key, json value) {
    json form = json::parse(pack_file_json(full_record()));
    form[key] = std::move(value);
    return form.dump();
}

// The random bytes are built with an explicit length of 12, because a plain C string would end at
// the zero byte. The oversized text is blank and one byte over the limit: it must be refused for
// its size and not as bad JSON, which means the length is checked before parsing.
INSTANTIATE_TEST_SUITE_P(
    Texts, ProgressionRefusal,
    testing::Values(
        BadText{"truncated", pack_file_json(full_record()).substr(0, 200), "not JSON"},
        BadText{"random bytes", std::string("\x89\xff\x00\x13garbage\x7f", 12), "not JSON"},
        BadText{"a list", "[1,2,3]", "not a JSON object"},
        BadText{"runs as text", file_with("runs", "many"), "progression.runs"},
        BadText{"stats as a list", file_with("stats", json::array({1})), "progression.stats"},
        BadText{"an unlock without a name", file_with("unlocks", json::array({json::object()})), "unlocks[0]"},
        BadText{"a type out of range", file_with("unlocks", json::parse(R"([{"name":"Chill","unlockable_type":9}])")),
                "unlockable_type"},
        BadText{"a run record missing its score",
                file_with("history", json::parse(R"([{"challenge":"Chill","victory":true,"wave":3}])")), "score"},
        BadText{"another format", file_with("format", 7), "format 7"},
        BadText{"oversized", std::string(kMaxRecordBytes + 1, ' '), "more than a record holds"}),
    [](const auto& param_info) {
        // GoogleTest takes no spaces in a parameter's name, so "a list" becomes a_list.
        std::string name = param_info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

// ---- Merge -----------------------------------------------------------------------------------

TEST(ProgressionMerge, NeverLowersAndJoinsTheLists) {
    // Each side leads somewhere, so neither can simply be copied: runs are 5 against 3 and stay 5,
    // daily wins are 1 against 4 and become 4.
    Metaprogression stored;
    stored.runs = 5;
    stored.daily_wins = 1;
    stored.stats["Total Wins"] = 4;
    stored.unlocks = {unlock("Chill", 3, 2, 9, 900, 15), unlock("Mad", 1, 1, 2, 100, 4)};
    stored.discovered_tokens = {"Ant"};
    Metaprogression incoming;
    incoming.runs = 3;
    incoming.daily_wins = 4;
    incoming.stats["Total Wins"] = 2;
    incoming.stats["Total Losses"] = 8;
    incoming.stats["Mystery"] = 1;
    // The current streak is the exception to taking the higher value: it follows the side with
    // more runs. Chill has 9 runs stored against 2, so its streak stays 2; Mad has 2 against 7, so
    // its streak drops to 0 although 1 was stored. Evil exists only here and is joined whole.
    incoming.unlocks = {unlock("Chill", 1, 0, 2, 1000, 3), unlock("Mad", 0, 0, 7, 50, 9), unlock("Evil", 2)};
    incoming.discovered_tokens = {"Fly", "Ant", "Fly"};
    incoming.unlocked_emotions.push_back("Infatuated");

    const Metaprogression out = merge(stored, incoming);
    EXPECT_EQ(out.runs, 5);
    EXPECT_EQ(out.daily_wins, 4);
    EXPECT_EQ(out.stat("Total Wins"), 4);
    EXPECT_EQ(out.stat("Total Losses"), 8);
    EXPECT_EQ(out.stats.count("Mystery"), 0u);  // only the stored record's statistics
    const SavableUnlockable& chill = *out.find_unlock("Chill");
    EXPECT_EQ(chill.best_winstreak, 3);
    EXPECT_EQ(chill.highscore, 1000);
    EXPECT_EQ(chill.furthest_progress, 15);
    EXPECT_EQ(chill.winstreak, 2);  // the incoming record played it less
    EXPECT_EQ(chill.runs, 9);
    const SavableUnlockable& mad = *out.find_unlock("Mad");
    EXPECT_EQ(mad.winstreak, 0);  // the incoming record played it more
    EXPECT_EQ(mad.furthest_progress, 9);
    ASSERT_TRUE(out.find_unlock("Evil"));
    EXPECT_EQ(out.find_unlock("Evil")->best_winstreak, 2);
    // Stored names keep their place and new ones follow once each, so the second Fly and the
    // repeated Ant add nothing.
    EXPECT_EQ(out.discovered_tokens, (Names{"Ant", "Fly"}));
    EXPECT_EQ(std::count(out.unlocked_emotions.begin(), out.unlocked_emotions.end(), "Infatuated"), 1);
}

// The compact form brings over the best streak, which rises from 1 to 4, but not the score of 9000
// or the progress of 30. The 20 runs stay behind too; had they arrived, the incoming side would
// have counted as played more and decided the current streak.
TEST(ProgressionMerge, AnImportedTransferStringChangesNoStreak) {
    Metaprogression stored;
    stored.unlocks = {unlock("Dazed", 1, 1, 3, 500, 10)};
    Metaprogression exported;
    exported.unlocks = {unlock("Dazed", 4, 4, 20, 9000, 30)};
    const ReadRecord incoming = unpack_lite_json(pack_lite_json(exported));
    ASSERT_TRUE(incoming.record);
    const Metaprogression out = merge(stored, *incoming.record);
    const SavableUnlockable& dazed = *out.find_unlock("Dazed");
    EXPECT_EQ(dazed.best_winstreak, 4);
    EXPECT_EQ(dazed.winstreak, 1);
    EXPECT_EQ(dazed.highscore, 500);
    EXPECT_EQ(dazed.furthest_progress, 10);
}

// The merge has two paths. Without a stored record even the fields that are otherwise kept from
// the stored side, such as the history, come from the incoming one.
TEST(ProgressionMerge, WithNoStoredRecordTheIncomingOneIsTakenWhole) {
    const Metaprogression cloud = full_record();
    const Metaprogression out = merge(std::nullopt, cloud);
    EXPECT_EQ(out.history, cloud.history);
    EXPECT_EQ(out.last_difficulty, 2);
    EXPECT_EQ(out.used_hints, cloud.used_hints);
    EXPECT_EQ(out.last_daily, cloud.last_daily);
    // A stored record keeps its own history.
    Metaprogression stored;
    // The stored record has no runs in its history, and that empty list wins over the two runs in
    // the cloud copy.
    EXPECT_TRUE(merge(stored, cloud).history.empty());
}

TEST(ProgressionMerge, QueuedPacksAndUnshownUnlocksTakeTheHigherCount) {
    struct Row {
        Names stored, incoming, merged;
    };
    // For each name the merged list holds the larger of the two counts, not their sum, so merging
    // the same record again adds nothing. Drinks twice and Fruit once, met by Fruit twice, gives
    // one more Fruit, placed behind the stored names.
    const std::vector<Row> rows = {
        {{"Fruit", "Fruit", "Fruit"}, {"Fruit", "Fruit", "Fruit", "Fruit", "Fruit"},
         {"Fruit", "Fruit", "Fruit", "Fruit", "Fruit"}},
        {{"Drinks", "Drinks", "Fruit"}, {"Fruit", "Fruit"}, {"Drinks", "Drinks", "Fruit", "Fruit"}},
        {{"Fruit", "Fruit"}, {"Drinks"}, {"Fruit", "Fruit", "Drinks"}},
        {{"Fruit"}, {"Fruit"}, {"Fruit"}},
        // Names the catalogue does not know are not taken in, and a stored one stays.
        {{"Oldpack"}, {"Newpack", "Fruit"}, {"Oldpack", "Fruit"}},
    };
    // Both lists follow the same rule, so each row is run through both of them.
    for (const Row& row : rows) {
        Metaprogression stored, incoming;
        stored.forced_packs = row.stored;
        incoming.forced_packs = row.incoming;
        stored.just_unlocked = row.stored;
        incoming.just_unlocked = row.incoming;
        const Metaprogression out = merge(stored, incoming);
        EXPECT_EQ(out.forced_packs, row.merged) << testing::PrintToString(row.stored);
        EXPECT_EQ(out.just_unlocked, row.merged) << testing::PrintToString(row.stored);
    }
}

TEST(ProgressionMerge, NormalisesTheResult) {
    Metaprogression stored;
    // With the statistics emptied, the required ones checked below must be put back by the merge
    // itself.
    stored.stats.clear();
    stored.unlocks = {unlock("Zebra", 2), unlock("Mad", 1)};
    stored.unlocks[1].unlockable_type = UNLOCKABLE_TYPES::board;  // the catalogue says difficulty
    Metaprogression incoming;
    // Twelve runs are more than a record keeps. They matter only in the last check, which merges
    // without a stored record; beside a stored one this history is not taken.
    incoming.history = std::vector<Recording>(12, a_run("Chill", 1));
    const Metaprogression out = merge(stored, incoming);
    for (std::string_view name : kRequiredStats) EXPECT_EQ(out.stats.count(name), 1u) << name;
    ASSERT_TRUE(out.find_unlock("Zebra"));  // kept for a game that knows it
    EXPECT_EQ(out.find_unlock("Mad")->unlockable_type, UNLOCKABLE_TYPES::difficulty);
    for (std::string_view name : default_unlocks()) EXPECT_TRUE(out.find_unlock(name)) << name;
    EXPECT_EQ(out.unlocks[0].name, "Zebra");  // defaults join behind what was there
    EXPECT_LE(merge(std::nullopt, incoming).history.size(), kHistoryLength);
}

}  // namespace
}  // namespace tierfall
