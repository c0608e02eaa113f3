/*
 * Turns the saved island index into a level record. The index is read from the save on each call,
 * PickLevel decides which list and position serve it, and the record comes back by reference or
 * the lookup throws. Nothing is cached here, so a changed index takes effect on the next call.
 */
#include "game/core/loading/LevelLoadingManager.h"

#include <fmt/format.h>

#include <optional>
#include <stdexcept>

#include "game/economy/LevelsConfig.h"
#include "game/core/loading/LevelPick.h"
#include "game/save/IProgressionSaveModel.h"

namespace game {

int32_t LevelLoadingManager::CurrentLevelIdx() const { return progressionSaveModel.CurrentLevelIdx(); }

const ILevelLoadData& LevelLoadingManager::GetCurrentLevelLoadData() const {
    int32_t idx = progressionSaveModel.CurrentLevelIdx();
    const SceneLevelsConfig& scenes = levelsConfig.sceneLevelsConfig();
    const auto& levels = scenes.Levels();
    const auto& repeats = scenes.RepeatLevels();

    std::optional<LevelPick> pick = PickLevel(idx, levels.size(), repeats.size());
    const ILevelLoadData* data = nullptr;
    if (pick) data = (pick->fromRepeatList ? repeats : levels)[pick->index];
    // Covers two cases: PickLevel found no place for the index, or the entry at the picked place
    // is itself null.
    if (!data)
        throw std::runtime_error(fmt::format(
            "No level to load for island index {}: LevelsConfig '{}' sceneLevelsConfig.data has {} levels and {} "
            "repeat levels (mark records \"isRepeat\" to serve indices past the levels)",
            idx, levelsConfig.Key(), levels.size(), repeats.size()));
    return *data;
}

} // namespace game
