#pragma once
// A marked patch of ground that a building is bought through: while the drill
// car stands in it, coins leave the wallet one at a time (at most one a frame
// and one every duration / price seconds), the fill and the price follow, and
// once the price is paid the environment manager is told through OnBought.
// Each coin and the completion are raised as BuyZonePaidSignal (sounds follow it).
// The coins and the building's counter are changed in memory and written
// together when the car leaves, when the price is paid, when the zone goes
// away with coins paid since the last write, or when the game exits mid-way.
#include <cstdint>
#include <functional>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "game/economy/buildings/EBuildingType.h"
#include "game/common/ECurrencyType.h"
#include "game/save/PendingSaveWrites.h"

namespace engine {
class Animator;
class SignalBus;
class Collider;
class Text;
class UiImage;
class VirtualCamera;
} // namespace engine

namespace game {

class DrillCarCharacter;
class IInputController;
class IProgressionSaveModel;
class IUserSaveModel;

class BuyZone : public engine::Component {
public:
    static constexpr float kInputReturnDelay = 0.5f; // after the guide camera lets go

    EBuildingType buildingType = EBuildingType::UPDATES;
    ECurrencyType currencyType = ECurrencyType::Coin;
    int32_t price = 100;
    float duration = 1.5f;            // seconds to pay the whole price when frames allow
    float guideCameraDuration = 3.0f; // seconds the guide camera shows the zone
    engine::UiImage* fillImage = nullptr;
    engine::Text* priceText = nullptr;
    engine::VirtualCamera* guideCamera = nullptr;
    engine::Animator* animator = nullptr; // "Bouncing" (bool), "Slowdown" (float)

    // Set by the environment manager: one handler, assigned rather than added.
    std::function<void()> OnBought;

    float MoneyTransferDelay() const { return duration / static_cast<float>(price); }
    int32_t MoneySpent() const { return moneySpent; }
    bool HasCarInZone() const { return hasCarInZone; }
    bool IsPaid() const { return moneySpent >= price; }
    // Shows the zone from the guide camera for guideCameraDuration seconds of
    // real time, with player input off until shortly after.
    void ActivateGuideCamera();
    // Writes the user document, then the progression document.
    void SaveProgress();

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void PayStep();
    void CompletePurchase();
    void ShowProgress();
    void SetBouncing(bool value);
    void SetSlowdown(float value);
    void SetInputActive(bool value);
    void ReleaseCar();
    void RaisePaid(bool completed);

    IUserSaveModel* _userSaveModel = nullptr;
    IProgressionSaveModel* _progressionSaveModel = nullptr;
    IInputController* _inputController = nullptr;
    engine::SignalBus* _signalBus = nullptr;
    PendingSaveWrites::Registration _pendingWrite;

    bool hasCarInZone = false;
    float transferTimer = 0;
    int32_t moneySpent = 0;
    std::function<void()> buildingTypeIncrementAction;
    DrillCarCharacter* car = nullptr;
    engine::Collider* carCollider = nullptr;
    // Coins paid since the last write: a zone that goes away while paying
    // still writes them, so the wallet and the counter never part.
    bool hasUnsavedPayment = false;
    bool started = false;
    engine::TweenHandle _cameraRelease;
    engine::TweenHandle _inputReturn;
};

} // namespace game
