#pragma once
// A connection's curve between two way points, drawn in world space. One curve
// can serve both directions of a two-way passage: the node at its far end walks
// it backwards (NodeConnectionData::isInversed).
#include "engine/core/Spline.h"
#include "engine/scene/Component.h"

namespace game {

class PathCurve : public engine::Component {
public:
    engine::Spline curve;

    float Length() const { return curve.Length(); }
    engine::Vec3 Point(float t) const { return curve.Point(t); }

    void DescribeFields(engine::FieldVisitor& f) override;
};

} // namespace game
