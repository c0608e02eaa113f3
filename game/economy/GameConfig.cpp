/*
 * Answers lookups into the loaded tuning tables and checks those tables as they are read. The name
 * and type lookups scan from the front and stop at the first match, so row order decides between
 * duplicates.
 */
#include "game/economy/GameConfig.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace game {

const engine::Prefab* GameConfig::BotPref(const std::string& name) const {
    for (auto& entry : botTemplates)
        if (entry.Name == name) return entry.Template.get();
    engine::Log::Error("GameConfig " + Key() + ": no bot template named \"" + name + "\" in botTemplates", this);
    return nullptr;
}

BotTierData GameConfig::GetBotTierData(const std::string& name) const {
    for (auto& entry : botsTierData)
        if (entry.botName == name) return entry;
    // The empty record has no tiers, so its GetSpeedBy and GetCapacityBy return zeros.
    return {};
}

const DropItemData& GameConfig::GetDropItemDataBy(EDropItemType type) const {
    // Static because the function returns a reference, which must outlive the call.
    static const DropItemData empty;
    for (auto& row : dropItemDatas)
        if (row.DropItemType == type) return row;
    return dropItemDatas.empty() ? empty : dropItemDatas.front();
}

float GameConfig::GetPlatformEffect(int32_t carPowerTier, int32_t platformTier) const {
    // An empty table is a configuration error; full speed is the harmless reading of it.
    if (speedPercentByDifferencePower.empty()) return 1.0f;
    // Widened to 64 bits before subtracting, so extreme tiers cannot overflow. With four rows, car
    // tier 2 on platform tier 5 gives 3, the last row; platform tier 1 gives -1, clamped to row 0.
    int64_t diff = static_cast<int64_t>(platformTier) - carPowerTier;
    int64_t last = static_cast<int64_t>(speedPercentByDifferencePower.size()) - 1;
    return speedPercentByDifferencePower[static_cast<size_t>(std::clamp<int64_t>(diff, 0, last))];
}

void GameConfig::DescribeFields(engine::FieldVisitor& f) {
    f("stickmanPlayerPref", stickmanPlayerPref);
    f("carTierData", carTierData);
    f("heatInterpolationCurve", heatInterpolationCurve);
    f("botsTierData", botsTierData);
    f("botTemplates", botTemplates);
    f("speedPercentByDifferencePower", speedPercentByDifferencePower);
    f("dropItemDatas", dropItemDatas);
    // The checks below look at loaded values, so they follow the field visits and are skipped when
    // the visitor is not reading.
    if (!f.IsReading()) return;
    auto emptyTable = [&](const char* name, size_t rows) {
        if (rows == 0) f.Fail(std::string(name) + " needs at least one row");
    };
    emptyTable("carTierData.speedData", carTierData.speedData.size());
    emptyTable("carTierData.capacityData", carTierData.capacityData.size());
    emptyTable("carTierData.powerData", carTierData.powerData.size());
    emptyTable("carTierData.coinsPerUnitData", carTierData.coinsPerUnitData.size());
    emptyTable("speedPercentByDifferencePower", speedPercentByDifferencePower.size());
    for (auto& bot : botsTierData) {
        if (bot.upgradeData.empty()) f.Fail("botsTierData \"" + bot.botName + "\": upgradeData needs at least one tier");
        // Compares names exactly as BotPref does, so a bot it could not find a template for is
        // reported at load.
        bool hasTemplate = std::any_of(botTemplates.begin(), botTemplates.end(),
                                       [&](const BotTemplateInfo& t) { return t.Name == bot.botName; });
        if (!hasTemplate) f.Fail("botsTierData \"" + bot.botName + "\" has no entry in botTemplates");
    }
}

} // namespace game
