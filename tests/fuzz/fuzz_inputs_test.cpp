// The fuzz targets' inputs run briefly in every build: the seeds, then seeded random mutations of
// them. A libFuzzer run (the `fuzz` preset) goes further from the same seeds.
#include "fuzz/fuzz_inputs.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace tierfall::fuzz {
namespace {

// Mutations tried per target; TIERFALL_FUZZ_RUNS (environment) tries more.
int mutation_runs(int fallback) {
    if (const char* runs = std::getenv("TIERFALL_FUZZ_RUNS")) {
        const int n = std::atoi(runs);
        if (n > 0) return n;
    }
    return fallback;
}

void fuzz_briefly(const char* target, const std::vector<std::string>& seeds,
                  const std::function<Outcome(std::string_view)>& try_input, int runs) {
    ASSERT_FALSE(seeds.empty());
    for (const std::string& seed : seeds) {
        const Outcome outcome = try_input(seed);
        EXPECT_TRUE(outcome.taken) << "seed refused: " << seed;
        EXPECT_FALSE(outcome.fault) << "seed: " << *outcome.fault;
    }
    RandomGenerator random(20261231);
    int findings = 0, taken = 0;
    // Each seed has a lineage of the taken mutations grown from it, so that no form (the forgiving
    // reader of plain values, say) crowds the others out.
    std::vector<std::vector<std::string>> lineages;
    for (const std::string& seed : seeds) lineages.push_back({seed});
    for (int i = 0; i < runs; ++i) {
        std::vector<std::string>& lineage = lineages[random.pick_index(lineages.size())];
        std::string input = mutate(lineage[random.pick_index(lineage.size())], seeds, random);
        const Outcome outcome = try_input(input);
        if (outcome.fault) {
            ++findings;
            ADD_FAILURE() << target << " finding on input " << testing::PrintToString(input) << ": " << *outcome.fault;
            if (findings >= 5) break;
        }
        if (!outcome.taken) continue;
        ++taken;
        // Mutations of taken inputs of the same form reach further from the seeds.
        if (input.empty() || input.front() != lineage.front().front()) continue;
        if (lineage.size() < 64) lineage.push_back(std::move(input));
        else lineage[1 + random.pick_index(lineage.size() - 1)] = std::move(input);
    }
    std::cout << target << ": " << seeds.size() << " seeds and " << runs << " mutations (" << taken
              << " taken), " << findings << " findings\n";
}

TEST(FuzzInputs, EverySavedFormsReaderTakesOnlyWhatItCanWriteBackAndLoad) {
    fuzz_briefly("saved forms", saved_form_seeds(), try_saved_form, mutation_runs(2000));
}

TEST(FuzzInputs, TheDriverAnswersEveryLineInOneJsonLine) {
    fuzz_briefly("driver lines", driver_seeds(), try_driver_lines, mutation_runs(1000));
}

}  // namespace
}  // namespace tierfall::fuzz
