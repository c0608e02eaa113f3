#pragma once
// The dropped items lying awake in an island's pit, oldest first, kept by the
// island's platforms controller. Bots break platforms all day but only the car
// takes coins and gems, so an island left to its bots would fill its pit with
// them for ever. Beyond `currencyCap` lying items of one currency, the oldest
// one hands its worth to the one that just landed and goes back to the pool:
// nothing earned is lost, the car still collects all of it, in fewer pieces.
// Resources need no bound: the bots themselves pick them up again.
#include <cstddef>
#include <vector>

#include "game/common/ECurrencyType.h"

namespace game {

class BaseDropItem;
class CurrencyDropItem;

class LyingItems {
public:
    static constexpr int kDefaultCurrencyCap = 24;

    // At most this many lying coins (and as many gems) at once; 0 or less: no bound.
    int currencyCap = kDefaultCurrencyCap;

    // The item has come to lie on the floor (or stays awake where it slept).
    void Add(BaseDropItem& item);
    // The item no longer lies there: collected, recycled or destroyed.
    void Remove(BaseDropItem& item);

    size_t Count() const { return _items.size(); }
    size_t CurrencyCount(ECurrencyType type) const;
    // Lying oldest first.
    const std::vector<BaseDropItem*>& Items() const { return _items; }

private:
    void KeepCurrencyBounded(CurrencyDropItem& landed);

    std::vector<BaseDropItem*> _items;
};

} // namespace game
