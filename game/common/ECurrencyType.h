#pragma once
// The wallet's currencies. The numbers are written into save files ("CT"), the
// names are the wallet's dictionary keys: never renumber or rename them.
#include <cstdint>

#include "engine/content/FieldVisitor.h"

namespace game {

enum class ECurrencyType : int32_t { Coin = 0, Gem = 1 };

inline const char* CurrencyTypeName(ECurrencyType type) {
    switch (type) {
    case ECurrencyType::Coin: return "Coin";
    case ECurrencyType::Gem: return "Gem";
    }
    return "";
}

} // namespace game

template <> struct engine::EnumInfo<game::ECurrencyType> {
    static constexpr const char* names[] = {"Coin", "Gem"};
    static constexpr int32_t values[] = {0, 1};
};
