/*
 * Bounds the number of items lying in a pit by retiring at most one older item for each landing.
 * Add appends, so the vector keeps landing order, and the check for the item's kind then takes the
 * first match from the front. The retired item removes itself: its Dispose reaches Remove through
 * BaseDropItem::StopLying, so the list changes in the middle of the scan.
 */
#include "game/world/drop/LyingItems.h"

#include <algorithm>

#include "game/world/drop/CurrencyDropItem.h"
#include "game/world/drop/ResourceDropItem.h"

namespace game {

void LyingItems::Add(BaseDropItem& item) {
    if (std::find(_items.begin(), _items.end(), &item) != _items.end()) return;
    _items.push_back(&item);
    if (auto* currency = dynamic_cast<CurrencyDropItem*>(&item)) KeepCurrencyBounded(*currency);
    else if (auto* resource = dynamic_cast<ResourceDropItem*>(&item)) KeepResourcesBounded(*resource);
}

void LyingItems::Remove(BaseDropItem& item) {
    auto it = std::find(_items.begin(), _items.end(), &item);
    if (it != _items.end()) _items.erase(it);
}

size_t LyingItems::CurrencyCount(ECurrencyType type) const {
    size_t n = 0;
    for (BaseDropItem* item : _items)
        if (auto* currency = dynamic_cast<CurrencyDropItem*>(item); currency && currency->currencyType == type) ++n;
    return n;
}

size_t LyingItems::ResourceCount() const {
    size_t n = 0;
    for (BaseDropItem* item : _items)
        if (dynamic_cast<ResourceDropItem*>(item)) ++n;
    return n;
}

// With a cap of 24, the 25th resource to land causes one sale, which brings the count back to 24.
void LyingItems::KeepResourcesBounded(ResourceDropItem& landed) {
    if (resourceCap <= 0 || ResourceCount() <= static_cast<size_t>(resourceCap)) return;
    for (BaseDropItem* item : _items) {
        auto* oldest = dynamic_cast<ResourceDropItem*>(item);
        if (!oldest || oldest == &landed) continue;
        oldest->SellWhereItLies(); // leaves this list on its way back to the pool
        // The sale has erased an element from the vector being looped over, so the loop's
        // iterators are no longer valid and the scan must end here.
        return;
    }
}

void LyingItems::KeepCurrencyBounded(CurrencyDropItem& landed) {
    if (currencyCap <= 0) return;
    if (CurrencyCount(landed.currencyType) <= static_cast<size_t>(currencyCap)) return;
    for (BaseDropItem* item : _items) {
        auto* oldest = dynamic_cast<CurrencyDropItem*>(item);
        if (!oldest || oldest == &landed || oldest->currencyType != landed.currencyType) continue;
        // The worth has to be read before Dispose resets it to 1.
        landed.AddWorth(oldest->Worth());
        oldest->Dispose(); // leaves this list on its way back to the pool
        return;
    }
}

} // namespace game
