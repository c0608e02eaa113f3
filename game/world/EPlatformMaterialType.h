#pragma once
// Material of a platform layer. The numbers are stored in configuration files,
// so they never change (DirtDark came late, hence 11).
#include <cstdint>

#include "engine/content/FieldVisitor.h"

namespace game {

enum class EPlatformMaterialType : int32_t {
    Grass = 0,
    Dirt = 1,
    Rock = 2,
    Gold = 3,
    Crystal = 4,
    DirtDark = 11,
};

} // namespace game

template <> struct engine::EnumInfo<game::EPlatformMaterialType> {
    static constexpr const char* names[] = {"Grass", "Dirt", "Rock", "Gold", "Crystal", "DirtDark"};
    static constexpr int32_t values[] = {0, 1, 2, 3, 4, 11};
};
