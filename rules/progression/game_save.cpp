/*
 * Converts a saved run to JSON text and back, refusing bad input with a reason that names the
 * place. Both directions walk one field list, handing each name and member to a visitor: Writer
 * picks a write overload by type, Reader finds the key and picks the matching read overload.
 * Readers report trouble by throwing Refused, which unpack_game_save catches and turns into an
 * error text, so no exception of that kind leaves the file. Checks on single values happen while
 * reading; limits on the run's own fields are tested afterwards on the complete record.
 */
#include "rules/progression/game_save.hpp"

#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "rules/core/board_save.hpp"

namespace tierfall {

using nlohmann::json;

namespace {

// The board's pieces are a list of piece records read with the board's own checks (each on its
// own cell).
struct AsBoard {};

// Every field of the record, once: the writer and the reader both walk this list.
template <typename Save, typename Visit>
void each_field(Save& s, Visit&& v) {
    // The string is the key in the saved text, so changing one makes existing saves unreadable.
    // Reader requires every key listed here: a field added to the list makes texts written without
    // it refused. The order decides which fault is reported first, not the order in the text,
    // since nlohmann::json keeps its keys sorted.
    v("game_mode", s.game_mode);
    v("selection", s.selection);
    v("health", s.health);
    v("health_lost", s.health_lost);
    v("packs", s.packs);
    v("turn", s.turn);
    v("wave", s.wave);
    v("difficulty", s.difficulty);
    v("wave_remaining", s.wave_remaining);
    v("wave_options", s.wave_options);
    v("wave_max", s.wave_max);
    v("endless", s.endless);
    v("discard", s.discard);
    v("deck", s.deck);
    v("cards", s.cards);
    v("spawnables", s.spawnables);
    v("tier_9s", s.tier_9s);
    v("tokens", s.tokens, AsBoard{});
    v("persistents", s.persistents);
    v("daily", s.daily);
    v("spawner", s.spawner);
    v("board", s.board);
    v("random_board", s.random_board);
    v("enemies", s.enemies);
    v("heat", s.heat);
    v("game_history", s.game_history);
    v("rerolls", s.rerolls);
    v("mapping", s.mapping);
    v("master_seed", s.master_seed);
    v("challenge", s.challenge);
    v("effects", s.effects);
    v("mvp", s.mvp);
    v("in_market", s.in_market);
    v("market", s.market);
    v("is_seeded", s.is_seeded);
    v("endgame", s.endgame);
    v("date", s.date);
    v("is_save", s.is_save);
}

// ---- Writing ------------------------------------------------------------------------------------

json write(std::int64_t value) { return value; }
json write(int value) { return value; }
// Without its own overload a bool would be promoted to int and written as 0 or 1, which the bool
// reader refuses.
json write(bool value) { return value; }
json write(const std::string& value) { return value; }
json write(const std::vector<std::string>& value) { return value; }
json write(const std::vector<int>& value) { return value; }
json write(const TokenSave& value) { return token_save_to_json(value); }
json write(const CardsSave& value) { return cards_to_json(value); }
json write(const SpawnablesSave& value) { return spawnables_to_json(value); }
json write(const EffectsSave& value) { return effects_to_json(value); }
json write(const EnemySave& value) { return enemy_save_to_json(value); }
// Small records are written as fixed-length lists without keys, so the positions are the format;
// the readers take the same positions and insist on the exact length.
json write(const WaveEntry& value) { return json::array({value.kind, value.group_size}); }
json write(const MappingPair& value) { return json::array({value.base, value.kind}); }
json write(const BestHit& value) { return json::array({value.name, value.upgraded, value.damage}); }

json write(const GameHistory& value) {
    return {{"deaths", value.deaths},
            {"consumed", value.consumed},
            {"last_consumed", value.last_consumed},
            {"future_market", value.future_market},
            {"open_market", value.open_market},
            {"upgraded_next_market", value.upgraded_next_market},
            {"strawberries_and_bananas", value.strawberries_and_bananas}};
}

// The two optional values are always written, as null when unset. The explicit json(...) on both
// sides gives the conditional expression one common type.
json write(const MarketOffer& offer) {
    return {{"name", offer.name},
            {"tier", offer.tier},
            {"upgraded", offer.upgraded},
            {"is_power", offer.is_power},
            {"old_tier", offer.old_tier},
            {"replacement", offer.replacement},
            {"temporary_damage", offer.temporary_damage},
            {"base_damage", offer.base_damage ? json(*offer.base_damage) : json(nullptr)},
            {"countdown", offer.countdown ? json(*offer.countdown) : json(nullptr)}};
}

// The phase is stored as its number, so the order of the MarketPhase values is part of the saved
// format.
json write(const MarketSave& value) {
    json cards = json::array();
    for (const MarketOffer& offer : value.cards) cards.push_back(write(offer));
    return {{"phase", static_cast<int>(value.phase)},
            {"cards", std::move(cards)},
            {"rerolled", value.rerolled},
            {"unlucky_timer", value.unlucky_timer},
            {"all_upgraded_next_market", value.all_upgraded_next_market}};
}

// Element overloads have to be declared above this template: they sit in the unnamed namespace,
// where argument-dependent lookup from the record types does not find them. The non-template
// overloads for lists of strings and ints are preferred when they match.
template <typename T>
json write(const std::vector<T>& list) {
    json out = json::array();
    for (const T& item : list) out.push_back(write(item));
    return out;
}

// An unset value becomes null rather than a missing key, because Reader refuses a key that is
// absent.
template <typename T>
json write(const std::optional<T>& value) {
    return value ? write(*value) : json(nullptr);
}

// Accepts and ignores any extra tag, so that the field list can pass one meant only for Reader.
struct Writer {
    json& out;
    template <typename T, typename... Tag>
    void operator()(const char* name, const T& value, Tag...) {
        out[name] = write(value);
    }
};

// ---- Reading ------------------------------------------------------------------------------------

struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The place comes first in the message and grows on the way down: a market whose second offer
// lacks its name gives "market.cards[1]: the field "name" is missing".
[[noreturn]] void refuse(const std::string& where, const std::string& why) { throw Refused(where + ": " + why); }

// The returned reference points into the object passed in and is valid only as long as that lives.
// The object test comes first, so a list or number in the wrong place gets its own message instead
// of a missing field.
const json& member(const json& object, const char* key, const std::string& where) {
    if (!object.is_object()) refuse(where, "an object was expected");
    const auto found = object.find(key);
    if (found == object.end()) refuse(where, std::string("the field \"") + key + "\" is missing");
    return *found;
}

void read(const json& j, std::int64_t& out, const std::string& where) {
    // Fractions, even 3.0, are not integers to the parser and are refused. Non-negative numbers
    // are held as unsigned, so the upper bound is tested before the conversion:
    // 18446744073709551615 would otherwise turn into -1.
    if (!j.is_number_integer() ||
        (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(kStatMax)))
        refuse(where, "a 64-bit whole number was expected");
    out = j.get<std::int64_t>();
}

void read(const json& j, int& out, const std::string& where) {
    std::int64_t wide = 0;
    read(j, wide, where);
    // Read wide first so that narrowing cannot change the value: 3000000000 passes the 64-bit
    // reader but is refused here instead of wrapping to a negative number.
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        refuse(where, "the whole number is out of range");
    out = static_cast<int>(wide);
}

void read(const json& j, bool& out, const std::string& where) {
    if (!j.is_boolean()) refuse(where, "true or false was expected");
    out = j.get<bool>();
}

void read(const json& j, std::string& out, const std::string& where) {
    if (!j.is_string()) refuse(where, "a text was expected");
    out = j.get<std::string>();
}

// Adapts the readers of other record types, which return no value and fill in a reason, to the
// throwing style used here. Their reason gets the place put in front, and out is assigned only on
// success.
template <typename Record>
void read_with(const json& j, Record& out, const std::string& where,
               std::optional<Record> (*reader)(const json&, std::string*)) {
    std::string why;
    std::optional<Record> record = reader(j, &why);
    if (!record) refuse(where, why);
    out = std::move(*record);
}

void read(const json& j, TokenSave& out, const std::string& where) { read_with(j, out, where, &token_save_from_json); }
void read(const json& j, CardsSave& out, const std::string& where) { read_with(j, out, where, &cards_from_json); }
void read(const json& j, SpawnablesSave& out, const std::string& where) {
    read_with(j, out, where, &spawnables_from_json);
}
void read(const json& j, EffectsSave& out, const std::string& where) { read_with(j, out, where, &effects_from_json); }
void read(const json& j, EnemySave& out, const std::string& where) { read_with(j, out, where, &enemy_save_from_json); }
void read(const json& j, BoardTokensSave& out, const std::string& where, AsBoard) {
    read_with(j, out, where, &board_tokens_from_json);
}

// Makes sure that the fixed positions read next exist; indexing a const json list past its end is
// undefined. Returns its argument so that a caller can check and bind in one expression.
const json& pair_of(const json& j, std::size_t size, const std::string& where) {
    if (!j.is_array() || j.size() != size) refuse(where, "a list of " + std::to_string(size) + " was expected");
    return j;
}

void read(const json& j, WaveEntry& out, const std::string& where) {
    pair_of(j, 2, where);
    read(j[0], out.kind, where + "[0]");
    read(j[1], out.group_size, where + "[1]");
    // Both parts are well typed by now; this tests the values. An arrival needs a kind name and a
    // group of 1 to 4.
    if (out.kind.empty() || out.group_size < 1 || out.group_size > 4) refuse(where, "no arrival of the row");
}

void read(const json& j, MappingPair& out, const std::string& where) {
    pair_of(j, 2, where);
    read(j[0], out.base, where + "[0]");
    read(j[1], out.kind, where + "[1]");
}

void read(const json& j, BestHit& out, const std::string& where) {
    pair_of(j, 3, where);
    read(j[0], out.name, where + "[0]");
    read(j[1], out.upgraded, where + "[1]");
    read(j[2], out.damage, where + "[2]");
}

// As with the writers, the overload for the element type must be declared above this template.
template <typename T>
void read(const json& j, std::vector<T>& out, const std::string& where) {
    if (!j.is_array()) refuse(where, "a list was expected");
    out.clear();
    out.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        // A fresh element for each turn of the loop, so nothing carries over from the one before,
        // which has been moved away.
        T item{};
        read(j[i], item, where + "[" + std::to_string(i) + "]");
        out.push_back(std::move(item));
    }
}

// Null is the only way to say "none" here; a key that is absent has already been refused by
// member, except where read_added is used.
template <typename T>
void read(const json& j, std::optional<T>& out, const std::string& where) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    T value{};
    read(j, value, where);
    out = std::move(value);
}

