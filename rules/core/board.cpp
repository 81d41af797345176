/*
 * Keeps the board's pieces and effects in two parallel maps, one slot per cell in reading order,
 * and answers searches over them. What the player sees follows as cues sent to the stage, while
 * resolve_effect passes an effect's outcome to the run, either directly through the seam or as
 * queued events. A piece's `_index` has to agree with the slot that holds it; place_token sets
 * both together. Saved pieces and effects are restored through the same placing methods that play
 * uses.
 */
#include "rules/core/board.hpp"

#include <algorithm>

#include "base/console.hpp"
#include "rules/core/dishes.hpp"
#include "rules/core/run_context.hpp"
#include "rules/core/utils.hpp"

namespace tierfall {

std::string_view to_string(Effect::TYPES type) {
    switch (type) {
        case Effect::TYPES::Mark:
            return "Mark";
        case Effect::TYPES::Enchantment:
            return "Enchantment";
    }
    return "Mark";
}

std::optional<Effect::TYPES> effect_type_from_position(std::int64_t position) {
    // The range is checked before the cast, so a damaged save cannot produce a value outside the
    // enumeration.
    if (position < 0 || position >= static_cast<std::int64_t>(Effect::kTypeCount)) return std::nullopt;
    return static_cast<Effect::TYPES>(position);
}

namespace {

bool is_food_or_ingredient(const Token& piece) {
    return piece.has_tag(TAG_TYPES::consumeable) || piece.has_tag(TAG_TYPES::combineable);
}

bool in_list(const std::vector<const Token*>& list, const Token* piece) {
    return std::find(list.begin(), list.end(), piece) != list.end();
}

}  // namespace

Board::Board(RunContext& run, RandomGenerator& random, BoardRunSeam& seam)
    : run_(run), random_(random), seam_(seam) {}

void Board::cue(CueBody body, bool wait) {
    run_.stage().show(std::move(body), wait);
}

// ---- Cells ---------------------------------------------------------------------------------------

CellContent<Token> Board::get_token(BoardIndex cell) const {
    // Off the board and empty are different answers, so callers can tell a bad cell from a free
    // one.
    if (!cell.on_board()) return CellContent<Token>::off_board();
    return CellContent<Token>::holding(grid_map_[slot(cell)]);
}

bool Board::is_on_corner(BoardIndex cell) {
    return std::find(corners.begin(), corners.end(), cell) != corners.end();
}

bool Board::is_on_centre(BoardIndex cell) {
    return std::find(centres.begin(), centres.end(), cell) != centres.end();
}

// ---- Pieces --------------------------------------------------------------------------------------

bool Board::place_token(std::shared_ptr<Token> piece, BoardIndex cell) {
    if (!piece || !cell.on_board()) return false;
    // The index is written before the move, which leaves `piece` null. An occupant of the cell
    // would be replaced without notice, so callers check first where that matters, as load_board
    // does.
    piece->_index = cell;
    grid_map_[slot(cell)] = std::move(piece);
    return true;
}

// Compares addresses, so a piece whose cell has since gone to another cannot remove the newcomer.
// The piece keeps its `_index`. If the board held the last reference, the piece is destroyed here,
// and the caller must not use it afterwards.
bool Board::clear_cell_of(const Token& piece) {
    const BoardIndex cell = piece._index;
    if (!cell.on_board() || grid_map_[slot(cell)].get() != &piece) return false;
    grid_map_[slot(cell)].reset();
    return true;
}

void Board::return_home(Token& piece, bool instant) {
    if (run_.stage().reads_cues()) cue(PieceHomeCue{piece.handle(), piece._index, instant});
}

// The result follows reading order. Its shared pointers keep the pieces alive even if the board
// changes while the caller walks the list.
PieceList Board::get_ordered_tokens(bool include_consumeables, bool only_active) const {
    PieceList pieces;
    for (const auto& piece : grid_map_) {
        if (!piece) continue;
        if (!include_consumeables && is_food_or_ingredient(*piece)) continue;
        if (only_active && !piece->_active) continue;
        pieces.push_back(piece);
    }
    return pieces;
}

std::vector<BoardIndex> Board::get_empty_spots() const {
    std::vector<BoardIndex> empty;
    for (std::size_t i = 0; i < kCells; ++i)
        if (!grid_map_[i]) empty.push_back(BoardIndex::from_reading_position(static_cast<int>(i)));
    return empty;
}

std::optional<BoardIndex> Board::get_random_empty_index() {
    std::vector<BoardIndex> empty = get_empty_spots();
    if (empty.empty()) return std::nullopt;
    // The whole list is shuffled and its first cell taken; drawing in another way would give other
    // cells from the same generator state. A full board returns earlier and draws nothing.
    random_.shuffle(empty);
    return empty.front();
}

std::vector<BoardIndex> Board::get_adjacent_indexes(BoardIndex cell) {
    std::vector<BoardIndex> neighbours;
    if (!cell.on_board()) return neighbours;
    // Diagonals do not count. The order is fixed: next column, previous column, next row, previous
    // row, and the adjacent-piece and empty-cell searches return their results in it.
    const BoardIndex candidates[] = {{cell.column + 1, cell.row},
                                     {cell.column - 1, cell.row},
                                     {cell.column, cell.row + 1},
                                     {cell.column, cell.row - 1}};
    for (const BoardIndex& candidate : candidates)
        if (candidate.on_board()) neighbours.push_back(candidate);
    return neighbours;
}

// A cell is not adjacent to itself, nor to one that touches it only at a corner.
bool Board::are_adjacent(BoardIndex a, BoardIndex b) {
    if (!a.on_board() || !b.on_board()) return false;
    const std::vector<BoardIndex> neighbours = get_adjacent_indexes(a);
    return std::find(neighbours.begin(), neighbours.end(), b) != neighbours.end();
}

PieceList Board::get_adjacent_tokens(BoardIndex cell, bool include_consumeables) const {
    PieceList pieces;
    for (const BoardIndex& neighbour : get_adjacent_indexes(cell)) {
        const auto& piece = grid_map_[slot(neighbour)];
        if (!piece) continue;
        if (!include_consumeables && is_food_or_ingredient(*piece)) continue;
        pieces.push_back(piece);
    }
    return pieces;
}

std::vector<BoardIndex> Board::get_adjacent_empty_indexes(BoardIndex cell) const {
    std::vector<BoardIndex> empty;
    for (const BoardIndex& neighbour : get_adjacent_indexes(cell))
        if (!grid_map_[slot(neighbour)]) empty.push_back(neighbour);
    return empty;
}

// Returns matches in reading order. One piece can appear several times, so the size of the result
// is a count for the rules and not always the number of different pieces. Pieces in the blacklist
// are matched by address, not by name.
PieceList Board::scan_tokens(const TokenScan& scan, const std::vector<const Token*>& blacklist,
                             bool only_active) const {
    PieceList found;
    // Looked up once before the loop; it stays null when the scan is of another type, and a null
    // row matches no dish.
    const DishRow* dishes = scan.type == TokenScan::Type::ingredient ? dish_row(scan.text) : nullptr;
    for (const auto& piece : grid_map_) {
        if (!piece) continue;
        if (only_active && !piece->_active) continue;
        if (in_list(blacklist, piece.get())) continue;
        const std::string& name = piece->_token_name;
        switch (scan.type) {
            case TokenScan::Type::token_name:
                if (name == scan.text) found.push_back(piece);
                break;
            case TokenScan::Type::tier:
                if (piece->_tier == scan.tier_value) found.push_back(piece);
                break;
            case TokenScan::Type::tag:
                if (piece->has_tag(scan.tag_value)) found.push_back(piece);
                break;
            case TokenScan::Type::ingredient: {
                // An ingredient is also found in the dishes listed for it. A board with one Banana
                // and one BananaBunch, neither of them listed as a dish of Banana, gives four
                // entries: one for the first and three for the second.
                const bool made_with = dishes && std::find(dishes->dishes.begin(), dishes->dishes.end(),
                                                           name) != dishes->dishes.end();
                if (name == scan.text || made_with) {
                    found.push_back(piece);
                } else if (scan.text == "Banana" && name == "BananaBunch") {
                    // A bunch counts as three bananas for everything that counts bananas.
                    found.insert(found.end(), 3, piece);
                }
                break;
            }
        }
    }
    return found;
}

// Appends to `out` without clearing it, in reading order. Passive and end-passive kinds listen at
// all times, countdown kinds only while the kind is active, and pieces without an ability are
// skipped.
void Board::collect_listeners(ListenerList& out) const {
    for (const auto& piece : grid_map_) {
        if (!piece || !piece->_token_ability) continue;
        const TokenAbility& kind = *piece->_token_ability;
        // This runs for every queued event: one test of the kind's tag mask.
        static constexpr std::uint64_t kAlwaysListening = mask_of({TAG_TYPES::passive, TAG_TYPES::end_passive});
        if (kind._tags.contains_any(kAlwaysListening) || (kind._active && kind._tags.contains(TAG_TYPES::countdown)))
            out.push_back(piece);
    }
}

void Board::highlight_tokens(const std::optional<PieceList>& pieces) {
    BoardHighlightCue highlight;
    // No list and an empty list differ: without a list `cells` stays unset, while an empty list
    // sends a set of cells with nothing in it.
    if (pieces) {
        highlight.cells.emplace();
        for (const auto& piece : *pieces)
            if (piece && piece->_index.on_board()) highlight.cells->push_back(piece->_index);
    }
    cue(std::move(highlight));
}

void Board::set_place_picture(std::string icon) {
    cue(PlacePreviewCue{std::move(icon)});
}

void Board::save_board(BoardTokensSave& saved) const {
    refill_records(saved, grid_map_, [](const Token& piece, TokenSave& record) { piece.save_token(record, false); });
}

void Board::load_board(const BoardTokensSave& saved) {
    for (const TokenSave& record : saved) {
        const BoardIndex cell = record._index;
        // The first record for a cell wins. If two records name the same cell, the second is
        // reported and left out, and loading goes on with the rest.
        if (!cell.on_board() || grid_map_[slot(cell)]) {
            console_line("Saved board piece \"" + record._token_name + "\" at (" +
                         std::to_string(cell.column) + ", " + std::to_string(cell.row) + ") " +
                         (cell.on_board() ? "shares a cell with another piece" : "is off the board") +
                         "; left out");
            continue;
        }
        auto piece = Token::create(&run_);
        // The run and the source are set before the record is loaded, and the piece is placed
        // before return_home, whose cue reads `_index`.
        piece->source = holder_handle();
        piece->load_token(record, false);
        place_token(piece, cell);
        return_home(*piece, true);
        piece->idle();
    }
}

// ---- Effects -------------------------------------------------------------------------------------

bool Board::add_effect(Effect::TYPES type, BoardIndex cell) {
    // A cell holds one effect at most; a second is refused, not swapped in, and the first stays.
    if (!cell.on_board() || effects_map_[slot(cell)]) return false;
    effects_map_[slot(cell)] = std::make_shared<Effect>(type);
    cue(BoardEffectCue{cell, std::string(to_string(type)), BoardEffectCue::Change::placed});
    return true;
}

CellContent<Effect> Board::check_effect(BoardIndex cell) const {
    if (!cell.on_board()) return CellContent<Effect>::off_board();
    return CellContent<Effect>::holding(effects_map_[slot(cell)]);
}

// Lists cells that have no effect yet, not cells that have one. With `only_empty`, cells under a
// piece are left out too.
std::vector<BoardIndex> Board::get_effect_locations(bool only_empty) const {
    std::vector<BoardIndex> free;
    for (std::size_t i = 0; i < kCells; ++i) {
        if (effects_map_[i]) continue;
        if (only_empty && grid_map_[i]) continue;
        free.push_back(BoardIndex::from_reading_position(static_cast<int>(i)));
    }
    return free;
}

void Board::die(const std::shared_ptr<Effect>& effect, BoardIndex cell) {
    if (!effect) return;
    // The cell is freed only if it still holds this effect, so one placed there in the meantime
    // survives.
    if (cell.on_board() && effects_map_[slot(cell)] == effect) effects_map_[slot(cell)].reset();
    // The flag makes the dying cue go out once, even if die is called again or the effect was
    // marked dead beforehand.
    if (!effect->dead) {
        effect->dead = true;
        cue(BoardEffectCue{cell, std::string(to_string(effect->type)), BoardEffectCue::Change::dying});
    }
}

void Board::remove_effect(BoardIndex cell) {
    if (!cell.on_board()) return;
    // This must be a copy: die takes a reference, and one to the slot itself would turn null when
    // die resets that slot, just before the effect is read again.
    const auto effect = effects_map_[slot(cell)];
    die(effect, cell);
}

// Marks stay on the board; every other type is removed.
void Board::perish_effects() {
    for (std::size_t i = 0; i < kCells; ++i) {
        const auto effect = effects_map_[i];
        if (effect && effect->type != Effect::TYPES::Mark)
            die(effect, BoardIndex::from_reading_position(static_cast<int>(i)));
    }
}

// Lets the effect under a piece act on it. A Mark strikes whatever the piece is; an Enchantment
// waits for a suitable one.
void Board::resolve_effect(BoardIndex cell, Token& piece) {
    if (!cell.on_board()) return;
    // Held here: the effect lives until it has finished acting, even once its cell is free.
    const std::shared_ptr<Effect> effect = effects_map_[slot(cell)];
    if (!effect) return;
    const std::string type_name(to_string(effect->type));

    switch (effect->type) {
        case Effect::TYPES::Mark: {
            seam_.set_last_enemy("Mark");
            seam_.log("LOG_FORMAT_ATTACKED_YOU",
                      {{"{SRC}", Utils::get_base_name(run_.translate("EFFECT_MARK"))}, {"{PWR}", "1"}});
            // Marked dead here so that its dying cue comes before the attack cue. The die call at
            // the end then only frees the cell and sends no second cue.
            effect->dead = true;
            cue(BoardEffectCue{cell, type_name, BoardEffectCue::Change::dying});
            cue(BoardEffectCue{cell, type_name, BoardEffectCue::Change::attack}, true);
            // The new total is passed, not the difference: with 3 health the call gets 2.
            seam_.change_health(seam_.health() - 1);
            // The last heart ends the run at once: nobody reacts to it any more.
            if (!seam_.is_finished()) seam_.persistents_enemy_attack();
            die(effect, cell);
            return;
        }
        case Effect::TYPES::Enchantment: {
            // Returning without die leaves the Enchantment in its cell for a later piece.
            if (piece.has_tag(TAG_TYPES::enemy) || is_food_or_ingredient(piece)) return;
            seam_.log("LOG_FORMAT_TRIGGERED",
                      {{"{SRC}", Utils::get_base_name(run_.translate("EFFECT_ENCHANTMENT"))},
                       {"{DST}", piece.get_local_name()}});
            // The piece is both the event's primary and its source, so it is triggered as if by
            // its own appearance.
            EventPtr first = make_event(SOURCE_TYPES::appear, TYPES::trigger);
            first->_payload = TRIGGER_TYPES::all;
            first->_primary = piece.as_subject();
            first->_source_token = piece.as_subject();
            first->_animate = false;
            // The clone is taken after all fields are set, so both events are alike and the piece
            // is triggered twice. They go in together at the front, ahead of events already
            // queued.
            EventPtr second = first->clone();
            run_.add_event({std::move(first), std::move(second)}, InsertAt::front());
            die(effect, cell);
            return;
        }
    }
}

// The type is saved as its number, so the order of the enumerators is part of the save format:
// reordering them would change what old saves mean.
EffectsSave Board::save_effects() const {
    EffectsSave saved;
    for (std::size_t i = 0; i < kCells; ++i)
        if (const auto& effect = effects_map_[i])
            saved.push_back({static_cast<int>(effect->type), BoardIndex::from_reading_position(static_cast<int>(i))});
    return saved;
}

void Board::load_effects(const EffectsSave& saved) {
    for (const EffectSave& record : saved) {
        const auto type = effect_type_from_position(record.type);
        if (!type) {
            console_line("Saved board effect of unknown type " + std::to_string(record.type) + "; left out");
            continue;
        }
        // add_effect also refuses cells off the board or already taken; such records are dropped
        // without a console line. Each effect restored sends its placed cue.
        add_effect(*type, record.cell);
    }
}

}  // namespace tierfall
