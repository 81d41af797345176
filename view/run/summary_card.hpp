// The run summary card: one run at a glance, from the run being played (`setup_main`, as the
// pause menu shows it) or from the saved run (`setup_save_file`, as the play page shows it
// before continuing). Left the labels, right the values: the mode with its selection and
// picture, the wave, the turn and the packs' pictures; below, the eight tier cards with their
// upgraded marks, the first two powers on their backgrounds, the board and the hearts. A saved
// record without a run shows only that there is none.
//
// The card lies in its own box from (0, 0) to `kSize`; whoever shows it places it. It keeps no
// reference to the run or the record it was filled from: `refresh_text` fills it again in the
// current language from what it was last given.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/media.hpp"
#include "engine/node.hpp"
#include "engine/widgets.hpp"
#include "rules/info/run_summary.hpp"

namespace tierfall {
class Main;
struct GameSave;
}  // namespace tierfall

namespace tierfall::view::run {

class SummaryCard : public engine::Node {
public:
    static constexpr engine::Vec2 kSize{640, 560};
    static constexpr std::size_t kRows = 4;  // mode, wave, turn, packs
    using Translate = std::function<std::string(std::string_view key)>;

    SummaryCard(engine::Media& media, Translate translate);

    void setup_main(Main& run);
    void setup_save_file(const GameSave& save);
    void setup(const RunSummary& summary);
    // Fills the card again from what it was last given (after a change of language).
    void refresh_text() { setup(summary_); }
    // Scales the card to fit `place`, its proportions kept, and centres it there.
    void fit_into(const engine::Rect& place);
    const RunSummary& summary() const { return summary_; }

    // The card's parts, for the screens that place it and for the tests.
    const engine::LabelNode& label(std::size_t row) const { return *labels_[row]; }
    const engine::LabelNode& value(std::size_t row) const { return *values_[row]; }
    const engine::PictureNode& selection_picture() const { return *selection_; }
    const engine::PictureNode& pack(std::size_t k) const { return *packs_[k]; }
    const engine::PictureNode& deck_icon(std::size_t k) const { return *deck_[k]; }
    bool deck_upgraded(std::size_t k) const { return deck_marks_[k]->visible(); }
    const engine::PictureNode& power(std::size_t k) const { return *powers_[k]; }
    bool power_upgraded(std::size_t k) const { return power_marks_[k]->visible(); }
    const engine::PanelNode& power_back(std::size_t k) const { return *power_backs_[k]; }
    const engine::PictureNode& board_picture() const { return *board_; }
    const engine::PictureNode& heart(std::size_t k) const { return *hearts_[k]; }
    const engine::LabelNode& no_run_label() const { return *no_run_label_; }
    const engine::PictureNode& no_run_picture() const { return *no_run_picture_; }
    // Where the texts' and the deck's panels lie on the card.
    static engine::Rect texts_panel() { return {0, 0, kSize.x, 290}; }
    static engine::Rect deck_panel() { return {0, 300, kSize.x, kSize.y - 300}; }

private:
    // Shows the run's parts, or only the no-run label and its picture.
    void show_run(bool shown);

    engine::Media& media_;
    Translate translate_;
    RunSummary summary_;
    engine::Node* run_parts_ = nullptr;
    std::array<engine::LabelNode*, kRows> labels_{};
    std::array<engine::LabelNode*, kRows> values_{};
    engine::PictureNode* selection_ = nullptr;
    std::array<engine::PictureNode*, 5> packs_{};
    std::array<engine::PictureNode*, 8> deck_{};
    std::array<engine::LabelNode*, 8> deck_marks_{};
    std::array<engine::PanelNode*, 2> power_backs_{};
    std::array<engine::PictureNode*, 2> powers_{};
    std::array<engine::LabelNode*, 2> power_marks_{};
    engine::PictureNode* board_ = nullptr;
    std::array<engine::PictureNode*, 4> hearts_{};
    engine::LabelNode* no_run_label_ = nullptr;
    engine::PictureNode* no_run_picture_ = nullptr;
};

}  // namespace tierfall::view::run
