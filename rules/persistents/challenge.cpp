/*
 * Turns a challenge name into an object and applies its catalogue row to a starting run.
 * register_challenge fills the registry that create_challenge asks first, before it falls back to
 * the bare row.
 */
#include "rules/persistents/challenge.hpp"

#include <vector>

#include "rules/core/translations.hpp"

namespace tierfall {

std::shared_ptr<Challenge> ChallengeKinds::inert() { return std::make_shared<Challenge>(); }

std::string Challenge::get_description(const TranslationTable& translations) const {
    const std::vector<std::string> fields = split_fields(translations.translate(challenge_key(challenge_name)));
    return fields.size() >= 2 ? fields[1] : std::string();
}

void Challenge::setup_game(ChallengeSetup& run) const {
    // A default-made challenge has no row: it adds no extras, yet still creates its persistent and
    // sets the difficulty.
    if (row_) {
        // The shuffle works on a copy, so the shared row keeps its order.
        std::vector<std::string_view> packs = row_->packs.to_vector();
        if (row_->shuffle_packs) run.shuffle(packs);
        for (const std::string_view pack : packs) run.add_pack(pack);
        for (const std::string_view name : row_->enemy_blacklist) run.blacklist_enemy(name);
        for (int i = 0; i < row_->nightmares; ++i) run.add_random_nightmare();
    }
    run.create_persistent(challenge_name);
    run.set_difficulty(difficulty);
}

std::shared_ptr<Challenge> create_challenge(std::string_view name) {
    if (std::shared_ptr<Challenge> made = ChallengeRegistry::instance().find(name)) return made;
    // A challenge whose rule is not built yet still plays at its difficulty with its extras.
    const ChallengeRow* row = find_challenge(name);
    return row ? std::make_shared<Challenge>(*row) : nullptr;
}

bool register_challenge(std::string_view name) {
    const ChallengeRow* row = find_challenge(name);
    if (!row) {
        console_line("A challenge rule without a catalogue row: " + std::string(name));
        return false;
    }
    // The factory may keep a bare row pointer because the catalogue is a constant table that
    // outlives it.
    return ChallengeRegistry::instance().add(name, [row] { return std::make_shared<Challenge>(*row); });
}

}  // namespace tierfall
