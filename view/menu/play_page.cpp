/*
 * Runs the page where the player picks a mode, a difficulty or challenge, a board and a seed, and
 * writes the picks into the `MenuChoice` it shares with its owner. The constructor builds the
 * nodes; `setup` must follow to fill them from the progression record and the saved run. From
 * there `change_gamemode` stores the mode, shows or hides the panels and calls `setup_selector`,
 * which ends in `change_selection` except for a saved run. Clicks and controller presses end in
 * the same `on_press` callbacks.
 */
#include "view/menu/play_page.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "base/utf8.hpp"
#include "platform/storage/clipboard.hpp"
#include "rules/core/token.hpp"
#include "rules/persistents/challenge_catalogue.hpp"
#include "rules/persistents/daily.hpp"
#include "rules/progression/game_save.hpp"
#include "rules/progression/player_progression.hpp"
#include "rules/progression/unlock_rules.hpp"
#include "rules/run/run_parts.hpp"

namespace tierfall::view::menu {

namespace {

const engine::Color kInk = engine::Color::rgb8(40, 36, 32);
// The day's good and bad modifier on the daily panel.
const engine::Color kDailyGood = engine::Color::rgb8(30, 110, 45);
const engine::Color kDailyBad = engine::Color::rgb8(160, 35, 30);
const engine::Color kWhite = engine::Color::rgb8(255, 255, 255);

engine::TextStyle style(engine::FontRole role, int size, float width,
                        engine::TextAlign align = engine::TextAlign::Centre) {
    return engine::TextStyle{role, size, static_cast<int>(width), align};
}

// Null for a name that is not in the table, so callers check the result before reading a rating or
// difficulty.
const ChallengeRow* challenge_row(std::string_view name) {
    for (const ChallengeRow& row : challenge_rows)
        if (row.name == name) return &row;
    return nullptr;
}

// The medal's panel for a best win streak.
std::string_view medal_style_of(std::int64_t best) {
    // Anything below 2 is bronze, zero included; `change_selection` asks only for a best streak
    // above zero, so there bronze means exactly 1.
    return best >= 3 ? "PanelGold" : best == 2 ? "PanelSilver" : "PanelBronze";
}

}  // namespace

// Trims blanks at both ends and refuses what is left if it is empty, too long, not UTF-8 or holds
// a control character. "  AB12\r\n" becomes "AB12"; a space inside is kept, but a tab or line
// break inside refuses the whole text.
std::optional<std::string> pasted_seed(std::string_view clipboard) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = clipboard.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return std::nullopt;
    // `first` was found, so a last non-blank exists too and the length is at least 1. For "
    // AB12\r\n" first is 2 and last is 5, giving 4.
    const std::string_view seed = clipboard.substr(first, clipboard.find_last_not_of(kBlanks) - first + 1);
    // The limit counts bytes, not characters, so an accented letter of two bytes counts twice.
    if (seed.size() > kMaxSeedBytes || !valid_utf8(seed)) return std::nullopt;
    // The cast matters where `char` is signed: the bytes of a multi-byte UTF-8 character would be
    // negative there, and the test below 0x20 would refuse them.
    for (const char c : seed)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
    return std::string(seed);
}

std::string_view selector_style(int colour_index) {
    static constexpr std::array<std::string_view, 8> kStyles = {
        "PanelGreen", "PanelTeal", "PanelBlue", "PanelDarkYellow", "PanelOrange", "PanelDarkRed", "PanelPurple",
        "PanelGrey"};
    // An index outside the table takes the nearest end: -1 gives "PanelGreen" and 9 gives
    // "PanelGrey".
    return kStyles[static_cast<std::size_t>(std::clamp(colour_index, 0, 7))];
}

// ---- Dots ---------------------------------------------------------------------------------------

Dot::Dot(engine::Media& media, engine::Rect box) : Node("Dot") {
    // Two panels share one box and `select` shows one of them at a time. The type's style goes on
    // the plain panel, so it comes back by itself when the selection moves on.
    plain_ = &make_child<engine::PanelNode>("Plain", media, box, "PanelBlack");
    selection_ = &make_child<engine::PanelNode>("Selection", media, box, "Panel");
    selection_->set_visible(false);
}

