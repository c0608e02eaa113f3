#pragma once
// What gameplay sees of the user document (wallet and player skins). Bound in
// the container to UserSaveDecorator.
#include <cstdint>
#include <string>
#include <vector>

#include "game/save/EnumDictionary.h"
#include "game/save/UserSaveRecords.h"

namespace game {

using CurrencyDictionary = EnumDictionary<ECurrencyType, CurrencyData>;

class IUserSaveData {
public:
    virtual ~IUserSaveData() = default;
    virtual int32_t GetCurrencyAmount(ECurrencyType type) const = 0;
};

class IUserSaveModel : public IUserSaveData {
public:
    virtual const CurrencyDictionary& Currencies() const = 0;
    // amount 0: false. Otherwise balance = max(0, balance + amount); written when withSave.
    virtual bool AddCurrency(ECurrencyType type, int32_t amount, bool withSave) = 0;
    virtual const std::vector<SkinUnlockData>& GetUnlockedSkins() const = 0;
    virtual const std::string& GetActiveSkinName() const = 0;
    virtual void AddUnlockedSkin(const SkinUnlockData& data) = 0;
    // "" always accepted (no skin); any other name must be unlocked.
    virtual bool SetActiveSkin(const std::string& skinName) = 0;
    virtual bool UnlockAndSetSkin(const SkinUnlockData& data) = 0;
    virtual void Save() = 0;
};

} // namespace game
