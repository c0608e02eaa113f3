#pragma once
// The player skins and each island's car skins. Lookups never fail: a miss is
// a fresh empty skin of the requested kind (applies nothing), never cached, so
// callers may keep it.
#include <string>
#include <vector>

#include "game/common/BaseInjectableConfig.h"
#include "engine/content/FieldVisitor.h"
#include "game/economy/CarSkinPerLeveConfig.h"
#include "game/economy/SkinData.h"

namespace game {

class SkinConfig : public BaseInjectableConfig {
public:
    const std::vector<SkinData>& PlayerSkinsData() const { return playerSkinsData; }
    const std::vector<CarSkinPerLeveConfig>& CarSkinsPerLevels() const { return carSkinsPerLevels; }

    SkinData GetPlayerSkinDataByName(const std::string& name) const {
        for (auto& s : playerSkinsData)
            if (s.name == name) return s;
        return SkinData(ESkinFor::Player, ESkinType::Model);
    }
    SkinData GetCarSkinDataByName(int32_t levelId, const std::string& name) const {
        if (const CarSkinPerLeveConfig* level = FindLevel(levelId)) return level->GetSkinByName(name);
        return SkinData(ESkinFor::Car, ESkinType::Color);
    }
    // Null when the island has no entry.
    const std::vector<SkinData>* GetCarSkinsPerLevel(int32_t levelId) const {
        const CarSkinPerLeveConfig* level = FindLevel(levelId);
        return level ? &level->skins : nullptr;
    }

    void DescribeFields(engine::FieldVisitor& f) override {
        f("playerSkinsData", playerSkinsData);
        f("carSkinsPerLevels", carSkinsPerLevels);
    }

    std::vector<SkinData> playerSkinsData;
    std::vector<CarSkinPerLeveConfig> carSkinsPerLevels;

private:
    const CarSkinPerLeveConfig* FindLevel(int32_t levelId) const {
        for (auto& l : carSkinsPerLevels)
            if (l.levelId == levelId) return &l;
        return nullptr;
    }
};

} // namespace game
