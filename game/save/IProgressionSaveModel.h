#pragma once
// What gameplay sees of the progression document. Bound in the container to
// ProgressionSaveDecorator. Every operation taking `levelIdx` does nothing and
// answers false (or an empty value) for an island that is not in the list.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "game/save/LevelProgressionData.h"

namespace game {

using LevelProgressionList = std::deque<LevelProgressionData>;

class IProgressionSaveData {
public:
    virtual ~IProgressionSaveData() = default;
    virtual int32_t TotalMinutesInGame() const = 0;
    virtual int32_t CurrentLevelIdx() const = 0;
    virtual int32_t MaxAvailableLevelIdx() const = 0;
    // The live list, one record per open island.
    virtual const LevelProgressionList& LevelsProgressionData() const = 0;
};

class IProgressionSaveModel : public IProgressionSaveData {
public:
    virtual void IncrementMaxAvailableLevelIdx() = 0;
    virtual void SetCurrentLevelIdx(int32_t levelIdx) = 0;
    virtual void SetTotalMinutesInGame(int32_t count) = 0;
    virtual void UpdateLevelLayerIdx(int32_t levelIdx, int32_t layerIdx) = 0;
    virtual bool UpdateLevelCarData(int32_t levelIdx, const CarProgressionData& newCarData) = 0;
    virtual bool UpdateLevelBotData(int32_t levelIdx, const BotProgressionData& newBotData) = 0;
    virtual bool SetProgressionRewardEarned(int32_t levelIdx, ELevelProgressionReward reward) = 0;
    virtual bool IncrementUpgradesBuildingSpendCoins(int32_t levelIdx, bool withSave) = 0;
    virtual bool UnlockUpgradeBuilding(int32_t levelIdx) = 0;
    virtual bool SetUpgradeBuildingBought(int32_t levelIdx) = 0;
    virtual bool IncrementOfficeBuildingSpendCoins(int32_t levelIdx, bool withSave) = 0;
    virtual bool UnlockOfficeBuilding(int32_t levelIdx) = 0;
    virtual bool SetOfficeBuildingBought(int32_t levelIdx) = 0;
    virtual bool IncrementMonumentBuildingSpendCoins(int32_t levelIdx, bool withSave) = 0;
    virtual bool UnlockMonumentBuilding(int32_t levelIdx) = 0;
    virtual bool SetMonumentBuildingBought(int32_t levelIdx) = 0;
    virtual bool IncrementMonumentSpendResources(int32_t levelIdx, bool withSave) = 0;
    virtual bool UnlockCarSkin(int32_t levelIdx, const std::string& skinName) = 0;
    virtual bool SetCarSkin(int32_t levelIdx, const std::string& skinName) = 0;
    virtual bool UnlockAndSetCarSkin(int32_t levelIdx, const std::string& skinName) = 0;
    // The island's live list; an empty list out of range.
    virtual const std::vector<std::string>& GetUnlockedCarSkins(int32_t levelIdx) const = 0;
    virtual std::string GetActiveCarSkinName(int32_t levelIdx) const = 0;
    virtual void Save() = 0;
};

} // namespace game
