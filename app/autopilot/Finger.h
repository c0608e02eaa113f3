#pragma once
// The autopilot's one thumb on the headless application's screen: it holds the
// floating joystick towards a direction on the ground, lets go, or taps a
// window's button where the button is drawn. A tap takes three frames (let go
// of the stick, press, release), exactly as a finger would do it.
//
//   Finger finger(app);
//   finger.Steer({0, 1});            // hold the stick towards world +z
//   finger.Tap(*window->closeBtn);   // queued; Busy() until the release is sent
//   finger.BeforeStep(); app.Step(); // once a frame
#include <deque>

#include "engine/core/Math.h"

namespace engine {
class Button;
class HeadlessApplication;
} // namespace engine

namespace autopilot {

class Finger {
public:
    explicit Finger(engine::HeadlessApplication& app) : _app(app) {}

    // Holds the stick towards `ground` (world x, z), `strength` 0..1 of full deflection.
    void Steer(engine::Vec2 ground, float strength = 1.0f);
    void Lift();
    // Queues a tap at the button's on-screen centre; false when it is not on a canvas.
    bool Tap(const engine::Button& button);
    bool Busy() const { return !_taps.empty(); }
    bool StickDown() const { return _stickDown; }
    bool StickWanted() const { return _stickWanted; }
    // Lifts the thumb off the stick for a frame; it goes down again after.
    void Repress() { _repress = true; }
    int Taps() const { return _tapCount; }

    // Sends what this frame's finger does; call once before each application step.
    void BeforeStep();

private:
    struct TapStep {
        engine::Vec2 at;
        bool down;
    };
    engine::HeadlessApplication& _app;
    bool _stickDown = false;
    engine::Vec2 _stickTarget{0, 0};
    bool _stickWanted = false;
    bool _repress = false;
    std::deque<TapStep> _taps;
    int _tapCount = 0;
};

} // namespace autopilot
