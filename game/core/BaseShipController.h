#pragma once
// What the island states need of the game scene's ship: the two voyages. The
// ship itself (ShipController) belongs to the level module, which builds on
// this one; the level loader linker hands it to GameDataModel through this base.
#include "engine/scene/Component.h"

namespace game {

class BaseShipController : public engine::Component {
public:
    // Sails in from the arrival anchor; fires Next when it lies at the island.
    virtual void Arrive() = 0;
    // Sails off from the island; fires Next when the voyage ends.
    virtual void Depart() = 0;
};

} // namespace game
