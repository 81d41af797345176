// Registers the synthetic persistents and daily modifiers of the market tests. Their names start
// with "Test" so that they never meet real content in the registries.
#include <string>

#include "rules/core/registry.hpp"
#include "tests/rules/market/persistents_fixture.hpp"

namespace tierfall::market_testing {

namespace {
// The check for a run must come first, because journal_of may end in dereferencing it. The line
// starts with _token_name, so a test can rename two persistents of one kind to tell them apart.
void note(Token& persistent, const std::string& what) {
    if (persistent.run()) journal_of(persistent).push_back(persistent._token_name + " " + what);
}
}  // namespace

// The journal line is written before the callback runs, so whatever the callback causes is listed
// after it. An empty callback is skipped, since calling an empty std::function throws.
std::any TestRecorder::take_action(Token& persistent, const std::any& misc) {
    note(persistent, "acts");
    if (on_action) on_action(persistent, misc);
    return std::string("done");
}
void TestRecorder::start_game(Token& persistent) {
    note(persistent, "starts");
}
void TestRecorder::event_check(Token& persistent, const EventPtr& event, const InsertAt&) {
    note(persistent, "hears " + event->_text);
}
// Testing _main shows whether the ability was already bound when the hook ran.
void TestRecorder::resetup(Token& persistent) {
    note(persistent, std::string("resetup ") + (_main ? "in its run" : "without a run"));
}
// _countdown is read as it stands during the hook, so "value 10 over 0" shows that the new value
// had not been stored yet.
void TestRecorder::set_persistent_value(Token& persistent, Stat value) {
    note(persistent, "value " + std::to_string(value) + " over " +
                         std::to_string(persistent._countdown));
}
void TestRecorder::complete_countdown(Token& persistent, std::vector<EventPtr>) {
    note(persistent, "completes");
}

namespace {

// A recorder whose countdown starts at 3 (2 upgraded).
class TestCountdown final : public TestRecorder {
public:
    TestCountdown() : TestRecorder({T::countdown}) {}
    // The base setup runs first, so the numbers written here are the ones that stay.
    void setup(Token& persistent) override {
        TestRecorder::setup(persistent);
        persistent._max_countdown = _upgraded ? 2 : 3;
        persistent._countdown = persistent._max_countdown;
    }
};

// A recorder with a countdown but without the countdown tag.
class TestTimer final : public TestRecorder {
public:
    void setup(Token& persistent) override {
        TestRecorder::setup(persistent);
        persistent._max_countdown = 4;
        persistent._countdown = 4;
    }
};

// The tags are part of the type, so a kind needs no constructor arguments.
template <TAG_TYPES... Tags>
class Tagged final : public TestRecorder {
public:
    Tagged() : TestRecorder({Tags...}) {}
};

}  // namespace

using RecorderKind = Tagged<T::market, T::start_game, T::wave_end>;
using MarketKind = Tagged<T::market>;
using EmotionKind = Tagged<T::emotion>;
using PowerKind = Tagged<T::trinket, T::attain, T::ability_selected>;
using SportKind = Tagged<T::practiced>;
using ResearchKind = Tagged<T::researched>;
using StartKind = Tagged<T::start_passive>;
using EndKind = Tagged<T::end_passive>;
using AfterKind = Tagged<T::after_passive>;
using GoodDayKind = Tagged<T::market, T::start_passive, T::daily>;
using BadDayKind = Tagged<T::end_passive, T::daily>;
using FoodDayKind = Tagged<T::consumeable, T::daily>;

// Kinds with several tags go through an alias because the preprocessor would split the template
// arguments at their commas; a single tag has none and can stand in the macro directly.
REGISTER_PERSISTENT("TestRecorder", RecorderKind)
REGISTER_PERSISTENT("TestMarket", MarketKind)
REGISTER_PERSISTENT("TestEmotion", EmotionKind)
REGISTER_PERSISTENT("TestPower", PowerKind)
REGISTER_PERSISTENT("TestSport", SportKind)
REGISTER_PERSISTENT("TestResearch", ResearchKind)
REGISTER_PERSISTENT("TestStart", StartKind)
REGISTER_PERSISTENT("TestEnd", EndKind)
REGISTER_PERSISTENT("TestAfter", AfterKind)
REGISTER_PERSISTENT("TestSkip", Tagged<T::skipped>)
REGISTER_PERSISTENT("TestReroll", Tagged<T::reroll>)
REGISTER_PERSISTENT("TestSelected", Tagged<T::ability_selected>)
REGISTER_PERSISTENT("TestCountdown", TestCountdown)
REGISTER_PERSISTENT("TestTimer", TestTimer)
REGISTER_DAILY("TestGoodDay", GoodDayKind)
REGISTER_DAILY("TestBadDay", BadDayKind)
REGISTER_DAILY("TestFoodDay", FoodDayKind)

}  // namespace tierfall::market_testing

#include "tests/rules/market/market_fixture.hpp"

namespace tierfall::market_testing {
// The run must not be null, and the cast throws std::bad_cast for one that is not a MarketRun.
std::vector<std::string>& journal_of_market_run(Token& persistent) {
    return dynamic_cast<MarketRun&>(*persistent.run()).journal;
}
}  // namespace tierfall::market_testing
