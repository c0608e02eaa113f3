#pragma once
// Who a character is; collectors report it so items know whom they fly to.
// Lives with the inventories because the digging world needs it before the
// vehicle module exists.
#include <cstdint>

namespace game {

enum class ECharacterType : int32_t {
    PlayerCar = 0,
    PlayerCharacter = 1,
    Bot = 2,
};

} // namespace game
