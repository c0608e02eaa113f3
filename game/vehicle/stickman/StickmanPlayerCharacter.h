#pragma once
// The player's stick figure at the start of an island: it walks under the
// joystick until it touches the drill car, then jumps into the driver's seat
// and reports that it sits (OnSeatInCar, once), after which whoever runs the
// island starts the car. It wears the player's skin: one of its prepared
// models, each named after a player skin.
//
//   Node* figure = container.Instantiate(stickmanPrefab, islandRoot);
//   auto* stickman = figure->GetComponent<StickmanPlayerCharacter>();
//   stickman->OnSeatInCar.Add([&] { car->StartPlay(); });
//   stickman->StartPlay(); // walks from now on
#include <vector>

#include "engine/signals/Connection.h"
#include "engine/ui/Event.h"
#include "game/vehicle/character/BaseCharacter.h"
#include "game/vehicle/character/BasePlayerMovementComponent.h"
#include "game/vehicle/character/MovementComponentData.h"
#include "game/vehicle/stickman/StickmanAnimationComponent.h"

namespace engine {
class Collider;
}

namespace game {

class DrillCarCharacter;
struct PlayerSkinUpdateSignal;

class StickmanPlayerCharacter final
    : public BaseCharacter<BasePlayerMovementComponent<BasePlayerMovementComponentData>,
                           BasePlayerMovementComponentData, StickmanAnimationComponent> {
public:
    engine::Collider* collider = nullptr; // its trigger contacts find the car
    std::vector<engine::Node*> _skins;    // prepared skin models, named after player skins
    engine::Event<> OnSeatInCar;          // raised once, when the figure sits in the car

    bool IsBoarding() const { return _boarding; }
    bool IsSeated() const { return _seated; }

    // Boards `car` as a contact with its seat trigger would; ignored once boarding has begun.
    void Board(DrillCarCharacter& car);
    void ProcessPlayerSkinUpdate(const PlayerSkinUpdateSignal& signal);

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void VirtualAwake() override;
    void VirtualDestroy() override;

private:
    void ProcessSeated();

    IInputController* InputController = nullptr;
    BasePlayerMovementComponentData _movementData;
    bool _boarding = false;
    bool _seated = false;
    engine::ScopedConnection _skinUpdated;
};

} // namespace game