void read(const json& j, GameHistory& out, const std::string& where) {
    read(member(j, "deaths", where), out.deaths, where + ".deaths");
    read(member(j, "consumed", where), out.consumed, where + ".consumed");
    read(member(j, "last_consumed", where), out.last_consumed, where + ".last_consumed");
    read(member(j, "future_market", where), out.future_market, where + ".future_market");
    read(member(j, "open_market", where), out.open_market, where + ".open_market");
    read(member(j, "upgraded_next_market", where), out.upgraded_next_market, where + ".upgraded_next_market");
    read(member(j, "strawberries_and_bananas", where), out.strawberries_and_bananas,
         where + ".strawberries_and_bananas");
}

// A field that saved runs written before it existed lack: missing, it reads as none.
template <typename T>
void read_added(const json& object, const char* key, std::optional<T>& out, const std::string& where) {
    // Only absence is forgiven. A key that is present goes through the optional reader, so null
    // also gives none and a wrong type is still refused.
    const auto found = object.find(key);
    if (found == object.end()) {
        out.reset();
        return;
    }
    read(*found, out, where + "." + key);
}

void read(const json& j, MarketOffer& out, const std::string& where) {
    read(member(j, "name", where), out.name, where + ".name");
    read(member(j, "tier", where), out.tier, where + ".tier");
    read(member(j, "upgraded", where), out.upgraded, where + ".upgraded");
    read(member(j, "is_power", where), out.is_power, where + ".is_power");
    read(member(j, "old_tier", where), out.old_tier, where + ".old_tier");
    read(member(j, "replacement", where), out.replacement, where + ".replacement");
    read(member(j, "temporary_damage", where), out.temporary_damage, where + ".temporary_damage");
    // Offers saved before a rule could change them have neither field: they read as unchanged.
    read_added(j, "base_damage", out.base_damage, where);
    read_added(j, "countdown", out.countdown, where);
    // Both tiers may be 0 as well as 1 to 9.
    if (out.tier < 0 || out.tier > 9 || out.old_tier < 0 || out.old_tier > 9) refuse(where, "a tier outside 0 to 9");
}

