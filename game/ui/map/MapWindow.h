#pragma once
// The map of the four islands, opened from the pier: each island locked, open
// or "you are here" with its stars, from the progression save. Choosing an
// open island hands its index to the data's OnIslandRequested (the level
// controller's ChangeLevel) and closes the map.
#include <cstdint>
#include <vector>

#include "game/level/windows/MapWindowData.h"
#include "game/ui/BaseWindowWithData.h"

namespace engine {
class Button;
class Node;
} // namespace engine

namespace game {

class IVibrationManager;
class MapIslandWidget;

class MapWindow : public BaseWindowWithData<MapWindowData> {
public:
    static constexpr int32_t kIslandCount = 4;

    std::vector<MapIslandWidget*> islandWidgets; // the first four: islands 0 to 3
    engine::Node* tutorialFinger = nullptr;
    engine::Button* closeButton = nullptr;

    EWindowType WindowType() const override { return EWindowType::MapWindow; }
    void DescribeFields(engine::FieldVisitor& f) override;
    void Inject(engine::Resolver& r) override;

    using BaseWindowWithData<MapWindowData>::Show;
    void Show(std::shared_ptr<IBaseWindowData> data) override;

    void IslandButtonPressed(int32_t index);
    void ProcessClickClose();

private:
    void SetupUI();
    void Close();

    IVibrationManager* vibration = nullptr;
    bool _closing = false; // one choice per opening
};

} // namespace game
