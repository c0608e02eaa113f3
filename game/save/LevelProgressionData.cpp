/*
 * Holds the rules for changing one island's record in memory. The bool answers tell the caller
 * whether a change was made or accepted; nothing here writes to disk.
 */
#include "game/save/LevelProgressionData.h"

#include <algorithm>

namespace game {

LevelProgressionData::LevelProgressionData() {
    // Pre-filling fixes the order as Coins, Gems, UnlockStatue; the cast needs enum values that
    // run from 0 without gaps.
    for (int32_t i = 0; i < kLevelProgressionRewardCount; ++i)
        progressionRewards.TryAdd(static_cast<ELevelProgressionReward>(i), false);
}

bool LevelProgressionData::IsRewardEarned(ELevelProgressionReward reward) const {
    const bool* earned = progressionRewards.Find(reward);
    return earned && *earned;
}

const BotProgressionData* LevelProgressionData::FindBot(const std::string& name) const {
    for (auto& bot : botsProgressionData)
        if (bot.Name == name) return &bot;
    return nullptr;
}

bool LevelProgressionData::UpdateLayerIdx(int32_t newIdx) {
    // Depth may go down as well as up: from 3, a 2 is accepted, while 3 and -1 are refused.
    if (newIdx < 0 || newIdx == layerIdx) return false;
    layerIdx = newIdx;
    return true;
}

bool LevelProgressionData::UpdateBotData(const BotProgressionData& newBotData) {
    for (auto& bot : botsProgressionData)
        if (bot.Name == newBotData.Name) return bot.Update(newBotData);
    // An unknown name counts as a change whatever its tier, even kNotHired.
    botsProgressionData.push_back(newBotData);
    return true;
}

bool LevelProgressionData::SetProgressionRewardEarned(ELevelProgressionReward reward) {
    if (IsRewardEarned(reward)) return false;
    progressionRewards.Set(reward, true);
    return true;
}

bool LevelProgressionData::HasCarSkin(const std::string& skinName) const {
    return std::find(unlockedCarSkins.begin(), unlockedCarSkins.end(), skinName) != unlockedCarSkins.end();
}

bool LevelProgressionData::AddCarSkin(const std::string& skinName) {
    if (skinName.empty() || HasCarSkin(skinName)) return false;
    unlockedCarSkins.push_back(skinName);
    return true;
}

bool LevelProgressionData::SetCarSkin(const std::string& skinName) {
    // The empty name takes the skin off and needs no unlock. Setting the skin already worn still
    // answers true.
    if (!skinName.empty() && !HasCarSkin(skinName)) return false;
    currentCarSkin = skinName;
    return true;
}

} // namespace game
