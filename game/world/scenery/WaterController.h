#pragma once
// The sea around the island. The open sea always shows; the water in front of
// the island and the rock arch standing in it hide while the car is below the
// surface, so the camera looking down into the dig is not blocked. The island
// with index 3 has no water at all. Each field names a piece's renderer; the
// whole node goes (pieces may have parts under them).
#include "engine/scene/Component.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class GameDataModel;
class IProgressionSaveModel;

class WaterController : public engine::Component {
public:
    static constexpr int32_t kDryIslandIdx = 3;
    static constexpr float kFadeDuration = 0.3f;

    engine::MeshRenderer* waterGlobalMesh = nullptr;
    engine::MeshRenderer* waterFrontMesh = nullptr;
    engine::MeshRenderer* archMesh = nullptr;

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Start() override;
    void FixedUpdate() override;

private:
    void Show(engine::MeshRenderer* renderer, bool visible);

    GameDataModel* _gameDataModel = nullptr;
    IProgressionSaveModel* _progressionSaveModel = nullptr;
    bool _oldValue = false; // the car was under the surface at the last check
};

} // namespace game
