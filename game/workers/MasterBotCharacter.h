#pragma once
// The master bot: the worker bot's whole logic, with its own looks and digging.
// It drives ("Drive") from the start, rides a lift plate while on ladders,
// turns smoothly, shows one upgrade part per tier and breaks every active
// platform it touches at once (each contact keeps it standing a while).
#include <vector>

#include "game/workers/BotCharacter.h"

namespace game {

class MasterBotCharacter : public BotCharacter {
public:
    static constexpr float kTurnRate = 5.0f; // share of the turn done per second

    engine::Node* _lift = nullptr;
    std::vector<engine::Node*> _upgrades; // one per tier, in tier order

    void ChangeSpeed(int speedTier) override;
    void ProcessTriggerPlatform(Platform& platform) override;

    void DescribeFields(engine::FieldVisitor& f) override;

protected:
    void VirtualAwake() override;
    void SetLadderOrientation() override;
    void SetChaseOrientation(const engine::Quat& prev, const engine::Quat& current) override;
};

} // namespace game
