#pragma once
// Progress of one island: depth, its three buildings, car tiers, bots, one-off
// rewards and car skins. Nothing of it carries over to another island.
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "game/save/EnumDictionary.h"
#include "game/save/ProgressionRecords.h"

namespace game {

using ProgressionRewardDictionary = EnumDictionary<ELevelProgressionReward, bool>;

struct LevelProgressionData {
    int32_t layerIdx = 0;                                    // "Layer_Index"
    BuildingProgressionData upgradesBuildingProgressionData; // "UpgradesBuilding"
    BuildingProgressionData officeBuildingProgressionData;   // "OfficeBuilding"
    MonumentProgressionData monumentBuildingProgressionData; // "MonumentBuilding"
    CarProgressionData carProgressionData;                   // "CarProgressionData"
    // A deque, so the stored records keep their addresses while bots are hired.
    std::deque<BotProgressionData> botsProgressionData;      // "BotsProgressionData"
    ProgressionRewardDictionary progressionRewards;          // "ProgressionRewards", every reward pre-filled false
    std::vector<std::string> unlockedCarSkins;               // "UnlockedCarSkins"
    std::string currentCarSkin;                              // "CurrentCarSkin"; "" = none
    // Rewards a newer version wrote, as name and compact JSON: not used here,
    // written back as they were so going back a version costs nothing.
    std::vector<std::pair<std::string, std::string>> laterRewards;

    LevelProgressionData();

    int32_t LayerIdx() const { return layerIdx; }
    const BuildingProgressionData& UpgradesBuildingProgressionData() const { return upgradesBuildingProgressionData; }
    const BuildingProgressionData& OfficeBuildingProgressionData() const { return officeBuildingProgressionData; }
    const MonumentProgressionData& MonumentBuildingProgressionData() const { return monumentBuildingProgressionData; }
    const CarProgressionData& CarData() const { return carProgressionData; }
    const std::deque<BotProgressionData>& BotsProgressionData() const { return botsProgressionData; }
    const ProgressionRewardDictionary& ProgressionRewards() const { return progressionRewards; }
    const std::vector<std::string>& UnlockedCarSkins() const { return unlockedCarSkins; }
    const std::string& CurrentCarSkin() const { return currentCarSkin; }

    bool IsRewardEarned(ELevelProgressionReward reward) const;
    // The stored bot with that exact name, or null.
    const BotProgressionData* FindBot(const std::string& name) const;

    bool UpdateLayerIdx(int32_t newIdx);
    bool UpdateCarData(const CarProgressionData& newCarData) { return carProgressionData.Update(newCarData); }
    // Updates the bot of the same name, or appends the record as a new bot.
    bool UpdateBotData(const BotProgressionData& newBotData);
    bool SetProgressionRewardEarned(ELevelProgressionReward reward);
    bool AddCarSkin(const std::string& skinName);
    bool SetCarSkin(const std::string& skinName);
    const std::string& GetActiveCarSkinName() const { return currentCarSkin; }
    bool HasCarSkin(const std::string& skinName) const;

    bool operator==(const LevelProgressionData&) const = default;
};

} // namespace game
