#pragma once
// What a dropped item and the factory see of whoever collects resources: the
// drill car, a worker bot, the pot.
#include "engine/core/Math.h"
#include "game/world/inventory/ECharacterType.h"

namespace engine {
class Node;
}

namespace game {

class AInventory;
class Trunk3DGrid;

class IInventoryCollector {
public:
    virtual ~IInventoryCollector() = default;
    // World position of the slot the next collected item goes to.
    virtual engine::Vec3 GetFreeTrunkPosition() = 0;
    virtual AInventory& GetInventory() = 0;
    virtual engine::Node& GetTransform() = 0;
    // Collected items become children of this node (the trunk grid's).
    virtual engine::Node& GetTrunkTransform() = 0;
    virtual engine::Node& GetSeatTransform() = 0;
    virtual Trunk3DGrid& Get3DGrid() = 0;
    virtual ECharacterType CharacterType() const = 0;
};

} // namespace game
