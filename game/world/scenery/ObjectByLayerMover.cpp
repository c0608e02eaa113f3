/*
 * Moves a set of nodes vertically in proportion to the layer index. Init records where the roots
 * stand and takes the step per layer from the island's platforms; later moves are worked out from
 * those records, so Init must come first, with the roots still at their starting places.
 */
#include "game/world/scenery/ObjectByLayerMover.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/di/Resolver.h"
#include "game/world/CurrentLevel.h"
#include "game/world/PlatformsController.h"

namespace game {

void ObjectByLayerMover::Inject(engine::Resolver& r) { _gameDataModel = r.TryResolve<GameDataModel>(); }

void ObjectByLayerMover::DescribeFields(engine::FieldVisitor& f) {
    BaseSceneLayerListener::DescribeFields(f);
    f("moveRoots", moveRoots);
    f("additiveMove", additiveMove);
}

void ObjectByLayerMover::Init(int32_t startLayerIdx, int32_t maxLayerIdx) {
    BaseSceneLayerListener::Init(startLayerIdx, maxLayerIdx);
    _startedPositions.clear();
    // A null root still gets an entry, which keeps both lists matched by index.
    for (engine::Node* root : moveRoots) _startedPositions.push_back(root ? root->Position() : engine::Vec3{0, 0, 0});
    ILevelController* level = _gameDataModel ? _gameDataModel->CurrentLevelController() : nullptr;
    ILevelData* data = level ? level->LevelData() : nullptr;
    if (PlatformsController* platforms = data ? data->GetPlatformsController() : nullptr)
        _yOffsetPerLayer = platforms->OffsetPerLayer();
    else
        engine::Log::Warning("ObjectByLayerMover: no platforms controller on the current island; " + GetNode().Path() +
                             " moves by the default step");
    MoveBy(startLayerIdx, true);
}

void ObjectByLayerMover::LayerChanged(int32_t newLayerIdx) {
    BaseSceneLayerListener::LayerChanged(newLayerIdx);
    MoveBy(newLayerIdx, false);
}

void ObjectByLayerMover::MoveBy(int32_t layerIdx, bool fromInit) {
    // Init places the roots even when the start layer is out of range.
    if (!IsEnable() && !fromInit) return;
    int32_t steps = layerIdx;
    if (fromInit && useLayerRange) steps = std::min(steps, enableLayerRange.y);
    // For range [3, 10] and a start at layer 15, steps is cut to 10 and then becomes 7, or -3.5
    // units at a step of -0.5. Layers before 3 give 0.
    if (additiveMove && useLayerRange) steps = std::max(steps - enableLayerRange.x, 0);
    const engine::Vec3 offset{0, _yOffsetPerLayer * static_cast<float>(steps), 0};
    // Setting start plus offset, not adding to the current position, makes repeated calls
    // harmless.
    for (size_t i = 0; i < moveRoots.size() && i < _startedPositions.size(); ++i)
        if (moveRoots[i]) moveRoots[i]->SetPosition(_startedPositions[i] + offset);
}

} // namespace game
