#pragma once
// The user document, Saves/UserSaveModel.dgs: the wallet and the player skins,
// shared by all islands. First start: 0 coins, 20 gems, no skin.
#include <string>
#include <utility>
#include <vector>

#include "game/save/BaseSave.h"
#include "game/save/IUserSaveModel.h"

namespace game {

class UserSaveModel : public BaseSave, public IUserSaveModel {
public:
    static constexpr const char* kTypeName = "UserSaveModel";
    static constexpr const char* kFullTypeName = "game::UserSaveModel";
    static constexpr int32_t kStartingGems = 20;

    const char* TypeName() const override { return kTypeName; }
    void InitDefaultData() override;
    // Adds any missing currency as at first start; written at the next save.
    void ValidateDataAfterLoad() override;

    int32_t GetCurrencyAmount(ECurrencyType type) const override;
    const CurrencyDictionary& Currencies() const override { return currencies; }
    bool AddCurrency(ECurrencyType type, int32_t amount, bool withSave) override;
    const std::vector<SkinUnlockData>& GetUnlockedSkins() const override { return unlockedSkins; }
    const std::string& GetActiveSkinName() const override { return activeSkinName; }
    void AddUnlockedSkin(const SkinUnlockData& data) override;
    bool SetActiveSkin(const std::string& skinName) override;
    bool UnlockAndSetSkin(const SkinUnlockData& data) override;
    void Save() override { BaseSave::Save(); }

    bool IsSkinUnlocked(const std::string& skinName) const;

protected:
    void SerializeInto(std::string& out) const override;
    void ReadData(SaveJsonReader& reader) override;
    void ResetToConstructed() override;
    bool LooksEmpty(const SaveJsonReader& reader) const override;

private:
    static int32_t StartingAmount(ECurrencyType type) { return type == ECurrencyType::Gem ? kStartingGems : 0; }
    void AddMissingCurrencies();

    CurrencyDictionary currencies;             // "CUR", keyed by currency name
    std::vector<SkinUnlockData> unlockedSkins; // "US", in purchase order
    std::string activeSkinName;                // "ASN"; "" = none
    // Currencies a newer version wrote, as name and compact JSON: kept and
    // written back as they were, so going back a version costs nothing.
    std::vector<std::pair<std::string, std::string>> laterCurrencies;
};

} // namespace game
