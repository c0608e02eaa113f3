/*
 * Keeps a value inside its limits and mirrors it in the anchors of a fill rect and a handle. A
 * pointer position becomes a fraction of the rect, then passes through SetNormalizedValue() to
 * SetValue(), which updates the visuals and notifies only on a change. The described value is held
 * apart and applied in Awake() without a notification.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::DescribeFields(FieldVisitor& f) {
    f("minValue", minValue);
    f("maxValue", maxValue);
    f("wholeNumbers", wholeNumbers);
    f("interactable", interactable);
    f("direction", direction);
    f("fillRect", fillRect);
    f("handleRect", handleRect);
    f("value", _authoredValue);
}

void Slider::Awake() { SetValueWithoutNotify(_authoredValue); }

float Slider::Clean(float v) const {
    // std::clamp needs its bounds in order, so limits given the wrong way round are swapped.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float value) {
    _value = Clean(value);
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    const float v = Clean(value);
    // Compared after cleaning: with whole numbers, moving from 2.1 to 2.4 stays at 2 and notifies
    // nobody.
    if (v == _value) return;
    _value = v;
    UpdateVisuals();
    onValueChanged.Invoke(_value);
}

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero. Reversed ones work: 8 between 10 and 0 gives 0.2.
    return maxValue == minValue ? 0.0f : math::Clamp01((_value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(math::Lerp(minValue, maxValue, math::Clamp01(t))); }

void Slider::SetFromPointer(const PointerEvent& e) {
    RectTransform* rt = GetRect();
    if (!rt) return;
    const UiRect r = rt->CanvasRect();
    const bool vertical = direction == ESliderDirection::BottomToTop || direction == ESliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    float t = r.size[axis] > 0 ? (e.position[axis] - r.min[axis]) / r.size[axis] : 0.0f;
    // The fraction is measured from the left or bottom edge, so reversed directions flip it.
    if (direction == ESliderDirection::RightToLeft || direction == ESliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool vertical = direction == ESliderDirection::BottomToTop || direction == ESliderDirection::TopToBottom;
    const bool reversed = direction == ESliderDirection::RightToLeft || direction == ESliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (fillRect) {
        fillRect->anchorMin = {0, 0};
        fillRect->anchorMax = {1, 1};
        // At t = 0.3 the fill covers 0..0.3, or 0.7..1 when reversed.
        if (reversed) fillRect->anchorMin[axis] = 1 - t;
        else fillRect->anchorMax[axis] = t;
        fillRect->anchoredPosition = {0, 0};
        fillRect->sizeDelta = {0, 0};
    }
    if (handleRect) {
        const float at = reversed ? 1 - t : t;
        handleRect->anchorMin[axis] = handleRect->anchorMax[axis] = at;
        handleRect->anchoredPosition[axis] = 0;
    }
}

} // namespace engine
