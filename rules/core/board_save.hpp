// The saved forms of the board and of the tier cards, as plain records, and their JSON form.
//
// The saved run keeps: the board's pieces in reading order (each one's cell travels in its own
// record), the board effects as (type position, cell) pairs in reading order, the tier cards as
// a map from tier to the card token's record, the spawnable references by kind name in the
// order they were made, and the tier-9 references in their order. Every reference record also
// holds its kind's ability; board pieces find their reference again when loaded, so the cards,
// spawnables and tier-9 references are loaded first.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "rules/core/board_index.hpp"
#include "rules/core/token_save.hpp"

namespace tierfall {

// One board effect: its type as its position in `Effect::TYPES` (0 Mark, 1 Enchantment) and its
// cell.
struct EffectSave {
    int type = 0;
    BoardIndex cell;
    bool operator==(const EffectSave&) const = default;
};

using BoardTokensSave = std::vector<TokenSave>;
using EffectsSave = std::vector<EffectSave>;
// Tier (1 to 8) to the card token's record.
using CardsSave = std::map<int, TokenSave>;
// Kind name to the spawnable reference's record, in the order the references were made.
using SpawnablesSave = std::vector<std::pair<std::string, TokenSave>>;
using Tier9sSave = std::vector<TokenSave>;

// JSON. Board pieces and tier-9 references are arrays of token records; effects are arrays of
// [type, [column, row]]; cards are an object keyed by the tier ("1" to "8"); spawnables are an
// array of [name, record] pairs, so that their order survives.
//
// Reading is strict, as for a single token record: a wrong shape, an effect type outside the
// list, a cell off the board, a tier outside 1 to 8, an empty or repeated name refuses the whole
// list (none, with the reason in `error`), so a damaged file never half-loads the board or the set.
nlohmann::json board_tokens_to_json(const BoardTokensSave& save);
std::optional<BoardTokensSave> board_tokens_from_json(const nlohmann::json& json,
                                                      std::string* error = nullptr);
nlohmann::json effects_to_json(const EffectsSave& save);
std::optional<EffectsSave> effects_from_json(const nlohmann::json& json,
                                             std::string* error = nullptr);
nlohmann::json cards_to_json(const CardsSave& save);
std::optional<CardsSave> cards_from_json(const nlohmann::json& json, std::string* error = nullptr);
nlohmann::json spawnables_to_json(const SpawnablesSave& save);
std::optional<SpawnablesSave> spawnables_from_json(const nlohmann::json& json,
                                                   std::string* error = nullptr);
nlohmann::json tier_9s_to_json(const Tier9sSave& save);
std::optional<Tier9sSave> tier_9s_from_json(const nlohmann::json& json,
                                            std::string* error = nullptr);

}  // namespace tierfall
