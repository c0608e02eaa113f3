#pragma once
// The application without a window: fixed frame time, scripted input, no
// sleeping. Tests and the headless runner drive the world through it exactly
// as the window would.
//
//   HeadlessApplication app(world);          // 60 fps
//   app.Input().PointerDown(0, {270, 800});
//   app.Step();                               // the press reaches the UI this frame
//   app.Input().PointerMove(0, {300, 760});
//   app.RunFor(0.5f);
//   app.Input().PointerUp(0, {300, 760});
//   app.Step();
#include "engine/platform/IRumble.h"
#include "engine/platform/InputState.h"

namespace engine {

class World;

class HeadlessApplication : public IRumble {
public:
    explicit HeadlessApplication(World& world, float frameTime = 1.0f / 60.0f, IVec2 screen = {540, 960});

    // Input given between steps arrives with the next step.
    InputState& Input() { return _input; }
    float FrameTime() const { return _frameTime; }

    void Step(int frames = 1);
    // Steps until `seconds` of frame time have passed (rounded to whole frames).
    void RunFor(float seconds);

    bool Rumble(float lowFrequency, float highFrequency, uint32_t durationMs) override;
    void StopRumble() override { ++_stops; }
    int RumbleCount() const { return _rumbles; }
    int StopCount() const { return _stops; }
    // The stronger motor of the last call.
    float LastRumbleStrength() const { return _lastStrength; }
    uint32_t LastRumbleDurationMs() const { return _lastDuration; }

private:
    World& _world;
    InputState _input;
    float _frameTime;
    int _rumbles = 0;
    int _stops = 0;
    float _lastStrength = 0;
    uint32_t _lastDuration = 0;
};

} // namespace engine
