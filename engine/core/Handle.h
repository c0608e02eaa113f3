#pragma once
// Weak handles to engine objects (nodes, components): a slot index plus the
// slot's generation, checked on every use. When the object goes, or starts a
// new life (a pooled object handed out again), its slot's generation moves on
// and every handle taken before reads as null instead of dangling.
//
//   engine::Handle<Platform> self = engine::HandleOf(*this);
//   tweens.DelayedCall(t, [self] { if (Platform* p = self.Get()) p->SwitchOff(); });
//
// Slots live in one table for the process, used from the main thread only.
// Reading a handle is an index and a compare; a handle is two words, copyable
// and safe to keep anywhere.
#include <cstddef>
#include <cstdint>

namespace engine {

namespace handle_detail {
// Generation 0 never names a live object, so a zeroed handle is null.
struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;
};
SlotId Acquire(void* object);
void Release(SlotId id);
// A new generation for the same object: handles to its earlier life read null.
SlotId Renew(SlotId id);
void* Resolve(SlotId id);
std::size_t LiveSlots();
} // namespace handle_detail

// Owned by an object that hands out handles to itself: acquires a slot on
// construction, frees it (moving its generation on) on destruction.
class HandleSlot {
public:
    explicit HandleSlot(void* object) : _id(handle_detail::Acquire(object)) {}
    ~HandleSlot() {
        if (_id.generation != 0) handle_detail::Release(_id);
    }
    HandleSlot(const HandleSlot&) = delete;
    HandleSlot& operator=(const HandleSlot&) = delete;

    handle_detail::SlotId Id() const { return _id; }
    void Renew() { _id = handle_detail::Renew(_id); }
    // The object is dead to handles before it is deleted (a destroyed component).
    void Release() {
        handle_detail::Release(_id);
        _id.generation = 0;
    }

private:
    handle_detail::SlotId _id;
};

template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // From the slot of `object`, which must be a T (HandleOf and Node::GetHandle make them).
    explicit Handle(handle_detail::SlotId id) : _id(id) {}

    // Null once the object is gone or has started a new life.
    T* Get() const { return static_cast<T*>(static_cast<typename Base::Type*>(handle_detail::Resolve(_id))); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return _id.index == o._id.index && _id.generation == o._id.generation; }
    handle_detail::SlotId Id() const { return _id; }

private:
    // The table stores the address of the base that owns the slot (Node or Component).
    struct Base {
        using Type = typename T::HandleBase;
    };
    handle_detail::SlotId _id;
};

} // namespace engine
