/*
 * Passes the running state to the animator as a bool parameter; without an animator the call does
 * nothing.
 */
#include "game/vehicle/character/BaseAnimationComponent.h"

namespace game {

void BaseAnimationComponent::SetRunning(bool isRunning) {
    if (animator) animator->SetBool(IS_RUNNING_ANIM, isRunning);
}

void BaseAnimationComponent::DescribeFields(engine::FieldVisitor& f) {
    f("rootObject", rootObject);
    f("animator", animator);
}

} // namespace game
