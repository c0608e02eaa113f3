#include "engine/ui/PointerTarget.h"

#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* PointerTarget::GetRect() const { return GetNode().GetComponent<RectTransform>(); }

UiRect PointerTarget::HitRect() const {
    RectTransform* rt = GetRect();
    if (!rt) return {};
    return rt->CanvasRect().AtLeast(MinimumTouchSize());
}

} // namespace engine
