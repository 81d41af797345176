// The token factory: creates pieces, puts them on the board, and carries out what happens to a
// piece when an event is performed (triggers, transformations, buffs, merges, consumption and
// combination, removal and destruction). It also holds the special kinds the player has not yet
// discovered, cues the pop and buff sounds, and offers the random "helpful" action that several
// abilities share.
//
// Every operation acts at once and queues its follow-up events through the run's insertion rule:
// in front (behind the leading events that must not be overtaken) or at the end. Where the game
// would wait for an animation, the operation hands the Stage a waiting cue and goes on.
//
// The factory owns no piece: pieces belong to their holders (the board, the spawner, a card, the
// graveyard). Nothing of it is saved; discovered names go to the progression at once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/core/board.hpp"
#include "rules/core/cards.hpp"
#include "rules/core/event.hpp"
#include "rules/core/manifest.hpp"
#include "rules/core/spawner.hpp"
#include "rules/core/token.hpp"
#include "rules/core/tokens_run_seam.hpp"

namespace tierfall {

class RunContext;

class Tokens final : public TokenFactorySeam {
  public:
    // Consumed pieces of these kinds count in the history's "StrawberriesAndBananas".
    static constexpr std::array<std::string_view, 6> strawberries_and_bananas = {
        "Strawberry", "GoldenStrawberry", "Banana", "BananaBread", "GreenBanana", "Chili"};
    static constexpr const std::array<std::string_view, 8>& basic_tokens = Manifest::basics;

    // `undiscovered` is the catalogue's undiscovered content for the player's discovered tokens
    // (Manifest::get_undiscovered_tokens). Both outlive the factory.
    Tokens(RunContext& run, TokensRunSeam& seam, std::vector<std::string> undiscovered);
    Tokens(const Tokens&) = delete;
    Tokens& operator=(const Tokens&) = delete;

    // The holders the factory works with; all outlive it. Call once, before any other operation.
    void link(Board& board, Cards& cards, Spawner& spawner, Graveyard& graveyard);

    const std::vector<std::string>& undiscovered_tokens() const { return undiscovered_tokens_; }

    // ---- Creation and placement ---------------------------------------------------------------

    // The board's listeners in reading order, consumables included.
    PieceList get_all_passive_and_countdown_tokens() const;
    // A blank piece in this run (for loading).
    std::shared_ptr<Token> instantiate_token();
    // A new piece with an ability object of its own, placed at once (its appearance queued, no
    // created trigger) and shown with "Spawn". For challenge rules that start with fixed pieces.
    void create_token_manual(std::string_view name, BoardIndex cell, int tier = 0);
    // Creates a piece from `what`: a piece (a copy, keeping its countdowns), the spawner (a copy
    // of its piece), a tier (a piece of that tier's card; above 8 counts as 8, below 1 gives
    // nothing), a name ("Fruit" and "Ingredient" drawn from the set's lists; any name by its
    // spawnable reference), or nothing. The piece takes the cell at once. With `no_events` it is
    // placed straight away (its triggers queued unless `silent`) and none is returned; otherwise
    // its place event is queued in front, marked not to be overtaken, and the piece is returned.
    std::shared_ptr<Token> create_token(const Subject& what, BoardIndex cell,
                                        bool no_events = false, bool silent = false,
                                        const Subject& source = {});
    // Puts the piece on the cell (its old holder forgets it; the cell is not tested). Unless
    // `no_triggers`: a created piece of a kind tagged `created` gets its created trigger in
    // front, then the piece appears.
    void place_token(const std::shared_ptr<Token>& piece, BoardIndex cell, bool created = false,
                     bool no_triggers = false);
    // The piece's first-appear hook; its appear event in front; the effect event of its cell at
    // the end; the appear trigger at the end unless one is queued for it already.
    void appear_token(Token& piece);

    // ---- Leaving play ---------------------------------------------------------------------------

    // Parks the piece in the graveyard.
    void remove_token(Token& piece);
    // Queues the destroy trigger ahead of the kill (both in front), marks the piece dead, plays
    // its dying and parks it. A dead piece is left alone.
    void destroy_token(Token& piece);
    // The name joins the history's "Deaths".
    void kill_token(Token& piece);

    // ---- What happens to a piece ------------------------------------------------------------

    // Carries out a trigger of the piece (the trigger performer calls it with the event's
    // payload, cause, amount, force flag, source and second piece).
    void trigger_token(Token& piece, TRIGGER_TYPES trigger_type, const EventPtr& cause = nullptr,
                       std::int64_t amount = 0, bool forced = false, const Subject& source = {},
                       Token* second = nullptr);
    // Turns the piece (or the spawner's piece) into the new kind: a name means its spawnable
    // reference, the spawner the spawner's piece, a whole number that tier's card token, a piece
    // that piece. A piece on a card is left alone; an untransformable kind refuses.
    void transform_token(const Subject& piece, const Subject& new_kind, const Subject& source = {});
    void transform_token(Token& piece, const std::shared_ptr<Token>& kind) override;
    // A still undiscovered name leaves the list and goes to the progression.
    void check_discover_token(std::string_view name);
    // Applies one buff (`second` true: a level change lowers).
    void buff_token(Token& piece, std::int64_t amount, BUFF_TYPES buff_type,
                    const Subject& source = {}, bool silent = false, const Subject& second = {});
    // The moving piece is merged onto the other one.
    void merge_token(Token& moving, Token& onto, bool absorbed = false);
    void consume_token(Token& consuming, Token& consumed, bool keep = false, bool animate = true);
    void combine_token(Token& consuming, Token& consumed, bool keep = false, bool animate = true);
    void callback_token(Token& piece, const Subject& payload) { piece.callback(payload); }
    void remove_highlights();
    void play_pop_sound();
    void play_buff_sound();
    // One of five helpful actions drawn at random, for a piece, persistent or enemy.
    void do_something_helpful(const Subject& source);

    // ---- The create performer ---------------------------------------------------------------

    // Carries out a create event: the wished cell, or a random empty one when it is none or
    // taken; on a full board a post_create that reports what was not created (and how many)
    // and the event's remaining repetitions dropped.
    void perform_create(const EventPtr& event);

    // The piece waiting in the spawner, or null.
    std::shared_ptr<Token> spawner_token() override;

  private:
    std::shared_ptr<Token> resolve_creation(const Subject& what, bool& keep_countdowns);
    std::shared_ptr<Token> resolve_kind(const Subject& new_kind);
    Handle<TokenHolder> board_holder() const;
    void change_level(Token& piece, std::int64_t amount, BUFF_TYPES buff_type,
                      const Subject& source, bool lowering);
    void log_trigger(Token& piece, TRIGGER_TYPES trigger_type, std::int64_t amount,
                     const Subject& source);
    void queue(std::vector<EventPtr> events, const InsertAt& at);
    void cue(CueBody body, bool wait = false);

    RunContext& run_;
    TokensRunSeam& seam_;
    Board* board_ = nullptr;
    Cards* cards_ = nullptr;
    Spawner* spawner_ = nullptr;
    Graveyard* graveyard_ = nullptr;
    std::vector<std::string> undiscovered_tokens_;
    // The set's sports, shuffled in place by every practice draw.
    std::vector<std::string> sports_;
};

// A piece, or the spawner's piece when the subject is the spawner; null for anything else or a
// freed piece.
std::shared_ptr<Token> piece_of(const Subject& subject, Spawner* spawner);

}  // namespace tierfall
