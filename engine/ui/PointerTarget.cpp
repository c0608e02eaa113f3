/*
 * Frees the pointer held by a target that goes inactive and derives its hit area from its
 * RectTransform, empty without one.
 */
#include "engine/ui/PointerTarget.h"

#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

RectTransform* PointerTarget::GetRect() const { return GetNode().GetComponent<RectTransform>(); }

void PointerTarget::OnDisable() {
    if (World* w = TryGetWorld())
        if (auto* ui = w->FindSystem<UiSystem>()) ui->ReleaseTarget(*this);
    // OnDisable() is final, so subclasses react here, after the release.
    OnTargetDisabled();
}

UiRect PointerTarget::HitRect() const {
    RectTransform* rt = GetRect();
    if (!rt) return {};
    return rt->CanvasRect().AtLeast(MinimumTouchSize());
}

} // namespace engine