void Dot::setup(DOT_TYPES type) {
    switch (type) {
        case DOT_TYPES::selected: plain_->set_style("Panel"); break;
        case DOT_TYPES::bronze: plain_->set_style("PanelBronze"); break;
        case DOT_TYPES::silver: plain_->set_style("PanelSilver"); break;
        case DOT_TYPES::gold: plain_->set_style("PanelGold"); break;
        // `unlocked`, which `SelectorDots::setup` gives its dots, ends up here and is black.
        default: plain_->set_style("PanelBlack"); break;
    }
}

void Dot::select(bool do_select) {
    selection_->set_visible(do_select);
    plain_->set_visible(!do_select);
}

void SelectorDots::setup(std::size_t count) {
    for (Dot* dot : dots_) dot->queue_free(), remove_child(*dot);
    dots_.clear();
    // The remembered index belonged to the dots just dropped; without the reset the next `select`
    // would apply it to the new row.
    selected_.reset();
    constexpr float kSide = 22, kGap = 12;
    // There is one gap fewer than there are dots: 5 dots take 5 * 34 - 12 = 158. In the desktop
    // row, 800 wide from x 560, the first then starts at 560 + 321 = 881. With no dots the width
    // is negative, but the loop does not run.
    const float width = static_cast<float>(count) * (kSide + kGap) - kGap;
    float x = row_.x + (row_.w - width) / 2;
    for (std::size_t i = 0; i < count; ++i, x += kSide + kGap) {
        Dot& dot = make_child<Dot>(media_, engine::Rect{x, row_.y + (row_.h - kSide) / 2, kSide, kSide});
        dot.setup(Dot::DOT_TYPES::unlocked);
        dots_.push_back(&dot);
    }
}

void SelectorDots::select(std::size_t index) {
    // Turning the old dot off comes first, so choosing the same index again leaves its dot lit. An
    // index past the end lights nothing, and the size check here keeps it from being used on the
    // next call.
    if (selected_ && *selected_ < dots_.size()) dots_[*selected_]->select(false);
    if (index < dots_.size()) dots_[index]->select(true);
    selected_ = index;
}

// ---- The page -----------------------------------------------------------------------------------

const std::vector<PlayPage::BoardEmblem>& PlayPage::board_manifest() {
    // The order here is the order in which the chooser steps through the boards, since
    // `setup_boards` walks this list and not the record's.
    static const std::vector<BoardEmblem> kManifest = {
        {"YellowBoard", "Home"},      {"RedBoard", "Halloween"}, {"BlackBoard", "City"},
        {"GreenBoard", "Creativity"}, {"PinkBoard", "Fruit"},    {"OrangeBoard", "Drinks"},
        {"BlueBoard", "Nature"},      {"MagentaBoard", "Hobbies"}, {"BrownBoard", "Sports"},
        {"TealBoard", "Food"},        {"PurpleBoard", "Science"}, {"TanBoard", "QuestionMark"},
    };
    return kManifest;
}

MenuButton& PlayPage::add_button(std::string name, engine::Rect rect, std::string text,
                                 std::function<void()> press, int text_size) {
    // The button becomes a child of the page itself, not of the panel it serves, so hiding
    // `selector_` or `board_panel_` does not hide their arrows; these are switched separately. The
    // order of the calls is also the order `press_at` searches, from the last to the first.
    MenuButton& button = make_child<MenuButton>(std::move(name), media_, rect, text_size);
    button.set_text(std::move(text));
    button.on_press = std::move(press);
    button.add_to_group("buttons");
    buttons_.push_back(&button);
    return button;
}

