#pragma once
// One island on the map: locked (grey, no button), open (gold ribbon, the car
// waiting, pressable) or the island the player is on ("YOU", purple ribbon and
// the island's stars, not pressable).
#include <cstdint>
#include <vector>

#include "game/ui/BaseWidget.h"
#include "game/ui/UiSpriteLook.h"

namespace engine {
class Button;
class Node;
class UiImage;
} // namespace engine

namespace game {

class MapIslandWidget : public BaseWidget {
public:
    UiSpriteLook activeSprite, inactiveSprite; // the island's body
    UiSpriteLook activeStarSprite, inactiveStarSprite;
    UiSpriteLook goldRibbonSprite, purpleRibbonSprite;
    engine::UiImage* bodyImage = nullptr;
    engine::UiImage* ribbonImage = nullptr;
    engine::Node* islandNumberObj = nullptr;
    engine::Node* starsParent = nullptr;
    std::vector<engine::UiImage*> starImages; // at least 3
    engine::Node* carImageObj = nullptr;
    engine::Node* youTextObj = nullptr;
    engine::Node* lockObj = nullptr; // optional padlock over a locked island
    engine::Button* button = nullptr;

    void DescribeFields(engine::FieldVisitor& f) override;

    void SetLockedState();
    void SetUnlockedState();
    void SetOnIslandState(int32_t stars);

    engine::Button* Button() const { return button; }

private:
    void SetState(bool unlocked, bool here);
};

} // namespace game
