/*
 * Checks the life of a connection to a signal: who ends it, what a handle may do after its signal
 * is gone, and what happens when handlers change or destroy the signal during a raise. Handlers
 * write their name and the raised value to a log, so one comparison covers both order and count.
 * The last test repeats the ownership checks through the bus, whose subscriptions return the same
 * kind of connection.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/signals/SignalBus.h"

using namespace engine;

namespace {

struct Recorder {
    std::vector<std::string>* log;
    std::string name;
    void On(int v) { log->push_back(name + std::to_string(v)); }
};

// A component-like owner: its subscription ends with it.
struct Holder {
    // Must stay above the connection: it is built first, so its address can be bound, and
    // destroyed last, so the signal never holds a dead receiver.
    Recorder recorder;
    ScopedConnection connection;
    Holder(Signal<int>& s, std::vector<std::string>* log, std::string name)
        : recorder{log, std::move(name)}, connection(s.Connect(&recorder, &Recorder::On)) {}
};

struct BusListener {
    int calls = 0;
    // Empty until a test assigns a subscription; a listener that leaves it empty is not
    // disconnected by its own end.
    ScopedConnection connection;
    void On() { ++calls; }
};
struct Ping {};

TEST(Signal, ScopedConnectionDisconnectsWhenItsOwnerGoesAndMovesWithoutDisconnecting) {
    std::vector<std::string> log;
    Signal<int> signal;
    auto a = std::make_unique<Holder>(signal, &log, "a");
    {
        Holder b(signal, &log, "b");
        signal.Raise(1);
    }
    signal.Raise(2);
    // The live connection changes owner, so the third raise still reaches a, while the handle left
    // behind reads as not connected.
    ScopedConnection moved = std::move(a->connection);
    signal.Raise(3);
    EXPECT_TRUE(moved.Connected());
    EXPECT_FALSE(a->connection.Connected());
    // Assigning an empty connection drops the held one, so the fourth raise logs nothing.
    moved = ScopedConnection{};
    signal.Raise(4);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2", "a3"}));
    EXPECT_EQ(signal.Count(), 0u);
}

TEST(Signal, ADroppedConnectionStaysConnectedAndAnyHandleOutlivingItsSignalIsHarmless) {
    std::vector<std::string> log;
    Recorder r{&log, "r"};
    ScopedConnection scoped;
    Connection weak;
    {
        Signal<int> signal;
        signal.Connect(&r, &Recorder::On); // dropped: still connected
        // A second registration of the same pair, so the first raise logs r1 twice.
        weak = signal.Connect<&Recorder::On>(&r);
        scoped = signal.Connect([&](int v) { log.push_back("f" + std::to_string(v)); });
        signal.Raise(1);
        EXPECT_TRUE(weak.Connected());
        // Removes just one of the two equal registrations, which is why r2 still appears once.
        EXPECT_TRUE(signal.Disconnect(&r, &Recorder::On)); // by receiver and method
        signal.Raise(2);
    }
    EXPECT_FALSE(weak.Connected());
    EXPECT_FALSE(weak.Disconnect());
    scoped.Disconnect(); // the signal is gone: nothing to do, nothing touched
    EXPECT_EQ(log, (std::vector<std::string>{"r1", "r1", "f1", "r2", "f2"}));
}

// The one rule, for every list: removed during a raise is not called
// afterwards; added during a raise is called from the next raise (nested too).
TEST(Signal, ChangesDuringARaiseFollowOneRule) {
    std::vector<std::string> log;
    Signal<int> signal;
    Recorder late{&log, "late"}, removed{&log, "removed"};
    ScopedConnection removedConnection;
    // Captured by reference and filled in after the second Connect, so the first handler reads the
    // real id when the raise runs.
    ListenerId self = 0;
    signal.Connect([&](int v) {
        log.push_back("first" + std::to_string(v));
        // Ends the recursion: the nested raise passes 2 and only logs.
        if (v != 1) return;
        removedConnection.Disconnect();
        signal.Disconnect(self);
        for (int i = 0; i < 20; ++i) signal.Connect(&late, &Recorder::On); // grows the list mid-raise
        signal.Raise(2);
    });
    self = signal.Connect([&](int v) { log.push_back("self" + std::to_string(v)); }).Id();
    removedConnection = signal.Connect(&removed, &Recorder::On);
    signal.Raise(1);
    // One line from the outer raise, then first2 and 20 times late2 from the nested one; self and
    // removed were disconnected before their turn.
    ASSERT_EQ(log.size(), 22u);
    EXPECT_EQ(log[0], "first1");
    EXPECT_EQ(log[1], "first2");
    EXPECT_EQ(log[2], "late2");
    EXPECT_EQ(signal.Count(), 21u);
}

// Raise must stop after the handler that destroyed the signal and return without touching its
// freed list.
TEST(Signal, AHandlerMayDestroyTheSignalItIsCalledFrom) {
    auto signal = std::make_unique<Signal<>>();
    int after = 0;
    signal->Connect([&] { signal.reset(); });
    signal->Connect([&] { ++after; });
    signal->Raise();
    EXPECT_EQ(signal, nullptr);
    EXPECT_EQ(after, 0);
}

TEST(Signal, TheBusHandsOutTheSameConnections) {
    SignalBus bus;
    bus.Declare<Ping>();
    BusListener kept, dropped;
    {
        BusListener scoped;
        scoped.connection = bus.Subscribe<Ping>(&scoped, &BusListener::On);
        kept.connection = bus.Subscribe<Ping>(&kept, &BusListener::On);
        // The returned connection is dropped, but the subscription stays until it is removed by
        // receiver and method.
        bus.Subscribe<Ping>(&dropped, &BusListener::On);
        bus.TryFire<Ping>();
        EXPECT_EQ(scoped.calls, 1);
        EXPECT_EQ(bus.SubscriberCount<Ping>(), 3u);
    }
    bus.TryFire<Ping>();
    // Only the scoped listener's subscription ended with the block; kept and dropped remain.
    EXPECT_EQ(bus.SubscriberCount<Ping>(), 2u);
    EXPECT_TRUE(bus.TryUnsubscribe<Ping>(&dropped, &BusListener::On));
    EXPECT_EQ(kept.calls, 2);
    EXPECT_EQ(dropped.calls, 2);
}

} // namespace
