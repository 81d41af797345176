// The boards: the persistent the player picks before a run (or draws at random). Each board
// brings one pack into the run and changes one rule.
//
// Every board carries the tag `board`. The run creates the chosen board before the packs are
// chosen and calls its `presetup`, which adds the board's pack to the played packs unless it is
// there already; so the board's pack is always played and the pack mulligan never swaps it out.
#pragma once

#include <array>
#include <string_view>

#include "rules/core/kind_def.hpp"
#include "rules/core/token_ability.hpp"

namespace tierfall {

// The game's twelve boards, in the order the unlockables give them. A run names one of them, or
// "Random" for one drawn from the unlocked boards.
inline constexpr std::array<std::string_view, 12> kBoardNames = {
    "YellowBoard", "RedBoard",  "BlackBoard",  "GreenBoard", "PinkBoard",    "OrangeBoard",
    "BlueBoard",   "BrownBoard", "TealBoard",  "PurpleBoard", "MagentaBoard", "TanBoard"};

// A board's tags and the pack it brings.
struct BoardDef {
    KindDef kind;
    std::string_view pack;
};

class BoardAbility : public KindAbility {
public:
    explicit BoardAbility(const BoardDef& def) : KindAbility(def.kind), pack_(def.pack) {}

    std::string_view pack() const { return pack_; }
    // Adds the board's pack to the run's played packs, once.
    void presetup(Token& persistent) override;

private:
    std::string_view pack_;
};

}  // namespace tierfall
