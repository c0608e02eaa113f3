/*
 * Sails the ship between three anchors and keeps its hull, deck cars and camera in step with the
 * saved progress. A departure runs from the island anchor to the depart anchor, an arrival from
 * the arrive anchor to the island anchor. Each voyage is a tween sequence targeted at the ship's
 * node, whose closing callback fires Next on the state machine, so game flow waits for the
 * movement to end. Visibility is separate from sailing: a hidden ship makes the same voyage and
 * fires the same trigger.
 */
#include "game/level/ShipController.h"

#include <glm/geometric.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenSystem.h"
#include "game/common/SoundCues.h"
#include "game/core/states/IGameStateMachine.h"
#include "game/level/DummyCarController.h"
#include "game/level/LevelController.h"
#include "game/save/IProgressionSaveModel.h"

namespace game {

void ShipController::Inject(engine::Resolver& r) {
    stateMachine = r.TryResolve<IGameStateMachine>();
    progressionSaveModel = r.TryResolve<IProgressionSaveModel>();
}

void ShipController::DescribeFields(engine::FieldVisitor& f) {
    f("shipSpeed", shipSpeed);
    f("shipMesh", shipMesh);
    f("carsParent", carsParent);
    f("virtualCamera", virtualCamera);
    f("arriveAnchor", arriveAnchor);
    f("islandAnchor", islandAnchor);
    f("departAnchor", departAnchor);
    f("cars", cars);
}

// Without both injected services it stops before touching the hull or deck. Missing anchors are
// only logged, as the voyage code has a fallback for each.
void ShipController::Start() {
    if (!stateMachine || !progressionSaveModel) {
        engine::Log::Error("ShipController was not injected (no project container); it cannot sail", this);
        return;
    }
    if (!arriveAnchor || !islandAnchor || !departAnchor)
        engine::Log::Error("ShipController: arriveAnchor, islandAnchor and departAnchor must all be set", this);
    UpdateVisibility();
    UpdateCars();
}

// The sequence callbacks capture this, so they must not outlive the component.
void ShipController::OnDestroy() { engine::TweenSystem::Of(GetWorld()).KillTweensOf(&GetNode()); }

// Checked repeatedly because the saved layer can reach the threshold while the island is being
// played, not just at a voyage.
void ShipController::FixedUpdate() { UpdateVisibility(); }

void ShipController::UpdateVisibility() {
    if (!progressionSaveModel) return;
    const auto& levels = progressionSaveModel->LevelsProgressionData();
    // An empty save counts as hidden. With the threshold at 100, layer 99 hides the ship and layer
    // 100 shows it.
    const bool visible = !levels.empty() && levels.front().LayerIdx() >= kVisibleFromLayer;
    // _visible starts as true before anything has been applied, so the extra flag forces the first
    // pass through. Later calls do work only when the answer changes.
    if (_visibilityKnown && visible == _visible) return;
    _visibilityKnown = true;
    _visible = visible;
    // The hull is built of several parts (bow, keel) under its renderer; they
    // go with it, or a hidden ship would still show its bow sailing along.
    if (shipMesh)
        for (engine::MeshRenderer* part : shipMesh->GetNode().GetComponentsInChildren<engine::MeshRenderer>(true))
            part->SetEnabled(visible);
    // The whole deck is switched through its parent, leaving each car's own active state to
    // ShowCars.
    if (carsParent) carsParent->SetActive(visible);
}

// Travel time in seconds at constant speed: anchors 50 units apart at speed 10 give 5. A missing
// anchor or a speed of 0 or less gives 0, which also avoids dividing by zero.
float ShipController::Duration(const engine::Node* from, const engine::Node* to) const {
    if (!from || !to) return 0;
    if (shipSpeed <= 0) {
        engine::Log::Error("ShipController: shipSpeed must be above 0; the voyage is made at once", this);
        return 0;
    }
    return glm::distance(from->Position(), to->Position()) / shipSpeed;
}

float ShipController::ArriveDuration() const { return Duration(arriveAnchor, islandAnchor); }
float ShipController::DepartDuration() const { return Duration(islandAnchor, departAnchor); }

void ShipController::Depart() {
    ShowAllAvailableCars();
    engine::AudioSystem::PlayCue(GetWorld(), sound_cue::kHorn);
    engine::Node& ship = GetNode();
    if (islandAnchor) ship.SetPosition(islandAnchor->Position());
    // Nothing in the departure lowers this priority again; the end of Arrive does.
    if (virtualCamera) virtualCamera->SetPriority(LevelController::kTakeOverPriority);
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    // Ends an earlier voyage still running on this node, which would otherwise compete for its
    // position.
    tweens.KillTweensOf(&ship);
    // Without a depart anchor the ship's own position is the target and the duration is 0, so the
    // sequence still leads to its callback.
    const engine::Vec3 target = departAnchor ? departAnchor->Position() : ship.Position();
    engine::TweenHandle move = tweens.Move(ship, target, DepartDuration()).SetEase(engine::EEase::InCubic);
    // Next is appended after the move, so the state changes once the ship has reached its target.
    // SetTarget puts the sequence under the ship's node, where KillTweensOf can find it.
    tweens.CreateSequence()
        .Append(move)
        .AppendCallback([this] {
            if (stateMachine) stateMachine->SetTrigger(EGameStatesTrigger::Next);
        })
        .SetTarget(&ship);
}

void ShipController::Arrive() {
    engine::Node& ship = GetNode();
    if (arriveAnchor) ship.SetPosition(arriveAnchor->Position());
    if (virtualCamera) virtualCamera->SetPriority(LevelController::kTakeOverPriority);
    auto& tweens = engine::TweenSystem::Of(GetWorld());
    tweens.KillTweensOf(&ship);
    const engine::Vec3 target = islandAnchor ? islandAnchor->Position() : ship.Position();
    // Eases out, so the ship slows towards the island, mirroring the departure, which eases in and
    // gathers speed.
    engine::TweenHandle move = tweens.Move(ship, target, ArriveDuration()).SetEase(engine::EEase::OutCubic);
    tweens.CreateSequence()
        .Append(move)
        .AppendCallback([this] {
            engine::AudioSystem::PlayCue(GetWorld(), sound_cue::kHorn, 0.8f, 0.9f);
            // Next first: the island's start state raises the player camera,
            // and only then does the ship camera give way.
            if (stateMachine) stateMachine->SetTrigger(EGameStatesTrigger::Next);
            if (virtualCamera) virtualCamera->SetPriority(LevelController::kReleasePriority);
            if (islandAnchor) GetNode().SetPosition(islandAnchor->Position());
            // Run after Next, so the deck is rebuilt from the current island index as it stands
            // once that trigger has been handled.
            UpdateCars();
        })
        .SetTarget(&ship);
}

void ShipController::UpdateCars() { ShowCars(false); }
void ShipController::ShowAllAvailableCars() { ShowCars(true); }

// Hides every car first, then shows the unlocked ones, so cars past the last unlocked island stay
// hidden. With islands 0 to 2 unlocked and island 1 current, an arrival shows cars 0 and 2, and a
// departure shows all three.
void ShipController::ShowCars(bool includeCurrent) {
    for (DummyCarController* car : cars)
        if (car) car->GetNode().SetActive(false);
    if (!progressionSaveModel) return;
    const int32_t current = progressionSaveModel->CurrentLevelIdx();
    const int32_t maxAvailable = progressionSaveModel->MaxAvailableLevelIdx();
    const auto& levels = progressionSaveModel->LevelsProgressionData();
    // maxAvailable is an inclusive index, hence <=. The size check covers a deck with fewer cars
    // than unlocked islands.
    for (int32_t i = 0; i <= maxAvailable && size_t(i) < cars.size(); ++i) {
        DummyCarController* car = cars[size_t(i)];
        if (!car) continue;
        if (includeCurrent || i != current) car->GetNode().SetActive(true);
        // Applies to the hidden current car too, so its look is refreshed either way. An island
        // without a saved record keeps the look its car already has.
        if (size_t(i) < levels.size()) car->UpdateVisual(levels[size_t(i)].CarData());
    }
}

} // namespace game
