/*
 * Shows how full the car is, as a label, a slider and an animator flag, and hides the bar while
 * the car is empty. Show connects to the bus, reads the starting capacity from the saved tier and
 * leaves the bar hidden; after that, count and progression signals update currentCount and
 * currentMaxCapacity, and UpdateVisual redraws from those two.
 */
#include "game/ui/hud/CarInventoryWidget.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/content/FieldVisitor.h"
#include "engine/di/Resolver.h"
#include "engine/scene/Node.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/economy/GameConfig.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/SaveSignals.h"
#include "game/ui/hud/LabelFormat.h"
#include "game/world/WorldSignals.h"

namespace game {

namespace {
constexpr int kIsFull = engine::Animator::StringToHash("IsFull");
}

void CarInventoryWidget::DescribeFields(engine::FieldVisitor& f) {
    f("root", root);
    f("slider", slider);
    f("label", label);
    f("labelFormat", labelFormat);
    f("animator", animator);
}

void CarInventoryWidget::Inject(engine::Resolver& r) {
    progressionSaveModel = r.TryResolve<IProgressionSaveModel>();
    gameConfig = r.TryResolve<GameConfig>();
    signalBus = r.TryResolve<engine::SignalBus>();
}

// Rounds down to whole items, so a configured capacity of 12.9 counts as 12. Without a config it
// is 0, which UpdateVisual draws as an empty bar.
int32_t CarInventoryWidget::CapacityOf(int32_t capacityTier) const {
    if (!gameConfig) return 0;
    return int32_t(std::floor(gameConfig->CarTiers().GetCapacityBy(capacityTier).RealVal));
}

void CarInventoryWidget::Show() {
    // The empty check keeps a repeated Show from connecting the handlers twice; Hide clears the
    // list, so the next Show connects again.
    if (signalBus && _subscriptions.empty()) {
        _subscriptions.push_back(
            signalBus->Subscribe<ChangeCarInventoryCountSignal>(this, &CarInventoryWidget::ProcessCountChanged));
        _subscriptions.push_back(
            signalBus->Subscribe<CarProgressionUpdatedSignal>(this, &CarInventoryWidget::ProcessCarProgressionUpdate));
    }
    // Tier 0 stands in when there is no save model or the level index lies outside the list.
    int32_t tier = 0;
    if (progressionSaveModel) {
        const auto& levels = progressionSaveModel->LevelsProgressionData();
        const int32_t idx = progressionSaveModel->CurrentLevelIdx();
        if (idx >= 0 && std::size_t(idx) < levels.size()) tier = levels[std::size_t(idx)].CarData().CapacityTier;
    }
    currentMaxCapacity = CapacityOf(tier);
    if (label) label->text = FormatLabel(labelFormat, 0, currentMaxCapacity);
    if (slider) slider->SetValueWithoutNotify(0);
    SetShowed(false);
}

// Only stops the updates; the bar itself stays as it was last drawn.
void CarInventoryWidget::Hide() { _subscriptions.clear(); }

void CarInventoryWidget::ProcessCountChanged(const ChangeCarInventoryCountSignal& signal) {
    currentCount = signal.Count;
    UpdateVisual();
}

void CarInventoryWidget::ProcessCarProgressionUpdate(const CarProgressionUpdatedSignal& signal) {
    const int32_t capacity = CapacityOf(signal.ProgressionData.CapacityTier);
    // Progression signals that leave the capacity unchanged need no redraw.
    if (capacity == currentMaxCapacity) return;
    currentMaxCapacity = capacity;
    UpdateVisual();
}

void CarInventoryWidget::UpdateVisual() {
    // Shown first: the bar's slider and animator wake with their authored
    // values when the bar becomes active, and must not undo what is set below.
    if (currentCount == 0 && isShowed) SetShowed(false);
    else if (currentCount > 0 && !isShowed) SetShowed(true);
    if (label) label->text = FormatLabel(labelFormat, currentCount, currentMaxCapacity);
    // A capacity of 0 (a broken tier table) shows an empty bar, never a division by zero.
    const float fill = currentMaxCapacity > 0 ? float(currentCount) / float(currentMaxCapacity) : 0.0f;
    // Three items in a car that holds twelve give a fill of 0.25.
    if (slider) slider->SetValueWithoutNotify(fill);
    // The capacity test matters: with both values at 0, the comparison alone would report a full
    // car.
    if (animator) animator->SetBool(kIsFull, currentMaxCapacity > 0 && currentCount >= currentMaxCapacity);
}

void CarInventoryWidget::SetShowed(bool showed) {
    // Remembered so that UpdateVisual switches the root only when the bar really appears or
    // disappears.
    isShowed = showed;
    if (root) root->SetActive(showed);
}

} // namespace game
