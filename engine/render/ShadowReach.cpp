#include "engine/render/ShadowReach.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshLibrary.h"

namespace engine {

namespace {

// The shaders' unit box faces: outward normal and the two in-plane axes (as in GlShaders.cpp).
const Vec3 kN[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
const Vec3 kU[6] = {{0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}};
const Vec3 kV[6] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}};

constexpr float kNormalOffset = 0.06f; // the lit shaders look the map up this far out along the normal
// Depths differ by at least this before a receiver counts as in front of a
// caster: a few steps of the 16-bit map, well above the float error of the
// shaders' transforms.
constexpr float kDepthMargin = 1e-4f;
// Texels: rasterisation snaps corners to a sub-texel grid; the bilinear lookup
// reads texels whose centres lie less than one texel away.
constexpr float kSnap = 0.05f;
constexpr float kFilterReach = 1.0f + kSnap;
constexpr float kEmpty = 2.0f; // no caster over a cell

} // namespace

void ShadowReach::Reset(const RenderLighting& lighting) {
    const float size = float(std::max(1, lighting.shadowMapSize));
    // Normalised device coordinates to texels on x and y, to [0, 1] depth on z.
    Mat4 toMap(1.0f);
    toMap[0][0] = 0.5f * size;
    toMap[1][1] = 0.5f * size;
    toMap[2][2] = 0.5f;
    toMap[3] = Vec4(0.5f * size, 0.5f * size, 0.5f, 1.0f);
    _toMap = toMap * lighting.shadowViewProjection;
    for (int axis = 0; axis < 3; ++axis)
        _offsetReach[axis] = kNormalOffset * glm::length(Vec3(_toMap[0][axis], _toMap[1][axis], _toMap[2][axis]));
    const IVec2 region = glm::clamp(lighting.shadowRegion, IVec2{2, 2}, IVec2{int(size), int(size)});
    _region = Vec2(region);
    _cell = _region / float(kCells);
    _any = false;
    // Only the cells casters touched need emptying (a grid of moving casters touches few).
    if (_nearest.size() != size_t(kCells) * kCells) {
        _nearest.assign(size_t(kCells) * kCells, kEmpty);
    } else {
        for (int y = _usedLo.y; y <= _usedHi.y; ++y)
            for (int x = _usedLo.x; x <= _usedHi.x; ++x) _nearest[size_t(y) * kCells + size_t(x)] = kEmpty;
    }
    _usedLo = IVec2(kCells);
    _usedHi = IVec2(-1);
}

Vec3 ShadowReach::ToMap(const Vec3& world) const { return Vec3(_toMap * Vec4(world, 1.0f)); }

