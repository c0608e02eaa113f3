#pragma once
// What gameplay knows of the player's steering: a direction that can be polled
// and three events (touch start, held with a direction every frame, touch end).
// Camera shots switch input off through SetActive.
#include "engine/core/Math.h"
#include "engine/ui/Event.h"

namespace game {

class IInputController {
public:
    virtual ~IInputController() = default;

    // The stick's direction, components in [-1, 1], length at most 1, +y up;
    // zero when no finger is down.
    virtual engine::Vec2 Direction2D() const = 0;
    virtual void SetActive(bool isActive) = 0;
    // Subscribe with Add(receiver, &Receiver::Method) or Add(lambda); remove with Remove.
    virtual engine::Event<engine::Vec2>& OnHeld() = 0;
    virtual engine::Event<>& OnTouchStart() = 0;
    virtual engine::Event<>& OnTouchEnd() = 0;
};

} // namespace game
