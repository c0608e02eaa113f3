#pragma once

namespace game {

class PlatformsController;

// What a loaded island hands to the level controller.
class ILevelData {
public:
    virtual ~ILevelData() = default;
    virtual PlatformsController* GetPlatformsController() = 0;
};

} // namespace game