ShadowReach::Footprint ShadowReach::BoundsFootprint(const Mat4& model, const Vec3& lo, const Vec3& hi) const {
    Footprint f;
    for (int i = 0; i < 8; ++i) {
        const Vec3 local{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        f.Include(ToMap(Vec3(model * Vec4(local, 1.0f))), i == 0);
    }
    return f;
}

void ShadowReach::Footprint::Include(const Vec3& p, bool first) {
    if (first) {
        lo = hi = Vec2(p);
        zMin = zMax = p.z;
    }
    lo = glm::min(lo, Vec2(p));
    hi = glm::max(hi, Vec2(p));
    zMin = std::min(zMin, p.z);
    zMax = std::max(zMax, p.z);
}

bool ShadowReach::Footprint::DepthsOver(Vec2 lo, Vec2 hi, float& nearest, float& deepest) const {
    if (!quad) {
        nearest = zMin;
        deepest = zMax;
        return true;
    }
    // The face's image is a convex quad and its depth is linear over it: clip
    // the quad to the rectangle (depth carried along); its depths there lie
    // between the clipped corners' ones. Seen edge-on it is a line, and the
    // clipped line holds the same bounds.
    Vec3 a[12], b[12];
    int n = 4;
    for (int i = 0; i < 4; ++i) a[i] = corners[i];
    for (int side = 0; side < 4 && n > 0; ++side) {
        const int axis = side / 2;
        const bool upper = side & 1;
        const float edge = upper ? hi[axis] : lo[axis];
        const auto inside = [&](const Vec3& p) { return upper ? p[axis] <= edge : p[axis] >= edge; };
        int m = 0;
        for (int i = 0; i < n; ++i) {
            const Vec3& p = a[i];
            const Vec3& q = a[(i + 1) % n];
            const bool pin = inside(p), qin = inside(q);
            if (pin) b[m++] = p;
            if (pin != qin) {
                const float t = (edge - p[axis]) / (q[axis] - p[axis]);
                b[m] = p + (q - p) * t;
                b[m][axis] = edge;
                ++m;
            }
        }
        n = m;
        for (int i = 0; i < n; ++i) a[i] = b[i];
    }
    if (n == 0) return false;
    nearest = deepest = a[0].z;
    for (int i = 1; i < n; ++i) {
        nearest = std::min(nearest, a[i].z);
        deepest = std::max(deepest, a[i].z);
    }
    // The clipped corners' depths round a little: keep them inside the face's own.
    nearest = std::max(nearest, zMin);
    deepest = std::min(deepest, zMax);
    return true;
}

bool ShadowReach::CellRange(Vec2 lo, Vec2 hi, int& x0, int& y0, int& x1, int& y1) const {
    lo = glm::max(lo, Vec2(0.0f));
    hi = glm::min(hi, _region);
    if (lo.x > hi.x || lo.y > hi.y) return false;
    x0 = std::clamp(int(lo.x / _cell.x), 0, kCells - 1);
    y0 = std::clamp(int(lo.y / _cell.y), 0, kCells - 1);
    x1 = std::clamp(int(hi.x / _cell.x), 0, kCells - 1);
    y1 = std::clamp(int(hi.y / _cell.y), 0, kCells - 1);
    return true;
}

void ShadowReach::Add(const Footprint& f) {
    int x0, y0, x1, y1;
    if (!CellRange(f.lo - Vec2(kSnap), f.hi + Vec2(kSnap), x0, y0, x1, y1)) return; // outside the drawn region
    _coverLo = _any ? glm::min(_coverLo, f.lo) : f.lo;
    _coverHi = _any ? glm::max(_coverHi, f.hi) : f.hi;
    _any = true;
    _usedLo = glm::min(_usedLo, IVec2(x0, y0));
    _usedHi = glm::max(_usedHi, IVec2(x1, y1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // The caster's texels over this cell have their centres in it.
            const Vec2 cellLo = Vec2(float(x), float(y)) * _cell, cellHi = cellLo + _cell;
            float nearest, deepest;
            if (!f.DepthsOver(cellLo - Vec2(kSnap), cellHi + Vec2(kSnap), nearest, deepest)) continue;
            float& cell = _nearest[size_t(y) * kCells + size_t(x)];
            cell = std::min(cell, nearest);
        }
}

void ShadowReach::AddFaces(const std::vector<GpuInstance>& faces) {
    static const Vec2 kCorner[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const GpuInstance& face : faces) {
        const int fi = std::clamp(int(face.params.x + 0.5f), 0, 5);
        Footprint f;
        for (int i = 0; i < 4; ++i) {
            const Vec3 local = 0.5f * (kN[fi] + kU[fi] * kCorner[i].x + kV[fi] * kCorner[i].y);
            const Vec3 c = ToMap(Vec3(face.model * Vec4(local, 1.0f)));
            f.Include(c, i == 0);
            f.corners[i] = c;
        }
        f.quad = true;
        Add(f);
    }
}

void ShadowReach::AddMeshes(const std::vector<GpuInstance>& instances, const std::vector<MeshBatch>& batches,
                            const MeshLibrary& meshes) {
    for (const MeshBatch& b : batches) {
        if (b.meshId < 0 || size_t(b.meshId) >= meshes.Count()) continue;
        const MeshData& mesh = meshes.Get(b.meshId);
        for (uint32_t i = b.first; i < b.first + b.count && i < instances.size(); ++i)
            Add(BoundsFootprint(instances[i].model, mesh.boundsMin, mesh.boundsMax));
    }
}

bool ShadowReach::MeshInSun(const GpuInstance& instance, const MeshData& mesh) const {
    if (!_any) return true;
    Footprint f = BoundsFootprint(instance.model, mesh.boundsMin, mesh.boundsMax);
    // The normal offset may push a lookup this far on each axis; the bilinear
    // lookup reads the texels round it; the shaders clamp its depth to the map's far end.
    const Vec2 reach = Vec2(_offsetReach) + Vec2(kFilterReach);
    const float deepest = std::min(f.zMax + _offsetReach.z, 1.0f) + kDepthMargin;
    int x0, y0, x1, y1;
    if (!CellRange(f.lo - reach, f.hi + reach, x0, y0, x1, y1)) return true; // reads clear texels only
    x0 = std::max(x0, _usedLo.x);
    y0 = std::max(y0, _usedLo.y);
    x1 = std::min(x1, _usedHi.x);
    y1 = std::min(y1, _usedHi.y);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (_nearest[size_t(y) * kCells + size_t(x)] < deepest) return false;
    return true;
}

void SunlitReceivers::Begin(const RenderFrame& frame, const MeshLibrary& meshes) {
    const RenderLighting& L = frame.lighting;
    _moving.Reset(L);
    if (!L.shadows) {
        _still.Reset(L); // the map is clear: everything is in the sun
        _stillValid = false;
        return;
    }
    if (!_stillValid || frame.stillShadowVersion != _stillVersion) {
        _still.Reset(L);
        _still.AddFaces(frame.stillShadowFaces);
        _still.AddMeshes(frame.stillShadowMeshes, frame.stillShadowBatches, meshes);
        _stillVersion = frame.stillShadowVersion;
        _stillValid = true;
    }
    _moving.AddFaces(frame.shadowFaces);
    _moving.AddMeshes(frame.shadowMeshes, frame.shadowBatches, meshes);
}

} // namespace engine
