/*
 * Passes the bot's poses to the animator: digging and driving fire a trigger at every call, while
 * climbing and running are remembered and forwarded only when they change.
 */
#include "game/workers/BotAnimationComponent.h"

namespace game {

void BotAnimationComponent::Dig() {
    if (animator) animator->SetTrigger(DIG);
}

void BotAnimationComponent::DriveCar() {
    if (animator) animator->SetTrigger(DRIVE_ANIM);
}

void BotAnimationComponent::SetClimbing(bool isClimbing) {
    if (_climbing == int(isClimbing)) return;
    _climbing = int(isClimbing);
    if (animator) animator->SetBool(IS_CLIMBING_ANIM, isClimbing);
}

void BotAnimationComponent::SetRunningIfChanged(bool isRunning) {
    if (_running == int(isRunning)) return;
    _running = int(isRunning);
    SetRunning(isRunning);
}

} // namespace game
