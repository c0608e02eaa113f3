#pragma once
// dynamic_cast<T*> for components, remembered per concrete type. A component
// lookup casts every component of a node (and of its parents, for
// GetComponentInParent) until one fits; a failing dynamic_cast walks the
// whole class hierarchy and compares type names, a few hundred instructions
// each. The answer only depends on the component's concrete class, so each T
// keeps a small table from concrete class to "no" or "yes, at this offset":
// the first cast of a class pays the dynamic_cast, later ones a table lookup.
// (The offset is fixed per class because components use no virtual bases.)
//
//   if (auto* g = engine::ComponentCast<Graphic>(component)) g->Paint(ctx);
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;

namespace component_cast_detail {

struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool fits = false;
};
// Direct-mapped: a collision only costs the dynamic_cast again.
inline constexpr std::size_t kSlots = 64;

} // namespace component_cast_detail

template <class T> T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        // One table per thread: the slots are written without locking.
        thread_local component_cast_detail::Slot slots[component_cast_detail::kSlots];
        const std::type_info& type = typeid(*c);
        auto& slot = slots[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % component_cast_detail::kSlots];
        if (slot.type != &type) {
            T* t = dynamic_cast<T*>(c);
            slot.type = &type;
            slot.fits = t != nullptr;
            slot.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
            return t;
        }
        return slot.fits ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset) : nullptr;
    }
}

} // namespace engine