PlayPage::PlayPage(engine::Media& media, const MenuLayout& layout, const MenuContext& context, MenuChoice& choice)
    : Node("Play"), media_(media), rects_(layout.play), context_(context), choice_(choice) {
    using engine::FontRole;
    const MenuLayout::Play& r = rects_;

    // The selector, the run summary and the daily panel share one place.
    selector_ = &make_child<engine::Node>("Selector");
    panel_ = &selector_->make_child<engine::PanelNode>("Panel", media, r.selector, "PanelGreen");
    const engine::Rect& s = r.selector;
    title_ = &selector_->make_child<engine::LabelNode>("Title", media, engine::Rect{s.x + 20, s.y + 16, s.w - 40, 70},
                                                        style(FontRole::Display, 52, s.w - 40), kWhite);
    title_->set_shrink_to_fit(true);
    // The icon's size follows the panel's height and the description takes what is left above the
    // streak line. On the desktop, with a panel 430 high, the icon is 154.8 and the description
    // 85.2 high, ending at y 530, 10 above the streak text.
    const float icon = s.h * 0.36f;
    icon_ = &selector_->make_child<engine::PictureNode>("Icon", media, engine::Vec2{icon, icon});
    icon_->set_position({s.x + s.w / 2, s.y + 100 + icon / 2});
    face_ = &selector_->make_child<engine::PictureNode>("Face", media, engine::Vec2{72, 72});
    face_->set_position({s.x + s.w - 60, s.y + 130});
    description_ = &selector_->make_child<engine::LabelNode>(
        "Description", media, engine::Rect{s.x + 30, s.y + 120 + icon, s.w - 60, s.h - 190 - icon},
        style(FontRole::Regular, 28, s.w - 60), kInk);
    description_->set_shrink_to_fit(true);
    streak_ = &selector_->make_child<engine::LabelNode>("Streak", media, engine::Rect{s.x + 24, s.y + s.h - 60, 300, 44},
                                                         style(FontRole::Bold, 26, 300, engine::TextAlign::Left), kInk);
    // The medal is 48 high and starts 2 above the 44-high streak labels, so their middles line up,
    // 38 above the panel's bottom edge.
    medal_ = &selector_->make_child<engine::PanelNode>("Medal", media, engine::Rect{s.x + s.w - 220, s.y + s.h - 62, 48, 48},
                                                        "PanelBronze");
    best_streak_ = &selector_->make_child<engine::LabelNode>(
        "BestStreak", media, engine::Rect{s.x + s.w - 164, s.y + s.h - 60, 150, 44},
        style(FontRole::Bold, 26, 150, engine::TextAlign::Left), kInk);
    dots_ = &selector_->make_child<SelectorDots>(media, r.dots);
    selector_left_ = &add_button("SelectorLeft", r.selector_left, "<", [this] { change_selection(current_selection_ - 1); }, 44);
    selector_right_ = &add_button("SelectorRight", r.selector_right, ">", [this] { change_selection(current_selection_ + 1); }, 44);

    summary_place_ = &make_child<engine::Node>("RunSummary");
    summary_place_->make_child<engine::PanelNode>("Panel", media, r.selector, "PanelBlack");
    summary_ = &summary_place_->make_child<run::SummaryCard>(media, context_.translate);
    // Leaves a border of the black panel visible around the card: 800x430 on the desktop gives the
    // card 776x406.
    constexpr float kFrame = 12;
    summary_->fit_into({s.x + kFrame, s.y + kFrame, s.w - 2 * kFrame, s.h - 2 * kFrame});

    // The daily panel: the title and the difficulty's face, then the day's good and bad
    // modifier, then the wins to go.
    daily_ = &make_child<engine::Node>("Daily");
    daily_->make_child<engine::PanelNode>("Panel", media, r.selector, "PanelYellow");
    daily_title_ = &daily_->make_child<engine::LabelNode>("Title", media, engine::Rect{s.x + 20, s.y + 12, s.w - 40, 60},
                                                           style(FontRole::Display, 48, s.w - 40), kInk);
    daily_title_->set_shrink_to_fit(true);
    const float face = s.h * 0.2f;
    daily_face_ = &daily_->make_child<engine::PictureNode>("Face", media, engine::Vec2{face, face});
    daily_face_->set_position({s.x + s.w / 2, s.y + 76 + face / 2});
    const float body_top = s.y + 84 + face;
    const float body = s.y + s.h - 12 - body_top;
    // Each modifier gets 36% of the space under the face and the wins text the remaining 28%. On
    // the desktop the body runs from y 340 to 588, 248 high, so the modifiers are 89.28 high each
    // and the text 69.44.
    const float modifier_h = body * 0.36f;
    const auto body_label = [&](const char* name, float top, float height, engine::FontRole role, engine::Color colour) {
        engine::LabelNode& label = daily_->make_child<engine::LabelNode>(
            name, media, engine::Rect{s.x + 30, top, s.w - 60, height}, style(role, 26, s.w - 60), colour);
        label.set_shrink_to_fit(true);
        return &label;
    };
    const float bad_top = body_top + modifier_h;
    const float text_top = bad_top + modifier_h;
    daily_good_ = body_label("Good", body_top, modifier_h, FontRole::Bold, kDailyGood);
    daily_bad_ = body_label("Bad", bad_top, modifier_h, FontRole::Bold, kDailyBad);
    daily_text_ = body_label("Text", text_top, s.y + s.h - 12 - text_top, FontRole::Regular, kInk);

    board_panel_ = &make_child<engine::Node>("BoardChooser");
    board_panel_->make_child<engine::PanelNode>("Panel", media, r.board, "Panel");
    const engine::Rect& b = r.board;
    const float picture = b.h * 0.6f;
    board_picture_ = &board_panel_->make_child<engine::PictureNode>("Board", media, engine::Vec2{picture, picture});
    board_picture_->set_position({b.x + 20 + picture / 2, b.y + b.h / 2});
    board_emblem_ = &board_panel_->make_child<engine::PictureNode>("Emblem", media, engine::Vec2{56, 56});
    board_emblem_->set_position({b.x + b.w - 44, b.y + 40});
    // The title's width stops short of the emblem. On the desktop the picture is 90 wide, so the
    // title runs from x 790 to 1180, while the emblem, 56 wide around x 1216, begins at 1188.
    board_title_ = &board_panel_->make_child<engine::LabelNode>(
        "Title", media, engine::Rect{b.x + 40 + picture, b.y + 8, b.w - 120 - picture, 50},
        style(FontRole::Bold, 34, b.w - 120 - picture, engine::TextAlign::Left), kInk);
    board_title_->set_shrink_to_fit(true);
    board_description_ = &board_panel_->make_child<engine::LabelNode>(
        "Description", media, engine::Rect{b.x + 40 + picture, b.y + 58, b.w - 60 - picture, b.h - 66},
        style(FontRole::Regular, 22, b.w - 60 - picture, engine::TextAlign::Left), kInk);
    board_description_->set_shrink_to_fit(true);
    // The arrows ask for the neighbour without checking it; `change_board` ignores an index
    // outside the list.
    board_left_ = &add_button("BoardLeft", r.board_left, "<", [this] { change_board(current_board_ - 1); }, 44);
    board_right_ = &add_button("BoardRight", r.board_right, ">", [this] { change_board(current_board_ + 1); }, 44);

    seed_ = &add_button("Seed", r.seed, text("BUTTON_PASTE_SEED"), [this] { press_seed(); }, 28);
    seed_label_ = &make_child<engine::LabelNode>("SeedLabel", media, r.seed_label,
                                                  style(FontRole::Bold, 26, r.seed_label.w, engine::TextAlign::Left), kInk);
    seed_label_->set_shrink_to_fit(true);
    seed_note_ = &make_child<engine::LabelNode>("SeedNote", media, r.seed_note,
                                                 style(FontRole::Regular, 24, r.seed_note.w, engine::TextAlign::Left), kInk);
    seed_note_->set_shrink_to_fit(true);

    add_button("Back", r.back, text("BUTTON_BACK"), [this] { back_pressed.emit(); });
    // These keys, `kOfferedModes` and the layout's `modes` are read with the same index, so a
    // change of order in one has to be made in all three.
    static constexpr std::array<std::string_view, 4> kModeKeys = {"BUTTON_STANDARD", "BUTTON_CHALLENGE",
                                                                  "BUTTON_CONTINUE", "BUTTON_DAILY"};
    for (std::size_t i = 0; i < kModeKeys.size(); ++i) {
        const GAME_MODES mode = kOfferedModes[i];
        mode_buttons_.push_back(&add_button(std::string("Mode") + std::to_string(i), r.modes[i], text(kModeKeys[i]),
                                            [this, mode] { change_gamemode(mode); }, 28));
    }
    add_button("ModeLeft", r.mode_left, "<", [this] {
        // The arrows stop at the first and last mode and do not wrap round; a press there does
        // nothing.
        if (const int at = mode_position(); at > 0) change_gamemode(kOfferedModes[at - 1]);
    }, 44);
    add_button("ModeRight", r.mode_right, ">", [this] {
        if (const int at = mode_position(); at < 3) change_gamemode(kOfferedModes[at + 1]);
    }, 44);
    play_ = &add_button("PlayButton", r.play, text("BUTTON_PLAY"), [this] { play_pressed.emit(); }, 44);
    // Comes last because it writes to the seed button and both labels, which have to exist by
    // then. The labels get their first text here, taken from whatever seed the shared choice
    // already holds.
    show_seed();
}

