// Writing a whole buffer to an open file descriptor, through short writes and interruptions.
#pragma once

#include <string_view>

namespace tierfall {

// Writes all of `bytes` to the open file; false, with errno set, when a write fails.
bool write_all(int fd, std::string_view bytes);

}  // namespace tierfall
