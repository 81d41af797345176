/*
 * Checks the small value types that the rules pass around: a fresh event's defaults, what its
 * clone carries over, the kinds a Subject can hold, and the text helpers for enum names and card
 * texts. An event reaches its target places through a shared list, so a clone and its original see
 * the same edits until one of them is given a new list. Subject answers through one accessor per
 * kind, and an accessor for another kind comes back empty or null. Each test builds its own
 * objects, so their order does not matter.
 */
#include "rules/core/event.hpp"

#include <gtest/gtest.h>

#include <set>

#include "rules/core/utils.hpp"

namespace tierfall {
namespace {

// Damage starts empty and not as 0, so an event without a damage value can be told from one that
// deals nothing. The targets start as one place, 0.
TEST(Event, StartsWithTheGameDefaults) {
    const Event event(SOURCE_TYPES::user, TYPES::place);
    EXPECT_EQ(event._type, TYPES::place);
    EXPECT_EQ(event._source_type, SOURCE_TYPES::user);
    EXPECT_TRUE(event._primary.is_none());
    EXPECT_TRUE(event._payload.is_none());
    EXPECT_FALSE(event._damage.has_value());
    EXPECT_EQ(event._targets.places(), std::vector<int>{0});
    EXPECT_TRUE(event._index.is_none());
    EXPECT_EQ(event._quantity, 1);
    EXPECT_TRUE(event._source_token.is_none());
    EXPECT_EQ(event._secondary_event, nullptr);
    EXPECT_TRUE(event._text.empty());
    EXPECT_FALSE(event._force);
    EXPECT_TRUE(event._animate);
    EXPECT_TRUE(event._wait);
    EXPECT_TRUE(event._active);
    EXPECT_FALSE(event._no_overtake);
}

// Each field is first set to something other than its default. A field that clone forgot would
// then show its default in the copy and fail, where a default value would hide the mistake.
TEST(Event, CloneCopiesTheListedFieldsAndSharesTheTargetList) {
    auto cause = make_event(SOURCE_TYPES::user, TYPES::place);
    auto event = make_event(SOURCE_TYPES::passive, TYPES::attack);
    event->_primary = 2;
    event->_secondary = true;
    event->_tertiary = 3;
    event->_payload = "Kiwifruit";
    event->_damage = 7;
    event->_targets = {0, 1};
    event->_index = BoardIndex{2, 1};
    event->_quantity = 4;
    event->_source_token = SpawnerSubject{};
    event->_secondary_event = cause;
    event->_text = "TEXT_AGAIN";
    event->_force = true;
    event->_animate = false;
    event->_active = false;
    event->_wait = false;
    event->_no_overtake = true;

    const EventPtr copy = event->clone();
    // These are pointers, so this asks for a second object; the fields are compared one by one
    // below.
    ASSERT_NE(copy, event);
    EXPECT_EQ(copy->_type, TYPES::attack);
    EXPECT_EQ(copy->_source_type, SOURCE_TYPES::passive);
    EXPECT_EQ(copy->_primary, Subject(2));
    EXPECT_EQ(copy->_secondary, Subject(true));
    EXPECT_EQ(copy->_tertiary, Subject(3));
    EXPECT_EQ(copy->_payload, Subject("Kiwifruit"));
    EXPECT_EQ(copy->_damage, 7);
    EXPECT_EQ(copy->_index, (BoardIndex{2, 1}));
    EXPECT_EQ(copy->_quantity, 4);
    EXPECT_TRUE(copy->_source_token.is_spawner());
    // The secondary event is compared by pointer: the clone refers to the same cause and does not
    // clone it in turn.
    EXPECT_EQ(copy->_secondary_event, cause);
    EXPECT_EQ(copy->_text, "TEXT_AGAIN");
    EXPECT_TRUE(copy->_force);
    EXPECT_FALSE(copy->_animate);
    EXPECT_FALSE(copy->_active);
    // Not copied: the copy waits and may be overtaken.
    EXPECT_TRUE(copy->_wait);
    EXPECT_FALSE(copy->_no_overtake);

    // Both name the same places: a change to the list through one is seen through the other...
    EXPECT_TRUE(copy->_targets.shares_with(event->_targets));
    event->_targets->push_back(3);
    EXPECT_EQ(copy->_targets.places(), (std::vector<int>{0, 1, 3}));
    // ...while a new list given to one leaves the other alone.
    copy->_targets = {-1};
    EXPECT_EQ(event->_targets.places(), (std::vector<int>{0, 1, 3}));
}

// An event that was never aimed still shares its front-enemy list with its clones, both ways,
// and two fresh events never share one.
TEST(Event, AnUnaimedEventSharesItsTargetListWithItsClone) {
    auto event = make_event(SOURCE_TYPES::passive, TYPES::attack);
    const EventPtr copy = event->clone();
    // Neither event has had its targets touched yet, so a list that each one made for itself on
    // first use would fail here.
    EXPECT_TRUE(copy->_targets.shares_with(event->_targets));
    copy->_targets->push_back(2);
    EXPECT_EQ(event->_targets.places(), (std::vector<int>{0, 2}));

    // The write below goes into the list in place, which a const event still allows. If both
    // events used one common default list, second would read {3} as well.
    const Event first(SOURCE_TYPES::user, TYPES::attack);
    const Event second(SOURCE_TYPES::user, TYPES::attack);
    EXPECT_FALSE(first._targets.shares_with(second._targets));
    *first._targets = {3};
    EXPECT_EQ(second._targets.places(), std::vector<int>{0});
}

TEST(Subject, KeepsEachKindOfValueApart) {
    // A string literal converts to bool more readily than to std::string in C++, so this must be
    // steered to the name kind. The empty flag() below proves that it was.
    const Subject name = "Fruit";
    const Subject number = 3;
    const Subject flag = true;
    const Subject trigger = TRIGGER_TYPES::appear;
    const Subject buff = BUFF_TYPES::damage;
    const Subject list = Subject::List{Subject(SpawnerSubject{}), Subject(1)};

    // Stops the test on a null pointer, which the next line would otherwise dereference.
    ASSERT_NE(name.name(), nullptr);
    EXPECT_EQ(*name.name(), "Fruit");
    EXPECT_FALSE(name.flag().has_value());
    EXPECT_EQ(number.number(), 3);
    EXPECT_FALSE(number.is_true());
    EXPECT_TRUE(flag.is_true());
    EXPECT_FALSE(flag.number().has_value());
    EXPECT_EQ(trigger.trigger_type(), TRIGGER_TYPES::appear);
    EXPECT_FALSE(trigger.buff_type().has_value());
    EXPECT_EQ(buff.buff_type(), BUFF_TYPES::damage);
    ASSERT_NE(list.list(), nullptr);
    EXPECT_TRUE(list.list()->front().is_spawner());
    EXPECT_TRUE(Subject().is_none());
    // Equality looks at the kind as well as the value, so 1 and true differ although C++ compares
    // them as equal.
    EXPECT_NE(Subject(1), Subject(true));
    EXPECT_NE(Subject("1"), Subject(1));
}

TEST(EventNames, EveryMemberHasItsOwnName) {
    std::set<std::string_view> names;
    // Counts on the members being numbered from 0 without gaps. Two members with the same name, or
    // two falling back to one common text, would leave the set smaller than kTypeCount.
    for (std::size_t i = 0; i < kTypeCount; ++i) names.insert(to_string(static_cast<TYPES>(i)));
    EXPECT_EQ(names.size(), kTypeCount);
    EXPECT_EQ(to_string(TYPES::wave_start), "wave_start");
    EXPECT_EQ(to_string(SOURCE_TYPES::absorb), "absorb");
    EXPECT_EQ(to_string(TRIGGER_TYPES::complete_countdown), "complete_countdown");
    EXPECT_EQ(to_string(BUFF_TYPES::targets), "targets");
}

// Text without a bar is returned whole, a leading bar gives an empty name, and later bars have no
// effect: "A||B" gives "A".
TEST(Utils, BaseNameIsTheTextBeforeTheFirstBar) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Apple|Heals {X}|Heals {X} twice", "Apple"},
        {"Apple", "Apple"},
        {"|only a description", ""},
        {"", ""},
        {"A||B", "A"},
    };
    for (const auto& [text, base] : cases) EXPECT_EQ(Utils::get_base_name(text), base) << text;
}

}  // namespace
}  // namespace tierfall
