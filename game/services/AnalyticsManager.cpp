/*
 * Composes event ids for game moments and sends them to the publisher SDK. The Track functions
 * build an id from the island, item and action, choose the reason or result, and pass both to a
 * Raise or Location function. That layer fixes the event kind and the order of its arguments, then
 * hands over to Send, the single exit to the SDK. TrackEachMinute is the exception in timing: part
 * of its report is sent later by a task on the world's scheduler.
 */
#include "game/services/AnalyticsManager.h"

#include "engine/tasks/TaskScheduler.h"
#include "game/services/PublisherSdk.h"

namespace game {

namespace {

// Arguments carry no names, only positions, so reordering or dropping one changes the meaning of
// the event for its receiver.
void Send(const char* kind, std::string id, std::vector<SdkValue> args = {}) {
    PublisherSdk::Send(SdkEvent{kind, std::move(id), std::move(args)});
}

// Copies the text into the value, so the event does not depend on the caller's pointer. The
// pointer must not be null, as std::string cannot be built from one.
SdkValue Str(const char* s) { return SdkValue(std::string(s)); }
// Widens to 64 bits so that numbers share one type in the argument list.
SdkValue Int(int64_t n) { return SdkValue(n); }

// The minute is copied into the coroutine, while the scheduler is a reference that must outlive
// the wait. The delay puts this start event after the finish event that TrackEachMinute sends at
// once.
engine::Task<> StartMinuteAfterASecond(engine::TaskScheduler& tasks, int32_t minutes) {
    co_await tasks.Delay(1.0f, engine::ETimeMode::Real);
    AnalyticsManager::RaiseLevelStartEvent(std::to_string(minutes));
}

} // namespace

// This text becomes part of the upgrade ids, so changing a spelling splits an upgrade's history
// over two ids.
const char* AnalyticsManager::ToString(ECarUpgrades upgrade) {
    switch (upgrade) {
    case ECarUpgrades::Speed: return "Speed";
    case ECarUpgrades::Power: return "Power";
    case ECarUpgrades::Capacity: return "Capacity";
    case ECarUpgrades::Money: return "Money";
    }
    return "";
}

// The index is used as given, without an offset: 0 gives "island_0".
std::string AnalyticsManager::GetLevelName(int32_t index) { return "island_" + std::to_string(index); }

void AnalyticsManager::TrackLevelEnter(int32_t levelIndex) { LocationStartEvent(GetLevelName(levelIndex)); }
// Leaving an island is reported as a win in each case; the caller has no way to pass another
// result.
void AnalyticsManager::TrackLevelExit(int32_t levelIndex) {
    LocationEndEvent(GetLevelName(levelIndex), LevelFinishedResult::win);
}
void AnalyticsManager::TrackLevelDepthReached(int32_t levelIndex, int32_t depthIndex) {
    RaiseUnlockEvent(GetLevelName(levelIndex) + "_depth_" + std::to_string(depthIndex), ChangeCondition::buy);
}
// The tier travels as an argument and not in the id, so the tiers of one upgrade share an id:
// Power tier 3 on island 1 sends "island_1_upgrade_Power" with 3 and "buy".
void AnalyticsManager::TrackCarUpgrade(int32_t levelIndex, ECarUpgrades type, int32_t tier) {
    RaiseUpgradeEvent(GetLevelName(levelIndex) + "_upgrade_" + ToString(type), tier, ChangeCondition::buy);
}
// The "_upgrade_bot_" part keeps upgrades apart from purchases: for a bot called b1 on island 0
// this gives "island_0_upgrade_bot_b1", while TrackBotPurchase gives "island_0_bot_b1".
void AnalyticsManager::TrackBotUpgrade(int32_t levelIndex, const std::string& botName, int32_t tier) {
    RaiseUpgradeEvent(GetLevelName(levelIndex) + "_upgrade_bot_" + botName, tier, ChangeCondition::buy);
}
void AnalyticsManager::TrackBotPurchase(int32_t levelIndex, const std::string& botName) {
    RaiseUnlockEvent(GetLevelName(levelIndex) + "_bot_" + botName, ChangeCondition::buy);
}
// A building can produce two unlock events: becoming available ends in "_unlock" with reason
// milestone, and being bought ends in "_build" with reason buy. The suffix keeps the two ids
// distinct.
void AnalyticsManager::TrackUpgradesBuildingUnlock(int32_t levelIndex) {
    RaiseUnlockEvent(GetLevelName(levelIndex) + "_building_upgrades_unlock", ChangeCondition::milestone);
}
void AnalyticsManager::TrackOfficeBuildingUnlock(int32_t levelIndex) {
    RaiseUnlockEvent(GetLevelName(levelIndex) + "_building_office_unlock", ChangeCondition::milestone);
}
void AnalyticsManager::TrackMonumentBuildingUnlock(int32_t levelIndex) {
    RaiseUnlockEvent(GetLevelName(levelIndex) + "_building_monument_unlock", ChangeCondition::milestone);
}
void AnalyticsManager::TrackUpgradesBuildingPurchase(int32_t levelIndex) {
    RaiseUnlockEvent(GetLevelName(levelIndex) + "_building_upgrades_build", ChangeCondition::buy);
}
void AnalyticsManager::TrackOfficeBuildingPurchase(int32_t levelIndex) {
    RaiseUnlockEvent(GetLevelName(levelIndex) + "_building_office_build", ChangeCondition::buy);
}
void AnalyticsManager::TrackMonumentBuildingPurchase(int32_t levelIndex) {
    RaiseUnlockEvent(GetLevelName(levelIndex) + "_building_monument_build", ChangeCondition::buy);
}
// Has no island prefix, as player skins are shared by all islands; car skins below are reported
// per island.
void AnalyticsManager::TrackPlayerSkinPurchase(const std::string& skinName) {
    RaiseUnlockEvent("player_skin_" + skinName, ChangeCondition::buy);
}
void AnalyticsManager::TrackCarSkinPurchase(const std::string& skinName, int32_t levelIndex) {
    RaiseUnlockEvent(GetLevelName(levelIndex) + "_car_skin_" + skinName, ChangeCondition::buy);
}

void AnalyticsManager::TrackEachMinute(int32_t minutes, engine::World& world) {
    // Each call closes the minute that the previous call opened, so values should arrive one by
    // one: 3 finishes "2" now and starts "3" a second later. For 0 there is nothing to close.
    if (minutes > 0) RaiseLevelFinishedEvent(std::to_string(minutes - 1), LevelFinishedResult::win);
    StartMinuteAfterASecond(engine::TaskScheduler::Of(world), minutes).Forget();
}

void AnalyticsManager::RaiseUnlockEvent(const std::string& contentId, ChangeCondition unlockCondition) {
    // The game:: prefix is required: inside the class, the member ToString for car upgrades hides
    // the namespace overloads.
    Send("unlock", contentId, {Str(game::ToString(unlockCondition))});
}
void AnalyticsManager::RaiseUpgradeEvent(const std::string& contentId, int32_t level, ChangeCondition upgradeCondition) {
    Send("upgrade", contentId, {Int(level), Str(game::ToString(upgradeCondition))});
}
void AnalyticsManager::LocationStartEvent(const std::string& locationId) {
    Send("location_start", locationId, {SdkValue(false)});
}
void AnalyticsManager::LocationEndEvent(const std::string& locationId, LevelFinishedResult result) {
    Send("location_end", locationId, {Str(game::ToString(result))});
}
void AnalyticsManager::RaiseLevelStartEvent(const std::string& levelId) {
    // The caller supplies only the id; the flag and the two empty texts are constants that keep
    // the argument count at three.
    Send("level_start", levelId, {SdkValue(true), Str(""), Str("")});
}
void AnalyticsManager::RaiseLevelFinishedEvent(const std::string& levelId, LevelFinishedResult finishedResult) {
    // Only the first argument varies; the three empty texts hold the remaining positions.
    Send("level_finished", levelId, {Str(game::ToString(finishedResult)), Str(""), Str(""), Str("")});
}
void AnalyticsManager::RaiseTutoralEvent(const std::string& stepName, int32_t stepNum) {
    Send("tutorial", stepName, {Int(stepNum)});
}
void AnalyticsManager::RaiseTransactionEvent(const std::string& type, const std::string& detail,
                                             const std::string& content, int32_t softC, int32_t softTotal,
                                             int32_t hardC, int32_t hardTotal, const std::string& contentLevel) {
    // The type serves as the event id and the other seven values follow as arguments in parameter
    // order, with contentLevel last, after both currencies' change and total.
    Send("transaction", type,
         {SdkValue(detail), SdkValue(content), Int(softC), Int(softTotal), Int(hardC), Int(hardTotal),
          SdkValue(contentLevel)});
}
void AnalyticsManager::RaiseAdOfferEvent(AdRewardType adRewardType) {
    // The reward's name is the id itself, spelled exactly like the placement used when such an ad
    // is shown.
    Send("ad_offer", game::ToString(adRewardType));
}
void AnalyticsManager::RaiseConsumableEvent(const std::string& consumableId) { Send("consumable", consumableId); }
void AnalyticsManager::RaiseRateUsEvent(int32_t stars) { Send("rate_us", "", {Int(stars)}); }
void AnalyticsManager::RaiseEvent(const std::string& eventName,
                                  const std::vector<std::pair<std::string, std::string>>& parameters) {
    std::vector<SdkValue> args;
    // Flattens the pairs into alternating names and values: {a, 1} and {b, 2} become a, 1, b, 2.
    // Order and repeated names are kept, so the receiver has to read the list in twos.
    for (auto& [k, v] : parameters) {
        args.emplace_back(k);
        args.emplace_back(v);
    }
    Send("custom_event", eventName, std::move(args));
}
void AnalyticsManager::SetUserProperty(const std::string& name, const std::string& property) {
    Send("user_property", name, {SdkValue(property)});
}

} // namespace game
