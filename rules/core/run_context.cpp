/*
 * Calls the given member function on the ability of each held persistent and stops at the first
 * true; null entries and pieces without an ability are skipped.
 */
#include "rules/core/run_context.hpp"

#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"

namespace tierfall {

std::shared_ptr<Token> RunContext::held_persistent_where(bool (TokenAbility::*question)(const Token&) const) const {
    for (const std::shared_ptr<Token>& persistent : held_persistents())
        if (persistent && persistent->_token_ability && ((*persistent->_token_ability).*question)(*persistent))
            return persistent;
    return nullptr;
}

}  // namespace tierfall
