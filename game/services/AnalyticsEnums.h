#pragma once
// Enumerations sent to the publisher SDK. Their member names are wire text (ad
// placements, event arguments): keep the spelling and the numbers.
#include <cstdint>

namespace game {

enum class InterstitialTypes : int32_t { game = 0, menu = 1 };

enum class AdRewardType : int32_t {
    revive = 0, multiply = 1, skin = 2, skin_1 = 3, skin_2 = 4, skin_3 = 5, coins_1 = 6, coins_2 = 7,
    coins_3 = 8, bonus_level = 9, upgrade_attack = 10, upgrade_def = 11, upgrade_speed = 12,
    upgrade_spawn = 13, upgrade_hp = 14, upgrade_income = 15, other = 16, win_screen_coinsx2 = 17,
    lab_upgrade = 18, win_screen_getSkin = 19, daily_claimx3 = 20, daily_restore = 21, daily = 22,
    milestone = 23,
};

// Why something was unlocked or upgraded.
enum class ChangeCondition : int32_t { milestone = 0, buy = 1, ad_watch = 2 };

enum class LevelFinishedResult : int32_t { win = 0, lose = 1, manual_restart = 2 };

const char* ToString(InterstitialTypes v);
const char* ToString(AdRewardType v);
const char* ToString(ChangeCondition v);
const char* ToString(LevelFinishedResult v);

} // namespace game
