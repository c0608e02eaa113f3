#pragma once
// Small per-island records of the progression document. They are shared with
// signals, the car, the hire window and the upgrade window, so they stay plain
// and header-only. JSON keys are given next to each field; the writer in
// ProgressionSaveModel.cpp emits them in exactly this order.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/content/FieldVisitor.h"

namespace game {

// One-off rewards of an island, earned by depth. Saved as dictionary keys by name.
enum class ELevelProgressionReward : int32_t { Coins = 0, Gems = 1, UnlockStatue = 2 };
inline constexpr int32_t kLevelProgressionRewardCount = 3;

inline const char* LevelProgressionRewardName(ELevelProgressionReward reward) {
    switch (reward) {
    case ELevelProgressionReward::Coins: return "Coins";
    case ELevelProgressionReward::Gems: return "Gems";
    case ELevelProgressionReward::UnlockStatue: return "UnlockStatue";
    }
    return "";
}

// A buy-zone building of one island.
struct BuildingProgressionData {
    int32_t buyZoneCoinsSpend = 0; // "BuyZone_CoinsSpend"
    bool isUnlocked = false;       // "IsUnlocked"
    bool isBought = false;         // "IsBought"

    int32_t BuyZoneCoinsSpend() const { return buyZoneCoinsSpend; }
    bool IsUnlocked() const { return isUnlocked; }
    bool IsBought() const { return isBought; }

    void IncrementBuyZoneSpendCoins() { ++buyZoneCoinsSpend; }
    bool SetUnlocked() {
        if (isUnlocked) return false;
        isUnlocked = true;
        return true;
    }
    bool SetBought() {
        if (isBought) return false;
        isBought = true;
        return true;
    }
    bool operator==(const BuildingProgressionData&) const = default;
};

// The monument also counts the resources fed into it; written first ("ResourcesSpend").
struct MonumentProgressionData : BuildingProgressionData {
    int32_t resourcesSpend = 0;

    int32_t ResourcesSpend() const { return resourcesSpend; }
    void IncrementResourcesSpend() { ++resourcesSpend; }
    bool operator==(const MonumentProgressionData&) const = default;
};

// The drill car's upgrade tiers on one island; 0 is the first tier.
struct CarProgressionData {
    int32_t SpeedTier = 0;        // "ST"
    int32_t PowerTier = 0;        // "PT"
    int32_t CapacityTier = 0;     // "CT"
    int32_t CostsPerUnitTier = 0; // "CPUT": the money tier paid at the factory

    // Copies all four tiers; true when any differed.
    bool Update(const CarProgressionData& newCarData) {
        bool changed = !(*this == newCarData);
        *this = newCarData;
        return changed;
    }
    bool operator==(const CarProgressionData&) const = default;
};

// One hired worker bot; `Name` is its identity within the island.
struct BotProgressionData {
    // The tier of a record kept for a bot that is not hired (yet).
    static constexpr int32_t kNotHired = -1;

    std::string Name; // "N"
    int32_t Tier = 0; // "T"

    // A hired bot works on its island and its card offers the next level; a
    // record below the first tier (kNotHired) is neither: no bot is created
    // for it, and its card offers the hire.
    bool IsHired() const { return Tier >= 0; }

    BotProgressionData() = default;
    BotProgressionData(std::string name, int32_t tier) : Name(std::move(name)), Tier(tier) {}

    // Copies name and tier; true when the tier differed. A stored bot never
    // changes identity: that would silently re-skin another bot's progress.
    bool Update(const BotProgressionData& newData) {
        if (!Name.empty() && Name != newData.Name) throw std::logic_error("Can not change bot Name!");
        bool changed = Tier != newData.Tier;
        Name = newData.Name;
        Tier = newData.Tier;
        return changed;
    }
    bool operator==(const BotProgressionData&) const = default;
};

} // namespace game

template <> struct engine::EnumInfo<game::ELevelProgressionReward> {
    static constexpr const char* names[] = {"Coins", "Gems", "UnlockStatue"};
    static constexpr int32_t values[] = {0, 1, 2};
};