void read(const json& j, MarketSave& out, const std::string& where) {
    int phase = 0;
    read(member(j, "phase", where), phase, where + ".phase");
    // Tested as a number before the cast, so that an undefined phase never gets into the enum. The
    // bound takes tokens to be the last phase: one added after it would be refused until this line
    // changes.
    if (phase < 0 || phase > static_cast<int>(MarketPhase::tokens)) refuse(where + ".phase", "no market phase");
    out.phase = static_cast<MarketPhase>(phase);
    // The list must have exactly as many offers as the record has places, which makes the indexing
    // in the loop valid for both.
    const json& cards = pair_of(member(j, "cards", where), out.cards.size(), where + ".cards");
    for (std::size_t i = 0; i < out.cards.size(); ++i)
        read(cards[i], out.cards[i], where + ".cards[" + std::to_string(i) + "]");
    read(member(j, "rerolled", where), out.rerolled, where + ".rerolled");
    read(member(j, "unlucky_timer", where), out.unlucky_timer, where + ".unlucky_timer");
    read(member(j, "all_upgraded_next_market", where), out.all_upgraded_next_market,
         where + ".all_upgraded_next_market");
    if (out.rerolled < 0 || out.unlucky_timer < 0) refuse(where, "a count below 0");
}

// Looks up only the names it is given, so unknown keys at the top level are ignored.
struct Reader {
    const json& in;
    template <typename T, typename... Tag>
    void operator()(const char* name, T& value, Tag... tag) {
        // A missing key is reported under "saved run", a bad value under the field's own name. The
        // tag, when there is one, selects the overload with that extra parameter, as for the
        // board's tokens.
        read(member(in, name, "saved run"), value, std::string(name), tag...);
    }
};

