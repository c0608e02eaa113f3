#pragma once
// Which physics layers collide with which; symmetric, all pairs by default.
// Applies to solid contacts and to trigger contacts alike; queries use their
// own layer masks instead.
#include <array>
#include <cstdint>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class LayerCollisionMatrix {
public:
    LayerCollisionMatrix() { _rows.fill(kAllLayers); }

    bool Collides(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return false;
        return (_rows[size_t(a)] >> b) & 1u;
    }
    void Set(int a, int b, bool collide) {
        if (a < 0 || a > 31 || b < 0 || b > 31) return;
        if (collide) {
            _rows[size_t(a)] |= LayerBit(b);
            _rows[size_t(b)] |= LayerBit(a);
        } else {
            _rows[size_t(a)] &= ~LayerBit(b);
            _rows[size_t(b)] &= ~LayerBit(a);
        }
    }
    // Layers that collide with `layer`.
    LayerMask Row(int layer) const { return layer >= 0 && layer < 32 ? _rows[size_t(layer)] : 0u; }
    // True when some layer of `a` collides with some layer of `b`.
    bool AnyCollide(LayerMask a, LayerMask b) const {
        for (int i = 0; i < 32 && a; ++i, a >>= 1)
            if ((a & 1u) && (_rows[size_t(i)] & b)) return true;
        return false;
    }
    bool operator==(const LayerCollisionMatrix&) const = default;

private:
    std::array<LayerMask, 32> _rows;
};

} // namespace engine
