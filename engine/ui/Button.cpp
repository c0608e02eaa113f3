/*
 * Turns pointer callbacks into a shrink-and-tint look and a call to the click listeners. A press
 * saves the node's scale before multiplying it; release, disabling or SetInteractable(false) puts
 * it back, and _pressed tells whether there is a scale to restore.
 */
#include "engine/ui/Button.h"

#include "engine/content/FieldVisitor.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::DescribeFields(FieldVisitor& f) {
    f("interactable", interactable);
    f("targetGraphic", targetGraphic);
    f("normalColor", normalColor);
    f("pressedColor", pressedColor);
    f("disabledColor", disabledColor);
    f("pressedScale", pressedScale);
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetNode().GetComponent<Graphic>();
}

void Button::OnEnable() { ApplyLook(); }

// Leaves the tint alone: OnEnable chooses it again from the cleared _pressed.
void Button::OnTargetDisabled() {
    if (_pressed) GetNode().SetLocalScale(_restScale);
    _pressed = false;
}

void Button::SetInteractable(bool value) {
    interactable = value;
    if (!interactable && _pressed) {
        GetNode().SetLocalScale(_restScale);
        _pressed = false;
    }
    ApplyLook();
}

void Button::Click() {
    if (IsActiveAndEnabled() && interactable) _onClick.Invoke();
}

void Button::OnPointerDown(PointerEvent&) {
    _pressed = true;
    // Read before shrinking: a scale of 2 with pressedScale 0.95 draws at 1.9 and returns to
    // exactly 2.
    _restScale = GetNode().LocalScale();
    GetNode().SetLocalScale(_restScale * pressedScale);
    ApplyLook();
}

void Button::OnPointerUp(PointerEvent&) {
    if (_pressed) GetNode().SetLocalScale(_restScale);
    _pressed = false;
    ApplyLook();
}

void Button::OnPointerClick(PointerEvent&) { Click(); }

void Button::ApplyLook() {
    if (!targetGraphic) return;
    targetGraphic->SetTint(!interactable ? disabledColor : _pressed ? pressedColor : normalColor);
}

} // namespace engine