MenuButton& PlayPage::button(std::string_view name) {
    for (MenuButton* button : buttons_)
        if (button->name() == name) return *button;
    // An unknown name is a programming error and throws, so callers may use the reference without
    // a check.
    throw std::out_of_range("no play page button " + std::string(name));
}

int PlayPage::mode_position() const {
    for (int i = 0; i < 4; ++i)
        if (kOfferedModes[i] == choice_.game_mode) return i;
    // A mode that is not offered counts as the first position, in line with `change_gamemode`,
    // which replaces such a mode with standard.
    return 0;
}

// Needs `context_.progression`, which is read without a null check. A saved run may be missing.
void PlayPage::setup() {
    setup_summary();
    const Metaprogression& record = context_.progression->record();
    GAME_MODES mode = GAME_MODES::standard;
    // A saved run takes precedence over the mode played last. The stored number is checked against
    // the enum's range before the cast, and -1 or anything else outside it leaves standard.
    if (context_.saved && context_.saved->is_save) mode = GAME_MODES::load;
    else if (record.last_gamemode > -1 && record.last_gamemode <= static_cast<std::int64_t>(GAME_MODES::daily))
        mode = static_cast<GAME_MODES>(record.last_gamemode);
    change_gamemode(mode);
    // Comes after the mode is set because `change_board` reads it to decide whether the board
    // arrows may show. `change_gamemode` has already set those arrows, but from a list of boards
    // not yet filled.
    setup_boards();
}

