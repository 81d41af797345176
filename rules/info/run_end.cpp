/*
 * Scores a finished run, explains the score in translated lines and packs the run into a history
 * record. The score functions work on plain numbers, while the three end functions read those
 * numbers from the run and build the lines beside the score. Score and lines are worked out
 * separately but share the same point helpers, which keeps the shown parts in step with the total.
 * The arithmetic saturates, so extreme counts stop at the limit instead of wrapping round.
 */
#include "rules/info/run_end.hpp"

#include <algorithm>

#include "base/saturating.hpp"
#include "rules/core/main.hpp"
#include "rules/core/token.hpp"
#include "rules/core/utils.hpp"
#include "rules/info/description.hpp"
#include "rules/progression/unlock_rules.hpp"

namespace tierfall {

namespace {

// Difficulty 0 counts a half; every sum it multiplies is a multiple of 10.
std::int64_t times_difficulty(std::int64_t points, int difficulty) {
    return difficulty == 0 ? points / 2 : sat_mul(points, difficulty);
}

// The parts of a score, none below 0.
std::int64_t turn_points(std::int64_t turn_count) {
    // Turn 95 gives 25 * 10 = 250; from turn 120 on the part is 0.
    return std::max<std::int64_t>(0, sat_mul(sat_sub(120, turn_count), 10));
}
std::int64_t health_points(std::int64_t health_lost) {
    // No heart lost gives 4 * 50 + 200 = 400, one lost gives 150, and four or more give 0. The
    // bonus makes the first heart cost 250 points and each later one 50.
    const std::int64_t health = std::max<std::int64_t>(0, sat_mul(sat_sub(4, health_lost), 50));
    return health_lost == 0 ? sat_add(health, 200) : health;
}
std::int64_t reroll_points(std::int64_t rerolls) { return sat_mul(std::max<std::int64_t>(rerolls, 0), 10); }
// Wave 15 is worth 600 and wave 18 is worth 600 + 3 * 50 = 750.
std::int64_t wave_points(std::int64_t wave) { return sat_add(600, sat_mul(sat_sub(wave, 15), 50)); }

// A line of the breakdown: the key's text with {X} filled, then "..." and what it adds.
std::string line(const Main& run, std::string_view key, std::string_view x, std::string_view tail = {}) {
    std::string text = replace_all(run.translate(key), "{X}", x);
    if (!tail.empty()) text += "..." + std::string(tail);
    return text;
}

// The difficulty with its multiplier, which ends every scored breakdown.
std::string difficulty_line(const Main& run) {
    const int difficulty = run.difficulty();
    // The multiplier is written out by hand here, so it has to change together with
    // times_difficulty. The tail's leading blank sets it off from the dots, as in "... x3".
    return line(run, "STATS_DIFFICULTY", difficulty_name(difficulty),
                " x" + (difficulty == 0 ? std::string("0.5") : std::to_string(difficulty)));
}

std::string killed_by_line(const Main& run) {
    return line(run, "STATS_KILLED_BY", Utils::get_base_name(run.translate(enemy_name_key(run.enemies().last_enemy))));
}

}  // namespace

std::string difficulty_name(int difficulty) {
    // With eight names kLast is 7, so difficulty 9 becomes the last name followed by "+2".
    // Negative values take the first name.
    constexpr int kLast = static_cast<int>(kDifficulties.size()) - 1;
    if (difficulty < 0) difficulty = 0;
    if (difficulty <= kLast) return std::string(kDifficulties[static_cast<std::size_t>(difficulty)]);
    return std::string(kDifficulties.back()) + "+" + std::to_string(difficulty - kLast);
}

// The point figures in the lines add up to the score before the multiplier: 95 turns, one heart
// lost and 3 rerolls show 250, 150 and 30, and at difficulty 2 the score is 430 * 2 = 860.
RunEndScore victory_end(const Main& run) {
    const std::int64_t turns = run.turn_count, lost = run.health_lost, rerolls = run.rerolls();
    RunEndScore end{victory_score(turns, lost, rerolls, run.difficulty()), {}};
    end.breakdown.push_back(line(run, "STATS_COMPLETED", std::to_string(turns), std::to_string(turn_points(turns))));
    const std::string health = std::to_string(health_points(lost));
    end.breakdown.push_back(lost > 0 ? line(run, "STATS_DAMAGE_TAKEN", std::to_string(lost), health)
                                     : line(run, "STATS_NO_DAMAGE_TAKEN", "", health));
    end.breakdown.push_back(line(run, "STATS_REROLLS", std::to_string(rerolls), std::to_string(reroll_points(rerolls))));
    end.breakdown.push_back(difficulty_line(run));
    return end;
}

RunEndScore endless_end(const Main& run) {
    const std::int64_t wave = run.wave();
    RunEndScore end{endless_score(wave, run.rerolls(), run.difficulty()), {}};
    end.breakdown.push_back(line(run, "STATS_TURN", std::to_string(run.turn_count)));
    end.breakdown.push_back(killed_by_line(run));
    // The count shown is one less than the wave, as the run ended during that wave, but the points
    // come from the wave itself: at wave 18 the line tells of 17 survived and 750 points.
    end.breakdown.push_back(line(run, "STATS_SURVIVED", std::to_string(sat_sub(wave, 1)), std::to_string(wave_points(wave))));
    // The count stands alone here; its ten points a reroll are part of the score all the same.
    end.breakdown.push_back(line(run, "STATS_REROLLS", std::to_string(run.rerolls())));
    end.breakdown.push_back(difficulty_line(run));
    return end;
}

RunEndScore loss_end(const Main& run) {
    RunEndScore end{loss_score(run.wave()), {}};
    end.breakdown.push_back(line(run, "STATS_TURN", std::to_string(run.turn_count)));
    end.breakdown.push_back(line(run, "STATS_WAVE", std::to_string(run.wave())));
    end.breakdown.push_back(line(run, "STATS_REROLLS", std::to_string(run.rerolls())));
    end.breakdown.push_back(line(run, "STATS_BEATEN_BY", difficulty_name(run.difficulty())));
    end.breakdown.push_back(killed_by_line(run));
    return end;
}

std::int64_t victory_score(std::int64_t turn_count, std::int64_t health_lost, std::int64_t rerolls, int difficulty) {
    const std::int64_t points = sat_add(sat_add(turn_points(turn_count), health_points(health_lost)), reroll_points(rerolls));
    // Each part is already at least 0, so this floor only matters for a negative difficulty.
    return std::max<std::int64_t>(0, times_difficulty(points, difficulty));
}

std::int64_t endless_score(std::int64_t wave, std::int64_t rerolls, int difficulty) {
    return times_difficulty(sat_add(wave_points(wave), reroll_points(rerolls)), difficulty);
}

std::int64_t loss_score(std::int64_t wave) { return sat_mul(wave, 10); }

Recording recording_of(Main& run, bool victory, std::int64_t score) {
    Recording recording;
    recording.challenge = run.current_unlockable;
    recording.victory = victory;
    recording.wave = run.wave();
    recording.score = score;
    // A tier without a reference piece is skipped, so the list can be shorter than eight and a
    // position in it does not tell the tier.
    for (int tier = 1; tier <= 8; ++tier)
        if (const std::shared_ptr<Token> card = run.get_token_reference(tier))
            recording.tokens.push_back({card->_token_name, card->_upgraded});
    // Collected in the order the run holds them, then sorted into the record's order by
    // power_order.
    std::vector<Recording::Piece> held;
    for (const std::shared_ptr<Token>& power : run.get_persistents(TAG_TYPES::trinket))
        held.push_back({power->_token_name, power->_upgraded});
    recording.powers = power_order(held);
    recording.board = run.chosen_board;
    recording.mvp = Recording::BestHit{run.mvp.name, run.mvp.upgraded, run.mvp.damage};
    return recording;
}

}  // namespace tierfall
