#pragma once
// Data of the map window: the progression document to read the islands'
// locks and stars from, and what to call with the island the player picked
// (the level controller's ChangeLevel).
#include <cstdint>
#include <functional>
#include <utility>

#include "game/save/IProgressionSaveModel.h"
#include "game/common/IBaseWindowData.h"

namespace game {

class MapWindowData : public IBaseWindowData {
public:
    MapWindowData() = default;
    MapWindowData(const IProgressionSaveData* progressionSave, std::function<void(int32_t)> onIslandRequested)
        : ProgressionSave(progressionSave), OnIslandRequested(std::move(onIslandRequested)) {}

    // Not owned: the save decorator lives as long as the process.
    const IProgressionSaveData* ProgressionSave = nullptr;
    std::function<void(int32_t)> OnIslandRequested; // may be empty
};

} // namespace game