void PlayPage::change_gamemode(GAME_MODES mode) {
    // A value can lie within the enum and still not be offered; the replacement happens before
    // anything below reads the mode.
    if (std::find(std::begin(kOfferedModes), std::end(kOfferedModes), mode) == std::end(kOfferedModes))
        mode = GAME_MODES::standard;
    const bool chooses = mode == GAME_MODES::standard || mode == GAME_MODES::challenge;
    board_panel_->set_visible(mode != GAME_MODES::load);
    board_left_->set_visible(mode != GAME_MODES::load && current_board_ > 0);
    board_right_->set_visible(mode != GAME_MODES::load && current_board_ + 1 < static_cast<int>(boards_.size()));
    // The list's type is spelled out because the three pointers have different types, from which
    // the loop could not deduce a common one.
    for (engine::Node* seed : std::initializer_list<engine::Node*>{seed_, seed_label_, seed_note_})
        seed->set_visible(chooses);
    for (std::size_t i = 0; i < mode_buttons_.size(); ++i) mode_buttons_[i]->set_pressed(kOfferedModes[i] == mode);
    // Must be stored before `setup_selector`, since `change_selection` branches on the stored mode
    // and would otherwise fill the page for the previous one.
    choice_.game_mode = mode;
    summary_place_->set_visible(mode == GAME_MODES::load);
    daily_->set_visible(mode == GAME_MODES::daily);
    selector_->set_visible(chooses);
    // Shows both arrows for now; `change_selection` then hides the one that has nothing on its
    // side.
    selector_left_->set_visible(chooses);
    selector_right_->set_visible(chooses);
    setup_selector(mode);
}

// Fills the selector's list for the mode and opens it on the entry used last. The remembered
// numbers are positions in the list of unlocked names, not fixed ids.
void PlayPage::setup_selector(GAME_MODES mode) {
    const Metaprogression& record = context_.progression->record();
    switch (mode) {
        case GAME_MODES::standard: {
            selectables_ = get_unlock_names_by_type(record, UNLOCKABLE_TYPES::difficulty);
            dots_->setup(selectables_.size());
            const std::int64_t last = record.last_difficulty;
            const bool listed = last >= 0 && last < static_cast<std::int64_t>(selectables_.size());
            // A position outside the list falls back to 1, the second entry: with 4 difficulties
            // unlocked, 3 is kept, while -1 or 4 gives 1.
            change_selection(listed ? static_cast<int>(last) : 1);
            return;
        }
        case GAME_MODES::challenge:
            selectables_ = get_unlock_names_by_type(record, UNLOCKABLE_TYPES::challenge);
            dots_->setup(selectables_.size());
            // With no challenge unlocked the locked look is put up first; the call below then
            // stops at its range check, as no index fits an empty list, and leaves that look in
            // place.
            if (selectables_.empty()) show_locked_challenges();
            change_selection(record.last_challenge > -1 ? static_cast<int>(record.last_challenge) : 0);
            return;
        case GAME_MODES::load:
            // This mode does not go through `change_selection`, so the Play button is set here and
            // the choice keeps its earlier selection name.
            play_->set_visible(context_.saved && context_.saved->is_save);
            return;
        default: change_selection(0); return;
    }
}

