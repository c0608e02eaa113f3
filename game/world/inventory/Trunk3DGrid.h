#pragma once
// A box of slots on the trunk's node in which collected items are shown. Slots
// fill along x first, then z, then one level up; level 0 is the bottom.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

class Trunk3DGrid : public engine::Component {
public:
    // Slots per axis; the product sizes the grid, so each stays small.
    static constexpr int kMaxAmount = 64;

    engine::Vec3 size{1, 1, 1};   // extent of the slot box, node-local axes
    engine::Vec3 offset{0, 0, 0}; // box centre relative to the node
    int xAmount = 1;
    int yAmount = 1;
    int zAmount = 1;

    int SlotCount() const;
    // World position of slot n; the node's own position for a slot outside the grid.
    engine::Vec3 GetTargetPosition(int requestedItemNumber) const;
    // Places the node's children into the slots in sibling order. Children past
    // the slot count keep their positions.
    void UpdateLayout();

    void DescribeFields(engine::FieldVisitor& f) override;

private:
    engine::Vec3 GetResultVector(float x, float y, float z) const;
    engine::Vec3 SlotPosition(int n) const;

    std::vector<engine::Node*> _childs;
};

} // namespace game
