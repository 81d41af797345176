// What the run summary card shows of one run, from the live run or from its saved record: the
// mode and selection, wave, turn, packs, the eight tier cards, the first two powers, the board
// and the hearts; and the card's texts in the player's language.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/main.hpp"
#include "rules/progression/metaprogression.hpp"

namespace tierfall {

struct GameSave;

struct RunSummary {
    // False for a saved record that holds no run: the card shows only that there is none.
    bool has_run = false;
    GAME_MODES mode = GAME_MODES::standard;
    std::string selection;
    int turn = 1;
    std::vector<std::string> packs;
    std::int64_t wave = 1;
    // The tier cards 1 to 8, in tier order.
    std::vector<Recording::Piece> deck;
    int health = 4;
    // The powers in the record's power order.
    std::vector<Recording::Piece> powers;
    std::string board = "YellowBoard";
    // The daily run's day number.
    std::string date;
    bool operator==(const RunSummary&) const = default;
};

// The run being played.
RunSummary summary_of(Main& run);
// A saved run; with `is_save` false, no run.
RunSummary summary_of(const GameSave& save);

// The two powers the card shows: the first two in order, a missing one as "Question".
inline constexpr std::string_view kNoPower = "Question";
std::vector<Recording::Piece> shown_powers(const RunSummary& summary);

// The card's words: the mode row (label, value and picture), the wave and turn labels, the
// packs label.
struct SummaryTexts {
    std::string mode_label;
    std::string mode_value;
    std::string mode_picture;
    std::string wave_label;
    std::string turn_label;
    std::string packs_label;
    bool operator==(const SummaryTexts&) const = default;
};
SummaryTexts summary_texts(const RunSummary& summary, const std::function<std::string(std::string_view)>& translate);

}  // namespace tierfall
