// A decision the run waits for: the market, the emotion roulette, the pack mulligan, the swap
// question inside a card change, an introduced persistent's info panel, the end of the run.
//
// While a decision is pending the rules stand still. The prompt names the decision and lists the
// choices the player may make now (a choice that is disabled on screen is not listed); the view
// shows them and turns a gesture into one of them, which the decision's `answer` takes. An
// answer that is not listed is refused and changes nothing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tierfall {

enum class Decision : std::uint8_t {
    token_market,
    power_market,
    emotion,
    mulligan,
    swap,
    // The info panel introduces a persistent at the start of a run.
    info_panel,
    // The run was won or lost.
    run_over,
};

enum class Choice : std::uint8_t {
    // The market: tap a card (index 0 to 2; -1 taps none), choose the tapped card, skip, reroll,
    // hide the market to look at the board and show it again.
    tap,
    choose,
    skip,
    reroll,
    hide,
    show,
    // The emotion roulette: take the landed emotion (reroll spins again).
    take,
    // The pack mulligan: look at a played pack (index), swap it, play.
    pick_pack,
    swap_pack,
    play,
    // The swap question: keep the set card or change it (hide and show as in the market).
    keep,
    change,
    // The info panel: close it.
    close,
    // The end of the run: play on after a victory, or back to the menu.
    endless,
    menu,
    // The end of a lost run: a new run of the same kind (not offered in the daily mode).
    retry,
};

struct PromptChoice {
    Choice choice = Choice::tap;
    int index = -1;
    bool operator==(const PromptChoice&) const = default;
};

struct Prompt {
    Decision decision = Decision::token_market;
    std::vector<PromptChoice> choices;

    bool allows(const PromptChoice& choice) const {
        return std::find(choices.begin(), choices.end(), choice) != choices.end();
    }
    bool operator==(const Prompt&) const = default;
};

}  // namespace tierfall
