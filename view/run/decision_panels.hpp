// The panels of a run's decisions over the run screen: the market (or its emotion roulette),
// the pack mulligan and the swap question, each shown while the run's pending prompt asks for
// it, in the run screen's layout. Their clicks are answers to the run's prompt, which also let
// the run go on. A decision other than the swap question waits for the paced chain to finish
// playing before its panel shows; the swap question stands inside a chain and shows at once.
//
// While a panel is open and not hidden it takes the pointer; a hidden market or swap question
// leaves the board to the player, with only its show button on top. While the run shows an
// overlay (the helper's message) the market's and the mulligan's controls answer nothing.
#pragma once

#include <optional>

#include "engine/input.hpp"
#include "engine/media.hpp"
#include "engine/node.hpp"
#include "rules/core/manifest.hpp"
#include "rules/run/standard_run.hpp"
#include "view/market/market_screen.hpp"
#include "view/market/pack_mulligan_panel.hpp"
#include "view/market/swap_modal.hpp"
#include "view/run/run_screen.hpp"

namespace tierfall::view::run {

class DecisionPanels : public engine::Node {
public:
    // The run and the screen (attached to the run) outlive the panels; the catalogue may be
    // null.
    DecisionPanels(engine::Media& media, engine::Layout layout, StandardRun& run, RunScreen& screen,
                   const Manifest* manifest);

    // The decision whose panel shows now, or none.
    std::optional<Decision> shown() const { return shown_; }
    // A panel is still coming in or going (its show, close or reroll animation plays).
    bool animating() const;
    // The pointer's events (design pixels) with the time in seconds: the open panel's first; the
    // run screen gets what no open panel keeps.
    void pointer_event(const engine::InputEvent& event, double now);

    market::MarketScreen& market() { return *market_; }
    market::PackMulliganPanel& mulligan() { return *mulligan_; }
    market::SwapModal& swap() { return *swap_; }

    void process(double dt) override;

private:
    // The panel the run's prompt asks for now.
    std::optional<Decision> wanted() const;
    // Shows the wanted panel, read again when the prompt changed (or `force`).
    void follow(bool force);
    bool answer(const PromptChoice& choice);

    StandardRun& run_;
    RunScreen& screen_;
    market::MarketScreen* market_ = nullptr;
    market::PackMulliganPanel* mulligan_ = nullptr;
    market::SwapModal* swap_ = nullptr;
    std::optional<Decision> shown_;
    std::optional<RunPrompt> seen_;
};

}  // namespace tierfall::view::run
