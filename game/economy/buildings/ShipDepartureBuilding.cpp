/*
 * Opens the map when the drill car drives in, keeps a lock or map sign in step with the monument's
 * saved count, and plays a timed camera tour. Start works out the monument's price for the current
 * island, and Update compares the saved count with it every frame. The tour is a chain of delayed
 * calls that share one handle, _tour, which tells whether the player's input is still switched
 * off. The trigger has its own gate: an opening disarms it, and an exit after the cooldown arms it
 * again.
 */
#include "game/economy/buildings/ShipDepartureBuilding.h"

#include <limits>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/GameDataModel.h"
#include "game/core/ILevelController.h"
#include "game/economy/buildings/CarTriggerZone.h"
#include "game/economy/buildings/MonumentBuilding.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/vehicle/input/IInputController.h"

namespace game {

void ShipDepartureBuilding::Inject(engine::Resolver& r) {
    _gameDataModel = r.TryResolve<GameDataModel>();
    _progressionSaveModel = r.TryResolve<IProgressionSaveModel>();
    _inputController = r.TryResolve<IInputController>();
}

void ShipDepartureBuilding::DescribeFields(engine::FieldVisitor& f) {
    f("cooldown", cooldown);
    f("guideCameraMap", guideCameraMap);
    f("guideCameraMonument", guideCameraMonument);
    f("mapTextObject", mapTextObject);
    f("lockIconObject", lockIconObject);
    f("isMapEnabled", isMapEnabled);
}

void ShipDepartureBuilding::Start() {
    started = true;
    const int32_t levelIdx = _progressionSaveModel ? _progressionSaveModel->CurrentLevelIdx() : 0;
    // Island 2, for example, costs 2 x 125 + 500 = 750: 749 saved resources keep the lock, 750 can
    // show the sign. The price is fixed here for the life of the component, while the count is
    // read live.
    monumentPrice = MonumentBuilding::PriceFor(levelIdx);
    monumentLevelIdx = levelIdx;
    // The tour's cameras wait at the bottom until the tour needs them.
    for (engine::VirtualCamera* camera : {guideCameraMap, guideCameraMonument})
        if (camera && !_tour.IsActive()) camera->SetPriority(std::numeric_limits<int32_t>::min());
    SetLockView(!IsMonumentComplete() || !isMapEnabled);
}

bool ShipDepartureBuilding::IsMonumentComplete() const {
    // Before Start the index is -1 and the monument counts as incomplete. The negative check must
    // come before the cast to size_t, which would turn -1 into a huge index.
    if (!_progressionSaveModel || monumentLevelIdx < 0) return false;
    // The deque keeps records where they are, but read through the list each
    // time: the live count is what the sign follows.
    const auto& levels = _progressionSaveModel->LevelsProgressionData();
    if (static_cast<size_t>(monumentLevelIdx) >= levels.size()) return false;
    return levels[static_cast<size_t>(monumentLevelIdx)].MonumentBuildingProgressionData().ResourcesSpend() >= monumentPrice;
}

void ShipDepartureBuilding::Update() {
    cooldownTimer += GetWorld().GetTime().DeltaTime();
    SetLockView(!IsMonumentComplete() || !isMapEnabled);
}

void ShipDepartureBuilding::SetLockView(bool locked) {
    // Lock and sign are opposites. Each is switched only when its state is wrong, because Update
    // calls this every frame.
    if (lockIconObject && lockIconObject->ActiveSelf() != locked) lockIconObject->SetActive(locked);
    if (mapTextObject && mapTextObject->ActiveSelf() == locked) mapTextObject->SetActive(!locked);
}

void ShipDepartureBuilding::OnTriggerEnter(engine::Collider& other) {
    if (!isMapEnabled || !isTriggerActive) return;
    DrillCarCharacter* car = DrillCarOf(other);
    if (!car) return;
    cooldownTimer = 0;
    isTriggerActive = false;
    ILevelController* controller = _gameDataModel ? _gameDataModel->CurrentLevelController() : nullptr;
    if (controller) controller->EnterMap();
    else engine::Log::Warning("ShipDepartureBuilding: no level controller to open the map", this);
    car->SetTriggerZone(true);
}

void ShipDepartureBuilding::OnTriggerExit(engine::Collider& other) {
    // An exit too soon after the opening is ignored: with a cooldown of 2, leaving at 1.5 s keeps
    // the trigger disarmed, and only a later exit can arm it.
    if (!isMapEnabled || cooldownTimer < cooldown) return;
    DrillCarCharacter* car = DrillCarOf(other);
    if (!car) return;
    isTriggerActive = true;
    if (!other.GetNode().IsDestroyed()) car->SetTriggerZone(false);
}

// Timeline in real seconds: the pier is shown from 0 to 3. If the monument is complete by then,
// input returns at 3.5; otherwise the monument is shown from 3 to 6 and input returns at 6.5.
void ShipDepartureBuilding::ActivateGuideCamera() {
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    // A repeated call starts over; without the kill, the earlier chain would go on and return the
    // input in the middle of the new tour.
    _tour.Kill();
    SetInputActive(false);
    if (guideCameraMap) guideCameraMap->SetPriority(std::numeric_limits<int32_t>::max());
    _tour = tweens
                .DelayedCall(
                    kShot,
                    [this] {
                        if (guideCameraMap) guideCameraMap->SetPriority(std::numeric_limits<int32_t>::min());
                        if (IsMonumentComplete()) {
                            // The handle moves on to the next call in the chain, so IsTouring
                            // stays true and a new tour can still cancel this last wait.
                            _tour = ReturnInputLater();
                            return;
                        }
                        if (guideCameraMonument) guideCameraMonument->SetPriority(std::numeric_limits<int32_t>::max());
                        _tour = engine::TweenSystem::Of(GetWorld())
                                    .DelayedCall(
                                        kShot,
                                        [this] {
                                            if (guideCameraMonument)
                                                guideCameraMonument->SetPriority(std::numeric_limits<int32_t>::min());
                                            _tour = ReturnInputLater();
                                        },
                                        engine::ETimeMode::Real)
                                    .SetTarget(this);
                    },
                    engine::ETimeMode::Real)
                .SetTarget(this);
}

engine::TweenHandle ShipDepartureBuilding::ReturnInputLater() {
    return engine::TweenSystem::Of(GetWorld())
        .DelayedCall(kInputReturnDelay, [this] { SetInputActive(true); }, engine::ETimeMode::Real)
        .SetTarget(this);
}

void ShipDepartureBuilding::OnDestroy() {
    if (!started) return;
    // Read before the kill, which ends the tween and would make the tour look finished. A tour cut
    // short here would otherwise leave the input switched off.
    const bool touring = _tour.IsActive();
    engine::TweenSystem::Of(GetWorld()).KillTweensOf(this);
    if (touring) SetInputActive(true);
}

void ShipDepartureBuilding::SetInputActive(bool value) {
    if (_inputController) _inputController->SetActive(value);
}

} // namespace game
