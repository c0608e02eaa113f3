/*
 * Shows progress through a level as a slider, a label and stars. Show takes the current level's
 * reward list and the saved record, sets and places the stars, then fills the bar; later signals
 * change one star or the bar and label. The bar and the star positions share one scale, from 0 to
 * the unlock layer of the last reward in the list, so the list must be ordered by layer.
 */
#include "game/ui/hud/LevelProgressionWidget.h"

#include <algorithm>

#include "engine/content/FieldVisitor.h"
#include "engine/di/Resolver.h"
#include "engine/scene/Node.h"
#include "engine/signals/SignalBus.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/core/GameDataModel.h"
#include "game/core/ILevelController.h"
#include "game/level/LevelData.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/SaveSignals.h"
#include "game/ui/hud/LabelFormat.h"
#include "game/world/WorldSignals.h"

namespace game {

void WidgetSprite::DescribeFields(engine::FieldVisitor& f) {
    f("shape", shape);
    f("sprite", sprite);
    f("color", color);
}

void LevelProgressionWidgetData::DescribeFields(engine::FieldVisitor& f) {
    f("RewardType", RewardType);
    f("StarSpriteRenderer", StarSpriteRenderer);
    f("RewardObject", RewardObject);
}

void LevelProgressionWidget::DescribeFields(engine::FieldVisitor& f) {
    f("widgetData", widgetData);
    f("inactiveSprite", inactiveSprite);
    f("activeSprite", activeSprite);
    f("progressSlider", progressSlider);
    f("layersLabel", layersLabel);
    f("layersLabelFormat", layersLabelFormat);
    f("placeStarsByLayer", placeStarsByLayer);
}

void LevelProgressionWidget::Inject(engine::Resolver& r) {
    signalBus = r.TryResolve<engine::SignalBus>();
    gameDataModel = r.TryResolve<GameDataModel>();
    progressionSaveModel = r.TryResolve<IProgressionSaveModel>();
}

void LevelProgressionWidget::Show() {
    // Guards against subscribing twice when Show is repeated.
    if (signalBus && _subscriptions.empty()) {
        _subscriptions.push_back(signalBus->Subscribe<LevelProgressionRewardEarnedSignal>(
            this, &LevelProgressionWidget::ProcessRewardEarnedSignal));
        _subscriptions.push_back(
            signalBus->Subscribe<PlatformLayerChangedSignal>(this, &LevelProgressionWidget::ProcessLayerChangedSignal));
    }
    // Without a level controller, data set earlier through SetLevelData stays in use. Data of
    // another type makes the cast null, and the bar then shows empty.
    if (gameDataModel && gameDataModel->CurrentLevelController())
        levelData = dynamic_cast<const LevelData*>(gameDataModel->CurrentLevelController()->LevelData());
    const LevelProgressionData* saved = nullptr;
    if (progressionSaveModel) {
        const auto& levels = progressionSaveModel->LevelsProgressionData();
        const int32_t idx = progressionSaveModel->CurrentLevelIdx();
        // The saved index is checked at both ends before use. Outside the list there is no record,
        // so all rewards count as unearned and the layer as 0.
        if (idx >= 0 && std::size_t(idx) < levels.size()) saved = &levels[std::size_t(idx)];
    }
    // The loop relies on the reward enum's values running from 0 without gaps up to the count.
    for (int32_t r = 0; r < kLevelProgressionRewardCount; ++r) {
        const auto reward = ELevelProgressionReward(r);
        UpdateRewardState(reward, saved && saved->IsRewardEarned(reward));
    }
    PlaceStars();
    UpdateSliderAndText(saved ? saved->LayerIdx() : 0);
}

void LevelProgressionWidget::Hide() { _subscriptions.clear(); }

void LevelProgressionWidget::ProcessLayerChangedSignal(const PlatformLayerChangedSignal& signal) {
    UpdateSliderAndText(signal.LayerIdx);
}

void LevelProgressionWidget::ProcessRewardEarnedSignal(const LevelProgressionRewardEarnedSignal& signal) {
    UpdateRewardState(signal.Reward, true);
}

void LevelProgressionWidget::UpdateRewardState(ELevelProgressionReward reward, bool earned) {
    auto it = std::find_if(widgetData.begin(), widgetData.end(),
                           [reward](const LevelProgressionWidgetData& d) { return d.RewardType == reward; });
    // A reward with no entry in widgetData is ignored; with duplicates, only the first entry is
    // updated.
    if (it == widgetData.end()) return;
    if (engine::UiImage* star = it->StarSpriteRenderer) {
        const WidgetSprite& look = earned ? activeSprite : inactiveSprite;
        star->shape = look.shape;
        star->sprite = look.sprite;
        star->color = look.color;
    }
    if (it->RewardObject) it->RewardObject->SetActive(!earned);
}

// With rewards at layers 10, 25 and 50, layer 12 gives a fill of 12 / 50 = 0.24 and a next reward
// layer of 25. Layer 25 already points to 50, since a reward at the reached layer is no longer
// next. Layer 60 is clamped to 50, which fills the bar and keeps 50 as the next layer.
LevelProgressView LevelProgressionWidget::ProgressOf(const std::vector<LevelProgressionRewardData>& rewards,
                                                     int32_t layerIdx) {
    LevelProgressView v;
    if (rewards.empty()) return v;
    const int32_t m = rewards.back().UnlockLayer;
    // The inner max keeps the upper bound from dropping below 0, because std::clamp is undefined
    // when its bounds are reversed.
    v.layer = std::clamp(layerIdx, 0, std::max(0, m));
    // A span of zero layers would divide by zero: the bar stays empty.
    v.fill = m > 0 ? float(v.layer) / float(m) : 0.0f;
    auto next = std::find_if(rewards.begin(), rewards.end(),
                             [&](const LevelProgressionRewardData& r) { return r.UnlockLayer > v.layer; });
    v.nextRewardLayer = next != rewards.end() ? next->UnlockLayer : rewards.back().UnlockLayer;
    return v;
}

void LevelProgressionWidget::UpdateSliderAndText(int32_t layerIdx) {
    // Stands in for missing level data: ProgressOf then returns zeros, and the default format
    // reads "0/0".
    static const std::vector<LevelProgressionRewardData> kNone;
    const LevelProgressView v = ProgressOf(levelData ? levelData->RewardDatas() : kNone, layerIdx);
    if (progressSlider) progressSlider->SetValueWithoutNotify(v.fill);
    if (layersLabel) layersLabel->text = FormatLabel(layersLabelFormat, v.layer, v.nextRewardLayer);
}

void LevelProgressionWidget::PlaceStars() {
    if (!placeStarsByLayer || !levelData || levelData->RewardDatas().empty()) return;
    const auto& rewards = levelData->RewardDatas();
    const int32_t m = rewards.back().UnlockLayer;
    // The division below needs a positive span; without one the stars stay where they are.
    if (m <= 0) return;
    for (const LevelProgressionWidgetData& d : widgetData) {
        if (!d.StarSpriteRenderer) continue;
        auto it = std::find_if(rewards.begin(), rewards.end(),
                               [&](const LevelProgressionRewardData& r) { return r.Reward == d.RewardType; });
        auto* rt = d.StarSpriteRenderer->GetNode().GetComponent<engine::RectTransform>();
        if (!rt) continue;
        if (it == rewards.end()) {
            d.StarSpriteRenderer->GetNode().SetActive(false); // this island has no such reward
            continue;
        }
        // A reward at layer 25 of 50 lands at 0.5, exactly where the bar's fill ends at that
        // layer. The clamp keeps a star on the bar even if its layer lies outside the span.
        const float x = std::clamp(float(it->UnlockLayer) / float(m), 0.0f, 1.0f);
        // Equal left and right anchors pin the star to one point of its parent's width instead of
        // stretching it; its vertical anchors are left alone.
        rt->anchorMin.x = rt->anchorMax.x = x;
    }
}

} // namespace game
