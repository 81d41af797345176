// The run's 4 by 4 board: a grid of pieces and, laid over it, a grid of board effects.
//
// The board answers every question about places (which piece stands on a cell, which cells are
// empty, neighbours, corners, centres, which pieces match a name, tier, tag or ingredient),
// always in reading order: rows from the top, each row from column 0 to 3. That is the order of
// the whole run: listeners, scans, buffs and saves all walk the board in it. The neighbours of a
// cell come in the order right, left, below, above; diagonal cells are no neighbours.
//
// The board owns the pieces that stand on it; the token factory is the usual caller that places
// and removes them and keeps each piece's `_index` in step with its cell. Screen geometry (which
// cell lies under the pointer, the focus squares) is the view's: the rules speak in cells only.
//
// A board effect is a mark left on a cell that acts on the next piece placed there: a `Mark`
// costs the player a heart, an `Enchantment` makes the piece fire all its hooks twice. At most
// one effect stands on a cell. Enchantments fade at the end of every turn; marks wait for a
// piece.
//
// The run keeps the board in a shared owner: pieces name it as their holder by handle.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/core/board_effect.hpp"
#include "rules/core/board_index.hpp"
#include "rules/core/board_save.hpp"
#include "rules/core/log_fields.hpp"
#include "base/random.hpp"
#include "rules/core/runner_seams.hpp"
#include "rules/core/tags.hpp"
#include "rules/core/token.hpp"

namespace tierfall {

class RunContext;

// What the board's effects need of the run object beyond RunContext.
class BoardRunSeam {
public:
    virtual ~BoardRunSeam() = default;
    // The player's hearts, 0 to 4.
    virtual int health() const = 0;
    // Sets the hearts (clamped to 0..4) with their cues; at 0 the run is lost.
    virtual void change_health(int value) = 0;
    // The run has been won or lost: nothing further of the chain happens.
    virtual bool is_finished() const = 0;
    // The enemy holder's record of what last cost the player a heart (shown when the run is lost).
    virtual void set_last_enemy(std::string_view name) = 0;
    // The persistents tagged `enemy_attack` act, one after another.
    virtual void persistents_enemy_attack() = 0;
    // A line of the run log, by its format key.
    virtual void log(std::string_view format, LogFields fields) = 0;
};

// The answer about one cell: what it holds (a piece or an effect), nothing, or no answer at all
// because the cell is off the board.
template <typename T>
class CellContent {
public:
    static CellContent off_board() { return CellContent(false, nullptr); }
    static CellContent holding(std::shared_ptr<T> held) { return CellContent(true, std::move(held)); }

    bool is_off_board() const { return !on_board_; }
    // On the board and holding nothing.
    bool is_empty() const { return on_board_ && !held_; }
    // What the cell holds; null when it is empty or off the board.
    const std::shared_ptr<T>& get() const { return held_; }
    T* operator->() const { return held_.get(); }
    explicit operator bool() const { return held_ != nullptr; }

private:
    CellContent(bool on_board, std::shared_ptr<T> held) : on_board_(on_board), held_(std::move(held)) {}
    bool on_board_;
    std::shared_ptr<T> held_;
};

// What a scan of the board looks for.
class TokenScan {
public:
    enum class Type : std::uint8_t {
        token_name,  // the piece's name equals the value
        tier,        // the piece's tier equals the value
        tag,         // the piece's kind carries the tag
        // The piece's name is the value or one of the dishes made with it (the value is a
        // consumable of the dish table); a "BananaBunch" counts three times as "Banana".
        ingredient,
    };

    static TokenScan name(std::string_view value) { return {Type::token_name, std::string(value), 0, {}}; }
    static TokenScan tier(int value) { return {Type::tier, {}, value, {}}; }
    static TokenScan tag(TAG_TYPES value) { return {Type::tag, {}, 0, value}; }
    static TokenScan ingredient(std::string_view value) { return {Type::ingredient, std::string(value), 0, {}}; }

    Type type;
    std::string text;
    int tier_value = 0;
    TAG_TYPES tag_value{};
};

using PieceList = std::vector<std::shared_ptr<Token>>;

class Board final : public TokenHolder, public BoardSeam, public std::enable_shared_from_this<Board> {
public:
    static constexpr int kSize = 4;
    static constexpr std::size_t kCells = 16;
    static constexpr std::array<BoardIndex, 4> corners = {{{0, 0}, {0, 3}, {3, 0}, {3, 3}}};
    static constexpr std::array<BoardIndex, 4> centres = {{{1, 1}, {1, 2}, {2, 1}, {2, 2}}};

    // All three outlive the board.
    Board(RunContext& run, RandomGenerator& random, BoardRunSeam& seam);
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    static std::shared_ptr<Board> create(RunContext& run, RandomGenerator& random, BoardRunSeam& seam) {
        return std::make_shared<Board>(run, random, seam);
    }
    Handle<TokenHolder> holder_handle() { return Handle<TokenHolder>(weak_from_this().lock()); }

    // ---- Cells ------------------------------------------------------------------------------

    // The sixteen cells in reading order; an empty cell is null. The storage lives as long as
    // the board (the run's `board_cells`).
    std::span<const std::shared_ptr<Token>> cells() const { return grid_map_; }
    static bool is_within_board_index(BoardIndex cell) { return cell.on_board(); }
    // The piece on the cell, nothing for an empty cell, or off-board.
    CellContent<Token> get_token(BoardIndex cell) const;
    static bool is_on_corner(BoardIndex cell);
    static bool is_on_centre(BoardIndex cell);

