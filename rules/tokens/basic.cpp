// The eight basic tokens, "One" to "Eight": the tier cards every run starts with. Each attacks
// when it appears; their upgraded editions hit harder, more often or more widely.
#include "rules/core/registry.hpp"
#include "rules/core/token.hpp"
#include "rules/core/token_ability.hpp"
#include "rules/tokens/kind_helpers.hpp"

namespace tierfall {
namespace {

using T = TAG_TYPES;

constexpr KindDef kBasicRows[] = {
    {"One", {.tags = {T::appear, T::attack}}, {.tags = {T::appear, T::attack}, .damage = 2, .multistrike = 1}},
    {"Two", {.tags = {T::appear, T::attack}}, {.tags = {T::appear, T::attack}, .damage = 5, .targets = {-2}}},
    {"Three",
     {.tags = {T::appear, T::attack}},
     {.tags = {T::appear, T::attack}, .damage = 5, .targets = {0, 1, 2, 3}}},
    {"Four",
     {.tags = {T::appear, T::attack}},
     {.tags = {T::appear, T::attack}, .damage = 3, .multistrike = 4, .targets = {-1}}},
    {"Five", {.tags = {T::appear, T::attack}}, {.tags = {T::appear, T::attack}, .damage = 30, .targets = {0, 1}}},
    {"Six",
     {.tags = {T::appear, T::attack}},
     {.tags = {T::appear, T::attack}, .damage = 5, .multistrike = 3, .targets = {0, 1, 2, 3}}},
    {"Seven", {.tags = {T::appear, T::attack}}, {.tags = {T::appear, T::attack}, .damage = 104}},
};

// The upgraded Eight listens: after every other basic token appears, it attacks again (its own
// appear trigger, queued behind that token's attack).
class Eight : public KindAbility {
public:
    static constexpr KindDef kDef{
        "Eight", {.tags = {T::appear, T::attack}}, {.tags = {T::appear, T::attack, T::passive}, .damage = 10}};
    Eight() : KindAbility(kDef) {}

    void event_check(Token& piece, const EventPtr& event, const InsertAt& at) override {
        if (!has_tag(T::passive) || !event || event->_type != TYPES::appear) return;
        const std::shared_ptr<Token> arrived = event->_primary.token().lock();
        if (!arrived || arrived.get() == &piece || !is_basic_name(arrived->_token_name)) return;
        KindAbility::event_check(piece, event, at);
    }

    void passive(Token& piece, const EventPtr&) override {
        add_event(piece, {make_trigger(piece, TRIGGER_TYPES::appear, SOURCE_TYPES::appear)},
                  InsertAt::end());
    }
};

}  // namespace

REGISTER_TOKEN_ROWS(kBasicRows)
REGISTER_TOKEN("Eight", Eight)

}  // namespace tierfall
