#pragma once
// A UI component that takes pointer input. The UI system gives a press to the
// top-most target under the pointer and keeps sending that pointer's drag and
// release to it (pointer capture) until the finger lifts or the target goes
// inactive.
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;
class RectTransform;

struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0, 0};      // canvas units
    Vec2 pressPosition{0, 0}; // where the press started
    Vec2 delta{0, 0};         // since the previous event of this pointer
    Canvas* canvas = nullptr;
    bool dragging = false;
};

class PointerTarget : public Component {
public:
    // Presses bubble from the hit node up to the nearest target that accepts them.
    virtual bool AcceptsPointer() const { return IsActiveAndEnabled(); }
    // Targets that track the finger at once (joystick, slider) opt out of the
    // drag threshold; buttons keep it so a scroll can take over.
    virtual bool UsesDragThreshold() const { return true; }
    virtual bool HandlesDrag() const { return false; }
    // Smallest hit area in canvas units, centred on the rect.
    virtual Vec2 MinimumTouchSize() const { return {0, 0}; }

    virtual void OnPointerDown(PointerEvent&) {}
    virtual void OnPointerUp(PointerEvent&) {}
    // Release over the pressed target when no drag was taken over by another.
    virtual void OnPointerClick(PointerEvent&) {}
    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent&) {}
    virtual void OnEndDrag(PointerEvent&) {}

    // Switching a target off releases any pointer it holds: it must not hear
    // about a finger it no longer shows under, even when it comes back on.
    void OnDisable() final;
    virtual void OnTargetDisabled() {}

    UiRect HitRect() const;
    RectTransform* GetRect() const;
};

} // namespace engine
