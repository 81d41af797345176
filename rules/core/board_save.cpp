/*
 * Turns the saved records of board pieces, effects, tier cards and named references into JSON and
 * back. The writers check nothing themselves; the readers do the checking. A reader collects its
 * entries in a local container and returns it only after the last entry has passed, so a caller
 * gets a complete result or none. Token records go through the shared record helpers, which put
 * the entry's place in front of the reason, and refusals are reported through one function that
 * keeps the first reason.
 */
#include "rules/core/board_save.hpp"

#include <array>
#include <set>

#include <nlohmann/json.hpp>

#include "rules/core/board.hpp"

namespace tierfall {

using nlohmann::json;

namespace {

// Returns false whatever happens, so a bool reader can refuse in one statement. A reason is
// written only into an empty string: a caller that reuses its error string must clear it first, or
// the old text stays.
bool fail(std::string* error, const std::string& reason) {
    if (error && error->empty()) *error = reason;
    return false;
}

json cell_json(BoardIndex cell) {
    return json::array({cell.column, cell.row});
}

// On refusal `out` keeps its former value. A number such as 1.0 is refused too, because it is
// stored as a float.
bool read_cell(const json& j, BoardIndex& out, std::string* error, const std::string& what) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
        return fail(error, what + ": expected a cell [column, row]");
    const auto column = j[0].get<std::int64_t>();
    const auto row = j[1].get<std::int64_t>();
    // The range is tested on the 64-bit values, before they are narrowed to int; narrowing first
    // could turn a huge number into a valid column.
    if (column < 0 || column > 3 || row < 0 || row > 3)
        return fail(error, what + ": cell off the board");
    out = BoardIndex{static_cast<int>(column), static_cast<int>(row)};
    return true;
}

// A token record, with the position of the list in the reason.
std::optional<TokenSave> read_record(const json& j, std::string* error, const std::string& what) {
    // The reason is caught in a local string so that the entry's place can be put before it, as in
    // "board piece 3: ...".
    std::string reason;
    auto record = token_save_from_json(j, &reason);
    if (!record) fail(error, what + ": " + reason);
    return record;
}

json record_list(const std::vector<TokenSave>& records) {
    json list = json::array();
    for (const TokenSave& record : records) list.push_back(token_save_to_json(record));
    return list;
}

std::optional<std::vector<TokenSave>> read_record_list(const json& j, std::string* error,
                                                       const std::string& what) {
    if (!j.is_array()) {
        fail(error, what + ": expected a list");
        return std::nullopt;
    }
    std::vector<TokenSave> records;
    records.reserve(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
        auto record = read_record(j[i], error, what + " " + std::to_string(i));
        if (!record) return std::nullopt;
        records.push_back(std::move(*record));
    }
    return records;
}

}  // namespace

json board_tokens_to_json(const BoardTokensSave& save) {
    return record_list(save);
}

std::optional<BoardTokensSave> board_tokens_from_json(const json& j, std::string* error) {
    auto records = read_record_list(j, error, "board piece");
    if (!records) return std::nullopt;
    // One flag per cell, by reading position: column 2, row 1 gives 1 * 4 + 2 = 6.
    std::array<bool, 16> taken{};
    for (std::size_t i = 0; i < records->size(); ++i) {
        const BoardIndex cell = (*records)[i]._index;
        const std::string what = "board piece " + std::to_string(i);
        // Must come before the flag lookup: off the board the reading position is -1, which as an
        // unsigned index would lie far outside the array.
        if (!cell.on_board()) {
            fail(error, what + ": cell off the board");
            return std::nullopt;
        }
        bool& slot = taken[static_cast<std::size_t>(cell.reading_position())];
        if (slot) {
            fail(error, what + ": a second piece on one cell");
            return std::nullopt;
        }
        slot = true;
    }
    return records;
}

json effects_to_json(const EffectsSave& save) {
    json list = json::array();
    for (const EffectSave& effect : save) list.push_back(json::array({effect.type, cell_json(effect.cell)}));
    return list;
}

std::optional<EffectsSave> effects_from_json(const json& j, std::string* error) {
    if (!j.is_array()) {
        fail(error, "board effects: expected a list");
        return std::nullopt;
    }
    EffectsSave effects;
    std::array<bool, 16> taken{};
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& pair = j[i];
        const std::string what = "board effect " + std::to_string(i);
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer()) {
            fail(error, what + ": expected [type, [column, row]]");
            return std::nullopt;
        }
        const auto type = pair[0].get<std::int64_t>();
        // Tested at full width, so the cast to int below only sees a listed position.
        if (!effect_type_from_position(type)) {
            fail(error, what + ": no effect type at position " + std::to_string(type));
            return std::nullopt;
        }
        EffectSave effect{static_cast<int>(type), {}};
        if (!read_cell(pair[1], effect.cell, error, what)) return std::nullopt;
        // No board test is needed here, since `read_cell` accepts only cells on the board.
        bool& slot = taken[static_cast<std::size_t>(effect.cell.reading_position())];
        if (slot) {
            fail(error, what + ": a second effect on one cell");
            return std::nullopt;
        }
        slot = true;
        effects.push_back(effect);
    }
    return effects;
}

json cards_to_json(const CardsSave& save) {
    json object = json::object();
    for (const auto& [tier, record] : save) object[std::to_string(tier)] = token_save_to_json(record);
    return object;
}

std::optional<CardsSave> cards_from_json(const json& j, std::string* error) {
    if (!j.is_object()) {
        fail(error, "tier cards: expected an object keyed by tier");
        return std::nullopt;
    }
    CardsSave cards;
    for (const auto& [key, value] : j.items()) {
        // Exactly one digit is accepted, so "03" and "10" are refused and two keys can't name the
        // same tier.
        if (key.size() != 1 || key[0] < '1' || key[0] > '8') {
            fail(error, "tier cards: \"" + key + "\" is no tier from 1 to 8");
            return std::nullopt;
        }
        auto record = read_record(value, error, "tier card " + key);
        if (!record) return std::nullopt;
        // The digit's character becomes its number: '3' - '0' is 3.
        cards.emplace(key[0] - '0', std::move(*record));
    }
    return cards;
}

json spawnables_to_json(const SpawnablesSave& save) {
    json list = json::array();
    for (const auto& [name, record] : save) list.push_back(json::array({name, token_save_to_json(record)}));
    return list;
}

std::optional<SpawnablesSave> spawnables_from_json(const json& j, std::string* error) {
    if (!j.is_array()) {
        fail(error, "spawnables: expected a list");
        return std::nullopt;
    }
    SpawnablesSave spawnables;
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& pair = j[i];
        const std::string what = "spawnable " + std::to_string(i);
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) {
            fail(error, what + ": expected [name, record]");
            return std::nullopt;
        }
        std::string name = pair[0].get<std::string>();
        // The set keeps its own copy of the name, so moving the name into the result later doesn't
        // disturb the search for repeats.
        if (name.empty() || !names.insert(name).second) {
            fail(error, what + ": empty or repeated name \"" + name + "\"");
            return std::nullopt;
        }
        auto record = read_record(pair[1], error, what);
        if (!record) return std::nullopt;
        spawnables.emplace_back(std::move(name), std::move(*record));
    }
    return spawnables;
}

json tier_9s_to_json(const Tier9sSave& save) {
    return record_list(save);
}

// Only the records themselves are checked: unlike board pieces, their cells are not examined, and
// equal entries are accepted.
std::optional<Tier9sSave> tier_9s_from_json(const json& j, std::string* error) {
    return read_record_list(j, error, "tier-9 reference");
}

}  // namespace tierfall
