#pragma once
// A box volume of the underground, centred on its node. Bounds stacked top to
// bottom describe an underground whose width may change with depth.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

class PlatformBound : public engine::Component {
public:
    // World units; zero until authored.
    engine::Vec3 size{0, 0, 0};

    // Far-upper-right corner: the first platform of a layer sits half a platform
    // inside it, the rest follow towards -x and -z.
    engine::Vec3 FURCorner() const;

    int CalculateLayersCount(float platformDepth) const;   // along y
    int CalculateLayerRows(float platformHeight) const;    // along z
    int CalculateLayerColumns(float platformWidth) const;  // along x

    void DescribeFields(engine::FieldVisitor& f) override;
};

} // namespace game
