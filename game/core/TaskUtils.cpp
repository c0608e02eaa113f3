/*
 * Keeps one live cancellation source per slot: the old one is cancelled before being replaced, so
 * work holding its token is told to stop.
 */
#include "game/core/TaskUtils.h"

namespace game {

engine::CancellationToken TaskUtils::RefreshToken(std::unique_ptr<engine::CancellationSource>& source) {
    if (source) source->Cancel();
    source = std::make_unique<engine::CancellationSource>();
    return source->Token();
}

void TaskUtils::KillToken(std::unique_ptr<engine::CancellationSource>& source) {
    if (source) source->Cancel();
}

} // namespace game