// What a run can hold, beyond each value's type.
void check(const GameSave& save) {
    const auto at_least = [](std::int64_t value, std::int64_t low, const char* name) {
        if (value < low) refuse(name, "below " + std::to_string(low));
    };
    // The value -1, which a fresh record starts with, is accepted along with 0 to 5.
    if (save.game_mode < -1 || save.game_mode > 5) refuse("game_mode", "no game mode");
    if (save.health < 0 || save.health > 4) refuse("health", "hearts outside 0 to 4");
    // Depends on two fields, which is one reason why the checks wait for the whole record: 0
    // hearts are fine in a cleared record but not in one that can be continued.
    if (save.is_save && save.health == 0) refuse("health", "a saved run with no heart left");
    if (save.difficulty < 0 || save.difficulty > 1000) refuse("difficulty", "out of range");
    at_least(save.health_lost, 0, "health_lost");
    at_least(save.turn, 0, "turn");
    at_least(save.wave, 0, "wave");
    at_least(save.wave_remaining, 0, "wave_remaining");
    at_least(save.wave_max, 0, "wave_max");
    at_least(save.heat, 0, "heat");
    at_least(save.rerolls, 0, "rerolls");
    if (save.enemies.size() > 4) refuse("enemies", "more enemies than the row has places");
    // None passes, since only daily runs carry the pair; a list that is present needs exactly two
    // entries.
    if (save.daily && save.daily->size() != 2) refuse("daily", "a good and a bad modifier were expected");
}

}  // namespace

// The format number sits beside the fields in the same object, so no field may be called "format".
// Nothing is validated on writing: a record outside the limits of check is written all the same
// and refused when read.
std::string pack_game_save(const GameSave& save) {
    json out = {{"format", kGameSaveFormat}};
    each_field(save, Writer{out});
    return out.dump();
}

ReadGameSave unpack_game_save(std::string_view text) {
    // Comes before parsing, so an oversized text costs no parse. The limit is 8 * 1024 * 1024 =
    // 8388608 bytes, and a text of exactly that size is still read.
    if (text.size() > kMaxGameSaveBytes) return {std::nullopt, "the saved run is larger than it can be"};
    // With exceptions turned off the parser returns a discarded value for malformed text, which is
    // tested on the next line.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return {std::nullopt, "the saved run is not JSON"};
    try {
        int format = 0;
        read(member(j, "format", "saved run"), format, "format");
        // Decided before any other field is read, so a text in another format is reported as such
        // and not as a list of missing fields.
        if (format != kGameSaveFormat) refuse("format", "unknown format " + std::to_string(format));
        // Local to the attempt: when a later field is refused, the half-filled record is dropped
        // and the caller gets only the reason.
        GameSave save;
        each_field(save, Reader{j});
        check(save);
        return {std::move(save), {}};
    } catch (const Refused& refused) {
        // Refusals carry their place in the text; errors raised by the JSON library itself are
        // caught separately below and passed on in its own words.
        return {std::nullopt, refused.what()};
    } catch (const json::exception& error) {
        return {std::nullopt, error.what()};
    }
}

}  // namespace tierfall
