#include "game/world/inventory/AInventory.h"

#include "engine/content/FieldVisitor.h"
#include "game/world/drop/ResourceDropItem.h"

namespace game {

bool AInventory::TryToCollect(ResourceDropItem* item) {
    if (!item || Count() >= Capacity) return false;
    // Room for a full load at the first item: filling up allocates once, not at every doubling.
    if (Items.capacity() < static_cast<size_t>(Capacity)) Items.reserve(static_cast<size_t>(Capacity));
    Items.push_back(item);
    return true;
}

ResourceDropItem* AInventory::Pop() {
    if (Count() < 1) return nullptr;
    ResourceDropItem* item = Items.back();
    Items.pop_back();
    return item;
}

void AInventory::SetCapacity(int capacity) { Capacity = capacity; }

void AInventory::ReturnItemsToPool() {
    while (!Items.empty()) {
        ResourceDropItem* item = Items.back();
        Items.pop_back();
        item->Dispose();
    }
}

void AInventory::DescribeFields(engine::FieldVisitor& f) { f("Capacity", Capacity); }

} // namespace game
