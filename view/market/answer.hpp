// Where a panel's click goes: the decision's own answer when the panel stands alone, the run's
// answer (which also lets the run go on) when the panel plays a whole run. True when taken.
#pragma once

#include <functional>

#include "rules/market/prompt.hpp"

namespace tierfall::view::market {

using Answer = std::function<bool(const PromptChoice&)>;

}  // namespace tierfall::view::market
