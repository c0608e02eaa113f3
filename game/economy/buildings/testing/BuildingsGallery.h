#pragma once
// Shows the island's buildings in one chosen state for a look at them (the
// buildings gallery scenes): each listed building shows only its Locked,
// Unlocked or Bought child, listed buy zones appear part paid and bouncing as
// if the car stood in them, and the monument appears part fed. The part paid
// and fed amounts are put into the progression document in memory before the
// buildings start, so they show through their own code. Development only.
#include <cstdint>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "game/economy/buildings/EBuildingType.h"

namespace engine {
class Animator;
}

namespace game {

class IProgressionSaveModel;
class ShipDepartureBuilding;

class BuildingsGallery : public engine::Component {
public:
    EEnvironmentObjectState state = EEnvironmentObjectState::LOCKED;
    std::vector<engine::Node*> buildings; // each with Locked, Unlocked and Bought children
    std::vector<engine::Animator*> bouncingZones;
    std::vector<ShipDepartureBuilding*> piers; // their map is enabled
    int32_t upgradesPaid = 0;
    int32_t officePaid = 0;
    int32_t monumentPaid = 0;
    int32_t monumentFed = 0;

    void Inject(engine::Resolver& r) override;
    void DescribeFields(engine::FieldVisitor& f) override;
    void Awake() override;
    void Update() override;

private:
    IProgressionSaveModel* _progression = nullptr;
};

} // namespace game
