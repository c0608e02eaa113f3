#pragma once
// The on-screen thumb stick. Its node's rect is the touch area (usually the
// whole screen on the lowest canvas, so it gets every press nothing else
// takes). On a press the background appears under the finger and the handle
// follows the drag within the background's radius; on release both hide and
// the direction returns to zero. Direction has components in [-1, 1], length
// at most 1, +x right and +y up, and reads zero inside the dead zone.
//
// Without a finger, the UI system's axis input (keys, game controller) drives
// the stick through the same press/release handlers, so anything built on
// them cannot tell a keyboard from a thumb.
#include "engine/content/FieldVisitor.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

enum class EJoystickAxis : int32_t { Both = 0, Horizontal = 1, Vertical = 2 };

class FloatingJoystick : public PointerTarget {
public:
    RectTransform* background = nullptr;
    RectTransform* handle = nullptr;
    float handleRange = 1;   // handle travel as a fraction of the background radius
    float deadZone = 0;      // |direction| below this reads as zero
    EJoystickAxis axisOptions = EJoystickAxis::Both;
    Vec2 keyboardAnchor{0.5f, 0.2f}; // where the stick shows when keys steer, fraction of the area

    void DescribeFields(FieldVisitor& f) override;
    void Awake() override;
    void Update() override;

    Vec2 Direction() const { return _input; }
    float Horizontal() const { return _input.x; }
    float Vertical() const { return _input.y; }
    // True between a press (finger or keys) and its release.
    bool IsHeld() const { return _held; }
    bool IsKeyboardDriven() const { return _keyboard; }

    bool AcceptsPointer() const override { return PointerTarget::AcceptsPointer() && !_keyboard; }
    bool HandlesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;

private:
    void SetInput(Vec2 raw);
    float Radius() const;
    Vec2 AxisInput() const;

    Vec2 _input{0, 0};
    bool _held = false;
    bool _keyboard = false;
};

template <> struct EnumInfo<EJoystickAxis> {
    static constexpr const char* names[] = {"Both", "Horizontal", "Vertical"};
    static constexpr int32_t values[] = {0, 1, 2};
};

} // namespace engine
