// Scenario scripts: a run set up, played and checked as data.
//
//     {"description": "...",
//      "steps": [
//        {"op": "start", "seed": "7"},
//        {"op": "auto"},
//        {"op": "put", "cell": [0, 0], "token": "One"},
//        {"op": "merge", "from": [0, 0], "to": [0, 1], "expect": {"counted": true}},
//        {"op": "state", "expect": {"timer": 3, "cells": {"[0,1]": {"name": "Two"}}}},
//        {"op": "events", "expect": {"events_in_order": [{"type": "merge"}, {"type": "appear"}]}}
//      ]}
//
// Each step is a driver command, sent without its "expect". A step's reply must say "ok": true
// unless its expectation says otherwise. The expectation is matched against the reply: an
// object matches when each of its keys matches the reply's (other keys of the reply are
// ignored), an array when it has as many elements each matching, anything else when equal. Two
// keys are read specially: "cells" maps "[c,r]" to what the board's cell must match (null: an
// empty cell), "events_in_order" lists events that must appear among the reply's events in this
// order (others may come between them), and "same_as" names an earlier step (from 1) whose reply
// this one must equal.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tierfall::scenario {

// Runs a script with a fresh driver; every mismatch, each naming its step. Empty: it passed.
std::vector<std::string> run_script(const nlohmann::json& script);

}  // namespace tierfall::scenario
