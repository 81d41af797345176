// The placeholders of a run-log line and what each shows ({SRC}, {DST}, {X}, {PWR}, {DMG} ...),
// in the order they are filled in.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tierfall {

using LogFields = std::vector<std::pair<std::string, std::string>>;

}  // namespace tierfall
