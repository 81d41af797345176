/*
 * Builds the information panel and fills it for a token, a persistent, the daily or an enemy, or
 * shows the bar of definition boxes alone for a market thing or an enemy preview. open() resolves
 * a subject and passes it to a full view, which runs show_full(), fills texts and definitions_,
 * lays out the boxes and starts a clip. The bar layouts leave open_ false, so open_ stands for the
 * full panel and view_ for the content. set_definition_boxes() reads view_ and definitions_, so
 * both must be set before it runs.
 */
#include "view/info/info_gram.hpp"

#include "rules/core/main.hpp"
#include "rules/core/token.hpp"
#include "rules/enemies/enemy.hpp"
#include "rules/info/description.hpp"
#include "rules/info/info_text.hpp"
#include "rules/market/persistent.hpp"
#include "rules/persistents/daily.hpp"
#include "view/info/info_colours.hpp"
#include "view/run/card_view.hpp"
#include "view/run/clips.hpp"
#include "view/run/style.hpp"

namespace tierfall::view::info {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using run::clip;
using run::track;
namespace data = tierfall::info;

namespace {

const Color kDim{0, 0, 0, 0.55f};
const Color kDarkText = Color::rgb8(40, 34, 28);
const Color kLightText = Color::rgb8(245, 242, 236);
// The daily view's good and bad modifier.
const Color kDailyGood = Color::rgb8(30, 110, 45);
const Color kDailyBad = Color::rgb8(160, 35, 30);

// Light text on a dark tint.
Color text_on(const Color& tint) {
    // The weights give the tint's perceived brightness. The red tint #d74940 comes to about 0.45
    // and takes light text, the pink #dc6ea5 to about 0.59 and takes dark text.
    return 0.299f * tint.r + 0.587f * tint.g + 0.114f * tint.b < 0.5f ? kLightText : kDarkText;
}

}  // namespace

InfoGram::InfoGram(engine::Media& media, engine::Layout layout, Translate translate)
    : Node("InfoGram"), media_(media), layout_(InfoLayout::for_layout(layout)), translate_(std::move(translate)) {
    dimmer_ = &make_child<Screen>(layout_.design, kDim);
    // The panel's animations fade it by this name.
    dimmer_->set_name("Dimmer");

    panel_ = &make_child<engine::Node>("Panel");
    panel_->set_pivot(layout_.info_box.center());
    info_box_ = &panel_->make_child<engine::PanelNode>("InfoBox", media_, layout_.info_box, "Panel");
    const int title_size = layout_.layout == engine::Layout::Phone ? 40 : 48;
    title_ = &panel_->make_child<engine::AutoSizeLabel>(
        "Title", media_, layout_.title,
        engine::TextStyle{engine::FontRole::Bold, title_size, 0, engine::TextAlign::Centre}, kDarkText,
        engine::FontSizeBounds::down_to_half(title_size), false);
    picture_ = &panel_->make_child<engine::PictureNode>("Picture", media_, layout_.picture.size());
    picture_->set_position(layout_.picture.center());
    tier_ = &panel_->make_child<engine::LabelNode>(
        "Tier", media_, layout_.tier_label, engine::TextStyle{engine::FontRole::Bold, 30, 0, engine::TextAlign::Right},
        kDarkText);
    pack_ = &panel_->make_child<engine::PictureNode>("Pack", media_, layout_.pack_picture.size());
    pack_->set_position(layout_.pack_picture.center());
    description_ = &panel_->make_child<engine::RichText>(
        "Description", media_, layout_.description, layout_.layout == engine::Layout::Phone ? 28 : 32, kDarkText);
    description_->set_vertical(engine::RichText::Vertical::Top);
    // The daily block stands where the description does: the good modifier above the bad one.
    daily_ = &panel_->make_child<engine::Node>("Daily");
    const Rect& d = layout_.description;
    const int daily_size = layout_.layout == engine::Layout::Phone ? 26 : 30;
    // The two halves leave a gap of 12: in a description 200 high the good text covers 0 to 94 and
    // the bad one 106 to 200.
    daily_good_ = &daily_->make_child<engine::RichText>("Good", media_, Rect{d.x, d.y, d.w, d.h / 2 - 6}, daily_size,
                                                        kDailyGood);
    daily_bad_ = &daily_->make_child<engine::RichText>("Bad", media_, Rect{d.x, d.y + d.h / 2 + 6, d.w, d.h / 2 - 6},
                                                       daily_size, kDailyBad);
    daily_->set_visible(false);
    bar_ = &make_child<engine::Node>("Bar");
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        Box& box = boxes_[i];
        const Rect& r = layout_.boxes[i];
        box.root = &bar_->make_child<engine::Node>("Definition" + std::to_string(i));
        box.panel = &box.root->make_child<engine::PanelNode>("Back", media_, Rect{0, 0, r.w, r.h}, "PanelTint");
        box.label = &box.root->make_child<engine::RichText>("Text", media_, Rect{12, 6, r.w - 24, r.h - 12}, 22,
                                                           kDarkText);
        box.root->set_visible(false);
    }
    player_ = &make_child<engine::AnimationPlayer>("Animations");
    // Track paths such as "Panel:scale" start from this node, so the child names Panel, Bar and
    // Dimmer must match those used in add_clips().
    player_->set_root(*this);
    add_clips();
    hold_ = &make_child<engine::Timer>("HoldTimer", kWaitTime, true);
    set_visible(false);
}

