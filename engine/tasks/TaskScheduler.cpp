#include "engine/tasks/TaskScheduler.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Summed float frame times drift a little; a wait due "now" must not slip a frame.
constexpr double kTimeEpsilon = 1e-5;
} // namespace

// ---- Promise reporting ------------------------------------------------------

bool detail::TaskPromiseBase::IsCancelled() const noexcept {
    if (!exception) return false;
    try {
        std::rethrow_exception(exception);
    } catch (const TaskCancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

void detail::TaskPromiseBase::ReportUnobserved() noexcept {
    if (!exception || observed) return;
    observed = true;
    try {
        std::rethrow_exception(exception);
    } catch (const TaskCancelled&) {
    } catch (const std::exception& e) {
        Log::Error(std::string("Unhandled exception in task: ") + e.what());
    } catch (...) {
        Log::Error("Unhandled exception in task: unknown exception");
    }
}

// ---- Waits --------------------------------------------------------------------

ScheduledWait::~ScheduledWait() {
    if (_scheduler && _slot >= 0) _scheduler->Remove(_slot);
}

bool ScheduledWait::await_ready() {
    if (_token.IsCancellationRequested()) {
        _cancelled = true;
        return true;
    }
    return IsDue();
}

void ScheduledWait::await_resume() {
    if (_error) std::rethrow_exception(std::exchange(_error, nullptr));
    if (_cancelled) throw TaskCancelled();
}

void ScheduledWait::Register(std::coroutine_handle<> h, detail::TaskPromiseBase* promise) {
    _slot = _scheduler->Add(this, h, promise);
}

bool DelayWait::IsDue() {
    const Time& t = Scheduler().GetWorld().GetTime();
    const double now = _mode == ETimeMode::Real ? t.UnscaledTime() : t.GameTime();
    return now + kTimeEpsilon >= _due;
}

bool NextFrameWait::IsDue() { return Scheduler().GetWorld().GetTime().FrameCount() > _frame; }

// ---- Scheduler ----------------------------------------------------------------

TaskScheduler::TaskScheduler(World& world) : _world(&world) { _entries.reserve(256); }

TaskScheduler::~TaskScheduler() {
    // Waits still registered belong to coroutines that will never resume. Those
    // owned by nobody but themselves (forgotten tasks) are freed here; the rest
    // belong to Task objects that free them later, so they must not call back.
    std::vector<Entry> entries;
    entries.swap(_entries);
    for (Entry& e : entries)
        if (e.wait) e.wait->_scheduler = nullptr;
    // Roots are gathered before anything is freed: freeing one chain may free
    // Task objects (and their frames) that other entries point into.
    std::vector<std::coroutine_handle<>> roots;
    for (Entry& e : entries) {
        if (!e.wait) continue;
        detail::TaskPromiseBase* root = e.promise;
        while (root->parent) root = root->parent;
        if (root->detached) roots.push_back(root->self);
    }
    for (auto h : roots) h.destroy();
}

TaskScheduler& TaskScheduler::Of(World& world) {
    if (auto* s = world.FindSystem<TaskScheduler>()) return *s;
    return world.AddSystem(std::make_unique<TaskScheduler>(world), system_order::Tasks);
}

DelayWait TaskScheduler::Delay(float seconds, ETimeMode mode, CancellationToken token) {
    const Time& t = _world->GetTime();
    const double now = mode == ETimeMode::Real ? t.UnscaledTime() : t.GameTime();
    return DelayWait(this, now + double(seconds), mode, std::move(token));
}

NextFrameWait TaskScheduler::NextFrame(CancellationToken token) {
    return NextFrameWait(this, _world->GetTime().FrameCount(), std::move(token));
}

WaitUntilWait TaskScheduler::WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    return WaitUntilWait(this, std::move(predicate), std::move(token));
}

size_t TaskScheduler::PendingCount() const {
    size_t n = 0;
    for (const Entry& e : _entries)
        if (e.wait) ++n;
    return n;
}

int TaskScheduler::Add(ScheduledWait* wait, std::coroutine_handle<> h, detail::TaskPromiseBase* promise) {
    _entries.push_back({wait, h, promise});
    return int(_entries.size() - 1);
}

void TaskScheduler::Remove(int slot) {
    _entries[size_t(slot)].wait = nullptr;
    _holes = true;
    if (!_ticking) Compact();
}

void TaskScheduler::Compact() {
    if (!_holes) return;
    size_t out = 0;
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (!_entries[i].wait) continue;
        _entries[i].wait->_slot = int(out);
        _entries[out++] = _entries[i];
    }
    _entries.resize(out);
    _holes = false;
}

void TaskScheduler::PostUpdate(World&) {
    _ticking = true;
    // Waits registered by the coroutines resumed here are looked at next frame.
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        ScheduledWait* wait = _entries[i].wait;
        if (!wait) continue;
        bool due;
        if (wait->_token.IsCancellationRequested()) {
            wait->_cancelled = true;
            due = true;
        } else {
            try {
                due = wait->IsDue();
            } catch (...) {
                wait->_error = std::current_exception();
                due = true;
            }
        }
        if (!due) continue;
        const std::coroutine_handle<> h = _entries[i].handle;
        wait->_slot = -1;
        _entries[i].wait = nullptr;
        _holes = true;
        h.resume(); // may add or remove entries; only indices are held across it
    }
    _ticking = false;
    Compact();
}

} // namespace engine
