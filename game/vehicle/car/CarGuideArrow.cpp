/*
 * Turns a node towards the main camera and sets its local height from game time on each late
 * update.
 */
#include "game/vehicle/car/CarGuideArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/scene/World.h"

namespace game {

void CarGuideArrow::Start() {
    if (auto* brain = GetWorld().FindSystem<engine::CameraBrain>()) _mainCamera = brain->MainCamera();
}

void CarGuideArrow::LateUpdate() {
    engine::Node& node = GetNode();
    if (_mainCamera) {
        node.LookAt(_mainCamera->GetNode().Position());
        // A half turn after LookAt presents the opposite side of the node to the camera.
        node.SetRotation(node.Rotation() * engine::math::Euler(0, 180, 0));
    }
    const float t = static_cast<float>(GetWorld().GetTime().GameTime());
    const engine::Vec3 p = node.LocalPosition();
    // At t = 0 the height is 2.5; x and z are kept.
    node.SetLocalPosition(engine::Vec3{p.x, 2.0f + std::clamp(0.5f + 0.5f * std::sin(4.0f * t), 0.0f, 1.0f), p.z});
}

} // namespace game