// Disappear ends with the panel, the bar and the dimmer at alpha 0, so a later opening has to play
// a clip that brings back the parts it shows.
void InfoGram::add_clips() {
    const Vec2 full{1, 1};
    player_->add_clip("Appear", clip(kAppearSeconds,
                                     {track("Panel:scale", {{0, Vec2{0.85f, 0.85f}}, {kAppearSeconds, full}},
                                            engine::Transition::Back, engine::Ease::Out),
                                      track("Panel:modulate:a", {{0, 0.0f}, {kAppearSeconds * 0.6, 1.0f}}),
                                      track("Bar:modulate:a", {{0, 0.0f}, {kAppearSeconds, 1.0f}}),
                                      track("Dimmer:modulate:a", {{0, 0.0f}, {kAppearSeconds, 1.0f}})}));
    player_->add_clip("AppearInstant", clip(0, {track("Panel:scale", {{0, full}}), track("Panel:modulate:a", {{0, 1.0f}}),
                                                track("Bar:modulate:a", {{0, 1.0f}}),
                                                track("Dimmer:modulate:a", {{0, 1.0f}})}));
    player_->add_clip("Disappear", clip(kDisappearSeconds,
                                        {track("Panel:scale", {{0, full}, {kDisappearSeconds, Vec2{0.9f, 0.9f}}}),
                                         track("Panel:modulate:a", {{0, 1.0f}, {kDisappearSeconds, 0.0f}}),
                                         track("Bar:modulate:a", {{0, 1.0f}, {kDisappearSeconds, 0.0f}}),
                                         track("Dimmer:modulate:a", {{0, 1.0f}, {kDisappearSeconds, 0.0f}})}));
    // Animates the bar alone, since the layouts that play this clip hide the panel and close the
    // dimmer.
    player_->add_clip("Market", clip(kDisappearSeconds, {track("Bar:modulate:a", {{0, 0.0f}, {kDisappearSeconds, 1.0f}}),
                                                         track("Bar:position", {{0, Vec2{0, 16}}, {kDisappearSeconds, Vec2{}}})}));
}

void InfoGram::attach(Main& run) { run_ = &run; }

void InfoGram::set_dark_mode(bool dark) {
    dark_ = dark;
    // The enemy preview falls under the non-market choice here and still keeps its layout: its
    // rectangles are picked by view_, and its room is the full one.
    if (visible()) set_definition_boxes(view_ == View::market, view_ == View::market ? data::kMarketDefinitionBoxes
                                                                                     : data::kDefinitionBoxes);
}

std::string InfoGram::translate(std::string_view key) const {
    if (translate_) return translate_(key);
    if (run_) return run_->translate(key);
    return std::string(key);
}

bool InfoGram::run_starting() const { return run_ && run_->game_state == GAME_STATES::start; }

