// Small helpers shared by the whole run.
#pragma once

#include <string>
#include <string_view>

namespace tierfall {

class Utils {
public:
    // The text before the first "|": the display name of a translated entry whose fields are
    // separated by "|" (the whole text when it has none).
    static std::string get_base_name(std::string_view text);
};

}  // namespace tierfall
