/*
 * Checks coroutine tasks that are driven by world frames. A task runs at once up to its first real
 * wait, is then held by the scheduler, and resumes inside a later frame. The caller either keeps
 * the Task, whose destruction stops it, or calls Forget and leaves it to run by itself. The tests
 * follow results, exceptions and cancellation along both ways, and the order in which tasks
 * resume.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tasks/TaskScheduler.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

struct TasksFixture : ::testing::Test {
    World world;
    // Comes from the world, so it must be declared after it.
    TaskScheduler& tasks = TaskScheduler::Of(world);
    std::vector<std::string> log;
};

// The flag is held by reference and must outlive the task. It is set only if the wait ends
// normally; cancelling leaves the coroutine at the co_await.
Task<> DelayThenMark(TaskScheduler& s, float seconds, ETimeMode mode, bool& done, CancellationToken token = {}) {
    co_await s.Delay(seconds, mode, token);
    done = true;
}

Task<int> Answer(TaskScheduler& s) {
    co_await s.NextFrame();
    co_return 42;
}

// The message is taken by value so that it lives in the coroutine frame; a reference to the
// caller's temporary would dangle after the first wait.
Task<> Throws(TaskScheduler& s, std::string message) {
    co_await s.NextFrame();
    throw std::runtime_error(message);
}

// Frames of kDt until `done`, at most `limit`; returns the count or -1.
int FramesUntil(World& world, const bool& done, int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
        world.Frame(kDt);
        if (done) return i;
    }
    return -1;
}

} // namespace

// One second takes 60 frames of 1/60 s. At scale 2 the scaled clock gains 2/60 s a frame and needs
// 30; at scale 0 it stands still, so the 200-frame limit gives -1, while the real clock still
// needs 60.
TEST_F(TasksFixture, DelaysRunOnTheirClock) {
    struct Case {
        float timeScale;
        ETimeMode mode;
        int expectedFrames; // -1: never within the limit
    };
    for (Case c : {Case{1, ETimeMode::Scaled, 60}, Case{1, ETimeMode::Real, 60}, Case{2, ETimeMode::Scaled, 30},
                   Case{0, ETimeMode::Scaled, -1}, Case{0, ETimeMode::Real, 60}}) {
        World w;
        auto& s = TaskScheduler::Of(w);
        w.GetTime().SetTimeScale(c.timeScale);
        bool done = false;
        // Kept in a variable because dropping the Task would stop it; declared after the world, so
        // it goes first.
        Task<> t = DelayThenMark(s, 1.0f, c.mode, done);
        EXPECT_EQ(FramesUntil(w, done, 200), c.expectedFrames)
            << "scale " << c.timeScale << " mode " << int(c.mode);
    }
}

// The flag is already set when the call returns: the body starts at once and a zero delay never
// reaches the scheduler.
TEST_F(TasksFixture, ZeroDelayDoesNotSuspend) {
    bool done = false;
    DelayThenMark(tasks, 0, ETimeMode::Scaled, done).Forget();
    EXPECT_TRUE(done);
    EXPECT_EQ(tasks.PendingCount(), 0u);
}

TEST_F(TasksFixture, NextFrameResumesOnTheFollowingFrameOnly) {
    int resumedAt = -1;
    // The captures live in the lambda object, not in the coroutine frame, so the lambda needs a
    // name and must outlive its task.
    auto body = [&]() -> Task<> {
        co_await tasks.NextFrame();
        resumedAt = int(world.GetTime().FrameCount());
        co_await tasks.NextFrame();
        resumedAt = int(world.GetTime().FrameCount());
    };
    world.Frame(kDt); // frame 1
    Task<> t = body();
    EXPECT_EQ(resumedAt, -1);
    world.Frame(kDt);
    EXPECT_EQ(resumedAt, 2);
    world.Frame(kDt);
    EXPECT_EQ(resumedAt, 3);
    EXPECT_TRUE(t.IsDone());
}

TEST_F(TasksFixture, WaitUntilChecksOncePerFrame) {
    bool open = false, done = false;
    auto body = [&]() -> Task<> {
        co_await tasks.WaitUntil([&] { return open; });
        done = true;
    };
    Task<> t = body();
    world.Advance(1.0f);
    EXPECT_FALSE(done);
    open = true;
    world.Frame(kDt);
    EXPECT_TRUE(done);
}

// One frame is enough: when Answer finishes with 42, the waiting task goes on in the same frame
// and stores 43.
TEST_F(TasksFixture, AwaitingAnotherTaskGivesItsResult) {
    int got = 0;
    auto body = [&]() -> Task<> { got = co_await Answer(tasks) + 1; };
    Task<> t = body();
    world.Frame(kDt);
    EXPECT_EQ(got, 43);
    EXPECT_TRUE(t.IsDone());
    EXPECT_FALSE(t.IsFaulted());
}

TEST_F(TasksFixture, ChildExceptionReachesTheAwaitingTask) {
    std::string caught;
    auto body = [&]() -> Task<> {
        try {
            co_await Throws(tasks, "boom");
        } catch (const std::exception& e) {
            caught = e.what();
        }
    };
    LogCapture capture;
    Task<> t = body();
    world.Frame(kDt);
    EXPECT_EQ(caught, "boom");
    // An exception that the awaiting task caught counts as handled and is not logged.
    EXPECT_EQ(capture.Count(ELogLevel::Error), 0);
}

// Nobody can await a forgotten task, so its exception goes to the log once, in the frame where it
// is thrown.
TEST_F(TasksFixture, ForgottenTaskExceptionIsLoggedWithItsMessage) {
    LogCapture capture;
    Throws(tasks, "save folder missing").Forget();
    EXPECT_EQ(capture.Count(ELogLevel::Error), 0);
    world.Frame(kDt);
    EXPECT_TRUE(capture.Contains("save folder missing", ELogLevel::Error));
    EXPECT_EQ(capture.Count(ELogLevel::Error), 1);
}

// Asking IsFaulted does not count as handling the exception; it must be in the log once the handle
// is gone.
TEST_F(TasksFixture, ExceptionOfADroppedFinishedTaskIsNotLost) {
    LogCapture capture;
    {
        Task<> t = Throws(tasks, "nobody looked");
        world.Frame(kDt);
        EXPECT_TRUE(t.IsFaulted());
    }
    EXPECT_TRUE(capture.Contains("nobody looked", ELogLevel::Error));
}

TEST_F(TasksFixture, CancelledDelayEndsTheTaskQuietly) {
    LogCapture capture;
    CancellationSource source;
    bool done = false;
    Task<> t = DelayThenMark(tasks, 2.0f, ETimeMode::Real, done, source.Token());
    world.Advance(1.0f);
    source.Cancel();
    // Gives the scheduler a frame to deliver the cancellation before the state is read.
    world.Frame(kDt);
    EXPECT_TRUE(t.IsDone());
    EXPECT_TRUE(t.IsCancelled());
    EXPECT_FALSE(t.IsFaulted());
    // Runs past the original two seconds, to show that the delay cannot fire late.
    world.Advance(2.0f);
    EXPECT_FALSE(done);
    EXPECT_EQ(capture.Count(ELogLevel::Error), 0);
}

TEST_F(TasksFixture, RestartingADelayedSaveWithANewSource) {
    // The factory's pattern: each arrival cancels the pending save and schedules a new one.
    int saves = 0;
    CancellationSource source;
    auto delayedSave = [&](CancellationToken token) -> Task<> {
        co_await tasks.Delay(2.0f, ETimeMode::Real, token);
        ++saves;
    };
    // Saves are scheduled at 0, 1 and 2 s, and the next arrival cancels the first two before they
    // are due. The last is due at 4 s: none has run at 3 s, one has a second later.
    for (int i = 0; i < 3; ++i) {
        source.Cancel();
        // A new source is needed each time, since a token that is already cancelled would end the
        // new delay at once.
        source = CancellationSource();
        delayedSave(source.Token()).Forget();
        world.Advance(1.0f);
    }
    EXPECT_EQ(saves, 0);
    world.Advance(1.0f);
    EXPECT_EQ(saves, 1);
}

TEST_F(TasksFixture, AlreadyCancelledTokenEndsAtTheAwait) {
    CancellationSource source;
    source.Cancel();
    bool done = false;
    Task<> t = DelayThenMark(tasks, 1.0f, ETimeMode::Scaled, done, source.Token());
    EXPECT_TRUE(t.IsCancelled());
    EXPECT_EQ(tasks.PendingCount(), 0u);
}

// Destroying the handle must also take the wait off the scheduler's list, or a later frame would
// resume a freed coroutine.
TEST_F(TasksFixture, DestroyingASuspendedTaskStopsIt) {
    bool done = false;
    {
        Task<> t = DelayThenMark(tasks, 0.5f, ETimeMode::Scaled, done);
        EXPECT_EQ(tasks.PendingCount(), 1u);
    }
    EXPECT_EQ(tasks.PendingCount(), 0u);
    world.Advance(1.0f);
    EXPECT_FALSE(done);
}

// The inner task runs up to its own wait inside the outer one, hence 2 before 3. Its wait begins
// during this pass and must not be served by it, so 4 comes a frame later.
TEST_F(TasksFixture, TasksStartedWhileResumingWaitForTheNextPass) {
    std::vector<int> order;
    auto inner = [&]() -> Task<> {
        order.push_back(2);
        co_await tasks.NextFrame();
        order.push_back(4);
    };
    auto outer = [&]() -> Task<> {
        co_await tasks.NextFrame();
        order.push_back(1);
        inner().Forget();
        order.push_back(3);
    };
    outer().Forget();
    world.Frame(kDt);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    world.Frame(kDt);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(TaskSchedulerShutdown, ForgottenPendingTasksAreFreedWithTheWorld) {
    // Leak checking (sanitizer builds) verifies the frames go with the scheduler.
    auto world = std::make_unique<World>();
    auto& s = TaskScheduler::Of(*world);
    bool done = false;
    auto chain = [&]() -> Task<> {
        // Lives in the outer coroutine's frame, so the two frames have to be freed together
        // without the inner one resuming.
        bool innerDone = false;
        co_await DelayThenMark(s, 10.0f, ETimeMode::Real, innerDone);
        done = true;
    };
    chain().Forget();
    Task<> kept = DelayThenMark(s, 10.0f, ETimeMode::Real, done);
    // Ends the scheduler while one task is forgotten and another still has a handle; the reference
    // s is dead from here on.
    world.reset();
    EXPECT_FALSE(done);
    kept.Stop(); // its wait no longer points at the dead scheduler
}
