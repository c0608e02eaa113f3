#include "game/economy/buildings/testing/TestIslandLevelController.h"

#include "engine/signals/SignalBus.h"
#include "engine/ui/Text.h"
#include "game/common/IUIManager.h"
#include "game/common/WindowSignals.h"
#include "game/save/IProgressionSaveModel.h"
#include "game/save/IUserSaveModel.h"
#include "game/vehicle/car/DrillCarCharacter.h"

namespace game {

void TestIslandLevelController::Setup(DrillCarCharacter* car, IUIManager* uiManager, engine::SignalBus* bus,
                                      IProgressionSaveModel* progression, IUserSaveModel* userSave, engine::Text* hint) {
    _car = car;
    _uiManager = uiManager;
    _bus = bus;
    _progression = progression;
    _userSave = userSave;
    _hint = hint;
    // Keeps the text the label has at this moment; Closed puts it back after each window.
    if (_hint) _restHint = _hint->text;
}

void TestIslandLevelController::EnterUpgrades(engine::Node& anchor) {
    if (_car) _car->EnterUpgrades(anchor);
    Open(EPending::Upgrades, "GARAGE: car upgrades are sold here.\nClose the window for a free speed tier.");
}

void TestIslandLevelController::EnterHiring() {
    if (_car) _car->FreezeMovement();
    Open(EPending::Hiring, "OFFICE: worker bots are hired here.\nClosing it opens the monument.");
}

void TestIslandLevelController::EnterMap() {
    Open(EPending::Map, "PIER: the map of the islands opens here.");
}

void TestIslandLevelController::ProcessFirstExchangeReward() {
    Open(EPending::FirstSale, "FIRST SALE! Close the window to claim\nthe reward and open the garage.");
}

void TestIslandLevelController::Open(EPending what, const std::string& hint) {
    // A window still up (another building's) finishes first.
    if (_pending != EPending::None) Closed();
    _pending = what;
    // A new window starts as unseen, so Tick does not take the time before it appears for a close.
    _seenShown = false;
    if (_hint) _hint->SetText(hint);
    // Without a window manager there is nothing to close, so the effect is applied at once.
    if (_uiManager) _uiManager->Show(EWindowType::Example, nullptr);
    else Closed();
}

void TestIslandLevelController::Tick() {
    if (_pending == EPending::None || !_uiManager) return;
    const bool shown = _uiManager->IsShow(EWindowType::Example);
    // If IsShow gives false, true, true, false over four ticks, only the fourth finishes the
    // window.
    if (shown) _seenShown = true;
    else if (_seenShown) Closed();
}

void TestIslandLevelController::Closed() {
    const EPending what = _pending;
    // Cleared before the effects run, so a signal handler that opens another window from here does
    // not apply this effect a second time.
    _pending = EPending::None;
    if (_hint) _hint->SetText(_restHint);
    switch (what) {
    case EPending::Upgrades:
        // The tier is saved before the signal goes out, so listeners can already read the new one.
        GrantSpeedTier();
        if (_car) _car->ReturnMovement();
        if (_bus) _bus->TryFire<UpgradesClosedWindowSignal>();
        break;
    case EPending::Hiring:
        if (_car) _car->ReturnMovement();
        if (_bus) _bus->TryFire<OfficeClosedWindowSignal>();
        break;
    case EPending::FirstSale:
        if (_bus) _bus->TryFire<FirstExchangeRewardClaimSignal>();
        if (_userSave) _userSave->AddCurrency(ECurrencyType::Coin, kFirstSaleReward, true);
        break;
    case EPending::Map:
    case EPending::None: break;
    }
}

void TestIslandLevelController::GrantSpeedTier() {
    if (!_progression) return;
    const int32_t idx = _progression->CurrentLevelIdx();
    const auto& levels = _progression->LevelsProgressionData();
    if (idx < 0 || static_cast<size_t>(idx) >= levels.size()) return;
    // The record is read-only here, so a copy is changed and written back through the model.
    CarProgressionData car = levels[static_cast<size_t>(idx)].CarData();
    ++car.SpeedTier;
    _progression->UpdateLevelCarData(idx, car);
}

} // namespace game
