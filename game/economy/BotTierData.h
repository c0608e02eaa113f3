#pragma once
// Hireable worker bots and their upgrade tables, and the bot templates by name.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/content/Prefab.h"
#include "game/economy/CarTierData.h"

namespace game {

// One bot tier. The misspelt names are the configuration keys and stay so.
struct CharTierData {
    float RealSpeedVal = 0;
    float VisuaSpeedlVal = 0;
    float RealCapacityVal = 0;
    float VisuaCapacitylVal = 0;
    int32_t Price = 0; // price of upgrading to this tier

    void DescribeFields(engine::FieldVisitor& f) {
        f("RealSpeedVal", RealSpeedVal);
        f("VisuaSpeedlVal", VisuaSpeedlVal);
        f("RealCapacityVal", RealCapacityVal);
        f("VisuaCapacitylVal", VisuaCapacitylVal);
        f("Price", Price);
    }
};

struct BotTierData {
    std::string botName;
    std::vector<CharTierData> upgradeData; // tier 0 first
    int32_t purchasePrice = 0;
    bool _haveVisibilityCondition = false; // offered only once "Gabe" is hired on the island

    const std::string& Name() const { return botName; }
    const std::vector<CharTierData>& CharData() const { return upgradeData; }
    int32_t Price() const { return purchasePrice; }
    bool HaveVisibilityCondition() const { return _haveVisibilityCondition; }

    // Clamped into the table; an empty table (a configuration error) gives zeros.
    TierData GetSpeedBy(int32_t tier) const {
        const CharTierData* t = At(tier);
        return t ? TierData(t->RealSpeedVal, t->VisuaSpeedlVal, t->Price) : TierData();
    }
    TierData GetCapacityBy(int32_t tier) const {
        const CharTierData* t = At(tier);
        return t ? TierData(t->RealCapacityVal, t->VisuaCapacitylVal, t->Price) : TierData();
    }

    void DescribeFields(engine::FieldVisitor& f) {
        f("botName", botName);
        f("upgradeData", upgradeData);
        f("purchasePrice", purchasePrice);
        f("haveVisibilityCondition", _haveVisibilityCondition);
    }

private:
    const CharTierData* At(int32_t tier) const {
        if (upgradeData.empty()) return nullptr;
        return &upgradeData[static_cast<size_t>(std::clamp<int32_t>(tier, 0, static_cast<int32_t>(upgradeData.size()) - 1))];
    }
};

struct BotTemplateInfo {
    std::string Name;
    engine::AssetRef<engine::Prefab> Template; // a BotCharacter template

    void DescribeFields(engine::FieldVisitor& f) {
        f("Name", Name);
        f("Template", Template);
    }
};

} // namespace game
