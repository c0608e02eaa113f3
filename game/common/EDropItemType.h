#pragma once
// Kind of item a platform carries. Stored by number in configuration files.
#include <cstdint>

#include "engine/content/FieldVisitor.h"

namespace game {

enum class EDropItemType : int32_t {
    Default = 0,
    None = 1, // the platform carries nothing
    Crystal = 2,
    Coin = 3,
    RewardItem = 4,
};

} // namespace game

template <> struct engine::EnumInfo<game::EDropItemType> {
    static constexpr const char* names[] = {"Default", "None", "Crystal", "Coin", "RewardItem"};
    static constexpr int32_t values[] = {0, 1, 2, 3, 4};
};
