// The saved forms of a piece and of a kind's ability, as plain records, and their JSON form.
//
// The saved run stores one TokenSave per piece it keeps (board pieces, the spawner's piece, the
// references of the tier cards, spawnables and tier-9 kinds, persistents). Only reference tokens
// and persistents carry their ability's record; every other piece finds its kind's reference
// again when it is loaded. Tags are stored by their position in TAG_TYPES.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "rules/core/board_index.hpp"
#include "rules/core/extra_data.hpp"
#include "base/saturating.hpp"

namespace tierfall {

// A copyable owning pointer: copies copy the pointee, so a record stays a plain value.
template <typename T>
class DeepPtr {
public:
    DeepPtr() = default;
    DeepPtr(std::nullptr_t) {}
    explicit DeepPtr(T value) : ptr_(std::make_unique<T>(std::move(value))) {}
    DeepPtr(const DeepPtr& other) : ptr_(other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr) {}
    DeepPtr(DeepPtr&&) noexcept = default;
    DeepPtr& operator=(const DeepPtr& other) {
        if (this != &other) ptr_ = other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr;
        return *this;
    }
    DeepPtr& operator=(DeepPtr&&) noexcept = default;
    ~DeepPtr() = default;

    explicit operator bool() const { return ptr_ != nullptr; }
    T& operator*() const { return *ptr_; }
    T* operator->() const { return ptr_.get(); }
    T* get() const { return ptr_.get(); }

    bool operator==(const DeepPtr& other) const {
        if (!ptr_ || !other.ptr_) return !ptr_ && !other.ptr_;
        return *ptr_ == *other.ptr_;
    }

private:
    std::unique_ptr<T> ptr_;
};

// Writes one record per present item (a null item is passed over) over `records`, in order: a
// record already there keeps the storage of its lists, texts and maps, and records beyond the
// items are dropped. `write(item, record)` fills a whole record.
template <typename Record, typename Items, typename Write>
void refill_records(std::vector<Record>& records, const Items& items, Write&& write) {
    std::size_t used = 0;
    for (const auto& item : items) {
        if (!item) continue;
        if (used == records.size()) records.emplace_back();
        write(*item, records[used++]);
    }
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(used), records.end());
}

struct TokenAbilitySave {
    Stat _damage = 1;
    Stat _power = 0;
    Stat _extra_damage = 0;
    Stat _extra_power = 0;
    std::vector<int> _targets = {0};
    Stat _multistrike = 0;
    // Positions in TAG_TYPES, in the ability's order.
    std::vector<int> _tags;
    ExtraData _extra_data;
    bool _upgraded = false;
    Stat _doubled = 1;
    std::vector<std::string> _added_text;
    // Positions in TAG_TYPES.
    std::vector<int> _added_tags;

    bool operator==(const TokenAbilitySave&) const = default;
};

struct TokenSave {
    BoardIndex _index = BoardIndex::none();
    bool dead = false;
    int _tier = 0;
    bool _active = true;
    std::string _token_name;
    Stat _extra_damage = 0;
    std::vector<int> _extra_targets;
    Stat _extra_multistrike = 0;
    Stat _extra_base_multistrike = 0;
    Stat _temporary_damage = 0;
    Stat _extra_base_damage = 0;
    Stat _extra_power = 0;
    bool _upgraded = false;
    std::vector<int> _extra_base_targets;
    Stat _countdown = 0;
    Stat _max_countdown = 0;
    bool _is_spawnable = false;
    ExtraData _extra_data;
    // Reference tokens and persistents only.
    std::optional<TokenAbilitySave> _token_ability;
    // The hidden piece carried inside this one, saved without its ability.
    DeepPtr<TokenSave> _sub_token;

    bool operator==(const TokenSave&) const = default;
};

// JSON. Every field is written under its own name. Reading is strict: a missing field, a value
// of the wrong type, a whole number out of range, an unknown tag position or nesting deeper than
// kMaxValueDepth refuses the whole record (none, with the reason in `error`), so a damaged file
// never half-loads a piece.
nlohmann::json token_ability_save_to_json(const TokenAbilitySave& save);
std::optional<TokenAbilitySave> token_ability_save_from_json(const nlohmann::json& json,
                                                             std::string* error = nullptr);
nlohmann::json token_save_to_json(const TokenSave& save);
std::optional<TokenSave> token_save_from_json(const nlohmann::json& json,
                                              std::string* error = nullptr);

// The JSON form of extra data. Whole numbers, reals, texts, flags and lists are written as
// themselves; a map whose keys are all texts (none starting with "$") as an object. Everything
// else is wrapped so that it reads back as the same type: {"$map": [[key, value], ...]} for a map
// with a whole-number key, {"$cell": [column, row]} for a board cell, {"$real": "nan"} (or "inf",
// "-inf") for a real that JSON cannot hold.
nlohmann::json value_to_json(const Value& value);
std::optional<Value> value_from_json(const nlohmann::json& json, std::string* error = nullptr);

}  // namespace tierfall
