#pragma once
// The heat tint of one drill-head renderer: a heat level eased towards its
// target, mapped through the game's heat curve onto the renderer's own
// material instances, so renderers sharing the source material stay untinted.
#include <string>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Math.h"

namespace engine {
class Curve;
class MeshRenderer;
} // namespace engine

namespace game {

struct HeatColorization {
    static constexpr float LERPSPEED = 5.0f; // heat level eased per second

    engine::MeshRenderer* Renderer = nullptr;
    engine::Color HeatColor{1, 0.25f, 0.05f, 1}; // full heat
    std::string COLORFIELDNAME = "_BaseColor";
    // Untinted colour of each material slot, captured on the first tinted frame.
    std::vector<engine::Color> NormColors;

    void Init(const engine::Curve* interpolationCurve) { _interpolationCurve = interpolationCurve; }
    void SetRelativeScaleHeatLevel(float scale) { _targetLevel = scale; }
    // One frame of `deltaTime` seconds. Does nothing before Init.
    void Update(float deltaTime);

    float CurrentLevel() const { return _curLevel; }
    float TargetLevel() const { return _targetLevel; }
    bool HasCurve() const { return _interpolationCurve != nullptr; }

    void DescribeFields(engine::FieldVisitor& f);

private:
    const engine::Curve* _interpolationCurve = nullptr;
    float _curLevel = 0;
    float _targetLevel = 0;
    int _propertyId = -1;
};

} // namespace game