    // ---- Pieces -----------------------------------------------------------------------------

    // Puts the piece on the cell and gives it the cell as `_index`. The cell is not tested (the
    // caller empties it first); a cell off the board is refused (false) and nothing changes.
    bool place_token(std::shared_ptr<Token> piece, BoardIndex cell);
    // Empties the piece's cell, only when the piece's own cell is on the board and holds this
    // very piece; otherwise false and nothing changes.
    bool clear_cell_of(const Token& piece);
    // The piece rests at its cell's centre; with `instant` it stands there at once.
    void return_home(Token& piece, bool instant);

    // As a holder: a piece leaving for the graveyard frees its cell.
    HolderKind holder_kind() const override { return HolderKind::board; }
    void return_home(Token& piece) override { return_home(piece, false); }
    void remove_token(Token& piece) override { clear_cell_of(piece); }

    // The pieces in reading order; without `include_consumeables` the consumables and
    // ingredients are left out, with `only_active` the exhausted pieces.
    PieceList get_ordered_tokens(bool include_consumeables = true, bool only_active = false) const;
    std::vector<BoardIndex> get_empty_spots() const;
    // None when the board is full; otherwise the empty cells are shuffled with the run's
    // generator and the first is taken.
    std::optional<BoardIndex> get_random_empty_index();

    // The neighbours on the board, in the order right, left, below, above; none for a cell off
    // the board.
    static std::vector<BoardIndex> get_adjacent_indexes(BoardIndex cell);
    // Whether b is a neighbour of a; false when either is off the board.
    static bool are_adjacent(BoardIndex a, BoardIndex b);
    // The pieces on the neighbours, in neighbour order; consumables and ingredients are left out
    // unless asked for.
    PieceList get_adjacent_tokens(BoardIndex cell, bool include_consumeables = false) const;
    std::vector<BoardIndex> get_adjacent_empty_indexes(BoardIndex cell) const;

    // The matching pieces in reading order, without those in `blacklist` (and, with
    // `only_active`, without the exhausted ones).
    PieceList scan_tokens(const TokenScan& scan, const std::vector<const Token*>& blacklist = {},
                          bool only_active = false) const;

    // The board's listeners, appended to `out` in reading order (consumables included): every
    // piece whose kind carries `passive` or `end_passive`, and every piece whose kind carries
    // `countdown` while the kind's ability is active.
    void collect_listeners(ListenerList& out) const;

    // Presentation: marks the cells of these pieces (none: restores all and fades out), and the
    // picture of the piece about to be placed (empty: hidden).
    void highlight_tokens(const std::optional<PieceList>& pieces);
    void set_place_picture(std::string icon);

    // The record of every piece, consumables included, in reading order; each carries its cell.
    BoardTokensSave save_board() const {
        BoardTokensSave saved;
        save_board(saved);
        return saved;
    }
    // The same records written over `saved`: a record already there keeps its storage.
    void save_board(BoardTokensSave& saved) const;
    // Makes a fresh piece for each record, in order, which loads itself (finding its kind's
    // reference, so the tier cards and references must be loaded first) and is placed on its
    // recorded cell with no trigger and no appear event, resting there at once. A record whose
    // cell is off the board or already taken is left out with a console line, never placed over
    // another piece.
    void load_board(const BoardTokensSave& saved);

    // ---- Effects ----------------------------------------------------------------------------

    // A new effect on the cell; refused (false) when the cell is off the board or already holds
    // an effect.
    bool add_effect(Effect::TYPES type, BoardIndex cell);
    // The effect on the cell, nothing, or off-board.
    CellContent<Effect> check_effect(BoardIndex cell) const;
    // The cells without an effect in reading order; with `only_empty` only those that also hold
    // no piece.
    std::vector<BoardIndex> get_effect_locations(bool only_empty = false) const;
    // Lets the effect on the cell die, if there is one.
    void remove_effect(BoardIndex cell);
    // Every effect but a Mark dies (at the end of a turn, just before the turn-end event).
    void perish_effects() override;
    // The effect on the cell, if any, acts on the piece just placed there: a Mark costs a heart
    // and dies; an Enchantment queues two `all` triggers of the piece in front and dies, unless
    // the piece is an enemy, a consumable or an ingredient, which leaves it standing.
    void resolve_effect(BoardIndex cell, Token& piece);

    // One pair (type position, cell) per effect, in reading order.
    EffectsSave save_effects() const;
    // `add_effect` for each pair; a type outside the list is left out with a console line.
    void load_effects(const EffectsSave& saved);

private:
    // The cell is free as soon as the dying begins; the dying animation starts unless it has.
    void die(const std::shared_ptr<Effect>& effect, BoardIndex cell);
    void cue(CueBody body, bool wait = false);
    static std::size_t slot(BoardIndex cell) { return static_cast<std::size_t>(cell.reading_position()); }

    RunContext& run_;
    RandomGenerator& random_;
    BoardRunSeam& seam_;
    std::array<std::shared_ptr<Token>, kCells> grid_map_{};
    std::array<std::shared_ptr<Effect>, kCells> effects_map_{};
};

}  // namespace tierfall
