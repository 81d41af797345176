// The driver's console: whatever a line holds (bytes that are not UTF-8, nesting ten thousand
// levels deep, more bytes than the limit), it is answered with one JSON line and the driver goes
// on with the next.
#include "tools/scenario/command_lines.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/console.hpp"
#include "tools/scenario/driver.hpp"

namespace tierfall::scenario {
namespace {

using nlohmann::json;

// A line of `size` bytes of 'x' and its newline, made as it is read, then `rest`: the test
// itself never holds the long line.
class LongLineBuffer : public std::streambuf {
public:
    LongLineBuffer(std::size_t size, std::string rest) : left_(size), rest_(std::move(rest)) {}

protected:
    int_type underflow() override {
        if (left_ > 0) {
            const std::size_t n = std::min(left_, chunk_.size());
            left_ -= n;
            setg(chunk_.data(), chunk_.data(), chunk_.data() + n);
            return traits_type::to_int_type(chunk_[0]);
        }
        if (!rest_given_) {
            rest_given_ = true;
            rest_.insert(rest_.begin(), '\n');
            setg(rest_.data(), rest_.data(), rest_.data() + rest_.size());
            return traits_type::to_int_type(rest_[0]);
        }
        return traits_type::eof();
    }

private:
    std::size_t left_;
    std::string rest_;
    bool rest_given_ = false;
    std::string chunk_ = std::string(4096, 'x');
};

std::vector<json> replies_of(const std::string& text) {
    std::vector<json> replies;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) replies.push_back(json::parse(line));
    return replies;
}

class CommandLinesTest : public ::testing::Test {
protected:
    CommandLinesTest() : previous_(set_console_sink({})) {}
    ~CommandLinesTest() override { set_console_sink(std::move(previous_)); }

    ScenarioDriver driver;

private:
    ConsoleSink previous_;
};

TEST_F(CommandLinesTest, EveryBadLineGetsOneJsonReplyAndTheNextLineIsAnswered) {
    const std::string deep = R"({"op":"answer","choice":)" + std::string(10300, '[') + std::string(10300, ']') + "}";
    const std::string over_long(ScenarioDriver::kMaxLineBytes + 1, ' ');
    const std::string input = std::string(R"({"op":"start","seed":"1"})") + "\n" +
                              "{\"op\":\"\xff\xfe\"}\n" +
                              "\xc3\x28 not json\n" +
                              "\n" +
                              deep + "\n" +
                              over_long + "\n" +
                              "   \r\n" +
                              R"({"op":"state"})";  // the last line has no newline
    std::istringstream in(input);
    std::ostringstream out;
    serve(driver, in, out);

    std::vector<json> replies;
    ASSERT_NO_THROW(replies = replies_of(out.str())) << out.str();
    ASSERT_EQ(replies.size(), 6u) << out.str();
    EXPECT_EQ(replies[0]["ok"], true);
    for (std::size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(replies[i]["ok"], false) << i;
        EXPECT_TRUE(replies[i]["error"].is_string()) << i;
    }
    EXPECT_EQ(replies[4]["error"], "line longer than 65536 bytes");
    EXPECT_EQ(replies[5]["ok"], true);
    EXPECT_TRUE(replies[5]["board"].is_array());
}

// A line far longer than the limit is read to its end and dropped; the line after it is read
// whole.
TEST(ReadLine, ALongLineIsDroppedToItsEnd) {
    LongLineBuffer buffer(8 * 1024 * 1024, "{\"op\":\"state\"}\nlast");
    std::istream in(&buffer);
    std::string line;
    EXPECT_EQ(read_line(in, line, 1024), LineRead::too_long);
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(read_line(in, line, 1024), LineRead::line);
    EXPECT_EQ(line, R"({"op":"state"})");
    EXPECT_EQ(read_line(in, line, 1024), LineRead::line);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(read_line(in, line, 1024), LineRead::end);
}

TEST(ReadLine, ALineOfExactlyTheLimitIsKept) {
    std::istringstream in(std::string(16, 'a') + "\n" + std::string(17, 'b') + "\n\n");
    std::string line;
    EXPECT_EQ(read_line(in, line, 16), LineRead::line);
    EXPECT_EQ(line, std::string(16, 'a'));
    EXPECT_EQ(read_line(in, line, 16), LineRead::too_long);
    EXPECT_EQ(read_line(in, line, 16), LineRead::line);
    EXPECT_EQ(line, "");
    EXPECT_EQ(read_line(in, line, 16), LineRead::end);
}

}  // namespace
}  // namespace tierfall::scenario
