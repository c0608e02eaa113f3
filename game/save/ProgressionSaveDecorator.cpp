/*
 * Sits between gameplay and the progression model. Reads and building changes pass straight
 * through, while car, bot, reward and skin changes can also fire a signal. The model is changed
 * first and its answer decides whether anything is announced, so listeners find the new state in
 * place. Signals go out just for the current island, and only when a bus was given. New car skins
 * are also reported to analytics, ahead of the model call. The car, bot and skin signals are kept
 * for the decorator's lifetime and refilled before each firing.
 */
#include "game/save/ProgressionSaveDecorator.h"

#include "engine/signals/SignalBus.h"
#include "game/economy/LevelsConfig.h"
#include "game/save/SaveSignals.h"
#include "game/economy/SkinConfig.h"
#include "game/save/ProgressionSaveModel.h"
#include "game/save/SignalRecord.h"
#include "game/services/AnalyticsManager.h"

namespace game {

using save_detail::AssignRecord;

// The model must outlive the decorator. The three pointers may be null: without levelsConfig the
// highest open island never advances, without signalBus nothing fires, and without carSkins the
// skin signal carries a plain record.
ProgressionSaveDecorator::ProgressionSaveDecorator(ProgressionSaveModel& model, const LevelsConfig* levelsConfig,
                                                   engine::SignalBus* signalBus, const SkinConfig* carSkins)
    : _model(model), _levelsConfig(levelsConfig), _signalBus(signalBus), _carSkins(carSkins),
      _carUpdated(new CarProgressionUpdatedSignal()), _botUpdated(new BotProgressionUpdatedSignal()),
      _carSkinUpdated(new CarSkinUpdateSignal()) {}

ProgressionSaveDecorator::~ProgressionSaveDecorator() {
    delete _carUpdated;
    delete _botUpdated;
    delete _carSkinUpdated;
}

int32_t ProgressionSaveDecorator::TotalMinutesInGame() const { return _model.TotalMinutesInGame(); }
int32_t ProgressionSaveDecorator::CurrentLevelIdx() const { return _model.CurrentLevelIdx(); }
int32_t ProgressionSaveDecorator::MaxAvailableLevelIdx() const { return _model.MaxAvailableLevelIdx(); }
const LevelProgressionList& ProgressionSaveDecorator::LevelsProgressionData() const {
    return _model.LevelsProgressionData();
}

// Doubles as the null check on the bus: the methods here use _signalBus only after this has
// answered true.
bool ProgressionSaveDecorator::IsCurrent(int32_t levelIdx) const {
    return _signalBus && levelIdx == _model.CurrentLevelIdx();
}

void ProgressionSaveDecorator::IncrementMaxAvailableLevelIdx() {
    if (!_levelsConfig) return;
    const int64_t islands = static_cast<int64_t>(_levelsConfig->sceneLevelsConfig().Levels().size());
    // Indices are zero-based, so the last valid one is islands - 1: with 4 islands a maximum of 2
    // moves to 3, and 3 stays. Widening to 64 bits keeps the + 1 from overflowing.
    if (static_cast<int64_t>(_model.MaxAvailableLevelIdx()) + 1 <= islands - 1) _model.IncrementMaxAvailableLevelIdx();
}

void ProgressionSaveDecorator::SetCurrentLevelIdx(int32_t levelIdx) { _model.SetCurrentLevelIdx(levelIdx); }
void ProgressionSaveDecorator::SetTotalMinutesInGame(int32_t count) { _model.SetTotalMinutesInGame(count); }
void ProgressionSaveDecorator::UpdateLevelLayerIdx(int32_t levelIdx, int32_t layerIdx) {
    _model.UpdateLevelLayerIdx(levelIdx, layerIdx);
}

bool ProgressionSaveDecorator::UpdateLevelCarData(int32_t levelIdx, const CarProgressionData& newCarData) {
    bool changed = _model.UpdateLevelCarData(levelIdx, newCarData);
    if (changed && IsCurrent(levelIdx)) {
        // Level() is used without a null check because a true answer from the update means the
        // island is in the list.
        AssignRecord(_carUpdated->ProgressionData, _model.Level(levelIdx)->carProgressionData);
        _signalBus->TryFire(*_carUpdated);
    }
    return changed;
}

bool ProgressionSaveDecorator::UpdateLevelBotData(int32_t levelIdx, const BotProgressionData& newBotData) {
    bool changed = _model.UpdateLevelBotData(levelIdx, newBotData);
    if (changed && IsCurrent(levelIdx)) {
        // The payload is the stored record, not the argument. If no bot of that name is found, the
        // signal is skipped but the caller still gets true.
        if (const BotProgressionData* stored = _model.Level(levelIdx)->FindBot(newBotData.Name)) {
            AssignRecord(_botUpdated->ProgressionData, *stored);
            _signalBus->TryFire(*_botUpdated);
        }
    }
    return changed;
}

bool ProgressionSaveDecorator::SetProgressionRewardEarned(int32_t levelIdx, ELevelProgressionReward reward) {
    bool changed = _model.SetProgressionRewardEarned(levelIdx, reward);
    if (changed && IsCurrent(levelIdx)) {
        // Unlike the car and bot signals, this one is built anew for each firing.
        LevelProgressionRewardEarnedSignal signal;
        signal.Reward = reward;
        _signalBus->TryFire(signal);
    }
    return changed;
}

// Building progress fires no signal from here, so the returned bool is the caller's only notice of
// a change.
bool ProgressionSaveDecorator::IncrementUpgradesBuildingSpendCoins(int32_t levelIdx, bool withSave) {
    return _model.IncrementUpgradesBuildingSpendCoins(levelIdx, withSave);
}
bool ProgressionSaveDecorator::UnlockUpgradeBuilding(int32_t levelIdx) { return _model.UnlockUpgradeBuilding(levelIdx); }
bool ProgressionSaveDecorator::SetUpgradeBuildingBought(int32_t levelIdx) {
    return _model.SetUpgradeBuildingBought(levelIdx);
}
bool ProgressionSaveDecorator::IncrementOfficeBuildingSpendCoins(int32_t levelIdx, bool withSave) {
    return _model.IncrementOfficeBuildingSpendCoins(levelIdx, withSave);
}
bool ProgressionSaveDecorator::UnlockOfficeBuilding(int32_t levelIdx) { return _model.UnlockOfficeBuilding(levelIdx); }
bool ProgressionSaveDecorator::SetOfficeBuildingBought(int32_t levelIdx) {
    return _model.SetOfficeBuildingBought(levelIdx);
}
bool ProgressionSaveDecorator::IncrementMonumentBuildingSpendCoins(int32_t levelIdx, bool withSave) {
    return _model.IncrementMonumentBuildingSpendCoins(levelIdx, withSave);
}
bool ProgressionSaveDecorator::UnlockMonumentBuilding(int32_t levelIdx) {
    return _model.UnlockMonumentBuilding(levelIdx);
}
bool ProgressionSaveDecorator::SetMonumentBuildingBought(int32_t levelIdx) {
    return _model.SetMonumentBuildingBought(levelIdx);
}
bool ProgressionSaveDecorator::IncrementMonumentSpendResources(int32_t levelIdx, bool withSave) {
    return _model.IncrementMonumentSpendResources(levelIdx, withSave);
}

void ProgressionSaveDecorator::TrackCarSkinIfNew(int32_t levelIdx, const std::string& skinName) {
    // Reported before, and regardless of, the change itself.
    const LevelProgressionData* level = _model.Level(levelIdx);
    // An island missing from the list counts as not having the skin, so the purchase is reported
    // then too.
    bool known = level && level->HasCarSkin(skinName);
    if (!known) AnalyticsManager::TrackCarSkinPurchase(skinName, levelIdx);
}

void ProgressionSaveDecorator::FireCarSkin(int32_t levelIdx, const std::string& skinName) {
    if (!IsCurrent(levelIdx)) return;
    // Without a skin config listeners still get the signal, holding a SkinData built from just the
    // car and color types.
    _carSkinUpdated->Data = _carSkins ? _carSkins->GetCarSkinDataByName(levelIdx, skinName)
                                      : SkinData(ESkinFor::Car, ESkinType::Color);
    _signalBus->TryFire(*_carSkinUpdated);
}

bool ProgressionSaveDecorator::UnlockCarSkin(int32_t levelIdx, const std::string& skinName) {
    // Must come before the model call: once the skin is unlocked, HasCarSkin answers true and the
    // purchase would go unreported.
    TrackCarSkinIfNew(levelIdx, skinName);
    bool changed = _model.UnlockCarSkin(levelIdx, skinName);
    if (changed) FireCarSkin(levelIdx, skinName);
    return changed;
}

bool ProgressionSaveDecorator::SetCarSkin(int32_t levelIdx, const std::string& skinName) {
    // No analytics here, as this picks among skins already unlocked, or none.
    bool changed = _model.SetCarSkin(levelIdx, skinName);
    if (changed) FireCarSkin(levelIdx, skinName);
    return changed;
}

bool ProgressionSaveDecorator::UnlockAndSetCarSkin(int32_t levelIdx, const std::string& skinName) {
    TrackCarSkinIfNew(levelIdx, skinName);
    bool changed = _model.UnlockAndSetCarSkin(levelIdx, skinName);
    // One signal covers both the unlock and the switch.
    if (changed) FireCarSkin(levelIdx, skinName);
    return changed;
}

const std::vector<std::string>& ProgressionSaveDecorator::GetUnlockedCarSkins(int32_t levelIdx) const {
    return _model.GetUnlockedCarSkins(levelIdx);
}
// Returned by value, so the name stays as it was when the skin changes later, unlike the live list
// above.
std::string ProgressionSaveDecorator::GetActiveCarSkinName(int32_t levelIdx) const {
    return _model.GetActiveCarSkinName(levelIdx);
}
void ProgressionSaveDecorator::Save() { _model.Save(); }

} // namespace game
