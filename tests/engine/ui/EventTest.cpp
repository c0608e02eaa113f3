/*
 * Checks that Event calls its listeners in the order they were added, removes exactly the one
 * asked for, and copes with listeners that change the list while it is being raised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Event.h"

using namespace engine;

namespace {

// The letter tells which method ran, and the shared log shows the order across receivers.
struct Listener {
    std::vector<std::string>* log;
    void OnA(int v) { log->push_back("A" + std::to_string(v)); }
    void OnB(int v) { log->push_back("B" + std::to_string(v)); }
};

TEST(Event, ReceiverMethodPairsAreRemovedExactly) {
    std::vector<std::string> log;
    Listener x{&log}, y{&log};
    Event<int> e;
    e.Add(&x, &Listener::OnA);
    e.Add(&x, &Listener::OnB);
    e.Add(&y, &Listener::OnA);
    EXPECT_TRUE(e.Remove(&x, &Listener::OnA));
    EXPECT_FALSE(e.Remove(&x, &Listener::OnA));
    e.Invoke(1);
    // Had y's OnA been removed in place of x's, the log would read A1, B1.
    EXPECT_EQ(log, (std::vector<std::string>{"B1", "A1"}));
    EXPECT_EQ(e.Count(), 2u);
}

TEST(Event, ChangesWhileRaising) {
    std::vector<std::string> log;
    Event<> e;
    // Declared before the first listener, which captures it by reference and reads the id only
    // when raised.
    ListenerId second = 0;
    e.Add([&] {
        log.push_back("first");
        e.Remove(second);                               // takes effect at once
        e.Add([&] { log.push_back("added"); });         // from the next raise
    });
    second = e.Add([&] { log.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    log.clear();
    e.RemoveAll();
    EXPECT_EQ(e.Count(), 0u);
    e.Invoke();
    EXPECT_TRUE(log.empty());
}

TEST(Event, ListenerRemovingItselfStaysAliveUntilItReturns) {
    Event<> e;
    int calls = 0;
    ListenerId self = 0;
    std::string big(64, 'x'); // a capture too large for std::function's inline storage
    self = e.Add([&, big] {
        e.Remove(self);
        calls += static_cast<int>(big.size()); // still reads its own capture
    });
    e.Invoke();
    e.Invoke();
    // One call adds the 64 characters of big; a second would make it 128.
    EXPECT_EQ(calls, 64);
}

} // namespace
