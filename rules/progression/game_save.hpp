// The saved run (`last_save`): a snapshot of the run in progress, made at the start of every turn
// and on entering the market, from which the run is continued. It holds the run's own values and
// the saved forms of its pieces (token_save.hpp, board_save.hpp), its enemies (enemy_save.hpp)
// and the market that was open.
//
// Pure: record to text and back. The reader is strict: a missing field, a value of the wrong
// type or out of range refuses the whole record with the reason, so a damaged file never
// half-loads a run. Names are checked against the game's content where the run is loaded
// (rules/run/game_saver.hpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/board_save.hpp"
#include "rules/core/game_history.hpp"
#include "rules/core/token_save.hpp"
#include "rules/core/tokens_run_seam.hpp"
#include "rules/enemies/enemy_mapping.hpp"
#include "rules/enemies/enemy_save.hpp"
#include "rules/enemies/waves.hpp"
#include "rules/market/market.hpp"

namespace tierfall {

struct GameSave {
    // The run's mode as its position in GAME_MODES.
    std::int64_t game_mode = -1;
    // A difficulty name, a challenge name, or "Daily".
    std::string selection;
    int health = 4;
    int health_lost = 0;
    std::vector<std::string> packs;
    int turn = 0;
    std::int64_t wave = 1;
    int difficulty = 0;
    int wave_remaining = 5;
    // The wave's arrivals still to come, first next.
    std::vector<WaveEntry> wave_options;
    int wave_max = 5;
    bool endless = false;
    std::vector<int> discard;
    std::vector<int> deck;
    CardsSave cards;
    SpawnablesSave spawnables;
    Tier9sSave tier_9s;
    // The board's pieces in reading order, without abilities.
    BoardTokensSave tokens;
    std::vector<TokenSave> persistents;
    // The good and the bad daily modifier in a daily run; none in other runs.
    std::optional<std::vector<TokenSave>> daily;
    std::optional<TokenSave> spawner;
    // After a random draw: the drawn board.
    std::string board = "YellowBoard";
    bool random_board = false;
    // The row's enemies front to back.
    std::vector<EnemySave> enemies;
    std::int64_t heat = 0;
    GameHistory game_history;
    int rerolls = 0;
    // Base kind to the kind that stands for it; empty when none was chosen.
    std::vector<MappingPair> mapping;
    std::string master_seed;
    // The selection a second time.
    std::string challenge;
    EffectsSave effects;
    BestHit mvp;
    bool in_market = false;
    // The market as it was shown, when the snapshot was taken in it.
    MarketSave market;
    bool is_seeded = false;
    bool endgame = false;
    // The local day number the run started on.
    std::string date;
    // False for a cleared record: no run to continue.
    bool is_save = false;

    bool operator==(const GameSave&) const = default;
};

// A record read from text, or why it could not be.
struct ReadGameSave {
    std::optional<GameSave> record;
    std::string error;
};

inline constexpr int kGameSaveFormat = 1;
// Texts longer than this are refused unread.
inline constexpr std::size_t kMaxGameSaveBytes = 8 * 1024 * 1024;

// The file form: every field under its name, with the format version.
std::string pack_game_save(const GameSave& save);
ReadGameSave unpack_game_save(std::string_view text);

}  // namespace tierfall
