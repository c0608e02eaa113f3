/*
 * Declares a slider that treats a press like a drag: both set the value from the pointer's
 * position along the rect, so a tap jumps straight there. The interactable flag only gates pointer
 * input, and code can still set the value while it is off. Listeners of onValueChanged hear about
 * changes made through SetValue(), whether from code or from the pointer.
 */
#pragma once
// A value between minValue and maxValue set by dragging along the rect; moves
// a fill rect and a handle to match.
#include "engine/content/FieldVisitor.h"
#include "engine/ui/Event.h"
#include "engine/ui/PointerTarget.h"

namespace engine {

enum class ESliderDirection : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public PointerTarget {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    ESliderDirection direction = ESliderDirection::LeftToRight;
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    Event<float> onValueChanged;

    void DescribeFields(FieldVisitor& f) override;
    void Awake() override;

    float Value() const { return _value; }
    void SetValue(float value);              // clamps, rounds, notifies on change
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    bool AcceptsPointer() const override { return PointerTarget::AcceptsPointer() && interactable; }
    bool HandlesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }
    void OnPointerDown(PointerEvent& e) override { SetFromPointer(e); }
    void OnDrag(PointerEvent& e) override { SetFromPointer(e); }

private:
    float Clean(float value) const;
    void SetFromPointer(const PointerEvent& e);
    void UpdateVisuals();

    float _value = 0;
    // The value DescribeFields() exposes. Awake() copies it into _value, and later changes to
    // _value are not written back.
    float _authoredValue = 0;
};

template <> struct EnumInfo<ESliderDirection> {
    static constexpr const char* names[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
    // Matched by position with the names above, so a new direction needs an entry in both arrays.
    static constexpr int32_t values[] = {0, 1, 2, 3};
};

} // namespace engine
