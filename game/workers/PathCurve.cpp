#include "game/workers/PathCurve.h"

#include "engine/content/FieldVisitor.h"

namespace game {

// Authored flat on the component: { "type": "PathCurve", "mode": ..., "points": [...] }.
void PathCurve::DescribeFields(engine::FieldVisitor& f) {
    curve.DescribeFields(f);
    if (f.IsReading() && curve.Points().size() < 2) f.Fail("a path curve needs at least two points");
}

} // namespace game