// Has to run after the visibility changes in `change_gamemode`, because it hides the seed controls
// and arrows which that method has just shown. The next mode change brings those back, and the
// next accepted selection brings back the dots and the Play button.
void PlayPage::show_locked_challenges() {
    description_->set_text(text("LABEL_CHALLENGES_LOCKED"));
    icon_->set_picture("Lock");
    icon_->set_visible(true);
    face_->set_visible(false);
    for (engine::Node* hidden : std::initializer_list<engine::Node*>{play_, seed_, seed_label_, seed_note_, selector_left_,
                                                                     selector_right_, streak_, dots_, medal_, best_streak_})
        hidden->set_visible(false);
    panel_->set_style(std::string(selector_style(1)));
    title_->set_text(title_text(text("LABEL_LOCKED")));
}

// Shows one entry of the selector's list and records it in the choice by index and name. In daily
// mode the index is ignored and the panel is filled by `setup_daily`; for a saved run nothing
// happens.
void PlayPage::change_selection(int selection) {
    if (choice_.game_mode == GAME_MODES::load) return;
    if (choice_.game_mode == GAME_MODES::daily) {
        setup_daily();
        choice_.chosen_selection_name = "Daily";
        return;
    }
    // The arrows pass the current index plus or minus 1 and rely on this check. A refused index
    // leaves both the page and the choice as they were.
    if (selection < 0 || selection >= static_cast<int>(selectables_.size())) return;
    dots_->set_visible(true);
    const std::string& name = selectables_[static_cast<std::size_t>(selection)];
    const Unlockable* entry = get_unlockable(name);
    face_->set_visible(false);
    int colour = 0;
    std::string description, display;
    if (choice_.game_mode == GAME_MODES::standard) {
        // The difficulty's number picks the panel's colour directly; a name without a number gets
        // 0, "PanelGreen".
        colour = difficulty_number(name).value_or(0);
        if (entry) description = last_field(context_.translate, entry->description_key());
        display = first_field(context_.translate, "DIFFICULTY_" + to_capitals(name));
    } else {
        const ChallengeRow* row = challenge_row(name);
        // Challenge colours start one place further on, so a rating of 0 gives index 1,
        // "PanelTeal". A challenge without a row gets that colour too.
        colour = row ? row->rating + 1 : 1;
        if (entry) description = with_x(last_field(context_.translate, entry->description_key()), "1");
        // A challenge whose difficulty lies outside the list shows no face; the face was hidden
        // above, so the previous entry's does not linger.
        if (row && row->difficulty >= 0 && row->difficulty < static_cast<int>(difficulties().size())) {
            face_->set_picture(std::string(difficulties()[static_cast<std::size_t>(row->difficulty)]));
            face_->set_visible(true);
        }
        display = first_field(context_.translate, "CHALLENGE_" + to_capitals(name));
    }
    description_->set_text(description);
    icon_->set_picture(name);
    icon_->set_visible(true);
    choice_.chosen_selection = selection;
    choice_.chosen_selection_name = name;
    title_->set_text(title_text(display));
    title_->set_colour(kWhite);
    panel_->set_style(std::string(selector_style(colour)));
    current_selection_ = selection;
    // With three entries, index 0 shows the right arrow alone, index 1 both and index 2 the left
    // one alone.
    selector_left_->set_visible(selection > 0);
    selector_right_->set_visible(selection + 1 < static_cast<int>(selectables_.size()));
    // Hidden first and shown again below only for streaks above zero, so an entry without a record
    // does not keep the previous entry's numbers.
    streak_->set_visible(false);
    best_streak_->set_visible(false);
    medal_->set_visible(false);
    dots_->select(static_cast<std::size_t>(selection));
    // Undoes the hiding done by the locked challenges, a daily that is locked or done, or continue
    // mode without a saved run.
    play_->set_visible(true);
    const SavableUnlockable* unlock = get_unlock(context_.progression->record(), name);
    if (unlock && unlock->winstreak > 0) {
        streak_->set_text(market::fill_in(text("LABEL_WINSTREAK"), {std::to_string(unlock->winstreak)}));
        streak_->set_visible(true);
    }
    if (unlock && unlock->best_winstreak > 0) {
        medal_->set_style(std::string(medal_style_of(unlock->best_winstreak)));
        medal_->set_visible(true);
        best_streak_->set_text(market::fill_in(text("LABEL_BEST_STREAK"), {std::to_string(unlock->best_winstreak)}));
        best_streak_->set_visible(true);
    }
}

