/*
 * Shows a run's summary on a card laid out in fixed coordinates, filled from a running game or
 * from a save. `summary_of` turns either source into a `RunSummary`, and both meet in `setup`. The
 * constructor builds the nodes once at their places; `setup` only refills, recolours, shows or
 * hides them, so it can be called again for another run. `show_run` switches between the run's
 * parts and the no-run picture and label. `fit_into` scales and moves the card as a whole,
 * independently of its contents.
 */
#include "view/run/summary_card.hpp"

#include <algorithm>

#include "rules/core/main.hpp"
#include "rules/progression/game_save.hpp"
#include "view/run/style.hpp"

namespace tierfall::view::run {

namespace {

constexpr float kRowHeight = 50;
constexpr float kFirstRow = 20;
constexpr float kValueX = 250;
constexpr float kPackSide = 46;
constexpr float kDeckSide = 64;
constexpr float kPowerSide = 84;

// The "+" of an upgraded card or power at the top right of a picture of `side` at `centre`.
engine::LabelNode& upgraded_mark(engine::Node& parent, engine::Media& media, Vec2 centre, float side) {
    // The mark overhangs the picture's corner by 6 both ways. For a side of 64 centred at (60,
    // 360) the picture ends at x 92 and starts at y 328; the mark spans x 72 to 98 and starts at y
    // 322.
    auto& mark = parent.make_child<engine::LabelNode>(
        "Upgraded", media, Rect{centre.x + side / 2 - 20, centre.y - side / 2 - 6, 26, 26},
        TextStyle{FontRole::Bold, 26, 0, TextAlign::Centre}, Color::rgb8(230, 160, 20));
    mark.set_text("+");
    mark.set_visible(false);
    return mark;
}

// Light ink for dark panels. `setup` asks again whenever it fills in a run, because the labels are
// built with the dark ink whatever the theme is.
Color panel_ink(engine::Media& media) { return media.panels().theme() == engine::Theme::Dark ? kLight : kInk; }

}  // namespace

SummaryCard::SummaryCard(engine::Media& media, Translate translate)
    : Node("RunInfo"), media_(media), translate_(std::move(translate)) {
    // Everything that belongs to a run hangs under this one node, so `show_run` can switch it with
    // a single call. A new run part must be made here, not on the card itself, or it would stay
    // visible beside the no-run label.
    run_parts_ = &make_child<engine::Node>("Run");
    run_parts_->make_child<engine::PanelNode>("TextsPanel", media_, texts_panel(), "PanelNeutral");
    run_parts_->make_child<engine::PanelNode>("DeckPanel", media_, deck_panel(), "PanelNeutral");
    for (std::size_t row = 0; row < kRows; ++row) {
        // Row 0 spans y 20 to 70 and row 3 spans 170 to 220. A label starts at 24 and is 210 wide,
        // so it ends at 234, 16 short of the values' column.
        const float y = kFirstRow + kRowHeight * static_cast<float>(row);
        labels_[row] = &run_parts_->make_child<engine::LabelNode>(
            "Label" + std::to_string(row), media_, Rect{24, y, kValueX - 40, kRowHeight},
            TextStyle{FontRole::Regular, 30, 0, TextAlign::Left}, kInk);
        labels_[row]->set_shrink_to_fit(true);
        values_[row] = &run_parts_->make_child<engine::LabelNode>(
            "Value" + std::to_string(row), media_, Rect{kValueX, y, 230, kRowHeight},
            TextStyle{FontRole::Bold, 30, 0, TextAlign::Left}, kInk);
        values_[row]->set_shrink_to_fit(true);
    }
    selection_ = &run_parts_->make_child<engine::PictureNode>("Selection", media_, Vec2{100, 100});
    selection_->set_position({565, 75});
    // Three and a half rows down is the middle of the fourth row: 20 + 50 * 3.5 = 195. The packs
    // stand where that row's value would be, which is why `setup` gives it an empty text.
    const float pack_y = kFirstRow + kRowHeight * 3.5f;
    for (std::size_t k = 0; k < packs_.size(); ++k) {
        packs_[k] = &run_parts_->make_child<engine::PictureNode>("Pack" + std::to_string(k), media_,
                                                                 Vec2{kPackSide, kPackSide});
        // Pictures are placed by their centre, so half a side is added to line the first one's
        // left edge up with the values: centre 273, edge 250. Steps of 54 leave 8 between pictures
        // 46 wide.
        packs_[k]->set_position({kValueX + kPackSide / 2 + 54.0f * static_cast<float>(k), pack_y});
    }
    for (std::size_t k = 0; k < hearts_.size(); ++k) {
        hearts_[k] = &run_parts_->make_child<engine::PictureNode>("Heart" + std::to_string(k), media_, "Heart", 40);
        hearts_[k]->set_position({kValueX + 20 + 46.0f * static_cast<float>(k), 258});
    }
    for (std::size_t k = 0; k < deck_.size(); ++k) {
        // Four cards to a row: k = 5 is column 1 of row 1, with its centre at (144, 456).
        const Vec2 centre{60 + 84.0f * static_cast<float>(k % 4), 360 + 96.0f * static_cast<float>(k / 4)};
        deck_[k] = &run_parts_->make_child<engine::PictureNode>("Deck" + std::to_string(k), media_,
                                                                Vec2{kDeckSide, kDeckSide});
        deck_[k]->set_position(centre);
        deck_marks_[k] = &upgraded_mark(*run_parts_, media_, centre, kDeckSide);
    }
    for (std::size_t k = 0; k < powers_.size(); ++k) {
        const Vec2 centre{408 + 100.0f * static_cast<float>(k), 408};
        // The back reaches 6 past the picture on every side, 96 wide for a picture of 84. With
        // centres 100 apart, neighbouring backs keep a gap of 4.
        power_backs_[k] = &run_parts_->make_child<engine::PanelNode>(
            "PowerBack" + std::to_string(k), media_,
            Rect{centre.x - kPowerSide / 2 - 6, centre.y - kPowerSide / 2 - 6, kPowerSide + 12, kPowerSide + 12},
            "PanelGold");
        powers_[k] = &run_parts_->make_child<engine::PictureNode>("Power" + std::to_string(k), media_,
                                                                  Vec2{kPowerSide, kPowerSide});
        powers_[k]->set_position(centre);
        power_marks_[k] = &upgraded_mark(*run_parts_, media_, centre, kPowerSide);
    }
    board_ = &run_parts_->make_child<engine::PictureNode>("Board", media_, Vec2{70, 70});
    board_->set_position({590, 408});
    no_run_picture_ = &make_child<engine::PictureNode>("NoRunPicture", media_, "NoRun", 140);
    no_run_picture_->set_position({kSize.x / 2, 200});
    no_run_label_ = &make_child<engine::LabelNode>("NoRun", media_, Rect{20, 300, kSize.x - 40, 60},
                                                   TextStyle{FontRole::Bold, 36, 0, TextAlign::Centre}, kLight);
    // A new card stands in the no-run state, but its label has no text until `setup` receives a
    // summary without a run.
    show_run(false);
}

void SummaryCard::setup_main(Main& run) { setup(summary_of(run)); }

void SummaryCard::fit_into(const engine::Rect& place) {
    // The smaller ratio keeps the proportions and fits both sides; the space left over is halved
    // to centre the card. A place twice as wide and three times as tall as `kSize` gives a scale
    // of 2, with half a `kSize.y` free above and below.
    const float fit = std::min(place.w / kSize.x, place.h / kSize.y);
    set_scale({fit, fit});
    set_position({place.x + (place.w - kSize.x * fit) / 2, place.y + (place.h - kSize.y * fit) / 2});
}

void SummaryCard::setup_save_file(const GameSave& save) { setup(summary_of(save)); }

void SummaryCard::show_run(bool shown) {
    run_parts_->set_visible(shown);
    no_run_label_->set_visible(!shown);
    no_run_picture_->set_visible(!shown);
}

void SummaryCard::setup(const RunSummary& summary) {
    summary_ = summary;
    // Without a translator the key itself becomes the text.
    const auto translate = [this](std::string_view key) { return translate_ ? translate_(key) : std::string(key); };
    show_run(summary.has_run);
    if (!summary.has_run) {
        no_run_label_->set_text(translate("LABEL_NO_SAVED_RUN"));
        // The run's parts keep their previous contents while hidden; the next summary with a run
        // refills them in the same call that shows them.
        return;
    }
    const SummaryTexts texts = summary_texts(summary, translate);
    const std::array<std::string, kRows> labels{texts.mode_label, texts.wave_label, texts.turn_label, texts.packs_label};
    const std::array<std::string, kRows> values{texts.mode_value, std::to_string(summary.wave),
                                                std::to_string(summary.turn), ""};
    const Color ink = panel_ink(media_);
    for (std::size_t row = 0; row < kRows; ++row) {
        labels_[row]->set_text(labels[row]);
        values_[row]->set_text(values[row]);
        labels_[row]->set_colour(ink);
        values_[row]->set_colour(ink);
    }
    selection_->set_picture(texts.mode_picture);
    for (std::size_t k = 0; k < packs_.size(); ++k) {
        // Slots beyond the list are hidden and keep their old picture; packs beyond the last slot
        // are not shown. The deck below follows the same rule.
        const bool shown = k < summary.packs.size();
        packs_[k]->set_visible(shown);
        if (shown) packs_[k]->set_picture(summary.packs[k]);
    }
    for (std::size_t k = 0; k < deck_.size(); ++k) {
        const bool shown = k < summary.deck.size();
        deck_[k]->set_visible(shown);
        // `shown` must be tested first: it keeps the index inside the deck when there are fewer
        // cards than slots.
        deck_marks_[k]->set_visible(shown && summary.deck[k].upgraded);
        if (shown) deck_[k]->set_picture(summary.deck[k].name);
    }
    const std::vector<Recording::Piece> powers = shown_powers(summary);
    for (std::size_t k = 0; k < powers_.size(); ++k) {
        // No slot is hidden here and the index is not checked, so `shown_powers` has to return at
        // least as many entries as there are power slots.
        powers_[k]->set_picture(powers[k].name);
        power_marks_[k]->set_visible(powers[k].upgraded);
    }
    board_->set_picture(summary.board);
    // With a health of 2, hearts 0 and 1 are lit and the rest dark; with 0 they are all dark.
    for (std::size_t k = 0; k < hearts_.size(); ++k) hearts_[k]->set_dark(static_cast<int>(k) >= summary.health);
}

}  // namespace tierfall::view::run
