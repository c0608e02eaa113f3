#pragma once
// What gameplay holds as IUserSaveModel: the user document plus its signals
// (currency changes, worn player skin) and the skin-purchase analytics.
#include "game/save/IUserSaveModel.h"

namespace engine {
class SignalBus;
}

namespace game {

class UserSaveModel;
class SkinConfig;
struct CurrencyChangedSignal;

class UserSaveDecorator : public IUserSaveModel {
public:
    // `signalBus` and `skinConfig` may be null in tools; then nothing is fired.
    UserSaveDecorator(UserSaveModel& model, engine::SignalBus* signalBus, const SkinConfig* skinConfig);
    ~UserSaveDecorator() override;

    int32_t GetCurrencyAmount(ECurrencyType type) const override;
    const CurrencyDictionary& Currencies() const override;
    // Fires CurrencyChangedSignal on every accepted change, also with withSave off.
    bool AddCurrency(ECurrencyType type, int32_t amount, bool withSave) override;
    const std::vector<SkinUnlockData>& GetUnlockedSkins() const override;
    const std::string& GetActiveSkinName() const override;
    void AddUnlockedSkin(const SkinUnlockData& data) override;
    bool SetActiveSkin(const std::string& skinName) override;
    bool UnlockAndSetSkin(const SkinUnlockData& data) override;
    void Save() override;

    UserSaveModel& Model() const { return _model; }

private:
    void TrackIfNew(const SkinUnlockData& data);
    void FirePlayerSkin();

    UserSaveModel& _model;
    engine::SignalBus* _signalBus;
    const SkinConfig* _skinConfig;
    CurrencyChangedSignal* _currencyChanged; // one record reused for every firing
};

} // namespace game
