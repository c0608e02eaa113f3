/*
 * Supplies the data hookup and the collector answers of PotCharacter. References come from
 * DescribeFields and the config from Inject; the free trunk position is worked out from the grid
 * and the inventory count, while the remaining scene getters throw.
 */
#include "game/workers/PotCharacter.h"

#include <stdexcept>

#include "engine/di/Resolver.h"
#include "game/economy/GameConfig.h"
#include "game/workers/AStar.h"
#include "game/workers/LevelPathData.h"
#include "game/workers/PathNode.h"
#include "game/workers/PathWalker.h"
#include "game/world/PlatformsController.h"
#include "game/world/inventory/AInventory.h"
#include "game/world/inventory/Trunk3DGrid.h"

namespace game {

namespace {
// The id getters return references, so the "no node" answer needs a string that outlives the call.
const std::string kNoId;
// Being noreturn lets the getters below return references without a return statement.
[[noreturn]] void NotImplemented(const char* what) {
    throw std::logic_error(std::string("PotCharacter::") + what + " is not implemented");
}
} // namespace

// Constructor and destructor are defined here because the unique_ptr members need the full
// PathWalker and Graph types, which the header only declares.
PotCharacter::PotCharacter() = default;
PotCharacter::~PotCharacter() = default;

void PotCharacter::Inject(engine::Resolver& r) {
    BaseCharacter::Inject(r);
    gameConfig = r.TryResolve<GameConfig>();
}

void PotCharacter::DescribeFields(engine::FieldVisitor& f) {
    BaseCharacter::DescribeFields(f);
    f("pathData", _pathData);
    f("platformController", _platformController);
    f("trunkTrunk3DGrid", _trunkTrunk3DGrid);
    f("inventory", _inventory);
    f("animationComponent", animationComponent);
}

const std::string& PotCharacter::_currentNodeId() const { return _currentNodeData ? _currentNodeData->Id() : kNoId; }
const std::string& PotCharacter::_targetNodeId() const { return _targetNodeData ? _targetNodeData->Id() : kNoId; }

engine::Vec3 PotCharacter::GetFreeTrunkPosition() {
    if (!_trunkTrunk3DGrid) NotImplemented("GetFreeTrunkPosition without a trunk grid");
    // The number of items held serves as the slot index: 5 items ask for slot 5, and no inventory
    // asks for slot 0.
    return _trunkTrunk3DGrid->GetTargetPosition(_inventory ? _inventory->Count() : 0);
}
engine::Node& PotCharacter::GetTransform() { NotImplemented("GetTransform"); }
engine::Node& PotCharacter::GetTrunkTransform() { NotImplemented("GetTrunkTransform"); }
engine::Node& PotCharacter::GetSeatTransform() { NotImplemented("GetSeatTransform"); }
Trunk3DGrid& PotCharacter::Get3DGrid() { NotImplemented("Get3DGrid"); }

} // namespace game
