// The saved run's file form: a record full of the values a late run holds reads back equal
// (whole-number keys of open-ended maps stay whole numbers), and a damaged one is refused whole.
#include "rules/progression/game_save.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tierfall {
namespace {

using nlohmann::json;

// All three tests below start from this record, so every value in it has to be one the reader
// accepts. The damage test changes one field at a time, and a record that was already refused
// would give it the wrong reason.
GameSave late_run() {
    GameSave save;
    save.game_mode = 3;
    save.selection = save.challenge = "PocketEight";
    save.health = 2;
    save.health_lost = 5;
    save.packs = {"Home", "Fruit", "Science"};
    save.turn = 140;
    save.wave = 14;
    save.difficulty = 5;
    save.wave_remaining = 2;
    save.wave_options = {{"Ant", 1}, {"Bee", 3}};
    save.wave_max = 9;
    save.endless = true;
    save.discard = {1, 1, 2};
    save.deck = {3, 1};
    TokenSave card;
    card._token_name = "Raccoon";
    card._tier = 3;
    card._token_ability = TokenAbilitySave{};
    // A tier mapped to a count: the key must come back a whole number.
    card._token_ability->_extra_data = {{"eaten", Value(Value::Map{{std::int64_t{4}, Value(2)}, {std::int64_t{9}, Value(1)}})}};
    save.cards = {{3, card}};
    save.spawnables = {{"Apple", card}};
    save.tier_9s = {card};
    // The copy is taken after the card is complete, then loses its ability and gains a cell, so
    // the record holds tokens both with and without each of these optional parts.
    TokenSave piece = card;
    piece._token_ability.reset();
    piece._index = {2, 1};
    TokenSave inner = piece;
    // inner gets its own sub-token before piece takes it in, so the saved token nests more than
    // one level deep and the reader has to follow the nesting.
    inner._sub_token = DeepPtr<TokenSave>(piece);
    piece._sub_token = DeepPtr<TokenSave>(inner);
    save.tokens = {piece};
    save.persistents = {card};
    save.spawner = piece;
    save.board = "RedBoard";
    save.random_board = true;
    EnemySave enemy;
    enemy._name = "Bee";
    enemy._health = 610;
    enemy._starting_health = 987;
    enemy._abilities = {"Needle"};
    enemy._enemy_info = {{"hits", Value(Value::Map{{std::int64_t{2}, Value(true)}})}};
    save.enemies = {enemy};
    save.heat = 3;
    save.game_history.deaths = {"Apple", "Apple"};
    save.game_history.future_market = 4;
    save.rerolls = 6;
    save.mapping = {{"Ant", "Cockroach"}};
    save.master_seed = "1234";
    save.effects = {{1, {0, 3}}};
    // The last number does not fit in 32 bits, so a form that narrowed it would fail the
    // comparison.
    save.mvp = {"Raccoon", true, 9000000000000};
    save.in_market = true;
    save.market.phase = MarketPhase::tokens;
    save.market.cards[0] = {"Apple", 1, true, false, 0, false, 2};
    save.market.rerolled = 2;
    save.is_seeded = true;
    save.endgame = true;
    save.date = "20454";
    save.is_save = true;
    return save;
}

TEST(GameSave, ALateRunReadsBackEqual) {
    const GameSave save = late_run();
    const ReadGameSave read = unpack_game_save(pack_game_save(save));
    ASSERT_TRUE(read.record) << read.error;
    EXPECT_EQ(*read.record, save);
    // Comparing the texts as well would show a difference that the record's own equality does not
    // look at.
    EXPECT_EQ(pack_game_save(*read.record), pack_game_save(save));
    // An empty optional does not equal a GameSave, so a refusal of the default record fails here
    // too.
    EXPECT_EQ(unpack_game_save(pack_game_save(GameSave{})).record, GameSave{});
}

TEST(GameSave, ADamagedRecordIsRefusedWithTheReason) {
    const json good = json::parse(pack_game_save(late_run()));
    struct Damage {
        const char* field;
        json value;
        const char* said;
    };
    // Each row replaces one field and gives words the error must contain. The same token twice
    // means the same _index twice, hence the shared cell. json::array is spelled out for lists of
    // pairs because nlohmann reads a braced list of name and value pairs as an object.
    const Damage damages[] = {
        {"health", 9, "health"},
        {"health", 0, "no heart"},
        {"turn", "many", "turn"},
        {"wave", -1, "wave"},
        {"rerolls", 1.5, "rerolls"},
        {"format", 2, "format"},
        {"tokens", json::array({good["tokens"][0], good["tokens"][0]}), "a second piece on one cell"},
        {"enemies", json::array({good["enemies"][0], good["enemies"][0], good["enemies"][0], good["enemies"][0],
                                 good["enemies"][0]}),
         "more enemies"},
        {"daily", json::array(), "daily"},
        {"market", {{"phase", 7}}, "phase"},
        {"wave_options", json::array({json::array({"Ant", 0})}), "wave_options"},
    };
    // Each pass damages a fresh copy, so the error can only come from that row's field.
    for (const Damage& damage : damages) {
        json bad = good;
        bad[damage.field] = damage.value;
        const ReadGameSave read = unpack_game_save(bad.dump());
        EXPECT_FALSE(read.record) << damage.field;
        EXPECT_NE(read.error.find(damage.said), std::string::npos) << damage.field << ": " << read.error;
    }
    // An absent field is refused by name as well; it does not fall back to a default.
    json missing = good;
    missing.erase("mapping");
    EXPECT_NE(unpack_game_save(missing.dump()).error.find("mapping"), std::string::npos);
    EXPECT_FALSE(unpack_game_save("{\"format\":1,").record);
}

// A market saved before offers could carry what a rule made of their kind still reads, with
// the offers unchanged.
TEST(GameSave, AnOfferSavedBeforeItCarriedARulesChangesStillReads) {
    // Both fields are given values before packing, so the nullopt read at the end comes from the
    // erased keys. A base_damage of 0 is a value of its own, different from none.
    GameSave save = late_run();
    save.market.cards[0].countdown = 3;
    save.market.cards[0].base_damage = 0;
    json earlier = json::parse(pack_game_save(save));
    for (json& offer : earlier["market"]["cards"]) {
        offer.erase("countdown");
        offer.erase("base_damage");
    }
    const ReadGameSave read = unpack_game_save(earlier.dump());
    ASSERT_TRUE(read.record) << read.error;
    EXPECT_EQ(read.record->market.cards[0].countdown, std::nullopt);
    EXPECT_EQ(read.record->market.cards[0].base_damage, std::nullopt);
    EXPECT_EQ(read.record->market.cards[0].name, "Apple");
}

}  // namespace
}  // namespace tierfall
