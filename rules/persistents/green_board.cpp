// "GreenBoard": brings the Creativity pack. Power markets can be rerolled on it: the market shows
// the reroll button there too and makes the first reroll of a power market free (the market
// looks the board up by name). Its wave_end tag has no action of its own.
#include "rules/core/registry.hpp"
#include "rules/persistents/board_ability.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

constexpr BoardDef kGreenBoard{
    {"GreenBoard", {.tags = {T::board, T::wave_end}, .damage = 1},
     {.tags = {T::board, T::wave_end}, .damage = 1}},
    "Creativity",
};

class GreenBoard final : public BoardAbility {
public:
    GreenBoard() : BoardAbility(kGreenBoard) {}
};

}  // namespace
}  // namespace tierfall

REGISTER_PERSISTENT("GreenBoard", tierfall::GreenBoard)
