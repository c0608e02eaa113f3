/*
 * Turns a drag, or the UI system's axis input, into a direction of length at most 1 and moves the
 * handle to match. Both sources enter through OnPointerDown and leave through OnPointerUp; between
 * them OnDrag feeds SetInput for a finger and Update feeds it for keys, with _keyboard deciding
 * which one is heard.
 */
#include "engine/ui/FloatingJoystick.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void FloatingJoystick::DescribeFields(FieldVisitor& f) {
    f("background", background);
    f("handle", handle);
    f("handleRange", handleRange);
    f("deadZone", deadZone);
    f("axisOptions", axisOptions);
    f("keyboardAnchor", keyboardAnchor);
}

void FloatingJoystick::Awake() {
    if (background) background->GetNode().SetActive(false);
}

float FloatingJoystick::Radius() const {
    if (!background) return 1;
    const UiRect r = background->Rect();
    // The floor of 1 keeps the division in OnDrag finite for an empty rect.
    return std::max(1.0f, std::min(r.size.x, r.size.y) * 0.5f);
}

void FloatingJoystick::SetInput(Vec2 raw) {
    if (axisOptions == EJoystickAxis::Horizontal) raw.y = 0;
    else if (axisOptions == EJoystickAxis::Vertical) raw.x = 0;
    const float len = glm::length(raw);
    // Input past the dead zone is not rescaled: with deadZone 0.2, a length of 0.25 stays 0.25.
    if (len <= deadZone || len == 0) raw = {0, 0};
    else if (len > 1) raw /= len;
    _input = raw;
    if (handle) handle->anchoredPosition = _input * Radius() * handleRange;
}

void FloatingJoystick::OnPointerDown(PointerEvent& e) {
    _held = true;
    if (background) {
        RectTransform* area = GetRect();
        background->SetPivotPosition(area ? area->CanvasToLocal(e.position) : e.position);
        background->GetNode().SetActive(true);
    }
    OnDrag(e);
}

void FloatingJoystick::OnDrag(PointerEvent& e) {
    if (!_held || _keyboard || !background) return;
    // The offset in the background's own frame, so a scaled canvas or window
    // does not change how far the thumb must travel.
    const UiXform toCanvas = background->ToCanvas();
    const Vec2 center = toCanvas.Apply(background->Rect().Center());
    const Vec2 offset = (e.position - center) / toCanvas.scale;
    // The inverse of the handle placement in SetInput: with radius 100 and handleRange 0.5, an
    // offset of 25 gives 0.5 and puts the handle back at 25.
    SetInput(offset / (Radius() * std::max(handleRange, 1e-3f)));
}

void FloatingJoystick::OnPointerUp(PointerEvent&) {
    _held = false;
    _keyboard = false;
    _input = {0, 0};
    if (handle) handle->anchoredPosition = {0, 0};
    if (background) background->GetNode().SetActive(false);
}

Vec2 FloatingJoystick::AxisInput() const {
    World* w = TryGetWorld();
    UiSystem* ui = w ? w->FindSystem<UiSystem>() : nullptr;
    return ui ? ui->AxisInput() : Vec2{0, 0};
}

void FloatingJoystick::Update() {
    const Vec2 axis = AxisInput();
    const bool steering = glm::length(axis) > 1e-3f;
    // A finger already holding the stick keeps it; keys start a press only when it is free.
    if (steering && !_held) {
        PointerEvent e;
        e.pointerId = -1;
        if (RectTransform* area = GetRect()) {
            const UiRect r = area->CanvasRect();
            e.position = r.min + keyboardAnchor * r.size;
        }
        e.pressPosition = e.position;
        // Set before the press, because OnPointerDown calls OnDrag, which would otherwise read the
        // anchor position as a thumb offset.
        _keyboard = true;
        OnPointerDown(e); // through the virtual: subclasses see a touch start
        // Set again so that both flags hold whatever an override of OnPointerDown did.
        _held = true;
        _keyboard = true;
    }
    if (_keyboard) {
        if (steering) {
            SetInput(axis);
        } else {
            PointerEvent e;
            e.pointerId = -1;
            OnPointerUp(e);
        }
    }
}

} // namespace engine
