#pragma once
// Records of the user document: one wallet entry, one bought player skin.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "game/common/ECurrencyType.h"

namespace game {

struct CurrencyData {
    ECurrencyType currencyType = ECurrencyType::Coin; // "CT", as its number
    int32_t amount = 0;                               // "A", never below 0

    CurrencyData() = default;
    CurrencyData(ECurrencyType type, int32_t defaultAmount) : currencyType(type), amount(defaultAmount) {}

    ECurrencyType CurrencyType() const { return currencyType; }
    int32_t Amount() const { return amount; }

    // 0 changes nothing. Otherwise the balance becomes max(0, balance + amount);
    // it also stops at the 32-bit maximum instead of wrapping into debt.
    bool AddCurrency(int32_t delta) {
        if (delta == 0) return false;
        int64_t next = static_cast<int64_t>(amount) + delta;
        amount = static_cast<int32_t>(std::clamp<int64_t>(next, 0, std::numeric_limits<int32_t>::max()));
        return true;
    }
    bool operator==(const CurrencyData&) const = default;
};

struct SkinUnlockData {
    std::string name; // written as both "N" and "Name"; "N" wins when reading

    SkinUnlockData() = default;
    explicit SkinUnlockData(std::string skinName) : name(std::move(skinName)) {}
    const std::string& Name() const { return name; }
    bool operator==(const SkinUnlockData&) const = default;
};

} // namespace game
