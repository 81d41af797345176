/*
 * Turns game events, run results and unlock records into achievement and emotion unlocks. The
 * checks keep no tally between calls: they work out their conditions from the linked run or the
 * progression's record, so a condition that still holds is reported again. Those that look at a
 * run return at once until one is linked; the check over unlock records needs no run and sends won
 * difficulties through the same name table as a newly won selection. Achievements leave through
 * the console and the optional service, emotions through the progression.
 */
#include "rules/progression/achievements.hpp"

#include <algorithm>
#include <array>
#include <set>

#include "base/console.hpp"
#include "rules/core/board.hpp"
#include "rules/core/main.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/spawner.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/progression/player_progression.hpp"
#include "rules/progression/services.hpp"
#include "rules/progression/unlock_rules.hpp"

namespace tierfall {

namespace {

bool is_basic(std::string_view name) {
    return std::find(Manifest::basics.begin(), Manifest::basics.end(), name) != Manifest::basics.end();
}

// The pack of every enemy kind.
constexpr std::string_view kEnemiesPack = "Enemies";

bool is_enemy(std::string_view name) {
    return std::find(Manifest::enemies.begin(), Manifest::enemies.end(), name) != Manifest::enemies.end();
}

// The reference tokens of the run's eight tier cards.
std::vector<std::shared_ptr<Token>> set_of(Main& run) {
    // Tiers without a reference card are left out, so the list can be shorter than eight but holds
    // no null; check_complete_achievement relies on that when it dereferences the cards unchecked.
    std::vector<std::shared_ptr<Token>> set;
    for (int tier = 1; tier <= 8; ++tier)
        if (std::shared_ptr<Token> card = run.get_token_reference(tier)) set.push_back(std::move(card));
    return set;
}

}  // namespace

void AchievementHunter::unlock_achievement(std::string_view id) {
    // Printed before the service is tested, so the achievement still shows on the console when
    // service_ is null.
    console_line("ACHIEVEMENT!: " + std::string(id));
    if (service_) service_->unlock_achievement(id);
}

void AchievementHunter::unlock_emotion(std::string_view name) { progression_.unlock_emotion(name); }

void AchievementHunter::check_event_achievement(const EventPtr& event) {
    if (!run_ || !event) return;
    Main& run = *run_;
    switch (event->_type) {
        case TYPES::post_attack: {
            // An event that carries no damage counts as 0. The thresholds add up rather than
            // exclude each other: a hit of 1500 reports both big_hitter and huge_hitter.
            const std::int64_t damage = event->_damage.value_or(0);
            if (damage >= 100) unlock_achievement("big_hitter");
            if (damage >= 1000) unlock_achievement("huge_hitter");
            if (damage >= 10000) unlock_achievement("galactic_hitter");
            break;
        }
        case TYPES::wave_end:
            // Equality, not a minimum: the end of wave 31 or later does not report it again.
            if (run.wave() == 30) {
                unlock_achievement("long_haul");
                unlock_emotion("Cowboyish");
            }
            break;
        case TYPES::kill:
            // Tested against the exact size, so kills seen once the list has grown past 100 do not
            // repeat the report.
            if (run.history().deaths.size() == 100) {
                unlock_achievement("the_undertaker");
                unlock_emotion("Safe");
            }
            break;
        case TYPES::upgrade:
        case TYPES::select: {
            // Starts true and is cleared by the first tier that fails, which also ends the loop. A
            // tier with no card, or a card with no ability, counts as not upgraded.
            bool all_upgraded = true;
            for (int tier = 1; tier <= 8 && all_upgraded; ++tier) {
                const std::shared_ptr<Token> card = run.get_token_reference(tier);
                all_upgraded = card && card->_token_ability && card->_token_ability->_upgraded;
            }
            if (all_upgraded) {
                unlock_achievement("all_star_team");
                unlock_emotion("Proud");
            }
            break;
        }
        case TYPES::create: {
            // Empty cells are null pointers, which is why the predicate tests the piece before
            // asking for its tag.
            const auto cells = run.board().cells();
            const auto meals = std::count_if(cells.begin(), cells.end(), [](const std::shared_ptr<Token>& piece) {
                return piece && piece->has_tag(TAG_TYPES::consumeable);
            });
            if (meals >= 8) unlock_achievement("master_chef");
            break;
        }
        case TYPES::action_end: {
            // The spawner may hold no token; both tests on the waiting one are then skipped.
            if (const std::shared_ptr<Token>& waiting = run.spawner().token) {
                if (waiting->get_damage() >= 50) unlock_achievement("getting_creative");
                if (waiting->_tier == 8) unlock_emotion("Hehe");
            }
            // Adds up the points of the persistents tagged practiced, the tag the sports carry,
            // with their points in _countdown. Two of them at 12 and 18 make the 30 that is asked
            // for.
            Stat sports = 0;
            for (const auto& persistent : run.get_persistents(TAG_TYPES::practiced)) sports += persistent->_countdown;
            if (sports == 30) unlock_achievement("goat");
            // At most sixteen pieces: small lists of names on the stack, kept once each.
            std::array<std::string_view, Board::kCells> kinds;
            // Packs are told apart by address, not by text, so the count is right only while the
            // manifest hands out the same string object for every kind of one pack. The array
            // starts uninitialised; searches must stop at pack_count.
            std::array<const std::string*, Board::kCells> packs;
            std::size_t kind_count = 0, enemy_kinds = 0, pack_count = 0;
            bool packless = false;
            for (const std::shared_ptr<Token>& piece : run.board().cells()) {
                if (!piece) continue;
                if (piece->_tier == 9) {
                    unlock_achievement("wait_theres_more");
                    unlock_emotion("Nervous");
                }
                const std::string_view name = piece->_token_name;
                if (std::find(kinds.begin(), kinds.begin() + kind_count, name) == kinds.begin() + kind_count)
                    kinds[kind_count++] = name;
            }
            // Whether a name is an enemy's, and its pack, are asked once per kind, and only when
            // there are kinds enough for four enemies or six packs.
            for (std::size_t kind = 0; kind_count >= 4 && kind < kind_count; ++kind) {
                // With three kinds or fewer the loop body never runs, leaving the enemy and pack
                // counts at 0, which is below both thresholds that use them.
                const std::string* pack = run.manifest().find_pack_for_token(kinds[kind]);
                // Every enemy's pack is "Enemies": only a name of that pack needs the enemy list.
                if (pack && *pack == kEnemiesPack && is_enemy(kinds[kind])) ++enemy_kinds;
                // Kinds without a pack are only flagged, so however many there are, they count
                // together as one further pack below.
                if (!pack)
                    packless = true;
                else if (std::find(packs.begin(), packs.begin() + pack_count, pack) == packs.begin() + pack_count)
                    packs[pack_count++] = pack;
            }
            // Sixteen different kinds need a full board on which no kind appears twice.
            if (kind_count == 16) unlock_emotion("Risky");
            if (enemy_kinds >= 4) unlock_emotion("Oppressed");
            // Five packs and at least one packless kind give 5 + 1 = 6, which is enough.
            if (pack_count + (packless ? 1 : 0) >= 6) unlock_emotion("Quiet");
            break;
        }
        default:
            break;
    }
}

void AchievementHunter::check_completion_achievement(std::string_view selection) {
    // Names are compared exactly, and one that matches none of them earns nothing. Besides newly
    // won selections, check_unlock_achievement passes in the difficulties already won, so this
    // must stay harmless to repeat.
    if (selection == "Chill") unlock_achievement("first_win");
    if (selection == "Blushing") {
        unlock_achievement("first_win");
        unlock_achievement("confidence_boost");
    }
    if (selection == "Worried") unlock_achievement("clear_minded");
    if (selection == "Dazed") unlock_achievement("knock_out");
    if (selection == "Annoyed") unlock_achievement("blowing_off_steam");
    if (selection == "Mad") unlock_achievement("dragon_slayer");
    if (selection == "Evil") unlock_achievement("demon_hunter");
    if (selection == "Existential") unlock_achievement("enlightened");
}

void AchievementHunter::check_complete_achievement(bool won) {
    if (!run_) return;
    Main& run = *run_;
    // A loss can earn only the emotion for ending by wave 2; the return keeps everything below for
    // won runs.
    if (!won) {
        if (run.wave() <= 2) unlock_emotion("Silly");
        return;
    }
    if (run.turn_count <= 60) {
        unlock_achievement("speedster");
        unlock_emotion("Blessed");
    }
    if (run.health_lost == 0) unlock_emotion("Hurt");
    const auto set = set_of(run);
    const auto basics = std::count_if(set.begin(), set.end(), [](const auto& card) { return is_basic(card->_token_name); });
    const auto attackers = std::count_if(set.begin(), set.end(), [](const auto& card) { return card->has_tag(TAG_TYPES::attack); });
    if (basics >= 4) unlock_emotion("Patriotic");
    if (attackers >= 7) unlock_emotion("Hot");
    // The size is cast to signed to match what count_if returns. Missing cards count on neither
    // side: eight cards with one attacker qualify, and so do seven cards with none.
    if (static_cast<std::int64_t>(set.size()) - attackers >= 7) unlock_emotion("Cold");
    std::set<int> tiers;
    bool above_four = false;
    for (const auto& piece : run.board().get_ordered_tokens(true, false)) {
        // The range filter is what lets a set size of 9 mean that every tier from 1 to 9 is on the
        // board.
        if (piece->_tier >= 1 && piece->_tier <= 9) tiers.insert(piece->_tier);
        if (piece->_tier > 4) above_four = true;
    }
    if (tiers.size() == 9) unlock_emotion("Curious");
    // A board with no pieces leaves the flag false and therefore qualifies too.
    if (!above_four) unlock_emotion("Disapproving");
    std::set<std::string> packs;
    bool others = false;
    for (const auto& card : set) {
        // Basics are skipped so that their own pack does not count as a second one.
        if (is_basic(card->_token_name)) continue;
        if (const auto pack = run.manifest().get_pack_for_token(card->_token_name))
            packs.insert(*pack);
        else
            others = true;
    }
    // A set made only of basics has no pack in the list and does not qualify; a single non-basic
    // card without a pack rules it out as well.
    if (packs.size() == 1 && !others) unlock_emotion("Guilty");
}

void AchievementHunter::check_unlock_achievement() {
    const Metaprogression& record = progression_.record();
    // The bronze and gold counts run on through both loops, first over the challenges and then
    // over the difficulties.
    int challenges = 0, bronze = 0, gold = 0;
    for (const Unlockable& entry : unlockables()) {
        const SavableUnlockable* unlock = record.find_unlock(entry.name);
        if (!unlock) continue;
        if (entry.unlockable_type == UNLOCKABLE_TYPES::challenge) {
            // Having a record is enough here, whatever its win streak.
            ++challenges;
            // A streak of 3 or more adds to both counts, so whatever is gold is also bronze.
            if (unlock->best_winstreak >= 1) ++bronze;
            if (unlock->best_winstreak >= 3) ++gold;
        }
    }
    if (challenges == 20) unlock_achievement("participation_award");
    // Has to be tested before the second loop, which adds the difficulties to the same counter.
    if (bronze >= 3) unlock_achievement("challenger");
    for (const Unlockable& entry : unlockables()) {
        const SavableUnlockable* unlock = record.find_unlock(entry.name);
        if (!unlock || entry.unlockable_type != UNLOCKABLE_TYPES::difficulty) continue;
        if (unlock->best_winstreak >= 1) {
            check_completion_achievement(entry.name);
            ++bronze;
        }
        if (unlock->best_winstreak >= 3) {
            ++gold;
            if (entry.name == "Existential") unlock_achievement("perfect_form");
        }
    }
    // Challenges and difficulties together: 20 of the one and 8 of the other, each with a streak
    // of at least 1, make 28.
    if (bronze == 28) unlock_achievement("medal_collector");
    if (gold == 28) unlock_achievement("brindlewick");
    if (get_unlock(record, "Science")) unlock_achievement("pack_hunter");
    if (record.unlocked_emotions.size() >= 41) unlock_achievement("emotional");
}

}  // namespace tierfall
