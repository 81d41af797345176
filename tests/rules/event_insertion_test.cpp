// Where add_event puts events, alone and as lists, with and without listeners reacting.
#include "runner_doubles.hpp"

namespace tierfall::testing {
namespace {

using Labels = std::vector<std::string>;

// Tests insert into a runner that has not been started, so the list keeps its full order for
// comparison.
class InsertionTest : public RunnerTest {
protected:
    // Queues "F1", "F2" (not to be overtaken), then "A", "B".
    void queue_two_flagged_then(const Labels& rest) {
        for (const char* name : {"F1", "F2"}) {
            auto flagged = labelled(name);
            flagged->_no_overtake = true;
            runner.add_event(flagged);
        }
        for (const auto& name : rest) runner.add_event(labelled(name));
    }
    EventPtr find(const std::string& name) const {
        for (const auto& event : runner.events())
            if (event->_text == name) return event;
        return nullptr;
    }
};

// A null anchor counts as no anchor and falls back to the end, after "end". "front" stops at index
// 2, because F1 and F2 hold the head.
TEST_F(InsertionTest, SingleEventsGoToTheEndTheFrontOrBehindTheirAnchor) {
    queue_two_flagged_then({"A", "B"});
    runner.add_event(labelled("end"));
    runner.add_event(labelled("front"), true);
    runner.add_event(labelled("behind A"), find("A"));
    runner.add_event(labelled("no anchor"), EventPtr());
    EXPECT_EQ(queued(), (Labels{"F1", "F2", "front", "A", "behind A", "B", "end", "no anchor"}));
}

TEST_F(InsertionTest, FrontOfAListWithoutFlaggedEventsIsTheHead) {
    runner.add_event(labelled("A"));
    runner.add_event(labelled("front"), InsertAt::front());
    EXPECT_EQ(queued(), (Labels{"front", "A"}));
}

// The list enters as one block at index 2. Inserting its items one by one in front would give 3,
// 2, 1.
TEST_F(InsertionTest, AListInFrontGoesBehindTheFlaggedEventsInItsOwnOrder) {
    queue_two_flagged_then({"rest"});
    runner.add_event({labelled("1"), labelled("2"), labelled("3")}, true);
    EXPECT_EQ(queued(), (Labels{"F1", "F2", "1", "2", "3", "rest"}));
}

// "performed" was never queued here, which looks the same to the runner as an event already taken
// off. Such an anchor overrides the flags: "reaction" lands at index 0, ahead of F1, and the later
// x and y push it back to index 2.
TEST_F(InsertionTest, AnAnchorThatHasLeftTheListMeansTheVeryFront) {
    queue_two_flagged_then({"A"});
    const EventPtr performed = labelled("performed");  // taken off the head, being performed
    runner.add_event(labelled("reaction"), performed);
    runner.add_event({labelled("x"), labelled("y")}, performed);
    EXPECT_EQ(queued(), (Labels{"x", "y", "reaction", "F1", "F2", "A"}));
}

TEST_F(InsertionTest, AListStaysTogetherWhileListenersQueueAroundIt) {
    runner.add_event(labelled("old"));
    // When "1" is queued, a listener queues one event in front and one right behind "1".
    listen(ListenerGroup::board, "", [this](const EventPtr& event) {
        // The listener also hears the two events it queues itself. Without this guard each of them
        // would queue two more, without end.
        if (event->_text != "1") return;
        runner.add_event(labelled("in front"), true);
        runner.add_event(labelled("behind 1"), event);
    });
    // "in front" shifts "1" from index 0 to 1 while the list is still going in, so "2" has to
    // follow "1" itself and not an index counted beforehand.
    runner.add_event({labelled("1"), labelled("2"), labelled("3")}, InsertAt::front());
    EXPECT_EQ(queued(), (Labels{"in front", "1", "2", "3", "behind 1", "old"}));
}

TEST_F(InsertionTest, ListenersSeeAnEventOnceItIsInTheList) {
    std::vector<std::size_t> sizes;
    listen(ListenerGroup::start_passive, "", [&](const EventPtr& event) {
        sizes.push_back(runner.events().size());
        // The event heard is the last one, so the slot behind it equals the size: 1 for A, 2 for
        // B.
        EXPECT_EQ(runner.insertion_index(InsertAt::behind(event)), runner.events().size());
    });
    runner.add_event(labelled("A"));
    runner.add_event(labelled("B"));
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 2}));
}

// A null event leaves no gap in a list, so "1" and "2" end up next to each other.
TEST_F(InsertionTest, MissingEventsAreNotQueued) {
    runner.add_event(EventPtr());
    runner.add_event({labelled("1"), EventPtr(), labelled("2")}, true);
    EXPECT_EQ(queued(), (Labels{"1", "2"}));
}

}  // namespace
}  // namespace tierfall::testing
