#pragma once
// Turns game moments into publisher-SDK analytics events. Identifiers are plain
// concatenations: island 2, depth 5 -> "island_2_depth_5"; a speed upgrade on
// island 0 -> "island_0_upgrade_Speed". Stateless; every operation returns at
// once (the minute report finishes one second later on the world's clock).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/services/AnalyticsEnums.h"

namespace engine {
class World;
}

namespace game {

class AnalyticsManager {
public:
    enum class ECarUpgrades : int32_t { Speed = 0, Power = 1, Capacity = 2, Money = 3 };
    static const char* ToString(ECarUpgrades upgrade);

    // "island_" + index.
    static std::string GetLevelName(int32_t index);

    // ---- Game tracking -------------------------------------------------------
    static void TrackLevelEnter(int32_t levelIndex);
    static void TrackLevelExit(int32_t levelIndex);
    static void TrackLevelDepthReached(int32_t levelIndex, int32_t depthIndex);
    static void TrackCarUpgrade(int32_t levelIndex, ECarUpgrades type, int32_t tier);
    static void TrackBotUpgrade(int32_t levelIndex, const std::string& botName, int32_t tier);
    static void TrackBotPurchase(int32_t levelIndex, const std::string& botName);
    static void TrackUpgradesBuildingUnlock(int32_t levelIndex);
    static void TrackOfficeBuildingUnlock(int32_t levelIndex);
    static void TrackMonumentBuildingUnlock(int32_t levelIndex);
    static void TrackUpgradesBuildingPurchase(int32_t levelIndex);
    static void TrackOfficeBuildingPurchase(int32_t levelIndex);
    static void TrackMonumentBuildingPurchase(int32_t levelIndex);
    static void TrackPlayerSkinPurchase(const std::string& skinName);
    static void TrackCarSkinPurchase(const std::string& skinName, int32_t levelIndex);
    // Play minutes as SDK levels: minute m-1 finished now (when m > 0), minute m
    // started one real-time second later on `world`'s task scheduler.
    static void TrackEachMinute(int32_t minutes, engine::World& world);

    // ---- SDK pass-throughs -----------------------------------------------------
    static void RaiseUnlockEvent(const std::string& contentId, ChangeCondition unlockCondition);
    static void RaiseUpgradeEvent(const std::string& contentId, int32_t level, ChangeCondition upgradeCondition);
    static void LocationStartEvent(const std::string& locationId);
    static void LocationEndEvent(const std::string& locationId, LevelFinishedResult result);
    static void RaiseLevelStartEvent(const std::string& levelId);
    static void RaiseLevelFinishedEvent(const std::string& levelId, LevelFinishedResult finishedResult);
    static void RaiseTutoralEvent(const std::string& stepName, int32_t stepNum);
    static void RaiseTransactionEvent(const std::string& type, const std::string& detail, const std::string& content,
                                      int32_t softC, int32_t softTotal, int32_t hardC, int32_t hardTotal,
                                      const std::string& contentLevel);
    static void RaiseAdOfferEvent(AdRewardType adRewardType);
    static void RaiseConsumableEvent(const std::string& consumableId);
    static void RaiseRateUsEvent(int32_t stars);
    // General analytics backend.
    static void RaiseEvent(const std::string& eventName, const std::vector<std::pair<std::string, std::string>>& parameters);
    static void SetUserProperty(const std::string& name, const std::string& property);
};

} // namespace game