Token& InfoGram::scratch() {
    // One token is made on first use, with the run_ of that moment, and then reused. The next
    // setup() replaces its contents, so a caller must take its texts out before asking for another
    // kind.
    if (!scratch_) scratch_ = Token::create(run_);
    return *scratch_;
}

data::InfoSources InfoGram::sources() {
    data::InfoSources s;
    if (run_) {
        s.board = run_->board().get_ordered_tokens();
        s.played_packs = run_->played_packs();
    }
    s.describe_kind = [this](std::string_view name) {
        Token& dummy = scratch();
        dummy.setup({}, name, 0);
        return data::KindText{dummy.get_local_name(), dummy.get_description()};
    };
    // The first function is copied in because s is a local that gets returned, and a reference to
    // its member would dangle. It serves as the fallback without a run or a reference for the
    // name. Both functions capture this, so the sources must not outlive the panel.
    s.describe_spawnable = [this, describe_kind = s.describe_kind](std::string_view name) {
        if (run_)
            if (const std::shared_ptr<Token> reference = run_->get_spawnable_reference(name))
                return data::KindText{reference->get_local_name(), reference->get_description()};
        return describe_kind(name);
    };
    return s;
}

// ---- The full panel ---------------------------------------------------------------------------

void InfoGram::open(const Subject& item) {
    // An open panel must be closed before it can show something else. The run's answer comes
    // first, then the persistent, the token and last the enemy; if none of them can be reached,
    // nothing opens.
    if (open_) return;
    std::shared_ptr<Token> piece = run_ ? run_->subject_piece(item) : nullptr;
    if (!piece) {
        if (const auto persistent = item.persistent().lock()) piece = persistent;
        else piece = item.token().lock();
    }
    if (piece) {
        open_piece(piece);
        return;
    }
    if (const std::shared_ptr<Enemy> enemy = item.enemy().lock()) open_enemy(enemy);
}

void InfoGram::open_piece(const std::shared_ptr<Token>& piece) {
    if (open_ || !piece) return;
    // The two-part daily view needs the piece that stands for the daily itself, with both
    // modifiers present. Any other piece held by the daily falls through to the persistent view.
    if (piece->held_by(HolderKind::daily))
        if (const auto* daily = dynamic_cast<const Daily*>(piece->source.lock().get());
            daily && daily->persistent == piece && daily->good && daily->bad) {
            open_daily(*daily);
            return;
        }
    if (dynamic_cast<Persistent*>(piece.get()) || piece->held_by(HolderKind::persistents) ||
        piece->held_by(HolderKind::daily))
        open_persistent(*piece);
    else
        open_token(*piece);
}

// Must come first in a full view: it undoes what open_daily() or a bar layout left hidden, and
// open_daily() then swaps the description for its own block. It also sets view_ before the boxes
// are laid out. No pop sounds while the run is starting.
void InfoGram::show_full(View view) {
    open_ = true;
    view_ = view;
    selected_.reset();
    if (!run_starting()) pop_sound.emit();
    set_visible(true);
    dimmer_->open(panel_);
    panel_->set_visible(true);
    info_box_->set_visible(true);
    description_->set_visible(true);
    daily_->set_visible(false);
    picture_->set_visible(true);
}

data::DescribedText InfoGram::described(const std::string& text, const std::vector<std::string>& others) {
    const DescriptionLanguage& language = language_ ? *language_ : run::no_description_language();
    return data::describe_text(language, text, scratch(), others);
}

void InfoGram::fill_thing(Token& thing, bool show_description) {
    title_->set_text(data::info_title(thing.get_local_name(), thing._upgraded));
    const data::DescribedText found = described(thing.get_description(), thing.get_others());
    // With show_description false the text is cleared, yet the definitions still come from the
    // full description, so a market thing has its keywords explained too.
    description_->set_text(show_description ? coloured_marks(found.formatted) : std::string());
    definitions_ = data::thing_definitions(thing, found, sources());
}

void InfoGram::open_token(Token& piece) {
    show_full(View::token);
    fill_thing(piece, true);
    picture_->set_picture(without_blanks(piece._token_name));
    const std::optional<std::string> pack = run_ ? run_->manifest().get_pack_for_token(piece._token_name) : std::nullopt;
    pack_->set_visible(pack.has_value());
    if (pack) pack_->set_picture(*pack);
    tier_->set_visible(true);
    tier_->set_text(std::to_string(piece._tier));
    set_definition_boxes(false, data::kDefinitionBoxes);
    player_->stop();
    player_->play("Appear");
}

