#pragma once
// Marks the root object of a loaded island (scene root or template copy); the
// loaders look for it there and only there.
#include "engine/scene/Component.h"
#include "game/core/loading/ILevelData.h"

namespace game {

class BaseLevelDataComponent : public engine::Component, public ILevelData {
public:
    PlatformsController* GetPlatformsController() override { return nullptr; }
};

} // namespace game
