/*
 * Gives the worker bot the master bot's look and its way of breaking platforms, by overriding
 * steps of BotCharacter. The lift plate follows the orientation calls: the ladder one shows it and
 * the chase one hides it.
 */
#include "game/workers/MasterBotCharacter.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "game/world/Platform.h"

namespace game {

void MasterBotCharacter::DescribeFields(engine::FieldVisitor& f) {
    BotCharacter::DescribeFields(f);
    f("lift", _lift);
    f("upgrades", _upgrades);
}

void MasterBotCharacter::VirtualAwake() {
    BotCharacter::VirtualAwake();
    if (animationComponent) animationComponent->DriveCar();
}

void MasterBotCharacter::ChangeSpeed(int speedTier) {
    BotCharacter::ChangeSpeed(speedTier);
    if (_upgrades.empty()) return;
    for (engine::Node* part : _upgrades)
        if (part) part->SetActive(false);
    // Clamps the tier to the parts there are: with three parts, tier 7 shows index 2 and tier -1
    // shows index 0.
    const int shown = std::min(std::max(speedTier, 0), static_cast<int>(_upgrades.size()) - 1);
    if (_upgrades[static_cast<size_t>(shown)]) _upgrades[static_cast<size_t>(shown)]->SetActive(true);
}

void MasterBotCharacter::ProcessTriggerPlatform(Platform& platform) {
    // The timer restarts on contact with an inactive platform too; only the breaking and the dig
    // animation depend on IsActive.
    _digTimer = _digTimeout;
    if (platform.IsActive()) {
        platform.Destruct(false);
        if (animationComponent) animationComponent->Dig();
    }
}

void MasterBotCharacter::SetLadderOrientation() {
    GetNode().SetRotation(engine::math::Euler(0, 90, 0));
    if (_lift) _lift->SetActive(true);
}

void MasterBotCharacter::SetChaseOrientation(const engine::Quat& prev, const engine::Quat& current) {
    const engine::Vec3 forward = current * engine::math::Forward;
    engine::Quat target = prev;
    // Only the heading counts, so the bot stays upright on slopes. A nearly vertical forward has
    // no heading to normalise, and the previous rotation is kept.
    if (forward.x * forward.x + forward.z * forward.z > 1e-10f)
        target = engine::math::LookRotation(glm::normalize(engine::Vec3{forward.x, 0, forward.z}), engine::math::Up);
    // A 0.02 s frame turns a tenth of the way; from 0.2 s on the cap makes the turn complete
    // instead of overshooting.
    const float t = std::min(FrameTime() * kTurnRate, 1.0f);
    // Normalised linear interpolation along the shorter way round.
    const engine::Quat to = glm::dot(prev, target) < 0 ? -target : target;
    GetNode().SetRotation(glm::normalize(glm::lerp(prev, to, t)));
    if (_lift) _lift->SetActive(false);
}

} // namespace game
