/*
 * Turns choice kinds into their words and back through one shared table, so the two directions
 * cannot disagree, and tests whether a prompt offers a given choice.
 */
#include "tools/scenario/scenario_run.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace tierfall::scenario {

namespace {

constexpr std::array<std::pair<RunChoice::Kind, std::string_view>, 11> kChoiceNames = {{
    {RunChoice::Kind::close, "close"},
    {RunChoice::Kind::play, "play"},
    {RunChoice::Kind::swap, "swap"},
    {RunChoice::Kind::skip, "skip"},
    {RunChoice::Kind::reroll, "reroll"},
    {RunChoice::Kind::pick, "pick"},
    {RunChoice::Kind::take, "take"},
    {RunChoice::Kind::yes, "yes"},
    {RunChoice::Kind::no, "no"},
    {RunChoice::Kind::endless, "endless"},
    {RunChoice::Kind::menu, "menu"},
}};

}  // namespace

std::string_view to_string(RunChoice::Kind kind) {
    for (const auto& [k, name] : kChoiceNames)
        if (k == kind) return name;
    // Reached only by a kind without a table row.
    return "?";
}

std::optional<RunChoice::Kind> choice_kind(std::string_view name) {
    for (const auto& [k, n] : kChoiceNames)
        if (n == name) return k;
    return std::nullopt;
}

bool RunPromptView::allows(const RunChoice& choice) const {
    // Equality takes in kind, index and pack together: with picks 0 and 1 on offer, a pick of 2 is
    // refused.
    return std::find(choices.begin(), choices.end(), choice) != choices.end();
}

}  // namespace tierfall::scenario
