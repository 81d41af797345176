// The one place where the info panel asks the description formatter about a text: its rich text,
// the sports and related things it names, its spawnables and its keyword meanings.
#pragma once

#include <string>
#include <vector>

#include "rules/info/info_definitions.hpp"

namespace tierfall::info {

// `text` is the thing's description, `others` its related names (`get_others`); `dummy` is a
// scratch piece the formatter may set up to describe related tokens.
DescribedText describe_text(const std::string& text, Token& dummy, const std::vector<std::string>& others);

}  // namespace tierfall::info
