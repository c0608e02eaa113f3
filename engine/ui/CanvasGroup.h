#pragma once
// Fades and locks a whole UI subtree: alpha multiplies every graphic below,
// interactable=false makes the targets below refuse presses (they still block
// what lies underneath), blocksRaycasts=false lets presses fall through.
// Animator "Fade" clips reach it through IAnimatedAlpha, on top of the authored alpha.
#include "engine/anim/IAnimatedAlpha.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component, public IAnimatedAlpha {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void DescribeFields(FieldVisitor& f) override;
    void SetAnimatedAlpha(float a) override { _animatedAlpha = a; }
    float EffectiveAlpha() const { return alpha * _animatedAlpha; }

private:
    float _animatedAlpha = 1;
};

} // namespace engine
