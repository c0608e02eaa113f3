#pragma once
// Keeps scenery level with the active layer: every layer moves the roots down
// by one platform height from where they stood at island start. Outside its
// range the mover stops where the range left it; an island started past the
// range places the roots as if its last layer had been reached. With
// `additiveMove` the roots only start moving at the range's first layer.
#include <vector>

#include "engine/core/Math.h"
#include "game/world/scenery/BaseSceneLayerListener.h"

namespace game {

class GameDataModel;

class ObjectByLayerMover : public BaseSceneLayerListener {
public:
    std::vector<engine::Node*> moveRoots;
    bool additiveMove = false;

    float YOffsetPerLayer() const { return _yOffsetPerLayer; }

    void Init(int32_t startLayerIdx, int32_t maxLayerListenIdx) override;
    void LayerChanged(int32_t newLayerIdx) override;
    void MoveBy(int32_t layerIdx, bool fromInit);

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;

private:
    GameDataModel* _gameDataModel = nullptr;
    std::vector<engine::Vec3> _startedPositions;
    float _yOffsetPerLayer = -0.5f;
};

} // namespace game
