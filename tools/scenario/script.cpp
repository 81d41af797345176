/*
 * Plays a script's steps in order through one driver and gathers the mismatches as text.
 * run_script takes each step's expectation off the command, sends the rest, and gives the reply to
 * check_step. That handles the special keys first, erasing each from a copy of the expectation,
 * and leaves the remainder to the recursive difference. Replies are kept as the run goes on, so
 * that a later step can be compared with an earlier one.
 */
#include "tools/scenario/script.hpp"

#include <cstdio>

#include "tools/scenario/driver.hpp"

namespace tierfall::scenario {

using nlohmann::json;

namespace {

// Empty when `actual` matches `expected`; otherwise where and how they differ.
std::string difference(const json& expected, const json& actual, const std::string& where) {
    if (expected.is_object()) {
        if (!actual.is_object()) return where + ": expected an object, got " + actual.dump();
        // Only the expected keys are walked, so {"timer": 3} matches a reply that also holds other
        // keys, and an empty object matches any object.
        for (const auto& [key, value] : expected.items()) {
            const auto it = actual.find(key);
            if (it == actual.end()) return where + "." + key + ": missing";
            if (auto why = difference(value, *it, where + "." + key); !why.empty()) return why;
        }
        return {};
    }
    if (expected.is_array()) {
        if (!actual.is_array() || actual.size() != expected.size())
            return where + ": expected " + expected.dump() + ", got " + actual.dump();
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (auto why = difference(expected[i], actual[i], where + "[" + std::to_string(i) + "]"); !why.empty())
                return why;
        return {};
    }
    if (expected != actual) return where + ": expected " + expected.dump() + ", got " + actual.dump();
    return {};
}

// "[c,r]" as a cell of the board in a state reply.
const json* cell_in(const json& reply, const std::string& key) {
    int column = -1;
    int row = -1;
    char close = 0;
    // The closing bracket is read as a third value because sscanf would otherwise report two
    // numbers read even for "[1,2" or "[1,2;".
    if (std::sscanf(key.c_str(), "[%d,%d%c", &column, &row, &close) != 3 || close != ']') return nullptr;
    if (column < 0 || column > 3 || row < 0 || row > 3) return nullptr;
    const auto board = reply.find("board");
    if (board == reply.end() || !board->is_array() || board->size() != 4) return nullptr;
    // The board is stored by rows, so the key's order is turned round: "[2,1]" reads board[1][2].
    return &(*board)[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

std::vector<std::string> check_step(const json& expect, const json& reply, const std::vector<json>& replies,
                                    const std::string& where) {
    std::vector<std::string> failures;
    json plain = expect;
    if (const auto same = plain.find("same_as"); same != plain.end()) {
        // Anything but an unsigned number becomes 0, which the range check below refuses, since
        // steps count from 1.
        const std::size_t step = same->is_number_unsigned() ? same->get<std::size_t>() : 0;
        if (step < 1 || step > replies.size())
            failures.push_back(where + ".same_as: no earlier step " + same->dump());
        else if (auto why = difference(replies[step - 1], reply, where + " (as step " + same->dump() + ")"); !why.empty())
            failures.push_back(why);
        plain.erase("same_as");
    }
    // This default also holds beside same_as, so repeating a reply whose ok is false needs "ok":
    // false stated as well.
    if (!plain.contains("ok")) plain["ok"] = true;
    if (const auto cells = plain.find("cells"); cells != plain.end()) {
        for (const auto& [key, value] : cells->items()) {
            const json* cell = cell_in(reply, key);
            if (!cell) {
                failures.push_back(where + ": no cell " + key + " in the reply");
                continue;
            }
            if (auto why = difference(value, *cell, where + ".cells" + key); !why.empty()) failures.push_back(why);
        }
        plain.erase("cells");
    }
    if (const auto wanted = plain.find("events_in_order"); wanted != plain.end()) {
        const auto events = reply.find("events");
        // Counts the wanted events found so far, each reply event matching at most one: for merge,
        // appear against appear, merge, appear, the first appear is passed over and the count ends
        // at 2.
        std::size_t next = 0;
        if (events != reply.end() && events->is_array())
            for (const json& event : *events)
                if (next < wanted->size() && difference((*wanted)[next], event, "").empty()) ++next;
        if (next < wanted->size())
            failures.push_back(where + ".events_in_order: " + (*wanted)[next].dump() + " not found in order in " +
                               (events != reply.end() ? events->dump() : std::string("no events")));
        plain.erase("events_in_order");
    }
    if (auto why = difference(plain, reply, where); !why.empty()) failures.push_back(why);
    return failures;
}

}  // namespace

std::vector<std::string> run_script(const json& script) {
    const auto steps = script.find("steps");
    if (!script.is_object() || steps == script.end() || !steps->is_array()) return {"a script has a list of \"steps\""};
    ScenarioDriver driver;
    std::vector<std::string> failures;
    std::vector<json> replies;
    for (std::size_t i = 0; i < steps->size(); ++i) {
        json command = (*steps)[i];
        json expect = json::object();
        if (command.is_object() && command.contains("expect")) {
            expect = command["expect"];
            command.erase("expect");
        }
        const std::string where = "step " + std::to_string(i + 1) + " " + command.dump();
        json reply = driver.handle(command);
        for (std::string& failure : check_step(expect, reply, replies, where)) failures.push_back(std::move(failure));
        // Stored after the check, so step 3 sees two replies and a same_as of 3 is reported as no
        // earlier step.
        replies.push_back(std::move(reply));
    }
    return failures;
}

}  // namespace tierfall::scenario
