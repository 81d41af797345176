/*
 * Registers two daily abilities, one good and one bad, that override no hook; the template flag
 * only picks the name, and the KindDef lists no tags.
 */
#include "tests/rules/persistents/daily_stand_ins.hpp"

#include "rules/core/registry.hpp"
#include "rules/persistents/daily_modifier.hpp"

namespace tierfall::testing {
namespace {

template <bool Good>
class Quiet final : public DailyAbility {
public:
    static constexpr KindDef kDef = daily_def(Good ? "TestQuietGood" : "TestQuietBad", {});
    Quiet() : DailyAbility(kDef) {}
};

}  // namespace
}  // namespace tierfall::testing

REGISTER_DAILY("TestQuietGood", tierfall::testing::Quiet<true>)
REGISTER_DAILY("TestQuietBad", tierfall::testing::Quiet<false>)
