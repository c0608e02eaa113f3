#pragma once
// The player's drill car. It drives under the joystick, breaks every active
// platform its drill touches (slowed by how far the platform's tier exceeds its
// power tier, which also sets the drill's heat), collects dropped items into
// its trunk, rides the elevator and parks in the upgrades building. Its speed,
// power and capacity tiers come from the current island's progression.
//
//   Node* car = container.Instantiate(carPrefab, islandRoot);   // tiers applied, movement off
//   auto* drill = car->GetComponent<DrillCarCharacter>();
//   drill->StartPlay();                                           // drivable from now on
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/signals/Connection.h"
#include "game/vehicle/car/DrillCarAnimationComponent.h"
#include "game/vehicle/car/DrillCarMovementComponent.h"
#include "game/vehicle/character/BaseCharacter.h"
#include "game/vehicle/character/MovementComponentData.h"
#include "game/world/inventory/IInventoryCollector.h"

namespace engine {
class AssetCatalogue;
class Collider;
class Material;
} // namespace engine

namespace game {

class BaseBoerComponent;
class CarInventory;
class GameConfig;
class IInputController;
class IProgressionSaveModel;
class Platform;
class Trunk3DGrid;
struct CarProgressionData;
struct CarSkinUpdateSignal;
struct CarProgressionUpdatedSignal;
struct PlatformLayerChangedSignal;

// One wheel set per speed tier, with the body's local position that suits it.
struct WheelsData {
    engine::Node* wheels = nullptr;
    engine::Vec3 bodyPosition{0, 0, 0};

    void DescribeFields(engine::FieldVisitor& f) {
        f("wheels", wheels);
        f("bodyPosition", bodyPosition);
    }
};

class DrillCarCharacter final
    : public BaseCharacter<DrillCarMovementComponent, DrillCarMovementComponentData, DrillCarAnimationComponent>,
      public IInventoryCollector {
public:
    static constexpr uint32_t kPlatformLayerMask = 64; // physics layer 6: platform triggers

    engine::Vec3 overlapSize{1, 1, 1};   // box swept after a layer change
    engine::Vec3 overlapOffset{0, 0, 0}; // from the car's position, world axes
    engine::Collider* seatTrigger = nullptr;
    engine::Node* seatPosition = nullptr;
    engine::Node* cameraFollow = nullptr;
    engine::Node* trunk = nullptr;
    Trunk3DGrid* trunkTrunk3DGrid = nullptr;
    engine::Node* downPosition = nullptr;
    float velocityStopDuration = 0.25f;
    float accelerationRate = 1;
    engine::Node* corpusRoot = nullptr;
    engine::Node* guideArrow = nullptr;
    std::vector<BaseBoerComponent*> boerComponents; // one per power tier
    std::vector<WheelsData> wheelsData;             // one per speed tier
    engine::AssetRef<engine::Material> _bodyMaterial;
    std::vector<engine::Node*> trunkFullFXObjects;  // one per capacity tier
    CarInventory* _carInventory = nullptr;

    // ---- Play -----------------------------------------------------------------
    void StartPlay() override;
    void SetActive(bool isActive);
    void FreezeMovement();
    void ReturnMovement();
    void SetTriggerZone(bool value);
    void EnterElevator(engine::Node& anchor, std::function<void()> onComplete);
    void ExitElevator(engine::Node* targetParent);
    void EnterUpgrades(engine::Node& target);
    bool CheckSameYPosition(const engine::Vec3& otherPosition, float threshold) const;
    void Teleport(const engine::Vec3& newPosition);
    // Back to a given pose, at rest, still drivable; the trunk keeps what it holds.
    void PutBack(const engine::Vec3& position, const engine::Quat& rotation);

    // ---- Tiers and looks ----------------------------------------------------------
    void UpdateCarProgression(const CarProgressionData& carProgressionData);
    void ChangeSpeed(int tier);
    void ChangeBoer(int tier);
    void ChangeCapacity(int tier);

    engine::Node* SeatPosition() const { return seatPosition; }
    engine::Node* CameraFollow() const { return cameraFollow; }
    engine::Node* Trunk() const { return trunk; }
    Trunk3DGrid* TrunkTrunk3DGrid() const { return trunkTrunk3DGrid; }
    BaseBoerComponent* CurrentBoer() const { return _currentRotatedBoerComponent; }
    engine::Node* CurrentWheels() const { return _currentWheels; }
    const DrillCarMovementComponentData& MovementData() const { return _movementComponentData; }
    const std::vector<engine::Handle<Platform>>& TriggeredPlatforms() const { return _triggerredPlatforms; }
    int PowerTier() const { return _powerTier; }
    int CapacityTier() const { return _capacityTier; }

    // ---- IInventoryCollector --------------------------------------------------
    engine::Vec3 GetFreeTrunkPosition() override;
    AInventory& GetInventory() override;
    engine::Node& GetTransform() override { return GetNode(); }
    engine::Node& GetTrunkTransform() override;
    engine::Node& GetSeatTransform() override;
    Trunk3DGrid& Get3DGrid() override { return *trunkTrunk3DGrid; }
    ECharacterType CharacterType() const override { return ECharacterType::PlayerCar; }

    // ---- Contacts (public so tests and tools can drive them) -----------------
    void ProcessPlatformTouched(Platform& platform);
    void ProcessPlatformLeft(Platform* platform);
    void ProcessPlatformLayerChanged();

    // ---- Engine hooks ---------------------------------------------------------
    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

protected:
    void VirtualAwake() override;
    void VirtualDestroy() override;

private:
    void ProcessCarProgressionUpdated(const CarProgressionUpdatedSignal& signal);
    void ProcessCarSkinUpdate(const CarSkinUpdateSignal& signal);
    void UpdateTrunkFullEffects();
    void UpdateCameraFollow();
    void ForgetPlatforms();

    engine::ScopedConnection _layerChanged;
    engine::ScopedConnection _progressionUpdated;
    engine::ScopedConnection _skinUpdated;
    IInputController* inputController = nullptr;
    IProgressionSaveModel* progressionSaveModel = nullptr;
    const GameConfig* gameConfig = nullptr;
    engine::AssetCatalogue* _catalogue = nullptr; // for skins that name a material

    BaseBoerComponent* _currentRotatedBoerComponent = nullptr;
    engine::Node* _currentWheels = nullptr;
    DrillCarMovementComponentData _movementComponentData;
    // Weak: a platform that went back to the pool unheard reads null and is dropped.
    std::vector<engine::Handle<Platform>> _triggerredPlatforms;
    std::vector<engine::ScopedConnection> _platformLeft; // one per touched platform, same order
    int _powerTier = 0;
    int _capacityTier = 0;
    bool _camInCenter = false;
    engine::Vec3 _bumperFollowPos{0, 0, 0};
    uint32_t _layerChanges = 0; // layer-change signals seen, to notice one during a sweep
    bool _sweeping = false;
};

} // namespace game
