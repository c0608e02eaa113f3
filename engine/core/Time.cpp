/*
 * Advances the frame clock: a 0.5 s hitch at time scale 0.5 adds 0.1 s unscaled and 0.05 s scaled.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    if (unscaledDelta > kMaxFrameDelta) unscaledDelta = kMaxFrameDelta;
    _unscaledDelta = unscaledDelta;
    _delta = unscaledDelta * _timeScale;
    _unscaledTime += unscaledDelta;
    _gameTime += _delta;
    ++_frameCount;
}

} // namespace engine
