/*
 * Turns an EnemySave into a JSON object and back, with the same eight keys on both sides, so a key
 * changed in one function has to change in the other. Writing is a single expression. Reading
 * passes the fields through one Reader that remembers the first fault and turns later reads into
 * no-ops, and the record is handed out only if no fault was kept.
 */
#include "rules/enemies/enemy_save.hpp"

#include <nlohmann/json.hpp>

#include "rules/core/token_save.hpp"
#include "rules/enemies/enemy_catalogue.hpp"

namespace tierfall {

namespace {

using json = nlohmann::json;

// Reads a record field by field; the first fault is kept and refuses the record.
class Reader {
public:
    // Keeps a reference, so the JSON object must outlive the reader.
    explicit Reader(const json& object) : object_(object) {}

    // An empty error text means no fault, so a reason passed to fail must not be empty.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    void fail(std::string reason) {
        if (error_.empty()) error_ = std::move(reason);
    }

    // Returns null once a fault is kept, which is how the read overloads below skip their work
    // without checking for themselves. The pointer leads into the object being read.
    const json* field(const char* name) {
        if (!ok()) return nullptr;
        auto it = object_.find(name);
        if (it == object_.end()) {
            fail(std::string("missing field ") + name);
            return nullptr;
        }
        return &*it;
    }
    void read(const char* name, std::string& out) {
        const json* value = field(name);
        if (!value) return;
        if (!value->is_string()) return fail(std::string(name) + " is not a text");
        out = value->get<std::string>();
    }
    void read(const char* name, bool& out) {
        const json* value = field(name);
        if (!value) return;
        if (!value->is_boolean()) return fail(std::string(name) + " is not a flag");
        out = value->get<bool>();
    }
    void read(const char* name, std::int64_t& out) {
        const json* value = field(name);
        if (!value) return;
        // Non-negative numbers are parsed as unsigned, so one above int_limit is stopped here
        // before the conversion to signed could change its value. A number written as 5.0 is a
        // floating-point value and is refused too.
        if (!value->is_number_integer() ||
            (value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(int_limit)))
            return fail(std::string(name) + " is not a 64-bit whole number");
        out = value->get<std::int64_t>();
    }
    // Appends to `out`, so the list has to start empty. A bad entry leaves the names before it in
    // place, which does no harm as the caller drops the whole record.
    void read(const char* name, std::vector<std::string>& out) {
        const json* value = field(name);
        if (!value) return;
        if (!value->is_array()) return fail(std::string(name) + " is not a list");
        for (const json& entry : *value) {
            if (!entry.is_string()) return fail(std::string(name) + " holds something that is not a name");
            out.push_back(entry.get<std::string>());
        }
    }
    void read(const char* name, EnemyInfo& out) {
        const json* value = field(name);
        if (!value) return;
        if (!value->is_object()) return fail(std::string(name) + " is not a mapping");
        std::string reason;
        const std::optional<Value> read = value_from_json(*value, &reason);
        // Covers both a failed conversion, which may bring its own reason, and a value that
        // converts to something other than a map.
        if (!read || !read->map()) return fail(std::string(name) + ": " + (reason.empty() ? "not a mapping" : reason));
        out = *read->map();
    }

private:
    const json& object_;
    std::string error_;
};

}  // namespace

json enemy_save_to_json(const EnemySave& save) {
    // The library makes an object of this list because every element is a pair that starts with a
    // string.
    return json{
        {"_name", save._name},
        {"_health", save._health},
        {"_starting_health", save._starting_health},
        {"_is_boss", save._is_boss},
        {"_enemy_info", value_to_json(Value(save._enemy_info))},
        {"_abilities", save._abilities},
        {"_disabled_abilities", save._disabled_abilities},
        {"_infection", save._infection},
    };
}

std::optional<EnemySave> enemy_save_from_json(const json& object, std::string* error) {
    const auto refuse = [error](const std::string& reason) -> std::optional<EnemySave> {
        if (error) *error = "enemy record: " + reason;
        return std::nullopt;
    };
    // On a list or a number the lookup would find nothing, and the fault would be told as a
    // missing `_name`.
    if (!object.is_object()) return refuse("not an object");
    EnemySave save;
    Reader reader(object);
    // No check is needed between these reads. With several faults, the one earliest in this order
    // is reported.
    reader.read("_name", save._name);
    reader.read("_health", save._health);
    reader.read("_starting_health", save._starting_health);
    reader.read("_is_boss", save._is_boss);
    reader.read("_enemy_info", save._enemy_info);
    reader.read("_abilities", save._abilities);
    reader.read("_disabled_abilities", save._disabled_abilities);
    reader.read("_infection", save._infection);
    if (!reader.ok()) return refuse(reader.error());
    // An empty text passes the type check in read, so it is refused separately.
    if (save._name.empty()) return refuse("the name is empty");
    return save;
}

}  // namespace tierfall
