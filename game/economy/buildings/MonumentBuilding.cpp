/*
 * Takes resources one at a time from a carrier in its trigger until the count reaches the price,
 * then opens the next level and plays a key and map camera shot with input switched off. Start
 * chooses between the bought and unbought states from the saved count, and Update does the
 * feeding. A single collider stands for the carrier from entry to exit, and the carrier fields are
 * set and cleared around it. Progress is counted per item, while Save is called when the carrier
 * leaves or the monument completes.
 */
#include "game/economy/buildings/MonumentBuilding.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Collider.h"
#include "engine/render/MaterialProperty.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "game/economy/buildings/BuildingSignals.h"
#include "game/economy/buildings/CarTriggerZone.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/vehicle/input/IInputController.h"
#include "game/world/drop/ResourceDropItem.h"
#include "game/world/inventory/AInventory.h"
#include "game/world/inventory/IInventoryCollector.h"

namespace game {

void MonumentBuilding::Inject(engine::Resolver& r) {
    _progressionSaveModel = r.TryResolve<IProgressionSaveModel>();
    _inputController = r.TryResolve<IInputController>();
    _signalBus = r.TryResolve<engine::SignalBus>();
}

void MonumentBuilding::DescribeFields(engine::FieldVisitor& f) {
    f("price", price);
    f("duration", duration);
    f("priceText", priceText);
    f("priceDisplay", priceDisplay);
    f("trigger", trigger);
    f("fillObject", fillObject);
    f("fillParts", fillParts);
    f("mapCamera", mapCamera);
    f("keyObject", keyObject);
    f("keyObjectStartAnchor", keyObjectStartAnchor);
    f("keyObjectEndAnchor", keyObjectEndAnchor);
}

void MonumentBuilding::LoadProgress() {
    const int32_t levelIdx = _progressionSaveModel ? _progressionSaveModel->CurrentLevelIdx() : 0;
    // Replaces any price that came from the scene fields: the current level decides it.
    price = PriceFor(levelIdx);
    resourcesSpent = 0;
    if (!_progressionSaveModel) return;
    const auto& levels = _progressionSaveModel->LevelsProgressionData();
    // A level without a record leaves the count at zero.
    if (levelIdx >= 0 && static_cast<size_t>(levelIdx) < levels.size())
        resourcesSpent = levels[static_cast<size_t>(levelIdx)].MonumentBuildingProgressionData().ResourcesSpend();
}

// The monument may first switch on in the middle of a frame (its buy zone was
// just paid): the counter shows the saved feeding at once, not a frame later.
void MonumentBuilding::Awake() {
    LoadProgress();
    RefreshText();
}

void MonumentBuilding::Start() {
    started = true;
    // The lowest priority keeps the map camera out of the way until the key sequence raises it.
    if (mapCamera) mapCamera->SetPriority(std::numeric_limits<int32_t>::min());
    LoadProgress();
    if (!_progressionSaveModel) engine::Log::Error("MonumentBuilding: no progression save is bound; feeding is not kept", this);
    // A monument already paid for goes straight to its final look, without the key sequence.
    if (resourcesSpent < price) SetNotBought();
    else SetBought(true);
    if (keyObject) {
        engine::TweenSystem::Of(GetWorld()).KillTweensOf(keyObject);
        keyObject->SetActive(false);
    }
}

float MonumentBuilding::FillFraction() const {
    // 30 resources of 120 give 0.25. A price of zero or less counts as full, which also avoids
    // dividing by zero.
    return price > 0 ? std::clamp(static_cast<float>(resourcesSpent) / static_cast<float>(price), 0.0f, 1.0f) : 1.0f;
}

void MonumentBuilding::SetNotBought() {
    isBought = false;
    if (trigger) trigger->SetEnabled(true);
    if (priceDisplay) priceDisplay->SetActive(true);
    RefreshText();
    RefreshFill();
}

void MonumentBuilding::SetBought(bool onStart) {
    hasCarInZone = false;
    isBought = true;
    if (trigger) trigger->SetEnabled(false);
    // Shows the price on both sides, even if the saved count is higher.
    if (priceText) priceText->SetText(std::to_string(price) + "/" + std::to_string(price));
    if (priceDisplay) priceDisplay->SetActive(false);
    // Fractions lie between 0 and 1, so -1 never matches and RefreshFill is sure to write the
    // materials.
    lastFill = -1;
    RefreshFill();
    if (onStart) return;
    // Has to run before ForgetCarrier clears the car. The collider's node tells whether the car is
    // being destroyed, in which case it is not called.
    if (car && carrierCollider && !carrierCollider->GetNode().IsDestroyed()) car->SetTriggerZone(false);
    // The trigger is off now: no leaving will be reported.
    ForgetCarrier();
    PlayKeySequence();
}

// Input goes off at the start and comes back in the last callback. Both variants run in real time,
// so a slowed or paused game clock does not hold the player without controls, and both are kept in
// _keySequence for OnDestroy to check.
void MonumentBuilding::PlayKeySequence() {
    if (!keyObject) {
        // Nothing to fly: the map shot alone.
        SetInputActive(false);
        if (mapCamera) mapCamera->SetPriority(std::numeric_limits<int32_t>::max());
        _keySequence = engine::TweenSystem::Of(GetWorld())
                           .DelayedCall(kMapShot,
                                        [this] {
                                            if (mapCamera) mapCamera->SetPriority(std::numeric_limits<int32_t>::min());
                                            SetInputActive(true);
                                        },
                                        engine::ETimeMode::Real)
                           .SetTarget(this);
        return;
    }
    engine::TweenSystem& tweens = engine::TweenSystem::Of(GetWorld());
    tweens.KillTweensOf(keyObject);
    const engine::Vec3 start = keyObjectStartAnchor ? keyObjectStartAnchor->Position() : keyObject->Position();
    // Without an end anchor the key rises two units: from a height of 1 it flies to 3.
    const engine::Vec3 end = keyObjectEndAnchor ? keyObjectEndAnchor->Position() : start + engine::Vec3{0, 2, 0};
    // Noted before the shrink to zero, so the key can get its size back once it is hidden.
    const engine::Vec3 restScale = keyObject->LocalScale();
    keyObject->SetPosition(start);
    keyObject->SetLocalScale(restScale);
    keyObject->SetActive(true);
    SetInputActive(false);
    engine::Sequence seq = tweens.CreateSequence();
    // The steps run one after another: the key flies, rests and shrinks, and only then does the
    // map camera take over.
    seq.Append(tweens.Move(*keyObject, end, kKeyFlight).SetEase(engine::EEase::InOutCubic))
        .AppendInterval(kKeyHold)
        .Append(tweens.Scale(*keyObject, engine::Vec3{0}, kKeyShrink).SetEase(engine::EEase::InOutCubic))
        .AppendCallback([this, restScale] {
            keyObject->SetActive(false);
            keyObject->SetLocalScale(restScale);
            if (mapCamera) mapCamera->SetPriority(std::numeric_limits<int32_t>::max());
        })
        .AppendInterval(kMapShot)
        .AppendCallback([this] {
            if (mapCamera) mapCamera->SetPriority(std::numeric_limits<int32_t>::min());
            SetInputActive(true);
        });
    // The target lets OnDestroy kill the sequence through this object, so its callbacks cannot run
    // on a destroyed monument.
    seq.SetRealTime().SetTarget(this);
    _keySequence = seq;
}

void MonumentBuilding::RefreshText() {
    if (priceText) priceText->SetText(std::to_string(resourcesSpent) + "/" + std::to_string(price));
}

void MonumentBuilding::RefreshFill() {
    const float fill = FillFraction();
    // Update calls this each frame, so the materials are touched only when the fraction has
    // changed.
    if (fill == lastFill) return;
    lastFill = fill;
    if (fillObject) {
        engine::MaterialPropertyBlock block;
        // The current block is read first so that writing the fill keeps the renderer's other
        // overrides.
        fillObject->GetPropertyBlock(block);
        block.SetFloat(engine::MaterialProperty::Fill, fill);
        fillObject->SetPropertyBlock(block);
    }
    if (fillParts.empty()) return;
    // The parts fill as one body: a level between the lowest and the highest
    // point of all of them, turned into each part's own fraction.
    struct Span {
        engine::MeshRenderer* renderer;
        float low, high;
    };
    std::vector<Span> spans;
    spans.reserve(fillParts.size());
    // The limits start reversed, so the first part sets both.
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    for (engine::MeshRenderer* r : fillParts) {
        if (!r) continue;
        const engine::Node& n = r->GetNode();
        // Half of the part's height in the world, taking the node's position as the middle of the
        // mesh.
        const float half = 0.5f * r->mesh.size.y * n.LossyScale().y;
        const float y = n.Position().y;
        spans.push_back({r, y - half, y + half});
        low = std::min(low, y - half);
        high = std::max(high, y + half);
    }
    const float level = low + (high - low) * fill;
    for (const Span& s : spans) {
        // With parts spanning 0 to 2 and 2 to 6 and a fill of 0.5, the level is 3: the lower part
        // is full and the upper one gets 0.25. A part with no height would divide by zero, so it
        // switches to full only when the whole is full.
        const float part = s.high > s.low ? std::clamp((level - s.low) / (s.high - s.low), 0.0f, 1.0f) : (fill >= 1 ? 1.0f : 0.0f);
        engine::MaterialPropertyBlock block;
        s.renderer->GetPropertyBlock(block);
        block.SetFloat(engine::MaterialProperty::Fill, part);
        s.renderer->SetPropertyBlock(block);
    }
}

void MonumentBuilding::Update() {
    if (isBought) return;
    // Runs before the carrier check, so the last item's fill still shows after the carrier has
    // left.
    RefreshFill();
    if (!hasCarInZone || !carInventory) return;
    // Feeding and completion share this timer. With a price of 3, three due ticks each take an
    // item and the next one completes, so the full count is seen for a moment first.
    if (transferTimer >= ResourceTransferDelay()) {
        if (resourcesSpent < price) FeedStep();
        else {
            Complete();
            return;
        }
    }
    transferTimer += GetWorld().GetTime().DeltaTime();
}

void MonumentBuilding::FeedStep() {
    transferTimer = 0;
    ResourceDropItem* item = carInventory->Pop();
    // The timer was already reset, so an empty trunk is tried again after another delay and
    // nothing is counted.
    if (!item) return;
    item->Dispose();
    ++resourcesSpent;
    // The saved count moves in step with the local one; without a save model only the local one
    // grows.
    if (_progressionSaveModel)
        _progressionSaveModel->IncrementMonumentSpendResources(_progressionSaveModel->CurrentLevelIdx(), false);
    RefreshText();
    RaiseFed(false);
}

// Sent for each item with completed false, then once more at the end with true. Fed from zero at a
// price of 3, the counts sent are 1, 2, 3 and 3 again.
void MonumentBuilding::RaiseFed(bool completed) {
    if (!_signalBus) return;
    MonumentFedSignal signal;
    signal.ResourcesSpent = resourcesSpent;
    signal.Price = price;
    signal.Completed = completed;
    _signalBus->TryFire(signal);
}

void MonumentBuilding::Complete() {
    RaiseFed(true);
    // Sets isBought, which stops Update, so the level index below is raised only once.
    SetBought(false);
    if (!_progressionSaveModel) return;
    _progressionSaveModel->IncrementMaxAvailableLevelIdx();
    _progressionSaveModel->Save();
}

void MonumentBuilding::OnTriggerEnter(engine::Collider& other) {
    IInventoryCollector* entering = InventoryCollectorOf(other);
    // The first collider claims the place. Further colliders of the same car, or another carrier,
    // are ignored while it is held.
    if (!entering || carrierCollider) return;
    carrier = entering;
    carrierCollider = &other;
    carInventory = &entering->GetInventory();
    hasCarInZone = true;
    // Other carriers feed the monument too, but only the drill car has a zone flag to set.
    if (auto* drill = dynamic_cast<DrillCarCharacter*>(entering)) {
        car = drill;
        car->SetTriggerZone(true);
    }
}

void MonumentBuilding::OnTriggerExit(engine::Collider& other) {
    // Only the collider that claimed the place can release it.
    if (&other != carrierCollider) return;
    hasCarInZone = false;
    // Stores the whole visit with one call instead of one per item.
    if (_progressionSaveModel) _progressionSaveModel->Save();
    if (car && !other.GetNode().IsDestroyed()) car->SetTriggerZone(false);
    ForgetCarrier();
}

void MonumentBuilding::ForgetCarrier() {
    carrier = nullptr;
    carrierCollider = nullptr;
    carInventory = nullptr;
    car = nullptr;
}

void MonumentBuilding::OnDisable() {
    // Ends the visit as an exit would, so the car does not keep its zone flag after the monument
    // is switched off.
    if (car && carrierCollider && !carrierCollider->GetNode().IsDestroyed()) car->SetTriggerZone(false);
    hasCarInZone = false;
    ForgetCarrier();
}

void MonumentBuilding::OnDestroy() {
    if (!started) return;
    // Read before the kill, after which the sequence would no longer count as active.
    const bool shotRunning = _keySequence.IsActive();
    engine::TweenSystem::Of(GetWorld()).KillTweensOf(this);
    // The killed sequence never reaches the callback that restores input, so without this the
    // controls would stay off after leaving the island.
    if (shotRunning) SetInputActive(true);
}

void MonumentBuilding::SetInputActive(bool value) {
    if (_inputController) _inputController->SetActive(value);
}

} // namespace game
