// Signals: order, changes during an emission, and cutting connections from either side.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "engine/signal.hpp"

using namespace tierfall::engine;

// Each callback logs its own letter followed by both arguments, so the one comparison checks
// order, number of calls and values together.
TEST(Signal, CallsInConnectionOrderWithTheArguments) {
    Signal<int, const std::string&> signal;
    std::vector<std::string> calls;
    signal.connect(
        [&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    signal.connect(
        [&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    signal.emit(7, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a7x", "b7x"}));
}

TEST(Signal, ChangesDuringAnEmissionTakeEffectSafely) {
    Signal<> signal;
    std::vector<std::string> calls;
    // Both handles exist before the lambdas because the first callback captures them by reference;
    // second is still empty when that callback is made and is filled before emit() runs it.
    Connection second;
    Connection self;
    self = signal.connect([&] {
        calls.push_back("first");
        self.disconnect();    // itself
        second.disconnect();  // one not yet called
        // A connection made during an emission must wait for the next one: "late" is absent from
        // the first round and is all of the second. The callback has already cut itself, so it
        // connects only one, hence the final count of 1.
        signal.connect([&] { calls.push_back("late"); });
    });
    second = signal.connect([&] { calls.push_back("second"); });
    signal.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    signal.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
    EXPECT_EQ(signal.connection_count(), 1u);
}

TEST(Signal, NestedEmissionAndDestructionDuringEmission) {
    auto signal = std::make_unique<Signal<int>>();
    std::vector<int> calls;
    // Only n == 1 emits again, so the nesting stops at depth two.
    signal->connect([&](int n) {
        calls.push_back(n);
        if (n == 1) signal->emit(2);
    });
    signal->emit(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    // A callback that destroys the signal: the callbacks after it are not called.
    calls.clear();
    auto doomed = std::make_unique<Signal<>>();
    // reset() destroys the Signal while its own emit() is still on the stack, so emit() must
    // finish without reading the freed object.
    doomed->connect([&] {
        calls.push_back(1);
        doomed.reset();
    });
    Connection after = doomed->connect([&] { calls.push_back(2); });
    doomed->emit();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_FALSE(after.connected());
    after.disconnect();  // after the signal is gone: nothing happens
}

TEST(Signal, ScopedConnectionsAndReceiverListsCutTheirCallbacks) {
    Signal<> signal;
    int calls = 0;
    {
        ScopedConnection scoped = signal.connect([&] { ++calls; });
        signal.emit();
    }
    signal.emit();
    EXPECT_EQ(calls, 1);

    auto receiver = std::make_unique<ConnectionList>();
    // The returned handle is dropped, as the list now decides how long the connection lasts. One
    // counted emission takes calls from 1 to 2, and destroying the list must remove the entry, not
    // just skip it.
    signal.connect(*receiver, [&] { ++calls; });
    signal.emit();
    receiver.reset();
    signal.emit();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(signal.connection_count(), 0u);
}

TEST(Signal, AFreedNodeIsNoLongerCalledBack) {
    SceneTree tree;
    Signal<int> score;
    auto& listener = tree.root().make_child<Node>("Listener");
    int seen = 0;
    // A running sum tells which emissions arrived: 3 + 4 gives 7, and a late 100 would make 107.
    listener.listen(score, [&](int n) { seen += n; });
    score.emit(3);
    listener.queue_free();
    score.emit(4);  // still valid until the end of the frame
    EXPECT_EQ(seen, 7);
    tree.frame(0.016, nullptr);
    score.emit(100);
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(score.connection_count(), 0u);
}

TEST(Signal, AFreedEmitterLeavesItsReceiversSafe) {
    SceneTree tree;
    struct Button : Node {
        using Node::Node;
        Signal<> pressed;
    };
    auto& button = tree.root().make_child<Button>("Button");
    auto& screen = tree.root().make_child<Node>("Screen");
    int presses = 0;
    Connection c = screen.listen(button.pressed, [&] { ++presses; });
    button.pressed.emit();
    button.queue_free();
    // The button and its member signal are destroyed in this frame, so the button reference must
    // not be used below; c and screen still can be.
    tree.frame(0.016, nullptr);
    EXPECT_FALSE(c.connected());
    c.disconnect();
    screen.queue_free();  // cutting the screen's list touches no freed signal
    tree.frame(0.016, nullptr);
    EXPECT_EQ(presses, 1);
}
