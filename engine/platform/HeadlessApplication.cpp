/*
 * Steps the world at a constant frame time and records rumble calls instead of playing them.
 */
#include "engine/platform/HeadlessApplication.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/InputRouter.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

namespace engine {

// A zero or negative frame time becomes 1/60 s, which also keeps the division in RunFor valid.
HeadlessApplication::HeadlessApplication(World& world, float frameTime, IVec2 screen)
    : _world(world), _frameTime(frameTime > 0 ? frameTime : 1.0f / 60.0f) {
    _input.SetScreenSize(screen);
}

void HeadlessApplication::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        RenderSystem* renderer = _world.FindSystem<RenderSystem>();
        if (renderer) renderer->SetViewportSize(_input.ScreenSize());
        DeliverInput(_input, _world);
        _world.Frame(_frameTime);
        if (renderer) renderer->FinishFrame();
        // Clearing comes last: done before delivery, it would drop the input fed since the
        // previous step.
        _input.BeginFrame();
    }
}

// At 1/60 s, 0.5 s gives 30 steps; less than half a frame gives none.
void HeadlessApplication::RunFor(float seconds) { Step(int(std::lround(seconds / _frameTime))); }

bool HeadlessApplication::Rumble(float lowFrequency, float highFrequency, uint32_t durationMs) {
    ++_rumbles;
    _lastStrength = std::max(lowFrequency, highFrequency);
    _lastDuration = durationMs;
    return true;
}

} // namespace engine
