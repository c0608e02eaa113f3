#include "engine/physics/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <mutex>

namespace engine::bullet_memory {

namespace {

// Every block is preceded by this header, so a free (which Bullet makes
// without the size) knows where the block goes back to.
struct alignas(16) Header {
    void* raw;         // what the system allocator returned, for big blocks
    uint32_t sizeClass; // kBig for blocks that go straight back to the system
};
static_assert(sizeof(Header) == 16);

constexpr size_t kGranule = 16;
constexpr uint32_t kClasses = 32; // blocks of up to 512 bytes are kept
constexpr uint32_t kBig = ~0u;

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* gFree[kClasses] = {};
std::atomic_flag gLock = ATOMIC_FLAG_INIT; // Bullet runs on one thread; this keeps it correct if not
std::atomic<uint64_t> gSystemBlocks{0};

struct Guard {
    Guard() {
        while (gLock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~Guard() { gLock.clear(std::memory_order_release); }
};

void* Allocate(size_t size, int alignment) {
    if (size == 0) size = 1;
    if (alignment <= int(kGranule) && size <= kGranule * kClasses) {
        const uint32_t c = uint32_t((size + kGranule - 1) / kGranule - 1);
        {
            Guard guard;
            if (FreeBlock* b = gFree[c]) {
                gFree[c] = b->next;
                return b;
            }
        }
        // malloc's blocks are 16-byte aligned on the platforms we build for, so the block after the header is too.
        void* raw = std::malloc(sizeof(Header) + kGranule * (c + 1));
        if (!raw) return nullptr;
        gSystemBlocks.fetch_add(1, std::memory_order_relaxed);
        auto* h = static_cast<Header*>(raw);
        h->raw = raw;
        h->sizeClass = c;
        return h + 1;
    }
    const size_t align = size_t(alignment > int(kGranule) ? alignment : int(kGranule));
    void* raw = std::malloc(size + sizeof(Header) + align);
    if (!raw) return nullptr;
    gSystemBlocks.fetch_add(1, std::memory_order_relaxed);
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw) + sizeof(Header);
    auto* block = reinterpret_cast<Header*>((start + align - 1) & ~(uintptr_t(align) - 1));
    Header* h = block - 1;
    h->raw = raw;
    h->sizeClass = kBig;
    return block;
}

void Free(void* p) {
    if (!p) return;
    Header* h = static_cast<Header*>(p) - 1;
    if (h->sizeClass == kBig) {
        std::free(h->raw);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    Guard guard;
    b->next = gFree[h->sizeClass];
    gFree[h->sizeClass] = b;
}

} // namespace

void Install() {
    static std::once_flag once;
    std::call_once(once, [] { btAlignedAllocSetCustomAligned(Allocate, Free); });
}

uint64_t SystemBlocks() { return gSystemBlocks.load(std::memory_order_relaxed); }

} // namespace engine::bullet_memory
