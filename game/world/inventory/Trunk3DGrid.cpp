/*
 * Maps item numbers to world positions inside a box of slots and lays the node's children out in
 * them. Single lookups and the full layout share one slot formula, so an item sent to a slot's
 * position matches where the layout later puts it.
 */
#include "game/world/inventory/Trunk3DGrid.h"

#include <algorithm>

#include "engine/content/FieldVisitor.h"

namespace game {

int Trunk3DGrid::SlotCount() const {
    // Each axis is checked alone, since two negative amounts would multiply to a positive count.
    if (xAmount <= 0 || yAmount <= 0 || zAmount <= 0) return 0;
    return xAmount * yAmount * zAmount;
}

engine::Vec3 Trunk3DGrid::GetTargetPosition(int requestedItemNumber) const {
    // This check also keeps the slot formula from dividing by a zero amount, because an empty grid
    // refuses every number.
    if (requestedItemNumber < 0 || requestedItemNumber >= SlotCount()) return GetNode().Position();
    return SlotPosition(requestedItemNumber);
}

// Closed form of walking levels, rows and columns while counting slots.
engine::Vec3 Trunk3DGrid::SlotPosition(int n) const {
    // With 2 slots in x and 3 in z, item 9 gives k = 1, j = 4 % 3 = 1 and i = 9 / 6 = 1.
    const int k = n % xAmount;
    const int j = (n / xAmount) % zAmount;
    const int i = n / (xAmount * zAmount);
    const float width = size.x / static_cast<float>(xAmount);
    const float height = size.y / static_cast<float>(yAmount);
    const float length = size.z / static_cast<float>(zAmount);
    return GetResultVector(width * static_cast<float>(k) + width * 0.5f,
                           height * static_cast<float>(i) + height * 0.5f,
                           length * static_cast<float>(j) + length * 0.5f);
}

// Unit axes: the node's scale does not stretch the grid, its rotation turns it.
engine::Vec3 Trunk3DGrid::GetResultVector(float x, float y, float z) const {
    const engine::Node& node = GetNode();
    // Cell centres are measured from the box's corner; taking off half the size centres them on
    // the offset.
    const engine::Vec3 local{offset.x + x - size.x * 0.5f, offset.y + y - size.y * 0.5f,
                             offset.z + z - size.z * 0.5f};
    return node.Position() + node.Right() * local.x + node.Up() * local.y + node.Forward() * local.z;
}

void Trunk3DGrid::UpdateLayout() {
    const engine::Node& node = GetNode();
    _childs.clear();
    // A trunk holds its slots' worth of children: grown once to that, not step by step.
    if (_childs.capacity() < node.ChildCount()) _childs.reserve(std::max<size_t>(node.ChildCount(), SlotCount()));
    for (size_t c = 0; c < node.ChildCount(); ++c) _childs.push_back(node.Child(c));
    const int slots = SlotCount();
    const int placed = static_cast<int>(_childs.size()) < slots ? static_cast<int>(_childs.size()) : slots;
    for (int n = 0; n < placed; ++n) _childs[static_cast<size_t>(n)]->SetPosition(SlotPosition(n));
}

void Trunk3DGrid::DescribeFields(engine::FieldVisitor& f) {
    f("size", size);
    f("offset", offset);
    f("xAmount", xAmount, 1, kMaxAmount);
    f("yAmount", yAmount, 1, kMaxAmount);
    f("zAmount", zAmount, 1, kMaxAmount);
}

} // namespace game
