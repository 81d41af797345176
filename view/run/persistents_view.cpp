/*
 * Shows the run's persistents as a row of figures, each a panel with a piece on it, and plays the
 * cues that concern them. handles() says whether a cue belongs here and play() carries it out,
 * with ensure() making a figure the first time a cue names its persistent. A row cue only sets
 * homes; each figure then glides there in its own process(). Figures dropped from the row move
 * from figures_ to leaving_, where lookups no longer find them, and are freed once their main clip
 * stops.
 */
#include "view/run/persistents_view.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/tween.hpp"
#include "view/market/market_layout.hpp"
#include "view/run/clips.hpp"
#include "view/run/style.hpp"

namespace tierfall::view::run {

namespace {

// The focus square's side is the same in both layouts; places_.scale does not enter into it.
constexpr float kFocusSide = 120;
constexpr float kTextWidth = 900;

// The panel style of what a persistent is.
std::string_view panel_style(PersistentPanel panel) {
    switch (panel) {
        case PersistentPanel::challenge: return "PanelChallengeYellow";
        case PersistentPanel::nightmare: return "PanelEvolutionRed";
        case PersistentPanel::gold_medal: return "PanelGold";
        case PersistentPanel::silver_medal: return "PanelSilver";
        case PersistentPanel::bronze_medal: return "PanelBronze";
        case PersistentPanel::emotion: return "PanelEmotion";
        case PersistentPanel::spent_emotion: return "PanelGrey";
        case PersistentPanel::power:
        case PersistentPanel::trinket:
        // These three share the style returned below, which also serves any value outside the
        // list.
        case PersistentPanel::research: break;
    }
    return "PanelTrinket";
}

// Lets a persistent's first cues in before it has a figure. A handle whose token is gone gives
// false.
bool held_beside_the_board(const Handle<Token>& piece) {
    const auto token = piece.lock();
    return token && (token->held_by(HolderKind::persistents) || token->held_by(HolderKind::daily));
}

// The piece a piece cue is about, or none for other cues.
const Handle<Token>* piece_of(const CueBody& body) {
    // The pointer leads into `body` itself, so it must not be kept longer than the cue.
    return std::visit(
        [](const auto& cue) -> const Handle<Token>* {
            using T = std::decay_t<decltype(cue)>;
            if constexpr (is_piece_view_cue<T>)
                return &cue.piece;
            else
                return nullptr;
        },
        body);
}

}  // namespace

PersistentsPlaces PersistentsPlaces::for_layout(engine::Layout layout) {
    const market::MarketLayout market = market::MarketLayout::for_layout(layout);
    PersistentsPlaces places;
    if (layout == engine::Layout::Phone) {
        // Between the hearts and the enemies' ability icons, never wider than the screen.
        places.row = RowLayout::phone;
        places.origin = {60, 120};
        places.scale = 0.66f;
    } else {
        // Left of the board, from its top down, the columns going left.
        places.row = RowLayout::desktop;
        places.origin = {640, 440};
        places.scale = 1;
    }
    // Payouts are shown over the middle of the market's roulette viewer, with their text at the
    // viewer's top edge.
    places.payout_spot = market.roulette.viewer.center();
    places.payout_text = {places.payout_spot.x, market.roulette.viewer.y};
    return places;
}

// ---- A figure ----------------------------------------------------------------------------------

PersistentFigure::PersistentFigure(engine::Media& media, Handle<Token> persistent, float scale)
    : Node("Persistent"), scale_(scale) {
    // Panel and piece are centred on the figure's origin, so its position is its middle; item_at()
    // and get_all_positions() count on that.
    const float half = kPanelSide / 2;
    panel_ = &make_child<engine::PanelNode>("Panel", media, Rect{-half, -half, kPanelSide, kPanelSide}, "PanelTrinket");
    piece_ = &make_child<PieceView>(media, std::move(persistent));
    // The picture sits inside its panel.
    piece_->set_scale({kPieceScale, kPieceScale});
    set_scale({scale_, scale_});
}

void PersistentFigure::set_home(Vec2 home, bool instant) {
    // Without `instant` this only records the goal, and process() does the moving.
    home_ = home;
    if (instant) set_position(home);
}

void PersistentFigure::arrive(Vec2 spot) {
    // From here the payout spot outranks the home. A row cue may still change home_ meanwhile, and
    // leave() goes to the latest one.
    payout_spot_ = spot;
    const float s = scale_ * kPayoutScale;
    set_scale({s, s});
    set_z_index(3);
    panel_->set_visible(false);
    // Its spawn grows the picture from nothing.
    piece_->main_player().stop();
    if (auto* body = piece_->find_as<engine::Node>("Body")) body->set_scale({0, 0});
}

void PersistentFigure::leave() {
    payout_spot_.reset();
    set_scale({scale_, scale_});
    set_z_index(0);
    panel_->set_visible(true);
    piece_->main_player().play("Idle");
    // Jumps back to the row at once instead of gliding from the payout spot.
    if (home_) set_position(*home_);
}

void PersistentFigure::process(double) {
    const std::optional<Vec2> target = payout_spot_ ? payout_spot_ : home_;
    // A figure with neither a payout spot nor a home stays where it is.
    if (!target) return;
    // As the board's pieces go.
    set_position(glide_toward(position(), *target));
}

// ---- The row -----------------------------------------------------------------------------------

PersistentsView::PersistentsView(engine::Media& media, engine::Layout layout, PresentationPtr presentation)
    : Node("Persistents"), media_(media), places_(PersistentsPlaces::for_layout(layout)),
      presentation_(std::move(presentation)) {
    text_box_ = &make_child<engine::Node>("EmotionsText");
    text_box_->set_position(places_.payout_text);
    // Above a figure being paid out, which stands at 3.
    text_box_->set_z_index(6);
    text_ = &text_box_->make_child<engine::LabelNode>("Text", media_, Rect{-kTextWidth / 2, -30, kTextWidth, 60},
                                                      TextStyle{FontRole::Display, 48, 0, TextAlign::Centre}, kLight);
    // Transparent until a text cue plays its clip.
    text_->set_modulate({1, 1, 1, 0});
    text_player_ = &text_box_->make_child<engine::AnimationPlayer>("TextPlayer");
    add_text_clips(*text_player_);
    presentation_->speed.add(*text_player_);
}

bool PersistentsView::handles(const Cue& cue) const {
    const CueBody& body = cue.body;
    if (std::holds_alternative<PersistentsRowCue>(body) || std::holds_alternative<PersistentPanelCue>(body) ||
        std::holds_alternative<EmotionPayoutCue>(body))
        return true;
    // Other screens' texts are left to whoever shows them.
    if (const auto* text = std::get_if<ScreenTextCue>(&body)) return text->screen == "Emotions";
    const Handle<Token>* piece = piece_of(body);
    // Having a figure is enough, so a persistent that has already left its holder still gets its
    // last clips here as long as the row lists it.
    return piece && (figure(*piece) || held_beside_the_board(*piece));
}

PersistentFigure* PersistentsView::figure(const Handle<Token>& persistent) const {
    // Figures in leaving_ are not searched: a persistent named again while its old figure is going
    // gets a new one.
    for (PersistentFigure* f : figures_)
        if (f->persistent() == persistent) return f;
    return nullptr;
}

PersistentFigure* PersistentsView::ensure(const Handle<Token>& persistent) {
    if (PersistentFigure* found = figure(persistent)) return found;
    const auto token = persistent.lock();
    // Callers must allow for null: a persistent that no longer exists gets no figure.
    if (!token) return nullptr;
    auto& made = make_child<PersistentFigure>(media_, persistent, places_.scale);
    for (auto* player : made.piece().players())
        presentation_->speed.add(*player, player->name() == "CountdownPlayer");
    made.piece().show_piece(*token);
    // A new persistent spawns before the row makes room for it: where it will stand.
    made.set_home(get_next_location(), true);
    figures_.push_back(&made);
    return &made;
}

void PersistentsView::lay_out(const PersistentsRowCue& row) {
    // Stored before the loop, because ensure() places new figures through get_next_location(),
    // which reads it.
    in_all_ = row.in_all;
    // One offset for each item, so the index below stays in step even when an item is skipped.
    const std::vector<RowOffset> offsets = row_offsets(row.items.size(), row.in_all, places_.row);
    std::vector<PersistentFigure*> kept;
    for (std::size_t i = 0; i < row.items.size(); ++i) {
        PersistentFigure* f = ensure(row.items[i].persistent);
        if (!f) continue;
        kept.push_back(f);
        // One that keeps its place stays where it stands, its place taken all the same.
        if (row.items[i].keep_place) {
            // Making the present position the home ends a glide under way. A figure being paid out
            // is away from the row, so its position must not become its home.
            if (!f->paying_out()) f->set_home(f->position());
            continue;
        }
        const Vec2 place = places_.origin + Vec2{static_cast<float>(offsets[i].x), static_cast<float>(offsets[i].y)};
        f->set_home(place);
    }
    for (PersistentFigure* f : figures_)
        if (std::find(kept.begin(), kept.end(), f) == kept.end()) leaving_.push_back(f);
    // The figures now stand in the row cue's order, which is also the order of item_at() and
    // get_all_positions().
    figures_ = std::move(kept);
}

Vec2 PersistentsView::get_next_location() const {
    // The slot after in_all_ persistents, whatever the number of figures on screen.
    const RowOffset next = next_row_offset(in_all_, places_.row);
    return places_.origin + Vec2{static_cast<float>(next.x), static_cast<float>(next.y)};
}

GestureItem PersistentsView::item_at(Vec2 point) const {
    // Half the panel's side at the layout's scale, so the clickable square matches the panel: on
    // the phone it shrinks to 0.66.
    const float reach = PersistentFigure::kPanelSide / 2 * places_.scale;
    for (PersistentFigure* f : figures_) {
        if (!f->visible() || f->paying_out()) continue;
        // Measured from where the figure stands now, so one that is still gliding is hit where it
        // is seen.
        const Vec2 d = point - f->position();
        if (std::fabs(d.x) <= reach && std::fabs(d.y) <= reach)
            return {GestureItem::Kind::persistent, f->persistent(), BoardIndex::none()};
    }
    return {};
}

std::vector<Rect> PersistentsView::get_all_positions() const {
    std::vector<Rect> squares;
    for (const PersistentFigure* f : figures_) {
        // Uses the place a figure is heading for, not where its glide has got to. A home at 640,
        // 440 gives the square from 580, 380 to 700, 500.
        const Vec2 c = f->home().value_or(f->position());
        squares.push_back({c.x - kFocusSide / 2, c.y - kFocusSide / 2, kFocusSide, kFocusSide});
    }
    return squares;
}

bool PersistentsView::texts_running(const Handle<Token>& emotion) const {
    // The text label is shared by the whole row, so its clip counts for any emotion; the piece's
    // own text is checked after it.
    if (text_player_->playing()) return true;
    const PersistentFigure* f = figure(emotion);
    return f && f->piece().text_showing();
}

PlayingCue PersistentsView::hold(const Handle<Token>& emotion, double seconds) {
    // Until the running texts are over, then the moment, then until the texts begun meanwhile
    // are over.
    struct Hold {
        int phase = 0;
        bool timed = false;
    };
    // Shared by the test and the tween's callback: std::function may be copied, and the copies
    // must see the same phase.
    auto state = std::make_shared<Hold>();
    auto self = handle<PersistentsView>();
    return {[state, self, emotion, seconds] {
        auto view = self.lock();
        // The wait ends with the view, so the chain does not hang on it.
        if (!view) return true;
        if (state->phase == 0) {
            if (view->texts_running(emotion)) return false;
            state->phase = 1;
            // The moment starts at the first poll that finds no text running, not when the cue is
            // played. With a text that has 0.3 seconds left and a hold of 0.5, the wait is about
            // 0.8 at normal speed, longer if another text has begun by then.
            view->presentation_->speed.tween(*view).interval(seconds).callback([state] { state->timed = true; });
        }
        if (state->phase == 1) {
            if (!state->timed) return false;
            state->phase = 2;
        }
        // Reached in the same poll that ends phase 1, and repeated on later polls until the texts
        // are over.
        return !view->texts_running(emotion);
    }};
}

PlayingCue PersistentsView::play(const Cue& cue) {
    return std::visit(
        [&](const auto& body) -> PlayingCue {
            using T = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<T, PersistentsRowCue>) {
                lay_out(body);
                return {};
            } else if constexpr (std::is_same_v<T, PersistentPanelCue>) {
                // A panel cue may come before the row cue that lists its persistent; the figure is
                // made here then.
                if (PersistentFigure* f = ensure(body.persistent)) f->set_style(std::string(panel_style(body.panel)));
                return {};
            } else if constexpr (std::is_same_v<T, EmotionPayoutCue>) {
                // May be null when the emotion is gone; the hold still runs, as it works from the
                // handle and not from the figure.
                PersistentFigure* f = ensure(body.emotion);
                switch (body.step) {
                    case EmotionPayoutCue::Step::arrive:
                        if (f) f->arrive(places_.payout_spot);
                        return {};
                    case EmotionPayoutCue::Step::hold:
                        return hold(body.emotion, body.seconds);
                    case EmotionPayoutCue::Step::leave:
                        if (f) f->leave();
                        return {};
                }
                return {};
            } else if constexpr (std::is_same_v<T, ScreenTextCue>) {
                text_->set_text(body.text);
                text_player_->play("Show");
                // Puts the clip at its start even if the previous text was still showing.
                text_player_->seek(0);
                // A text that need not be waited for reports itself over at once while its clip
                // plays on.
                return cue.wait ? while_playing(text_player_, "Show") : PlayingCue{};
            } else if constexpr (is_piece_view_cue<T>) {
                PersistentFigure* f = ensure(body.piece);
                if (!f) return {};
                if constexpr (std::is_same_v<T, PieceAnimationCue>) {
                    // A new persistent is set up (and rests) while it still spawns: it rests after.
                    engine::AnimationPlayer& main = f->piece().main_player();
                    // Dropping the cue keeps "Idle" from cutting the spawn short.
                    if (body.name == "Idle" && main.playing() && main.current() == "Spawn") return {};
                }
                return play_on_piece(f->piece(), body, presentation_->options.screen_flash);
            } else {
                return {};
            }
        },
        cue.body);
}

void PersistentsView::process(double) {
    // A figure that left the row goes once its death has played.
    std::erase_if(leaving_, [](PersistentFigure* f) {
        if (f->piece().main_player().playing()) return false;
        // Returning true drops the pointer in the same pass, so leaving_ never keeps a figure
        // already queued to be freed.
        f->queue_free();
        return true;
    });
}

}  // namespace tierfall::view::run
