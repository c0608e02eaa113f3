#pragma once
// Game-wide tuning read by the car, factory, upgrade and hire windows, bots and
// drop items: tier tables, the drill heat curve, the bot table and templates,
// the drilling-speed table and the drop item templates. Never changes at run time.
#include <string>
#include <vector>

#include "game/common/BaseInjectableConfig.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/Prefab.h"
#include "engine/core/Curve.h"
#include "game/economy/BotTierData.h"
#include "game/economy/CarTierData.h"
#include "game/economy/DropItemData.h"

namespace game {

class GameConfig : public BaseInjectableConfig {
public:
    const engine::AssetRef<engine::Prefab>& StickmanPlayerPref() const { return stickmanPlayerPref; }
    CarTierData GetCarTierData() const { return carTierData; } // by value, as callers expect a copy
    const CarTierData& CarTiers() const { return carTierData; }
    const engine::Curve& HeatInterpolationCurve() const { return heatInterpolationCurve; }
    const std::vector<BotTierData>& BotsTierData() const { return botsTierData; }
    const std::vector<BotTemplateInfo>& BotTemplates() const { return botTemplates; }
    const std::vector<float>& SpeedPercentByDifferencePower() const { return speedPercentByDifferencePower; }
    const std::vector<DropItemData>& DropItemDatas() const { return dropItemDatas; }

    // Shorthand for the factory and coin drops.
    TierData GetCoinsPerUnitBy(int32_t tier) const { return carTierData.GetCoinsPerUnitBy(tier); }

    // Template of the first entry with that name; null when none (a configuration error, logged).
    const engine::Prefab* BotPref(const std::string& name) const;
    // First entry with that bot name; an all-empty record on a miss.
    BotTierData GetBotTierData(const std::string& name) const;
    // First row of that type; the table's first row on a miss (empty row when the table is empty).
    const DropItemData& GetDropItemDataBy(EDropItemType type) const;
    // speedPercentByDifferencePower[clamp(platformTier - carPowerTier, 0, n - 1)]; 1 for an empty table.
    float GetPlatformEffect(int32_t carPowerTier, int32_t platformTier) const;

    void DescribeFields(engine::FieldVisitor& f) override;

    engine::AssetRef<engine::Prefab> stickmanPlayerPref;
    CarTierData carTierData;
    engine::Curve heatInterpolationCurve;
    std::vector<BotTierData> botsTierData;
    std::vector<BotTemplateInfo> botTemplates;
    std::vector<float> speedPercentByDifferencePower;
    std::vector<DropItemData> dropItemDatas;
};

} // namespace game
