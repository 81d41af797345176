/*
 * Sends extra-data values and whole piece records through their JSON form and compares what comes
 * back with what went in. Both directions pass through dumped text, not just a json object, so
 * number formatting is tested along with structure. Refusals are tested with input that parses as
 * JSON, which leaves the rejection to the readers. The record tests share one filled-in sample,
 * and the damage test changes a fresh copy of it for each row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "rules/core/token_save.hpp"

namespace tierfall {
namespace {

using nlohmann::json;

// A failed read is recorded with the reader's message and an empty Value is returned, so the
// caller's loop goes on to its next case. ASSERT_TRUE could not be used here, because it only
// compiles in functions returning void.
Value round_trip(const Value& value) {
    std::string error;
    const auto back = value_from_json(json::parse(value_to_json(value).dump()), &error);
    EXPECT_TRUE(back.has_value()) << error;
    return back.value_or(Value());
}

TEST(ExtraData, EveryValueKeepsItsTypeThroughTheFileFormat) {
    // The integer key 3 and the text key "3" must stay two entries. JSON object keys are text, so
    // a plain object would merge them.
    const Value::Map whole_keys = {{3, true}, {-1, "minus"}, {"3", "a text key"}};
    // JSON has no literal for infinity and nlohmann dumps one as null, so that case passes only if
    // the writer encodes it in another way.
    const Value cases[] = {
        Value(),
        Value(true),
        Value(7),
        Value(std::numeric_limits<std::int64_t>::min()),
        Value(2.0),
        Value(-0.25),
        Value(std::numeric_limits<double>::infinity()),
        Value("text"),
        Value(BoardIndex{3, 0}),
        Value(Value::List{Value(1), Value(1.0), Value("1"), Value(Value::List{})}),
        Value(Value::Map{{"beer_count", 1}, {"max_beer_count", 2}}),
        Value(whole_keys),
        Value(Value::Map{{"$cell", 1}}),  // a text key that looks like a wrapper
        Value(Value::Map{{"History", Value::List{Value(BoardIndex{1, 2})}}}),
    };
    for (const Value& value : cases)
        EXPECT_EQ(round_trip(value), value) << value_to_json(value).dump();

    // NaN compares unequal to itself, so it cannot sit in the table above. The pointer check comes
    // first because the next line dereferences it.
    const Value nan = round_trip(Value(std::numeric_limits<double>::quiet_NaN()));
    ASSERT_NE(nan.real(), nullptr);
    EXPECT_TRUE(std::isnan(*nan.real()));

    // The common case stays readable: text keys make a plain object.
    EXPECT_EQ(value_to_json(Value(Value::Map{{"beer_count", 1}})).dump(), R"({"beer_count":1})");
    EXPECT_EQ(value_to_json(Value(2.0)).dump(), "2.0");
}

TEST(ExtraData, MalformedValuesAreRefused) {
    // The last text is 2^64 - 1, which json holds as unsigned but a signed 64-bit integer cannot.
    // Among the wrappers, [[1, 2], [1, 3]] repeats the key 1.
    const char* bad[] = {
        R"({"$cell": [1]})",        R"({"$cell": [1.5, 2]})",        R"({"$real": "big"})",
        R"({"$map": [[1, 2, 3]]})", R"({"$map": [[1, 2], [1, 3]]})", R"({"$map": [[true, 2]]})",
        R"({"$other": 1, "x": 2})", "18446744073709551615",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(value_from_json(json::parse(text), &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // Wrapping an empty array kMaxValueDepth + 2 times goes past the nesting limit. No error
    // string is passed, so refusal must also work without one.
    json deep = json::array();
    for (int i = 0; i < kMaxValueDepth + 2; ++i) deep = json::array({deep});
    EXPECT_FALSE(value_from_json(deep).has_value());
}

TokenSave sample() {
    TokenSave save;
    save._index = {1, 2};
    save._tier = 4;
    save._token_name = "T-Rex";
    save._extra_damage = std::numeric_limits<Stat>::max();
    save._extra_targets = {0, 1};
    save._temporary_damage = -3;
    save._countdown = 2;
    save._max_countdown = 3;
    save._extra_data = {{"CowIndex", 2}, {9, 1.5}};
    TokenAbilitySave ability;
    // Tag position 53 is accepted here while 54 is refused in the damage table, so the two mark
    // the upper edge.
    ability._tags = {0, 8, 53};
    ability._added_tags = {48};
    ability._added_text = {"TEXT_X"};
    ability._extra_data = {{"beer_count", 1}};
    save._token_ability = ability;
    TokenSave sub;
    sub._token_name = "Strawberry";
    save._sub_token = DeepPtr<TokenSave>(sub);
    return save;
}

TEST(TokenSave, RoundTripsThroughJson) {
    const TokenSave save = sample();
    const json written = token_save_to_json(save);
    EXPECT_EQ(written["_index"], json::array({1, 2}));
    // An absent ability is written as null, not left out.
    EXPECT_TRUE(written["_sub_token"]["_token_ability"].is_null());
    std::string error;
    const auto read = token_save_from_json(json::parse(written.dump()), &error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(*read, save);

    // A copy of a record is a copy, not a second view of the same sub-token.
    TokenSave copy = save;
    copy._sub_token->_token_name = "Banana";
    EXPECT_EQ(save._sub_token->_token_name, "Strawberry");

    // Cells written as reals by an older writer read back as whole numbers.
    json reals = written;
    reals["_index"] = json::array({1.0, 2.0});
    EXPECT_EQ(token_save_from_json(reals)->_index, (BoardIndex{1, 2}));
}

TEST(TokenSave, ADamagedRecordIsRefusedWhole) {
    const json good = token_save_to_json(sample());
    struct Damage {
        const char* what;
        std::function<void(json&)> apply;
    };
    // 1LL << 40 is a valid JSON integer but does not fit a 32-bit int, so this row tests the range
    // and not the type.
    const Damage damages[] = {
        {"missing field", [](json& j) { j.erase("_tier"); }},
        {"wrong type", [](json& j) { j["_active"] = 1; }},
        {"real for a whole number", [](json& j) { j["_countdown"] = 1.5; }},
        {"tier out of range", [](json& j) { j["_tier"] = 1LL << 40; }},
        {"unknown tag position", [](json& j) { j["_token_ability"]["_tags"] = json::array({54}); }},
        {"negative tag position",
         [](json& j) { j["_token_ability"]["_added_tags"] = json::array({-1}); }},
        {"extra data not a dictionary", [](json& j) { j["_extra_data"] = json::array(); }},
        {"damaged sub-token", [](json& j) { j["_sub_token"]["_token_name"] = 5; }},
        {"not an object", [](json& j) { j = json::array(); }},
    };
    for (const Damage& damage : damages) {
        json j = good;
        damage.apply(j);
        std::string error;
        EXPECT_FALSE(token_save_from_json(j, &error).has_value()) << damage.what;
        EXPECT_FALSE(error.empty()) << damage.what;
    }

    // Each layer is a valid record, so depth alone is left as the ground for refusal.
    json chain = good;
    for (int i = 0; i < 20; ++i) {
        json outer = good;
        outer["_sub_token"] = chain;
        chain = outer;
    }
    EXPECT_FALSE(token_save_from_json(chain).has_value());
}

}  // namespace
}  // namespace tierfall
