#pragma once
#include <cstdint>

// Maps the saved current island index to the level record that brings the
// island in. Every island is a scene, so only the scene list is read.
namespace game {

class ILevelLoadData;
class IProgressionSaveModel;
class LevelsConfig;

class LevelLoadingManager {
public:
    LevelLoadingManager(IProgressionSaveModel& progressionSaveModel, const LevelsConfig& levelsConfig)
        : progressionSaveModel(progressionSaveModel), levelsConfig(levelsConfig) {}

    // Throws std::runtime_error naming the config and the index when no record
    // serves the index (past the levels with no repeat levels, or negative):
    // callers run inside the island load, which then fails like any other load.
    const ILevelLoadData& GetCurrentLevelLoadData() const;
    // The saved current island index the record above is picked for.
    int32_t CurrentLevelIdx() const;

private:
    IProgressionSaveModel& progressionSaveModel;
    const LevelsConfig& levelsConfig;
};

} // namespace game