// Fills the daily panel in one of three states: locked, open or already done today. The Play
// button shows in the open state alone.
void PlayPage::setup_daily() {
    PlayerProgression& progression = *context_.progression;
    if (!is_unlocked(progression.record(), "Daily")) {
        daily_title_->set_text(title_text(text("LABEL_LOCKED")));
        daily_face_->set_picture("Lock");
        daily_text_->set_text(text("LABEL_DAILY_LOCKED"));
        daily_good_->set_visible(false);
        daily_bad_->set_visible(false);
        play_->set_visible(false);
        return;
    }
    const DailyTexts today = daily_texts(context_.translate, draw_daily(context_.today));
    daily_good_->set_text(today.good);
    daily_bad_->set_text(today.bad);
    // The locked branch hides both modifiers, so they have to be switched on again here.
    daily_good_->set_visible(true);
    daily_bad_->set_visible(true);
    // If the clock was set back, the recorded day lies in the future and would block the daily
    // until that day came round. With 105 recorded and today 100, the record becomes 100: today
    // still counts as done, but day 101 can be played.
    if (progression.record().last_daily > context_.today) progression.set_last_daily(context_.today);
    const int difficulty = daily_difficulty(progression.daily_wins());
    // The difficulty may run past the list of faces, in which case the last face stands for it.
    const int face = std::min(difficulty, static_cast<int>(difficulties().size()) - 1);
    daily_title_->set_text(title_text(first_field(context_.translate, "DAILY_DAILY")));
    daily_face_->set_picture(std::string(difficulties()[static_cast<std::size_t>(face)]));
    const bool done = progression.record().last_daily >= context_.today;
    // Counts down from 3 to 1 and starts again, without reaching 0: 0 wins shows 3, 4 wins shows
    // 2, 5 shows 1 and 6 shows 3.
    const std::string wins = std::to_string(3 - progression.daily_wins() % 3);
    std::string shown = market::fill_in(text("LABEL_DAILY_WINS"), {wins});
    if (done) shown = text("LABEL_DAILY_DONE") + "\n" + shown;
    daily_text_->set_text(shown);
    play_->set_visible(!done);
}

// The conditional yields a temporary, a copy of the save or an empty one, that is gone after this
// statement, so the card must not keep a reference to it.
void PlayPage::setup_summary() { summary_->setup_save_file(context_.saved ? *context_.saved : GameSave{}); }

void PlayPage::setup_boards() {
    const std::vector<std::string> unlocked =
        get_unlock_names_by_type(context_.progression->record(), UNLOCKABLE_TYPES::board);
    boards_.clear();
    for (const BoardEmblem& entry : board_manifest())
        if (std::find(unlocked.begin(), unlocked.end(), entry.board) != unlocked.end())
            boards_.emplace_back(entry.board);
    // "Random" joins the end of the list once there are two boards to pick from; with one board
    // there is nothing to draw between.
    if (boards_.size() >= 2) boards_.emplace_back("Random");
    const auto last = std::find(boards_.begin(), boards_.end(), context_.progression->record().last_board);
    // A last board that is no longer in the list falls back to the first. If no board is unlocked,
    // `change_board` refuses the 0 and the choice's board stays unchanged.
    change_board(last == boards_.end() ? 0 : static_cast<int>(last - boards_.begin()));
}

void PlayPage::change_board(int selection) {
    if (selection < 0 || selection >= static_cast<int>(boards_.size())) return;
    current_board_ = selection;
    const bool shown = choice_.game_mode != GAME_MODES::load;
    board_left_->set_visible(shown && selection > 0);
    board_right_->set_visible(shown && selection + 1 < static_cast<int>(boards_.size()));
    const std::string& name = boards_[static_cast<std::size_t>(selection)];
    // Recorded on every accepted change, including the one made by `setup_boards`, not just when a
    // run starts.
    context_.progression->set_last_board(name);
    if (name == "Random") {
        const std::vector<std::string> fields = split_fields(text("BOARD_RANDOMBOARD"));
        board_title_->set_text(tierfall::info::word_capitalised(fields.empty() ? name : fields.front()));
        // The translation's second field is the description; when it is missing the text is
        // cleared, so the previous board's does not stay.
        board_description_->set_text(fields.size() > 1 ? fields[1] : std::string());
        board_picture_->set_picture("QuestionMark");
        board_emblem_->set_picture("QuestionMark");
    } else {
        const std::vector<std::string> fields = split_fields(text("BOARD_" + to_capitals(name)));
        board_title_->set_text(tierfall::info::word_capitalised(fields.empty() ? name : fields.front()));
        board_description_->set_text(fields.size() > 1 ? fields[1] : std::string());
        board_picture_->set_picture(name);
        for (const BoardEmblem& entry : board_manifest())
            if (entry.board == name) board_emblem_->set_picture(std::string(entry.emblem));
    }
    // For the last entry this is the word "Random" itself; no board is drawn here.
    choice_.chosen_board = name;
}

