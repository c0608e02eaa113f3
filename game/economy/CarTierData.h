#pragma once
// The drill car's four upgrade tables. Row index = tier (0 first); lookups clamp
// the tier into the table, so a tier past the end reads the last row.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/content/FieldVisitor.h"

namespace game {

struct TierData {
    float RealVal = 0;   // what gameplay uses: speed multiplier, trunk capacity, coins per unit
    float VisualVal = 0; // what the upgrade window shows
    int32_t Price = 0;   // base price; the upgrade window multiplies it by (island + 1)

    TierData() = default;
    TierData(float realVal, float visualVal, int32_t price) : RealVal(realVal), VisualVal(visualVal), Price(price) {}

    void DescribeFields(engine::FieldVisitor& f) {
        f("RealVal", RealVal);
        f("VisualVal", VisualVal);
        f("Price", Price);
    }
    bool operator==(const TierData&) const = default;
};

// Row `tier` of a table, clamped; an empty table (a configuration error) gives a zero row.
inline TierData ClampedTier(const std::vector<TierData>& table, int32_t tier) {
    if (table.empty()) return {};
    size_t i = static_cast<size_t>(std::clamp<int32_t>(tier, 0, static_cast<int32_t>(table.size()) - 1));
    return table[i];
}

struct CarTierData {
    std::vector<TierData> speedData;
    std::vector<TierData> capacityData;
    std::vector<TierData> powerData; // acts through the tier number; RealVal unused
    std::vector<TierData> coinsPerUnitData;

    const std::vector<TierData>& SpeedData() const { return speedData; }
    const std::vector<TierData>& CapacityData() const { return capacityData; }
    const std::vector<TierData>& PowerData() const { return powerData; }
    const std::vector<TierData>& CoinsPerUnitData() const { return coinsPerUnitData; }

    TierData GetSpeedBy(int32_t tier) const { return ClampedTier(speedData, tier); }
    TierData GetCapacityBy(int32_t tier) const { return ClampedTier(capacityData, tier); }
    TierData GetPowerBy(int32_t tier) const { return ClampedTier(powerData, tier); }
    TierData GetCoinsPerUnitBy(int32_t tier) const { return ClampedTier(coinsPerUnitData, tier); }

    void DescribeFields(engine::FieldVisitor& f) {
        f("speedData", speedData);
        f("capacityData", capacityData);
        f("powerData", powerData);
        f("coinsPerUnitData", coinsPerUnitData);
    }
};

} // namespace game
