/*
 * Turns a stream of text into replies: serve pulls one bounded line at a time through read_line,
 * hands the non-blank ones to the driver and flushes each reply before it reads on. A program at
 * the other end of a pipe can therefore wait for one reply before it sends the next command. The
 * driver keeps its state between lines, so their order matters.
 */
#include "tools/scenario/command_lines.hpp"

#include <istream>
#include <ostream>
#include <streambuf>

#include <nlohmann/json.hpp>

#include "tools/scenario/driver.hpp"

namespace tierfall::scenario {

LineRead read_line(std::istream& in, std::string& line, std::size_t max_bytes) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer) return LineRead::end;
    using traits = std::streambuf::traits_type;
    bool read_any = false;
    bool too_long = false;
    for (;;) {
        const traits::int_type c = buffer->sbumpc();
        if (traits::eq_int_type(c, traits::eof())) {
            in.setstate(std::ios::eofbit);
            break;
        }
        read_any = true;
        if (traits::to_char_type(c) == '\n') break;
        if (too_long) continue;
        // Tested before the byte is stored, so a line of exactly max_bytes is still returned whole
        // and one further byte makes it too long.
        if (line.size() == max_bytes) {
            too_long = true;
            line.clear();
            line.shrink_to_fit();
            continue;
        }
        line.push_back(traits::to_char_type(c));
    }
    if (!read_any) return LineRead::end;
    return too_long ? LineRead::too_long : LineRead::line;
}

void serve(ScenarioDriver& driver, std::istream& in, std::ostream& out) {
    std::string line;
    for (;;) {
        const LineRead read = read_line(in, line, ScenarioDriver::kMaxLineBytes);
        if (read == LineRead::end) return;
        if (read == LineRead::too_long) {
            const nlohmann::json refused = {
                {"ok", false},
                {"error", "line longer than " + std::to_string(ScenarioDriver::kMaxLineBytes) + " bytes"}};
            out << refused.dump() << '\n' << std::flush;
            continue;
        }
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        out << driver.reply_line(line) << '\n' << std::flush;
    }
}

}  // namespace tierfall::scenario
