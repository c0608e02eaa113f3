#pragma once
// Frame clock of one world. Scaled time stops at time scale 0; unscaled and real
// time never do (real-time delayed calls and the loading window rely on that).
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kFixedStep = 0.02f;     // physics step, 50 Hz
    static constexpr float kMaxFrameDelta = 0.1f;  // a longer hitch is clamped: no spiral of death

    float DeltaTime() const { return _inFixedStep ? kFixedStep : _delta; } // scaled, seconds
    float UnscaledDeltaTime() const { return _unscaledDelta; }
    float FrameDeltaTime() const { return _delta; } // scaled, of the whole frame even inside a fixed step
    float FixedDeltaTime() const { return kFixedStep; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float s) { _timeScale = s < 0 ? 0 : s; }

    double GameTime() const { return _gameTime; }           // sum of scaled deltas
    double UnscaledTime() const { return _unscaledTime; }   // sum of unscaled deltas
    double RealTimeSinceStartup() const { return _unscaledTime; }
    uint64_t FrameCount() const { return _frameCount; }

    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    bool VSync() const { return _vsync; }
    void SetVSync(bool on) { _vsync = on; }

    // True while FixedUpdate and the physics step run; DeltaTime() then reports the
    // fixed step. Fixed steps are paid from scaled time, so time scale 0 stops physics.
    bool InFixedStep() const { return _inFixedStep; }

    // Called by World::Frame only.
    void BeginFrame(float unscaledDelta);
    void SetInFixedStep(bool v) { _inFixedStep = v; }

private:
    float _delta = 0;
    float _unscaledDelta = 0;
    float _timeScale = 1;
    double _gameTime = 0;
    double _unscaledTime = 0;
    uint64_t _frameCount = 0;
    int _targetFrameRate = -1;
    bool _vsync = true;
    bool _inFixedStep = false;
};

} // namespace engine
