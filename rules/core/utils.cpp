/*
 * Cuts a bar-separated entry at its first bar; without one, npos as the length keeps everything.
 */
#include "rules/core/utils.hpp"

namespace tierfall {

std::string Utils::get_base_name(std::string_view text) { return std::string(text.substr(0, text.find('|'))); }

}  // namespace tierfall
