// The run log's lines as the player reads them: how the log keeps them (counted repeats, the
// last 30, lines held back), how the panel lists them (word capitals, " (xN)"), and how each
// format fills its placeholders.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "rules/info/run_log_lines.hpp"

namespace tierfall {
namespace {

using Lines = std::vector<std::string>;

// One step of writing to the log: a line added, or a line held back for the next one.
struct Write {
    // Compared through the listing's word capitals, so "hit" written here is expected as "Hit" in
    // the cases.
    std::string line;
    // False by default, so a write given as {line} alone is a plain add; {line, true} holds the
    // line back until the next add.
    bool held_back = false;
};

Lines numbered(int from, int to) {
    Lines lines;
    for (int i = from; i <= to; ++i) lines.push_back("line " + std::to_string(i));
    return lines;
}

// Turns plain lines into writes in the same order, none of them held back, so a case without held
// lines can be given as a list of strings.
std::vector<Write> added(const Lines& lines) {
    std::vector<Write> writes;
    for (const std::string& line : lines) writes.push_back({line});
    return writes;
}

// Replays the writes on a fresh log and renders what the log then keeps. A case therefore checks
// two steps at once: how the entries are kept, and how listed_entry words each one. A line still
// held back after the last write is not among the entries, so it does not appear in the result.
Lines listed(const std::vector<Write>& writes) {
    LogEntries log;
    for (const Write& write : writes) {
        if (write.held_back) log.hold_back(write.line);
        else log.add(write.line);
    }
    Lines shown;
    for (const LogEntry& entry : log.entries()) shown.push_back(listed_entry(entry));
    return shown;
}

TEST(RunLogEntries, RepeatsAreCountedAndTheOldestGoPastThirty) {
    struct Case {
        std::string_view what;
        std::vector<Write> writes;
        Lines shown;
    };
    Lines thirty_one = numbered(1, 31);
    Lines last_thirty_shown;
    for (int i = 2; i <= 31; ++i) last_thirty_shown.push_back("Line " + std::to_string(i));
    std::vector<Write> thirty_then_repeats = added(numbered(1, 30));
    for (int i = 0; i < 5; ++i) thirty_then_repeats.push_back({"line 30"});
    Lines thirty_shown;
    for (int i = 1; i <= 29; ++i) thirty_shown.push_back("Line " + std::to_string(i));
    thirty_shown.push_back("Line 30 (x6)");

    // A repeat counts only against the newest entry: hit, miss, hit stays three entries. With b
    // and c held back, adding a gives a, b, c, and d follows them. A held "hit" followed by an
    // added "hit" meets its equal when it joins, so the two become one entry counted twice.
    const Case cases[] = {
        {"one line", added({"an apple"}), {"An Apple"}},
        {"three in a row", added({"hit", "hit", "hit"}), {"Hit (x3)"}},
        {"another line between", added({"hit", "miss", "hit"}), {"Hit", "Miss", "Hit"}},
        {"a count ends with another line", added({"hit", "hit", "miss", "miss", "hit"}),
         {"Hit (x2)", "Miss (x2)", "Hit"}},
        {"31 different lines", added(thirty_one), last_thirty_shown},
        {"a repeat takes no new place", thirty_then_repeats, thirty_shown},
        {"a held-back line joins after the next", {{"later", true}, {"first"}}, {"First", "Later"}},
        {"held-back lines keep their order", {{"b", true}, {"c", true}, {"a"}, {"d"}}, {"A", "B", "C", "D"}},
        {"a held-back line equal to the next is counted", {{"hit", true}, {"hit"}}, {"Hit (x2)"}},
        {"a held-back line alone waits", {{"later", true}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(listed(c.writes), c.shown);
    }
}

// Covers the wording alone, on entries built by hand with a text and a count, without a log that
// keeps them.
TEST(RunLogEntries, EachLineIsWordCapitalised) {
    struct Case {
        LogEntry entry;
        std::string shown;
    };
    // A capital inside a word starts a new one (HalfMoon gives Half Moon), but a word wholly in
    // capitals stays one word (DRAGON gives Dragon). An underscore becomes a space, while a hyphen
    // does not start a word, hence T-rex. A count of 1 adds no suffix, and an empty text stays
    // empty.
    const Case cases[] = {
        {{"Turn 3 begins", 1}, "Turn 3 Begins"},
        {{"HalfMoon created Apple", 1}, "Half Moon Created Apple"},
        {{"DRAGON destroyed big_tomato", 1}, "Dragon Destroyed Big Tomato"},
        {{"T-Rex attacked for 5 to all enemies", 2}, "T-rex Attacked For 5 To All Enemies (x2)"},
        {{"", 1}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(listed_entry(c.entry), c.shown) << c.entry.text;

    // Entries are joined by line breaks with none after the last, and an entry with a count of 3
    // still takes a single line. No entries give an empty string.
    EXPECT_EQ(log_listing({{"a", 1}, {"b b", 3}, {"c", 1}}), "A\nB B (x3)\nC");
    EXPECT_EQ(log_listing({}), "");
}

// A small table written for these cases, so the expected lines do not depend on the wording of the
// game's own translations. A verb is found under LOG_VERB_ and its name in capitals: "leveled_up"
// reads LOG_VERB_LEVELED_UP, which says "raised".
TranslationTable texts() {
    TranslationTable table;
    table.parse(
        "LOG_FORMAT_GENERAL={SRC} {VERB} {DST}\n"
        "LOG_FORMAT_VALUE={SRC} {VERB} {DST} by {PWR}\n"
        "LOG_FORMAT_EVERYWHERE={SRC} {VERB} {DST} by {PWR} everywhere\n"
        "LOG_FORMAT_FUTURE={SRC} {VERB} future {DST} by {PWR}\n"
        "LOG_FORMAT_ATTACKED={SRC} {VERB} for {DMG} {DST}\n"
        "LOG_FORMAT_TRANSFORM={SRC} turned {DST} into {X}\n"
        "LOG_REDUCED_MAX_COUNTDOWN={SRC} cut {DST} by {PWR}\n"
        "LOG_VERB_CREATE=created\n"
        "LOG_VERB_LEVELED_UP=raised\n"
        "LOG_VERB_ATTACK=attacked\n"
        "LOG_VERB_INFECT=infected\n");
    return table;
}

TEST(RunLogFormats, EachFormatFillsItsPlaceholders) {
    const TranslationTable table = texts();
    // The table is a named local declared before the formats, so it outlives them even if they
    // only refer to it.
    const LogFormats f(table);
    struct Case {
        std::string_view what;
        std::string line;
        std::string expected;
    };
    // An empty destination is replaced by the source in the general, value and x lines. An attack
    // leaves it out instead, together with the space before it: "Bow attacked for 7". The two
    // flags of value are everywhere and then future, and future wins when both are set. For x the
    // order is format, {X}, source, destination, amount.
    const Case cases[] = {
        {"general", f.general("create", "Egg", "Chick"), "Egg created Chick"},
        {"general without a destination names the source twice", f.general("create", "Egg", ""), "Egg created Egg"},
        {"a verb in two words", f.general("leveled_up", "Sun", "Moon"), "Sun raised Moon"},
        {"value", f.value("create", 3, "Egg", "Chick", false, false), "Egg created Chick by 3"},
        {"value everywhere", f.value("create", 3, "Egg", "Chick", true, false), "Egg created Chick by 3 everywhere"},
        {"value to come wins over everywhere", f.value("create", 3, "Egg", "Chick", true, true),
         "Egg created future Chick by 3"},
        {"value without a destination", f.value("create", 2, "Egg", "", false, false), "Egg created Egg by 2"},
        {"an attack on one enemy", f.attack("attack", 7, "Bow", ""), "Bow attacked for 7"},
        {"an attack on a random enemy", f.attack("attack", 7, "Bow", "to a random enemy"),
         "Bow attacked for 7 to a random enemy"},
        {"an infection", f.attack("infect", 2, "Rat", ""), "Rat infected for 2"},
        {"x", f.x("LOG_FORMAT_TRANSFORM", "Frog", "Wand", "Prince", 0), "Wand turned Prince into Frog"},
        {"x without a destination", f.x("LOG_FORMAT_TRANSFORM", "Frog", "Wand", "", 0), "Wand turned Wand into Frog"},
        {"x with an amount", f.x("LOG_REDUCED_MAX_COUNTDOWN", "", "Clock", "Bomb", 2), "Clock cut Bomb by 2"},
        {"a plain line", f.line("LOG_FORMAT_GENERAL", {{"{SRC}", "A"}, {"{VERB}", "b"}, {"{DST}", "C"}}), "A b C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.line, c.expected);
        // A placeholder filled with nothing must not leave its two neighbouring spaces side by
        // side.
        EXPECT_EQ(c.line.find("  "), std::string::npos);
    }
}

}  // namespace
}  // namespace tierfall
