#include "rules/info/run_end.hpp"

#include "base/saturating.hpp"
#include "rules/core/main.hpp"
#include "rules/core/token.hpp"
#include "rules/progression/unlock_rules.hpp"

namespace tierfall {

namespace {

// Difficulty 0 counts a half; every sum it multiplies is a multiple of 10.
std::int64_t times_difficulty(std::int64_t points, int difficulty) {
    return difficulty == 0 ? points / 2 : sat_mul(points, difficulty);
}

}  // namespace

std::int64_t victory_score(std::int64_t turn_count, std::int64_t health_lost, std::int64_t rerolls, int difficulty) {
    const std::int64_t turns = std::max<std::int64_t>(0, sat_mul(sat_sub(120, turn_count), 10));
    std::int64_t health = std::max<std::int64_t>(0, sat_mul(sat_sub(4, health_lost), 50));
    if (health_lost == 0) health = sat_add(health, 200);
    const std::int64_t points = sat_add(sat_add(turns, health), sat_mul(std::max<std::int64_t>(rerolls, 0), 10));
    return std::max<std::int64_t>(0, times_difficulty(points, difficulty));
}

std::int64_t endless_score(std::int64_t wave, std::int64_t rerolls, int difficulty) {
    const std::int64_t waves = sat_add(600, sat_mul(sat_sub(wave, 15), 50));
    return times_difficulty(sat_add(waves, sat_mul(std::max<std::int64_t>(rerolls, 0), 10)), difficulty);
}

std::int64_t loss_score(std::int64_t wave) { return sat_mul(wave, 10); }

Recording recording_of(Main& run, bool victory, std::int64_t score) {
    Recording recording;
    recording.challenge = run.current_unlockable;
    recording.victory = victory;
    recording.wave = run.wave();
    recording.score = score;
    for (int tier = 1; tier <= 8; ++tier)
        if (const std::shared_ptr<Token> card = run.get_token_reference(tier))
            recording.tokens.push_back({card->_token_name, card->_upgraded});
    std::vector<Recording::Piece> held;
    for (const std::shared_ptr<Token>& power : run.get_persistents(TAG_TYPES::trinket))
        held.push_back({power->_token_name, power->_upgraded});
    recording.powers = power_order(held);
    recording.board = run.chosen_board;
    recording.mvp = Recording::BestHit{run.mvp.name, run.mvp.upgraded, run.mvp.damage};
    return recording;
}

}  // namespace tierfall
