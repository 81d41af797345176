/*
 * Shows a run and feeds the pointer back into it. Cues from the run's stage reach play() through
 * the paced chain, or directly through at_once() when they answer an input; play() hands them to
 * the flights, the enemy row, the persistents or a branch of its own. Once a frame process()
 * advances the chain, then follow_run() matches the piece views to the board and the spawner, and
 * a dragged view is set last. pointer_event() offers input to the open panels and the buttons
 * before the gesture recogniser, whose result send_to_run() turns into a tap or a queued action.
 * Until attach() there is no run, which is why run_ is tested in so many places.
 */
#include "view/run/run_screen.hpp"

#include <type_traits>
#include <utility>

#include "engine/tween.hpp"
#include "rules/core/token.hpp"
#include "view/run/cue_sounds.hpp"
#include "view/run/flights.hpp"
#include "view/run/style.hpp"
#include "view/run/theme.hpp"

namespace tierfall::view::run {

using engine::Color;
using engine::Rect;
using engine::Vec2;

namespace {

// False for every cue: what the run screen's dispatch falls to when a cue has no place in it.
template <typename>
inline constexpr bool kUnplayedCue = false;

constexpr float kSpawnerReach = 60;  // half the spawner piece's touch square

// The enemy row in the run layout's four places, its bullets landing on the hearts.
EnemyRowLayout enemy_row_layout(const RunLayout& l) {
    // The row's own layout comes first, and just the places and the hearts are replaced. Figures
    // are placed by their centres, so the desktop's first place, 200 square at (560, 150), becomes
    // (660, 250).
    EnemyRowLayout row = EnemyRowLayout::for_layout(l.layout);
    for (std::size_t i = 0; i < row.places.size(); ++i) row.places[i] = l.enemy_places[i].center();
    row.hearts = l.health_bar.center();
    return row;
}

// Flies all of a cue's flights and marks it done.
engine::Task<> fly_and_mark(std::vector<engine::Task<>> flights, std::shared_ptr<bool> done) {
    // The flights and the flag are taken by value because the coroutine outlives the call that
    // started it. The flag is shared with the PlayingCue that polls it, so either side may go
    // first.
    co_await engine::when_all(std::move(flights));
    *done = true;
}

// Plays a cue on the enemy row and marks it done.
engine::Task<> play_and_mark(EnemyRowView* row, Cue cue, std::shared_ptr<bool> done) {
    // The cue is a copy for the same reason: the caller's reference may be gone before the row has
    // finished. The plain row pointer holds because the task is started on that very row.
    co_await row->play(std::move(cue));
    *done = true;
}

}  // namespace

// Builds the node tree, and the order matters in places: the animator and the camera are
// dereferenced to make the enemy row, the info panel and the deck must exist before their signals
// are connected, and `translate` is copied to its users until the last one takes it by move.
// translated_ records whether a translator was given, so that attach() knows whether to lend the
// run's own to the log and the stat eye.
RunScreen::RunScreen(engine::Media& media, engine::Layout layout, Hud::Translate translate)
    : Node("RunScreen"), media_(media), layout_(RunLayout::for_layout(layout)), translated_(static_cast<bool>(translate)) {
    run_background_ = &make_child<RunBackground>(media_, layout);
    world_ = &make_child<engine::Node>("World");
    // Each backdrop is inset by 8 pixels on every side, so a 200 by 200 place shows a 184 by 184
    // square and neighbouring places stay visibly apart.
    for (int i = 0; i < 4; ++i) {
        auto& place = world_->make_child<engine::ColorRect>("EnemyPlace" + std::to_string(i),
                                                    layout_.enemy_places[i].size() - Vec2{16, 16},
                                                    Color{1, 1, 1, 0.06f});
        place.set_position(layout_.enemy_places[i].position() + Vec2{8, 8});
    }
    animator_ = &make_child<Animator>(media_, media_.renderer(), presentation_);
    camera_ = &make_child<Camera>(*world_, layout_.design, presentation_);
    enemy_row_ = &world_->make_child<EnemyRowView>(media_, enemy_row_layout(layout_), presentation_, *animator_,
                                                   *camera_);
    board_view_ = &world_->make_child<BoardView>(media_, layout_, speed_);
    spawner_panel_ = &world_->make_child<engine::ColorRect>("Spawner", layout_.spawner_panel.size(), Color{});
    spawner_panel_->set_position(layout_.spawner_panel.position());
    spawner_highlight_ = &world_->make_child<engine::ColorRect>("SpawnerHighlight", Vec2{RunLayout::kCell, RunLayout::kCell},
                                                        Color{1, 1, 0.55f, 0.55f});
    // spawner_slot is a centre while a ColorRect is placed by its corner, hence the half cell: on
    // the desktop (960, 968) becomes (905, 913).
    spawner_highlight_->set_position(layout_.spawner_slot - Vec2{RunLayout::kCell / 2, RunLayout::kCell / 2});
    spawner_highlight_->set_visible(false);
    world_->make_child<engine::PanelNode>("Trash", media_, layout_.trash, "PanelNeutral");
    auto& bin = world_->make_child<engine::PictureNode>("TrashIcon", media_, layout_.trash.size() * 0.7f);
    bin.set_picture("Trash");
    bin.set_position(layout_.trash.center());
    pieces_ = &world_->make_child<engine::Node>("Pieces");
    persistents_ = &world_->make_child<PersistentsView>(media_, layout, presentation_);
    info_ = &make_child<info::InfoGram>(media_, layout, translate);
    // Over the run screen's panels.
    info_->set_z_index(20);
    info_->pop_sound.connect(connections(), [this] { presentation_->sounds.play(sfx::kPop); });
    hud_ = &world_->make_child<Hud>(media_, layout_, speed_, translate);
    eye_ = &world_->make_child<StatEye>(media_, layout_, translate);
    log_panel_ = &make_child<LogPanel>(media_, layout, translate);
    log_panel_->closed.connect(connections(), [this] { presentation_->sounds.play(sfx::kPress); });
    deck_ = &world_->make_child<DeckView>(media_, layout_, speed_, translate);
    deck_->info().pop_sound.connect(connections(), [this] { presentation_->sounds.play(sfx::kPop); });
    // Outside the shaken world, over everything of the run and its panels.
    wave_info_ = &make_child<WaveInfo>(media_, layout_.layout, std::move(translate));
    wave_info_->set_sounds(&presentation_->sounds);
    // While the wave information shows, the run's panel leaves the market layout closed.
    info_->set_wave_info_open([this] { return wave_info_->is_open(); });
    // The bar decides when the information opens and closes, and these callbacks do the work.
    // Closing it by way of the bar keeps the bar's state, the run's flag and the panel in step.
    wave_bar_.opened = [this] { show_wave_info(); };
    wave_bar_.closed = [this] { hide_wave_info(); };
    // Gives the board and the strip a tint before any run is attached; attach() replaces it with
    // the run's chosen board. It has to follow the making of the board view, the spawner panel and
    // the HUD, which it writes to.
    change_theme("GreenBoard", false);
}

// A name for which board_tint() has no answer leaves the present tint standing, while the wave
// colour is set in either case.
void RunScreen::change_theme(std::string_view board_name, bool dark_mode, int wave) {
    if (const auto tint = board_tint(board_name, dark_mode)) set_tint(*tint);
    hud_->set_wave_colour(wave, dark_mode);
}

// Without a run just the deck's flag is filled in and the rest keep their defaults. The board
// counts as shown during the game itself and also in the market while the market is hidden.
WaveBarState RunScreen::wave_bar_state() const {
    WaveBarState state;
    state.deck_open = deck_->is_open();
    if (!run_) return state;
    state.board_shown = run_->game_state == GAME_STATES::game ||
                        (run_->game_state == GAME_STATES::market && run_->market_hiding());
    state.finished = run_->is_finished();
    state.overlay = run_->overlay;
    state.hinted = run_->hinted;
    return state;
}

// Without a run the information opens on wave 1 and skips setup(), as there is no enemy table or
// difficulty to give it.
void RunScreen::show_wave_info() {
    std::int64_t wave = 1;
    if (run_) {
        wave = run_->wave();
        wave_info_->setup(run_->enemies().table, run_->difficulty(), wave);
        // process() closes the bar as soon as it finds it open with this flag down, so without
        // this line the information would shut again on the next frame. gate() also reads the
        // flag, as an open panel.
        run_->wave_info_open = true;
    }
    // Over the market's or the mulligan's panels the backdrop hides them; over the board it dims.
    wave_info_->open(wave, run_ && !wave_bar_state().board_shown);
}

void RunScreen::hide_wave_info() {
    if (run_) run_->wave_info_open = false;
    wave_info_->close();
}

// Looks for the thing among the piece views first, then among the persistents' figures, and does
// nothing when neither has it. Hiding passes an empty list of lines.
void RunScreen::show_figures(const std::shared_ptr<Token>& thing, bool show) {
    const Handle<Token> handle(thing);
    PieceView* view = piece_view(handle);
    if (!view)
        if (PersistentFigure* figure = persistents_->figure(handle)) view = &figure->piece();
    if (view) view->show_eye(show ? thing->stat_eye_lines() : std::vector<EyeLine>{});
}

void RunScreen::set_tint(Color tint) {
    board_view_->set_tint(tint);
    spawner_panel_->set_color(tint);
}

// Runs a call into the run and plays the cues it adds without waiting for the chain. With 3 cues
// already on the stage and 2 added by the call, kept is 3, so the 2 new ones play now and the
// earlier 3 stay for the chain. It needs the stage from attach(), so callers test run_ first.
template <typename Call>
void RunScreen::at_once(Call&& call) {
    const std::size_t kept = stage_->size();
    call();
    for (const Cue& cue : stage_->take_after(kept)) play(cue);
}

// Ties the screen to a run and its stage, both kept by pointer or reference, so they must live as
// long as the screen uses them. It is meant to be called once, since it connects handlers to the
// HUD's signals. What the run already holds was not announced by cues, so the counters, health,
// wave, cards and pieces are copied here; later changes arrive as cues or through follow_run().
void RunScreen::attach(Main& run, ViewStage& stage) {
    run_ = &run;
    stage_ = &stage;
    chain_ = std::make_unique<PacedChain>(run.runner(), stage, *this, speed_);
    info_->attach(run);
    deck_->info().attach(run);
    hud_->end_events_pressed.connect(connections(), [this] {
        if (run_) run_->runner().press_end_events();
    });
    // A translator given to the constructor wins. Otherwise the log and the stat eye look their
    // texts up in the run.
    if (!translated_) {
        const auto translate = [&run](std::string_view key) { return run.translate(key); };
        log_panel_->set_translate(translate);
        eye_->set_translate(translate);
    }
    eye_->attach(run, [this](const std::shared_ptr<Token>& thing, bool show) { show_figures(thing, show); });
    hud_->log_pressed.connect(connections(), [this] {
        // run_ needs no test in this handler, as it is connected after run_ is set. The log opens
        // during the game or after its end, and not under an overlay.
        const bool readable = run_->game_state == GAME_STATES::game || run_->game_state == GAME_STATES::finished;
        if (readable && !run_->overlay) log_panel_->open(run_->log_entries());
    });
    change_theme(run.chosen_board, false, static_cast<int>(run.wave()));
    hud_->set_actions(run.timer);
    hud_->set_turn(run.turn_count);
    hud_->set_health(run.health());
    // At wave 0 the HUD's wave is left as it was built.
    if (run.wave() > 0) hud_->set_wave(static_cast<int>(run.wave()), false);
    set_cards(run.cards().shared_from_this());
    follow_run();
}

// Matches the views to the run's present board and spawner, adding missing ones and dropping stale
// ones. process() calls it after the chain's update, so cues of the same frame have already had
// their say about homes and animations.
void RunScreen::follow_run() {
    show_board(run_->board().shared_from_this());
    show_spawner(run_->spawner().token);
}

// Keeps the run's idea of the held item in step with the recogniser. A drag is reported on each
// call; a piece pressed but not yet dragged changes nothing; with neither, a run that still holds
// an item is told to let go.
void RunScreen::tell_grip() {
    if (!run_) return;
    if (const Handle<Token>& dragged = recogniser_.dragged()) run_->drag_item(dragged);
    else if (!recogniser_.pressed_item() && run_->held_item()) run_->let_go();
}

// Hands a finished gesture to the run. The item is released first, whatever the result. A tap goes
// straight to tap_item(), a returned piece or a finished run queues nothing, and the other results
// become one queue event. The caller must have checked run_.
void RunScreen::send_to_run(const std::optional<GestureResult>& result) {
    Main& run = *run_;
    run.release_item();
    if (result && result->type == GestureResult::Type::tap) {
        run.tap_item(result->subject.lock());
    } else if (result && result->type != GestureResult::Type::returned && !run.is_finished()) {
        using Type = GestureResult::Type;
        // Whatever is neither place nor destroy counts as a merge, so merge and merge_into_spawner
        // share one queue type and are told apart by the second subject: the target piece for the
        // first, the spawner for the other.
        QueueEvent action(result->type == Type::place     ? QUEUE_TYPES::place
                          : result->type == Type::destroy ? QUEUE_TYPES::destroy
                                                          : QUEUE_TYPES::merge,
                          result->subject);
        action._placement = result->cell;
        if (result->type == Type::merge) action._secondary = Subject(result->target);
        if (result->type == Type::merge_into_spawner || result->type == Type::destroy)
            action._secondary = Subject(SpawnerSubject{});
        // While a chain runs the placement waits as a ghost on its cell.
        if (result->type == Type::place) board_view_->place({}, result->cell);
        run.add_queue_event(std::move(action));
    }
    // In the waiting state the queue is not started from here, and a new event simply stays in it.
    if (run.user_state != USER_STATES::waiting) run.run_queue();
}

// Returns the piece's view, making it on first use. Its animation players are registered with
// speed_, so that speed changes reach them. A piece on the board starts at its cell without
// travelling; one in the spawner gets no home here, and show_spawner() takes the missing home as
// the sign to place it at once.
PieceView& RunScreen::ensure_view(const std::shared_ptr<Token>& piece) {
    if (PieceView* found = piece_view(piece)) return *found;
    auto& view = pieces_->make_child<PieceView>(media_, Handle<Token>(piece));
    for (auto* player : view.players()) speed_.add(*player, player->name() == "CountdownPlayer");
    view.show_piece(*piece);
    if (piece->_index.on_board()) view.set_home(layout_.cell_centre(piece->_index), true);
    // The node tree owns the view and this list keeps handles to it, so a view that has gone shows
    // up as an empty handle instead of a dangling pointer.
    views_.emplace_back(Handle<Token>(piece), view.handle<PieceView>());
    return view;
}

// A linear search that gives null for a piece without a view, so callers have to check the result.
PieceView* RunScreen::piece_view(const Handle<Token>& piece) const {
    for (const auto& [token, view] : views_)
        if (token == piece) return view.get();
    return nullptr;
}

// Cues play before follow_run() in a frame, so the first cue about a new piece can come before its
// view exists, and the view is then made here. Just pieces held by the board or the spawner get
// one: a late cue about a removed piece yields null and does not bring its picture back.
PieceView* RunScreen::view_for_cue(const Handle<Token>& piece) {
    if (PieceView* found = piece_view(piece)) return found;
    auto token = piece.lock();
    if (!token || !(token->held_by(HolderKind::board) || token->held_by(HolderKind::spawner))) return nullptr;
    return &ensure_view(token);
}

// Drops the views of pieces that stand neither on the board nor in the spawner. One whose main
// player is still playing is kept so that its last animation can finish, and a later call removes
// it.
void RunScreen::drop_stale_views() {
    auto board = board_.lock();
    std::erase_if(views_, [&](const auto& entry) {
        auto view = entry.second.lock();
        if (!view) return true;
        auto token = entry.first.lock();
        // The piece's own index is not proof enough: after another piece has taken the cell, the
        // old one may still carry that index. So the cell is asked what stands there, and the
        // answer is compared with the piece.
        const std::shared_ptr<Token> standing =
            token && board && token->_index.on_board() ? board->get_token(token->_index).get() : nullptr;
        const bool on_board = token && standing == token;
        const bool in_spawner = token && entry.first == spawner_piece_;
        if (on_board || in_spawner || view->main_player().playing()) return false;
        view->queue_free();
        return true;
    });
}

// Brings the views in line with the board's cells. A null board is remembered, but no view is
// touched.
void RunScreen::show_board(const std::shared_ptr<Board>& board) {
    board_ = board;
    if (!board) return;
    for (const auto& piece : board->cells()) {
        if (!piece) continue;
        PieceView& view = ensure_view(piece);
        view.show_piece(*piece);
        // A piece that changed cells goes there; one that stays keeps the home the cues gave it
        // (floating above the target of its queued action, say).
        if (view.seen_cell == piece->_index) continue;
        // Recorded even when the view is being dragged and its home is left alone below. The
        // release in pointer_event() then sends it to the cell in the piece's own index, so the
        // move is not lost.
        view.seen_cell = piece->_index;
        if (!view.dragged()) view.set_home(layout_.cell_centre(piece->_index));
    }
    drop_stale_views();
}

// Follows the piece in the spawner. A view without a home appears on the slot at once, one with a
// home travels there, and a dragged one is left to the pointer. An empty spawner clears
// spawner_piece_, which lets the old view be dropped.
void RunScreen::show_spawner(const std::shared_ptr<Token>& piece) {
    spawner_piece_ = piece;
    if (piece) {
        PieceView& view = ensure_view(piece);
        view.show_piece(*piece);
        if (!view.home()) view.set_home(layout_.spawner_slot, true);
        else if (!view.dragged()) view.set_home(layout_.spawner_slot);
    }
    drop_stale_views();
}

// Also false when there is no board, so false does not prove that a piece stands there.
bool RunScreen::cell_empty(BoardIndex cell) const {
    auto board = board_.lock();
    return board && board->get_token(cell).is_empty();
}

// Finds what lies under a point, testing the spawner's piece, the persistents, the trash and the
// board in that order. The spawner test is strict: on the desktop x = 1019 hits and x = 1020
// misses. An empty cell gives an empty item.
GestureItem RunScreen::item_at(Vec2 point) const {
    const Vec2 d = point - layout_.spawner_slot;
    if (spawner_piece_ && std::fabs(d.x) < kSpawnerReach && std::fabs(d.y) < kSpawnerReach)
        return {GestureItem::Kind::spawner_piece, spawner_piece_, BoardIndex::none()};
    if (GestureItem persistent = persistents_->item_at(point); persistent.piece) return persistent;
    if (layout_.trash.contains(point)) return {GestureItem::Kind::trash, {}, BoardIndex::none()};
    if (const auto cell = layout_.cell_at(point)) {
        auto board = board_.lock();
        const std::shared_ptr<Token> piece = board ? board->get_token(*cell).get() : nullptr;
        // The dragged piece is left out, since it would otherwise be found beneath itself while
        // the pointer is still over its own cell.
        if (piece && !(Handle<Token>(piece) == recogniser_.dragged()))
            return {GestureItem::Kind::board_piece, piece, *cell};
    }
    return {};
}

// A piece with neither a view nor a figure gives (0, 0), which looks like any other position.
Vec2 RunScreen::piece_position(const Handle<Token>& piece) const {
    if (PieceView* view = piece_view(piece)) return view->position();
    if (PersistentFigure* figure = persistents_->figure(piece)) return figure->position();
    return {};
}

// Gathers what the recogniser and the buttons may do now. It starts from the stored gate_, whose
// values stand while there is no run; with one, the fields below are overwritten from it. The deck
// and the info panel belong to the screen, so their open states are added last, with or without a
// run.
GestureGate RunScreen::gate() const {
    GestureGate g = gate_;
    if (run_) {
        g.in_game = run_->game_state == GAME_STATES::game;
        g.starting = run_->game_state == GAME_STATES::start;
        g.finished = run_->is_finished();
        g.in_market = run_->game_state == GAME_STATES::market;
        g.market_hidden = g.in_market && run_->market_hiding();
        g.overlay = run_->overlay;
        g.info_open = run_->info_panel_open();
        g.panels_open = run_->wave_info_open;
        g.red_board_active = run_->destroys_at_spawner();
    }
    g.panels_open = g.panels_open || deck_->is_open();
    g.info_open = g.info_open || info_->is_open();
    return g;
}

// Passes one event down a fixed order of takers, each of which may end it by returning. An open
// log comes first, then the wave information, the info panel, the deck, the stat eye and the
// buttons, and the recogniser gets what is left. A press and its release walk this order
// separately, so a release taken by a panel must also cancel the gesture its press began and
// release the run's item.
void RunScreen::pointer_event(const engine::InputEvent& event, double now) {
    using Type = engine::InputEvent::Type;
    const bool click = event.action == engine::Action::LeftClick || event.action == engine::Action::SimulatedClick;
    if (log_panel_->input(event)) return;
    if (event.pressed(engine::Action::Eye)) eye_->press_action(now);
    if (event.released(engine::Action::Eye)) eye_->release_action(now);
    if (event.type == Type::PointerMoved && wave_bar_.is_open()) {
        wave_info_->pointer_at(event.pointer);
        return;
    }
    if (event.type == Type::PointerMoved) {
        recogniser_.move(event.pointer);
        deck_->hover_button(deck_->over_button(event.pointer));
        deck_->hover_at(event.pointer, run_ && run_->hinted);
        tell_grip();
        return;
    }
    if (!click) return;
    if (event.type == Type::Pressed) {
        // The bar hears of the press before any of the returns below, so that its release() has a
        // matching start.
        wave_bar_.press(now);
        // The open information takes every press (a finger resting on a wave panel reads it):
        // nothing under it is pressed.
        if (wave_bar_.is_open()) {
            wave_info_->pointer_at(event.pointer);
            return;
        }
        // The open info panel takes the press; its release closes it.
        if (info_->is_open()) return;
        if (deck_->press(event.pointer, now)) return;
        // An open deck keeps the eye's button from reacting.
        if (eye_->over(event.pointer) && !deck_->is_open()) {
            eye_->press_pointer(now);
            return;
        }
        // This button acts on the press, not on the release; the handler connected in attach()
        // carries it to the runner.
        if (hud_->over_end_events_button(event.pointer)) {
            hud_->end_events_pressed.emit();
            return;
        }
        recogniser_.press(event.pointer, now, event.simulated || event.action == engine::Action::SimulatedClick);
        pressed_enemy_ = {};
        const GestureGate g = gate();
        // A pressed piece goes before an enemy. Enemies are tried while the board is in view: no
        // overlay, no start, no open panel, and in the market just when it is hidden. Either kind
        // of press starts the info panel's hold.
        if (recogniser_.pressed_item()) {
            info_->start_hold();
        } else if (!g.overlay && !g.starting && !g.panels_open && (!g.in_market || g.market_hidden)) {
            pressed_enemy_ = enemy_row_->enemy_at(event.pointer);
            if (pressed_enemy_) info_->start_hold();
        }
        // The pressed piece shows what it could act on.
        if (auto pressed = recogniser_.pressed_item().lock()) {
            if (PieceView* view = piece_view(pressed)) view->set_hovered(false);
            bool accepted = true;
            // What the run shows in answer to the press has to appear under the finger, so it
            // skips the chain. Without a run, accepted stays true and the gesture goes on.
            if (run_) at_once([&] { accepted = run_->press_item(pressed); });
            // A refused piece ends the gesture here, so that it can be neither dragged nor tapped.
            // tell_grip() below then works from the cancelled state.
            if (!accepted) recogniser_.cancel();
        }
        tell_grip();
        return;
    }
    // A dragged piece let go over the bar goes home as anywhere off the board; the release that
    // closes the info panel opens nothing.
    const bool on_bar = !recogniser_.dragged() && !info_->is_open() &&
                        (layout_.wave_bar.contains(event.pointer) || layout_.wave_label.contains(event.pointer));
    // A release taken by the bar ends the gesture that the same press may have begun, so a piece
    // or button beneath does not act as well.
    if (wave_bar_.release(on_bar, now, wave_bar_state())) {
        recogniser_.cancel();
        if (run_) at_once([&] { run_->release_item(); });
        return;
    }
    if (eye_->release_pointer(now)) return;
    if (info_->is_open()) {
        info_->release(gate().overlay);
        recogniser_.cancel();
        pressed_enemy_ = {};
        if (run_) at_once([&] { run_->release_item(); });
        return;
    }
    // The exchange empties pressed_enemy_ whatever follows, so an enemy is judged for one release
    // at most. A hinted run does not open enemy information.
    if (const Handle<Enemy> enemy = std::exchange(pressed_enemy_, {}); enemy && run_ && !run_->hinted)
        info_->check_hold(Subject(enemy));
    // Read before release() can change it. The function ends here when a deck that was already
    // open takes the release; with a closed deck the release goes on, and the recogniser gets to
    // finish its gesture.
    const bool deck_open = deck_->is_open();
    if (deck_->release(event.pointer, now, gate().overlay) && deck_open) {
        recogniser_.cancel();
        if (run_) at_once([&] { run_->release_item(); });
        return;
    }
    if (!deck_open && hud_->over_log_button(event.pointer) && !gate().overlay) hud_->log_pressed.emit();
    // Read before release() ends the drag, because the view still has to be sent home afterwards.
    const Handle<Token> dragged = recogniser_.dragged();
    const auto result = recogniser_.release(event.pointer, now);
    board_view_->highlight_cells(std::nullopt);
    spawner_highlight_->set_visible(false);
    if (PieceView* view = piece_view(dragged)) {
        view->set_dragged(false);
        // The first match wins: a floating point given by the result, the cell just placed on, the
        // cell the piece already stands on, and lastly the spawner. On the desktop, column 2 and
        // row 1 put the home at x = 725 + 240 + 55 = 1020 and y = 390 + 120 + 55 = 565.
        if (result && result->float_at) view->set_home(*result->float_at);
        else if (result && result->type == GestureResult::Type::place) view->set_home(layout_.cell_centre(result->cell));
        else if (auto token = dragged.lock(); token && token->_index.on_board())
            view->set_home(layout_.cell_centre(token->_index));
        else view->set_home(layout_.spawner_slot);
    }
    // The view's home is set before the run hears of the gesture, so cues played by this call can
    // still move it elsewhere. Listeners of `gesture` come last and find the run already told.
    if (run_) at_once([&] { send_to_run(result); });
    if (result) gesture.emit(*result);
}

// One frame. While the log is open the chain and the following of the run stand still, but
// dragging and highlighting go on.
void RunScreen::process(double dt) {
    if (run_ && !log_panel_->is_open()) {
        chain_->update(dt);
        follow_run();
        // The run closed the information (its overlays closed, the market opened).
        if (wave_bar_.is_open() && !run_->wave_info_open) wave_bar_.close_info();
    }
    // Comes after follow_run(), so the pointer has the last word on a dragged view's home.
    if (const auto at = recogniser_.drag_position()) {
        if (PieceView* view = piece_view(recogniser_.dragged())) {
            view->set_dragged(true);
            view->set_home(*at);
            // The piece under a dragged one grows a little.
            const GestureItem under = item_at(*at);
            // Hover changes hands just when the piece underneath changes: going from one piece to
            // another, the old view shrinks back before the new one grows, and staying over the
            // same piece sets nothing.
            if (!(under.piece == hovered_drag_target_)) {
                if (PieceView* old = piece_view(hovered_drag_target_)) old->set_hovered(false);
                hovered_drag_target_ = under.piece;
                if (PieceView* now = piece_view(under.piece)) now->set_hovered(true);
            }
        }
    } else if (PieceView* old = piece_view(hovered_drag_target_)) {
        // The drag has ended, so the last piece that grew under it is put back.
        old->set_hovered(false);
        hovered_drag_target_ = {};
    }
    const GestureGate g = gate();
    // Without a drag the point (-1, -1) stands in. It lies left of and above the board in both
    // layouts, so cell_at() gives none and the highlight is cleared.
    board_view_->highlight(g.in_game && !g.overlay ? layout_.cell_at(recogniser_.drag_position().value_or(Vec2{-1, -1}))
                                                   : std::nullopt);
    cursor_ = recogniser_.cursor();
}

void RunScreen::draw(engine::DrawContext& ctx) {
    ctx.fill_rect({0, 0, layout_.design.x, layout_.design.y}, background_);
}

// Makes a cue that counts as done after a time, run by a tween made through speed_. Zero or less
// gives the empty PlayingCue, as used below for cues that need no waiting.
PlayingCue RunScreen::after(double seconds) {
    if (seconds <= 0) return {};
    auto done = std::make_shared<bool>(false);
    speed_.tween(*this).interval(seconds).callback([done] { *done = true; });
    return {[done] { return *done; }};
}

// Starts the cue as a task on the enemy row. If the row is freed its task cannot set the flag any
// more, so a row that is gone also counts as done; otherwise the chain would wait for good.
PlayingCue RunScreen::play_on_enemy_row(const Cue& cue) {
    auto done = std::make_shared<bool>(false);
    enemy_row_->start(play_and_mark(enemy_row_, cue, done));
    return {[done, row = enemy_row_->handle<EnemyRowView>()] { return *done || row.gone(); }};
}

// The enemy row hosts the flights even when they concern other figures, and its end finishes them
// in the same way.
PlayingCue RunScreen::play_flights(std::vector<engine::Task<>> flights) {
    auto done = std::make_shared<bool>(false);
    enemy_row_->start(fly_and_mark(std::move(flights), done));
    return {[done, row = enemy_row_->handle<EnemyRowView>()] { return *done || row.gone(); }};
}

// Where a subject stands on the screen, as an end point for flights. The spawner has a fixed slot;
// an enemy, a piece or a persistent is found by its figure, whose origin is carried through the
// global transform. A subject without a figure gives none, and the flight code has to cope with
// that.
std::optional<Vec2> RunScreen::subject_position(const Subject& subject) const {
    if (subject.is_spawner()) return layout_.spawner_slot;
    if (const EnemyFigure* figure = enemy_row_->figure(subject.enemy())) return figure->global_transform().apply(Vec2{});
    if (const PieceView* view = piece_view(subject.token())) return view->global_transform().apply(Vec2{});
    if (const Handle<Persistent> persistent = subject.persistent())
        if (const PersistentFigure* figure = persistents_->figure(persistent))
            return figure->global_transform().apply(Vec2{});
    return std::nullopt;
}

// Plays one cue and returns what the chain can wait on. The sound starts first, for every kind of
// cue. Then the flights, the enemy row and the persistents are asked in turn, and the first that
// takes the cue ends the call. What remains is matched by type, and a type without a branch fails
// to compile.
PlayingCue RunScreen::play(const Cue& cue) {
    play_cue_sound(cue.body, presentation_->sounds);
    const Vec2 next_persistent_place = persistents_->global_transform().apply(persistents_->get_next_location());
    if (auto flights = flights_of(
            cue.body, *animator_, layout_, [this](const Subject& s) { return subject_position(s); }, next_persistent_place);
        !flights.empty())
        return play_flights(std::move(flights));
    // A speed cue is kept from the enemy row even if the row would accept it, because speed_ is
    // set in the branch below and a return here would skip that.
    if (!std::holds_alternative<AnimationSpeedCue>(cue.body) && EnemyRowView::handles(cue.body))
        return play_on_enemy_row(cue);
    if (persistents_->handles(cue)) return persistents_->play(cue);
    return std::visit(
        [&](const auto& body) -> PlayingCue {
            using T = std::decay_t<decltype(body)>;
            if constexpr (is_piece_view_cue<T>) {
                PieceView* view = view_for_cue(body.piece);
                return view ? play_on_piece(*view, body, presentation_->options.screen_flash) : PlayingCue{};
            } else if constexpr (std::is_same_v<T, PieceHomeCue>) {
                // This may make the view, so a piece can be given its home before follow_run()
                // first sees it. A piece that is no longer held gets none and the cue passes.
                if (PieceView* view = view_for_cue(body.piece)) view->set_home(layout_.cell_centre(body.cell), body.instant);
                return {};
            } else if constexpr (std::is_same_v<T, BoardEffectCue>) {
                return after(board_view_->effect(body));
            } else if constexpr (std::is_same_v<T, BoardHighlightCue>) {
                board_view_->highlight_cells(body.cells);
                return {};
            } else if constexpr (std::is_same_v<T, PlacePreviewCue>) {
                board_view_->place(body.icon);
                return {};
            } else if constexpr (std::is_same_v<T, TierIconCue> || std::is_same_v<T, DeckCue>) {
                deck_->apply(body);
                return {};
            } else if constexpr (std::is_same_v<T, CardAnimationCue>) {
                // An empty slot is skipped before the comparison, so an empty handle in the cue
                // cannot match it.
                for (int t = 1; t <= 8; ++t)
                    if (deck_->card(t).card() && Handle<Card>(deck_->card(t).card()) == body.card)
                        deck_->card(t).play(body.name);
                return {};
            } else if constexpr (std::is_same_v<T, EventCounterCue>) {
                hud_->set_event_count(body.count);
                return {};
            } else if constexpr (std::is_same_v<T, EndEventsButtonCue>) {
                hud_->show_end_events_button(body.visible);
                return {};
            } else if constexpr (std::is_same_v<T, AnimationSpeedCue>) {
                speed_.set(body.speed);
                return {};
            } else if constexpr (std::is_same_v<T, ActionCounterSpinCue>) {
                hud_->spin_counter(body.spinning);
                // The spin starts either way; the cue's wait flag just decides whether the chain
                // holds for 0.4 seconds before the next cue.
                return cue.wait ? after(0.4) : PlayingCue{};
            } else if constexpr (std::is_same_v<T, HeartsCue>) {
                hud_->set_health(body.health, body.animated_heart);
                return cue.wait ? after(0.3) : PlayingCue{};
            } else if constexpr (std::is_same_v<T, ActionCounterCue>) {
                hud_->set_actions(body.actions);
                return {};
            } else if constexpr (std::is_same_v<T, TurnLabelCue>) {
                hud_->set_turn(body.turn);
                return {};
            } else if constexpr (std::is_same_v<T, VignetteCue>) {
                hud_->set_vignette(body.narrow);
                // When waited for, narrowing holds the chain for 0.4 seconds and widening for 0.5.
                return cue.wait ? after(body.narrow ? 0.4 : 0.5) : PlayingCue{};
            } else if constexpr (std::is_same_v<T, WaveDisplayCue>) {
                if (run_) run_background_->set_sprites(run_->enemies().table, body.wave);
                // show_wave() returns how long its display takes, and a result of 0 lets the chain
                // go on at once.
                return after(hud_->show_wave(body.text, body.animate));
            } else if constexpr (std::is_same_v<T, WaveColourCue>) {
                hud_->set_wave_colour(body.wave, body.dark_mode);
                return {};
            } else if constexpr (std::is_same_v<T, WaveProgressCue>) {
                hud_->set_progress(body.percent, body.seconds);
                return {};
            } else if constexpr (std::is_same_v<T, BoardTintCue>) {
                if (const auto tint = board_tint(body.board.value_or(""), body.dark_mode)) set_tint(*tint);
                return {};
            } else if constexpr (std::is_same_v<T, SpawnerHighlightCue>) {
                spawner_highlight_->set_visible(body.on);
                return {};
            } else if constexpr (std::is_same_v<T, HolderHomeCue>) {
                // Uses piece_view() and not view_for_cue(), so a piece on its way out gets no new
                // view just to be moved. Any place other than the spawner or the trash hides the
                // view.
                if (PieceView* view = piece_view(body.piece)) {
                    if (body.place == HolderHomeCue::Place::spawner) view->set_home(layout_.spawner_slot);
                    else if (body.place == HolderHomeCue::Place::trash) view->set_home(layout_.trash.center());
                    else view->set_visible(false);
                }
                return {};
            } else if constexpr (std::is_same_v<T, BatchStartCue> || std::is_same_v<T, BatchLaneCue> ||
                                 std::is_same_v<T, BatchEndCue>) {
                // The pacer's own markers: it groups the batch's lanes before they get here.
                return {};
            } else if constexpr (std::is_same_v<T, FactorySoundCue>) {
                // Nothing but its sound, played above.
                return {};
            } else if constexpr (std::is_same_v<T, PieceFreedCue>) {
                // The freed piece's view goes when the screen next follows the run.
                return {};
            } else if constexpr (std::is_same_v<T, AttackCue> || std::is_same_v<T, FlightCue> ||
                                 std::is_same_v<T, CreateFlightCue>) {
                // Flown above; here only when neither end is on the screen.
                return {};
            } else if constexpr (std::is_same_v<T, PersistentPanelCue> || std::is_same_v<T, PersistentsRowCue> ||
                                 std::is_same_v<T, EmotionPayoutCue> || std::is_same_v<T, ScreenTextCue>) {
                // The persistents' row plays these above; a market screen text is the market's.
                return {};
            } else if constexpr (std::is_same_v<T, EnemyKindCue> || std::is_same_v<T, EnemyArriveCue> ||
                                 std::is_same_v<T, EnemyMoveCue> || std::is_same_v<T, EnemyRunAwayCue> ||
                                 std::is_same_v<T, EnemyFreedCue> || std::is_same_v<T, EnemyAnimationCue> ||
                                 std::is_same_v<T, EnemySoundCue> || std::is_same_v<T, EnemyHealthCue> ||
                                 std::is_same_v<T, EnemyAbilitiesCue> || std::is_same_v<T, HitNumberCue> ||
                                 std::is_same_v<T, HeartBulletCue> || std::is_same_v<T, CameraShakeCue> ||
                                 std::is_same_v<T, CameraFlashCue>) {
                // The enemy row plays these above.
                return {};
            } else if constexpr (std::is_same_v<T, MenuButtonsCue>) {
                menu_enabled_ = body.enabled;
                return {};
            } else if constexpr (std::is_same_v<T, WaveMusicCue>) {
                wave_music.emit(body.wave, body.instant);
                return {};
            } else if constexpr (std::is_same_v<T, EnemiesLeftCue> || std::is_same_v<T, TierIconPulseCue> ||
                                 std::is_same_v<T, CloseModalsCue> || std::is_same_v<T, HideCursorCue> ||
                                 std::is_same_v<T, RunPauseCue>) {
                // Nothing on this screen shows these yet: the enemies-left label, the tier icons'
                // pulse and the controller's cursor; the end of the run pauses itself.
                return {};
            } else {
                // A new cue must be given its place here.
                static_assert(kUnplayedCue<T>, "the run screen does not play this cue");
            }
        },
        cue.body);
}

}  // namespace tierfall::view::run
