// The three holders of pieces beside the board: the spawner, which holds the next piece the
// player can place; the trash, a drop area; and the graveyard, where every piece that leaves
// play waits until the action is over.
//
// The spawner draws tier numbers from a cycling deck: every drawn number goes to the discard,
// and an empty deck is refilled from the whole discard and shuffled with the run's generator.
// The tier cards make the piece of the drawn tier. Outside the instant between taking its piece
// and the refill, the spawner always holds one piece.
//
// A parked piece stays a valid object until the end of the action in which it left play: events
// still queued for it find it, and its hooks may still queue events with it as their source.
// `cull` frees them all; handles to them then report them gone.
//
// The run keeps each holder in a shared owner: pieces name their holder by handle.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "rules/core/token.hpp"
#include "rules/core/token_save.hpp"

namespace tierfall {

class Cards;
class RunContext;
class TokensRunSeam;

class Spawner final : public TokenHolder, public std::enable_shared_from_this<Spawner> {
  public:
    // While one of these waits in the spawner, the run screen shows its warning vignette.
    static constexpr std::array<std::string_view, 2> enemy_tokens = {"Fire", "Microbe"};
    // The discard a run starts with: fifteen 1s, then four 2s.
    static std::vector<int> starting_discard();

    // All three outlive the spawner.
    Spawner(RunContext& run, TokensRunSeam& seam, Cards& cards);
    Spawner(const Spawner&) = delete;
    Spawner& operator=(const Spawner&) = delete;

    static std::shared_ptr<Spawner> create(RunContext& run, TokensRunSeam& seam, Cards& cards) {
        return std::make_shared<Spawner>(run, seam, cards);
    }

    // The piece waiting to be placed.
    std::shared_ptr<Token> token;
    // Tier numbers still to draw, drawn from the front. Other parts may add numbers or change
    // entries; the saver stores and restores both lists as they are.
    std::vector<int> deck;
    // Tier numbers already drawn.
    std::vector<int> discard = starting_discard();

    // The next tier number: an empty deck first takes the whole discard and is shuffled. None
    // when the deck and the discard are both empty.
    std::optional<int> draw_next_to_spawn();
    // Makes the next piece unless one is waiting: one time in three the "TrashOrTreasure"
    // persistent, when held, may supply it; otherwise the tier cards make a piece of the drawn
    // tier. It rests at the spawner's spot, plays "Spawn", and a spawn event (source type
    // `comp`) is queued at the end, to run with the chain in progress or the next one. Drawn
    // numbers that give no piece (a tier below 1) are passed over; when no number of the cycle
    // gives one, the spawner stays empty with a console line.
    void spawn_token();

    // As a holder: the waiting piece was taken, so the next one is made at once. A piece that is
    // not the waiting one (a copy that still names the spawner) changes nothing.
    HolderKind holder_kind() const override { return HolderKind::spawner; }
    void return_home(Token& piece) override;
    void remove_token(Token& piece) override;

    // Shows or hides the spawner's highlight.
    void highlight(bool flag);
    // The warning vignette shows while the waiting piece is one of `enemy_tokens`.
    bool shows_warning() const;

    // The record of the waiting piece; none while the spawner is empty.
    std::optional<TokenSave> save_spawner() const {
        std::optional<TokenSave> saved;
        save_spawner(saved);
        return saved;
    }
    // The same record written over `saved`: a record already there keeps its storage.
    void save_spawner(std::optional<TokenSave>& saved) const;
    // A fresh piece loads the record (finding its kind's reference, so the references must be
    // loaded first), rests at the spawner's spot and becomes the waiting piece.
    void load_spawner(const TokenSave& saved);

    Handle<TokenHolder> holder_handle() { return Handle<TokenHolder>(weak_from_this().lock()); }

  private:
    std::shared_ptr<Token> make_next_token();
    void cue(CueBody body, bool wait = false);

    RunContext& run_;
    TokensRunSeam& seam_;
    Cards& cards_;
};

// A drop area that only reports the pointer; a piece released over it goes back to its place.
class Trash final : public TokenHolder {
  public:
    explicit Trash(RunContext& run) : run_(run) {}
    HolderKind holder_kind() const override { return HolderKind::trash; }
    void return_home(Token& piece) override;
    void remove_token(Token&) override {}

  private:
    RunContext& run_;
};

class Graveyard final : public TokenHolder, public std::enable_shared_from_this<Graveyard> {
  public:
    // Both outlive the graveyard.
    Graveyard(RunContext& run, TokensRunSeam& seam) : run_(run), seam_(seam) {}
    Graveyard(const Graveyard&) = delete;
    Graveyard& operator=(const Graveyard&) = delete;

    static std::shared_ptr<Graveyard> create(RunContext& run, TokensRunSeam& seam) {
        return std::make_shared<Graveyard>(run, seam);
    }

    // Parks a piece that leaves play: it joins the list (once), its old holder forgets it, the
    // graveyard becomes its holder and it is hidden. It keeps its last cell as `_index`.
    void park(const std::shared_ptr<Token>& piece);
    // Frees every parked piece in the order parked (letting go of a dragged one first) and
    // empties the list. Called at the end of every action.
    void cull();
    // The parked pieces, in the order they were parked.
    const std::vector<std::shared_ptr<Token>>& graveyard() const { return graveyard_; }

    // As a holder: a parked piece is hidden and never taken back.
    HolderKind holder_kind() const override { return HolderKind::graveyard; }
    void return_home(Token& piece) override;
    void remove_token(Token&) override {}

    Handle<TokenHolder> holder_handle() { return Handle<TokenHolder>(weak_from_this().lock()); }

  private:
    RunContext& run_;
    TokensRunSeam& seam_;
    std::vector<std::shared_ptr<Token>> graveyard_;
};

}  // namespace tierfall
