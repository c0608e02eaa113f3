/*
 * Shows which islands can be reached and turns a press into a travel request. Show refreshes the
 * widgets from the progression save through SetupUI, then binds the buttons. An island press or
 * the close button ends in Close, which raises _closing so that later taps are ignored until the
 * next Show lowers it.
 */
#include "game/ui/map/MapWindow.h"

#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "game/services/IVibrationManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/map/MapIslandWidget.h"

namespace game {

void MapWindow::DescribeFields(engine::FieldVisitor& f) {
    BaseWindowWithData<MapWindowData>::DescribeFields(f);
    f("islandWidgets", islandWidgets);
    f("tutorialFinger", tutorialFinger);
    f("closeButton", closeButton);
}

void MapWindow::Inject(engine::Resolver& r) {
    BaseWindowWithData<MapWindowData>::Inject(r);
    vibration = r.TryResolve<IVibrationManager>();
}

void MapWindow::Show(std::shared_ptr<IBaseWindowData> data) {
    BaseWindowWithData<MapWindowData>::Show(std::move(data));
    _closing = false;
    SetupUI();
    if (closeButton) {
        // Clearing first keeps a repeated Show from stacking a second handler on the same button.
        closeButton->RemoveAllListeners();
        closeButton->AddListener(this, &MapWindow::ProcessClickClose);
    }
    for (int32_t i = 0; i < kIslandCount && size_t(i) < islandWidgets.size(); ++i) {
        engine::Button* b = islandWidgets[size_t(i)] ? islandWidgets[size_t(i)]->Button() : nullptr;
        if (!b) continue;
        b->RemoveAllListeners();
        // The index is captured by value, since the loop variable is gone when the press comes.
        b->AddListener([this, i] { IslandButtonPressed(i); });
    }
}

void MapWindow::SetupUI() {
    // A short list is only reported: the loops also stop at the list's size, so the islands that
    // exist still work.
    if (islandWidgets.size() < size_t(kIslandCount))
        engine::Log::Error("Map window '" + GetNode().Name() + "' has " + std::to_string(islandWidgets.size()) +
                               " island widgets; it needs " + std::to_string(kIslandCount),
                           this);
    // Without a save both indexes are 0, so island 0 shows as the current one and the others as
    // locked.
    const IProgressionSaveData* save = Data ? Data->ProgressionSave : nullptr;
    const int32_t current = save ? save->CurrentLevelIdx() : 0;
    const int32_t max = save ? save->MaxAvailableLevelIdx() : 0;
    if (tutorialFinger) {
        // The second island has just opened and has not been played yet.
        const auto* levels = save ? &save->LevelsProgressionData() : nullptr;
        tutorialFinger->SetActive(max == 1 && current == 0 && levels && levels->size() >= 2 &&
                                  (*levels)[1].LayerIdx() < 2);
    }
    for (int32_t i = 0; i < kIslandCount && size_t(i) < islandWidgets.size(); ++i) {
        MapIslandWidget* widget = islandWidgets[size_t(i)];
        if (!widget) continue;
        // With max = 2 and current = 1, islands 0 and 2 are open, 1 is the current one and 3 is
        // locked. The locked test comes first, so it wins over the current island.
        if (i > max) {
            widget->SetLockedState();
        } else if (i == current) {
            int32_t stars = 0;
            const auto* levels = save ? &save->LevelsProgressionData() : nullptr;
            // Each earned reward adds one star, giving 0 to 3; a level without a record shows
            // none.
            if (levels && current >= 0 && size_t(current) < levels->size())
                for (ELevelProgressionReward r : {ELevelProgressionReward::Coins, ELevelProgressionReward::Gems,
                                                  ELevelProgressionReward::UnlockStatue})
                    stars += (*levels)[size_t(current)].IsRewardEarned(r) ? 1 : 0;
            widget->SetOnIslandState(stars);
        } else {
            widget->SetUnlockedState();
        }
    }
}

void MapWindow::IslandButtonPressed(int32_t index) {
    // A second tap during the hide animation must not start a second journey.
    if (_closing) return;
    if (vibration) vibration->SelectionVibrate();
    // The request goes out before the window starts to hide. The local copy keeps this call on the
    // same data even if the callback changes Data.
    if (auto data = Data; data && data->OnIslandRequested) data->OnIslandRequested(index);
    Close();
}

void MapWindow::ProcessClickClose() {
    if (_closing) return;
    if (vibration) vibration->SelectionVibrate();
    Close();
}

void MapWindow::Close() {
    _closing = true;
    if (uiManager) uiManager->Hide(WindowType());
    else Hide();
}

} // namespace game
