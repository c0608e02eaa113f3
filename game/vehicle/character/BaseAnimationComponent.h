#pragma once
// Drives a figure's animator; the car's, the stick figure's and the bots'
// animation components derive from it.
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"

namespace game {

class BaseAnimationComponent : public engine::Component {
public:
    static constexpr int IS_RUNNING_ANIM = engine::Animator::StringToHash("IsRunning");

    engine::Node* rootObject = nullptr; // the visual root that animations move
    engine::Animator* animator = nullptr;

    virtual void Dispose() {}
    void SetRunning(bool isRunning);

    void DescribeFields(engine::FieldVisitor& f) override;
};

} // namespace game
