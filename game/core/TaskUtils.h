#pragma once
// Cancellation helpers for one-at-a-time delayed work (the factory's delayed save).
#include <memory>

#include "engine/tasks/Cancellation.h"

namespace game {

class TaskUtils {
public:
    // Cancels the source held in `source` (if any), stores a fresh one and returns its token.
    static engine::CancellationToken RefreshToken(std::unique_ptr<engine::CancellationSource>& source);
    // Cancels the source held in `source`, if any. The (now cancelled) source stays
    // in place; cancelling again, or refreshing later, is harmless.
    static void KillToken(std::unique_ptr<engine::CancellationSource>& source);
};

} // namespace game
