#pragma once
// The garage: driving the car in opens the upgrade window through the level
// controller, with the car parked at carAnchor. It re-arms only when the car
// leaves at least `cooldown` seconds after the last opening, so the window
// does not pop up again while the car is still backing out.
#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"

namespace engine {
class Collider;
}

namespace game {

class GameDataModel;

class UpgradesBuilding : public engine::Component {
public:
    engine::Node* carAnchor = nullptr;
    float cooldown = 2.0f;

    bool IsTriggerActive() const { return isTriggerActive; }
    float CooldownTimer() const { return cooldownTimer; }

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    GameDataModel* _gameDataModel = nullptr;
    bool isTriggerActive = true;
    float cooldownTimer = 0;
};

} // namespace game
