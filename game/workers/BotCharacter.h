#pragma once
// A hired worker that mines on its own. A PathWalker runs along the island's
// way points at a fixed speed and gives a point; the bot's body chases that
// point at the bot's own speed and pauses the walker when it lags. The cycle:
// from the "Office" node down the ladders to the layer being dug, walk at and
// break its platforms, let the items fly into the trunk until it is full, climb
// back, walk to "Fabric", wait while the factory empties the trunk, start over.
// The saved tier sets the walking speed and the trunk capacity.
//
// Created by CreateWorkerBot (WorkerBots.h), never placed in a scene by hand.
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
#include "engine/signals/Connection.h"

namespace game {

class AInventory;
class GameConfig;
class GameDataModel;
class LevelPathData;
class PathNode;
class PathWalker;
class Platform;
class PlatformsController;
class Trunk3DGrid;
struct BotProgressionData;
struct BotProgressionUpdatedSignal;
struct BotTierData;
namespace aStar {
class Graph;
}

class BotCharacter
    : public BaseCharacter<BaseMovementComponent<BaseMovementComponentData>, BaseMovementComponentData,
                           BotAnimationComponent>,
      public IInventoryCollector {
public:
    static constexpr float kWalkerSpeed = 16.0f;

    BotCharacter();
    ~BotCharacter() override;

    // ---- Editor-set ---------------------------------------------------------------
    Trunk3DGrid* _trunkTrunk3DGrid = nullptr;
    AInventory* _inventory = nullptr;
    BotAnimationComponent* animationComponent = nullptr;
    float _chaseDistance = 4.0f;
    float _ladderFixDistance = 0.2f;
    float _digTimeout = 0.5f;
    // One look per tier (a badge, a lamp); the one for the bot's tier is shown.
    std::vector<engine::Node*> _tierLooks;

    // ---- Set up by the level controller ---------------------------------------
    void SetBotData(const BotProgressionData& data);
    void UpdateProgression(const BotProgressionData& data);
    // The island's way points; otherwise the current level controller's.
    void SetPathData(const LevelPathData* pathData);

    virtual void ChangeSpeed(int speedTier);
    virtual void ChangeCapacity(int capacityTier);
    virtual void ProcessTriggerPlatform(Platform& platform);

    // ---- Queries ---------------------------------------------------------------
    const std::string& Name() const { return _name; }
    EAiState State() const { return _state; }
    float ChaseSpeed() const { return _chaseSpeed; }
    float DigTimer() const { return _digTimer; }
    const engine::Vec3& ChasePosition() const { return _chasePosition; }
    Platform* TargetPlatform() const { return _targetPlatform; }
    const PathWalker* Walker() const { return _walker.get(); }
    const PathNode* CurrentNode() const { return _currentNodeData; }
    const PathNode* NextNode() const { return _nextNodeData; }
    const PathNode* TargetNode() const { return _targetNodeData; }
    const std::string& _currentNodeId() const;
    const std::string& _targetNodeId() const;
    PlatformsController* _platformsController() const;
    const LevelPathData* _pathData() const;
    // Stopped for good after a fault (one error was logged); waits where it stands.
    bool IsHalted() const { return _halted; }

    // Throw std::runtime_error "No data for node with id \"<id>\"" for an id of no node.
    void SetCurrentNode(const std::string& id);
    void SetNextNode(const std::string& id);
    void SetTargetNode(const std::string& id);
    PathNode* FindOfficeNode() const;
    PathNode* FindFabricNode() const;
    // The lower (or, with upDir, upper) end of the first ladder segment of the
    // node list that spans height y; null when none does.
    PathNode* FindLadderNode(float y, bool upDir) const;
    Platform* FindCurrentLayerRandomPlatform();
    Platform* FindCurrentLayerPlatform();
    std::string FindNewTarget(const std::vector<PathNode*>& nodes, const std::string& currentNode);
    void GoToRandomNode();
    void PathComplete() {}
    bool IsOnLadder() const;
    ELadderMovement GetLadderDirection() const;
    bool IsMoveOnLadderComplete() const;

    // ---- IInventoryCollector ----------------------------------------------------
    engine::Vec3 GetFreeTrunkPosition() override;
    AInventory& GetInventory() override { return *_inventory; }
    engine::Node& GetTransform() override { return GetNode(); }
    engine::Node& GetTrunkTransform() override;
    engine::Node& GetSeatTransform() override { return GetNode(); }
    Trunk3DGrid& Get3DGrid() override { return *_trunkTrunk3DGrid; }
    ECharacterType CharacterType() const override { return ECharacterType::Bot; }

    // ---- Engine hooks -------------------------------------------------------------
    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

protected:
    void VirtualAwake() override;
    void VirtualDestroy() override;
    virtual void SetLadderOrientation();
    virtual void SetChaseOrientation(const engine::Quat& prev, const engine::Quat& current);

    float FrameTime() const;
    // The tier record for the bot's name with at least one tier; null otherwise.
    const BotTierData* TierRecord() const;
    // One error naming the bot, the island and what is missing, then no more.
    void ReportOnce(const std::string& what);
    std::string IslandName() const;

    GameDataModel* _gameDataModel = nullptr;
    const GameConfig* gameConfig = nullptr;
    std::string _name;
    std::unique_ptr<PathWalker> _walker;
    const std::vector<PathNode*>* _nodes = nullptr;
    std::unique_ptr<aStar::Graph> _graph;
    PathNode* _currentNodeData = nullptr;
    PathNode* _nextNodeData = nullptr;
    PathNode* _targetNodeData = nullptr;
    float _chaseSpeed = 8.0f;
    engine::Vec3 _chasePosition{0, 0, 0};
    EAiState _state = EAiState::Spawn;
    Platform* _targetPlatform = nullptr;
    float _digTimer = 0;

private:
    void FrameLogic(float dt);
    void StateLogic();
    void SpawnLogic();
    void ResourceNavigationLogic();
    void ResourceMiningLogic();
    void FabricUnloadingLogic();
    void FactoryRoute();
    void WalkFrom(const std::string& nodeId);
    bool HeadForRandomPlatform(); // Spawn and FabricUnloading: a new ladder target
    bool IsTargetPlatformUnusable() const;
    void CalcChasePosition(bool reached);
    void MakeMove(bool ladderFixation, float dt);
    void BuildGraph();
    void ShowTierLook(int tier);
    PathNode* FindNode(const std::string& id) const;
    PathNode& RequireNode(const std::string& id) const;
    void ProcessProgressionUpdated(const BotProgressionUpdatedSignal& signal);

    const LevelPathData* _explicitPathData = nullptr;
    const LevelPathData* _graphFrom = nullptr;
    engine::ScopedConnection _progressionUpdated;
    bool _halted = false;
    // Set by SetBotData: a bot placed by hand (a showcase scene) stands still.
    bool _hasData = false;
    std::vector<std::string> _reported;
};

} // namespace game
