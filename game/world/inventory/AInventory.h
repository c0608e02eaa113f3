#pragma once
// A last-in first-out stack of collected resource items with a capacity.
#include <vector>

#include "engine/scene/Component.h"

namespace game {

class ResourceDropItem;

class AInventory : public engine::Component {
public:
    int Capacity = 0;
    // Oldest first; the inventory owns the entries from a successful collect
    // until Pop hands them out.
    std::vector<ResourceDropItem*> Items;

    int Count() const { return static_cast<int>(Items.size()); }
    bool IsFull() const { return Count() >= Capacity; }
    bool IsEmpty() const { return Count() <= 0; }

    // False, changing nothing, when full.
    virtual bool TryToCollect(ResourceDropItem* item);
    // The newest item, or null when empty.
    virtual ResourceDropItem* Pop();
    // Lowering below the count removes nothing; the inventory just reports full.
    virtual void SetCapacity(int capacity);
    // Disposes every item, newest first, without signals.
    virtual void ReturnItemsToPool();

    void DescribeFields(engine::FieldVisitor& f) override;
};

} // namespace game
