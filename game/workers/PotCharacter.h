/*
 * Declares a character that joins the shared character base with the inventory collector
 * interface. Scene references are public plain pointers filled through DescribeFields, while
 * walking state is private. The node ids are not stored: they are read from the current and target
 * nodes on each call.
 */
#pragma once
// A character with the worker bot's data layout and no behaviour of its own:
// nothing in the game creates one. It answers as a bot-type collector; the
// transforms it has none of raise "not implemented".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/vehicle/character/BaseCharacter.h"
#include "game/vehicle/character/BaseMovementComponent.h"
#include "game/vehicle/character/MovementComponentData.h"
#include "game/workers/BotAnimationComponent.h"
#include "game/workers/EAiState.h"
#include "game/world/inventory/IInventoryCollector.h"

namespace game {

class AInventory;
class GameConfig;
class LevelPathData;
class PathNode;
class PathWalker;
class Platform;
class PlatformsController;
struct BotProgressionData;
struct BotProgressionUpdatedSignal;
namespace aStar {
// A declaration is enough for the unique_ptr below as long as the destructor stays out of this
// header.
class Graph;
}

class PotCharacter
    : public BaseCharacter<BaseMovementComponent<BaseMovementComponentData>, BaseMovementComponentData,
                           BotAnimationComponent>,
      public IInventoryCollector {
public:
    PotCharacter();
    ~PotCharacter() override;

    // These pointers are not owned; the destructor leaves their targets alone.
    LevelPathData* _pathData = nullptr;
    PlatformsController* _platformController = nullptr;
    Trunk3DGrid* _trunkTrunk3DGrid = nullptr;
    AInventory* _inventory = nullptr;
    BotAnimationComponent* animationComponent = nullptr;

    // An empty id means no node is set. Otherwise the reference is to the node's own text, so it
    // lives no longer than that node and changes with its id.
    const std::string& _currentNodeId() const;
    const std::string& _targetNodeId() const;

    // Needs _inventory to be set, as a reference cannot express "none"; GetFreeTrunkPosition does
    // accept a missing one.
    AInventory& GetInventory() override { return *_inventory; }
    ECharacterType CharacterType() const override { return ECharacterType::Bot; }
    engine::Vec3 GetFreeTrunkPosition() override;
    engine::Node& GetTransform() override;
    engine::Node& GetTrunkTransform() override;
    engine::Node& GetSeatTransform() override;
    Trunk3DGrid& Get3DGrid() override;

    // Both progression calls accept their argument and change nothing.
    void ProcessProgressionUpdated(const BotProgressionUpdatedSignal&) {}
    void UpdateProgression(const BotProgressionData&) {}

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;

private:
    const GameConfig* gameConfig = nullptr;
    std::string _name;
    // Owned here, as is _graph. Members are destroyed in reverse order, so the graph goes before
    // the walker, and a walker's destructor must not use its graph.
    std::unique_ptr<PathWalker> _walker;
    const std::vector<PathNode*>* _nodes = nullptr;
    std::unique_ptr<aStar::Graph> _graph;
    // Null until set; _currentNodeId() and _targetNodeId() test for that.
    PathNode* _currentNodeData = nullptr;
    PathNode* _nextNodeData = nullptr;
    PathNode* _targetNodeData = nullptr;
    float _chaseDistance = 4.0f;
    float _chaseSpeed = 8.0f;
    engine::Vec3 _chasePosition{0, 0, 0};
    EAiState _state = EAiState::Spawn;
    Platform* _targetPlatform = nullptr;
    float _digTimeout = 0.5f;
    float _digTimer = 0;
};

} // namespace game
