#pragma once
// A level described entirely by a configuration asset. The loader hands out a
// deep copy so a run never mutates the authored asset.
#include <memory>

#include "engine/content/Asset.h"
#include "game/core/loading/ILevelData.h"

namespace game {

class BaseLevelDataConfig : public engine::Asset {
public:
    virtual const ILevelData* LevelData() const = 0;
    virtual std::unique_ptr<ILevelData> CloneLevelData() const = 0;
};

} // namespace game
