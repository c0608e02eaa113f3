#pragma once
// A pressable control. Clicks fire on release over the button; the hit area is
// never smaller than a thumb (144 × 144 reference units, about 48 dp on a
// phone) however small the drawn rect is.
#include <functional>

#include "engine/core/Math.h"
#include "engine/ui/Event.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

class Graphic;

class Button : public PointerTarget {
public:
    static constexpr float kMinimumTouchSize = 144;

    bool interactable = true;
    Graphic* targetGraphic = nullptr; // tinted for the looks; defaults to the graphic on this node
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    float pressedScale = 0.95f; // the look of a pressed button: slightly smaller drawn rect

    void DescribeFields(FieldVisitor& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnTargetDisabled() override;

    ListenerId AddListener(std::function<void()> listener) { return _onClick.Add(std::move(listener)); }
    template <class R, class M> ListenerId AddListener(R* receiver, M method) { return _onClick.Add(receiver, method); }
    bool RemoveListener(ListenerId id) { return _onClick.Remove(id); }
    template <class R, class M> bool RemoveListener(R* receiver, M method) { return _onClick.Remove(receiver, method); }
    void RemoveAllListeners() { _onClick.RemoveAll(); }
    size_t ListenerCount() const { return _onClick.Count(); }
    // For listeners that hold their connection: `_click = button->OnClick().Connect(this, &X::On);`
    Event<>& OnClick() { return _onClick; }

    void SetInteractable(bool value);
    bool IsPressed() const { return _pressed; }
    // Clicks from code (tests, tutorials) obey the interactable flag like a finger.
    void Click();

    bool AcceptsPointer() const override { return PointerTarget::AcceptsPointer() && interactable; }
    Vec2 MinimumTouchSize() const override { return {kMinimumTouchSize, kMinimumTouchSize}; }
    void OnPointerDown(PointerEvent&) override;
    void OnPointerUp(PointerEvent&) override;
    void OnPointerClick(PointerEvent&) override;

private:
    void ApplyLook();

    Event<> _onClick;
    bool _pressed = false;
    Vec3 _restScale{1, 1, 1};
};

} // namespace engine
