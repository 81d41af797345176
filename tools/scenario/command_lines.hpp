// The driver's console: command lines in, one reply line out for each, read in bounded pieces so
// that no line, however long, is held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace tierfall::scenario {

class ScenarioDriver;

enum class LineRead : std::uint8_t {
    line,      // `line` holds the next line, without its end
    too_long,  // the next line was longer than the limit: it was read to its end and dropped
    end,       // nothing is left to read
};

// Reads the next line of `in` (ended by a newline or by the end of the input). A line longer
// than `max_bytes` is not kept: the rest of it is read and dropped, so the next read starts on
// the following line.
LineRead read_line(std::istream& in, std::string& line, std::size_t max_bytes);

// Answers every command line of `in` on `out`, one reply line each; blank lines get none. A line
// longer than the driver's limit is refused unread, and the driver goes on with the next.
void serve(ScenarioDriver& driver, std::istream& in, std::ostream& out);

}  // namespace tierfall::scenario