void InfoGram::open_persistent(Token& persistent) {
    const bool starting = run_starting();
    show_full(View::persistent);
    fill_thing(persistent, true);
    picture_->set_picture(without_blanks(persistent._token_name));
    appear_beside_board(starting);
}

void InfoGram::appear_beside_board(bool starting) {
    pack_->set_visible(false);
    tier_->set_visible(false);
    set_definition_boxes(false, data::kDefinitionBoxes);
    player_->stop();
    player_->play(starting ? "AppearInstant" : "Appear");
    // An instant appearance is over at once.
    if (starting) player_->stop();
}

void InfoGram::open_daily(const Daily& daily) {
    const bool starting = run_starting();
    show_full(View::daily);
    title_->set_text(data::info_title(translate("BUTTON_DAILY"), false));
    picture_->set_picture(without_blanks(daily.persistent->_token_name));
    description_->set_visible(false);
    description_->set_text({});
    daily_->set_visible(true);
    daily_good_->set_text("[center]" + daily_panel_text(*daily.good));
    daily_bad_->set_text("[center]" + daily_panel_text(*daily.bad));
    // The good modifier's related things and extra lines, without its description.
    definitions_ = data::thing_definitions(*daily.good, described({}, daily.good->get_others()), sources());
    appear_beside_board(starting);
}

void InfoGram::open_enemy(const std::shared_ptr<Enemy>& enemy) {
    if (open_ || !enemy) return;
    show_full(View::enemy);
    const Translate translated = [this](std::string_view key) { return translate(key); };
    title_->set_text(data::info_title(enemy->_local_name.empty() ? enemy->_name : enemy->_local_name, false));
    picture_->set_picture(without_blanks(enemy->_name));
    const std::string text = data::enemy_description(*enemy, translated);
    // Centred, without the formatting of token descriptions.
    description_->set_text("[center]" + text);
    // The enemy's own definitions go in first, and the keywords found in its text are added behind
    // them.
    definitions_ = data::enemy_definitions(*enemy, translated);
    const std::vector<std::string> keywords = described(text, {}).definitions;
    definitions_.insert(definitions_.end(), keywords.begin(), keywords.end());
    pack_->set_visible(false);
    tier_->set_visible(false);
    set_definition_boxes(false, data::kDefinitionBoxes);
    player_->stop();
    player_->play("Appear");
}

void InfoGram::close(bool force) {
    selected_.reset();
    if (!force && !(open_ && !animating())) return;
    // A forced call with open_ false meets a bar layout or a panel already fading out. It is
    // hidden at once, with no new fade and no pre_close_signal.
    if (!open_) {
        set_visible(false);
        dimmer_->close();
        view_ = View::none;
        return;
    }
    player_->stop();
    player_->play("Disappear");
    // open_ falls when the fade begins, not when it ends, so open() is accepted again during the
    // fade and finish_close() can tell that the panel is back in use.
    open_ = false;
    pre_close_signal.emit();
    start(finish_close());
}

engine::Task<> InfoGram::finish_close() {
    co_await engine::play_and_wait(*player_, "Disappear");
    // Opened again while it disappeared: it stays.
    if (open_) co_return;
    // view_ is cleared before close_signal goes out, so its listeners find the panel hidden. A
    // panel reopened during the fade emits no close_signal for that close.
    set_visible(false);
    dimmer_->close();
    view_ = View::none;
    close_signal.emit();
}

// ---- Taps -------------------------------------------------------------------------------------

void InfoGram::start_hold() { hold_->start(); }

void InfoGram::check_hold(const Subject& item) {
    // Opens on a short press: the timer begun by start_hold() must still be running. Once
    // kWaitTime has passed, the call does nothing.
    if (!hold_->running() || open_) return;
    open(item);
}

bool InfoGram::release(bool overlay) {
    // The result is true only when this release closed the panel. A release during an animation is
    // refused, so a panel still appearing stays.
    if (!open_ || animating() || overlay) return false;
    close(true);
    return true;
}

