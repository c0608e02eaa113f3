#pragma once
// Cooperative cancellation for tasks. A source hands out tokens; awaiting a wait
// with a cancelled token ends the awaiting task quietly (TaskCancelled is thrown
// at the await, and a task that lets it escape is not reported as a failure).
#include <exception>
#include <memory>

namespace engine {

class TaskCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "task cancelled"; }
};

namespace detail {
struct CancelState {
    bool cancelled = false;
};
} // namespace detail

class CancellationToken {
public:
    // A token that can never be cancelled.
    CancellationToken() = default;

    bool IsCancellationRequested() const { return _state && _state->cancelled; }
    bool CanBeCancelled() const { return _state != nullptr; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw TaskCancelled();
    }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<const detail::CancelState> s) : _state(std::move(s)) {}
    std::shared_ptr<const detail::CancelState> _state;
};

class CancellationSource {
public:
    CancellationSource() : _state(std::make_shared<detail::CancelState>()) {}

    CancellationToken Token() const { return CancellationToken(_state); }
    // Idempotent. Waits holding a token of this source end at the scheduler's next pass.
    void Cancel() { _state->cancelled = true; }
    bool IsCancellationRequested() const { return _state->cancelled; }

private:
    std::shared_ptr<detail::CancelState> _state;
};

} // namespace engine
