#pragma once
// The bots' animator access: the walk cycle ("IsRunning", from the base), a
// climbing cycle on ladders, the digging nod and the master bot's driving pose.
#include "game/vehicle/character/BaseAnimationComponent.h"

namespace game {

class BotAnimationComponent : public BaseAnimationComponent {
public:
    static constexpr int DIG = engine::Animator::StringToHash("Dig");
    static constexpr int DRIVE_ANIM = engine::Animator::StringToHash("Drive");
    static constexpr int IS_CLIMBING_ANIM = engine::Animator::StringToHash("IsClimbing");

    void Dig();
    void DriveCar();
    // Only sets the parameter when it changes, so per-frame calls stay cheap.
    void SetClimbing(bool isClimbing);
    void SetRunningIfChanged(bool isRunning);

private:
    int _climbing = -1; // unknown until first set
    int _running = -1;
};

} // namespace game
