#pragma once
// Bullet's allocations, served from size-class free lists.
//
// Pooled colliders switch on and off by the hundred (a layer of platforms at
// a time), and every switch makes Bullet allocate a broadphase proxy and tree
// nodes and free them again. With these lists the memory of the last ones
// freed is handed straight back, still in cache, and the system allocator is
// asked only when the lists run dry.
#include <cstdint>

namespace engine::bullet_memory {

// Points Bullet at the lists. Idempotent; must run before Bullet allocates
// anything (the physics backend does it first thing).
void Install();

// How many blocks were taken from the system allocator so far: a steady state
// leaves it unchanged.
uint64_t SystemBlocks();

} // namespace engine::bullet_memory
