#pragma once
// The progression document, Saves/ProgressionSaveModel.dgs: open islands, the
// current one, minutes played, and each island's own progress.
// Invariant: the list has MaxAvailableLevelIdx + 1 records and
// 0 <= CurrentLevelIdx <= MaxAvailableLevelIdx; a loaded file that breaks it is
// repaired (missing islands padded with fresh records, the index clamped).
#include "game/save/BaseSave.h"
#include "game/save/IProgressionSaveModel.h"

namespace game {

class ProgressionSaveModel : public BaseSave, public IProgressionSaveModel {
public:
    static constexpr const char* kTypeName = "ProgressionSaveModel";
    static constexpr const char* kFullTypeName = "game::ProgressionSaveModel";

    // Without a levels list (tools, tests) a loaded MALI is still kept below this.
    static constexpr int32_t kIslandCeiling = 256;

    const char* TypeName() const override { return kTypeName; }
    // The number of islands that exist (the levels list); a loaded MALI beyond
    // the last one is lowered to it. 0: unknown, kIslandCeiling applies.
    void SetIslandCount(int32_t count) { islandCount = count; }
    void InitDefaultData() override;
    void ValidateDataAfterLoad() override;

    int32_t TotalMinutesInGame() const override { return totalMinutesInGame; }
    int32_t CurrentLevelIdx() const override { return currentLevelIdx; }
    int32_t MaxAvailableLevelIdx() const override { return maxAvailableLevelIdx; }
    const LevelProgressionList& LevelsProgressionData() const override { return levelsProgressionData; }

    void IncrementMaxAvailableLevelIdx() override;
    void SetCurrentLevelIdx(int32_t levelIdx) override;
    void SetTotalMinutesInGame(int32_t count) override;
    void UpdateLevelLayerIdx(int32_t levelIdx, int32_t layerIdx) override;
    bool UpdateLevelCarData(int32_t levelIdx, const CarProgressionData& newCarData) override;
    bool UpdateLevelBotData(int32_t levelIdx, const BotProgressionData& newBotData) override;
    bool SetProgressionRewardEarned(int32_t levelIdx, ELevelProgressionReward reward) override;
    bool IncrementUpgradesBuildingSpendCoins(int32_t levelIdx, bool withSave) override;
    bool UnlockUpgradeBuilding(int32_t levelIdx) override;
    bool SetUpgradeBuildingBought(int32_t levelIdx) override;
    bool IncrementOfficeBuildingSpendCoins(int32_t levelIdx, bool withSave) override;
    bool UnlockOfficeBuilding(int32_t levelIdx) override;
    bool SetOfficeBuildingBought(int32_t levelIdx) override;
    bool IncrementMonumentBuildingSpendCoins(int32_t levelIdx, bool withSave) override;
    bool UnlockMonumentBuilding(int32_t levelIdx) override;
    bool SetMonumentBuildingBought(int32_t levelIdx) override;
    bool IncrementMonumentSpendResources(int32_t levelIdx, bool withSave) override;
    bool UnlockCarSkin(int32_t levelIdx, const std::string& skinName) override;
    bool SetCarSkin(int32_t levelIdx, const std::string& skinName) override;
    bool UnlockAndSetCarSkin(int32_t levelIdx, const std::string& skinName) override;
    const std::vector<std::string>& GetUnlockedCarSkins(int32_t levelIdx) const override;
    std::string GetActiveCarSkinName(int32_t levelIdx) const override;
    void Save() override { BaseSave::Save(); }

    // The island's record, or null when `levelIdx` is not in the list.
    LevelProgressionData* Level(int32_t levelIdx);
    const LevelProgressionData* Level(int32_t levelIdx) const;

protected:
    void SerializeInto(std::string& out) const override;
    void ReadData(SaveJsonReader& reader) override;
    void ResetToConstructed() override;
    bool LooksEmpty(const SaveJsonReader& reader) const override;

private:
    template <class F> bool ChangeLevel(int32_t levelIdx, F&& change);

    int32_t totalMinutesInGame = -1;           // "TMIG"; -1 until the first game records 0
    int32_t currentLevelIdx = 0;               // "CLI"
    int32_t maxAvailableLevelIdx = 0;          // "MALI"
    int32_t islandCount = 0;                   // not saved
    LevelProgressionList levelsProgressionData; // "LPSD"
};

} // namespace game
