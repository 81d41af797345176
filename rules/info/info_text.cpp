#include "rules/info/info_text.hpp"

namespace tierfall::info {

// STAND-IN until the description formatter is in: the text with its colour and no-bold marks
// taken out, centred, and nothing found in it.
DescribedText describe_text(const std::string& text, Token& /*dummy*/, const std::vector<std::string>& /*others*/) {
    DescribedText described;
    described.formatted = "[center]" + without_characters(text, "#@^$");
    return described;
}

}  // namespace tierfall::info
