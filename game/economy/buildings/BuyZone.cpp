/*
 * Runs a purchase paid coin by coin while a tracked car stands in a trigger. Start restores the
 * coins already paid and picks the saved counter to raise; the trigger callbacks set or clear the
 * car, and Update pays a step whenever the timer is due, until the price is met and the purchase
 * completes. The wallet, moneySpent and the saved counter move together in memory, and
 * hasUnsavedPayment marks that they still need writing. A separate pair of chained delays drives
 * the guide camera and the player's input.
 */
#include "game/economy/buildings/BuyZone.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/economy/buildings/CarTriggerZone.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/vehicle/input/IInputController.h"

namespace game {

namespace {
// Hashed once here, so the per-coin animator calls need no string lookup.
const int kBouncing = engine::Animator::StringToHash("Bouncing");
const int kSlowdown = engine::Animator::StringToHash("Slowdown");
} // namespace

// Every dependency is optional and may stay null, which is why each use below is guarded.
void BuyZone::Inject(engine::Resolver& r) {
    _userSaveModel = r.TryResolve<IUserSaveModel>();
    _progressionSaveModel = r.TryResolve<IProgressionSaveModel>();
    _inputController = r.TryResolve<IInputController>();
    _signalBus = r.TryResolve<engine::SignalBus>();
    if (auto* pending = r.TryResolve<PendingSaveWrites>())
        _pendingWrite = pending->Register([this] {
            // The flag keeps this callback from writing again when the last payment is already
            // stored.
            if (hasUnsavedPayment) SaveProgress();
        });
}

// moneySpent is absent because it is progress, taken from the save in Start, not authored data.
void BuyZone::DescribeFields(engine::FieldVisitor& f) {
    f("buildingType", buildingType);
    f("currencyType", currencyType);
    f("price", price);
    f("duration", duration);
    f("guideCameraDuration", guideCameraDuration);
    f("fillImage", fillImage);
    f("priceText", priceText);
    f("guideCamera", guideCamera);
    f("animator", animator);
}

// Shows the unpaid state until Start has read how much was already paid.
void BuyZone::Awake() {
    if (priceText) priceText->SetText(std::to_string(price));
    if (fillImage) fillImage->SetFillAmount(0);
}

void BuyZone::Start() {
    started = true;
    // Until its building unlocks, the guide camera must not compete for the shot.
    if (guideCamera && !_cameraRelease.IsActive()) guideCamera->SetPriority(std::numeric_limits<int32_t>::min());
    if (price <= 0) {
        // A zone priced at nothing (or less) would divide by zero and never
        // finish paying; it is handed over as soon as the car drives on.
        engine::Log::Warning("BuyZone '" + GetNode().Name() + "': price " + std::to_string(price) +
                                 " is not positive; the building is handed over without payment",
                             this);
    }
    if (!_progressionSaveModel) {
        engine::Log::Error("BuyZone '" + GetNode().Name() + "': no progression save is bound; payments are not kept", this);
        ShowProgress();
        return;
    }
    IProgressionSaveModel& progression = *_progressionSaveModel;
    const int32_t levelIdx = progression.CurrentLevelIdx();
    const auto& levels = progression.LevelsProgressionData();
    // An index outside the saved list gives null, and the zone then starts from zero coins.
    const LevelProgressionData* level =
        levelIdx >= 0 && static_cast<size_t>(levelIdx) < levels.size() ? &levels[static_cast<size_t>(levelIdx)] : nullptr;
    switch (buildingType) {
    case EBuildingType::FACTORY:
        // The factory has no saved counter here: its count begins at zero on each Start, and the
        // null action makes PayStep skip the progression update.
        moneySpent = 0;
        buildingTypeIncrementAction = nullptr;
        break;
    case EBuildingType::UPDATES:
        moneySpent = level ? level->UpgradesBuildingProgressionData().BuyZoneCoinsSpend() : 0;
        // The island index is read again at each payment, not captured from Start.
        buildingTypeIncrementAction = [&progression] {
            progression.IncrementUpgradesBuildingSpendCoins(progression.CurrentLevelIdx(), false);
        };
        break;
    case EBuildingType::OFFICE:
        moneySpent = level ? level->OfficeBuildingProgressionData().BuyZoneCoinsSpend() : 0;
        buildingTypeIncrementAction = [&progression] {
            progression.IncrementOfficeBuildingSpendCoins(progression.CurrentLevelIdx(), false);
        };
        break;
    case EBuildingType::MONUMENT:
        moneySpent = level ? level->MonumentBuildingProgressionData().BuyZoneCoinsSpend() : 0;
        buildingTypeIncrementAction = [&progression] {
            progression.IncrementMonumentBuildingSpendCoins(progression.CurrentLevelIdx(), false);
        };
        break;
    default:
        throw std::out_of_range("BuyZone: building type " + std::to_string(static_cast<int32_t>(buildingType)) +
                                " has no buy zone");
    }
    ShowProgress();
}

void BuyZone::ShowProgress() {
    // Price 100 with 25 paid shows "75" and a fill of 0.25. The clamps cover a saved count above
    // the price, which would otherwise show a negative number.
    if (priceText) priceText->SetText(std::to_string(std::max(0, price - moneySpent)));
    if (fillImage)
        fillImage->SetFillAmount(price > 0 ? std::clamp(static_cast<float>(moneySpent) / static_cast<float>(price), 0.0f, 1.0f)
                                           : 1.0f);
}

// Price 100 over 1.5 seconds gives a delay of 0.015; a 60 fps frame adds about 0.0167, so one coin
// goes each frame and the whole price takes about 1.67 seconds. Completion is a due step of its
// own, after the last coin.
void BuyZone::Update() {
    if (!hasCarInZone) return;
    // A non-positive price counts as paid at once.
    const bool due = price <= 0 || transferTimer >= MoneyTransferDelay();
    if (due) {
        if (moneySpent < price) PayStep();
        else {
            CompletePurchase();
            return;
        }
    }
    transferTimer += GetWorld().GetTime().DeltaTime();
}

void BuyZone::PayStep() {
    // Reset rather than reduced by the delay, so a long frame never builds up a burst of coins. An
    // empty wallet resets it too, and the next try comes one delay later.
    transferTimer = 0;
    bool paid = false;
    if (_userSaveModel && _userSaveModel->GetCurrencyAmount(currencyType) > 0) {
        ++moneySpent;
        _userSaveModel->AddCurrency(currencyType, -1, false);
        if (buildingTypeIncrementAction) buildingTypeIncrementAction();
        hasUnsavedPayment = true;
        paid = true;
        ShowProgress();
        RaisePaid(false);
    }
    SetSlowdown(0);
    SetBouncing(paid);
}

void BuyZone::CompletePurchase() {
    SetBouncing(false);
    // Cleared before the handler runs, so Update pays nothing more for this visit.
    hasCarInZone = false;
    if (fillImage) fillImage->SetFillAmount(1);
    if (priceText) priceText->SetText("0");
    // The handler may switch this zone off; the car and the write come after.
    if (OnBought) {
        // A copy is called so that a handler which reassigns or clears OnBought does not destroy
        // the function while it is running.
        auto handler = OnBought;
        handler();
    }
    // Does nothing if the handler disabled the zone, since OnDisable has then already let the car
    // go.
    ReleaseCar();
    SaveProgress();
    // Raised last, so listeners find the car released and the save calls made.
    RaisePaid(true);
}

void BuyZone::RaisePaid(bool completed) {
    if (!_signalBus) return;
    BuyZonePaidSignal signal;
    signal.BuildingType = buildingType;
    signal.MoneySpent = moneySpent;
    signal.Price = price;
    signal.Completed = completed;
    _signalBus->TryFire(signal);
}

void BuyZone::SaveProgress() {
    if (_userSaveModel) _userSaveModel->Save();
    if (_progressionSaveModel) _progressionSaveModel->Save();
    hasUnsavedPayment = false;
}

void BuyZone::ReleaseCar() {
    // A car whose collider node is already destroyed is not called, only forgotten. Clearing both
    // pointers makes a repeated release harmless.
    if (car && carCollider && !carCollider->GetNode().IsDestroyed()) car->SetTriggerZone(false);
    car = nullptr;
    carCollider = nullptr;
}

void BuyZone::OnTriggerEnter(engine::Collider& other) {
    DrillCarCharacter* entering = DrillCarOf(other);
    // The first car collider to enter claims the zone; later ones are ignored until it is
    // released.
    if (!entering || car) return;
    car = entering;
    carCollider = &other;
    hasCarInZone = true;
    car->SetTriggerZone(true);
}

void BuyZone::OnTriggerExit(engine::Collider& other) {
    // The car is tracked by the collider it entered with, so its other
    // colliders (wheels, trunk) coming and going change nothing.
    if (!car || &other != carCollider) return;
    hasCarInZone = false;
    SaveProgress();
    SetBouncing(false);
    ReleaseCar();
}

void BuyZone::OnDisable() {
    // Unlike leaving the zone, which writes regardless, this writes only when coins are
    // outstanding.
    if (hasUnsavedPayment) SaveProgress();
    hasCarInZone = false;
    SetBouncing(false);
    ReleaseCar();
}

void BuyZone::OnDestroy() {
    // The registered callback captures this, so it must be withdrawn before the zone is gone.
    _pendingWrite.Reset();
    if (!started) return;
    // Both delays are targeted at this zone and their callbacks use it, so they must not outlive
    // it.
    engine::TweenSystem::Of(GetWorld()).KillTweensOf(this);
    // The shot never ends now: give the player the controls back.
    if (_cameraRelease.IsActive() || _inputReturn.IsActive()) SetInputActive(true);
}

void BuyZone::ActivateGuideCamera() {
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    // Dropping both earlier delays lets a repeated call restart the shot; otherwise an old one
    // could release the camera or return the input midway.
    _cameraRelease.Kill();
    _inputReturn.Kill();
    SetInputActive(false);
    if (guideCamera) guideCamera->SetPriority(std::numeric_limits<int32_t>::max());
    SetBouncing(true);
    SetSlowdown(1);
    _cameraRelease = tweens
                         .DelayedCall(
                             guideCameraDuration,
                             [this] {
                                 if (guideCamera) guideCamera->SetPriority(std::numeric_limits<int32_t>::min());
                                 SetBouncing(false);
                                 SetSlowdown(0);
                                 // The second delay starts only when the first ends: with the
                                 // default 3 seconds, input returns 3.5 seconds after the call.
                                 // Real time keeps both running when game time is slowed or
                                 // stopped.
                                 _inputReturn = engine::TweenSystem::Of(GetWorld())
                                                    .DelayedCall(kInputReturnDelay, [this] { SetInputActive(true); },
                                                                 engine::ETimeMode::Real)
                                                    .SetTarget(this);
                             },
                             engine::ETimeMode::Real)
                         .SetTarget(this);
}

void BuyZone::SetBouncing(bool value) {
    if (animator) animator->SetBool(kBouncing, value);
}

void BuyZone::SetSlowdown(float value) {
    if (animator) animator->SetFloat(kSlowdown, value);
}

void BuyZone::SetInputActive(bool value) {
    if (_inputController) _inputController->SetActive(value);
}

} // namespace game
