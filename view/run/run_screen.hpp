// The run screen: the board, the pieces, the spawner's strip with the trash, the deck, the HUD
// and the enemy row of four places, in the desktop or the phone layout. It reads the rules'
// board, set cards and spawner piece, plays the rules' cues (as the paced chain's CuePlayer) and
// turns the pointer into gesture results (as the gesture recogniser's world). The camera shakes
// and flashes the whole screen.
//
// Attached to a run (`attach`), it plays that run: the run's cues go to the view's stage and the
// paced chain plays them and steps the run's event runner; the board, the spawner's piece, the
// cards and the HUD follow the run; a press, a tap and a release become the run's gesture calls
// and queued player actions; the drop-the-chain button reaches the runner.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/signal.hpp"
#include "rules/core/board.hpp"
#include "rules/core/cards.hpp"
#include "rules/core/main.hpp"
#include "view/run/board_view.hpp"
#include "view/run/deck_view.hpp"
#include "view/run/gestures.hpp"
#include "view/run/hud.hpp"
#include "view/run/log_panel.hpp"
#include "view/run/paced_chain.hpp"
#include "view/run/persistents_view.hpp"
#include "view/run/piece_view.hpp"
#include "view/run/run_layout.hpp"
#include "view/run/stat_eye.hpp"
#include "view/run/wave_bar.hpp"
#include "view/backgrounds.hpp"
#include "view/enemies/enemy_row_view.hpp"
#include "view/enemies/wave_info.hpp"
#include "view/info/info_gram.hpp"

namespace tierfall::view::run {

class RunScreen : public engine::Node, public GestureWorld, public CuePlayer {
public:
    RunScreen(engine::Media& media, engine::Layout layout, Hud::Translate translate = {});

    const RunLayout& layout() const { return layout_; }
    // The run's one animation speed; the enemy side's presentation holds the same.
    engine::AnimationSpeed& speed() { return speed_; }
    Presentation& presentation() { return *presentation_; }
    // Where the screen's sounds go, the market panels' too; the app connects it to the SFX bus.
    SoundSink& sounds() { return presentation_->sounds; }
    BoardView& board_view() { return *board_view_; }
    DeckView& deck() { return *deck_; }
    Hud& hud() { return *hud_; }
    EnemyRowView& enemy_row() { return *enemy_row_; }
    Camera& camera() { return *camera_; }
    PersistentsView& persistents() { return *persistents_; }
    GestureRecognizer& gestures() { return recogniser_; }
    // The wave bar's gestures and the wave information they open over everything.
    WaveBar& wave_bar() { return wave_bar_; }
    WaveInfo& wave_info() { return *wave_info_; }
    // What the wave bar reads of the attached run now.
    WaveBarState wave_bar_state() const;
    // The run's info panel; attached to a run, it opens for a tap on a piece, a persistent or an
    // enemy, and the next release closes it. While it is open the board takes no press.
    info::InfoGram& info() { return *info_; }
    // The run log's panel; attached to a run, the log button opens it in the game and once the
    // run is over (with no overlay up). While it is open the run's chain waits.
    LogPanel& log_panel() { return *log_panel_; }
    // The stat eye: the "eye" action and a pointer tap on its button reach it; attached to a
    // run, it shows the run's pieces' and persistents' figures and the run's statistics.
    StatEye& eye() { return *eye_; }

    // The board's and the spawner's tint by the board (see `board_tint`), and the wave bar's
    // colour for the wave.
    void change_theme(std::string_view board_name, bool dark_mode, int wave = 0);
    // The figures of the wave's enemies behind the board, shown by the player's background option.
    RunBackground& background() { return *run_background_; }
    void set_background_shown(bool shown) { run_background_->set_visible(shown); }
    // The player's screen flash option, for the pieces' flashes and the camera's.
    void set_screen_flash(bool on) { presentation_->options.screen_flash = on; }

    // Brings the piece views in line with the board: a new piece stands at its cell, a piece that
    // left (and plays no animation any more) goes.
    void show_board(const std::shared_ptr<Board>& board);
    // The spawner's waiting piece (none: empty).
    void show_spawner(const std::shared_ptr<Token>& piece);
    void set_cards(std::shared_ptr<Cards> cards) { deck_->set_cards(std::move(cards)); }
    void set_gate(const GestureGate& gate) { gate_ = gate; }

    // Plays this run from now on; `stage` is the stage the run was built with. Both outlive the
    // screen.
    void attach(Main& run, ViewStage& stage);
    Main* run() const { return run_; }
    PacedChain* chain() const { return chain_.get(); }

