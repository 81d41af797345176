/*
 * Turns token and ability save records, and the free-form values they carry, into JSON and back.
 * Writing walks the typed record and reports no errors, while reading goes through a Reader that
 * checks type and range and puts the reason for a failure in the caller's error string. Values
 * with no direct JSON form, such as cells, non-finite reals and maps with whole-number keys,
 * travel as an object whose single key starts with '$', so both directions must agree on these
 * wrappers. One bad field makes the whole read return nothing, never a half-filled record.
 */
#include "rules/core/token_save.hpp"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "rules/core/tags.hpp"

namespace tierfall {

using nlohmann::json;

namespace {

// ---- Extra data ---------------------------------------------------------------------------

constexpr const char* kMapTag = "$map";
// A cell is written as {"$cell": [column, row]}; a bare pair would read back as an ordinary list.
constexpr const char* kCellTag = "$cell";
// JSON has no notation for NaN or infinity and the library prints them as null, which would read
// back as an empty value. They are stored as the texts "nan", "inf" and "-inf" instead.
constexpr const char* kRealTag = "$real";

// Whether the key can stand unchanged as a JSON object key. Whole numbers cannot, and a text
// starting with '$' would be taken for a wrapper on reading. The empty text is plain, and it must
// be tested first because front() is undefined on it.
bool plain_object_key(const Value::Key& key) {
    const std::string* text = std::get_if<std::string>(&key);
    return text && (text->empty() || text->front() != '$');
}

// Keeps the key's type, so 3 and "3" stay different keys. Whatever is not a whole number is
// fetched as text.
json key_to_json(const Value::Key& key) {
    if (const std::int64_t* whole = std::get_if<std::int64_t>(&key)) return *whole;
    return std::get<std::string>(key);
}

// Each method returns false on failure and may by then have changed `out`, so a caller must drop
// the target when it gets false.
struct Reader {
    std::string* error;

    // Always returns false, so a check can end with `return fail(...)`. `error` may be null, and a
    // string that already holds text is left alone: pass an empty one to learn the reason for this
    // read.
    bool fail(const std::string& reason) {
        if (error && error->empty()) *error = reason;
        return false;
    }

    // Accepts JSON integers only: 3.0 is refused here, although `cell` takes it.
    bool whole(const json& j, std::int64_t& out, const std::string& what) {
        if (j.is_number_integer()) {
            // The library reports unsigned numbers as integers too, and its parser stores every
            // non-negative integer as unsigned. The limit is therefore tested before the
            // conversion to int64, where a huge value would otherwise turn negative.
            if (j.is_number_unsigned() &&
                j.get<std::uint64_t>() > static_cast<std::uint64_t>(kStatMax))
                return fail(what + ": whole number out of range");
            out = j.get<std::int64_t>();
            return true;
        }
        return fail(what + ": expected a whole number");
    }

    // Reads at full width first and narrows only after the range test, so 3000000000 is refused
    // instead of wrapping to a negative int.
    bool small_whole(const json& j, int& out, const std::string& what) {
        std::int64_t wide = 0;
        if (!whole(j, wide, what)) return false;
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return fail(what + ": whole number out of range");
        out = static_cast<int>(wide);
        return true;
    }

    bool flag(const json& j, bool& out, const std::string& what) {
        if (!j.is_boolean()) return fail(what + ": expected true or false");
        out = j.get<bool>();
        return true;
    }

    bool text(const json& j, std::string& out, const std::string& what) {
        if (!j.is_string()) return fail(what + ": expected a text");
        out = j.get<std::string>();
        return true;
    }

    bool whole_list(const json& j, std::vector<int>& out, const std::string& what) {
        if (!j.is_array()) return fail(what + ": expected a list");
        out.clear();
        for (const json& item : j) {
            int value = 0;
            if (!small_whole(item, value, what)) return false;
            out.push_back(value);
        }
        return true;
    }

    bool text_list(const json& j, std::vector<std::string>& out, const std::string& what) {
        if (!j.is_array()) return fail(what + ": expected a list");
        out.clear();
        for (const json& item : j) {
            std::string value;
            if (!text(item, value, what)) return false;
            out.push_back(std::move(value));
        }
        return true;
    }

    // Tags are saved as positions, so their meaning depends on the mapping behind
    // `tag_from_position`. An unknown position fails the read here, whereas loading a record into
    // an ability merely leaves it out.
    bool tag_list(const json& j, std::vector<int>& out, const std::string& what) {
        if (!whole_list(j, out, what)) return false;
        for (int position : out)
            if (!tag_from_position(position))
                return fail(what + ": no tag at position " + std::to_string(position));
        return true;
    }

