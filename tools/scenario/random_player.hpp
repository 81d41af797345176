// A player that answers every decision with a random one of the choices it offers (or, for the
// benchmarks, with its default; or, if it is told to, buys an offer in every market) and
// otherwise makes a random board action among those the rules may accept, for the soak test and
// the benchmarks; and the invariants a run keeps between the player's steps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/random.hpp"
#include "tools/scenario/scenario_run.hpp"

namespace tierfall::scenario {

enum class PlayerStep : std::uint8_t {
    answered,  // a decision was answered
    acted,     // a board action counted
    over,      // the run has ended (or was left): nothing more to do
    stuck,     // the run waits for a board action and none of the candidates counts, or a
               // decision offers no choice or refuses the one it offered
};

// What the player does in a market: skip it (the default answer), or buy an offer drawn at
// random whenever one may be bought.
enum class Shopping : std::uint8_t { skips, buys };

class RandomPlayer {
public:
    enum class Answers : std::uint8_t {
        at_random,  // any choice the decision offers: market picks, rerolls, swaps, endless ...
        defaults,   // the default answer, as the benchmarks have always played
    };
    // The player's own generator: the run's draws stay the run's.
    explicit RandomPlayer(std::uint64_t seed, Answers answers = Answers::at_random,
                          Shopping shopping = Shopping::skips)
        : random_(seed), answers_(answers), shopping_(shopping) {}
    PlayerStep step(ScenarioRun& run);

private:
    RandomGenerator random_;
    Answers answers_;
    Shopping shopping_;
};

// What is wrong with the run between two steps (empty: nothing): every piece on the board is
// held by the board and stands on its own cell, hearts are 0 to 4, the action counter is 0 to
// its maximum, and while the run waits for a board action no event is left queued, no piece on
// the board is marked dead and the spawner holds a piece.
std::vector<std::string> check_invariants(ScenarioRun& run);

// Plays a run from its start until it ends, gets stuck or `max_steps` have been taken, checking
// the invariants after every step; the first broken one stops it.
struct PlayedRun {
    int steps = 0;
    int actions = 0;
    PlayerStep last = PlayerStep::over;
    std::vector<std::string> broken;
};
PlayedRun play_run(ScenarioRun& run, RandomPlayer& player, int max_steps);

}  // namespace tierfall::scenario
