/*
 * Checks how the bus delivers signals to member functions, bound as a receiver plus a method and
 * called in subscription order. Listeners write to one shared log, whose text shows both who was
 * called and when. The fixture declares two signal types and leaves a third undeclared for the
 * tests of that state. Global operator new is replaced for the whole program, so a test can prove
 * that firing does not allocate.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/signals/SignalBus.h"

using namespace engine;

namespace {

// Atomic because the replaced operator new serves every thread, and constant-initialized, so
// allocations made during static start-up can already count.
std::atomic<long> gAllocations{0};

struct ValueSignal {
    int Value = 0;
    explicit ValueSignal(int v = 0) : Value(v) {}
    // Declaring this copy constructor also suppresses the implicit move constructor, so a move
    // would be counted as a copy.
    ValueSignal(const ValueSignal& o) : Value(o.Value) { ++copies; }
    // Shared by all tests, so reset it right before measuring.
    static inline int copies = 0;
};
struct EmptySignal {};
struct NeverDeclaredSignal {};

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    Listener(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void OnValue(const ValueSignal& s) { log->push_back(name + ":" + std::to_string(s.Value)); }
    void OnAny() { log->push_back(name + ":any"); }
    void OnConst() const { log->push_back(name + ":const"); }
};

struct Fixture : ::testing::Test {
    SignalBus bus;
    std::vector<std::string> log;
    void SetUp() override {
        bus.Declare<ValueSignal>();
        bus.Declare<EmptySignal>();
    }
};

} // namespace

// A zero-size request asks for one byte, because malloc(0) may return null and that would be taken
// for lack of memory. The default array form forwards here, so arrays are counted as well.
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Kept out of line: inlined next to a `new`, GCC takes the free() for a mismatched pair.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
// The sized form is replaced too, so that either delete matches the malloc above.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using SignalBusTest = Fixture;

TEST_F(SignalBusTest, BothHandlerShapesReceiveAFiringInSubscriptionOrder) {
    Listener a(&log, "a"), b(&log, "b");
    bus.Subscribe<ValueSignal>(&a, &Listener::OnValue);
    bus.Subscribe<ValueSignal>(&b, &Listener::OnAny);
    bus.Subscribe<ValueSignal>(&b, &Listener::OnConst);
    bus.TryFire(ValueSignal(5));
    EXPECT_EQ(log, (std::vector<std::string>{"a:5", "b:any", "b:const"}));
}

TEST_F(SignalBusTest, RecordIsDeliveredByReferenceNeverCopied) {
    struct Checker {
        const ValueSignal* seen = nullptr;
        void On(const ValueSignal& s) { seen = &s; }
    } checker;
    bus.Subscribe<ValueSignal>(&checker, &Checker::On);
    ValueSignal reused(1);
    ValueSignal::copies = 0;
    bus.TryFire(reused);
    // Comparing addresses proves that the handler saw the caller's own object, not an equal one.
    EXPECT_EQ(checker.seen, &reused);
    EXPECT_EQ(ValueSignal::copies, 0);
}

// Removing one pair must leave the same receiver with another method, and the same method with
// another receiver.
TEST_F(SignalBusTest, UnsubscribeMatchesReceiverAndMethodNotCallback) {
    Listener a(&log, "a"), b(&log, "b");
    bus.Subscribe<ValueSignal>(&a, &Listener::OnValue);
    bus.Subscribe<ValueSignal>(&a, &Listener::OnAny);
    bus.Subscribe<ValueSignal>(&b, &Listener::OnValue);
    // A separately written method pointer for the same receiver and method.
    EXPECT_TRUE(bus.TryUnsubscribe<ValueSignal>(&a, &Listener::OnValue));
    bus.TryFire(ValueSignal(2));
    EXPECT_EQ(log, (std::vector<std::string>{"a:any", "b:2"}));
    EXPECT_EQ(bus.SubscriberCount<ValueSignal>(), 2u);
}

TEST_F(SignalBusTest, TryUnsubscribeOfUnknownHandlerIsQuietStrictOneReports) {
    Listener a(&log, "a");
    LogCapture capture;
    EXPECT_FALSE(bus.TryUnsubscribe<ValueSignal>(&a, &Listener::OnValue));
    EXPECT_EQ(capture.Count(ELogLevel::Error), 0);
    EXPECT_FALSE(bus.Unsubscribe<ValueSignal>(&a, &Listener::OnValue));
    EXPECT_EQ(capture.Count(ELogLevel::Error), 1);
    bus.Subscribe<ValueSignal>(&a, &Listener::OnValue);
    EXPECT_TRUE(bus.Unsubscribe<ValueSignal>(&a, &Listener::OnValue));
    // Still 1: the successful strict call adds no error.
    EXPECT_EQ(capture.Count(ELogLevel::Error), 1);
}

TEST_F(SignalBusTest, UndeclaredOrUnsubscribedFiringDoesNothing) {
    bus.TryFire<NeverDeclaredSignal>();
    bus.TryFire<EmptySignal>();
    // Firing must not declare the type as a side effect.
    EXPECT_FALSE(bus.IsDeclared<NeverDeclaredSignal>());
    EXPECT_TRUE(bus.IsDeclared<EmptySignal>());
}

// The outer firing logs first:1, then the handler changes the list and fires 9, which reaches
// first and 20 late entries. That makes 1 + 1 + 20 = 22 lines; the outer firing then skips the
// removed entry and the ones just added.
TEST_F(SignalBusTest, HandlersMayChangeSubscriptionsDuringAFiring) {
    struct Reentrant {
        SignalBus* bus;
        Listener* other;
        Listener* late;
        int calls = 0;
        void On(const ValueSignal&) {
            ++calls;
            // Must come before the nested firing, which would otherwise call this handler again
            // without end.
            bus->TryUnsubscribe<ValueSignal>(this, &Reentrant::On);  // itself
            bus->TryUnsubscribe<ValueSignal>(other, &Listener::OnValue); // a later one
            // The same receiver and method may be subscribed repeatedly: this makes 20 separate
            // entries, and with first the final count is 21.
            for (int i = 0; i < 20; ++i) bus->Subscribe<ValueSignal>(late, &Listener::OnAny); // forces growth
            bus->TryFire(ValueSignal(9)); // nested firing
        }
    };
    Listener other(&log, "other"), late(&log, "late"), first(&log, "first");
    Reentrant r{&bus, &other, &late};
    bus.Subscribe<ValueSignal>(&first, &Listener::OnValue);
    bus.Subscribe<ValueSignal>(&r, &Reentrant::On);
    bus.Subscribe<ValueSignal>(&other, &Listener::OnValue);
    bus.TryFire(ValueSignal(1));
    EXPECT_EQ(r.calls, 1);
    // first ran, then the nested firing reached first and the 20 late handlers;
    // the removed handler was never called.
    ASSERT_EQ(log.size(), 22u);
    EXPECT_EQ(log[0], "first:1");
    EXPECT_EQ(log[1], "first:9");
    EXPECT_EQ(log[2], "late:any");
    EXPECT_EQ(bus.SubscriberCount<ValueSignal>(), 21u);
}

TEST_F(SignalBusTest, FiringAllocatesNothing) {
    struct Quiet {
        int n = 0;
        void On(const ValueSignal& s) { n += s.Value; }
        void OnEmpty() { ++n; }
    } quiet[10];
    for (auto& q : quiet) {
        bus.Subscribe<ValueSignal>(&q, &Quiet::On);
        bus.Subscribe<EmptySignal>(&q, &Quiet::OnEmpty);
    }
    ValueSignal record(3);
    bus.TryFire(record);
    bus.TryFire<EmptySignal>(); // first use builds the static record
    // Taken after both signals were fired once, so one-time set-up is not counted.
    const long before = gAllocations.load();
    for (int i = 0; i < 100; ++i) {
        bus.TryFire(record);
        bus.TryFire<EmptySignal>();
        bus.TryFire<NeverDeclaredSignal>();
    }
    EXPECT_EQ(gAllocations.load() - before, 0);
    // The warm-up gives 3 + 1, and each of the 100 rounds adds 3 for the record and 1 for the
    // empty signal: 404 in all.
    EXPECT_EQ(quiet[0].n, 3 + 1 + 100 * 4);
}

// The error must name the type, yet the subscription is kept and firing reaches it.
TEST_F(SignalBusTest, SubscribingToAnUndeclaredSignalIsReportedAndStillWorks) {
    LogCapture capture;
    Listener a(&log, "a");
    bus.Subscribe<NeverDeclaredSignal>(&a, &Listener::OnAny);
    EXPECT_TRUE(capture.Contains("NeverDeclaredSignal", ELogLevel::Error));
    bus.TryFire<NeverDeclaredSignal>();
    EXPECT_EQ(log, (std::vector<std::string>{"a:any"}));
}
