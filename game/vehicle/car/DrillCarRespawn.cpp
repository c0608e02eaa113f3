/*
 * Late in each frame the car's position is tested against an optional world box and an optional
 * depth limit, and a car that fails either is handed the remembered spawn pose. That pose is
 * captured once, from the spawn point or else from the car itself, and every later return reuses
 * it.
 */
#include "game/vehicle/car/DrillCarRespawn.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/vehicle/car/DrillCarCharacter.h"
#include "game/world/PlatformsController.h"

namespace game {

void DrillCarRespawn::DescribeFields(engine::FieldVisitor& f) {
    f("car", car);
    f("platformsController", platformsController);
    f("spawnPoint", spawnPoint);
    f("areaCenter", areaCenter);
    f("areaSize", areaSize);
    f("depthMargin", depthMargin);
}

void DrillCarRespawn::Start() {
    if (!car) engine::Log::Error("DrillCarRespawn: car is not set on " + GetNode().Path(), this);
    RememberSpawn();
}

void DrillCarRespawn::RememberSpawn() {
    if (_haveSpawn) return;
    const engine::Node* from = spawnPoint ? spawnPoint : (car ? &car->GetNode() : nullptr);
    if (!from) return;
    _spawnPosition = from->Position();
    _spawnRotation = from->Rotation();
    _haveSpawn = true;
}

bool DrillCarRespawn::IsOutOfReach(const engine::Vec3& p) const {
    // A position that is not a number is nowhere at all.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return true;
    // The size is a full extent, so half of it is allowed on each side of the centre: centre z 5.5
    // with size 37 accepts -13 to 24, edges included.
    if (areaSize.x > 0 && std::abs(p.x - areaCenter.x) > areaSize.x * 0.5f) return true;
    if (areaSize.y > 0 && std::abs(p.y - areaCenter.y) > areaSize.y * 0.5f) return true;
    if (areaSize.z > 0 && std::abs(p.z - areaCenter.z) > areaSize.z * 0.5f) return true;
    float bottom = 0;
    // With the deepest layer ending at -10 and a margin of 1.5, y = -11.6 is lost but -11.5 is
    // not.
    if (platformsController && platformsController->DeepestLayerBottom(bottom) && p.y < bottom - depthMargin)
        return true;
    return false;
}

void DrillCarRespawn::LateUpdate() {
    if (!car) return;
    // Returns at once when a pose is held; until then it retries, so a car assigned after Start
    // still gets one.
    RememberSpawn();
    const engine::Vec3 at = car->GetNode().Position();
    if (!_haveSpawn || !IsOutOfReach(at)) return;
    car->PutBack(_spawnPosition, _spawnRotation);
    ++_respawns;
    engine::Log::Warning(fmt::format("The drill car was out of reach at ({:.1f}, {:.1f}, {:.1f}); put back at its "
                                     "spawn point with its trunk as it was",
                                     at.x, at.y, at.z),
                         this);
}

} // namespace game