    bool cell(const json& j, BoardIndex& out, const std::string& what) {
        // A pair of numbers; reals are accepted when they are whole.
        if (!j.is_array() || j.size() != 2) return fail(what + ": expected a pair of numbers");
        int parts[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            const json& part = j[static_cast<std::size_t>(i)];
            if (part.is_number_float()) {
                const double real = part.get<double>();
                // The finite test comes first, and the 1e9 bound keeps the cast below within the
                // range of int. So 2.0 gives 2, while 2.5 and 1e10 are refused.
                if (!std::isfinite(real) || std::trunc(real) != real || std::fabs(real) > 1e9)
                    return fail(what + ": expected whole numbers");
                parts[i] = static_cast<int>(real);
            } else if (!small_whole(part, parts[i], what)) {
                return false;
            }
        }
        out = BoardIndex{parts[0], parts[1]};
        return true;
    }

    // Reads one value of any type; it and `object` call each other for nested data. The root is at
    // depth 0 and each list or map adds one, which bounds the recursion on input of any shape.
    bool value(const json& j, Value& out, int depth) {
        if (depth > kMaxValueDepth) return fail("extra data nested too deeply");
        switch (j.type()) {
            case json::value_t::null:
                out = Value();
                return true;
            case json::value_t::boolean:
                out = Value(j.get<bool>());
                return true;
            case json::value_t::number_integer:
            case json::value_t::number_unsigned: {
                std::int64_t number = 0;
                if (!whole(j, number, "extra data")) return false;
                out = Value(number);
                return true;
            }
            case json::value_t::number_float:
                out = Value(j.get<double>());
                return true;
            case json::value_t::string:
                out = Value(j.get<std::string>());
                return true;
            case json::value_t::array: {
                Value::List list;
                list.reserve(j.size());
                for (const json& item : j) {
                    Value element;
                    if (!value(item, element, depth + 1)) return false;
                    list.push_back(std::move(element));
                }
                out = Value(std::move(list));
                return true;
            }
            case json::value_t::object:
                return object(j, out, depth);
            default:
                return fail("extra data: unsupported value");
        }
    }

    // Reads either a wrapper or a plain dictionary with text keys. An empty object gives an empty
    // map.
    bool object(const json& j, Value& out, int depth) {
        // A wrapper must be the only key. {"$cell": [2, 3]} becomes a cell, but {"$cell": [2, 3],
        // "x": 1} falls through to the loop below and is refused there.
        if (j.size() == 1) {
            const auto first = j.begin();
            const std::string& key = first.key();
            const json& inner = first.value();
            if (key == kCellTag) {
                BoardIndex at;
                if (!cell(inner, at, "extra data cell")) return false;
                out = Value(at);
                return true;
            }
            if (key == kRealTag) {
                // get_ptr gives null for anything but a text, where get would throw.
                const std::string* name = inner.get_ptr<const std::string*>();
                if (!name) return fail("extra data real: expected a text");
                if (*name == "nan")
                    out = Value(std::numeric_limits<double>::quiet_NaN());
                else if (*name == "inf")
                    out = Value(std::numeric_limits<double>::infinity());
                else if (*name == "-inf")
                    out = Value(-std::numeric_limits<double>::infinity());
                else
                    return fail("extra data real: unknown value " + *name);
                return true;
            }
            if (key == kMapTag) {
                if (!inner.is_array()) return fail("extra data map: expected a list of pairs");
                Value::Map map;
                for (const json& pair : inner) {
                    if (!pair.is_array() || pair.size() != 2)
                        return fail("extra data map: expected a list of pairs");
                    Value::Key map_key;
                    if (pair[0].is_string()) {
                        map_key = pair[0].get<std::string>();
                    } else {
                        std::int64_t number = 0;
                        if (!whole(pair[0], number, "extra data key")) return false;
                        map_key = number;
                    }
                    Value element;
                    // Elements go one level deeper, as in a plain dictionary, so the wrapper
                    // itself costs no extra depth.
                    if (!value(pair[1], element, depth + 1)) return false;
                    // A list of pairs can repeat a key, which a parsed JSON object cannot. The
                    // read fails rather than silently keeping one of the two.
                    if (!map.emplace(std::move(map_key), std::move(element)).second)
                        return fail("extra data map: a key appears twice");
                }
                out = Value(std::move(map));
                return true;
            }
        }
        Value::Map map;
        for (const auto& [key, inner] : j.items()) {
            // Keys starting with '$' are reserved. The writer puts a map holding such a key in the
            // pair form, so it still survives a round trip.
            if (!key.empty() && key.front() == '$')
                return fail("extra data: unknown wrapper " + key);
            Value element;
            if (!value(inner, element, depth + 1)) return false;
            map.emplace(key, std::move(element));
        }
        out = Value(std::move(map));
        return true;
    }

