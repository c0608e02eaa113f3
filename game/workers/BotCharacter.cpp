/*
 * Sets the bot up and answers the questions its per-frame logic asks about nodes, ladders and
 * platforms. Path data is turned into a graph, and new path data sends the bot back to the Spawn
 * state. Progression data, given directly or by signal, is filtered by the bot's name and turned
 * into walking speed, tier look and trunk capacity. Trigger contacts break platforms or offer
 * items to the inventory. A dig starts _digTimer here, and the movement code counts it down and
 * stands still meanwhile.
 */
#include "game/workers/BotCharacter.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/signals/SignalBus.h"
#include "game/core/GameDataModel.h"
#include "game/core/ILevelController.h"
#include "game/core/loading/ILevelData.h"
#include "game/economy/GameConfig.h"
#include "game/save/SaveSignals.h"
#include "game/workers/LevelPathData.h"
#include "game/workers/PathNode.h"
#include "game/workers/PathWalker.h"
#include "game/world/Platform.h"
#include "game/world/PlatformsController.h"
#include "game/world/drop/ResourceDropItem.h"
#include "game/world/inventory/AInventory.h"
#include "game/world/inventory/Trunk3DGrid.h"

namespace game {

namespace {
// The id getters return references, so a missing node needs a string that outlives the call.
const std::string kNoId;
} // namespace

BotCharacter::BotCharacter() = default;
BotCharacter::~BotCharacter() = default;

void BotCharacter::Inject(engine::Resolver& r) {
    BaseCharacter::Inject(r);
    // Either pointer may be null afterwards; _pathData, _platformsController and TierRecord check
    // before using them.
    _gameDataModel = r.TryResolve<GameDataModel>();
    gameConfig = r.TryResolve<GameConfig>();
}

void BotCharacter::DescribeFields(engine::FieldVisitor& f) {
    BaseCharacter::DescribeFields(f);
    f("trunkTrunk3DGrid", _trunkTrunk3DGrid);
    f("inventory", _inventory);
    f("animationComponent", animationComponent);
    f("chaseDistance", _chaseDistance);
    f("ladderFixDistance", _ladderFixDistance);
    f("digTimeout", _digTimeout);
    f("tierLooks", _tierLooks);
}

// ---- Life ---------------------------------------------------------------------

void BotCharacter::VirtualAwake() {
    // The component may be set under either name. Each fills the other, so the base class and the
    // bot drive the same one.
    if (!animationComponent) animationComponent = baseAnimationComponent;
    if (!baseAnimationComponent) baseAnimationComponent = animationComponent;
    if (signalBus && !_progressionUpdated)
        _progressionUpdated = signalBus->Subscribe<BotProgressionUpdatedSignal>(this, &BotCharacter::ProcessProgressionUpdated);
    // There may be no path data yet; FrameLogic then tries again each frame.
    BuildGraph();
    if (animationComponent) animationComponent->SetRunningIfChanged(true);
    BaseCharacter::VirtualAwake();
}

void BotCharacter::VirtualDestroy() {
    _progressionUpdated.Disconnect();
    BaseCharacter::VirtualDestroy();
}

void BotCharacter::SetPathData(const LevelPathData* pathData) {
    _explicitPathData = pathData;
    BuildGraph();
}

void BotCharacter::BuildGraph() {
    const LevelPathData* data = _pathData();
    // Keeps the graph, the walker and the current state when the same data is set again.
    if (data == _graphFrom && _graph) return;
    _graphFrom = data;
    // The walker was made on the old graph and the node pointers come from the old list, so all of
    // them are dropped before the graph is replaced. Spawn then puts the bot at the new office.
    _walker.reset();
    _currentNodeData = _nextNodeData = _targetNodeData = nullptr;
    _state = EAiState::Spawn;
    if (!data) {
        _nodes = nullptr;
        _graph.reset();
        return;
    }
    _nodes = &data->GetPathNodesData();
    _graph = std::make_unique<aStar::Graph>(data->GetGraphNavigationNodes());
}

// ---- Progression ----------------------------------------------------------------

void BotCharacter::SetBotData(const BotProgressionData& data) {
    // The name has to be set first: UpdateProgression ignores data for another name, and
    // TierRecord searches by it.
    _name = data.Name;
    _hasData = true;
    UpdateProgression(data);
}

void BotCharacter::UpdateProgression(const BotProgressionData& data) {
    // A progression signal may be about another bot.
    if (data.Name != _name) return;
    ChangeSpeed(data.Tier);
    ChangeCapacity(data.Tier);
}

void BotCharacter::ProcessProgressionUpdated(const BotProgressionUpdatedSignal& signal) {
    UpdateProgression(signal.ProgressionData);
}

const BotTierData* BotCharacter::TierRecord() const {
    if (!gameConfig) return nullptr;
    // The first record with the name decides: if it has no tiers the answer is null, even if a
    // later record has some.
    for (const BotTierData& record : gameConfig->BotsTierData())
        if (record.botName == _name) return record.upgradeData.empty() ? nullptr : &record;
    return nullptr;
}

void BotCharacter::ChangeSpeed(int speedTier) {
    const BotTierData* record = TierRecord();
    if (!record) {
        ReportOnce("no tier record in the game configuration's botsTierData; walking at the default speed");
        return;
    }
    const float r = record->GetSpeedBy(speedTier).RealVal;
    // A value of 4 gives speed 5, and each further unit adds 0.15: a value of 14 gives (10 * 0.03
    // + 1) * 5 = 6.5.
    _chaseSpeed = ((r - 4.0f) * 0.03f + 1.0f) * 5.0f;
    ShowTierLook(speedTier);
}

void BotCharacter::ChangeCapacity(int capacityTier) {
    const BotTierData* record = TierRecord();
    // A missing record is passed over silently here because UpdateProgression calls ChangeSpeed
    // first, which reports it.
    if (!record || !_inventory) return;
    // Rounded down, so 7.9 holds 7 items.
    _inventory->SetCapacity(static_cast<int>(std::floor(record->GetCapacityBy(capacityTier).RealVal)));
}

void BotCharacter::ShowTierLook(int tier) {
    if (_tierLooks.empty()) return;
    // Tiers beyond the list show the last look: with three looks, tier 5 shows index 2. Negative
    // tiers show the first.
    const int shown = std::clamp(tier, 0, static_cast<int>(_tierLooks.size()) - 1);
    for (size_t i = 0; i < _tierLooks.size(); ++i)
        if (_tierLooks[i]) _tierLooks[i]->SetActive(static_cast<int>(i) == shown);
}

// ---- Look-ups ---------------------------------------------------------------------

const LevelPathData* BotCharacter::_pathData() const {
    if (_explicitPathData) return _explicitPathData;
    ILevelController* level = _gameDataModel ? _gameDataModel->CurrentLevelController() : nullptr;
    return level ? level->GetPathData() : nullptr;
}

PlatformsController* BotCharacter::_platformsController() const {
    ILevelController* level = _gameDataModel ? _gameDataModel->CurrentLevelController() : nullptr;
    ILevelData* data = level ? level->LevelData() : nullptr;
    return data ? data->GetPlatformsController() : nullptr;
}

const std::string& BotCharacter::_currentNodeId() const { return _currentNodeData ? _currentNodeData->Id() : kNoId; }
const std::string& BotCharacter::_targetNodeId() const { return _targetNodeData ? _targetNodeData->Id() : kNoId; }

PathNode* BotCharacter::FindNode(const std::string& id) const {
    if (!_nodes) return nullptr;
    for (PathNode* node : *_nodes)
        if (node && node->Id() == id) return node;
    return nullptr;
}

PathNode& BotCharacter::RequireNode(const std::string& id) const {
    if (PathNode* node = FindNode(id)) return *node;
    // Inside Update this is caught and halts the bot; a caller from elsewhere has to handle it.
    throw std::runtime_error("No data for node with id \"" + id + "\"");
}

void BotCharacter::SetCurrentNode(const std::string& id) { _currentNodeData = &RequireNode(id); }
void BotCharacter::SetNextNode(const std::string& id) { _nextNodeData = &RequireNode(id); }
void BotCharacter::SetTargetNode(const std::string& id) { _targetNodeData = &RequireNode(id); }

PathNode* BotCharacter::FindOfficeNode() const {
    if (_nodes)
        for (PathNode* node : *_nodes)
            if (node && node->VisibleId() == "Office") return node;
    return nullptr;
}

PathNode* BotCharacter::FindFabricNode() const {
    if (_nodes)
        for (PathNode* node : *_nodes)
            if (node && node->VisibleId() == "Fabric") return node;
    return nullptr;
}

PathNode* BotCharacter::FindLadderNode(float y, bool upDir) const {
    if (!_nodes || _nodes->size() < 2) return nullptr;
    // Only neighbours in the list form a segment, so the nodes of one ladder must stand next to
    // each other in height order. With nodes at 0, -5 and -10, height -7 falls in the second pair:
    // going up gives the node at -5, going down the one at -10. Both ends count as inside, so at
    // exactly -5 the first pair wins.
    for (size_t i = 0; i + 1 < _nodes->size(); ++i) {
        PathNode* first = (*_nodes)[i];
        PathNode* second = (*_nodes)[i + 1];
        if (!first || !second || !first->IsLadder() || first->LadderId() != second->LadderId()) continue;
        const float y1 = first->Position().y, y2 = second->Position().y;
        if (y1 <= y && y <= y2) return upDir ? second : first;
        if (y2 <= y && y <= y1) return upDir ? first : second;
    }
    return nullptr;
}

Platform* BotCharacter::FindCurrentLayerRandomPlatform() {
    // Cleared first, so a failed look-up leaves null and not a platform from an earlier layer. The
    // mining state reads that null as nothing left to dig.
    _targetPlatform = nullptr;
    PlatformsController* controller = _platformsController();
    if (!controller) return nullptr;
    const std::vector<Platform*>& platforms = controller->GetCurrentLayerPlatforms();
    if (platforms.empty()) return nullptr;
    // Range must leave out its upper bound here: with three platforms the valid indices are 0 to
    // 2.
    _targetPlatform = platforms[static_cast<size_t>(GetWorld().GetRandom().Range(0, static_cast<int>(platforms.size())))];
    return _targetPlatform;
}

Platform* BotCharacter::FindCurrentLayerPlatform() {
    PlatformsController* controller = _platformsController();
    _targetPlatform = controller && !controller->GetCurrentLayerPlatforms().empty()
                          ? controller->GetCurrentLayerPlatforms().front()
                          : nullptr;
    return _targetPlatform;
}

std::string BotCharacter::FindNewTarget(const std::vector<PathNode*>& nodes, const std::string& currentNode) {
    std::vector<PathNode*> others;
    for (PathNode* node : nodes)
        if (node && node->Id() != currentNode) others.push_back(node);
    // With no other node to choose, the current id comes back and the bot keeps its target.
    if (others.empty()) return currentNode;
    return others[static_cast<size_t>(GetWorld().GetRandom().Range(0, static_cast<int>(others.size())))]->Id();
}

void BotCharacter::GoToRandomNode() {
    if (!_nodes || !_walker) return;
    // The old target is left out of the draw, so the bot does not pick the place it was already
    // heading for.
    SetTargetNode(FindNewTarget(*_nodes, _targetNodeId()));
    _walker->TryChangePathTo(_targetNodeId());
}

bool BotCharacter::IsOnLadder() const {
    // Current and next are the same node right after spawning, which does not count as being on a
    // ladder. Comparing ladder ids keeps the walk from one ladder to another from counting either.
    return _currentNodeData && _nextNodeData && _currentNodeData != _nextNodeData && _currentNodeData->IsLadder() &&
           _nextNodeData->LadderId() == _currentNodeData->LadderId();
}

ELadderMovement BotCharacter::GetLadderDirection() const {
    if (!IsOnLadder()) return ELadderMovement::Unset;
    // Two nodes at equal height count as Down.
    return _currentNodeData->Position().y < _nextNodeData->Position().y ? ELadderMovement::Up : ELadderMovement::Down;
}

bool BotCharacter::IsMoveOnLadderComplete() const {
    if (!IsOnLadder()) return true;
    // Nodes passed on the way do not end the climb; only the last leg, towards the target, can.
    if (_nextNodeData != _targetNodeData) return false;
    const float y = GetNode().Position().y;
    switch (GetLadderDirection()) {
    case ELadderMovement::Up: return y >= _nextNodeData->Position().y;
    case ELadderMovement::Down:
        // The layer usually lies between two ladder nodes, so the descent may end early: on a leg
        // from -5 to -10 with the platform at -7, it is complete at -7.
        return (_targetPlatform && y <= _targetPlatform->Position().y) || y <= _nextNodeData->Position().y;
    default: return true;
    }
}

// ---- Collector ------------------------------------------------------------------

engine::Vec3 BotCharacter::GetFreeTrunkPosition() {
    // The number of items held is the index of the next place: with four items, the fifth goes to
    // position 4.
    return _trunkTrunk3DGrid->GetTargetPosition(_inventory ? _inventory->Count() : 0);
}

engine::Node& BotCharacter::GetTrunkTransform() { return _trunkTrunk3DGrid->GetNode(); }

// ---- Contacts ---------------------------------------------------------------------

void BotCharacter::OnTriggerEnter(engine::Collider& other) { OnTriggerStay(other); }

void BotCharacter::OnTriggerStay(engine::Collider& other) {
    // The item code receives this bot as a collector, and GetInventory and Get3DGrid dereference
    // these pointers unchecked.
    if (_halted || !_inventory || !_trunkTrunk3DGrid) return;
    engine::Node& node = other.GetNode();
    if (Platform* platform = node.GetComponentInParent<Platform>()) {
        ProcessTriggerPlatform(*platform);
        return;
    }
    // An item already flying to someone (the car may touch it in the same
    // step) must not be counted in a second inventory.
    if (ResourceDropItem* item = node.GetComponentInParent<ResourceDropItem>())
        if (!item->IsInCar() && !item->IsSleeping() && !item->isFreeInPool) item->ProcessTriggerInventoryCollector(*this);
}

void BotCharacter::ProcessTriggerPlatform(Platform& platform) {
    if (_digTimer > 0) return;
    // Started before the IsActive test, so touching an inactive platform uses up the timeout too.
    // This method runs for every contact, and the timer limits it to one platform per _digTimeout.
    _digTimer = _digTimeout;
    if (platform.IsActive()) {
        platform.Destruct(false);
        if (animationComponent) animationComponent->Dig();
    }
}

// ---- Reporting --------------------------------------------------------------------

std::string BotCharacter::IslandName() const {
    const engine::Scene* scene = GetNode().GetScene();
    return scene ? "\"" + scene->Name() + "\"" : std::string("(no scene)");
}

void BotCharacter::ReportOnce(const std::string& what) {
    // Messages are compared by their whole text, so a value that changes from frame to frame must
    // stay out of it, or each frame would log and the list would grow.
    for (const std::string& done : _reported)
        if (done == what) return;
    _reported.push_back(what);
    engine::Log::Error("BotCharacter: bot \"" + _name + "\" on island " + IslandName() + ": " + what, this);
}

float BotCharacter::FrameTime() const { return GetWorld().GetTime().DeltaTime(); }

} // namespace game
