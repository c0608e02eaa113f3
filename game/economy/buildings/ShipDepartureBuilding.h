#pragma once
// The pier: with the map enabled (by the level controller), driving the car
// onto it opens the map window. It shows a map sign once the island's monument
// is complete and the map is enabled, a lock otherwise, following the live
// saved count so the sign changes the moment the last resource goes in. The
// camera tour shows the pier and, while it is still incomplete, the monument.
#include <cstdint>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Collider;
class VirtualCamera;
} // namespace engine

namespace game {

class DrillCarCharacter;
class GameDataModel;
class IInputController;
class IProgressionSaveModel;
struct MonumentProgressionData;

class ShipDepartureBuilding : public engine::Component {
public:
    static constexpr float kShot = 3.0f;
    static constexpr float kInputReturnDelay = 0.5f;

    float cooldown = 2.0f;
    engine::VirtualCamera* guideCameraMap = nullptr;
    engine::VirtualCamera* guideCameraMonument = nullptr;
    engine::Node* mapTextObject = nullptr;
    engine::Node* lockIconObject = nullptr;
    bool isMapEnabled = false;

    void SetTriggerActive(bool value) { isMapEnabled = value; }
    void SetLockView(bool locked);
    void ActivateGuideCamera();

    bool IsTriggerActive() const { return isTriggerActive; }
    // The camera tour is playing, until the controls are given back.
    bool IsTouring() const { return _tour.IsActive(); }
    int32_t MonumentPrice() const { return monumentPrice; }
    bool IsMonumentComplete() const;

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void SetInputActive(bool value);
    engine::TweenHandle ReturnInputLater();

    GameDataModel* _gameDataModel = nullptr;
    IProgressionSaveModel* _progressionSaveModel = nullptr;
    IInputController* _inputController = nullptr;
    bool isTriggerActive = true;
    bool started = false;
    float cooldownTimer = 0;
    int32_t monumentPrice = 0;
    int32_t monumentLevelIdx = -1; // the island whose live record is read
    engine::TweenHandle _tour;
};

} // namespace game
