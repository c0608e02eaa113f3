/*
 * Hands out index and generation pairs that stand for object pointers, so a stale id resolves to
 * null instead of to a slot's next occupant. Acquire, Release, Renew and Resolve share one table,
 * whose freed slots form a linked list.
 */
#include "engine/core/Handle.h"

#include <vector>

namespace engine::handle_detail {

namespace {
struct Slot {
    void* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0; // 1 + index of the next free slot; 0 ends the list
};
struct Table {
    std::vector<Slot> slots{Slot{}}; // slot 0 is never handed out
    uint32_t firstFree = 0;          // 1 + index; 0: none
    std::size_t live = 0;
};
Table& GetTable() {
    static Table table;
    return table;
}
} // namespace

SlotId Acquire(void* object) {
    Table& t = GetTable();
    uint32_t index;
    if (t.firstFree != 0) {
        index = t.firstFree - 1;
        t.firstFree = t.slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    // Taken only after push_back, which may move the slots.
    Slot& s = t.slots[index];
    s.object = object;
    s.nextFree = 0;
    ++t.live;
    return {index, s.generation};
}

// Releasing slot 3 at generation 5 raises it to 6 and sets firstFree to 4; the next Acquire
// returns {3, 6}, while {3, 5} no longer matches. A second release of the same id is ignored.
void Release(SlotId id) {
    Table& t = GetTable();
    if (id.index == 0 || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    if (s.generation != id.generation) return;
    s.object = nullptr;
    // Skips 0 on wrap-around: 0 is the null generation.
    if (++s.generation == 0) s.generation = 1;
    s.nextFree = t.firstFree;
    t.firstFree = id.index + 1;
    --t.live;
}

// Invalidates existing ids while the object keeps its slot; a stale id comes back unchanged.
SlotId Renew(SlotId id) {
    Table& t = GetTable();
    if (id.index == 0 || id.index >= t.slots.size() || t.slots[id.index].generation != id.generation) return id;
    Slot& s = t.slots[id.index];
    if (++s.generation == 0) s.generation = 1;
    return {id.index, s.generation};
}

void* Resolve(SlotId id) {
    const Table& t = GetTable();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

std::size_t LiveSlots() { return GetTable().live; }

} // namespace engine::handle_detail
