#pragma once
// The dropped items lying awake in an island's pit, oldest first, kept by the
// island's platforms controller. Bots break platforms all day but only the car
// takes coins and gems, so an island left to its bots would fill its pit with
// them for ever. Beyond `currencyCap` lying items of one currency, the oldest
// one hands its worth to the one that just landed and goes back to the pool:
// nothing earned is lost, the car still collects all of it, in fewer pieces.
// Resources the bots had no room for are mostly picked up again by a bot
// passing by, but some lie where no bot's way leads (by the pit's side):
// beyond `resourceCap` of them, the oldest is sold where it lies, for what
// the factory would have paid a bot for it.
#include <cstddef>
#include <vector>

#include "game/common/ECurrencyType.h"

namespace game {

class BaseDropItem;
class CurrencyDropItem;
class ResourceDropItem;

class LyingItems {
public:
    static constexpr int kDefaultCurrencyCap = 24;

    static constexpr int kDefaultResourceCap = 24;

    // At most this many lying coins (and as many gems) at once; 0 or less: no bound.
    int currencyCap = kDefaultCurrencyCap;
    // At most this many lying resources at once; 0 or less: no bound.
    int resourceCap = kDefaultResourceCap;

    // The item has come to lie on the floor (or stays awake where it slept).
    void Add(BaseDropItem& item);
    // The item no longer lies there: collected, recycled or destroyed.
    void Remove(BaseDropItem& item);

    size_t Count() const { return _items.size(); }
    size_t CurrencyCount(ECurrencyType type) const;
    size_t ResourceCount() const;
    // Lying oldest first.
    const std::vector<BaseDropItem*>& Items() const { return _items; }

private:
    void KeepCurrencyBounded(CurrencyDropItem& landed);
    void KeepResourcesBounded(ResourceDropItem& landed);

    std::vector<BaseDropItem*> _items;
};

} // namespace game
