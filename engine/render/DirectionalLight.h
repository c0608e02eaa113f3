#pragma once
// The sun: shines along its node's forward axis and casts the shadows.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class DirectionalLight : public Component {
public:
    Color color = Color::Hex(0xFFF4E0);
    float intensity = 1.0f;
    float shadowStrength = 0.55f; // 0: no shadow, 1: only ambient in shadow

    void DescribeFields(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;
};

// Sky gradient, ambient light and distance fog of the view.
class RenderEnvironment : public Component {
public:
    Color skyTop = Color::Hex(0x4FA9F2);
    Color skyHorizon = Color::Hex(0xCDEBFF);
    Color ground = Color::Hex(0x8A7A66); // ambient from below
    float ambient = 0.55f;
    float fogStart = 45.0f;
    float fogEnd = 140.0f;

    void DescribeFields(FieldVisitor& f) override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
