/*
 * Converts the analytics enums to the text sent to the SDK and gives empty text for numbers
 * outside an enum. The reward names also serve the opposite direction, since
 * AdsManager::RewardTypeOf searches them to turn a placement back into a value.
 */
#include "game/services/AnalyticsEnums.h"

namespace game {

const char* ToString(InterstitialTypes v) {
    switch (v) {
    case InterstitialTypes::game: return "game";
    case InterstitialTypes::menu: return "menu";
    }
    return "";
}

const char* ToString(AdRewardType v) {
    // Indexed by the enum's number: slot 7 holds "coins_2", which is coins_2 = 7. A new member
    // needs its text at the matching position, or later names shift.
    static const char* const names[] = {
        "revive",         "multiply",      "skin",           "skin_1",        "skin_2",
        "skin_3",         "coins_1",       "coins_2",        "coins_3",       "bonus_level",
        "upgrade_attack", "upgrade_def",   "upgrade_speed",  "upgrade_spawn", "upgrade_hp",
        "upgrade_income", "other",         "win_screen_coinsx2", "lab_upgrade", "win_screen_getSkin",
        "daily_claimx3",  "daily_restore", "daily",          "milestone",
    };
    auto i = static_cast<int32_t>(v);
    // The bound follows the table's size. With 24 names, 0 to 23 are valid, while -1 and 24 give
    // empty text.
    return i >= 0 && i < static_cast<int32_t>(sizeof names / sizeof *names) ? names[i] : "";
}

const char* ToString(ChangeCondition v) {
    switch (v) {
    case ChangeCondition::milestone: return "milestone";
    case ChangeCondition::buy: return "buy";
    case ChangeCondition::ad_watch: return "ad_watch";
    }
    return "";
}

const char* ToString(LevelFinishedResult v) {
    switch (v) {
    case LevelFinishedResult::win: return "win";
    case LevelFinishedResult::lose: return "lose";
    case LevelFinishedResult::manual_restart: return "manual_restart";
    }
    return "";
}

} // namespace game
