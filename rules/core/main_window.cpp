/*
 * Carries calls made on four small interfaces over to a single Main object. A call enters through
 * one of the classes, picks a part of the run with an accessor such as board(), tokens(), cards(),
 * enemies() or market_seam(), and goes on with much the same arguments. The classes keep no state
 * besides their reference to the run, so a change made through one of them is at once there for
 * the others. Results come in two kinds: copies or freshly built lists, and pointers or references
 * straight into the run's data.
 */
#include "rules/core/main_window.hpp"

#include "rules/core/main.hpp"

namespace tierfall {

// ---- The pieces --------------------------------------------------------------------------------

std::shared_ptr<Token> MainPieces::spawner_piece() const { return run_.spawner().token; }
// Hands out the address of the spawner's own deck, so pushes and erases by the caller change the
// real pile. The pointer is never null, and the vector stays owned by the run.
std::vector<int>* MainPieces::draw_pile() { return &run_.spawner().deck; }
std::vector<int>* MainPieces::discard_pile() { return &run_.spawner().discard; }

std::optional<Effect::TYPES> MainPieces::effect_at(BoardIndex cell) const {
    const CellContent<Effect> found = run_.board().check_effect(cell);
    // An empty result from the board becomes nullopt here. The type is read through the arrow only
    // after this test, so a cell without an effect never reaches the dereference.
    if (!found) return std::nullopt;
    return found->type;
}

bool MainPieces::add_effect(Effect::TYPES type, BoardIndex cell) { return run_.board().add_effect(type, cell); }
void MainPieces::remove_effect(BoardIndex cell) { run_.board().remove_effect(cell); }

std::vector<BoardIndex> MainPieces::cells_without_effect(bool only_empty) const {
    return run_.board().get_effect_locations(only_empty);
}

std::optional<BoardIndex> MainPieces::random_empty_cell() { return run_.board().get_random_empty_index(); }

void MainPieces::create_token_manual(std::string_view name, BoardIndex cell, int tier) {
    run_.tokens().create_token_manual(name, cell, tier);
}

void MainPieces::buff_token(Token& piece, std::int64_t amount, BUFF_TYPES buff_type, const Subject& source,
                            bool silent) {
    run_.tokens().buff_token(piece, amount, buff_type, source, silent);
}

void MainPieces::transform_token(const Subject& piece, const Subject& new_kind, const Subject& source) {
    run_.tokens().transform_token(piece, new_kind, source);
}

void MainPieces::destroy_token(Token& piece) { run_.tokens().destroy_token(piece); }
void MainPieces::do_something_helpful(const Subject& source) { run_.tokens().do_something_helpful(source); }
// Unlike its neighbours, this goes to the run itself and not to the token factory.
void MainPieces::clear_queue() { run_.clear_queue(); }
// no_events and silent are neighbouring bools, so swapping them would still compile. Keep their
// order the same here, in the interface and in the factory call.
std::shared_ptr<Token> MainPieces::create_token(const Subject& what, BoardIndex cell, bool no_events, bool silent,
                                                const Subject& source) {
    return run_.tokens().create_token(what, cell, no_events, silent, source);
}

// ---- The set of cards and the catalogue --------------------------------------------------------

std::vector<std::shared_ptr<Token>> MainCards::set_tokens(bool include_basics) const {
    return run_.cards().get_set_tokens(include_basics);
}

// The compiler won't notice if upgraded and silent change places, so take care when touching this
// parameter list.
void MainCards::set_card(int tier, std::string_view name, bool upgraded, bool silent,
                         const std::shared_ptr<Token>& source) {
    run_.cards().set_card(tier, name, upgraded, silent, source);
}

void MainCards::reset_card(int tier, Token& piece) { run_.cards().reset_card(tier, piece); }
void MainCards::swap_cards(int tier_a, int tier_b) { run_.cards().swap_cards(tier_a, tier_b); }
std::shared_ptr<Token> MainCards::new_piece(int tier) { return run_.cards().get_token(tier); }

std::shared_ptr<Token> MainCards::create_spawnable(std::string_view name) {
    return run_.cards().create_spawnable(name);
}

void MainCards::refresh_descriptions() {
    run_.cards().refresh_descriptions();
}

// Drops the names and keeps the pieces, in the order the container yields them. Copying a
// shared_ptr shares the Token, so a caller that alters a listed piece alters the run's reference
// piece too.
std::vector<std::shared_ptr<Token>> MainCards::spawnable_references() const {
    std::vector<std::shared_ptr<Token>> references;
    for (const auto& [name, reference] : run_.cards().spawnables()) references.push_back(reference);
    return references;
}

std::shared_ptr<Token> MainCards::random_tier_9_reference() { return run_.cards().get_tier_9_reference(); }
const Manifest* MainCards::catalogue() const { return &run_.manifest(); }
const std::vector<std::string>& MainCards::played_packs() const { return run_.played_packs(); }
const std::vector<std::string>& MainCards::pack_spawnables() const { return run_.cards().pack_spawnables; }

// ---- The enemy row -----------------------------------------------------------------------------

std::shared_ptr<Enemy> MainEnemies::enemy_at(int place) const {
    // Rejects places outside 0 to kPlaces - 1 before the cast: -1 as a size_t would become a huge
    // index, and kPlaces itself is one past the last place. A caller can therefore probe place - 1
    // or place + 1 and get null beyond the ends of the row.
    if (place < 0 || place >= EnemiesHolder::kPlaces) return nullptr;
    return run_.enemies().places()[static_cast<std::size_t>(place)];
}

std::vector<std::shared_ptr<Enemy>> MainEnemies::living_enemies() const { return run_.enemies().get_alive_enemies(); }

std::vector<std::shared_ptr<Enemy>> MainEnemies::targets(const std::vector<int>& places, const Enemy* left_out) {
    return run_.enemies().get_enemies(places, left_out);
}

std::int64_t MainEnemies::damage_enemy(Enemy& enemy, std::int64_t amount, const EventPtr& event) {
    return run_.enemies().damage(enemy, amount, event);
}

std::shared_ptr<Enemy> MainEnemies::spawn_enemy(std::string_view name, const SpawnOptions& options) {
    return run_.enemies().spawn_enemy(name, options);
}

void MainEnemies::remove_enemy(const std::shared_ptr<Enemy>& enemy) { run_.enemies().remove_enemy(enemy); }
void MainEnemies::swap_places(int a, int b) { run_.enemies().swap_places(a, b); }
void MainEnemies::move_into_places() { run_.enemies().empty_space_fix_animate(); }
std::string MainEnemies::last_enemy() const { return run_.enemies().last_enemy; }
// Takes only the kind of each pair, in the order of the mapping, so a kind found in two pairs is
// listed twice. The list is new, so later changes to the mapping don't show in it.
std::vector<std::string> MainEnemies::mapped_kinds() const {
    std::vector<std::string> kinds;
    for (const MappingPair& pair : run_.enemies().mapping.pairs()) kinds.push_back(pair.kind);
    return kinds;
}
// Copies the characters into the row's own string, so the buffer behind the view may go away after
// the call.
void MainEnemies::set_last_enemy(std::string_view name) { run_.enemies().last_enemy = std::string(name); }
void MainEnemies::runaway(const std::shared_ptr<Enemy>& enemy) { run_.enemies().runaway(enemy); }
std::vector<std::string> MainEnemies::discovered_abilities() const { return run_.enemies().discovered_abilities; }

// ---- The run's numbers and records -------------------------------------------------------------

int MainRecords::hearts() const { return run_.health(); }
void MainRecords::change_hearts(int value) { run_.change_health(value); }
int MainRecords::difficulty() const { return run_.difficulty(); }
std::int64_t MainRecords::wave() const { return run_.wave(); }
int MainRecords::turn() const { return run_.turn_count; }
int MainRecords::actions_left() const { return run_.timer; }
// Goes through set_timer although actions_left reads the timer field directly. Writing the field
// here instead would bypass whatever else set_timer does.
void MainRecords::set_actions_left(int count) { run_.set_timer(count); }
int MainRecords::actions_per_turn() const { return run_.timer_max_count; }
// Stores the limit and nothing more. The timer read by actions_left isn't touched, so the current
// turn keeps its count.
void MainRecords::set_actions_per_turn(int count) { run_.timer_max_count = count; }
std::string MainRecords::selection() const { return run_.current_unlockable; }
std::string MainRecords::board_name() const { return run_.chosen_board; }
bool MainRecords::is_endless() const { return run_.is_endless(); }
int MainRecords::enemies_to_send() const { return run_.enemies().enemies_to_send(); }
bool MainRecords::is_endgame() const { return run_.is_endgame(); }
GameHistory& MainRecords::history() { return run_.history(); }
void MainRecords::generate_seed(std::string_view name) { run_.generate_seed(name); }
int MainRecords::rerolls() const { return run_.rerolls(); }
void MainRecords::change_rerolls(int count) { run_.market_seam().change_rerolls(count); }

std::optional<DrawnCard> MainRecords::draw_market_card(std::optional<int> force_tier,
                                                       const std::vector<std::string>& blacklist, bool always) {
    return run_.market_seam().draw_card(force_tier, blacklist, always);
}

void MainRecords::value_log(std::string_view verb, std::int64_t amount, const Subject& source, const Subject& target,
                            bool everywhere) {
    // The interface has no parameter for the last argument, so it is always false on this path.
    run_.value_log(verb, amount, source, target, everywhere, false);
}
// key and x are both string views and can be swapped unnoticed. The amount comes last here but
// second in value_log.
void MainRecords::x_log(std::string_view key, std::string_view x, const Subject& source, const Subject& target,
                        std::int64_t amount) {
    run_.x_log(key, x, source, target, amount);
}
void MainRecords::add_to_market_blacklist(std::string_view name) { run_.market_seam().add_to_market_blacklist(name); }

std::vector<std::string>* MainRecords::offerable_powers() { return run_.market_seam().offerable_powers(); }
void MainRecords::set_health_card(bool flag) { run_.market_seam().set_health_card(flag); }
int MainRecords::enemies_killed_this_turn() const { return run_.runner().enemy_deaths; }
void MainRecords::general_log(std::string_view verb, const Subject& source, const Subject& target) {
    run_.general_log(verb, source, target);
}
// Uses another entry of the run than change_hearts, which goes through change_health, so the two
// aren't interchangeable.
void MainRecords::set_hearts(int value) { run_.set_health_directly(value); }
void MainRecords::set_healing(bool allowed) { run_.healing = allowed; }
void MainRecords::add_blacklisted_tier(int tier) { run_.market_seam().add_blacklisted_tier(tier); }
void MainRecords::set_market_modifier(MarketModifiers modifier, bool on) {
    run_.market_seam().set_market_modifier(modifier, on);
}
void MainRecords::set_skip_hidden(bool hidden) { run_.market_seam().set_skip_hidden(hidden); }
void MainRecords::set_reroll_hidden(bool hidden) { run_.market_seam().set_reroll_hidden(hidden); }
void MainRecords::set_wave(std::int64_t wave) {
    // The enemy row's field is written first, so it already holds the new number when
    // change_enemy_wave runs. Keep both steps together: wave() asks the run and not this field, so
    // dropping one could let the two drift apart.
    run_.enemies().wave = wave;
    run_.change_enemy_wave(wave, false);
}

}  // namespace tierfall