    // The top level must be a map, in plain or pair form; null and lists are refused, while {} is
    // a valid empty dictionary.
    bool extra_data(const json& j, ExtraData& out, const std::string& what) {
        Value read;
        if (!value(j, read, 0)) return false;
        if (!read.map()) return fail(what + ": expected a dictionary");
        out = std::move(*read.map());
        return true;
    }

    // The field `name` of the object `j`, or a failure when it is missing.
    const json* field(const json& j, const char* name) {
        // The returned pointer refers into `j`, so it is valid only while `j` lives and is not
        // changed.
        auto it = j.find(name);
        if (it == j.end()) {
            fail(std::string("missing field ") + name);
            return nullptr;
        }
        return &*it;
    }
};

// `kind` is the Reader method to call, and the member's own name serves as the JSON key. The
// writers spell these keys as literals, so renaming a member means changing its literal too. On
// failure it leaves the enclosing function with an empty optional.
#define READ_FIELD(reader, object, record, name, kind)                         \
    do {                                                                       \
        const json* found = (reader).field(object, #name);                     \
        if (!found || !(reader).kind(*found, (record).name, #name)) return {}; \
    } while (false)

// All twelve fields are required, and the first bad one ends the read. Keys not listed here are
// ignored.
std::optional<TokenAbilitySave> read_ability(Reader& reader, const json& j) {
    if (!j.is_object()) {
        reader.fail("ability record: expected an object");
        return {};
    }
    TokenAbilitySave save;
    READ_FIELD(reader, j, save, _damage, whole);
    READ_FIELD(reader, j, save, _power, whole);
    READ_FIELD(reader, j, save, _extra_damage, whole);
    READ_FIELD(reader, j, save, _extra_power, whole);
    READ_FIELD(reader, j, save, _targets, whole_list);
    READ_FIELD(reader, j, save, _multistrike, whole);
    READ_FIELD(reader, j, save, _tags, tag_list);
    READ_FIELD(reader, j, save, _extra_data, extra_data);
    READ_FIELD(reader, j, save, _upgraded, flag);
    READ_FIELD(reader, j, save, _doubled, whole);
    READ_FIELD(reader, j, save, _added_text, text_list);
    READ_FIELD(reader, j, save, _added_tags, tag_list);
    return save;
}

// A chain of sub-tokens deeper than this is refused.
constexpr int kMaxSubTokenDepth = 8;

// The outer token is at depth 0, so eight nested sub-tokens are accepted and a ninth, at depth 9,
// is refused. A nested record that is present but malformed fails the outer token as well.
std::optional<TokenSave> read_token(Reader& reader, const json& j, int depth) {
    if (depth > kMaxSubTokenDepth) {
        reader.fail("sub-tokens nested too deeply");
        return {};
    }
    if (!j.is_object()) {
        reader.fail("token record: expected an object");
        return {};
    }
    TokenSave save;
    READ_FIELD(reader, j, save, _index, cell);
    READ_FIELD(reader, j, save, dead, flag);
    READ_FIELD(reader, j, save, _tier, small_whole);
    READ_FIELD(reader, j, save, _active, flag);
    READ_FIELD(reader, j, save, _token_name, text);
    READ_FIELD(reader, j, save, _extra_damage, whole);
    READ_FIELD(reader, j, save, _extra_targets, whole_list);
    READ_FIELD(reader, j, save, _extra_multistrike, whole);
    READ_FIELD(reader, j, save, _extra_base_multistrike, whole);
    READ_FIELD(reader, j, save, _temporary_damage, whole);
    READ_FIELD(reader, j, save, _extra_base_damage, whole);
    READ_FIELD(reader, j, save, _extra_power, whole);
    READ_FIELD(reader, j, save, _upgraded, flag);
    READ_FIELD(reader, j, save, _extra_base_targets, whole_list);
    READ_FIELD(reader, j, save, _countdown, whole);
    READ_FIELD(reader, j, save, _max_countdown, whole);
    READ_FIELD(reader, j, save, _is_spawnable, flag);
    READ_FIELD(reader, j, save, _extra_data, extra_data);
    // The two nested records may be absent or null.
    if (auto it = j.find("_token_ability"); it != j.end() && !it->is_null()) {
        auto ability = read_ability(reader, *it);
        if (!ability) return {};
        save._token_ability = std::move(*ability);
    }
    if (auto it = j.find("_sub_token"); it != j.end() && !it->is_null()) {
        auto sub = read_token(reader, *it, depth + 1);
        if (!sub) return {};
        save._sub_token = DeepPtr<TokenSave>(std::move(*sub));
    }
    return save;
}

#undef READ_FIELD

json cell_to_json(BoardIndex cell) {
    return json::array({cell.column, cell.row});
}

json extra_data_to_json(const ExtraData& data) {
    return value_to_json(Value(data));
}

}  // namespace

// The inverse of `Reader::value`: each form written here needs its matching branch there.
json value_to_json(const Value& value) {
    return std::visit(
        [](const auto& held) -> json {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, double>) {
                if (std::isnan(held)) return json{{kRealTag, "nan"}};
                if (std::isinf(held)) return json{{kRealTag, held > 0 ? "inf" : "-inf"}};
                return held;
            } else if constexpr (std::is_same_v<T, BoardIndex>) {
                return json{{kCellTag, cell_to_json(held)}};
            } else if constexpr (std::is_same_v<T, Value::List>) {
                // Starting from an explicit array makes an empty list come out as [] rather than
                // null, which would read back as an empty value. The object below is started the
                // same way for the same reason.
                json list = json::array();
                for (const Value& item : held) list.push_back(value_to_json(item));
                return list;
            } else if constexpr (std::is_same_v<T, Value::Map>) {
                // A single key that is not plain moves the whole map to the pair form. {"a": 1}
                // stays an object, while a map from 3 to "x" becomes {"$map": [[3, "x"]]}.
                bool plain = true;
                for (const auto& entry : held) plain = plain && plain_object_key(entry.first);
                if (plain) {
                    json object = json::object();
                    for (const auto& [key, item] : held)
                        object[std::get<std::string>(key)] = value_to_json(item);
                    return object;
                }
                json pairs = json::array();
                for (const auto& [key, item] : held)
                    pairs.push_back(json::array({key_to_json(key), value_to_json(item)}));
                return json{{kMapTag, std::move(pairs)}};
            } else {
                return held;
            }
        },
        value.data());
}

// Accepts any value at the top level, a bare number or null included. `error` may be null.
std::optional<Value> value_from_json(const json& j, std::string* error) {
    Reader reader{error};
    Value out;
    if (!reader.value(j, out, 0)) return std::nullopt;
    return out;
}

// Must write every field `read_ability` asks for, in a type its reader accepts, or the record
// cannot be read back.
json token_ability_save_to_json(const TokenAbilitySave& save) {
    return json{{"_damage", save._damage},
                {"_power", save._power},
                {"_extra_damage", save._extra_damage},
                {"_extra_power", save._extra_power},
                {"_targets", save._targets},
                {"_multistrike", save._multistrike},
                {"_tags", save._tags},
                {"_extra_data", extra_data_to_json(save._extra_data)},
                {"_upgraded", save._upgraded},
                {"_doubled", save._doubled},
                {"_added_text", save._added_text},
                {"_added_tags", save._added_tags}};
}

std::optional<TokenAbilitySave> token_ability_save_from_json(const json& j, std::string* error) {
    Reader reader{error};
    return read_ability(reader, j);
}

json token_save_to_json(const TokenSave& save) {
    json j{{"_index", cell_to_json(save._index)},
           {"dead", save.dead},
           {"_tier", save._tier},
           {"_active", save._active},
           {"_token_name", save._token_name},
           {"_extra_damage", save._extra_damage},
           {"_extra_targets", save._extra_targets},
           {"_extra_multistrike", save._extra_multistrike},
           {"_extra_base_multistrike", save._extra_base_multistrike},
           {"_temporary_damage", save._temporary_damage},
           {"_extra_base_damage", save._extra_base_damage},
           {"_extra_power", save._extra_power},
           {"_upgraded", save._upgraded},
           {"_extra_base_targets", save._extra_base_targets},
           {"_countdown", save._countdown},
           {"_max_countdown", save._max_countdown},
           {"_is_spawnable", save._is_spawnable},
           {"_extra_data", extra_data_to_json(save._extra_data)}};
    // Both nested keys are always written, with null standing for no record; the reader treats
    // null and a missing key alike.
    j["_token_ability"] =
        save._token_ability ? token_ability_save_to_json(*save._token_ability) : json(nullptr);
    j["_sub_token"] = save._sub_token ? token_save_to_json(*save._sub_token) : json(nullptr);
    return j;
}

std::optional<TokenSave> token_save_from_json(const json& j, std::string* error) {
    Reader reader{error};
    return read_token(reader, j, 0);
}

}  // namespace tierfall
