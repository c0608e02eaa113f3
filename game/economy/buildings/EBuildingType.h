#pragma once
// The buildings of an island, and the states an island's buildings pass through
// (LOCKED -> UNLOCKED -> BOUGHT, only forward). NOT_BOUGHT tags scene objects
// that stay until the building is bought, whether it is unlocked or not.
#include <cstdint>

#include "engine/content/FieldVisitor.h"

namespace game {

enum class EBuildingType : int32_t { FACTORY = 0, UPDATES = 1, OFFICE = 2, MONUMENT = 3 };

enum class EEnvironmentObjectState : int32_t { LOCKED = 0, UNLOCKED = 1, BOUGHT = 2, NOT_BOUGHT = 3 };

} // namespace game

template <> struct engine::EnumInfo<game::EBuildingType> {
    static constexpr const char* names[] = {"FACTORY", "UPDATES", "OFFICE", "MONUMENT"};
    static constexpr int32_t values[] = {0, 1, 2, 3};
};

template <> struct engine::EnumInfo<game::EEnvironmentObjectState> {
    static constexpr const char* names[] = {"LOCKED", "UNLOCKED", "BOUGHT", "NOT_BOUGHT"};
    static constexpr int32_t values[] = {0, 1, 2, 3};
};
