/*
 * Holds one keep-or-change question at a time for the event that asked it. `ask` opens it,
 * `prompt` lists what may be answered, `answer` records the choice, and the same event collects it
 * once through `take_answer`.
 */
#include "rules/market/swap_decision.hpp"

#include "rules/core/run_context.hpp"
#include "rules/core/token.hpp"

namespace tierfall {

namespace {
std::string offer_text(const RunContext& run, std::string_view key,
                       const SwapDecision::Offer& offer) {
    return run.translate(key) + " " + to_capitals(offer.name) + (offer.upgraded ? "+" : "");
}
}  // namespace

// Replaces any earlier question; clearing the old answer keeps it from being taken for this one.
void SwapDecision::ask(const EventPtr& event, Offer current, Offer offered, std::string changer) {
    event_ = event;
    asked_ = true;
    hidden_ = false;
    answer_.reset();
    current_ = std::move(current);
    offered_ = std::move(offered);
    changer_ = std::move(changer);
}

std::optional<Prompt> SwapDecision::prompt() const {
    if (!is_open()) return std::nullopt;
    // While hidden, keep and change are not listed, so `answer` refuses them until the question is
    // shown again.
    if (hidden_) return Prompt{Decision::swap, {{Choice::show}}};
    return Prompt{Decision::swap, {{Choice::keep}, {Choice::change}, {Choice::hide}}};
}

bool SwapDecision::answer(const PromptChoice& choice) {
    const std::optional<Prompt> pending = prompt();
    // The index is compared too, so a keep with an index other than -1 is refused.
    if (!pending || !pending->allows(choice)) return false;
    if (choice.choice == Choice::hide || choice.choice == Choice::show)
        hidden_ = choice.choice == Choice::hide;
    else
        answer_ = choice.choice == Choice::change;
    return true;
}

std::optional<bool> SwapDecision::take_answer(const EventPtr& event) {
    // Another event gets nothing and leaves the answer waiting for the one that asked.
    if (!asked_ || !answer_ || event_.lock() != event) return std::nullopt;
    const bool change = *answer_;
    asked_ = false;
    answer_.reset();
    event_.reset();
    return change;
}

std::string SwapDecision::keep_text(const RunContext& run) const {
    return offer_text(run, "BUTTON_KEEP", current_);
}

std::string SwapDecision::change_text(const RunContext& run) const {
    return offer_text(run, "BUTTON_CHANGE", offered_);
}

}  // namespace tierfall
