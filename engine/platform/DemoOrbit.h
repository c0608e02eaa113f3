#pragma once
// Drives its node round a circle on the ground, facing the way it goes. The
// demo scene's moving box uses it until the real game scene exists.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class DemoOrbit : public Component {
public:
    Vec3 centre{0, 0, 0};
    float radius = 6.0f;
    float degreesPerSecond = 30.0f; // positive: counter-clockwise seen from above
    float startAngle = 0.0f;        // degrees from +X

    void DescribeFields(FieldVisitor& f) override;
    void Start() override { Place(); }
    void Update() override;

private:
    void Place();
    float _angle = 0;
    bool _started = false;
};

} // namespace engine
