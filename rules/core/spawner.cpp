/*
 * Keeps one piece ready to place and holds the pieces that left play until they are culled. Taking
 * the waiting piece goes through `remove_token`, which empties the slot and at once spawns a
 * successor from a supplying persistent or from the deck and the tier cards. Parking a piece calls
 * its old holder's `remove_token`, so parking the waiting piece also triggers that refill. What
 * the player sees goes to the stage as cues, while the spawn event joins the run's queue.
 */
#include "rules/core/spawner.hpp"

#include <algorithm>
#include <any>

#include "rules/core/cards.hpp"
#include "base/console.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/tokens_run_seam.hpp"

namespace tierfall {

// ---- Spawner -----------------------------------------------------------------------------------

std::vector<int> Spawner::starting_discard() {
    std::vector<int> numbers(15, 1);
    numbers.insert(numbers.end(), 4, 2);
    return numbers;
}

Spawner::Spawner(RunContext& run, TokensRunSeam& seam, Cards& cards)
    : run_(run), seam_(seam), cards_(cards) {}

void Spawner::cue(CueBody body, bool wait) {
    run_.stage().show(std::move(body), wait);
}

// A draw only moves a number between the lists, so their combined size stays the same. With an
// empty deck and the starting discard, the first draw shuffles 19 numbers, then leaves 18 in the
// deck and one in the discard.
std::optional<int> Spawner::draw_next_to_spawn() {
    if (deck.empty()) {
        deck.insert(deck.end(), discard.begin(), discard.end());
        seam_.random().shuffle(deck);
        discard.clear();
    }
    if (deck.empty()) return std::nullopt;
    const int tier = deck.front();
    deck.erase(deck.begin());
    discard.push_back(tier);
    return tier;
}

std::shared_ptr<Token> Spawner::make_next_token() {
    // The roll is made only while such a persistent is held, so without one the generator does not
    // advance here. A supplied piece returns before any draw and leaves the deck untouched; a
    // result of another type or a null piece falls through to the deck.
    if (const std::shared_ptr<Token> persistent = run_.held_persistent_where(&TokenAbility::supplies_spawner);
        persistent && seam_.random().randi_range(0, 2) == 0) {
        const std::any supplied = persistent->_token_ability->take_action(*persistent);
        if (const auto* piece = std::any_cast<std::shared_ptr<Token>>(&supplied); piece && *piece)
            return *piece;
    }
    // Every number of the cycle is tried once at most.
    const std::size_t numbers = deck.size() + discard.size();
    for (std::size_t tries = 0; tries < numbers; ++tries) {
        const std::optional<int> tier = draw_next_to_spawn();
        if (!tier) break;
        if (std::shared_ptr<Token> piece = cards_.get_token(*tier)) return piece;
        console_line("Spawner: tier " + std::to_string(*tier) +
                     " of the deck has no piece; passed over");
    }
    return nullptr;
}

void Spawner::spawn_token() {
    if (token) return;
    std::shared_ptr<Token> piece = make_next_token();
    if (!piece) {
        console_line("Spawner: nothing to spawn; the spawner stays empty");
        return;
    }
    token = piece;
    // The holder is set before the cues and the event, so whatever handles them finds the piece
    // already at home here.
    piece->source = holder_handle();
    return_home(*piece);
    piece->spawn();
    EventPtr spawn = make_event(SOURCE_TYPES::comp, TYPES::spawn);
    spawn->_primary = piece->as_subject();
    run_.add_event({std::move(spawn)}, InsertAt::end());
}

void Spawner::return_home(Token& piece) {
    cue(HolderHomeCue{piece.handle(), HolderHomeCue::Place::spawner});
}

void Spawner::remove_token(Token& piece) {
    if (token.get() != &piece) return;
    // The slot must be empty first, because `spawn_token` returns early while a piece waits.
    token.reset();
    spawn_token();
}

void Spawner::highlight(bool flag) {
    cue(SpawnerHighlightCue{flag});
}

bool Spawner::shows_warning() const {
    return token && std::find(enemy_tokens.begin(), enemy_tokens.end(), token->_token_name) !=
                        enemy_tokens.end();
}

void Spawner::save_spawner(std::optional<TokenSave>& saved) const {
    if (!token) {
        saved.reset();
        return;
    }
    if (!saved) saved.emplace();
    token->save_token(*saved);
}

void Spawner::load_spawner(const TokenSave& saved) {
    auto piece = Token::create(&run_);
    piece->load_token(saved);
    piece->source = holder_handle();
    // Loading draws no number and queues no spawn event; the piece goes straight to idle.
    token = piece;
    return_home(*piece);
    piece->idle();
}

// ---- Trash -------------------------------------------------------------------------------------

void Trash::return_home(Token& piece) {
    run_.stage().play(Cue{HolderHomeCue{piece.handle(), HolderHomeCue::Place::trash}, false});
}

// ---- Graveyard ---------------------------------------------------------------------------------

void Graveyard::park(const std::shared_ptr<Token>& piece) {
    if (!piece) return;
    // Joining the list comes before the old holder lets go, and `source` changes only afterwards,
    // since it is what leads to that holder. Parking a piece twice adds no second entry and skips
    // the removal.
    if (std::find(graveyard_.begin(), graveyard_.end(), piece) == graveyard_.end())
        graveyard_.push_back(piece);
    // The list holds the piece now, so its old holder may drop it.
    if (const std::shared_ptr<TokenHolder> holder = piece->source.lock();
        holder && holder.get() != this)
        holder->remove_token(*piece);
    piece->source = holder_handle();
    piece->return_home();
}

void Graveyard::return_home(Token& piece) {
    run_.stage().play(Cue{HolderHomeCue{piece.handle(), HolderHomeCue::Place::graveyard}, false});
}

void Graveyard::cull() {
    // Taken first: a freed piece's last references may not reach back into the list.
    std::vector<std::shared_ptr<Token>> parked = std::move(graveyard_);
    // A moved-from vector has unspecified contents, so it is cleared explicitly.
    graveyard_.clear();
    for (const std::shared_ptr<Token>& piece : parked) {
        seam_.let_go_if_dragged(*piece);
        run_.stage().play(Cue{PieceFreedCue{piece->handle()}, false});
    }
}

}  // namespace tierfall
