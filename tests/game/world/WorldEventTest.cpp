#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/WorldEvent.h"

using game::WorldEvent;

namespace {
struct Listener {
    std::string name;
    std::vector<std::string>* log = nullptr;
    WorldEvent<int>* event = nullptr;
    Listener* other = nullptr; // unsubscribed by this one when it runs

    void Handle(int v) { log->push_back(name + std::to_string(v)); }
    void HandleAndLeave(int v) {
        Handle(v);
        event->Unsubscribe<&Listener::HandleAndLeave>(this);
    }
    void HandleAndDropOther(int v) {
        Handle(v);
        event->Unsubscribe<&Listener::Handle>(other);
    }
    void HandleAndClear(int v) {
        Handle(v);
        event->Clear();
    }
};
} // namespace

TEST(WorldEvent, DeliversInSubscriptionOrderAndUnsubscribesByReceiverAndMethod) {
    std::vector<std::string> log;
    WorldEvent<int> event;
    Listener a{"a", &log, &event}, b{"b", &log, &event};
    event.Subscribe<&Listener::Handle>(&a);
    event.Subscribe<&Listener::Handle>(&b);
    event.Raise(1);
    EXPECT_FALSE(event.Unsubscribe<&Listener::HandleAndLeave>(&a)); // other method: no match
    EXPECT_TRUE(event.Unsubscribe<&Listener::Handle>(&a));
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
}

TEST(WorldEvent, HandlerLeavingDuringARaiseDoesNotStopTheOthers) {
    std::vector<std::string> log;
    WorldEvent<int> event;
    Listener a{"a", &log, &event}, b{"b", &log, &event};
    event.Subscribe<&Listener::HandleAndLeave>(&a);
    event.Subscribe<&Listener::Handle>(&b);
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

// The one rule of every signal: removed during a raise means not called
// afterwards, by that raise either. (A platform disposed by its layer during
// its trigger switch-off keeps its listeners until the raise is over, so the
// drill car after the layer still hears it: PlatformTest covers that.)
TEST(WorldEvent, ReceiversRemovedOrClearedDuringARaiseAreNotCalledAfterwards) {
    std::vector<std::string> log;
    WorldEvent<int> event;
    Listener b{"b", &log, &event};
    Listener a{"a", &log, &event, &b};
    event.Subscribe<&Listener::HandleAndDropOther>(&a);
    event.Subscribe<&Listener::Handle>(&b);
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2"}));

    log.clear();
    WorldEvent<int> cleared;
    Listener c{"c", &log, &cleared}, d{"d", &log, &cleared};
    cleared.Subscribe<&Listener::HandleAndClear>(&c);
    cleared.Subscribe<&Listener::Handle>(&d);
    cleared.Raise(1);
    cleared.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"c1"}));
    EXPECT_EQ(cleared.SubscriberCount(), 0u);
}

namespace {
// Raises the event again from inside its own handler, after removing `other`.
struct NestedRaiser {
    WorldEvent<int>* event;
    Listener* other;
    std::vector<std::string>* log;
    void Handle(int v) {
        log->push_back("n" + std::to_string(v));
        if (v == 1) {
            event->Unsubscribe<&Listener::Handle>(other);
            event->Raise(2);
        }
    }
};
} // namespace

TEST(WorldEvent, ARaiseStartedAfterARemovalSkipsTheRemovedReceiver) {
    std::vector<std::string> log;
    WorldEvent<int> event;
    Listener b{"b", &log, &event};
    NestedRaiser n{&event, &b, &log};
    event.Subscribe<&NestedRaiser::Handle>(&n);
    event.Subscribe<&Listener::Handle>(&b);
    event.Raise(1);
    EXPECT_EQ(log, (std::vector<std::string>{"n1", "n2"}));
}

TEST(WorldEvent, ReceiversAddedDuringARaiseWaitForTheNext) {
    std::vector<std::string> log;
    WorldEvent<int> event;
    Listener b{"b", &log, &event};
    struct Adder {
        WorldEvent<int>* event;
        Listener* late;
        void Handle(int) { event->Subscribe<&Listener::Handle>(late); }
    } adder{&event, &b};
    event.Subscribe<&Adder::Handle>(&adder);
    event.Raise(1);
    event.Unsubscribe<&Adder::Handle>(&adder);
    event.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b2"}));
}
