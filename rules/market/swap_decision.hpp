// The swap question: a card change that asks first (research discoveries) lets the player keep
// the set card of that tier or change it. The change's performer asks and does nothing else;
// once the player has answered, performing it again finds the answer (once) and goes on.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "rules/core/event.hpp"
#include "rules/market/prompt.hpp"

namespace tierfall {

class RunContext;

class SwapDecision {
public:
    struct Offer {
        std::string name;
        bool upgraded = false;
        bool operator==(const Offer&) const = default;
    };

    // Asks about the change of `event`: keep `current` or change to `offered`; `changer` names
    // what offers it. While asked, the game does not advance.
    void ask(const EventPtr& event, Offer current, Offer offered, std::string changer);
    std::optional<Prompt> prompt() const;
    bool answer(const PromptChoice& choice);

    // The answer for this event, once: true to change, false to keep; none while unanswered or
    // for another event.
    std::optional<bool> take_answer(const EventPtr& event);

    bool is_open() const { return asked_ && !answer_; }
    bool is_hidden() const { return hidden_; }
    const Offer& current() const { return current_; }
    const Offer& offered() const { return offered_; }
    const std::string& changer() const { return changer_; }
    // The buttons' texts: "BUTTON_KEEP" or "BUTTON_CHANGE", a blank and the name in capitals
    // ("+" when upgraded).
    std::string keep_text(const RunContext& run) const;
    std::string change_text(const RunContext& run) const;

private:
    std::weak_ptr<Event> event_;
    bool asked_ = false;
    bool hidden_ = false;
    std::optional<bool> answer_;
    Offer current_;
    Offer offered_;
    std::string changer_;
};

}  // namespace tierfall
