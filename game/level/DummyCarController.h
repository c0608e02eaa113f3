#pragma once
// A static model of one island's drill car on the ship's deck, showing that
// car's saved drill and wheel tiers: one object per tier, only the chosen one
// active. Tiers outside the lists are clamped into them.
#include <vector>

#include "engine/scene/Component.h"

namespace game {

struct CarProgressionData;

class DummyCarController : public engine::Component {
public:
    std::vector<engine::Node*> drills; // one per drill power tier, in tier order
    std::vector<engine::Node*> wheels; // one per speed tier, in tier order

    void UpdateVisual(const CarProgressionData& data);
    void ChangeBoer(int powerTier);
    void ChangeSpeed(int speedTier);

    void DescribeFields(engine::FieldVisitor& f) override;
};

} // namespace game
