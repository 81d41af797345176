/*
 * Checks how a translation table is parsed from text, including malformed lines, and how entries
 * split into fields at the bar.
 */
#include "rules/core/translations.hpp"

#include <gtest/gtest.h>

using tierfall::TranslationTable;

TEST(TranslationTable, ReadsEntriesFieldsAndSkipsComments) {
    TranslationTable table;
    std::vector<TranslationTable::ParseError> errors;
    // The text starts with a UTF-8 byte order mark, which must be dropped for the first line to
    // count as a comment. The carriage return must not end up in the last field, and the final
    // entry has no line end.
    ASSERT_TRUE(table.parse("\xEF\xBB\xBF# a comment\n"
                            "TOKEN_APPLE = Apple|Eaten: +{DMG} damage.|Eaten: +{DMG} damage, twice.\r\n"
                            "\n"
                            "TEXT_AGAIN=Again!\n"
                            "MULTI=one\\ntwo",
                            &errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table.fields("TOKEN_APPLE"),
              (std::vector<std::string>{"Apple", "Eaten: +{DMG} damage.", "Eaten: +{DMG} damage, twice."}));
    EXPECT_EQ(table.translate("TEXT_AGAIN"), "Again!");
    EXPECT_EQ(table.translate("MULTI"), "one\ntwo");
    // A missing entry shows as its key and has no fields.
    EXPECT_EQ(table.translate("TOKEN_NOPE"), "TOKEN_NOPE");
    EXPECT_TRUE(table.fields("TOKEN_NOPE").empty());
}

TEST(TranslationTable, ReportsBadLinesAndKeepsTheRest) {
    TranslationTable table;
    std::vector<TranslationTable::ParseError> errors;
    EXPECT_FALSE(table.parse("no equals sign\n"
                             "=empty key\n"
                             "BAD=\xC3\x28\n"           // broken UTF-8
                             "OVERLONG=\xC0\xAF\n"      // overlong '/'
                             "CUT=\xE3\x81\n"           // cut-off sequence at the end
                             "GOOD=\xE3\x81\x82\n"      // Japanese a
                             "GOOD=again\n",
                             &errors));
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0].line, 1);
    EXPECT_EQ(errors[5].line, 7);
    EXPECT_EQ(table.translate("GOOD"), "again");
    EXPECT_FALSE(table.has("BAD"));
    EXPECT_FALSE(table.has("CUT"));
}

TEST(SplitFields, KeepsEmptyFields) {
    EXPECT_EQ(tierfall::split_fields("a||c"), (std::vector<std::string>{"a", "", "c"}));
    // Empty text gives one empty field, whereas a missing key gives none.
    EXPECT_EQ(tierfall::split_fields(""), (std::vector<std::string>{""}));
}