// One button does both jobs: with a seed set it removes the seed without reading the clipboard,
// otherwise it pastes one. An empty clipboard changes nothing, while one holding just blanks is
// refused with a note.
void PlayPage::press_seed() {
    if (!choice_.master_seed.empty()) {
        choice_.master_seed.clear();
        show_seed();
        return;
    }
    const std::string clipboard = context_.clipboard ? context_.clipboard->text() : std::string();
    if (clipboard.empty()) return;
    const std::optional<std::string> seed = pasted_seed(clipboard);
    if (!seed) {
        // Returns without calling `show_seed`, which would overwrite this message at once. The
        // note stays until a seed is next pasted.
        seed_note_->set_text(text("LABEL_SEED_REFUSED"));
        return;
    }
    choice_.master_seed = *seed;
    show_seed();
}

void PlayPage::show_seed() {
    const bool seeded = !choice_.master_seed.empty();
    seed_->set_text(text(seeded ? "BUTTON_REMOVE_SEED" : "BUTTON_PASTE_SEED"));
    seed_label_->set_text(seeded ? choice_.master_seed + " " + text("LABEL_PASTED_SEED") : text("LABEL_RANDOMSEED"));
    seed_note_->set_text(text(seeded ? "LABEL_WINSTREAKS_DISABLED" : "LABEL_WINSTREAKS_ENABLED"));
}

bool PlayPage::click(engine::Vec2 point) { return press_at(buttons_, point, context_.sounds); }

// Lists the focus stops with Play first, so index 0 is Play when it is offered and Back otherwise.
// The selector and board arrows are left out, since the panels themselves are the stops and
// `check_press` works their arrows.
std::vector<FocusItem> PlayPage::build_interactables() {
    std::vector<FocusItem> items;
    const auto add = [&items](MenuButton& button) {
        if (button.offered()) items.push_back(button.focus_item());
    };
    add(*play_);
    add(button("Back"));
    // Standard, continue, challenge, daily.
    for (const std::size_t i : {0, 2, 1, 3}) add(*mode_buttons_[i]);
    // The panels' press does nothing; they are here so that Left and Right have a stop on which to
    // change the entry.
    if (selector_->visible_in_tree()) items.push_back({rects_.selector, [] {}});
    if (board_panel_->visible_in_tree()) items.push_back({rects_.board, [] {}});
    add(*seed_);
    return items;
}

// Decides whether a direction moves the focus. True leaves the step to the caller; false means the
// page has used it to turn the selector or the board.
bool PlayPage::check_press(const engine::Rect& focus, engine::Action direction) {
    if (!selector_->visible() && !daily_->visible()) return true;
    if (direction != engine::Action::Left && direction != engine::Action::Right) return true;
    const bool right = direction == engine::Action::Right;
    const auto step = [&](MenuButton* left_arrow, MenuButton* right_arrow) {
        MenuButton* arrow = right ? right_arrow : left_arrow;
        // At the end of a list the arrow is hidden and nothing turns, but the step still counts as
        // used, so Left and Right do not move off the panel. This calls `on_press` directly,
        // without the sound `press_at` plays.
        if (arrow->offered()) arrow->on_press();
        return false;
    };
    // The panel is recognised by an exact match of centres, so `focus` has to be the rectangle
    // from `build_interactables`, in the page's own coordinates; one shifted by a page offset
    // would not match.
    if (selector_->visible() && focus.center() == rects_.selector.center()) return step(selector_left_, selector_right_);
    if (board_panel_->visible() && focus.center() == rects_.board.center()) return step(board_left_, board_right_);
    return true;
}

}  // namespace tierfall::view::menu
