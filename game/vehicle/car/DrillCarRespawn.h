#pragma once
// Keeps the drill car within reach. Walls, the cutting and the ground under
// the layers should already hold it; if it still ends up where play cannot
// go on (outside the island's area, or below the deepest layer of the dig),
// it is put back at its spawn point with its trunk as it was.
//
//   { "type": "DrillCarRespawn", "car": "DrillCar:DrillCarCharacter",
//     "platformsController": "Island/Platforms:PlatformsController",
//     "areaCenter": [0, 0, 5.5], "areaSize": [26, 120, 37] }
#include "engine/content/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

class DrillCarCharacter;
class PlatformsController;

class DrillCarRespawn : public engine::Component {
public:
    DrillCarCharacter* car = nullptr;
    PlatformsController* platformsController = nullptr; // optional: the dig's depth
    engine::Node* spawnPoint = nullptr;                 // optional: else where the car stood at Start
    engine::Vec3 areaCenter{0, 0, 0};                   // world box the car must stay in
    engine::Vec3 areaSize{0, 0, 0};                     // zero: no box test
    float depthMargin = 1.5f;                           // below the deepest layer's underside by this much: lost

    // How many times the car was put back.
    int Respawns() const { return _respawns; }
    // True when `position` is somewhere the car cannot play from.
    bool IsOutOfReach(const engine::Vec3& position) const;

    void DescribeFields(engine::FieldVisitor& f) override;
    void Start() override;
    void LateUpdate() override;

private:
    void RememberSpawn();

    bool _haveSpawn = false;
    engine::Vec3 _spawnPosition{0, 0, 0};
    engine::Quat _spawnRotation{1, 0, 0, 0};
    int _respawns = 0;
};

} // namespace game