// ---- The market layout and the enemy preview --------------------------------------------------

void InfoGram::open_market(const std::shared_ptr<Token>& thing) {
    if (open_ || !thing) return;
    if (wave_info_open_ && wave_info_open_()) {
        close_market();
        return;
    }
    selected_ = thing;
    // open_ stays false in this layout, so a full panel can still open over it and release()
    // ignores it.
    view_ = View::market;
    fill_thing(*thing, false);
    set_visible(true);
    dimmer_->close();
    panel_->set_visible(false);
    set_definition_boxes(true, data::kMarketDefinitionBoxes);
    player_->stop();
    player_->play("Market");
}

void InfoGram::open_enemy_info(const std::vector<std::string>& enemies) {
    if (open_) return;
    const int difficulty = run_ ? run_->difficulty() : preview_difficulty_;
    const std::int64_t wave = run_ ? run_->wave() : preview_wave_;
    const auto preview =
        data::enemy_preview(enemies, wave, difficulty, [this](std::string_view key) { return translate(key); });
    // Without a preview for these enemies the bar is taken down, so that an earlier preview or
    // market thing doesn't linger.
    if (!preview) {
        set_visible(false);
        view_ = View::none;
        return;
    }
    selected_.reset();
    view_ = View::enemy_preview;
    definitions_ = *preview;
    set_visible(true);
    dimmer_->close();
    panel_->set_visible(false);
    set_definition_boxes(true, data::kDefinitionBoxes);
    player_->stop();
    player_->play("Market");
}

void InfoGram::close_market() {
    // The selection is cleared even when a full panel is open and otherwise left alone. A bar
    // layout is hidden before the clip plays, so it goes at once, and no closing signal is
    // emitted.
    selected_.reset();
    if (open_) return;
    set_visible(false);
    view_ = View::none;
    player_->stop();
    player_->play("Disappear");
}

void InfoGram::set_definition_boxes(bool market_layout, std::size_t room) {
    // With the smaller market room the first place stays empty: two definitions go to boxes 1 and
    // 2. The enemy preview passes the full room, so it starts at box 0 although market_layout is
    // true.
    const std::size_t first = market_layout && room < data::kDefinitionBoxes ? 1 : 0;
    shown_boxes_ = data::definition_boxes(definitions_, room < data::kDefinitionBoxes,
                                          [this](std::string_view key) { return translate(key); });
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        Box& box = boxes_[i];
        const Rect& r = view_ == View::enemy_preview ? layout_.preview_boxes[i]
                        : market_layout             ? layout_.market_boxes[i]
                                                    : layout_.boxes[i];
        // Testing i >= first before subtracting matters because the values are unsigned: 0 - 1
        // would wrap to a huge number. Definitions beyond the last box are not shown.
        const bool used = i >= first && i - first < shown_boxes_.size();
        box.root->set_visible(used);
        if (!used) continue;
        const data::DefinitionBox& shown = shown_boxes_[i - first];
        const Color tint = definition_tint(shown, dark_);
        box.root->set_position(r.position());
        // Box sizes may differ between layouts, so back and text are resized too. The inset is 12
        // at the sides and 6 above and below: a box of 300 by 80 leaves 276 by 68 for text.
        box.panel->set_box(Rect{0, 0, r.w, r.h});
        box.panel->set_modulate(tint);
        box.label->set_box(Rect{12, 6, r.w - 24, r.h - 12});
        box.label->set_colour(text_on(tint));
        box.label->set_text(shown.text);
    }
}

std::vector<Rect> InfoGram::box_rects() const {
    std::vector<Rect> rects;
    // Hidden boxes are left out, so an index in the result is not a box number. The bar's position
    // is added because the Market clip slides it: a box at y 100 is reported at 116 as the clip
    // starts.
    for (const Box& box : boxes_)
        if (box.root->visible()) {
            const Vec2 at = box.root->position() + bar_->position();
            rects.push_back(Rect{at.x, at.y, box.panel->box().w, box.panel->box().h});
        }
    return rects;
}

}  // namespace tierfall::view::info
