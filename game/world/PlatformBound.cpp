#include "game/world/PlatformBound.h"

#include <cmath>

#include "engine/content/FieldVisitor.h"

namespace game {

namespace {
// A zero or negative platform extent would divide by zero; no platform fits.
int Fit(float extent, float step) {
    if (!(step > 0)) return 0;
    const float n = std::floor(extent / step);
    return n > 0 ? static_cast<int>(n) : 0;
}
} // namespace

engine::Vec3 PlatformBound::FURCorner() const { return GetNode().Position() + size * 0.5f; }

int PlatformBound::CalculateLayersCount(float platformDepth) const { return Fit(size.y, platformDepth); }
int PlatformBound::CalculateLayerRows(float platformHeight) const { return Fit(size.z, platformHeight); }
int PlatformBound::CalculateLayerColumns(float platformWidth) const { return Fit(size.x, platformWidth); }

void PlatformBound::DescribeFields(engine::FieldVisitor& f) { f("size", size); }

} // namespace game
