#pragma once
// Main-thread coroutine returning T. A task starts running as soon as it is
// called and runs until its first suspension (a delay, the next frame, another
// task...); the TaskScheduler resumes it from the frame loop.
//
//   Task<> Blink(TaskScheduler& s, Node& n) {
//       n.SetActive(false);
//       co_await s.Delay(0.5f, ETimeMode::Real);
//       n.SetActive(true);
//   }
//   Blink(scheduler, node).Forget();          // fire and forget
//   Task<int> t = Count(scheduler);            // kept: destroying it stops the coroutine
//   int n = co_await std::move(t);             // from another task
//
// Ownership: the Task object owns the coroutine. Destroying an unfinished Task
// stops the coroutine at its current suspension (its waits unregister). Forget()
// hands ownership to the coroutine itself; it then frees itself when done, and an
// exception escaping it is logged as an error with its message. TaskCancelled is
// never logged: a cancelled task ends quietly.
#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

#include "engine/tasks/Cancellation.h"

namespace engine {

template <class T = void> class Task;

namespace detail {

struct TaskPromiseBase {
    std::coroutine_handle<> self;
    std::coroutine_handle<> continuation; // the task awaiting this one
    TaskPromiseBase* parent = nullptr;    // its promise, to find the chain's root
    std::exception_ptr exception;
    bool detached = false;
    bool done = false;
    bool observed = false; // the result or exception was taken by someone

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            TaskPromiseBase& p = h.promise();
            p.done = true;
            if (p.continuation) return p.continuation;
            if (p.detached) {
                p.ReportUnobserved();
                h.destroy();
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }

    // Logs an escaped exception (not a cancellation) that nobody will see otherwise.
    void ReportUnobserved() noexcept;
    bool IsCancelled() const noexcept;
};

template <class T> struct TaskPromise : TaskPromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <class U> void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
    T TakeResult() {
        observed = true;
        if (exception) std::rethrow_exception(exception);
        return std::move(*value);
    }
};

template <> struct TaskPromise<void> : TaskPromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
    void TakeResult() {
        observed = true;
        if (exception) std::rethrow_exception(exception);
    }
};

} // namespace detail

template <class T> class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : _h(h) {}
    Task(Task&& other) noexcept : _h(std::exchange(other._h, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            _h = std::exchange(other._h, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool IsValid() const { return bool(_h); }
    bool IsDone() const { return _h && _h.promise().done; }
    bool IsFaulted() const { return IsDone() && _h.promise().exception && !_h.promise().IsCancelled(); }
    bool IsCancelled() const { return IsDone() && _h.promise().IsCancelled(); }

    // The result of a finished task; rethrows its exception.
    T Result() { return _h.promise().TakeResult(); }

    // Lets the coroutine run on by itself; see the header comment.
    void Forget() {
        if (!_h) return;
        auto h = std::exchange(_h, {});
        if (h.promise().done) {
            if (!h.promise().observed) h.promise().ReportUnobserved();
            h.destroy();
        } else {
            h.promise().detached = true;
        }
    }

    // Stops the coroutine now (if unfinished) and drops it.
    void Stop() { Release(); }

    struct Awaiter {
        Handle h;
        bool await_ready() const noexcept { return !h || h.promise().done; }
        template <class P> void await_suspend(std::coroutine_handle<P> awaiting) noexcept {
            h.promise().continuation = awaiting;
            h.promise().parent = &awaiting.promise();
        }
        T await_resume() {
            if (!h) throw TaskCancelled(); // awaiting an empty task: nothing will ever come
            return h.promise().TakeResult();
        }
    };
    // Awaiting consumes the task's result; the Task still owns the finished frame.
    Awaiter operator co_await() & noexcept { return Awaiter{_h}; }
    Awaiter operator co_await() && noexcept { return Awaiter{_h}; }

private:
    void Release() {
        if (!_h) return;
        auto h = std::exchange(_h, {});
        if (h.promise().done && !h.promise().observed) h.promise().ReportUnobserved();
        h.destroy();
    }
    Handle _h;
};

namespace detail {
template <class T> Task<T> TaskPromise<T>::get_return_object() noexcept {
    auto h = std::coroutine_handle<TaskPromise<T>>::from_promise(*this);
    self = h;
    return Task<T>(h);
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    auto h = std::coroutine_handle<TaskPromise<void>>::from_promise(*this);
    self = h;
    return Task<void>(h);
}
} // namespace detail

} // namespace engine