    PieceView* piece_view(const Handle<Token>& piece) const;
    std::size_t piece_view_count() const { return views_.size(); }

    // The pointer's events (design pixels) with the time in seconds. Results of finished
    // gestures are told through `gesture`.
    void pointer_event(const engine::InputEvent& event, double now);
    engine::Signal<const GestureResult&> gesture;
    // The music of a wave: at once when the run starts, else once the playing piece ends.
    engine::Signal<std::int64_t, bool> wave_music;
    const std::string& cursor() const { return cursor_; }
    // The run's menu buttons are enabled (off while a new run is being set up).
    bool menu_enabled() const { return menu_enabled_; }

    // CuePlayer: plays one of the rules' cues on the screen; the enemy row plays those it
    // handles (the camera's among them).
    PlayingCue play(const Cue& cue) override;

    // GestureWorld
    GestureItem item_at(engine::Vec2 point) const override;
    std::optional<BoardIndex> cell_at(engine::Vec2 point) const override { return layout_.cell_at(point); }
    bool cell_empty(BoardIndex cell) const override;
    Handle<Token> spawner_piece() const override { return spawner_piece_; }
    engine::Vec2 piece_position(const Handle<Token>& piece) const override;
    engine::Vec2 cell_centre(BoardIndex cell) const override { return layout_.cell_centre(cell); }
    engine::Vec2 spawner_position() const override { return layout_.spawner_slot; }
    GestureGate gate() const override;

    void process(double dt) override;
    void draw(engine::DrawContext& ctx) override;
    void add_look(engine::LookHash& look) const override { look.add(background_); }

private:
    PieceView& ensure_view(const std::shared_ptr<Token>& piece);
    PieceView* view_for_cue(const Handle<Token>& piece);
    void drop_stale_views();
    PlayingCue after(double seconds);
    PlayingCue play_on_enemy_row(const Cue& cue);
    // Flies them all from the enemy row (whose figures they may reach); over when all have landed.
    PlayingCue play_flights(std::vector<engine::Task<>> flights);
    // Where a piece, an enemy or the spawner stands on the screen.
    std::optional<engine::Vec2> subject_position(const Subject& subject) const;
    void set_tint(engine::Color tint);
    // A thing's stat eye figures, on its piece view or its persistent's figure.
    void show_figures(const std::shared_ptr<Token>& thing, bool show);
    void show_wave_info();
    void hide_wave_info();
    // What a finished gesture asks of the attached run.
    void send_to_run(const std::optional<GestureResult>& result);
    // The attached run's pieces and cards as the screen shows them.
    void follow_run();
    // The attached run learns that a drag began, or that the press was dropped.
    void tell_grip();
    // Calls the run for a gesture; what that shows is played at once, ahead of a running chain.
    template <typename Call>
    void at_once(Call&& call);

    engine::Media& media_;
    RunLayout layout_;
    PresentationPtr presentation_ = std::make_shared<Presentation>();
    engine::AnimationSpeed& speed_ = presentation_->speed;
    RunBackground* run_background_ = nullptr;
    // What the camera shakes: everything but the background, the flights and the flash.
    engine::Node* world_ = nullptr;
    EnemyRowView* enemy_row_ = nullptr;
    Animator* animator_ = nullptr;
    Camera* camera_ = nullptr;
    BoardView* board_view_ = nullptr;
    engine::ColorRect* spawner_panel_ = nullptr;
    engine::ColorRect* spawner_highlight_ = nullptr;
    engine::Node* pieces_ = nullptr;
    PersistentsView* persistents_ = nullptr;
    DeckView* deck_ = nullptr;
    Hud* hud_ = nullptr;
    WaveInfo* wave_info_ = nullptr;
    WaveBar wave_bar_{layout_.layout};
    info::InfoGram* info_ = nullptr;
    LogPanel* log_panel_ = nullptr;
    // Made without a language, the log's and the eye's words are the attached run's.
    bool translated_ = false;
    StatEye* eye_ = nullptr;
    // The enemy pressed for a tap.
    Handle<Enemy> pressed_enemy_;
    std::weak_ptr<Board> board_;
    Handle<Token> spawner_piece_;
    std::vector<std::pair<Handle<Token>, Handle<PieceView>>> views_;
    GestureGate gate_;
    GestureRecognizer recogniser_{*this};
    Handle<Token> hovered_drag_target_;
    std::string cursor_ = "pointer";
    bool menu_enabled_ = false;
    engine::Color background_ = engine::Color::rgb8(32, 36, 48);
    Main* run_ = nullptr;
    ViewStage* stage_ = nullptr;
    std::unique_ptr<PacedChain> chain_;
};

}  // namespace tierfall::view::run
