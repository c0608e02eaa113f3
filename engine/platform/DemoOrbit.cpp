/*
 * Moves a node round a circle: the angle is the only state that advances, and position and heading
 * are recomputed from it each time, so a changed centre or radius shows at the next Update.
 */
#include "engine/platform/DemoOrbit.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"

namespace engine {

void DemoOrbit::DescribeFields(FieldVisitor& f) {
    f("centre", centre);
    f("radius", radius);
    f("degreesPerSecond", degreesPerSecond);
    f("startAngle", startAngle);
}

void DemoOrbit::Place() {
    // startAngle is read once, on the first call; later edits do not move the node.
    if (!_started) {
        _angle = startAngle;
        _started = true;
    }
    const float a = _angle * math::Deg2Rad;
    GetNode().SetPosition(centre + Vec3{std::cos(a) * radius, 0, std::sin(a) * radius});
    // Tangent of the circle in the direction of travel.
    const float s = degreesPerSecond >= 0 ? 1.0f : -1.0f;
    GetNode().SetRotation(math::LookRotation(Vec3{-std::sin(a) * s, 0, std::cos(a) * s}));
}

void DemoOrbit::Update() {
    _angle += degreesPerSecond * GetWorld().GetTime().DeltaTime();
    Place();
}

} // namespace engine
