#include "rules/enemies/enemy_save.hpp"

#include <nlohmann/json.hpp>

#include "rules/enemies/enemy_catalogue.hpp"

namespace tierfall {

namespace {

using json = nlohmann::json;

json info_to_json(const EnemyInfo& info) {
    json object = json::object();
    for (const auto& [key, value] : info) {
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            object[key] = *number;
        } else {
            json cells = json::array();
            for (const BoardIndex& cell : std::get<std::vector<BoardIndex>>(value))
                cells.push_back(json::array({cell.column, cell.row}));
            object[key] = std::move(cells);
        }
    }
    return object;
}

// Reads a record field by field; the first fault is kept and refuses the record.
class Reader {
public:
    explicit Reader(const json& object) : object_(object) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    void fail(std::string reason) {
        if (error_.empty()) error_ = std::move(reason);
    }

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
        if (!value->is_number_integer() ||
            (value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(int_limit)))
            return fail(std::string(name) + " is not a 64-bit whole number");
        out = value->get<std::int64_t>();
    }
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
        for (const auto& [key, entry] : value->items()) {
            if (entry.is_number_integer() && !(entry.is_number_unsigned() &&
                                               entry.get<std::uint64_t>() > static_cast<std::uint64_t>(int_limit))) {
                out[key] = entry.get<std::int64_t>();
                continue;
            }
            if (!entry.is_array()) return fail(std::string(name) + "." + key + " is neither a number nor cells");
            std::vector<BoardIndex> cells;
            for (const json& cell : entry) {
                if (!cell.is_array() || cell.size() != 2 || !cell[0].is_number_integer() ||
                    !cell[1].is_number_integer())
                    return fail(std::string(name) + "." + key + " holds something that is not a cell");
                const auto column = cell[0].get<std::int64_t>();
                const auto row = cell[1].get<std::int64_t>();
                if (column < 0 || column > 3 || row < 0 || row > 3)
                    return fail(std::string(name) + "." + key + " holds a cell off the board");
                cells.push_back(BoardIndex{static_cast<int>(column), static_cast<int>(row)});
            }
            out[key] = std::move(cells);
        }
    }

private:
    const json& object_;
    std::string error_;
};

}  // namespace

json enemy_save_to_json(const EnemySave& save) {
    return json{
        {"_name", save._name},
        {"_health", save._health},
        {"_starting_health", save._starting_health},
        {"_is_boss", save._is_boss},
        {"_enemy_info", info_to_json(save._enemy_info)},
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
    if (!object.is_object()) return refuse("not an object");
    EnemySave save;
    Reader reader(object);
    reader.read("_name", save._name);
    reader.read("_health", save._health);
    reader.read("_starting_health", save._starting_health);
    reader.read("_is_boss", save._is_boss);
    reader.read("_enemy_info", save._enemy_info);
    reader.read("_abilities", save._abilities);
    reader.read("_disabled_abilities", save._disabled_abilities);
    reader.read("_infection", save._infection);
    if (!reader.ok()) return refuse(reader.error());
    if (save._name.empty()) return refuse("the name is empty");
    return save;
}

}  // namespace tierfall
