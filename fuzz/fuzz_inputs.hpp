// What the fuzz targets feed and check, shared by the libFuzzer programs (a clang build, see
// fuzz/CMakeLists.txt) and by the seeded random-mutation tests that every build runs.
//
// Saved forms: the first byte of an input chooses the form (its value modulo kSavedForms), the
// rest is the text given to that form's reader. A record the reader takes must be written and
// read back to the same record; a record that loads into a run (a piece, into the spawner; the
// tier cards, spawnables, tier-9 references, board pieces and effects, enemies) is loaded into a
// played run beside pieces of its first four tier cards, and the run's next board action must
// run its chain out. The files' readers are among them: a saved run the game would continue is
// continued and played one action; the options and the progression file; and the transfer
// reader, over the string itself and over a record signed with the transfer key.
//
// Driver lines: the input is split into lines, handed in order to a new driver whose run has
// started and taken its default answers; every reply must be one line of valid JSON carrying "ok".
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/random.hpp"

namespace tierfall::fuzz {

inline constexpr int kSavedForms = 14;

struct Outcome {
    // The reader took the record (saved forms), or a line was answered (the driver).
    bool taken = false;
    // What is wrong with the game's handling of the input, or none.
    std::optional<std::string> fault;
};
Outcome try_saved_form(std::string_view input);
Outcome try_driver_lines(std::string_view input);

// Inputs to start from: every saved form of a played run, and commands of every kind.
std::vector<std::string> saved_form_seeds();
std::vector<std::string> driver_seeds();

// A small random change of an input: one node of its JSON changed, dropped, grown or replaced by
// another, or bytes flipped, replaced, inserted, dropped or repeated, or a piece of another seed
// spliced in, as a fuzzer's mutator makes them.
std::string mutate(std::string input, const std::vector<std::string>& seeds, RandomGenerator& random);

}  // namespace tierfall::fuzz
