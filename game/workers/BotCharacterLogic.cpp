// The worker bot's frame: the walker step, the state machine, the chase of the
// walker's point (or of the platform being mined) and the body's move.
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/workers/BotCharacter.h"
#include "game/workers/PathNode.h"
#include "game/workers/PathWalker.h"
#include "game/world/Platform.h"
#include "game/world/inventory/AInventory.h"

namespace game {

using engine::Vec3;

namespace {

// Ignores height, to tell whether the bot stands below or above a ladder node.
float HorizontalDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Yaw only: the rotation turning +z towards `forward` seen from above.
bool YawTowards(const Vec3& forward, engine::Quat& out) {
    const Vec3 flat{forward.x, 0, forward.z};
    // A direction that is almost straight up or down has no yaw, and normalizing it would divide
    // by nearly zero. `out` stays untouched, so callers preset it with their fallback.
    if (glm::dot(flat, flat) < 1e-10f) return false;
    out = engine::math::LookRotation(glm::normalize(flat), engine::math::Up);
    return true;
}

} // namespace

void BotCharacter::Update() {
    if (_halted || !_hasData) return;
    try {
        FrameLogic(FrameTime());
    } catch (const std::exception& e) {
        // A node id outside the island's list: the bot cannot go on, the game can.
        _halted = true;
        if (animationComponent) animationComponent->SetRunningIfChanged(false);
        engine::Log::Error("BotCharacter: bot \"" + _name + "\" on island " + IslandName() + " stopped: " + e.what(),
                           this);
    }
}

void BotCharacter::FrameLogic(float dt) {
    // Mining sets this state in the middle of a frame; the node is switched off at the start of
    // the next one.
    if (_state == EAiState::Disabled) {
        GetNode().SetActive(false);
        return;
    }
    if (!_graph) {
        BuildGraph();
        if (!_graph) {
            ReportOnce("no path data (LevelPathData) to walk; waiting where it stands");
            return;
        }
    }
    // Until SpawnLogic has created the walker there is no point to chase, so only the state
    // machine runs.
    if (!_walker) {
        StateLogic();
        return;
    }
    // The walker moves with the pause flag of the previous frame. StateLogic runs before
    // CalcChasePosition takes over the new nodes, so it sees a node change one frame later.
    const bool reached = _walker->UpdatePath(dt);
    StateLogic();
    if (!_walker) return;
    CalcChasePosition(reached);

    const Vec3 position = GetNode().Position();
    // Near a ladder the bot must keep within 0.2 of the walker by default, elsewhere within 4. A
    // lag of 1 therefore pauses the walker at a ladder but not on open ground, which keeps the bot
    // from cutting the corner.
    const bool ladderNear = (_nextNodeData && _nextNodeData->IsLadder()) || (_currentNodeData && _currentNodeData->IsLadder());
    const bool onLadder = _nextNodeData && _currentNodeData && _nextNodeData->IsLadder() && _currentNodeData->IsLadder() &&
                          _state != EAiState::ResourceMining;
    // While mining the walker may run on to its target: CalcChasePosition still takes its nodes
    // but leaves the chase point on the platform.
    if (_state == EAiState::ResourceMining) _walker->isPaused = false;
    else _walker->isPaused = glm::distance(position, _chasePosition) > (ladderNear ? _ladderFixDistance : _chaseDistance);

    // The second case covers the start of the climb back, when the bot stands directly below its
    // ladder node but the next node may no longer be on the ladder.
    const bool ladderFixation =
        onLadder || (ladderNear && _state == EAiState::FabricNavigation && _currentNodeData &&
                     HorizontalDistance(position, _currentNodeData->Position()) <= _ladderFixDistance &&
                     _currentNodeData->Position().y > position.y);
    MakeMove(ladderFixation, dt);
}

void BotCharacter::StateLogic() {
    switch (_state) {
    case EAiState::Spawn: SpawnLogic(); break;
    case EAiState::ResourceNavigation: ResourceNavigationLogic(); break;
    case EAiState::ResourceMining: ResourceMiningLogic(); break;
    case EAiState::FabricNavigation:
        // This tests the walker's node, so the body may still be on its way; MakeMove brings it
        // the rest of the distance while unloading.
        if (_currentNodeData == _targetNodeData) _state = EAiState::FabricUnloading;
        break;
    case EAiState::FabricUnloading: FabricUnloadingLogic(); break;
    case EAiState::Disabled: break;
    }
}

void BotCharacter::SpawnLogic() {
    PathNode* office = FindOfficeNode();
    if (!office) {
        // The bot stays where it was put (the spawn point) and tries again each frame.
        ReportOnce("no \"Office\" node in the island's path data; waiting where it stands");
        return;
    }
    GetNode().SetPosition(office->Position());
    _currentNodeData = _nextNodeData = office;
    // The walker must exist before HeadForRandomPlatform, which uses it unchecked. If no platform
    // is found the state stays Spawn, and all of this repeats next frame.
    WalkFrom(office->Id());
    _chasePosition = office->Position();
    HeadForRandomPlatform();
}

bool BotCharacter::HeadForRandomPlatform() {
    Platform* platform = FindCurrentLayerRandomPlatform();
    if (!platform) return false; // no layer yet: try again next frame
    // The lower end is the target, so that the way down passes the height of the platform.
    PathNode* ladder = FindLadderNode(platform->Position().y, false);
    if (!ladder) {
        ReportOnce("no ladder segment of the path data reaches the height of the current layer; waiting");
        return false;
    }
    // Target and state change only once the walker has accepted the path; otherwise the caller's
    // state stays and tries again next frame.
    if (!_walker->TryChangePathTo(ladder->Id())) return false;
    _targetNodeData = ladder;
    _state = EAiState::ResourceNavigation;
    return true;
}

bool BotCharacter::IsTargetPlatformUnusable() const {
    return !_targetPlatform || _targetPlatform->isFreeInPool || !_targetPlatform->TriggerIsTrulyActive();
}

void BotCharacter::ResourceNavigationLogic() {
    const float y = GetNode().Position().y;
    const bool atTarget = _currentNodeData == _targetNodeData;
    // _nextNodeData is set from SpawnLogic on, so in this state the comparison comes down to
    // atTarget: the walker has arrived while the body is still above the platform.
    if (atTarget == (_nextNodeData != nullptr) && _targetPlatform && y > _targetPlatform->Position().y) {
        FactoryRoute();
        return;
    }
    if (!IsMoveOnLadderComplete() || !(atTarget || _nextNodeData == _targetNodeData)) return;
    // The platform chosen at the start of the walk may have been broken in the meantime.
    if (IsTargetPlatformUnusable()) FindCurrentLayerRandomPlatform();
    if (GetLadderDirection() == ELadderMovement::Up || !_targetPlatform) return;
    const float platformY = _targetPlatform->Position().y;
    // A newly drawn platform may lie lower than the old one; the bot then keeps descending.
    if (y > platformY) return;
    const Vec3 p = GetNode().Position();
    // Undoes the overshoot of the last step: at -7.1 with the platform at -7, the bot is lifted to
    // -7.
    GetNode().SetPosition({p.x, platformY, p.z});
    // The draw above does not test its pick, so it can be unusable too. Another is drawn and
    // checked next frame.
    if (IsTargetPlatformUnusable()) {
        FindCurrentLayerRandomPlatform();
    } else {
        _state = EAiState::ResourceMining;
        // Aimed at the platform from this frame on, not at the walker's point
        // further down the ladder: no dip below the layer on arrival.
        _chasePosition = _targetPlatform->Position();
    }
    // Keeps CalcChasePosition from overwriting the chase point in this frame; FrameLogic sets the
    // flag anew afterwards.
    _walker->isPaused = true;
}

void BotCharacter::ResourceMiningLogic() {
    if (IsTargetPlatformUnusable()) FindCurrentLayerRandomPlatform();
    if (!_targetPlatform) {
        _state = EAiState::Disabled;
        return;
    }
    _chasePosition = _targetPlatform->Position();
    _walker->isPaused = true;
    // If the route cannot be made the state stays ResourceMining, and the attempt repeats each
    // frame.
    if (_inventory->IsFull()) FactoryRoute();
}

// The bot's one walker, started over at each new route (the graph, and with
// it the walker, only change with the island's path data).
void BotCharacter::WalkFrom(const std::string& nodeId) {
    if (_walker)
        _walker->StartAt(nodeId);
    else
        _walker = std::make_unique<PathWalker>(*_graph, nodeId, kWalkerSpeed);
}

void BotCharacter::FactoryRoute() {
    PathNode* fabric = FindFabricNode();
    if (!fabric) {
        ReportOnce("no \"Fabric\" node in the island's path data; waiting with a full trunk");
        return;
    }
    const Vec3 position = GetNode().Position();
    // The upper end of the segment at the bot's height, so the walker starts above the bot and
    // leads it up. Both look-ups come before any change, so a failure leaves the present state
    // whole.
    PathNode* ladder = FindLadderNode(position.y, true);
    if (!ladder) {
        ReportOnce("no ladder segment of the path data reaches the bot's height; waiting");
        return;
    }
    _targetNodeData = fabric;
    _currentNodeData = ladder;
    WalkFrom(ladder->Id());
    _walker->TryChangePathTo(fabric->Id());
    // Without the pause CalcChasePosition could replace the point set below in this same frame.
    // The bot first walks level to the ladder: from (3, -7, 0) with the node at (0, -5, 0) it
    // heads for (0, -7, 0), and the walker waits until it is close.
    _walker->isPaused = true;
    const Vec3 foot = ladder->Position();
    _chasePosition = {foot.x, position.y, foot.z};
    _state = EAiState::FabricNavigation;
}

void BotCharacter::FabricUnloadingLogic() {
    // Also the retry: while no platform or ladder is found, the bot stays here with its empty
    // trunk.
    if (_inventory->IsEmpty()) HeadForRandomPlatform();
}

void BotCharacter::CalcChasePosition(bool reached) {
    if (reached) {
        // Throws when the path data has no node with the walker's id, which makes Update halt the
        // bot.
        SetCurrentNode(_walker->currentNode());
        SetNextNode(_walker->nextNode());
    } else if (_state != EAiState::ResourceMining && !_walker->isPaused) {
        _chasePosition = _walker->Position();
    }
}

void BotCharacter::MakeMove(bool ladderFixation, float dt) {
    engine::Node& node = GetNode();
    const Vec3 position = node.Position();
    // Arrived at the factory: it stands still without turning until the trunk is empty.
    if (_state == EAiState::FabricUnloading && _targetNodeData &&
        glm::distance(position, _targetNodeData->Position()) < _ladderFixDistance) {
        if (animationComponent) {
            animationComponent->SetRunningIfChanged(false);
            animationComponent->SetClimbing(false);
        }
        return;
    }
    const engine::Quat prev = node.Rotation();
    const Vec3 toChase = _chasePosition - position;
    const float distance = glm::length(toChase);
    // Starts as the old rotation, which YawTowards leaves alone when the chase point is straight
    // above or below.
    engine::Quat current = prev;
    YawTowards(toChase, current);

    bool moved = false;
    // A running dig timer holds the bot in place, so the walk cycle stops as well.
    if (_digTimer <= 0 && distance > 1e-5f) {
        // Never past the chase point: a step beyond it would turn the bot round
        // on the next frame and it would shake on the spot.
        const float step = std::min(_chaseSpeed * dt, distance);
        // At speed 5 and a frame of 0.02 the step is 0.1; with only 0.04 left it moves 0.04 and
        // lands on the point.
        node.SetPosition(position + toChase * (step / distance));
        moved = step > 1e-4f;
    }
    // Runs on below zero, which does no harm because the timer is only compared with zero.
    _digTimer -= dt;
    if (animationComponent) {
        animationComponent->SetRunningIfChanged(moved);
        animationComponent->SetClimbing(ladderFixation && moved);
    }
    if (ladderFixation) SetLadderOrientation();
    else SetChaseOrientation(prev, current);
}

// The identity rotation gives every ladder the same heading, whichever way the bot climbs.
void BotCharacter::SetLadderOrientation() { GetNode().SetRotation(engine::Quat{1, 0, 0, 0}); }

void BotCharacter::SetChaseOrientation(const engine::Quat& /*prev*/, const engine::Quat& current) {
    engine::Quat yaw = current;
    // Drops pitch and roll, so the bot stays upright even if the given rotation is tilted.
    if (YawTowards(current * engine::math::Forward, yaw)) GetNode().SetRotation(yaw);
}

} // namespace game
