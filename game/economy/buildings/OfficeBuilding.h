#pragma once
// The office: driving the car in opens the hire window through the level
// controller. Once the car has left, it re-arms `cooldown` seconds later (real
// time), so the window does not reopen while the car is still in the doorway.
#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Collider;
}

namespace game {

class DrillCarCharacter;
class GameDataModel;

class OfficeBuilding : public engine::Component {
public:
    float cooldown = 2.0f;

    bool IsTriggerActive() const { return isTriggerActive; }

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    GameDataModel* _gameDataModel = nullptr;
    bool isTriggerActive = true;
    DrillCarCharacter* car = nullptr;
    engine::Collider* carCollider = nullptr;
    engine::TweenHandle _rearm;
};

} // namespace game
