// The sports through a whole standard run: Cricket and Hockey repeat the effects they match as
// many times as their points, Tennis multiplies the attacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rules/core/main.hpp"
#include "rules/core/spawner.hpp"
#include "tests/rules/run/wired_run.hpp"

namespace tierfall::testing {
namespace {

// Holds one started run with a single sport in it, its value already set to the points a test asks
// for. The expectation does not stop the constructor, so the value is only changed when the sport
// was really added.
struct SportRun : WiredRun {
    SportRun(const std::string& sport, std::int64_t points) : WiredRun(seeded("Sports"), english()) {
        start_to_game();
        held = main().add_persistent(sport, false);
        EXPECT_TRUE(held) << sport;
        if (held) main().change_persistent_value(*held, points, 10);
    }
    // Steps until the runner answers anything but stepped, so queued follow-up events are
    // performed too.
    void run_list() {
        while (main().runner().run_next_event() == StepResult::stepped) {
        }
    }
    // Null when adding the sport failed.
    std::shared_ptr<Token> held;
};

TEST(Sports, RepeatTheMatchedEffectAsManyTimesAsTheirPoints) {
    struct Case {
        const char* sport;
        const char* kind;
        bool destroyed;  // else placed
        TRIGGER_TYPES hook;
        // Whether the copy must name the sport as its source token: true for Hockey, false for
        // Cricket.
        bool copies_from_sport;
    };
    const Case cases[] = {
        {"Cricket", "Violin", false, TRIGGER_TYPES::appear, false},
        {"Hockey", "Joker", true, TRIGGER_TYPES::destroy, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sport);
        SportRun r(c.sport, 3);
        int originals = 0, agains = 0;
        std::vector<EventPtr> copies;
        const std::string again = r.main().translate("TEXT_AGAIN");
        // Registered before the token is made, so none of its triggers are missed. The type is
        // tested before the payload is read as a trigger type, and duplicates are counted apart
        // from the original.
        r.main().runner().on_event_performed([&](const EventPtr& event) {
            if (event->_type == TYPES::nothing && event->_text == again) ++agains;
            if (event->_type != TYPES::trigger || event->_payload.trigger_type() != c.hook) return;
            if (event->_source_type == SOURCE_TYPES::duplicate) copies.push_back(event);
            else ++originals;
        });
        if (c.destroyed) {
            // The creation events are run to the end first, so that the token stands at {1, 1}
            // when it is destroyed.
            r.main().tokens().create_token_manual(c.kind, {1, 1}, 2);
            r.run_list();
            r.main().tokens().destroy_token(*r.main().board().get_token({1, 1}).get());
            r.run_list();
        } else {
            r.wait_in_spawner(c.kind, 2);
            r.place({1, 1});
        }
        EXPECT_EQ(originals, 1);
        EXPECT_EQ(agains, 1);
        // One copy, performed three times and never copied again.
        ASSERT_EQ(copies.size(), 3u);
        // Compares the pointers, not the contents: with 3 points, the same event object has to
        // come by three times.
        for (const EventPtr& copy : copies) EXPECT_EQ(copy, copies[0]);
        EXPECT_EQ(copies[0]->_source_token == r.held->as_subject(), c.copies_from_sport);
    }
}

TEST(Sports, TennisMultipliesPlainAttacksAndInfectionsNotInfectingAttacks) {
    struct Case {
        TYPES type;
        bool infecting;
        // An empty multiplier leaves the field unset before the event is added; an empty result
        // means that it must still be unset afterwards.
        std::optional<std::int64_t> multiplier;
        std::optional<std::int64_t> after;
    };
    const Case cases[] = {
        {TYPES::attack, false, std::nullopt, 4},
        {TYPES::attack, false, 2, 5},
        {TYPES::attack, true, std::nullopt, std::nullopt},
        {TYPES::infect, false, std::nullopt, 4},
    };
    for (const Case& c : cases) {
        SportRun r("Tennis", 3);
        EventPtr attack = make_event(SOURCE_TYPES::comp, c.type);
        attack->_damage = 5;
        if (c.infecting) attack->_payload = true;
        if (c.multiplier) attack->_tertiary = *c.multiplier;
        // The list is not run here, so the multiplier must already be in place once the event is
        // added. With 3 points an unset multiplier counts as 1 and gives 4, and 2 gives 5.
        r.main().add_event({attack}, InsertAt::end());
        EXPECT_EQ(attack->_tertiary.number(), c.after);
    }
}

TEST(Sports, APracticeOfFifteenOnANewSportGivesTen) {
    SportRun r("Tennis", 0);
    EventPtr practice = make_event(SOURCE_TYPES::comp, TYPES::practice);
    practice->_payload = std::string("Cricket");
    practice->_damage = 15;
    r.main().add_event({practice}, InsertAt::end());
    // The new sport appears only once the practice has been performed, so the list must run before
    // the lookup.
    r.run_list();
    const std::shared_ptr<Token> cricket = r.main().find_persistent("Cricket");
    ASSERT_TRUE(cricket);
    EXPECT_EQ(cricket->_countdown, 10);
}

}  // namespace
}  // namespace tierfall::testing
