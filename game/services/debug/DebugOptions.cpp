/*
 * Puts developer actions on the debug panel and carries them out on the wallet, the car's progress
 * and the loaded level. Inject must run before Initialize, which registers each action as a
 * callback into this object. The actions look up the current level when pressed, so they follow
 * level changes. Changes to currency and upgrades go through the save models' own methods rather
 * than into their data directly.
 */
#include "game/services/debug/DebugOptions.h"

#include "engine/debug/DebugPanel.h"
#include "engine/di/Resolver.h"
#include "game/core/GameDataModel.h"
#include "game/core/ILevelController.h"
#include "game/core/loading/ILevelData.h"
#include "game/economy/GameConfig.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/world/PlatformsController.h"

namespace game {

DebugOptions::~DebugOptions() {
    // The panel's callbacks hold a bare pointer to this object, so they must go before it does.
    // The panel itself therefore has to outlive it.
    if (_panel) _panel->RemoveOptions(this);
}

void DebugOptions::Inject(engine::Resolver& r) {
    _userSaveModel = &r.Resolve<IUserSaveModel>();
    _gameConfig = &r.Resolve<GameConfig>();
    _progressionSaveModel = &r.Resolve<IProgressionSaveModel>();
    _gameDataModel = &r.Resolve<GameDataModel>();
    _panel = &r.Resolve<engine::DebugPanel>();
}

void DebugOptions::Initialize() {
    // A second call would list each option twice. The flag is set before the panel check, so a
    // call made without a panel also counts as the only one.
    if (_initialized) return;
    _initialized = true;
    if (!_panel) return;
    auto add = [this](const char* category, const char* name, void (DebugOptions::*option)()) {
        // Passing this as the owner is what lets the destructor remove all the options at once.
        // The method pointer is captured by value because the callback outlives this call.
        _panel->AddOption(this, category, name, [this, option] { (this->*option)(); });
    };
    add(kCurrencies, "Add100Coins", &DebugOptions::Add100Coins);
    add(kCurrencies, "Add1000Coins", &DebugOptions::Add1000Coins);
    add(kCurrencies, "Set0Coins", &DebugOptions::Set0Coins);
    add(kCurrencies, "Add100Gems", &DebugOptions::Add100Gems);
    add(kCurrencies, "Set0Gems", &DebugOptions::Set0Gems);
    add(kUpgrades, "IncreaseCarPower", &DebugOptions::IncreaseCarPower);
    add(kUpgrades, "IncreaseCarSpeed", &DebugOptions::IncreaseCarSpeed);
    add(kUpgrades, "IncreaseCarCapacity", &DebugOptions::IncreaseCarCapacity);
    add(kUpgrades, "IncreaseCarMoney", &DebugOptions::IncreaseCarMoney);
    add(kUpgrades, "ResetCarUpgrades", &DebugOptions::ResetCarUpgrades);
    add(kLevel, "DestructCurrentLayer", &DebugOptions::DestructCurrentLayer);
    add(kLevel, "DestructRandomPlatformOnLayer", &DebugOptions::DestructRandomPlatformOnLayer);
    add(kSkins, "TestSkinUnlock", &DebugOptions::TestSkinUnlock);
    add(kSkins, "ResetSkin", &DebugOptions::ResetSkin);
}

void DebugOptions::Add100Coins() { _userSaveModel->AddCurrency(ECurrencyType::Coin, 100, true); }
void DebugOptions::Add1000Coins() { _userSaveModel->AddCurrency(ECurrencyType::Coin, 1000, true); }
// Through AddCurrency rather than a setter so the wallet's change signal fires as for any spend.
void DebugOptions::Set0Coins() {
    // Adds the negated balance: with 250 coins it adds -250, leaving 0.
    _userSaveModel->AddCurrency(ECurrencyType::Coin, -_userSaveModel->GetCurrencyAmount(ECurrencyType::Coin), true);
}
void DebugOptions::Add100Gems() { _userSaveModel->AddCurrency(ECurrencyType::Gem, 100, true); }
void DebugOptions::Set0Gems() {
    _userSaveModel->AddCurrency(ECurrencyType::Gem, -_userSaveModel->GetCurrencyAmount(ECurrencyType::Gem), true);
}

// Raises one tier of the current level's car by one. The member pointer picks the tier, so the
// four upgrades share the same bounds checks.
void DebugOptions::IncreaseCarTier(int32_t CarProgressionData::*tier, size_t tierCount) {
    const int32_t levelIdx = _progressionSaveModel->CurrentLevelIdx();
    const LevelProgressionList& levels = _progressionSaveModel->LevelsProgressionData();
    // An island without a record has no car to upgrade.
    if (levelIdx < 0 || static_cast<size_t>(levelIdx) >= levels.size()) return;
    // Works on a copy; the change takes effect only through UpdateLevelCarData below, which gets
    // the whole record with the other tiers as they were.
    CarProgressionData car = levels[static_cast<size_t>(levelIdx)].CarData();
    // The tier can reach tierCount itself: with five entries, 4 becomes 5 and 5 stays.
    if (car.*tier >= static_cast<int32_t>(tierCount)) return;
    car.*tier += 1;
    _progressionSaveModel->UpdateLevelCarData(levelIdx, car);
}

void DebugOptions::IncreaseCarPower() {
    IncreaseCarTier(&CarProgressionData::PowerTier, _gameConfig->CarTiers().PowerData().size());
}
void DebugOptions::IncreaseCarSpeed() {
    IncreaseCarTier(&CarProgressionData::SpeedTier, _gameConfig->CarTiers().SpeedData().size());
}
void DebugOptions::IncreaseCarCapacity() {
    IncreaseCarTier(&CarProgressionData::CapacityTier, _gameConfig->CarTiers().CapacityData().size());
}
// Here the tier field and its table have different names: CostsPerUnitTier is limited by the size
// of CoinsPerUnitData.
void DebugOptions::IncreaseCarMoney() {
    IncreaseCarTier(&CarProgressionData::CostsPerUnitTier, _gameConfig->CarTiers().CoinsPerUnitData().size());
}
void DebugOptions::ResetCarUpgrades() {
    // Replaces the whole car record with a default one instead of lowering the tiers one by one.
    _progressionSaveModel->UpdateLevelCarData(_progressionSaveModel->CurrentLevelIdx(), CarProgressionData{});
}

// Gives null if any step of the chain is missing, such as when no level is loaded, and the callers
// then do nothing. The result is not stored, because the platforms belong to the current level and
// would go stale when it changes.
PlatformsController* DebugOptions::LoadedPlatforms() const {
    ILevelController* level = _gameDataModel->CurrentLevelController();
    ILevelData* data = level ? level->LevelData() : nullptr;
    return data ? data->GetPlatformsController() : nullptr;
}

void DebugOptions::DestructCurrentLayer() {
    if (PlatformsController* platforms = LoadedPlatforms()) platforms->DebugDestructActiveLayer();
}
void DebugOptions::DestructRandomPlatformOnLayer() {
    if (PlatformsController* platforms = LoadedPlatforms()) platforms->DebugDestructRandomPlatform();
}

void DebugOptions::TestSkinUnlock() {
    _progressionSaveModel->UnlockAndSetCarSkin(_progressionSaveModel->CurrentLevelIdx(), kTestCarSkin);
}
void DebugOptions::ResetSkin() { _progressionSaveModel->UnlockAndSetCarSkin(_progressionSaveModel->CurrentLevelIdx(), ""); }

} // namespace game
