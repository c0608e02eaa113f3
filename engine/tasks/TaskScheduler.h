#pragma once
// Resumes suspended tasks from the frame loop (after Update and the tickables,
// before tweens). Everything runs on the main thread.
//
//   auto& tasks = TaskScheduler::Of(GetWorld());
//   co_await tasks.Delay(2.0f, ETimeMode::Real, _saveCancel.Token());
//   co_await tasks.NextFrame();
//   co_await tasks.WaitUntil([this] { return _loaded; });
#include <coroutine>
#include <exception>
#include <functional>
#include <vector>

#include "engine/scene/World.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TimeMode.h"

namespace engine {

class TaskScheduler;

// Common part of every scheduler wait: registration while suspended, cancellation.
// Lives inside the suspended coroutine's frame; destroying the frame unregisters it.
class ScheduledWait {
public:
    ScheduledWait(const ScheduledWait&) = delete;
    ScheduledWait& operator=(const ScheduledWait&) = delete;
    virtual ~ScheduledWait();

    bool await_ready();
    template <class P> void await_suspend(std::coroutine_handle<P> h) { Register(h, &h.promise()); }
    void await_resume();

protected:
    ScheduledWait(TaskScheduler* scheduler, CancellationToken token)
        : _scheduler(scheduler), _token(std::move(token)) {}
    virtual bool IsDue() = 0;
    TaskScheduler& Scheduler() const { return *_scheduler; }

private:
    friend class TaskScheduler;
    void Register(std::coroutine_handle<> h, detail::TaskPromiseBase* promise);

    TaskScheduler* _scheduler;
    CancellationToken _token;
    std::exception_ptr _error; // a wait-until predicate that threw
    int _slot = -1;
    bool _cancelled = false;
};

class DelayWait final : public ScheduledWait {
public:
    DelayWait(TaskScheduler* s, double due, ETimeMode mode, CancellationToken token)
        : ScheduledWait(s, std::move(token)), _due(due), _mode(mode) {}

private:
    bool IsDue() override;
    double _due;
    ETimeMode _mode;
};

class NextFrameWait final : public ScheduledWait {
public:
    NextFrameWait(TaskScheduler* s, uint64_t frame, CancellationToken token)
        : ScheduledWait(s, std::move(token)), _frame(frame) {}

private:
    bool IsDue() override;
    uint64_t _frame; // frame count at the call; due on any later frame
};

class WaitUntilWait final : public ScheduledWait {
public:
    WaitUntilWait(TaskScheduler* s, std::function<bool()> predicate, CancellationToken token)
        : ScheduledWait(s, std::move(token)), _predicate(std::move(predicate)) {}

private:
    bool IsDue() override { return !_predicate || _predicate(); }
    std::function<bool()> _predicate;
};

class TaskScheduler final : public WorldSystem {
public:
    explicit TaskScheduler(World& world);
    ~TaskScheduler() override;

    // The world's scheduler, added (at system_order::Tasks) when missing.
    static TaskScheduler& Of(World& world);

    // Resumes after `seconds` of scaled (game) or real time; 0 or less does not suspend.
    DelayWait Delay(float seconds, ETimeMode mode = ETimeMode::Scaled, CancellationToken token = {});
    // Resumes in the scheduler's pass of a later frame.
    NextFrameWait NextFrame(CancellationToken token = {});
    // Resumes in the first pass where `predicate` is true (checked once per frame).
    WaitUntilWait WaitUntil(std::function<bool()> predicate, CancellationToken token = {});

    // Suspended waits currently registered.
    size_t PendingCount() const;
    World& GetWorld() const { return *_world; }

    void PostUpdate(World&) override;

private:
    friend class ScheduledWait;
    struct Entry {
        ScheduledWait* wait;
        std::coroutine_handle<> handle;
        detail::TaskPromiseBase* promise;
    };
    int Add(ScheduledWait* wait, std::coroutine_handle<> h, detail::TaskPromiseBase* promise);
    void Remove(int slot);
    void Compact();

    World* _world;
    std::vector<Entry> _entries;
    bool _holes = false;
    bool _ticking = false;
};

} // namespace engine
