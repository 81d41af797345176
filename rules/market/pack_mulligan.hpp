// The pack mulligan: at the start of a new run, when at least three unlocked packs were left
// out, the player may swap one played pack, once, for a random left-out pack. Packs placed by
// the board, a challenge or the daily mode (the frozen packs) cannot be swapped.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/core/main_seams.hpp"
#include "rules/market/persistents_run_seam.hpp"
#include "rules/market/prompt.hpp"

namespace tierfall {

class PackMulligan final : public RunMulliganSeam {
public:
    static constexpr std::size_t kLeftOutNeeded = 3;
    // Whether the screen opens for this many unlocked packs left out of the run.
    static bool offered(std::size_t left_out) { return left_out >= kLeftOutNeeded; }

    // The run's played packs are the seam's list itself: a swap changes them.
    explicit PackMulligan(PersistentsRunSeam& seam) : seam_(seam) {}

    void setup(std::vector<std::string> benched, std::vector<std::string> frozen) override;
    std::optional<Prompt> prompt() const;
    bool answer(const PromptChoice& choice);

    bool is_open() const override { return open_; }
    // The panel goes away without a choice.
    void hide() override { open_ = false; }
    // The run's played packs as they stand (after a swap, with the new pack).
    const std::vector<std::string>& packs() const { return seam_.played_packs(); }
    bool mulliganed() const { return mulliganed_; }
    std::optional<int> chosen_pack() const { return chosen_; }
    bool is_frozen(const std::string& pack) const;

private:
    PersistentsRunSeam& seam_;
    std::vector<std::string> benched_;
    std::vector<std::string> frozen_;
    std::optional<int> chosen_;
    bool mulliganed_ = false;
    bool open_ = false;
};

}  // namespace tierfall
