#pragma once
// The island's depth progress: a bar from the surface to the deepest reward
// layer, "layer/next reward layer", and a star per reward that lights up once
// it is earned (its reward icon shows until then).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"
#include "game/save/ProgressionRecords.h"
#include "game/ui/BaseWidget.h"
#include "engine/signals/Connection.h"

namespace engine {
class Node;
class SignalBus;
class Slider;
class Text;
class UiImage;
} // namespace engine

namespace game {

class GameDataModel;
class IProgressionSaveModel;
class LevelData;
struct LevelProgressionRewardData;
struct LevelProgressionRewardEarnedSignal;
struct PlatformLayerChangedSignal;

// How a star image looks: a procedural shape (or a sprite key) and a colour.
struct WidgetSprite {
    engine::EUiShape shape = engine::EUiShape::Star;
    std::string sprite;
    engine::Color color{1, 1, 1, 1};
    void DescribeFields(engine::FieldVisitor& f);
};

struct LevelProgressionWidgetData {
    ELevelProgressionReward RewardType = ELevelProgressionReward::Coins;
    engine::UiImage* StarSpriteRenderer = nullptr;
    engine::Node* RewardObject = nullptr; // shown while the reward is still to earn
    void DescribeFields(engine::FieldVisitor& f);
};

// What the bar shows for a layer: its fill, the clamped layer and the next reward's layer.
struct LevelProgressView {
    float fill = 0;
    int32_t layer = 0;
    int32_t nextRewardLayer = 0;
};

class LevelProgressionWidget : public BaseWidget {
public:
    std::vector<LevelProgressionWidgetData> widgetData;
    WidgetSprite inactiveSprite;
    WidgetSprite activeSprite{engine::EUiShape::Star, "", {1.0f, 0.83f, 0.28f, 1.0f}};
    engine::Slider* progressSlider = nullptr;
    engine::Text* layersLabel = nullptr;
    std::string layersLabelFormat = "{0}/{1}";
    // Moves each star along the bar to where its reward is earned.
    bool placeStarsByLayer = true;

    void DescribeFields(engine::FieldVisitor& f) override;
    void Inject(engine::Resolver& r) override;
    void Show() override;
    void Hide() override;
    void OnDestroy() override { Hide(); }

    void ProcessLayerChangedSignal(const PlatformLayerChangedSignal& signal);
    void ProcessRewardEarnedSignal(const LevelProgressionRewardEarnedSignal& signal);
    void UpdateRewardState(ELevelProgressionReward reward, bool earned);
    void UpdateSliderAndText(int32_t layerIdx);

    // The bar for `layerIdx` against rewards ordered by layer. No rewards, or a
    // deepest reward at layer 0 or less, shows an empty bar.
    static LevelProgressView ProgressOf(const std::vector<LevelProgressionRewardData>& rewards, int32_t layerIdx);

    void SetLevelData(const LevelData* data) { levelData = data; }

private:
    void PlaceStars();

    engine::SignalBus* signalBus = nullptr;
    GameDataModel* gameDataModel = nullptr;
    IProgressionSaveModel* progressionSaveModel = nullptr;
    const LevelData* levelData = nullptr;
    // Held while shown: hiding or destroying disconnects them.
    std::vector<engine::ScopedConnection> _subscriptions;
};

} // namespace game
