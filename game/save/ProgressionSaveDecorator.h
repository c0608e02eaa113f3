#pragma once
// What gameplay holds as IProgressionSaveModel: the progression document plus
// change signals for the current island (other islands are saved silently),
// car-skin purchase analytics, and the island cap from the levels list.
#include "game/save/IProgressionSaveModel.h"

namespace engine {
class SignalBus;
}

namespace game {

class ProgressionSaveModel;
class LevelsConfig;
class SkinConfig;
struct CarProgressionUpdatedSignal;
struct BotProgressionUpdatedSignal;
struct CarSkinUpdateSignal;

class ProgressionSaveDecorator : public IProgressionSaveModel {
public:
    // Null dependencies are tolerated for tools: no cap without levels, no signals without a bus.
    ProgressionSaveDecorator(ProgressionSaveModel& model, const LevelsConfig* levelsConfig,
                             engine::SignalBus* signalBus, const SkinConfig* carSkins);
    ~ProgressionSaveDecorator() override;

    int32_t TotalMinutesInGame() const override;
    int32_t CurrentLevelIdx() const override;
    int32_t MaxAvailableLevelIdx() const override;
    const LevelProgressionList& LevelsProgressionData() const override;

    // Does nothing on the last configured island.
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
    void Save() override;

    ProgressionSaveModel& Model() const { return _model; }

private:
    bool IsCurrent(int32_t levelIdx) const;
    void TrackCarSkinIfNew(int32_t levelIdx, const std::string& skinName);
    void FireCarSkin(int32_t levelIdx, const std::string& skinName);

    ProgressionSaveModel& _model;
    const LevelsConfig* _levelsConfig;
    engine::SignalBus* _signalBus;
    const SkinConfig* _carSkins;
    // One record each, reused for every firing.
    CarProgressionUpdatedSignal* _carUpdated;
    BotProgressionUpdatedSignal* _botUpdated;
    CarSkinUpdateSignal* _carSkinUpdated;
};

} // namespace game
