/*
 * Wraps the user document so that gameplay changes also reach the signal bus and analytics. Reads
 * and Save go straight to the model. For currency and worn skin the model changes first, and a
 * signal follows only if it reports success, so handlers see the new state. Purchase tracking runs
 * the other way round, before the model is changed.
 */
#include "game/save/UserSaveDecorator.h"

#include <memory>

#include "engine/signals/SignalBus.h"
#include "game/save/SaveSignals.h"
#include "game/economy/SkinConfig.h"
#include "game/save/UserSaveModel.h"
#include "game/services/AnalyticsManager.h"

namespace game {

// The model, bus and config are borrowed and must outlive the decorator; only the currency record
// is owned.
UserSaveDecorator::UserSaveDecorator(UserSaveModel& model, engine::SignalBus* signalBus, const SkinConfig* skinConfig)
    : _model(model), _signalBus(signalBus), _skinConfig(skinConfig), _currencyChanged(new CurrencyChangedSignal()) {}

// Defined here because the header only forward declares CurrencyChangedSignal, and delete needs
// the complete type.
UserSaveDecorator::~UserSaveDecorator() { delete _currencyChanged; }

int32_t UserSaveDecorator::GetCurrencyAmount(ECurrencyType type) const { return _model.GetCurrencyAmount(type); }
const CurrencyDictionary& UserSaveDecorator::Currencies() const { return _model.Currencies(); }
const std::vector<SkinUnlockData>& UserSaveDecorator::GetUnlockedSkins() const { return _model.GetUnlockedSkins(); }
const std::string& UserSaveDecorator::GetActiveSkinName() const { return _model.GetActiveSkinName(); }
void UserSaveDecorator::Save() { _model.Save(); }

bool UserSaveDecorator::AddCurrency(ECurrencyType type, int32_t amount, bool withSave) {
    bool changed = _model.AddCurrency(type, amount, withSave);
    if (changed && _signalBus) {
        _currencyChanged->CurrencyType = type;
        // Read back after the change, so it includes the clamp: spending 50 from a balance of 30
        // reports a total of 0 with a delta of -50.
        _currencyChanged->TotalAmount = _model.GetCurrencyAmount(type);
        _currencyChanged->Delta = amount; // as requested, not the clamped change
        _signalBus->TryFire(*_currencyChanged);
    }
    return changed;
}

void UserSaveDecorator::TrackIfNew(const SkinUnlockData& data) {
    // Must run before the skin is added, since afterwards it would count as unlocked and no
    // purchase would be tracked.
    if (!_model.IsSkinUnlocked(data.Name())) AnalyticsManager::TrackPlayerSkinPurchase(data.Name());
}

void UserSaveDecorator::FirePlayerSkin() {
    if (!_signalBus) return;
    PlayerSkinUpdateSignal signal;
    // The active name is read from the model at this point, so callers change the skin first.
    // Without a config, a default player record is sent instead.
    if (_skinConfig) signal.Data = _skinConfig->GetPlayerSkinDataByName(_model.GetActiveSkinName());
    else signal.Data = SkinData(ESkinFor::Player, ESkinType::Model);
    _signalBus->TryFire(signal);
}

// Sends no PlayerSkinUpdateSignal, unlike the two methods below.
void UserSaveDecorator::AddUnlockedSkin(const SkinUnlockData& data) {
    TrackIfNew(data);
    _model.AddUnlockedSkin(data);
}

bool UserSaveDecorator::SetActiveSkin(const std::string& skinName) {
    bool ok = _model.SetActiveSkin(skinName);
    if (ok) FirePlayerSkin();
    return ok;
}

bool UserSaveDecorator::UnlockAndSetSkin(const SkinUnlockData& data) {
    TrackIfNew(data);
    bool ok = _model.UnlockAndSetSkin(data);
    if (ok) FirePlayerSkin();
    return ok;
}

} // namespace game
